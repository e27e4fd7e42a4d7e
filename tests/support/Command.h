// Command.h: runs the built plumvale executable with arguments, as a user would from a shell,
// and keeps its exit status and what it wrote to standard output and error.
#pragma once

#include <string>

struct CommandOutcome
{
    int status = -1;
    std::string out, err;
};

CommandOutcome RunPlumvale(const std::string& args);
