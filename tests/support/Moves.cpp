// Moves.cpp: a drag through the pointer, and stepping to a still or a settled board.
#include "support/Moves.h"

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "platform/Engine.h"
#include "platform/Input.h"

void DragThroughPointer(pv::Engine& engine, const Board& board, int i, int j, SWAP_DIRECTION direction)
{
    const Node* n = board.GetNode(i, j);
    // A cell without a node ends the drag before any frame is stepped.
    if (!n) return;
    // The node's position is local to the board, while PushWorld takes world coordinates.
    const pv::Vector3 at = n->gameObject->TransformPoint(const_cast<Board&>(board).NodeLocalPosition(i, j));
    pv::Vector3 towards;
    switch (direction)
    {
        case SWAP_DIRECTION::TOP:
            towards = {0, 1, 0};
            break;
        case SWAP_DIRECTION::RIGHT:
            towards = {1, 0, 0};
            break;
        case SWAP_DIRECTION::BOTTOM:
            towards = {0, -1, 0};
            break;
        case SWAP_DIRECTION::LEFT:
            towards = {-1, 0, 0};
            break;
        default:
            break;
    }
    pv::Input::PushWorld(pv::PointerEvent::Type::Down, at);
    engine.Step();
    for (int k = 1; k <= 4; ++k)
    {
        // The pointer moves 0.12, 0.24, 0.36 and 0.48 from the press, one frame each.
        pv::Input::PushWorld(pv::PointerEvent::Type::Move, at + towards * (0.12f * k));
        engine.Step();
    }
    // Released where the last move ended, 4 times 0.12 away.
    pv::Input::PushWorld(pv::PointerEvent::Type::Up, at + towards * 0.48f);
    engine.Step();
}

int StepUntilStill(pv::Engine& engine, const Board& board, int maxFrames)
{
    int frames = 0;
    // A board that is still already returns 0; a result of maxFrames alone does not tell whether
    // it came to rest.
    while (frames < maxFrames && !board.IsStill())
    {
        engine.Step();
        ++frames;
    }
    return frames;
}

int StepUntilSettled(pv::Engine& engine, const Board& board, int maxFrames, std::string* fault)
{
    int frames = 0;
    for (; frames < maxFrames && !board.Settled(); ++frames)
    {
        engine.Step();
        // Checked after every step, the last included. Only the first fault is kept, so the caller
        // must pass an empty string.
        const bool handed = board.state == GAME_STATE::WAITING_USER_SWAP && !board.lockSwap;
        if (handed && fault && fault->empty())
            if (const std::string missing = board.Unsettled(); !missing.empty())
                *fault =
                    "frame " + std::to_string(frames + 1) + ": input open on an unsettled board: " + missing;
    }
    return frames;
}
