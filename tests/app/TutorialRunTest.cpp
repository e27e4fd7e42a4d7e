// The tutorial from outside: a new player's first level, as the built game shows it and takes
// the player's fingers.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "support/Command.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

class TutorialRun : public ::testing::Test
{
  protected:
    fs::path dir = fs::temp_directory_path() / ("plumvale-tutorial-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // A run of level 1 with a data folder of its own, fresh at the first run.
    json Level1(const std::string& folder, const std::string& inputs)
    {
        const CommandOutcome r =
            RunPlumvale("sim --data-dir " + (dir / folder).string() + " --level 1 " + inputs);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.status == 0 ? json::parse(r.out) : json::object();
    }
};

// The names of the objects of the overlay on screen, by the overlay's display name.
std::vector<std::string> OverlayParts(const json& doc, const std::string& overlay)
{
    std::vector<std::string> names;
    for (const json& o : doc["ui"]["objects"])
        if (o["path"].get<std::string>().find("/Help/" + overlay + "/") != std::string::npos)
            names.push_back(o["name"]);
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

TEST_F(TutorialRun, ANewPlayersFirstLevelOpensWithItsFirstOverlay)
{
    fs::create_directories(dir / "fresh");
    const json doc = Level1("fresh", "--dump ui");
    const std::vector<std::string> parts = OverlayParts(doc, "Level 1 Step 1");
    EXPECT_TRUE(Has(parts, "NextButton"));
    EXPECT_TRUE(Has(parts, "SkipButton"));
    EXPECT_TRUE(Has(parts, "Mask"));
    EXPECT_TRUE(OverlayParts(doc, "Level 1 Step 2").empty());
    // A modal layer of its own, listed as a dialog is.
    EXPECT_EQ(doc["ui"]["popups"], json::array({"Level 1 Step 1"}));
}

TEST_F(TutorialRun, OnlyTheGuidedSwapIsTakenWhileItsStepIsShown)
{
    fs::create_directories(dir / "fresh");
    const json doc = Level1(
        "fresh", "--press NextButton --move 0:RIGHT --move 14:BOTTOM --move 5:BOTTOM --dump state --dump ui");
    std::vector<std::string> outcomes;
    for (const json& m : doc["moves"]) outcomes.push_back(m["outcome"]);
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"not the tutorial's swap", "not the tutorial's swap", "swapped"}));
    EXPECT_EQ(doc["state"]["moveLeft"], 14);
    // The guided swap led on to the next step.
    EXPECT_TRUE(OverlayParts(doc, "Level 1 Step 2").empty());
    EXPECT_TRUE(Has(OverlayParts(doc, "Level 1 Step 3"), "SkipButton"));
}
