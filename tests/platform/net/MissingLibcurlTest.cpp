// Web requests on a machine whose libcurl cannot be used: each fails as a request with no reply,
// at once and without a crash, and the log says once why.
#include "platform/core/text.hpp"
#include "platform/net/net.hpp"

#include "../../support/SharedLibraries.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives an empty string when the file cannot be opened, so a target that has vanished compares
// unequal to its old content.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// What a failed request must show; empty when it does.
std::string FailedWithoutReply(const WebRequest& request)
{
    // Checked first, because the error and the reply of a request mean something only once it is
    // done.
    if (!request.isDone())
        return "the request is not done at once; ";
    if (!request.isNetworkError() || request.isHttpError())
        return "the request is not a network error; ";
    if (request.error().find("libcurl is missing") == std::string::npos)
        return "the request's error does not say libcurl is missing: '" + request.error() + "'; ";
    if (!request.data().empty() || request.responseCode() != 0)
        return "the request has a reply; ";
    return {};
}

TEST(MissingLibcurl, EveryRequestFailsAsANetworkErrorAndTheLogSaysWhyOnce)
{
    // A local file that a working libcurl reads, so that no request can fail for another reason.
    std::random_device random;
    // The random suffix keeps test runs on the same machine out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("vantrel-no-curl-" + std::to_string(random()));
    fs::create_directories(folder);
    const fs::path source = folder / "reply.txt";
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // any request looks for it.
    std::ofstream(source, std::ios::binary) << "a reply";
    const fs::path target = folder / "kept.txt";
    std::ofstream(target, std::ios::binary) << "kept as it was";

    testing_support::RunWithStandIns([&] {
        MemoryLogSink log;
        // Problems are gathered as text and returned from the body. An empty string means that
        // everything held.
        std::string wrong;
        struct Case {
            const char* name;
            std::function<std::shared_ptr<WebRequest>()> make;
        };
        const Case cases[] = {
            {"a GET", [&] { return WebRequest::Get(source.string()); }},
            {"a POST", [&] {
                 WWWForm form;
                 form.AddField("vote", "1");
                 return WebRequest::Post("file://" + source.string(), form);
             }},
            {"a download", [&] {
                 auto request = WebRequest::Get(source.string());
                 // The target has to be given before Send. It is an existing file, which the
                 // failure must leave as it was.
                 request->DownloadToFile(target);
                 return request;
             }},
        };
        for (const auto& c : cases) {
            auto request = c.make();
            request->Send();
            // A single pump, with no waiting: a request still open after it counts as wrong.
            WebRequests::Pump();
            if (std::string failed = FailedWithoutReply(*request); !failed.empty())
                wrong += std::string(c.name) + ": " + failed;
        }
        // Two entries are reply.txt and kept.txt. A leftover partial download would make a third.
        if (ReadFile(target) != "kept as it was" || std::distance(fs::directory_iterator(folder), {}) != 2)
            wrong += "the failed download touched its folder; ";
        auto length = HttpClient::GetContentLength(source.string());
        if (length.ok() || length.error().message.find("libcurl is missing") == std::string::npos)
            wrong += "the length check did not fail for the missing libcurl; ";
        // The condition is never true, so PumpUntil has to give up after 0.02 s and return false.
        if (WebRequests::Active() != 0 || WebRequests::PumpUntil([] { return false; }, 0.02))
            wrong += "the pump holds a request; ";
        // Three requests and one length check have failed by now, yet they share one line. The
        // second test allows no other line beside it.
        if (log.Count("Net: libcurl cannot be loaded (libcurl has no ") != 1 || log.entries.size() != 1)
            wrong += "the log does not hold the missing libcurl exactly once; ";
        std::error_code ignored;
        fs::remove_all(folder, ignored); // the copy's own folder: it ends without unwinding
        return wrong;
    });
    // The folder may already be gone. The overload with an error code does not throw for a failed
    // removal.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
