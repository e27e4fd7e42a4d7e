// GameData.cpp: the player data's operations, the payload text, and saving and loading the file
// with its recovery copy and the recovery of a damaged file.
#include "progress/GameData.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "progress/NrbfString.h"
#include "progress/SaveProblemPopup.h"
#include "vocabulary/Configure.h"

using namespace pv;

// Holds the player's progress as plain fields and mirrors it to a main file and a recovery copy.
// The saving operations pass through Save, which writes at once or, inside a SaveTogether scope,
// only marks a write as due. A save clamps the fields, turns them into JSON and wraps that text as
// bytes; a load undoes these steps, trying the main file first and then the copy. Loading has to
// come before the first save, because it finds out whether a damaged file is stuck in place, and
// that lock is what keeps a save from writing over it.
GameData* GameData::instance = nullptr;
std::vector<Handle<UILevel>> GameData::levels;

std::string GameData::RecoveryCopy()
{
    return Configure::game_data + ".bak";
}

namespace
{

int LastLevel()
{
    // Without a Configure instance the opened level still gets an upper bound, 100.
    return Configure::instance ? Configure::instance->maxLevel : 100;
}
int MostCoins()
{
    return GameData::kMostCoins;
}
int MostStock()
{
    return GameData::kMostStock;
}

// The ten counters in the order the file holds them: member name, field name, field, and the
// range the game shows.
struct Counter
{
    const std::string& member;
    const char* field;
    int GameData::*value;
    int least;
    // A function and not a number, because the last level depends on Configure::instance, which is
    // asked anew at each clamp.
    int (*most)();
};
// Row k and Payload::counters[k] are the same counter: Current, Apply, WritePayload and
// ReadPayload all pair them by index.
const Counter kCounters[] = {
    {Configure::player_coin, "playerCoin", &GameData::playerCoin, 0, MostCoins},
    {Configure::opened_level, "openedLevel", &GameData::openedLevel, 1, LastLevel},
    {Configure::single_breaker, "singleBreaker", &GameData::singleBreaker, 0, MostStock},
    {Configure::row_breaker, "rowBreaker", &GameData::rowBreaker, 0, MostStock},
    {Configure::column_breaker, "columnBreaker", &GameData::columnBreaker, 0, MostStock},
    {Configure::rainbow_breaker, "rainbowBreaker", &GameData::rainbowBreaker, 0, MostStock},
    {Configure::oven_breaker, "ovenBreaker", &GameData::ovenBreaker, 0, MostStock},
    {Configure::begin_five_moves, "beginFiveMoves", &GameData::beginFiveMoves, 0, MostStock},
    {Configure::begin_rainbow, "beginRainbow", &GameData::beginRainbow, 0, MostStock},
    {Configure::begin_bomb_breaker, "beginBombBreaker", &GameData::beginBombBreaker, 0, MostStock},
};
// Ties the table to the payload's array; with a row more than the array has places, the loops over
// the table would run past its end.
static_assert(std::size(kCounters) == std::tuple_size_v<decltype(GameData::Payload::counters)>);

// The three members of a level record, in their order.
struct RecordMember
{
    const std::string& member;
    int LevelRecord::*value;
};
const RecordMember kRecordMembers[] = {
    {Configure::level_number, &LevelRecord::level_number},
    {Configure::level_score, &LevelRecord::level_score},
    {Configure::level_star, &LevelRecord::level_star},
};

// A value is read by its text form as a 32-bit signed decimal, so 12 and "12" are the same.
bool ReadInt32(const nlohmann::json& v, int& out)
{
    if (v.is_number_integer())
    {
        // The parser stores non-negative whole numbers as unsigned, so the limit is tested at 64
        // bits before the cast; otherwise 4294967297 could wrap to 1.
        if (v.is_number_unsigned())
        {
            const auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
            return true;
        }
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    // Floats, booleans and null are refused here, so 12.0 fails although 12 and "12" are read.
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars takes no plus sign, so one is skipped: "+5" reads as 5. A lone "+" and "+-5" keep
    // theirs and fail below.
    if (b != e && *b == '+' && e - b > 1 && b[1] != '-') ++b;
    int parsed = 0;
    const auto r = std::from_chars(b, e, parsed);
    // The whole text has to be used up: "12a" stops early, " 12" fails because from_chars skips no
    // blanks, and "2147483648" is out of range.
    if (r.ec != std::errc() || r.ptr != e) return false;
    out = parsed;
    return true;
}

// The first record of a level is the one read and updated.
template <class Records> auto FirstRecord(Records& list, int level) -> decltype(&*list.begin())
{
    // Records is deduced as const in the getters and as mutable in SaveLevelStatistics, so one
    // search serves both. The pointer is valid only until the vector grows.
    for (auto& r : list)
        if (r.level_number == level) return &r;
    return nullptr;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

} // namespace

// ---- lifetime -----------------------------------------------------------------------------

void GameData::Awake()
{
    // A second GameData stops here, before it can read, move or write a file.
    if (!ClaimSingleInstance(this)) return;
    DataFolder& data = Engine::Current().data;
    data.RemoveStaleTemporary(Configure::game_data);
    data.RemoveStaleTemporary(RecoveryCopy());
    // Nothing comes back on a first run or when no copy is readable; the defaults are then
    // written, with opened level 1. If the main file is locked, this save records the failure
    // instead.
    if (!LoadGameData()) SaveGameData(PrepareGameData());
}

std::string GameData::UnsavedReason() const
{
    // Code 0 is what SaveGameData sets for a locked main file, where there is no system error to
    // put into words. A game data failure is reported ahead of a settings failure.
    if (unsaved)
        return unsaved->code ? SaveProblemPopup::ReasonOf(unsaved->code)
                             : "a damaged save file is in the way";
    if (const auto& settings = Engine::Current().settings.Failure())
        return SaveProblemPopup::ReasonOf(settings->code);
    return {};
}

// The player hears of a failed save once, on a screen that takes notice of dialogs: the board
// in play does not, so a failure there is told on the map.
void GameData::Update()
{
    // Asked first, every frame: nothing failed is the usual case, and cheaper to learn than the
    // scene's objects.
    if (!told && (unsaved || Engine::Current().settings.Failure())) TellUnsaved();
}

[[gnu::noinline]] void GameData::TellUnsaved()
{
    const std::string reason = UnsavedReason();
    // Leaving before told is set makes Update ask again on the next frame, so the dialog waits
    // until the board is gone and a canvas exists.
    if (reason.empty() || GameObject::Find("Board") || !GameObject::Find("Canvas")) return;
    told = true;
    SaveProblemPopup::Open(reason);
}

void GameData::OnDestroy() { ReleaseSingleInstance(this); }

// ---- operations ---------------------------------------------------------------------------

void GameData::Save()
{
    // The field already has its new value, so a held save needs only the flag: the one write at
    // the end of the scope picks up all the changes made meanwhile.
    if (held > 0)
        heldSave = true;
    else
        SaveGameData(PrepareGameData());
}

GameData::SaveTogether::SaveTogether() : data(GameData::instance)
{
    // With no GameData alive the pointer is null and the scope does nothing.
    if (data) ++data->held;
}

GameData::SaveTogether::~SaveTogether()
{
    // The instance is compared before data is dereferenced, because the GameData may have gone
    // away during the scope. Two nested scopes take held from 2 to 1 to 0, and only the last one
    // goes on to write. The decrement comes before the heldSave test, so the count is restored
    // even when nothing was saved.
    if (!data || GameData::instance != data || --data->held > 0 || !data->heldSave) return;
    data->heldSave = false;
    // held is 0 by now, so this call writes instead of marking a save again.
    data->Save();
}

// The value is stored as given and clamped only when the payload is prepared: a coin total of -5
// becomes 0 then, which inside a SaveTogether scope is not until the scope ends. The field keeps
// the change even if the write fails, so the next save carries it.
void GameData::SaveCounter(int GameData::*field, int value)
{
    this->*field = value;
    Save();
}

void GameData::SaveOpendedLevel(int level) { SaveCounter(&GameData::openedLevel, level); }
void GameData::SavePlayerCoin(int coin) { SaveCounter(&GameData::playerCoin, coin); }
void GameData::SaveSingleBreaker(int stock) { SaveCounter(&GameData::singleBreaker, stock); }
void GameData::SaveRowBreaker(int stock) { SaveCounter(&GameData::rowBreaker, stock); }
void GameData::SaveColumnBreaker(int stock) { SaveCounter(&GameData::columnBreaker, stock); }
void GameData::SaveRainbowBreaker(int stock) { SaveCounter(&GameData::rainbowBreaker, stock); }
void GameData::SaveOvenBreaker(int stock) { SaveCounter(&GameData::ovenBreaker, stock); }
void GameData::SaveBeginFiveMoves(int stock) { SaveCounter(&GameData::beginFiveMoves, stock); }
void GameData::SaveBeginRainbow(int stock) { SaveCounter(&GameData::beginRainbow, stock); }
void GameData::SaveBeginBombBreaker(int stock) { SaveCounter(&GameData::beginBombBreaker, stock); }

// One mapping serves both GetStock and SaveStock. A type without a stock gives null, which the
// first reads as 0 and the second ignores without saving. The default case also keeps the compiler
// from warning about a type that was not added here.
int GameData::*GameData::StockField(BOOSTER_TYPE type)
{
    switch (type)
    {
        case BOOSTER_TYPE::SINGLE_BREAKER:
            return &GameData::singleBreaker;
        case BOOSTER_TYPE::COLUMN_BREAKER:
            return &GameData::columnBreaker;
        case BOOSTER_TYPE::ROW_BREAKER:
            return &GameData::rowBreaker;
        case BOOSTER_TYPE::RAINBOW_BREAKER:
            return &GameData::rainbowBreaker;
        case BOOSTER_TYPE::OVEN_BREAKER:
            return &GameData::ovenBreaker;
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES:
            return &GameData::beginFiveMoves;
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER:
            return &GameData::beginRainbow;
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER:
            return &GameData::beginBombBreaker;
        default:
            return nullptr;
    }
}

int GameData::GetStock(BOOSTER_TYPE type) const
{
    int GameData::*field = StockField(type);
    return field ? this->*field : 0;
}

void GameData::SaveStock(BOOSTER_TYPE type, int stock)
{
    if (int GameData::*field = StockField(type)) SaveCounter(field, stock);
}

int GameData::GetLevelScore(int level) const
{
    const LevelRecord* r = FirstRecord(levelStatistics, level);
    return r ? r->level_score : 0;
}

int GameData::GetLevelStar(int level) const
{
    const LevelRecord* r = FirstRecord(levelStatistics, level);
    return r ? r->level_star : 0;
}

void GameData::SaveLevelStatistics(int level, int score, int star)
{
    if (LevelRecord* r = FirstRecord(levelStatistics, level))
    {
        // With 900 points and 1 star on record, a replay of 700 points and 3 stars leaves 900 and
        // 3.
        if (r->level_score < score) r->level_score = score;
        if (r->level_star < star) r->level_star = star;
    }
    else levelStatistics.push_back({level, score, star});
    Save();
}

// ---- payload ------------------------------------------------------------------------------

GameData::Payload GameData::Current() const
{
    Payload p;
    for (size_t k = 0; k < std::size(kCounters); ++k) p.counters[k] = this->*kCounters[k].value;
    p.levelStatistics = levelStatistics;
    return p;
}

void GameData::Apply(const Payload& payload, const std::string& source)
{
    for (size_t k = 0; k < std::size(kCounters); ++k) this->*kCounters[k].value = payload.counters[k];
    if (openedLevel < 1) openedLevel = 1; // the ordinary start, not worth a log line
    // The records are added behind those already held, and FirstRecord prefers the earlier one
    // when a level appears twice.
    levelStatistics.insert(levelStatistics.end(), payload.levelStatistics.begin(), payload.levelStatistics.end());
    const std::string changed = KeepInBounds();
    if (!changed.empty())
        Log::Write("the game data file " + source + " holds numbers the game cannot show; it reads" +
                   changed);
}

std::string GameData::KeepInBounds()
{
    std::string changed;
    auto keep = [&changed](int& v, int least, int most, const std::string& what)
    {
        // std::clamp needs least to be no greater than most, so the last level must be at least 1.
        const int kept = std::clamp(v, least, most);
        // The text opens with a space because Apply appends it straight after "it reads". A coin
        // count of 12000000 is noted as "12000000 as 9999999", and further changes follow after
        // commas.
        if (kept != v)
            changed += (changed.empty() ? " " : ", ") + what + " " + std::to_string(v) + " as " +
                       std::to_string(kept);
        v = kept;
    };
    for (const Counter& c : kCounters) keep(this->*c.value, c.least, c.most(), Quoted(c.member));
    for (size_t n = 0; n < levelStatistics.size(); ++n)
    {
        LevelRecord& r = levelStatistics[n];
        const std::string where = " of level record " + std::to_string(n);
        // The upper limit is the type's own, so only a negative score is changed here. The level
        // number is not checked at all.
        keep(r.level_score, 0, std::numeric_limits<int>::max(), Quoted(Configure::level_score) + where);
        keep(r.level_star, 0, 3, Quoted(Configure::level_star) + where);
    }
    return changed;
}

// Corrects the fields themselves and not just the text, so after a save the running game holds the
// same numbers as the payload.
std::string GameData::PrepareGameData()
{
    if (openedLevel == 0) openedLevel = 1;
    KeepInBounds(); // what is saved stays within what the game shows, so adding to it never overflows
    return WritePayload(Current());
}

std::string GameData::WritePayload(const Payload& payload)
{
    // ordered_json keeps members in the order they are added, where plain json would sort them by
    // key and lose the file order.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (size_t k = 0; k < std::size(kCounters); ++k) doc[kCounters[k].member] = payload.counters[k];
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const LevelRecord& r : payload.levelStatistics)
    {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        for (const RecordMember& m : kRecordMembers) record[m.member] = r.*m.value;
        records.push_back(std::move(record));
    }
    doc[Configure::level_statistics] = std::move(records);
    return doc.dump();
}

std::optional<GameData::Payload> GameData::ReadPayload(std::string_view text, std::string& why)
{
    // The last two arguments mean no callback and no exceptions, so malformed text comes back as a
    // discarded value.
    const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded())
    {
        why = "the payload is not JSON";
        return std::nullopt;
    }
    if (!doc.is_object())
    {
        why = "the payload is not a JSON object";
        return std::nullopt;
    }
    // Reads one whole-number member of an object; false, with why set, when it cannot.
    auto readMember = [&why](const nlohmann::json& object, const std::string& member, int& out,
                             const std::string& where) {
        const auto it = object.find(member);
        if (it == object.end()) why = "the member " + Quoted(member) + where + " is missing";
        else if (!ReadInt32(*it, out)) why = "the member " + Quoted(member) + where + " is not a 32-bit whole number";
        else return true;
        return false;
    };
    // Filled apart from the game's fields, so a payload that fails halfway leaves nothing half
    // loaded. Members that are not asked for are ignored.
    Payload p;
    for (size_t k = 0; k < std::size(kCounters); ++k)
        if (!readMember(doc, kCounters[k].member, p.counters[k], "")) return std::nullopt;

