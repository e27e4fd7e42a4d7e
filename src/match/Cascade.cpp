// Cascade.cpp: the cascade routine. Each pass clears the lines on the board (deciding first
// which piece of each line becomes a special piece), waits for the clearings, lets the board fall
// and refill, and goes again while lines or collectible arrivals remain, raising the score
// multiplier each time. Several routines may run at once; `matching` counts them and only the
// last one to finish settles the turn. Also when the board is still, and the checks that hold
// after every cascade. Look next: Matching.cpp, Destroy.cpp, Gravity.cpp, play/TurnFlow.cpp.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "board/Board.h"
#include "board/Help.h"
#include "board/Item.h"
#include "board/Node.h"
#include "match/Tuning.h"
#include "platform/Engine.h"
#include "vocabulary/Configure.h"

using namespace pv;

// A board whose refills keep lining up (a level of two colours, or one colour far heavier than
// the rest) would cascade for ever; after this many passes the lines left wait for the next move.
// The limit is the turn's: the timed clears its passes set off start cascades of their own when
// they end, and a heavy colour can make rainbow after rainbow, each with a fresh cascade.
constexpr int kMaxCascadePasses = 50;

void Board::FindMatches()
{
    StartCoroutine(DestroyMatches());
}

Routine Board::DestroyMatches()
{
    CountedShare running(this, matching);
    std::vector<Line> left; // the lines a pass left, which the next pass clears
    // The reading the pass's lines were listed from, which its decisions read in turn: a line is
    // listed once for each of its pieces, and only its first listing starts their clearings, the
    // one change the reading must follow (the marks the rules set are no part of it).
    PassLines pass;
    for (;;)
    {
        // Once the turn has used its passes, a cascade a timed clear starts only lets the board
        // fall into what that clear left.
        const bool spent = cascadePasses >= kMaxCascadePasses;
        if (!spent) ++cascadePasses;
        const std::vector<Line> lists = spent           ? std::vector<Line>()
                                        : !left.empty() ? std::move(left)
                                                        : ScanPass(pass);
        left.clear();
        for (const Line& line : lists)
        {
            MarkLine(lists, line, &pass);
            for (Item* piece : line)
                if (piece)
                {
                    const bool begins = !piece->destroying;
                    piece->Destroy(false);
                    if (begins) ClearingBegun(pass, *piece);
                }
        }
        while (destroyingItems > 0) co_await WaitFixedSeconds(0.1);
        co_await WaitEndOfFixedStep();
        Drop();
        while (droppingItems > 0) co_await WaitFixedSeconds(0.1);
        co_await WaitEndOfFixedStep();
        // Nothing runs between this look and the next pass's: its lines are the next pass's.
        if (!spent) left = ScanPass(pass);
        if (spent || (left.empty() && !CollectCollectible())) break;
        if (cascadePasses >= kMaxCascadePasses)
        {
            Log::Write("the cascade stops after " + std::to_string(cascadePasses) +
                       " passes; the lines still on the board wait for the next move");
            break;
        }
        dropTime += 1;
    }
    while (flyingItems > 0) co_await WaitFixedSeconds(0.1);
    co_await WaitEndOfFixedStep();
    if (matching >= 2 || sweeping > 0)
    {
        // Another cascade is still running, or a timed clear that starts one when it ends: that
        // one ends the turn, and releases the board.
        running.Release();
        co_return;
    }

    // The settlement of the turn. A routine it starts settles again and releases the board
    // itself; releasing it here as well could come after the player's next swap has begun.
    cascadePasses = 0;
    bool handedOver = false;
    if (state == GAME_STATE::WAITING_USER_SWAP)
    {
        if (moveLeft >= 1)
        {
            if (IsLevelCompleted())
                StartCoroutine(PreWinAutoPlay());
            else
            {
                if (MoveGingerbread())
                {
                    co_await WaitFixedSeconds(tuning::SwapTime());
                    co_await WaitFixedSeconds(0.2);
                    FindMatches();
                    handedOver = true;
                }
                if (GenerateGingerbread())
                {
                    co_await WaitFixedSeconds(0.2);
                    FindMatches();
                    handedOver = true;
                }
                if (Help::instance && Help::instance->help)
                    Help::instance->Show();
                else
                    StartCoroutine(CheckHint());
            }
        }
        else if (moveLeft == 0)
            WinOrLose();
    }
    running.Release();
    if (dropTime >= tuning::EncouragingPopup() && state == GAME_STATE::WAITING_USER_SWAP &&
        !showingInspiringPopup)
        ShowInspiringPopup();
    co_await WaitFixedSeconds(0.2);
    if (!handedOver)
    {
        lockSwap = false;
        // A board left without a swap it would take is reshuffled at once, before the player is
        // handed a board that cannot be played (a hint check may be waiting for its next look).
        if (ReshuffleDue()) StartCoroutine(Reshuffle());
    }
#ifndef NDEBUG
    // The bonus phase sets off its pieces on its own schedule beside its cascades, and a timed
    // clear started meanwhile clears on its own: the board is checked once they are done.
    if (matching == 0 && sweeping == 0 && state != GAME_STATE::PRE_WIN_AUTO_PLAYING)
        if (const std::string fault = CheckInvariants(); !fault.empty())
        {
            Log::Write("the board is broken after a cascade: " + fault);
            std::fprintf(stderr, "plumvale: the board is broken after a cascade: %s\n", fault.c_str());
            std::abort();
        }
#endif
}

