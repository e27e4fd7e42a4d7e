// TurnPopups.h: the templates of every popup the board opens during a level, by path, and the
// builders of the short ones the turn itself shows: the target intro, "targets complete", the
// five extra moves and the three encouraging banners. The level's end (win, rate, lose, and their
// classic variants) and the settings popup are built in meta/PlayPopups.cpp under the paths named
// here. A copy of a template is named after its last part followed by "(Clone)", the name the
// board looks the copy up by. Look next: PlayHud.h opens them, presentation/Dialogs.h builds them.
#pragma once

#include <string>

#include "vocabulary/Enums.h"

struct TurnPopups
{
    static std::string TargetPopup() { return "Prefabs/PlayScene/Popups/TargetPopup"; }
    static std::string CompletedPopup() { return "Prefabs/PlayScene/Popups/CompletedPopup"; }
    static std::string Plus5MovesPopup() { return "Prefabs/PlayScene/Popups/Plus5MovesPopup"; }
    static std::string AmazingPopup() { return "Prefabs/PlayScene/Popups/AmazingPopup"; }
    static std::string ExcellentPopup() { return "Prefabs/PlayScene/Popups/ExcellentPopup"; }
    static std::string GreatPopup() { return "Prefabs/PlayScene/Popups/GreatPopup"; }
    static std::string NoMatchesPopup() { return "Prefabs/PlayScene/Popups/NoMatchesdPopup"; }
    static std::string WinPopup() { return "Prefabs/PlayScene/Popups/WinPopup"; }
    static std::string LosePopup() { return "Prefabs/PlayScene/Popups/LosePopup"; }
    static std::string RatePopup() { return "Prefabs/PlayScene/Popups/RatePopup"; }
    static std::string WinPopupClassic() { return "Prefabs/PlayScene/Popups/WinPopupClassic"; }
    static std::string LosePopupClassic() { return "Prefabs/PlayScene/Popups/LosePopupClassic"; }
    static std::string SettingsPopup() { return "Prefabs/PlayScene/Popups/SettingsPopup"; }
    // The purchase popup of an in-play booster (single, column, row, rainbow, oven), which the
    // booster bar opens when the stock is empty; built with the shop's popups in meta/.
    static std::string BoosterPopup(BOOSTER_TYPE type)
    {
        return "Prefabs/PlayScene/Popups/BoosterPopup" + std::to_string(static_cast<int>(type));
    }

    // Registers the turn's own popups (once per run).
    static void Register();
};
