// FBShare.h: sharing a won level: the stars and the level, a link to the game's store page and
// the share picture. The win popup's share button calls it; a share that fails tells failed why.
// Look next: services/Services.h.
#pragma once

#include <functional>
#include <string>

struct FBShare
{
    static void ShareBrag(std::function<void(const std::string& error)> failed = {});
};
