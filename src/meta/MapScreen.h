// MapScreen.h: builds the level map scene: the strip (its backgrounds, the trail, the level
// buttons 1 to Configure::maxLevel, the classic stall and the player marker) in its viewport, and
// around it the lives counter, the coins, the star total, the buttons of the shop, the daily
// rewards, the lucky spin, the boosters overview, the invite, the challenge and the rating, and
// the arrow back to the current level. The controller MapScene is added last, so it starts after
// the buttons have found their status. Look next: MapLayout.h for the design, MapScene.h.
#pragma once

#include <string>

struct MapScreen
{
    // Registers the map's dialogs (once per run); playScene is where Play leads.
    static void Register(const std::string& playScene);
    // Builds the map's objects into the loaded scene.
    static void Build();
};