    const auto list = doc.find(Configure::level_statistics);
    if (list == doc.end() || !list->is_array())
    {
        // The missing case is told apart first, since the end iterator must not be dereferenced.
        why = "the member " + Quoted(Configure::level_statistics) + (list == doc.end() ? " is missing" : " is not an array");
        return std::nullopt;
    }
    for (size_t n = 0; n < list->size(); ++n)
    {
        const nlohmann::json& element = (*list)[n];
        const std::string where = " of level record " + std::to_string(n);
        if (!element.is_object())
        {
            why = "level record " + std::to_string(n) + " is not an object";
            return std::nullopt;
        }
        LevelRecord r;
        for (const RecordMember& m : kRecordMembers)
            if (!readMember(element, m.member, r.*m.value, where)) return std::nullopt;
        p.levelStatistics.push_back(r);
    }
    return p;
}

// ---- the file -----------------------------------------------------------------------------

void GameData::SaveGameData(const std::string& payload)
{
    // The lock is never lifted during the run, so each save ends here, before the recovery copy
    // too. Recording the failure is what lets Update tell the player.
    if (mainLocked)
    {
        unsaved = WriteError{0, "the game data is not saved: the damaged " + Configure::game_data +
                                    " could not be moved aside"};
        Log::Write(unsaved->message);
        return;
    }
    DataFolder& data = Engine::Current().data;
    const std::string bytes = WriteNrbfString(payload);
    WriteError error;
    // A failed write returns before the recovery copy is touched, so the copy keeps the last save
    // that reached the main file.
    if (!data.WriteAll(Configure::game_data, bytes, &error))
    {
        Log::Write("cannot save the game data file " + Configure::game_data + " (" + error.message +
                   "); it keeps its previous contents");
        // Moved only now, because the log line above still needed the message.
        unsaved = std::move(error);
        return;
    }
    // Cleared before the recovery copy is written: a failure of the copy alone is logged but not
    // told to the player, whose progress is in the main file.
    unsaved.reset();
    // The recovery copy follows the file it stands in for, so it always holds the latest save.
    if (bytes != backupBytes && !backupLocked)
    {
        // backupBytes changes only after a good write, so a failed copy is tried again at the next
        // save, even one with the same contents.
        if (data.WriteAll(RecoveryCopy(), bytes, &error))
            backupBytes = bytes;
        else
            Log::Write("cannot bring the recovery copy " + RecoveryCopy() + " up to date (" + error.message +
                       ")");
    }
}

