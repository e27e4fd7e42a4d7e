// Configure.cpp: reading the tuning file, the single instance, saving the lives state.
#include "vocabulary/Configure.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pictures.h"
#include "platform/Storage.h"

using namespace pv;

// Loads the tuning numbers and the saved lives into one shared record, hands out values derived
// from them, and writes the lives state back to the settings. Awake reads the JSON file first and
// the stored life, timer and exitDateTime after it, because maxLife from the file is the default
// for a player with no stored lives. SaveLifeInfo is the way back to PlayerPrefs, run here on
// pause and on quit, and a resume reads the three values again where a LifeBar exists. The
// functions for packs, prices and help paths leave this state alone.
Configure* Configure::instance = nullptr;

// A refused claim returns before anything is read, so a second record neither reloads the tuning
// nor loads the lives.
void Configure::Awake()
{
    if (!ClaimSingleInstance(this)) return;
    const std::string path = Pictures::AssetsDir() + "/Tuning/configure.json";
    // The result of ReadTuning is not looked at: a bad text has logged its own line and left the
    // fields as they were, and the lives are loaded either way.
    if (auto text = ReadWholeFile(path)) ReadTuning(*text);
    else Log::Write("cannot read the tuning file " + path + "; the game runs on its built-in values");
    // The lives as last saved, also for a game that starts in a level and saves them there.
    life = PlayerPrefs::GetInt(stringLife, maxLife);
    timer = PlayerPrefs::GetFloat(stringTimer, 0);
    // The text of Zero marks that no moment was stored; SaveLifeInfo compares with the same text
    // and then writes the current time instead.
    exitDateTime = PlayerPrefs::GetString(exit_date_time, DateTime::Zero().ToString());
}

void Configure::OnDestroy() { ReleaseSingleInstance(this); }

bool Configure::ReadTuning(const std::string& text)
{
    // The arguments mean no callback, no exceptions and comments ignored: a syntax error gives a
    // discarded value instead of throwing, and the next test catches it.
    const auto doc = nlohmann::json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object())
    {
        Log::Write("the tuning file is not a JSON object; the game runs on its built-in values");
        return false;
    }
    auto readFloat = [&](const char* key, float& field) {
        // A missing key or a value of another type leaves the field untouched. Whole numbers pass
        // too, so 1 serves as well as 1.0.
        if (auto it = doc.find(key); it != doc.end() && it->is_number()) field = it->get<float>();
    };
    auto readInt = [&](const char* key, int& field) {
        // Stricter than readFloat: 5 is taken, while 5.0 counts as a floating-point number and is
        // passed over.
        if (auto it = doc.find(key); it != doc.end() && it->is_number_integer()) field = it->get<int>();
    };
    auto readBool = [&](const char* key, bool& field) {
        if (auto it = doc.find(key); it != doc.end() && it->is_boolean()) field = it->get<bool>();
    };
    // The keys are plain texts, not tied to the field names by the compiler: a key changed here no
    // longer finds its value in an existing tuning file, and the field silently keeps its old
    // value.
    readFloat("swapTime", swapTime);
    readFloat("destroyTime", destroyTime);
    readFloat("dropTime", dropTime);
    readFloat("changingTime", changingTime);
    readFloat("hintDelay", hintDelay);
    readInt("scoreItem", scoreItem);
    readInt("finishedScoreItem", finishedScoreItem);
    readInt("bonus1Star", bonus1Star);
    readInt("bonus2Star", bonus2Star);
    readInt("bonus3Star", bonus3Star);
    readInt("package1Amount", package1Amount);
    readInt("package2Amount", package2Amount);
    readInt("beginFiveMovesLevel", beginFiveMovesLevel);
    readInt("beginRainbowLevel", beginRainbowLevel);
    readInt("beginBombBreakerLevel", beginBombBreakerLevel);
    readInt("beginFiveMovesCost1", beginFiveMovesCost1);
    readInt("beginFiveMovesCost2", beginFiveMovesCost2);
    readInt("beginRainbowCost1", beginRainbowCost1);
    readInt("beginRainbowCost2", beginRainbowCost2);
    readInt("beginBombBreakerCost1", beginBombBreakerCost1);
    readInt("beginBombBreakerCost2", beginBombBreakerCost2);
    readInt("singleBreakerCost1", singleBreakerCost1);
    readInt("singleBreakerCost2", singleBreakerCost2);
    readInt("rowBreakerCost1", rowBreakerCost1);
    readInt("rowBreakerCost2", rowBreakerCost2);
    readInt("columnBreakerCost1", columnBreakerCost1);
    readInt("columnBreakerCost2", columnBreakerCost2);
    readInt("rainbowBreakerCost1", rainbowBreakerCost1);
    readInt("rainbowBreakerCost2", rainbowBreakerCost2);
    readInt("ovenBreakerCost1", ovenBreakerCost1);
    readInt("ovenBreakerCost2", ovenBreakerCost2);
    readInt("keepPlayingCost", keepPlayingCost);
    readInt("skipLevelCost", skipLevelCost);
    readInt("product1Coin", product1Coin);
    readInt("product2Coin", product2Coin);
    readInt("product3Coin", product3Coin);
    readInt("product4Coin", product4Coin);
    readInt("product5Coin", product5Coin);
    readFloat("product1Price", product1Price);
    readFloat("product2Price", product2Price);
    readFloat("product3Price", product3Price);
    readFloat("product4Price", product4Price);
    readFloat("product5Price", product5Price);
    readInt("watchVideoCoin", watchVideoCoin);
    readInt("FBLoginCoin", FBLoginCoin);
    readInt("encouragingPopup", encouragingPopup);
    readInt("maxLife", maxLife);
    readInt("lifeRecoveryHour", lifeRecoveryHour);
    readInt("lifeRecoveryMinute", lifeRecoveryMinute);
    readInt("lifeRecoverySecond", lifeRecoverySecond);
    readInt("recoveryCostPerLife", recoveryCostPerLife);
    readInt("plusMoves", plusMoves);
    readInt("maxLevel", maxLevel);
    readBool("showHint", showHint);
    readBool("checkSwap", checkSwap);
    readBool("FBLeaderboard", FBLeaderboard);
    return true;
}

