// MapPopups.h: the dialogs the level map opens, by template path, and their builders: the level
// popup and its classic variant, the lives popup, and a short note (a title, a picture and a
// line or two); the daily rewards and the lucky spin are GiftPopups.h's, the shop, the boosters
// overview and the begin boosters' purchase ShopPopups.h's, under the paths named here.
// Look next: UILevelPopup.h, LifePopup.h, GiftPopups.h, ShopPopups.h, presentation/Dialogs.h.
#pragma once

#include <string>

namespace pv
{
class GameObject;
}

struct MapPopups
{
    static std::string LevelPopup() { return "Prefabs/MapScene/Popups/LevelPopup"; }
    static std::string LevelPopupClassic() { return "Prefabs/MapScene/Popups/LevelPopupClassic"; }
    static std::string LifePopup() { return "Prefabs/MapScene/Popups/LifePopup"; }
    static std::string NotePopup() { return "Prefabs/MapScene/Popups/NotePopup"; }
    static std::string ShopPopup() { return "Prefabs/MapScene/Popups/ShopPopup"; }
    static std::string DailyRewardsPopup() { return "Prefabs/MapScene/Popups/DailyRewardsPopup"; }
    static std::string LuckySpinPopup() { return "Prefabs/MapScene/Popups/LuckySpinPopup"; }
    static std::string PackagePopup() { return "Prefabs/MapScene/Popups/PackagePopup"; }
    // The dialogs after the map's rewarded videos (MapScreen.cpp builds them): what stops a video,
    // and the count of the day's videos left, whose Collect pays the reward.
    static std::string VideoInfoPopup() { return "Prefabs/MapScene/Popups/VideoInfoPopup"; }
    static std::string VideoCountPopup() { return "Prefabs/MapScene/Popups/VideoCountPopup"; }
    // The purchase popup of begin booster k (1 five moves, 2 rainbow, 3 bomb breaker).
    static std::string BeginBoosterPopup(int k);

    // The name of a dialog's copy: its template's last part followed by "(Clone)".
    static std::string CopyName(const std::string& path);
    // The open copy of a level popup of either kind, or null.
    static pv::GameObject* OpenLevelPopupCopy();

    // Registers the templates (once per run); playScene is where the level popups' Play leads.
    static void Register(const std::string& playScene);
    // Writes a note's title, text and picture into its copy.
    static void FillNote(pv::GameObject* note, const std::string& title, const std::string& text,
                         const std::string& picture);
};
