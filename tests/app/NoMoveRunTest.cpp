// A level that starts without a move, run from the command line: the board is reshuffled before
// the player gets it and ends waiting with a swap that makes a line, its moves untouched.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/Command.h"
#include "support/Paths.h"

using nlohmann::json;

namespace
{

// Some swap of two neighbouring pieces lines up three of a colour (every piece here is plain).
bool HasLineMove(const json& board)
{
    const int width = board["column"], height = board["row"];
    std::vector<int> color;
    for (const json& n : board["nodes"]) color.push_back(n["item"] == 0 ? -1 : n["color"].get<int>());
    auto at = [&](int i, int j)
    { return i < 0 || j < 0 || i >= height || j >= width ? -2 : color[i * width + j]; };
    auto lineThrough = [&](int i, int j)
    {
        const int c = at(i, j);
        if (c < 0) return false;
        for (const auto& [di, dj] : {std::pair{0, 1}, std::pair{1, 0}})
        {
            int run = 1;
            for (int k = 1; at(i + k * di, j + k * dj) == c; ++k) ++run;
            for (int k = 1; at(i - k * di, j - k * dj) == c; ++k) ++run;
            if (run >= 3) return true;
        }
        return false;
    };
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            for (const auto& [di, dj] : {std::pair{0, 1}, std::pair{1, 0}})
            {
                if (at(i + di, j + dj) < 0 || at(i, j) < 0) continue;
                std::swap(color[i * width + j], color[(i + di) * width + j + dj]);
                const bool line = lineThrough(i, j) || lineThrough(i + di, j + dj);
                std::swap(color[i * width + j], color[(i + di) * width + j + dj]);
                if (line) return true;
            }
    return false;
}

} // namespace

TEST(NoMoveRun, ALevelWithoutAMoveEndsReshuffledWithOne)
{
    const std::string level = FixturePath("no_move.json");
    const CommandOutcome start = RunPlumvale("sim --level-file " + level + " --frames 1 --dump board");
    ASSERT_EQ(start.status, 0) << start.err;
    const json before = json::parse(start.out)["board"];
    ASSERT_FALSE(HasLineMove(before)) << "the fixture starts without a move";

    const CommandOutcome r =
        RunPlumvale("sim --level-file " + level + " --frames 1800 --dump board --dump state");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_TRUE(HasLineMove(doc["board"]));
    EXPECT_NE(doc["board"]["nodes"], before["nodes"]);
    const json& state = doc["state"];
    EXPECT_EQ(state["state"], 1); // WAITING_USER_SWAP
    EXPECT_EQ(state["lockSwap"], false);
    EXPECT_EQ(state["moveLeft"], 25) << "a reshuffle costs no move";
    EXPECT_FALSE(state.contains("popup")) << state.value("popup", "");
}
