// The command line of the development server. Parsing only checks the shape of the arguments;
// whether the folders exist is checked when the server is built from the options.
#pragma once

#include <string>
#include <vector>

#include "platform/core/result.hpp"

namespace devserver {

// Whether files under a static prefix are sent with their size. The app decides that a local file is
// stale by comparing its size with the server's Content-Length, so a prefix without it lets a demo
// show what happens when the server reports none.
enum class LengthMode { Known, Chunked };

struct StaticOption {
    std::string prefix;
    std::string dir;
    LengthMode mode = LengthMode::Known;
};

// A POST path with a configured answer: a fixed text, or the current content of a file.
enum class AnswerSource { Text, File };

struct PostOption {
    std::string path;
    AnswerSource source = AnswerSource::Text;
    std::string value; // the text itself, or the file's path
};

struct Options {
    bool help = false;
    int port = -1;
    std::string dbPath; // empty: an in-memory database
    std::vector<StaticOption> statics;
    std::vector<PostOption> posts;
};

std::string Usage();

// argv[0] is the program name and is skipped.
engine::Result<Options> ParseOptions(int argc, const char* const* argv);

} // namespace devserver
