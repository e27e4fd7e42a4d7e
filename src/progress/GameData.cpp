// GameData.cpp: the player data's operations, the payload text, and saving and loading the file
// with its previous copy and the recovery of a damaged file.
#include "progress/GameData.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "progress/NrbfString.h"
#include "platform/Engine.h"
#include "vocabulary/Configure.h"

using namespace pv;

GameData* GameData::instance = nullptr;
std::vector<Handle<UILevel>> GameData::levels;

std::string GameData::PreviousCopy() { return Configure::game_data + ".bak"; }

namespace
{

// The ten counters in the order the file holds them: member name, field name, field.
struct Counter
{
    const std::string& member;
    const char* field;
    int GameData::*value;
};
const Counter kCounters[] = {
    {Configure::player_coin, "playerCoin", &GameData::playerCoin},
    {Configure::opened_level, "openedLevel", &GameData::openedLevel},
    {Configure::single_breaker, "singleBreaker", &GameData::singleBreaker},
    {Configure::row_breaker, "rowBreaker", &GameData::rowBreaker},
    {Configure::column_breaker, "columnBreaker", &GameData::columnBreaker},
    {Configure::rainbow_breaker, "rainbowBreaker", &GameData::rainbowBreaker},
    {Configure::oven_breaker, "ovenBreaker", &GameData::ovenBreaker},
    {Configure::begin_five_moves, "beginFiveMoves", &GameData::beginFiveMoves},
    {Configure::begin_rainbow, "beginRainbow", &GameData::beginRainbow},
    {Configure::begin_bomb_breaker, "beginBombBreaker", &GameData::beginBombBreaker},
};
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
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+' && e - b > 1 && b[1] != '-') ++b;
    int parsed = 0;
    const auto r = std::from_chars(b, e, parsed);
    if (r.ec != std::errc() || r.ptr != e) return false;
    out = parsed;
    return true;
}

// The first record of a level is the one read and updated.
template <class Records> auto FirstRecord(Records& list, int level) -> decltype(&*list.begin())
{
    for (auto& r : list)
        if (r.level_number == level) return &r;
    return nullptr;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

} // namespace

// ---- lifetime -----------------------------------------------------------------------------

void GameData::Awake()
{
    if (!ClaimSingleInstance(this)) return;
    if (!LoadGameData()) SaveGameData(PrepareGameData());
}

void GameData::OnDestroy() { ReleaseSingleInstance(this); }

// ---- operations ---------------------------------------------------------------------------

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

void GameData::Apply(const Payload& payload)
{
    for (size_t k = 0; k < std::size(kCounters); ++k) this->*kCounters[k].value = payload.counters[k];
    if (openedLevel < 1) openedLevel = 1;
    levelStatistics.insert(levelStatistics.end(), payload.levelStatistics.begin(), payload.levelStatistics.end());
}

std::string GameData::PrepareGameData()
{
    if (openedLevel == 0) openedLevel = 1;
    return WritePayload(Current());
}

std::string GameData::WritePayload(const Payload& payload)
{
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
    Payload p;
    for (size_t k = 0; k < std::size(kCounters); ++k)
        if (!readMember(doc, kCounters[k].member, p.counters[k], "")) return std::nullopt;

    const auto list = doc.find(Configure::level_statistics);
    if (list == doc.end() || !list->is_array())
    {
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
    if (mainLocked)
    {
        Log::Write("the game data is not saved: the damaged " + Configure::game_data + " could not be moved aside");
        return;
    }
    DataFolder& data = Engine::Current().data;
    const std::string bytes = WriteNrbfString(payload);
    if (!data.WriteAll(Configure::game_data, bytes))
    {
        Log::Write("cannot save the game data file " + Configure::game_data + "; it keeps its previous contents");
        return;
    }
    // The file just replaced becomes the previous copy.
    if (!lastGood.empty() && lastGood != bytes && lastGood != backupBytes && !backupLocked)
    {
        if (data.WriteAll(PreviousCopy(), lastGood)) backupBytes = lastGood;
        else Log::Write("cannot keep the previous copy " + PreviousCopy() + " of the game data");
    }
    lastGood = bytes;
}

std::optional<GameData::Copy> GameData::ReadCopy(const std::string& name)
{
    DataFolder& data = Engine::Current().data;
    if (!data.Exists(name)) return std::nullopt;
    Copy copy;
    std::string why = "it cannot be read";
    if (auto bytes = data.ReadAll(name))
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
    SetAside(name, why);
    return std::nullopt;
}

void GameData::SetAside(const std::string& name, const std::string& why)
{
    DataFolder& data = Engine::Current().data;
    std::string aside;
    for (int n = 1;; ++n)
    {
        aside = name + ".damaged-" + std::to_string(n);
        if (!data.Exists(aside)) break;
    }
    const std::string what = "the game data file " + name + " is damaged (" + why + ")";
    if (data.Rename(name, aside))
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
    const bool mainExists = data.Exists(Configure::game_data);
    if (mainExists)
    {
        if (auto main = ReadCopy(Configure::game_data))
        {
            Apply(main->payload);
            lastGood = std::move(main->bytes);
            backupBytes = data.ReadAll(PreviousCopy()).value_or(std::string());
            return std::move(main->text);
        }
    }
    // No file and no previous copy: the first run.
    if (!mainExists && !data.Exists(PreviousCopy())) return std::nullopt;
    auto backup = ReadCopy(PreviousCopy());
    if (!backup)
    {
        Log::Write("no good copy of the game data is left; the game starts from the defaults");
        return std::nullopt;
    }
    Log::Write(std::string(mainExists ? "" : "the game data file " + Configure::game_data + " is missing; ") +
               "the game data is read from its previous copy " + PreviousCopy());
    Apply(backup->payload);
    lastGood = backupBytes = backup->bytes;
    // Put a good file back in its place at once.
    if (!mainLocked && !data.WriteAll(Configure::game_data, backup->bytes))
        Log::Write("cannot restore the game data file " + Configure::game_data + " from " + PreviousCopy());
    return std::move(backup->text);
}

// ---- dump ---------------------------------------------------------------------------------

void GameData::AddToDump(nlohmann::json& into) const
{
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
