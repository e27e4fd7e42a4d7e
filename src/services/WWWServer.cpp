// WWWServer.cpp: the score server's requests, their wire format, the reading of the answers and
// the reconciliation of the player's own record; the upload after a won level.
#include "services/WWWServer.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "progress/GameData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/Pictures.h"
#include "platform/Storage.h"
#include "services/Services.h"

using namespace pv;

WWWServer* WWWServer::instance = nullptr;

namespace
{

std::vector<std::string_view> Split(std::string_view text, char at)
{
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t k = text.find(at); k != std::string_view::npos; k = text.find(at, from))
    {
        parts.push_back(text.substr(from, k - from));
        from = k + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

// A decimal number, surrounding blanks allowed (a server's line end), nothing else.
template <class T> std::optional<T> Decimal(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct OwnRecord
{
    int score = 0, star = 0;
};

// The highest score the game can make: its scores are 32-bit and never negative.
constexpr int64_t kMaxScore = std::numeric_limits<int>::max();

// "id_score_stars", the player's own. The answer's record is stored as the player's best, so one
// about another user, or with stars outside 0 to 3 or a score the game could not have made, is as
// unreadable as one without numbers.
std::optional<OwnRecord> ReadOwnRecord(std::string_view text, std::string_view fbID)
{
    const auto fields = Split(text, '_');
    if (fields.size() < 3 || fields[0] != fbID) return std::nullopt;
    const auto score = Decimal<int64_t>(fields[1]);
    const auto star = Decimal<int>(fields[2]);
    if (!score || *score < 0 || *score > kMaxScore || !star || *star < 0 || *star > 3) return std::nullopt;
    return OwnRecord{static_cast<int>(*score), *star};
}

int LocalScore(int level) { return GameData::instance ? GameData::instance->GetLevelScore(level) : 0; }
int LocalStar(int level) { return GameData::instance ? GameData::instance->GetLevelStar(level) : 0; }

} // namespace

void WWWServer::Awake()
{
    if (instance && instance != this)
    {
        Discard(gameObject);
        return;
    }
    instance = this;
    const Settings& s = StoredSettings();
    secretKey = s.secretKey;
    addScoreURL = s.addScoreURL;
    highscoreURL = s.highscoreURL;
}

void WWWServer::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

std::string WWWServer::Md5Sum(const std::string& strToEncrypt)
{
    std::string hash = Md5Hex(strToEncrypt);
    if (hash.size() < 32) hash.insert(0, 32 - hash.size(), '0');
    return hash;
}

Routine WWWServer::PostScoreStar(std::string fbID, int level, int score, int star, std::string accessToken)
{
    const std::string hash = Md5Sum(fbID + std::to_string(level) + std::to_string(score) + secretKey);
    std::string url = addScoreURL + "fb_id=" + EscapeURL(fbID) + "&level=" + std::to_string(level) +
                      "&score=" + std::to_string(score) + "&star=" + std::to_string(star) + "&hash=" + hash;
    // Whose upload it is, for the server to check; not part of the digest.
    if (!accessToken.empty()) url += "&access_token=" + EscapeURL(accessToken);
    WebRequest www = Http::Get(url);
    co_await www;
    if (www.Failed())
    {
        ++failures;
        Log::Write("There was an error posting the high score: " + www.Error());
    }
}

Routine WWWServer::GetMyScoreStar(std::string fbID, int level, std::string accessToken)
{
    const std::string url = highscoreURL + "fb_ids=" + EscapeURL(fbID) + "&level=" + std::to_string(level) +
                            "&hash=" + Md5Sum(std::to_string(level) + secretKey);
    WebRequest www = Http::Get(url);
    co_await www;

    const int local = LocalScore(level);
    if (www.Failed())
    {
        ++failures;
        Log::Write("There was an error getting my high score: " + www.Error());
        myScore = local;
        co_return;
    }
    if (www.Text().empty())
    {
        // The server has no record: it gets the local one, if there is one.
        myScore = local;
        if (local >= 1) StartCoroutine(PostScoreStar(fbID, level, local, LocalStar(level), accessToken));
        co_return;
    }
    const auto record = ReadOwnRecord(www.Text(), fbID);
    if (!record)
    {
        // Nothing changes on either side on an answer that cannot be read.
        Log::Write("There was an error getting my high score: the answer is not a score record");
        myScore = local;
        co_return;
    }
    myScore = record->score;
    myStar = record->star;
    if (record->score > local)
    {
        if (GameData::instance) GameData::instance->SaveLevelStatistics(level, record->score, record->star);
    }
    else if (record->score < local)
    {
        StartCoroutine(PostScoreStar(fbID, level, local, LocalStar(level), accessToken));
        myScore = local;
    }
}

Routine WWWServer::GetFriendScoresStars(std::vector<std::string> fbIDs, int level)
{
    std::string ids;
    for (size_t k = 0; k < fbIDs.size(); ++k) ids += (k ? "_" : "") + fbIDs[k];
    const std::string url = highscoreURL + "fb_ids=" + EscapeURL(ids) + "&level=" + std::to_string(level) +
                            "&hash=" + Md5Sum(std::to_string(level) + secretKey);
    WebRequest www = Http::Get(url);
    co_await www;
    if (www.Failed())
    {
        ++failures;
        Log::Write("There was an error getting friend high scores: " + www.Error());
        co_return;
    }
    // "id_score id_score ...": an entry without both numbers, or with a score the game could not
    // have made, is left out; the others still count.
    for (std::string_view entry : Split(www.Text(), ' '))
    {
        if (entry.empty()) continue;
        const auto fields = Split(entry, '_');
        if (fields[0].empty() || fields.size() < 2) continue;
        const auto id = Decimal<uint64_t>(fields[0]);
        const auto score = Decimal<uint64_t>(fields[1]);
        if (id && score && *score <= static_cast<uint64_t>(kMaxScore)) friendScores.emplace_back(*id, *score);
    }
}

// ---- settings ----------------------------------------------------------------------------

bool WWWServer::ReadSettings(const std::string& text, Settings& into)
{
    const auto doc = nlohmann::json::parse(text, nullptr, false, true);
    if (!doc.is_object())
    {
        Log::Write("unreadable score server settings");
        return false;
    }
    const auto textOf = [&](const char* key, std::string& field) {
        if (auto it = doc.find(key); it != doc.end() && it->is_string()) field = it->get<std::string>();
    };
    textOf("secretKey", into.secretKey);
    textOf("addScoreURL", into.addScoreURL);
    textOf("highscoreURL", into.highscoreURL);
    return true;
}

const WWWServer::Settings& WWWServer::StoredSettings()
{
    static Settings settings;
    static bool read = false;
    if (!read)
    {
        read = true;
        const std::string path = Pictures::AssetsDir() + "/Tuning/scoreserver.json";
        if (auto text = ReadWholeFile(path)) ReadSettings(*text, settings);
        else Log::Write("missing score server settings " + path);
    }
    return settings;
}

// ---- the scene object and the upload after a win -----------------------------------------

void MakeWWWServer() { GameObject::Create("WWWServer")->AddComponent<WWWServer>(); }

void ServerScoreUpload::UploadStoredBest(int level)
{
    // The stored bests go up, not this play's result, with the token that says whose they are.
    // The routine runs on the server component, whose fields it reads when the answer comes.
    const auto token = Services::Social().CurrentAccessToken();
    WWWServer* server = WWWServer::instance;
    if (!token || !server) return;
    server->StartCoroutine(
        server->PostScoreStar(token->userId, level, LocalScore(level), LocalStar(level), token->tokenString));
}
