// TestWorld.h: a headless game for tests: an engine on virtual time with the game's long-lived
// objects, a level loaded from inline text, and the play scene's board built from it. The game's
// single instances are process-wide, so only one world may be alive at a time.
//
//   TestWorld w;
//   ASSERT_TRUE(w.Load(LevelText(9, 9).Build()));
//   Board& board = w.Build();
//   EXPECT_TRUE(w.NodeAt(0, 0).CanStoreItem());
#pragma once

#include <cstdint>
#include <string>

#include "platform/Engine.h"

class Board;
class LevelLoader;
class Node;

class TestWorld
{
  public:
    // Virtual frames a second: 60 unless told (the game must end a move the same way at any rate).
    explicit TestWorld(uint64_t seed = 1, int fps = 60);
    ~TestWorld();

    pv::Engine engine;
    LevelLoader& Loader() const;
    // Loads a level document; false (and the loader's message in the log) when it is refused.
    bool Load(const std::string& levelText);
    // Loads a board for a test of the rules: read like a level file, but not judged playable, so
    // a lone cell or two colours will do. False when the document itself is refused.
    bool LoadBoard(const std::string& levelText);
    // Enters the play scene and steps until the board waits for the player (its grid built, the
    // target intro over). The level number is set to 999 when none was chosen, so the board keeps
    // the loaded level.
    Board& Build();
    // The same, stopping after the first frame: the grid is built and the target intro begins.
    Board& BuildGrid();
    Board& GetBoard() const;
    Node& NodeAt(int i, int j) const;
    void Step(int frames = 1) { engine.Steps(frames); }
    // Frames until this many more fixed steps have run: the clock of the game's rules.
    void StepFixed(int steps = 1)
    {
        const uint64_t until = engine.time.fixedStepCount + static_cast<uint64_t>(steps);
        while (engine.time.fixedStepCount < until) engine.Step();
    }
    // Objects at the root of the scene with this name that are not being removed.
    int CountRoots(const std::string& name) const;
};