int Configure::ProductCoin(int pack) const
{
    // Packs count from 1 and the array from 0, so pack 5 reads coins[4]; 0 and 6 fail the range
    // test before the array is indexed.
    const int coins[] = {product1Coin, product2Coin, product3Coin, product4Coin, product5Coin};
    return pack >= 1 && pack <= 5 ? coins[pack - 1] : 0;
}

float Configure::ProductPrice(int pack) const
{
    const float prices[] = {product1Price, product2Price, product3Price, product4Price, product5Price};
    return pack >= 1 && pack <= 5 ? prices[pack - 1] : 0;
}

// Adds significant digits until the text reads back as the same float. For 0.99 one digit gives
// "1", which differs; two give "0.99", which matches, so the result is "$0.99".
std::string Configure::PriceText(float dollars)
{
    // The shortest decimal that reads back as the same price (9.99, not 9.9899997).
    char digits[32];
    // Nine significant digits tell any two floats apart, so a finite price matches by the last
    // round.
    for (int precision = 1; precision <= 9; ++precision)
    {
        std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(dollars));
        if (std::strtof(digits, nullptr) == dollars) break;
    }
    return "$" + std::string(digits);
}

void Configure::SaveLifeInfo()
{
    // Lives above maxLife count as full too, not just an exact match.
    const bool full = life >= maxLife;
    // Full lives show no countdown, and none is caught up on.
    PlayerPrefs::SetFloat(stringTimer, full ? 0 : timer);
    PlayerPrefs::SetInt(stringLife, life);
    // The old moment is kept while lives are missing, so the time already waited still counts.
    // With maxLife 5 and life 3, a valid exitDateTime is stored unchanged; with life 5, or with a
    // zero or unreadable moment, the current time is stored. The field itself is not changed.
    const bool since = !full && exitDateTime != DateTime::Zero().ToString() && DateTime::Parse(exitDateTime);
    PlayerPrefs::SetString(exit_date_time, since ? exitDateTime : Clock::Now().ToString());
    PlayerPrefs::Save();
}

void Configure::OnApplicationPause(bool paused)
{
    // Without this test another record could overwrite the stored lives with its own values.
    if (instance != this) return;
    if (paused)
    {
        SaveLifeInfo();
        return;
    }
    // Without a LifeBar the fields simply keep the values they had in memory before the pause.
    if (GameObject::Find("LifeBar"))
    {
        exitDateTime = PlayerPrefs::GetString(exit_date_time, DateTime::Zero().ToString());
        timer = PlayerPrefs::GetFloat(stringTimer, 0);
        life = PlayerPrefs::GetInt(stringLife, maxLife);
    }
}

void Configure::OnApplicationQuit()
{
    if (instance == this) SaveLifeInfo();
}

std::string Configure::HelpStep(int level, int step)
{
    const std::string path = "Prefabs/PlayScene/Help/Level" + std::to_string(level) + "Step" + std::to_string(step);
    // The upper bound in each case is the number of steps that level has: level 3 accepts 1 to 5,
    // so step 5 gives a path and step 6 an empty string. A new step needs its bound raised here as
    // well as its prefab.
    switch (level)
    {
        case 1: return step >= 1 && step <= 3 ? path : std::string();
        case 2: return step >= 1 && step <= 3 ? path : std::string();
        case 3: return step >= 1 && step <= 5 ? path : std::string();
        case 4: return step >= 1 && step <= 3 ? path : std::string();
        case 5: return step >= 1 && step <= 2 ? path : std::string();
        case 6: return step >= 1 && step <= 1 ? path : std::string();
        case 7: return step >= 1 && step <= 2 ? path : std::string();
        case 9: return step >= 1 && step <= 1 ? path : std::string();
        case 12: return step >= 1 && step <= 2 ? path : std::string();
        case 13: return step >= 1 && step <= 2 ? path : std::string();
        case 15: return step >= 1 && step <= 2 ? path : std::string();
        case 16: return step >= 1 && step <= 1 ? path : std::string();
        case 18: return step >= 1 && step <= 2 ? path : std::string();
        case 25: return step >= 1 && step <= 2 ? path : std::string();
        case 31: return step >= 1 && step <= 1 ? path : std::string();
        case 61: return step >= 1 && step <= 1 ? path : std::string();
        case 76: return step >= 1 && step <= 1 ? path : std::string();
        default: return {};
    }
}

std::string Configure::HelpBeginStep(int level)
{
    // These three levels have no case in HelpStep, so their help is found through this function
    // alone.
    if (level == 10 || level == 20 || level == 23) return "Prefabs/PlayScene/Help/Level" + std::to_string(level) + "BeginStep1";
    return {};
}
