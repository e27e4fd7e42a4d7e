// TestWorld.cpp: the headless test game.
#include "support/TestWorld.h"

#include <stdexcept>

#include "app/Game.h"
#include "board/Board.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "platform/GameObject.h"
#include "vocabulary/Configure.h"

static pv::EngineOptions Options(uint64_t seed, int fps)
{
    pv::EngineOptions o;
    o.seed = seed;
    o.fps = fps;
    return o;
}

TestWorld::TestWorld(uint64_t seed, int fps) : engine(Options(seed, fps))
{
    // The game's single instances are process-wide: one world at a time.
    if (LevelLoader::instance) throw std::logic_error("another TestWorld is still alive");
    plumvale::RegisterGame();
    plumvale::MakeLongLivedObjects();
    // Most tests play small fixed boards that often hold no move: the idle hint and the no-move
    // reshuffle would change them. The tests of those, and the soak, switch them back on.
    Configure::instance->showHint = false;
}

TestWorld::~TestWorld() = default;

LevelLoader& TestWorld::Loader() const
{
    if (!LevelLoader::instance) throw std::logic_error("no level loader");
    return *LevelLoader::instance;
}

bool TestWorld::Load(const std::string& levelText)
{
    return Loader().LoadLevelText(levelText, "inline level");
}

bool TestWorld::LoadBoard(const std::string& levelText)
{
    LevelDefinition board;
    std::string fault;
    if (!ReadLevelDocument(levelText, Loader(), board, fault))
    {
        engine.log.Write("the test board is refused: " + fault);
        return false;
    }
    static_cast<LevelDefinition&>(Loader()) = std::move(board);
    Loader().loadFailure.clear();
    return true;
}

Board& TestWorld::BuildGrid()
{
    if (Loader().level == 0) Loader().level = 999;
    engine.LoadSceneNow(plumvale::kPlayScene);
    engine.Step();
    return GetBoard();
}

Board& TestWorld::Build()
{
    Board& board = BuildGrid();
    for (int k = 0; k < 600 && board.state != GAME_STATE::WAITING_USER_SWAP; ++k) engine.Step();
    return board;
}

Board& TestWorld::GetBoard() const
{
    pv::GameObject* o = pv::GameObject::Find("Board");
    Board* b = o ? o->GetComponent<Board>() : nullptr;
    if (!b) throw std::logic_error("no board in the scene");
    return *b;
}

Node& TestWorld::NodeAt(int i, int j) const
{
    Node* n = GetBoard().GetNode(i, j);
    if (!n) throw std::logic_error("no cell (" + std::to_string(i) + ", " + std::to_string(j) + ")");
    return *n;
}

int TestWorld::CountRoots(const std::string& name) const
{
    int n = 0;
    for (auto& root : engine.world.Roots())
        if (root->name == name && !root->IsRemoved()) ++n;
    return n;
}
