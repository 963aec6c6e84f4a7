// Entry point of vantrel-devserver. The stop signals are blocked in every thread and taken by the main
// thread with sigwait, so the stop runs as ordinary code rather than inside a signal handler; the
// server itself listens on a thread of its own.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <thread>

#include "devserver/DevServer.hpp"
#include "devserver/Options.hpp"
#include "devserver/Store.hpp"

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vantrel-devserver: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    auto options = devserver::ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "vantrel-devserver: %s\n\n%s", options.error().message.c_str(), devserver::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::cout << devserver::Usage();
        return 0;
    }

    // A shell starts background jobs with SIGINT ignored, and POSIX allows an ignored signal to be
    // dropped even while it is blocked, so the stop signals get their default disposition back first.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    // Before any thread starts, so that every thread inherits the mask. SIGUSR1 is how the listening
    // thread tells the main thread that it ended on its own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-download must not end the process.
    signal(SIGPIPE, SIG_IGN);

    auto store = devserver::Store::Open(options->dbPath);
    if (!store)
        return Fail(store.error().message);
    auto server = devserver::DevServer::Create(*options, **store);
    if (!server)
        return Fail(server.error().message);
    auto port = (*server)->Bind(options->port);
    if (!port)
        return Fail(port.error().message);

    std::cout << "listening on 127.0.0.1:" << *port << std::endl;

    engine::Result<void> ran;
    std::thread listener([&] {
        ran = (*server)->Run();
        kill(getpid(), SIGUSR1);
    });
    int received = 0;
    sigwait(&stopSignals, &received);
    (*server)->Stop();
    listener.join();
    if (!ran)
        return Fail(ran.error().message);
    std::fprintf(stderr, "vantrel-devserver: stopped\n");
    return 0;
}
