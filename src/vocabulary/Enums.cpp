// Enums.cpp: the colour words and direction names.
#include "vocabulary/Enums.h"

#include <cstring>
#include <initializer_list>

// Translates colour numbers and swap directions into fixed words, and direction names back into
// values. The returned pointers refer to static text and must not be freed.
const char* ColorWord(int color)
{
    static const char* words[] = {"blue", "green", "orange", "purple", "red", "yellow"};
    return (color >= 1 && color <= 6) ? words[color - 1] : "";
}

const char* SwapDirectionName(SWAP_DIRECTION d)
{
    switch (d)
    {
        case SWAP_DIRECTION::TOP: return "TOP";
        case SWAP_DIRECTION::RIGHT: return "RIGHT";
        case SWAP_DIRECTION::BOTTOM: return "BOTTOM";
        case SWAP_DIRECTION::LEFT: return "LEFT";
        default: return "NONE";
    }
}

SWAP_DIRECTION SwapDirectionFromName(const char* name)
{
    // Comparing with SwapDirectionName keeps both directions of the translation on one set of
    // names; case matters.
    for (auto d : {SWAP_DIRECTION::TOP, SWAP_DIRECTION::RIGHT, SWAP_DIRECTION::BOTTOM, SWAP_DIRECTION::LEFT})
        if (std::strcmp(name, SwapDirectionName(d)) == 0) return d;
    return SWAP_DIRECTION::NONE;
}
