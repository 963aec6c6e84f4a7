/*
 * Passes the arguments after the program's name and the standard streams to RunnerMain.
 */
#include "runner/Runner.hpp"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return vantrel::RunnerMain(args, std::cin, std::cout, std::cerr);
}