bool Board::IsStill() const
{
    if (destroyingItems != 0 || droppingItems != 0 || flyingItems != 0 || matching != 0 || sweeping != 0)
        return false;
    if (SwapUnderWay()) return false;
    if (state == GAME_STATE::WAITING_USER_SWAP) return !lockSwap;
    return FinalPopupOpened();
}

std::string Board::Unsettled() const
{
    std::string missing;
    auto add = [&](const std::string& what) { missing += (missing.empty() ? "" : "; ") + what; };
    for (const auto& [count, what] : {std::pair{destroyingItems, "clearings"},
                                      std::pair{droppingItems, "falls"}, std::pair{flyingItems, "flights"},
                                      std::pair{matching, "cascades"}, std::pair{sweeping, "timed clears"}})
        if (count != 0) add(std::to_string(count) + " " + what + " running");
    if (!changingList.empty() || !sameColorList.empty()) add("pieces waiting for a timed clear");
    if (SwapUnderWay()) add("a swap under way");
    if (state == GAME_STATE::WAITING_USER_SWAP)
    {
        if (lockSwap) add("the swap lock is held");
        if (moveLeft == 0) add("no move left and no final popup");
        if (Configure::instance && Configure::instance->showHint && !HasLegalMove())
            add("no swap the board would take");
    }
    else if (!FinalPopupOpened())
        add("state " + std::to_string(static_cast<int>(state)) + " without the final popup");
    return missing;
}

Routine Board::CheckWhenStill()
{
    for (bool still = IsStill();;)
    {
        co_await WaitEndOfFrame();
        const bool was = still;
        still = IsStill();
        if (still && !was)
            if (const std::string missing = Unsettled(); !missing.empty())
            {
                Log::Write("the board came to rest unsettled: " + missing);
                std::fprintf(stderr, "plumvale: the board came to rest unsettled: %s\n", missing.c_str());
                std::abort();
            }
    }
}

std::string Board::CheckInvariants() const
{
    std::string fault;
    auto add = [&](const std::string& what) { fault += (fault.empty() ? "" : "; ") + what; };
    if (destroyingItems != 0) add("destroyingItems is " + std::to_string(destroyingItems));
    if (droppingItems != 0) add("droppingItems is " + std::to_string(droppingItems));
    if (matching != 0) add("matching is " + std::to_string(matching));
    for (const Handle<Node>& cell : nodes)
    {
        Node* n = cell.Get();
        if (!n) continue;
        const std::string where = "cell " + std::to_string(n->OrderOnBoard());
        int pieces = 0;
        for (const auto& child : n->gameObject->Children())
            if (Item* piece = child->GetComponent<Item>(); piece && !child->IsRemoved())
            {
                ++pieces;
                if (piece->node.Get() != n) add(where + " holds a piece whose node is another cell");
                if (n->item.Get() != piece) add(where + " holds a piece that is not its item");
            }
        if (pieces > 1) add(where + " holds " + std::to_string(pieces) + " pieces");
        if (Item* piece = n->item.Get(); piece && piece->gameObject->Parent() != n->gameObject)
            add(where + "'s item is not among its objects");
        // A piece that has come to rest shows in its own cell.
        if (Item* piece = n->item.Get(); piece && !piece->dropping && !piece->destroying)
        {
            const Vector3 cellAt = const_cast<Board*>(this)->NodeLocalPosition(n->i, n->j);
            const Vector3 d = piece->gameObject->localPosition - cellAt;
            if (std::fabs(d.x) > 0.1f || std::fabs(d.y) > 0.1f)
                add(where + "'s piece rests outside the cell");
        }
        if (!n->item && n->CanStoreItem() && (n->CanGenerateNewItem() || n->GetSourceNode()))
            add(where + " can be reached but holds no piece");
    }
    return fault;
}
