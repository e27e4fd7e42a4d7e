// BoardFuzz.cc: libFuzzer target for the board's rules. The input is a level document, optionally
// followed by a NUL byte, up to four bytes that choose the swaps and one that chooses the frame
// rate. The document goes through the level loader (a refused level ends the run, which is fine);
// the board is built headless on virtual time (20, 30, 60 or 144 frames a second) with the hints
// and the no-move reshuffle on, and comes to rest; then up to four
// swaps the board would take are made through the pointer, as a player drags, each followed by
// stepping until the board has settled. It stops (abort) when a board does not settle within three
// virtual minutes (Board::Settled), when the input gate opens on a board that has not settled,
// when a level that is over has no final popup, or when the board is not whole
// (Board::CheckInvariants). How to run it: README.md beside this.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"
#include "support/Moves.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

namespace
{

constexpr int kSettleSeconds = 180;
constexpr size_t kSwaps = 4;
constexpr int kFrameRates[] = {60, 20, 144, 30};

void Require(bool ok, const std::string& what)
{
    if (ok) return;
    std::fprintf(stderr, "broken: %s\n", what.c_str());
    std::abort();
}

uint64_t Fnv1a(std::string_view bytes)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

SWAP_DIRECTION Opposite(SWAP_DIRECTION d)
{
    return d == SWAP_DIRECTION::RIGHT ? SWAP_DIRECTION::LEFT : SWAP_DIRECTION::TOP;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t end = input.find('\0');
    const std::string document(input.substr(0, end));
    // The bytes after the document choose the swaps and the frame rate (60 when it is missing);
    // without them the input's hash does, and it seeds the game's random source either way.
    const uint64_t seed = Fnv1a(input);
    std::vector<uint8_t> choices;
    int fps = kFrameRates[0];
    if (end != std::string_view::npos)
    {
        for (size_t k = end + 1; k < input.size() && choices.size() < kSwaps; ++k)
            choices.push_back(static_cast<uint8_t>(input[k]));
        if (end + 1 + kSwaps < input.size())
            fps = kFrameRates[static_cast<uint8_t>(input[end + 1 + kSwaps]) % 4];
    }
    else
    {
        for (size_t k = 0; k < kSwaps; ++k) choices.push_back(static_cast<uint8_t>(seed >> (8 * k)));
        fps = kFrameRates[(seed >> 32) % 4];
    }
    const int settleFrames = kSettleSeconds * fps;

    // BOARDFUZZ_TRACE=1 prints the swaps made, for reading a finding.
    static const bool trace = std::getenv("BOARDFUZZ_TRACE") != nullptr;
    TestWorld w(seed, fps);
    Configure::instance->showHint = true;
    if (!w.Load(document))
    {
        if (trace)
            std::fprintf(stderr, "refused: %s\n",
                         w.engine.log.Lines().empty() ? "" : w.engine.log.Lines().back().c_str());
        return 0;
    }
    Board& board = w.Build();
    std::string fault;
    int frames = StepUntilSettled(w.engine, board, settleFrames, &fault);
    Require(fault.empty(), "the level start: " + fault);
    Require(board.Settled(),
            "the level start does not settle in " + std::to_string(frames) + " frames: " + board.Unsettled());
    Require(board.CheckInvariants().empty(), "the level start: " + board.CheckInvariants());

    for (size_t k = 0; k < choices.size() && !board.FinalPopupOpened(); ++k)
    {
        const std::vector<PlayerSwap> swaps = LegalSwaps(board);
        Require(!swaps.empty(), "a settled board without a final popup has a swap");
        // The low bits pick the swap, the high bit whether it is dragged from the other piece.
        PlayerSwap s = swaps[(choices[k] & 0x7f) % swaps.size()];
        if (choices[k] & 0x80)
        {
            if (s.direction == SWAP_DIRECTION::RIGHT)
                s.j += 1;
            else
                s.i += 1;
            s.direction = Opposite(s.direction);
        }
        const std::string move = "move " + std::to_string(k + 1) + " (" + std::to_string(s.i) + ", " +
                                 std::to_string(s.j) + " " + SwapDirectionName(s.direction) + ")";
        if (trace)
            std::fprintf(stderr, "%s at %d frames a second, score %d\n", move.c_str(), fps, board.score);
        DragThroughPointer(w.engine, board, s.i, s.j, s.direction);
        frames = StepUntilSettled(w.engine, board, settleFrames, &fault);
        Require(fault.empty(), move + ": " + fault);
        Require(board.Settled(),
                move + " does not settle in " + std::to_string(frames) + " frames: " + board.Unsettled());
        const bool over = board.IsLevelCompleted() || board.moveLeft < 1;
        Require(!over || board.FinalPopupOpened(), move + ": the level is over without its final popup");
        Require(board.CheckInvariants().empty(), move + ": " + board.CheckInvariants());
    }
    return 0;
}
