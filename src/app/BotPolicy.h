// BotPolicy.h: how the bot chooses its next swap. It sees the board as a player does: every
// pair of neighbouring pieces whose swap the board would take (a line of three or more, or a
// combination of two special pieces), and for the greedy policy what each one clears at first
// sight and which of the level's open targets that serves (obstacles beside or under the line,
// gingerbread in it, collectibles brought down, special pieces made or set off). Ties, and the
// random policy's choice, go to a seeded generator of the bot's own, so the game's draws are
// the same whoever plays. Look next: Bot.h, which plays a whole level with it.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "vocabulary/Enums.h"

class Board;
class LevelLoader;

// A swap as a finger makes it: the piece of cell (i, j) dragged towards its neighbour.
struct PlayerSwap
{
    int i, j;
    SWAP_DIRECTION direction;
};

// Every swap to the right or downwards that the board would take (Board::SwapsTaken), in cell order.
std::vector<PlayerSwap> LegalSwaps(const Board& board);
// The lines of three or more a swap lines up on a still board, longest first: a T of two
// lines of three is {3, 3}. A board known to hold no line of its own (one a level placed stands
// until the first swap's clearing) has only the two cells' rows and columns walked.
std::vector<int> LinesOfSwap(const Board& board, const PlayerSwap& swap, bool holdsNoLine = false);

class BotPolicy
{
  public:
    enum class Kind
    {
        Greedy,
        Random,
    };
    static bool KindFromName(const std::string& name, Kind& kind);

    BotPolicy(Kind kind, uint64_t seed);

    // The swap to make next, dragged from whichever of its two pieces the board lets the finger
    // take (a tutorial may allow only one); false when no swap is left to try. refused lists the
    // swaps the board moved back or refused since the last one it took: they are not tried again.
    bool Choose(const Board& board, const LevelLoader& level, const std::vector<PlayerSwap>& refused,
                PlayerSwap& chosen);

    // How much the greedy policy likes a swap the board would take.
    static int Value(const Board& board, const LevelLoader& level, const PlayerSwap& swap);

    // A booster used on the board: the cells tapped (two for the oven) and how much the greedy
    // policy likes what it clears.
    struct BoosterUse
    {
        BOOSTER_TYPE type = BOOSTER_TYPE::NONE;
        std::vector<int> cells;
        int value = 0;
    };
    // The booster's best use on this board: the piece, row, column or colour whose clearing (or
    // the two pieces whose trade) serves the open targets most; no cells when it has none.
    static BoosterUse BestUse(const Board& board, const LevelLoader& level, BOOSTER_TYPE type);
    // Whether to use one of the held boosters now, and how: when its best use is worth far more
    // than the best swap, when the last moves run out, or when no swap is left (anySwap false).
    static bool UseBooster(const Board& board, const LevelLoader& level,
                           const std::vector<BOOSTER_TYPE>& held, bool anySwap, BoosterUse& use);

  private:
    Kind kind;
    std::mt19937_64 random;
};