std::optional<GameData::Copy> GameData::ReadCopy(const std::string& name)
{
    DataFolder& data = Engine::Current().data;
    // A missing file is not damage: it is neither logged nor set aside, and the caller decides
    // what it means.
    if (!data.Exists(name)) return std::nullopt;
    Copy copy;
    std::string why;
    // Each stage runs only if the one before it worked, and the one that fails leaves its reason
    // in why. Failures then fall through to SetAside, whether the file could not be read or its
    // contents were bad.
    if (auto bytes = data.ReadAll(name, &why))
    {
        copy.bytes = std::move(*bytes);
        if (auto text = ReadNrbfString(copy.bytes, why))
        {
            copy.text = std::move(*text);
            if (auto payload = ReadPayload(copy.text, why))
            {
                copy.payload = std::move(*payload);
                return copy;
            }
        }
    }
    else if (why != "not a regular file")
        why = "it cannot be read: " + why;
    SetAside(name, why);
    return std::nullopt;
}

void GameData::SetAside(const std::string& name, const std::string& why)
{
    const std::string what = "the game data file " + name + " is damaged (" + why + ")";
    const std::string aside = Engine::Current().data.SetAside(name);
    // An empty name means the move failed. The file is then still in place, so its lock is set
    // below: for the main file it stops all saving, for the recovery copy only the writing of that
    // copy.
    if (!aside.empty())
    {
        Log::Write(what + "; it is kept as " + aside);
        return;
    }
    Log::Write(what + " and cannot be moved aside; it is left untouched");
    (name == Configure::game_data ? mainLocked : backupLocked) = true;
}

