// LevelLoader.h: the one long-lived level loader. It reads the resource of the level about to
// be played (Levels/N, or a classic level Levels/Classic/Ck) into the live definition that the
// board, the level popup and the play rules read, and owns the weighted colour draws that every
// new plain piece goes through. A malformed level is refused whole: the live definition stays
// as it was, the log says which file and what is wrong, and the game goes on.
// Look next: LevelDefinition.h for the fields, LevelReader.cpp for the file format.
#pragma once

#include <string>

#include "level/LevelDefinition.h"
#include "platform/Component.h"
#include "vocabulary/SettingsKeys.h"

class LevelLoader : public pv::Component, public LevelDefinition
{
  public:
    static LevelLoader* instance;

    // Settings keys: the play mode (1 classic), the classic level drawn last, replay it.
    static inline const std::string& MODES = SettingsKeys::MODES;
    static inline const std::string& CLASSIC_LEVS_RE = SettingsKeys::CLASSIC_LEV;
    static inline const std::string& CLASSIC_REPLAY = SettingsKeys::REPLAY;
    static constexpr int CLASSIC_LEV = 5; // number of classic level files

    void Awake() override;
    void OnDestroy() override;

    int level = 0; // the numbered level to load next; set by the map before loading

    // Loads the chosen level (999 when debug is set), or a classic one in the classic mode.
    // Returns whether the level was loaded; the game's own callers may ignore it.
    bool LoadLevel(bool debug);
    // Loads a level file by its path (the command line's --level-file).
    bool LoadLevelFile(const std::string& path);
    // Reads a level document and judges it playable; source names it in the log. The definition
    // changes only on success.
    bool LoadLevelText(const std::string& text, const std::string& source);
    // The message of the last refused load; empty after a load that succeeded.
    std::string loadFailure;

    // A plain piece of a colour drawn by the level's colour weights; NONE when no colour has a
    // positive weight.
    ITEM_TYPE RandomCookie() const;
    // The colour (1 to 6) of a RandomCookie draw; 0 when there is none.
    int RandomColor() const;
    // A gingerbread piece drawn by the gingerbread weights; NONE when there is none.
    ITEM_TYPE RandomGingerbread() const;

    // The resource of a numbered level and of a classic level.
    static std::string LevelResource(int number);
    static std::string ClassicLevelResource(int k);

  private:
    bool Refuse(const std::string& source, const std::string& fault);
    static std::string UnreadableFile(const std::string& why);
};
