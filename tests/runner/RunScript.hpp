// Runs `vantrel run` in process on a test project with a script given as text.
#pragma once

#include "runner/Runner.hpp"

#include "../support/AppFixture.hpp"

#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

inline Outcome RunScript(const TempProject& project, const fs::path& data, const std::string& script,
                         std::vector<std::string> extra = {})
{
    std::vector<std::string> args{"run", "--project", project.root.string(), "--data", data.string(), "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::istringstream in(script);
    std::ostringstream out, err;
    int status = vantrel::RunnerMain(args, in, out, err);
    return {status, out.str(), err.str()};
}

} // namespace testing_support