std::optional<std::string> GameData::LoadGameData()
{
    DataFolder& data = Engine::Current().data;
    // Asked before ReadCopy, which may move a damaged file away. Asked afterwards, a damaged file
    // with no recovery copy would pass for a first run, and the loss would go unlogged.
    const bool mainExists = data.Exists(Configure::game_data);
    if (mainExists)
    {
        if (auto main = ReadCopy(Configure::game_data))
        {
            Apply(main->payload, Configure::game_data);
            // A recovery copy that fell behind (a write cut short) or was damaged is put in step.
            auto backup = ReadCopy(RecoveryCopy());
            // Empty when the copy is missing or damaged, so the comparison below finds a
            // difference and writes it anew from the main file's bytes.
            backupBytes = backup ? std::move(backup->bytes) : std::string();
            if (backupBytes != main->bytes && !backupLocked)
            {
                WriteError error;
                if (data.WriteAll(RecoveryCopy(), main->bytes, &error))
                    backupBytes = main->bytes;
                else
                    Log::Write("cannot bring the recovery copy " + RecoveryCopy() + " up to date (" +
                               error.message + ")");
            }
            // This is the text as the file held it; numbers that Apply brought into range reach
            // the disk only with the next save.
            return std::move(main->text);
        }
    }
    // No file and no recovery copy: the first run.
    if (!mainExists && !data.Exists(RecoveryCopy())) return std::nullopt;
    // Reached when the main file is missing or damaged, so the recovery copy is the last source
    // before the defaults.
    auto backup = ReadCopy(RecoveryCopy());
    if (!backup)
    {
        Log::Write("no good copy of the game data is left; the game starts from the defaults");
        return std::nullopt;
    }
    Log::Write(std::string(mainExists ? "" : "the game data file " + Configure::game_data + " is missing; ") +
               "the game data is read from its recovery copy " + RecoveryCopy());
    Apply(backup->payload, RecoveryCopy());
    // Copied and not moved, because the restore below still needs the bytes.
    backupBytes = backup->bytes;
    // Put a good file back in its place at once.
    WriteError error;
    // Writing the copy's own bytes makes the two files identical again. A locked main file is
    // skipped so that its contents stay as they are. A failure here is only logged, and the next
    // save writes the main file again.
    if (!mainLocked && !data.WriteAll(Configure::game_data, backup->bytes, &error))
        Log::Write("cannot restore the game data file " + Configure::game_data + " from " + RecoveryCopy() +
                   " (" + error.message + ")");
    return std::move(backup->text);
}

// ---- dump ---------------------------------------------------------------------------------

void GameData::AddToDump(nlohmann::json& into) const
{
    // The counters go in under their C++ field names, while the records below keep the key names
    // used in the file.
    for (const Counter& c : kCounters) into[c.field] = this->*c.value;
    nlohmann::json records = nlohmann::json::array();
    for (const LevelRecord& r : levelStatistics)
    {
        nlohmann::json record = nlohmann::json::object();
        for (const RecordMember& m : kRecordMembers) record[m.member] = r.*m.value;
        records.push_back(std::move(record));
    }
    into["levelStatistics"] = std::move(records);
}
