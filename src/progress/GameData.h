// GameData.h: the player's progress kept in the game data file "cookie.dat": the coin balance,
// the highest unlocked level, the eight booster stocks and the best score and stars of every
// finished level. Every change rewrites the whole file at once.
//
// The file must never be lost. It is written atomically, and then again as its recovery copy
// "cookie.dat.bak", so the copy always holds the latest good save; a damaged file (or a folder or
// a pipe in its place) is logged, kept aside as "cookie.dat.damaged-N" and recovered from that
// copy, or, when that fails too, the game starts from the defaults. Numbers are read within what
// the game shows (the opened level up to the last level, coins and stocks never negative). A
// save that fails is logged, tried again at the next change, and told to the player once.
// Look next: progress/NrbfString.h for the stream, vocabulary/SettingsKeys.h for the settings store.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Storage.h"
#include "vocabulary/Enums.h"

class UILevel;

// The best result of one level, kept in the key order "level_number", "level_score", "level_star".
struct LevelRecord
{
    int level_number = 0;
    int level_score = 0;
    int level_star = 0;
    bool operator==(const LevelRecord&) const = default;
};

class GameData : public pv::Component
{
public:
    static GameData* instance;
    // Not stored: the map's level buttons register here, the win popup reads them.
    static std::vector<pv::Handle<UILevel>> levels;

    // The name of the recovery copy kept beside the file ("cookie.dat.bak").
    static std::string RecoveryCopy();
    // The most coins and the most of a booster the game keeps and shows.
    static constexpr int kMostCoins = 9'999'999;
    static constexpr int kMostStock = 999;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    int playerCoin = 0;
    int openedLevel = 0; // becomes 1 once prepared or loaded
    int singleBreaker = 0;
    int rowBreaker = 0;
    int columnBreaker = 0;
    int rainbowBreaker = 0;
    int ovenBreaker = 0;
    int beginFiveMoves = 0;
    int beginRainbow = 0;
    int beginBombBreaker = 0;
    std::vector<LevelRecord> levelStatistics; // in the order the levels were first recorded

    int GetOpendedLevel() const { return openedLevel; }
    void SaveOpendedLevel(int level);
    int GetPlayerCoin() const { return playerCoin; }
    void SavePlayerCoin(int coin); // the new total, not a change
    int GetSingleBreaker() const { return singleBreaker; }
    void SaveSingleBreaker(int stock);
    int GetRowBreaker() const { return rowBreaker; }
    void SaveRowBreaker(int stock);
    int GetColumnBreaker() const { return columnBreaker; }
    void SaveColumnBreaker(int stock);
    int GetRainbowBreaker() const { return rainbowBreaker; }
    void SaveRainbowBreaker(int stock);
    int GetOvenBreaker() const { return ovenBreaker; }
    void SaveOvenBreaker(int stock);
    int GetBeginFiveMoves() const { return beginFiveMoves; }
    void SaveBeginFiveMoves(int stock);
    int GetBeginRainbow() const { return beginRainbow; }
    void SaveBeginRainbow(int stock);
    int GetBeginBombBreaker() const { return beginBombBreaker; }
    void SaveBeginBombBreaker(int stock);
    // The stock of a booster by its type (0 for a type with no stock), and its save.
    int GetStock(BOOSTER_TYPE type) const;
    void SaveStock(BOOSTER_TYPE type, int stock);

    // 0 when the level has no record.
    int GetLevelScore(int level) const;
    int GetLevelStar(int level) const;
    // Keeps the best score and, independently, the best stars of a level; always saves.
    void SaveLevelStatistics(int level, int score, int star);

    // The payload text of the current fields (opened level 0 becomes 1 first).
    std::string PrepareGameData();
    // Writes the file whole; failures are logged and the old file stays.
    void SaveGameData(const std::string& payload);
    // Reads the file into the fields and returns its payload; nothing when there is no file,
    // or when it was damaged beyond recovery (the damaged file is then kept aside).
    std::optional<std::string> LoadGameData();

    // Why the last save of the file failed; nothing once a save went through.
    const std::optional<pv::WriteError>& SaveFailure() const { return unsaved; }
    // Why progress is not on disk, as the player reads it ("the disk is full"); empty when the
    // last save (of the game data and of the settings) went through.
    std::string UnsavedReason() const;

    // While one of these lives, the saves of the operations above are held and made as one write
    // when the last one ends: the changes of one player action (a level won, a package bought)
    // reach the file together or not at all.
    class SaveTogether
    {
      public:
        SaveTogether();
        ~SaveTogether();
        SaveTogether(const SaveTogether&) = delete;
        SaveTogether& operator=(const SaveTogether&) = delete;

      private:
        GameData* data;
    };

    // Adds the player data, under the fields' own names, to a "state" dump.
    void AddToDump(nlohmann::json& into) const;

    // What the file holds, apart from any running game: the ten counters in file order and
    // the level records.
    struct Payload
    {
        std::array<int, 10> counters{};
        std::vector<LevelRecord> levelStatistics;
        bool operator==(const Payload&) const = default;
    };
    // Parses a payload; nothing, with why set, when it is not JSON or a member is missing or
    // is not a 32-bit whole number (numbers and numeric strings are both accepted).
    static std::optional<Payload> ReadPayload(std::string_view text, std::string& why);
    // The compact JSON text, members in file order.
    static std::string WritePayload(const Payload& payload);

private:
    // One copy of the file as read: its bytes, its payload text and what that holds.
    struct Copy
    {
        std::string bytes, text;
        Payload payload;
    };
    Payload Current() const;
    void Apply(const Payload& payload, const std::string& source);
    // Brings every number within what the game shows; returns what changed, for the log.
    std::string KeepInBounds();
    void Save();
    void SaveCounter(int GameData::*field, int value);
    static int GameData::*StockField(BOOSTER_TYPE type);
    // Reads the file or its recovery copy; one that exists but is damaged is logged and set aside.
    std::optional<Copy> ReadCopy(const std::string& name);
    void SetAside(const std::string& name, const std::string& why);
    // The dialog of a failed save, once, on a screen that takes notice of it.
    void TellUnsaved();

    std::string backupBytes;   // what the recovery copy holds
    bool mainLocked = false;   // a damaged file that could not be set aside is never written over
    bool backupLocked = false;
    std::optional<pv::WriteError> unsaved; // why the last save failed; nothing after one went through
    bool told = false;                     // the player has seen the dialog this run
    int held = 0;                          // SaveTogether scopes open
    bool heldSave = false;                 // a save waits for the last of them
};
