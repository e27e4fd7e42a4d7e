// HeadlessBooster.cpp: a booster pressed on the bar and its cells tapped, through the pointer.
#include "app/HeadlessBooster.h"

#include <nlohmann/json.hpp>

#include "app/UiObjects.h"
#include "board/Board.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "play/Booster.h"
#include "presentation/AnimatedButton.h"

using namespace pv;

namespace plumvale
{

namespace
{

// How long the bar's button may take to arm the booster after the press (it clicks after 0.1 s).
constexpr double kArmSeconds = 1;
// How long the button may stay out of reach (under a dialog) before the run fails.
constexpr double kReachSeconds = 10;

// One row ties a command-line name to its booster type. TypeNamed and NameOf scan the same table
// in opposite directions, so a booster added here is known to both.
struct Named
{
    const char* name;
    BOOSTER_TYPE type;
};
const Named kNames[] = {{"single", BOOSTER_TYPE::SINGLE_BREAKER},
                        {"row", BOOSTER_TYPE::ROW_BREAKER},
                        {"column", BOOSTER_TYPE::COLUMN_BREAKER},
                        {"rainbow", BOOSTER_TYPE::RAINBOW_BREAKER},
                        {"oven", BOOSTER_TYPE::OVEN_BREAKER}};

int LevelNumber()
{
    // Without a loader the level counts as 0, so a booster shown from level 1 or later is refused.
    return LevelLoader::instance ? LevelLoader::instance->level : 0;
}

// The board takes a press: it waits for the player and no move is being resolved.
bool TakesPress(const Board& b)
{
    return b.state == GAME_STATE::WAITING_USER_SWAP && !b.lockSwap && b.moveLeft >= 1;
}

// A press on this frame and the release on the next, at a point of the reference screen.
uint64_t PushTap(const Engine& engine, Vector2 ref)
{
    // Both events are queued in one go. The result is the frame that takes the release: a tap
    // pushed at frame 40 returns 41, and callers go on only once frameCount is above that.
    Input::PushReference(PointerEvent::Type::Down, ref);
    Input::PushReference(PointerEvent::Type::Up, ref);
    return engine.time.frameCount + 1;
}

} // namespace

BOOSTER_TYPE HeadlessBooster::TypeNamed(const std::string& name)
{
    for (const Named& n : kNames)
        if (name == n.name) return n.type;
    return BOOSTER_TYPE::NONE;
}

std::string HeadlessBooster::NameOf(BOOSTER_TYPE type)
{
    for (const Named& n : kNames)
        if (type == n.type) return n.name;
    return {};
}

size_t HeadlessBooster::CellsOf(BOOSTER_TYPE type)
{
    return type == BOOSTER_TYPE::OVEN_BREAKER ? 2 : 1;
}

std::string HeadlessBooster::CheckCells(const std::vector<InputStep>& steps)
{
    const LevelLoader* level = LevelLoader::instance;
    // Without a loader the board counts as 0 x 0, so the first cell named is reported as outside.
    const int columns = level ? level->column : 0, rows = level ? level->row : 0;
    for (const InputStep& s : steps)
        if (s.kind == InputStep::Kind::Booster)
            for (int order : s.cells)
                if (order < 0 || order >= columns * rows)
                    return s.option + " names cell " + std::to_string(order) + ", outside the " +
                           std::to_string(columns) + " x " + std::to_string(rows) + " board";
    return {};
}

void HeadlessBooster::Begin(const InputStep& s)
{
    // Only the state of one step is reset. The outcomes pile up over the run for Report, and a
    // failure stays set, which keeps both frame methods from doing anything more.
    step = s;
    type = TypeNamed(s.name);
    phase = Phase::Waiting;
    taps = 0;
    releaseFrame = 0;
    blockedSince = -1;
}

void HeadlessBooster::BeforeFrame(Engine& engine, Board* board)
{
    if (!failure.empty()) return;
    if (phase == Phase::Waiting)
    {
        // Stock, state and button are judged only on a filled, resting board, because a check made
        // during a cascade or a dialog's animation could fail the run for a passing condition.
        if (!board || board->nodes.empty() || !board->IsStill() || !ScreenAtRest()) return;
        const int level = LevelNumber();
        const std::string what = step.option + ": the " + step.name + " booster";
        // The checks form a chain, so the message names the first obstacle only; a booster that is
        // both too early for the level and out of stock is reported as not offered.
        if (Booster::ShownFromLevel(type) > level)
            failure = what + " is not offered on level " + std::to_string(level) + " (it is from level " +
                      std::to_string(Booster::ShownFromLevel(type)) + ")";
        else if (Booster::Stock(type) < 1)
            failure = what + " has no stock (buy it first)";
        else if (board->booster != BOOSTER_TYPE::NONE)
            failure = what + " cannot be armed while another booster is armed";
        else if (!TakesPress(*board))
            failure = what + " cannot be used: the board takes no press (no moves left)";
        if (!failure.empty()) return;
        // A dialog on screen (an encouraging banner, say) covers the bar for a while.
        AnimatedButton* button = PressableButton(Booster::ButtonName(type));
        if (!button)
        {
            // The first blocked frame starts the count and later ones keep it: blocked at 12.0 s,
            // the step fails at 22.0 s.
            if (blockedSince < 0) blockedSince = engine.time.time;
            if (engine.time.time - blockedSince >= kReachSeconds)
                failure = what + "'s button " + Booster::ButtonName(type) +
                          " could not be reached by a tap within 10 seconds" +
                          (DialogOpen() ? " (a dialog is open)" : "");
            return;
        }
        // Taken before the press, so that AfterFrame can tell by comparison whether the booster
        // was spent.
        stockBefore = Booster::Stock(type);
        const Vector3 centre = button->gameObject->Position();
        releaseFrame = PushTap(engine, UiToReference({centre.x, centre.y}));
        pressTime = engine.time.time;
        phase = Phase::Arming;
    }
    else if (phase == Phase::Tapping && board && taps < step.cells.size() &&
             engine.time.frameCount > releaseFrame && TakesPress(*board))
    {
        const size_t order = static_cast<size_t>(step.cells[taps]);
        // A negative order turns into a huge size_t and fails this bound as well. With no node or
        // camera, taps is not advanced, so the same cell is tried again next frame.
        const Node* cell = order < board->nodes.size() ? board->nodes[order].Get() : nullptr;
        Camera* camera = engine.mainCamera;
        if (!cell || !camera) return;
        // The cell's place goes from the board's local space to world space, then through the
        // camera to the reference screen that the pointer uses.
        const Vector3 at = cell->gameObject->TransformPoint(board->NodeLocalPosition(cell->i, cell->j));
        releaseFrame = PushTap(engine, camera->WorldToReference(at));
        ++taps;
    }
}

bool HeadlessBooster::AfterFrame(Engine& engine, Board* board)
{
    if (!failure.empty() || !board) return false;
    switch (phase)
    {
        case Phase::Waiting:
            return false;
        case Phase::Arming:
            // The board's own booster field is the proof that the click landed. Pressed at 5.0 s,
            // the step fails once the time is past 6.0 s.
            if (board->booster == type)
                phase = Phase::Tapping;
            else if (engine.time.time - pressTime > kArmSeconds)
                failure = step.option + ": the " + step.name + " booster's button did not arm it";
            return false;
        case Phase::Tapping:
            // The last release must have been taken in first; otherwise the board could still look
            // still from before the tap and the step would end too early.
            if (taps == step.cells.size() && engine.time.frameCount > releaseFrame) phase = Phase::Watching;
            return false;
        case Phase::Watching:
            if (!board->IsStill()) return false;
            // A drop in stock since the press means the booster was spent: from 3 to 2 gives
            // "used", while 3 unchanged gives "armed".
            outcomes.emplace_back(step, Booster::Stock(type) < stockBefore ? "used" : "armed");
            return true;
    }
    return false;
}

nlohmann::json HeadlessBooster::Report() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [s, outcome] : outcomes)
        list.push_back({{"booster", s.name}, {"cells", s.cells}, {"outcome", outcome}});
    return list;
}

} // namespace plumvale
