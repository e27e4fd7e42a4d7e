// HeadlessMoves.h: the player swaps of `sim --move ORDER:DIR` and `shot --move`. Each move is made
// through the same pointer path as a player's finger: a press on the piece of the cell, a drag
// of half a cell towards the neighbour over four frames, a release. A move is made as soon as the
// board is still and waits for the player, so a script ends the same at any frame rate; its
// outcome (swapped, moved back, or why the board refused it) goes into the run's output, and for
// a swap the board took, what its first wave did: the lines it lined up, the special pieces that
// wave made and set off, and the combination of two special pieces it was, if it was one (the
// level tools check the guided swaps of the tutorial levels by them).
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class Board;
class Item;

namespace plumvale
{

class HeadlessMoves
{
  public:
    explicit HeadlessMoves(std::vector<Move> moves);
    // One more move at the end of the list (the bot chooses each as the board waits for it).
    void Add(Move move) { moves.push_back(std::move(move)); }
    size_t Count() const { return moves.size(); }

    // A move naming a cell outside the loaded level's board; empty when all are inside.
    std::string CheckCells() const;
    // Feeds the pointer before a frame and watches the board after it (the play scene's board, or
    // null while there is none).
    // Most frames of a script watch a board that a move's release left: they go no further.
    void BeforeFrame(Board* board)
    {
        if (phase != Phase::Watching && board) BeforeWatching(*board);
    }
    void AfterFrame(Board* board);
    // The moves made so far, each with the board still again after it.
    size_t Made() const { return current; }
    // What became of the last move made: "swapped", "moved back", "refused" or why the board
    // would not take it.
    const std::string& LastOutcome() const { return outcomes.back(); }
    // One entry per move: {"order", "direction", "outcome"}, and for a swap the board took
    // "lines" (longest first), "made" and "fired" (special pieces by their kind: column_breaker,
    // row_breaker, bomb_breaker, x_breaker, rainbow) and "combo" for a combination (rainbow_plain,
    // rainbow_rainbow, rainbow_<kind>, cross, two_bombs, two_x, big_column, big_row, cross_x,
    // bomb_x).
    nlohmann::json Report() const;
    // The same written at the end of out as the run's document prints it, nested depth levels
    // in (nlohmann's dump with an indent of one space).
    void WriteReport(std::string& out, int depth) const;

  private:
    enum class Phase
    {
        Waiting,  // for the board to take the next move
        Dragging, // the press and drag frames
        Watching, // for the board to be still again
    };
    // What a swap's first wave did, seen on the board frame by frame.
    struct Wave
    {
        std::vector<int> lines;
        std::string combo;
        std::map<int, std::string> made, fired; // by cell, the kind of special piece
    };
    // A move's press once the board is still, its drag and release, and its outcome once the
    // board is still again.
    void BeforeWatching(Board& board);
    void Begin(Board& board);
    void Drag();
    void End(Board& board);
    void Watch(const Board& board);
    // No cage, no timed clear, no bonus phase: a piece is marked or clearing only while it
    // shrinks away (Watch).
    bool Calm(const Board& board) const;
    // Whether the last look still tells the board, keeping only its pieces still clearing.
    bool LastLookStands(const Board& board);
    // Whether the last look, with the clearings the board noted as begun since, tells the board.
    bool LookWithBegun(const Board& board);
    // Notes a piece of the wave that is marked or clearing, in its cell.
    void Note(const Item& piece, int order);

    std::vector<Move> moves;
    std::vector<std::string> outcomes;
    std::vector<Wave> waves;
    Wave wave;
    size_t current = 0;
    Phase phase = Phase::Waiting;
    int dragFrame = 0;
    // Where the drag of the move under way starts and which way it goes (world units).
    pv::Vector3 dragFrom, dragTowards;
    std::string refusal; // why the board would refuse the current move, empty when it takes it
    int movesBefore = 0;
    bool swapStarted = false;
    // The last look of the move's wave (Watch): the pieces clearing in their cells (by cell
    // index), and whether they held every clearing the board counted then, with no piece marked
    // and not clearing, on a calm board. The board had a cage when the move began.
    std::vector<std::pair<size_t, pv::Handle<Item>>> clearing;
    bool lookedWhole = false;
    bool caged = false;
    pv::Handle<Board> cagelessBoard; // the board last found without a cage
    pv::Handle<Board> swappedBoard;  // the board that last took a swap, which holds no line since
};

} // namespace plumvale
