// Test support: a real HTTP server on 127.0.0.1 (any free port) running on its own thread.
//
//   LocalServer server;
//   server.http.Post("/api/ar/like", [](const httplib::Request&, httplib::Response& res) {
//       res.set_content(R"({"status":"200","message":"Success"})", "application/json");
//   });
//   server.Start();
//   std::string url = server.Url("/api/ar/like");
#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_support {

class LocalServer {
public:
    LocalServer() = default;
    ~LocalServer() { Stop(); }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    void Start()
    {
        port = http.bind_to_any_port("127.0.0.1");
        if (port <= 0)
            throw std::runtime_error("no free port");
        thread_ = std::thread([this] { http.listen_after_bind(); });
        for (int i = 0; i < 500 && !http.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void Stop()
    {
        if (thread_.joinable()) {
            http.stop();
            thread_.join();
        }
    }
    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server http;
    int port = 0;

private:
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens: bound once to get a free number, then closed.
inline int ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace testing_support
