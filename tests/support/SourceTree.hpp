// Test support: the project's own source files, for the tests that check how the code is written
// (every registered type reaches the executable, no type of the app shell is allowed in bundles,
// every static of the app is registered).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// The files ending in `extension` (".cpp") below these folders of the source tree, a folder that
// is not there giving none.
inline std::vector<std::filesystem::path> SourceFiles(const std::vector<std::string>& folders,
                                                      const std::string& extension)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const std::string& folder : folders) {
        const fs::path root = fs::path(VANTREL_SOURCE_DIR) / folder;
        if (!fs::exists(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.path().extension() == extension)
                files.push_back(entry.path());
    }
    return files;
}

// Every line of these files, file after file.
inline std::vector<std::string> SourceLines(const std::vector<std::filesystem::path>& files)
{
    std::vector<std::string> lines;
    for (const auto& file : files) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace testing_support
