// FBShare.h: sharing a won level: the stars and the level, a link to the game's store page and
// the share picture. The win popup's share button calls it. Look next: services/Services.h.
#pragma once

struct FBShare
{
    static void ShareBrag();
};
