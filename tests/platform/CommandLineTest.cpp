// The command line: usage errors, the sim document, repeatable runs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/CommandLine.h"

namespace
{
// Runs the command line inside the test process and checks its status and what it prints. Cli
// hands RunCommandLine two string streams, one for output and one for errors, and returns their
// text with the status as a CliRun. The tests then judge those three values: usage errors by
// status and line count, a state dump by parsing it as JSON, repeatability by comparing the text
// of two runs.
struct CliRun
{
    int status;
    std::string out, err;
};
CliRun Cli(std::vector<std::string> args)
{
    std::ostringstream out, err;
    const int status = plumvale::RunCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}
} // namespace

TEST(CommandLine, BadUsageIsOneLineAndStatusTwo)
{
    for (auto args : std::vector<std::vector<std::string>>{{"sim", "--frames"},
                                                          {"sim", "--frames", "ten"},
                                                          {"sim", "--fps", "0"},
                                                          {"sim", "--scene", "nowhere"},
                                                          {"sim", "--dump", "everything"},
                                                          {"sim", "--move", "12"},
                                                          {"sim", "--move", "12:UP"},
                                                          {"sim", "--bogus"},
                                                          {"shot", "--scene", "start"},
                                                          {"play"},
                                                          {"--frames", "3"}})
    {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, 2) << args.back();
        // Exactly one newline: the message must end its line, and no usage text may follow it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CommandLine, SimPrintsStateAsJson)
{
    const CliRun r = Cli({"sim", "--frames", "600", "--dump", "state"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["state"]["frames"], 600);
    // No --fps is given, so the default rate applies: 600 frames in 10 seconds are 60 frames a
    // second.
    EXPECT_DOUBLE_EQ(doc["state"]["time"].get<double>(), 10.0);
    EXPECT_EQ(doc["state"]["scene"], "start");
}

TEST(CommandLine, SeededRunsPrintIdenticalOutput)
{
    const std::vector<std::string> args{"sim", "--seed", "7", "--frames", "90", "--scene", "map", "--dump", "state"};
    const CliRun a = Cli(args), b = Cli(args);
    EXPECT_EQ(a.status, 0);
    // Both runs share one process, so state left behind by the first would show up here too.
    EXPECT_EQ(a.out, b.out);
}

TEST(CommandLine, HelpAndVersion)
{
    EXPECT_NE(Cli({"--help"}).out.find("plumvale sim"), std::string::npos);
    EXPECT_EQ(Cli({"--version"}).out.rfind("plumvale ", 0), 0u);
}
