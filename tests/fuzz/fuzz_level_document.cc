// fuzz_level_document.cc: libFuzzer target for the level loader's reading and judging of a
// document. Any text is refused with a reason, or read into a board within the size limit whose
// layers fill it; that is judged unplayable with a reason, or has at least three colours to
// draw, weights within bounds, a move budget, and colour targets only for colours in use.
// How to run it: README.md beside this.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "level/LevelDefinition.h"

static void Require(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelDefinition base, out;
    std::string fault;
    if (!ReadLevelDocument(text, base, out, fault))
    {
        Require(!fault.empty(), "a refused level gives a reason");
        return 0;
    }
    const size_t cells = static_cast<size_t>(out.column) * out.row;
    Require(out.column >= 1 && out.row >= 1 && out.column <= LevelDefinition::kMaxSide &&
                out.row <= LevelDefinition::kMaxSide,
            "a read board is within the size limit");
    Require(out.tileLayerData.size() == cells && out.waffleLayerData.size() == cells &&
                out.itemLayerData.size() == cells && out.cageLayerData.size() == cells,
            "every layer of a read level fills its board");
    fault.clear();
    if (!CheckPlayable(out, fault))
    {
        Require(!fault.empty(), "a level that cannot be played gives a reason");
        return 0;
    }
    int drawn = 0;
    for (int w : out.cookieWeight)
    {
        Require(w >= 0 && w <= LevelDefinition::kMaxWeight, "a colour weight is within bounds");
        drawn += w > 0;
    }
    Require(drawn >= LevelDefinition::kMinColors, "a read level draws from at least three colours");
    Require(out.moves >= 1, "a read level has a move");
    for (int slot = 1; slot <= 4; ++slot)
    {
        if (out.TargetType(slot) != TARGET_TYPE::COOKIE) continue;
        const int color = slot == 1   ? out.target1Color
                          : slot == 2 ? out.target2Color
                          : slot == 3 ? out.target3Color
                                      : out.target4Color;
        bool used = false;
        for (int c : out.usingColors) used = used || c == color;
        Require(used, "a colour target asks for a colour in use");
    }
    return 0;
}
