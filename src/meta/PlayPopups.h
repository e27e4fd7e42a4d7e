// PlayPopups.h: the templates of the level's end (win, rate, lose and the classic variants) and
// of the settings popup, under the paths play/TurnPopups.h names, and the settings button of the
// play scene. Look next: UIWinPopup.h, UILosePopup.h, UISettings.h.
#pragma once

#include <string>

namespace pv
{
class GameObject;
}

struct PlayPopups
{
    // Registers the templates (once per run); mapScene is the scene their map buttons lead to.
    static void Register(const std::string& mapScene);
    // The settings button at the bottom left of the play scene's user-interface layer.
    static pv::GameObject* BuildSettingsButton(pv::GameObject* canvas);

    static std::string CoinPicture() { return "UI/coin"; }
    static std::string SettingsPicture() { return "UI/settings"; }
    static std::string ShareGlyph() { return "UI/glyph_share"; }
};
