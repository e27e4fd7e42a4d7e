// main.cpp: the plumvale executable, a thin shell over the game library.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return plumvale::RunCommandLine(args, std::cout, std::cerr);
}
