// The runner: starts the app from a project on a data root and drives it like a phone, one command
// a line, from a script or standard input.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vantrel {

// Runs `vantrel` with its arguments; returns the exit status (0 ran to its end, 1 an expectation
// failed, 2 a usage or data error).
int RunnerMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

std::string RunnerHelp();

} // namespace vantrel
