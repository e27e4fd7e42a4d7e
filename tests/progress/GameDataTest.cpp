// The player data: the start-up rule, the operations, the file format on disk, crashes during a
// save and the recovery of damaged files. Each "run" is an engine over the same data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "presentation/Popup.h"
#include "progress/GameData.h"
#include "progress/InitialPrefs.h"
#include "progress/NrbfString.h"
#include "vocabulary/SettingsKeys.h"

namespace
{

namespace fs = std::filesystem;
using namespace std::string_literals;

// What a fresh game stores: level 1 open, every other number zero and no level records. The tests
// compare whole texts, so the order of the members and the lack of spaces matter, and the closing
// "[]}" is where level records go in.
const std::string kDefaultPayload =
    R"({"player_coin":0,"opened_level":1,"single_breaker":0,"row_breaker":0,"column_breaker":0,)"
    R"("rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,)"
    R"("level_statistics":[]})";

// A payload with every counter set to its own value and two level records.
std::string Payload(const std::string& coin = "120", const std::string& opened = "7",
                    const std::string& records = R"([{"level_number":1,"level_score":900,"level_star":2}])")
{
    // The three arguments are pasted in as raw JSON, neither quoted nor checked, so a caller can
    // pass "true", "\"12\"" or "2147483648" to get a payload the reader has to convert or refuse.
    // The eight fixed stocks are 1 to 8, all different, so two swapped members would show.
    return R"({"player_coin":)" + coin + R"(,"opened_level":)" + opened +
           R"(,"single_breaker":1,"row_breaker":2,"column_breaker":3,"rainbow_breaker":4,"oven_breaker":5,)"
           R"("begin_five_moves":6,"begin_rainbow":7,"begin_bomb_breaker":8,"level_statistics":)" + records + "}";
}

// Gives each test its own empty folder and at most one engine over it. A test plays several runs
// by calling Run() again and changes the files between them with Write().
class GameDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/plumvale-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // The engine ends first, while the folder it works in still exists.
        engine.reset();
        // The flag is static and outlives the test, so it is cleared in case a test set it and no
        // write used it up.
        pv::AtomicWriteFault::crashBeforeRename = false;
        fs::remove_all(dir);
    }

    // Ends the running game, if any, and starts a new one over the same folder.
    GameData& Run()
    {
        // Without this reset the assignment below would construct the new engine before destroying
        // the old one. Two would then exist at once, while GameObject::Create() takes no engine to
        // tell them apart.
        engine.reset();
        pv::EngineOptions options;
        options.dataDir = dir;
        engine = std::make_unique<pv::Engine>(options);
        pv::GameObject::Create("GameData")->AddComponent<GameData>();
        pv::GameObject::Create("InitialPrefs")->AddComponent<InitialPrefs>();
        // One frame lets the new components start up. The tests expect the loaded values, the
        // repaired files and the sound keys right after it.
        engine->Step();
        // The reference is good for this run only: the next Run() ends the engine with its
        // objects, so a test has to take the new reference from there on.
        return *GameData::instance;
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    bool Has(const std::string& name) const { return fs::exists(Path(name)); }
    std::string Read(const std::string& name) const { return pv::ReadWholeFile(Path(name)).value_or("<none>"); }
    // The ASSERT leaves only this helper, not the test that called it. Tests call it while the
    // previous engine is still running, and so rely on that engine not writing the game data again
    // when Run() ends it.
    void Write(const std::string& name, const std::string& bytes) const { ASSERT_TRUE(pv::WriteFileAtomically(Path(name), bytes)); }
    std::string PayloadOf(const std::string& name) const
    {
        std::string why;
        // Since C++17 the call left of the dot is evaluated before the arguments of value_or, so
        // why is already filled when the fallback is built. A refused stream therefore appears as
        // its reason in angle brackets.
        return ReadNrbfString(Read(name), why).value_or("<" + why + ">");
    }
    // The log belongs to the engine, so after Run() this sees the lines of the new run and none of
    // the earlier ones.
    bool Logged(const std::string& fragment) const { return engine->log.Contains(fragment); }

    std::string dir;
    std::unique_ptr<pv::Engine> engine;
};

TEST_F(GameDataTest, FirstStartWritesTheDefaultFileAndTheSoundKeys)
{
    GameData& data = Run();
    EXPECT_EQ(data.openedLevel, 1);
    // The whole file, byte for byte: the payload is 209 bytes, a two-byte length prefix.
    const std::string expected = "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00"s
                                 "\x06\x01\x00\x00\x00\xd1\x01"s + kDefaultPayload + "\x0b";
    // The length prefix in the expected bytes fits this size only: 209 = 81 + 1 * 128, so 81
    // (0x51) goes out first with its high bit set, as 0xd1, followed by 0x01.
    ASSERT_EQ(kDefaultPayload.size(), 209u);
    EXPECT_EQ(Read("cookie.dat"), expected);
    EXPECT_EQ(Read(GameData::RecoveryCopy()), expected);

    // The sound keys reach the settings file at the end of the first frame.
    pv::SettingsStore stored;
    stored.Open(Path("settings.json"));
    // A separate store opened on the file shows what is on disk, not what the running engine
    // holds. The fallback -1 tells a missing key from a stored 0 or 1, and the count of two rules
    // out stray keys.
    EXPECT_EQ(stored.GetInt(SettingsKeys::music_on, -1), 1);
    EXPECT_EQ(stored.GetInt(SettingsKeys::sound_on, -1), 1);
    EXPECT_EQ(stored.All().size(), 2u);
}

TEST_F(GameDataTest, InitialPrefsKeepsTheSwitchesThePlayerSet)
{
    Run();
    // No frame follows this change, so the value has to survive the engine being ended by the next
    // Run(). That start must then treat a stored 0 as a choice and not as a missing key.
    pv::PlayerPrefs::SetInt(SettingsKeys::music_on, 0);
    Run();
    EXPECT_EQ(pv::PlayerPrefs::GetInt(SettingsKeys::music_on, -1), 0);
    EXPECT_EQ(pv::PlayerPrefs::GetInt(SettingsKeys::sound_on, -1), 1);
}

TEST_F(GameDataTest, ALaterCopyRemovesItself)
{
    GameData& first = Run();
    pv::GameObject::Create("GameData")->AddComponent<GameData>();
    // The frame lets the copy go. Its removal must neither replace nor clear the shared instance.
    engine->Step();
    EXPECT_EQ(GameData::instance, &first);
}

TEST_F(GameDataTest, SaveLevelStatisticsKeepsTheBestScoreAndStarsApart)
{
    GameData& data = Run();
    data.SaveLevelStatistics(5, 1000, 2);
    data.SaveLevelStatistics(9, 300, 1);

    // With the file gone, its return proves that the save below wrote it, although 800 points and
    // 1 star improve on nothing.
    fs::remove(Path("cookie.dat"));
    data.SaveLevelStatistics(5, 800, 1); // nothing better, yet the file is written
    EXPECT_TRUE(Has("cookie.dat"));
    EXPECT_EQ(data.GetLevelScore(5), 1000);
    EXPECT_EQ(data.GetLevelStar(5), 2);

    // Score and stars each keep their own maximum, even from different attempts: 1000 and 2
    // followed by 1200 and 1 gives 1200 and 2, and a further 500 and 3 gives 1200 and 3.
    data.SaveLevelStatistics(5, 1200, 1);
    EXPECT_EQ(data.GetLevelScore(5), 1200);
    EXPECT_EQ(data.GetLevelStar(5), 2);
    data.SaveLevelStatistics(5, 500, 3);
    EXPECT_EQ(data.GetLevelScore(5), 1200);
    EXPECT_EQ(data.GetLevelStar(5), 3);

    // A level without a record reads as zero for both values.
    EXPECT_EQ(data.GetLevelStar(6), 0);
    EXPECT_EQ(data.GetLevelScore(6), 0);
    // The default payload ends in "[]}", so cutting at its size minus 3 starts at the opening
    // bracket of the list. This works because the coins, the opened level and the stocks still
    // have their default one-digit values.
    EXPECT_EQ(PayloadOf("cookie.dat").substr(kDefaultPayload.size() - 3),
              R"([{"level_number":5,"level_score":1200,"level_star":3},)"
              R"({"level_number":9,"level_score":300,"level_star":1}]})");
}

TEST_F(GameDataTest, TheFirstMatchingRecordIsTheOneReadAndUpdated)
{
    Write("cookie.dat", WriteNrbfString(Payload("0", "1",
                                                R"([{"level_number":3,"level_score":10,"level_star":1},)"
                                                R"({"level_number":3,"level_score":99,"level_star":3}])")));
    GameData& data = Run();
    EXPECT_EQ(data.GetLevelScore(3), 10);
    // 50 points and 2 stars beat the first record (10 and 1), which is updated although the second
    // already holds 99 and 3. Duplicates are neither merged nor dropped, so two records remain.
    data.SaveLevelStatistics(3, 50, 2);
    ASSERT_EQ(data.levelStatistics.size(), 2u);
    EXPECT_EQ(data.levelStatistics[0], (LevelRecord{3, 50, 2}));
    EXPECT_EQ(data.levelStatistics[1], (LevelRecord{3, 99, 3}));
}

TEST_F(GameDataTest, EverySaveReachesTheFileBeforeItReturns)
{
    GameData& data = Run();
    data.SavePlayerCoin(40);
    data.SaveOpendedLevel(3);
    data.SaveSingleBreaker(1);
    data.SaveRowBreaker(2);
    data.SaveColumnBreaker(3);
    data.SaveRainbowBreaker(4);
    data.SaveOvenBreaker(5);
    data.SaveBeginFiveMoves(6);
    data.SaveBeginRainbow(7);
    data.SaveBeginBombBreaker(8);
    // Payload() numbers the stocks 1 to 8 in the order of the saves above, so a save that changed
    // another counter would show here. No frame runs between the saves and this read.
    EXPECT_EQ(PayloadOf("cookie.dat"), Payload("40", "3", "[]"));
}

// The saves of one action (here a level won: its record, the next level, the star coins) reach the
// file together at the end of the outermost scope, or, when that write fails, none of them does.
TEST_F(GameDataTest, SavesHeldTogetherAreOneWrite)
{
    GameData& data = Run();
    const std::string before = PayloadOf("cookie.dat");
    {
        // The scope lasts as long as this variable, hence the name and the braces: an unnamed
        // temporary would end at its semicolon and hold nothing back.
        const GameData::SaveTogether together;
        data.SaveLevelStatistics(1, 900, 2);
        {
            // Scopes nest: when this one ends the outer one is still open, so the opened level
            // waits with the rest.
            const GameData::SaveTogether inner;
            data.SaveOpendedLevel(2);
        }
        data.SavePlayerCoin(30);
        EXPECT_EQ(PayloadOf("cookie.dat"), before) << "held until the last scope ends";
    }
    EXPECT_EQ(
        PayloadOf("cookie.dat"),
        R"({"player_coin":30,"opened_level":2,"single_breaker":0,"row_breaker":0,"column_breaker":0,)"
        R"("rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":0,"begin_rainbow":0,)"
        R"("begin_bomb_breaker":0,"level_statistics":[{"level_number":1,"level_score":900,"level_star":2}]})");

    const std::string saved = PayloadOf("cookie.dat");
    // The write at the end of the scope now stops before its rename, so the old file stays. Memory
    // keeps the record of level 2 and the opened level 3, which is why the later coin save brings
    // them to the file. That save succeeds without the flag being cleared, as the one stopped
    // write has used it up.
    pv::AtomicWriteFault::crashBeforeRename = true;
    {
        const GameData::SaveTogether together;
        data.SaveLevelStatistics(2, 500, 1);
        data.SaveOpendedLevel(3);
    }
    EXPECT_EQ(PayloadOf("cookie.dat"), saved) << "the one write failed: nothing of the action is in the file";
    data.SavePlayerCoin(31); // the next change writes it all
    EXPECT_NE(PayloadOf("cookie.dat").find(R"("opened_level":3)"), std::string::npos);
    EXPECT_NE(PayloadOf("cookie.dat").find(R"({"level_number":2,"level_score":500,"level_star":1})"),
              std::string::npos);
}

TEST_F(GameDataTest, AFileWeWroteReadsBackIdentically)
{
    GameData& data = Run();
    // Set directly, these two reach the file only with the SaveLevelStatistics() calls below,
    // which write the whole state and not just the record. Both are the highest values allowed, so
    // the second run also shows that the limits themselves load unchanged.
    data.playerCoin = GameData::kMostCoins;
    data.beginRainbow = GameData::kMostStock;
    data.SaveLevelStatistics(2, 4500, 3);
    data.SaveLevelStatistics(1, 800, 1);
    const std::string file = Read("cookie.dat");

    GameData& again = Run();
    EXPECT_EQ(again.playerCoin, GameData::kMostCoins);
    EXPECT_EQ(again.beginRainbow, GameData::kMostStock);
    EXPECT_EQ(again.levelStatistics, (std::vector<LevelRecord>{{2, 4500, 3}, {1, 800, 1}}));
    EXPECT_EQ(again.PrepareGameData(), PayloadOf("cookie.dat"));
    // Writing back what was loaded has to give the same bytes, so loading may neither lose nor
    // reorder anything: level 2 stays ahead of level 1, in the order of saving.
    again.SaveGameData(again.PrepareGameData());
    EXPECT_EQ(Read("cookie.dat"), file);
}

TEST_F(GameDataTest, OpenedLevelBelowOneLoadsAsOne)
{
    // The last value is a zero stored as text, which has to be converted to a number before the
    // lower limit can apply.
    for (const char* opened : {"0", "-4", "\"0\""})
    {
        Write("cookie.dat", WriteNrbfString(Payload("5", opened)));
        EXPECT_EQ(Run().openedLevel, 1) << opened;
    }
}

// Numbers the game cannot show are read as the nearest it can, with a log line: a huge opened
// level would have the map count stars up to it for ever.
TEST_F(GameDataTest, StoredNumbersAreReadWithinWhatTheGameShows)
{
    struct Case
    {
        // These three are the JSON text put into the file. 2147483647 still fits an int and is
        // lowered to the limit, while 2147483648 is refused as damage in kDamages; 101 is the
        // first opened level above the limit of 100.
        std::string coin, opened, records;
        int playerCoin, openedLevel;
        LevelRecord record;
        const char* logged;
    } cases[] = {
        {"2147483647", "7", "[]", GameData::kMostCoins, 7, {}, "\"player_coin\" 2147483647 as 9999999"},
        {"-30", "7", "[]", 0, 7, {}, "\"player_coin\" -30 as 0"},
        {"5", "2147483647", "[]", 5, 100, {}, "\"opened_level\" 2147483647 as 100"},
        {"5", "101", "[]", 5, 100, {}, "\"opened_level\" 101 as 100"},
        {"5",
         "7",
         R"([{"level_number":2,"level_score":-4,"level_star":9}])",
         5,
         7,
         {2, 0, 3},
         "\"level_score\" of level record 0 -4 as 0, \"level_star\" of level record 0 9 as 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logged);
        Write("cookie.dat", WriteNrbfString(Payload(c.coin, c.opened, c.records)));
        GameData& data = Run();
        EXPECT_EQ(data.playerCoin, c.playerCoin);
        EXPECT_EQ(data.openedLevel, c.openedLevel);
        // A case without records leaves its LevelRecord value-initialised, so level number 0 means
        // there is no record to compare.
        if (c.record.level_number)
        {
            EXPECT_EQ(data.levelStatistics.at(0), c.record);
        }
        EXPECT_TRUE(Logged(
            std::string("the game data file cookie.dat holds numbers the game cannot show; it reads ") +
            c.logged))
            << engine->log.Lines().front();
    }
    // Stocks likewise, and whatever is saved stays within bounds.
    GameData& data = Run();
    // Saving clamps as loading does: -3 becomes 0, and 1 << 30 (1073741824), which still fits an
    // int, becomes kMostStock.
    data.SaveRowBreaker(-3);
    data.SaveBeginRainbow(1 << 30);
    EXPECT_EQ(data.rowBreaker, 0);
    EXPECT_EQ(data.beginRainbow, GameData::kMostStock);
}

// A folder or a pipe where the file should be is set aside like a damaged file, never opened
// so that the start would wait on it.
TEST_F(GameDataTest, WhatIsNotAFileIsSetAside)
{
    using Make = void (*)(const std::string&);
    // The folder gets a child because a plain remove() would get rid of an empty one. The pipe has
    // no writer, so an ordinary open for reading would block and the test would hang instead of
    // failing.
    const std::pair<const char*, Make> cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (auto [what, make] : cases)
    {
        SCOPED_TRACE(what);
        // Emptying the folder restarts the numbering, so each case finds its entry under
        // damaged-1. The first Run() makes the folder again and leaves 25 coins in the file and in
        // its recovery copy; only the file is then replaced.
        fs::remove_all(dir);
        Run().SavePlayerCoin(25);
        fs::remove(Path("cookie.dat"));
        make(Path("cookie.dat"));
        GameData& data = Run();
        EXPECT_TRUE(Logged("the game data file cookie.dat is damaged (not a regular file); it is kept as "
                           "cookie.dat.damaged-1"));
        EXPECT_EQ(data.playerCoin, 25);
        // The 18 characters are 15 up to and including the colon, two digits and the comma.
        // Reading them shows that a regular file stands at the old name again.
        EXPECT_EQ(PayloadOf("cookie.dat").substr(0, 18), R"({"player_coin":25,)");
    }
}

TEST_F(GameDataTest, NumericStringsReadAsNumbers)
{
    Write("cookie.dat",
          WriteNrbfString(
              Payload("\"12\"", "\"+4\"", R"([{"level_number":"3","level_score":"20","level_star":"2"}])")));
    GameData& data = Run();
    EXPECT_EQ(data.playerCoin, 12);
    EXPECT_EQ(data.openedLevel, 4);
    EXPECT_EQ(data.levelStatistics, (std::vector<LevelRecord>{{3, 20, 2}}));
    // The empty log shows that whole numbers in text, with or without a plus sign, are an accepted
    // form and not a repair. A leading space or a fraction in text counts as damage, as kDamages
    // lists.
    EXPECT_TRUE(engine->log.Lines().empty());
}

TEST_F(GameDataTest, ACrashBeforeTheRenameLeavesTheOldFile)
{
    GameData& data = Run();
    data.SavePlayerCoin(10);
    const std::string before = Read("cookie.dat");

    // The stopped write leaves its temporary file behind and cookie.dat untouched. The 99 coins
    // then exist only in memory, so the next run comes up with 10.
    pv::AtomicWriteFault::crashBeforeRename = true;
    data.SavePlayerCoin(99);
    EXPECT_TRUE(Logged("cannot save the game data file cookie.dat"));
    EXPECT_EQ(Read("cookie.dat"), before);

    // The next start removes what the cut write left behind, beside every file the game keeps.
    ASSERT_TRUE(Has("cookie.dat.tmp"));
    Write("cookie.dat.bak.tmp", "torn");
    Write("settings.json.tmp", "torn");
    GameData& again = Run();
    EXPECT_EQ(again.playerCoin, 10);
    for (const char* name : {"cookie.dat.tmp", "cookie.dat.bak.tmp", "settings.json.tmp"})
    {
        EXPECT_FALSE(Has(name)) << name;
        EXPECT_TRUE(Logged("removed " + Path(name) + ", left behind")) << name;
    }
    again.SavePlayerCoin(11);
    EXPECT_EQ(Run().playerCoin, 11);
}

TEST_F(GameDataTest, TheRecoveryCopyIsTheLatestSave)
{
    GameData& data = Run();
    data.SavePlayerCoin(10);
    EXPECT_EQ(Read(GameData::RecoveryCopy()), Read("cookie.dat"));
    data.SavePlayerCoin(20);
    EXPECT_EQ(PayloadOf(GameData::RecoveryCopy()).substr(0, 18), R"({"player_coin":20,)");

    // A copy that fell behind (a write cut short between the two files) is put in step at start.
    Write(GameData::RecoveryCopy(), WriteNrbfString(Payload("5")));
    // Both files are readable but disagree, 20 coins against 5 in the copy. The main file wins and
    // the copy is overwritten from it, not the other way round.
    Run();
    EXPECT_EQ(Read(GameData::RecoveryCopy()), Read("cookie.dat"));
}

// Every way a file can be damaged, as a change of a good file's bytes.
struct Damage
{
    const char* what;
    // Receives the bytes of a valid file. The cutting, replacing and appending cases change them;
    // the others ignore them and return content of their own.
    std::string (*make)(const std::string& good);
    // A fragment expected in the log, so a test shows which check refused the file and not just
    // that one did.
    const char* reason;
};
// The header takes 17 bytes, so a cut at 7 falls inside it, and offset 17 is the type byte of the
// string record. A cut at half the size leaves a length prefix that promises more bytes than
// follow. The two range cases lie one step outside a 32-bit int, at 2147483648 and -2147483649.
const Damage kDamages[] = {
    {"cut in the payload", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "runs past the end"},
    {"cut in the header", [](const std::string& g) { return g.substr(0, 7); }, "ends early"},
    {"empty", [](const std::string&) { return std::string(); }, "empty"},
    {"another record", [](const std::string& g) { return std::string(g).replace(17, 1, "\x07"); }, "not a string"},
    {"trailing bytes", [](const std::string& g) { return g + "junk"; }, "follow the end record"},
    {"not JSON", [](const std::string&) { return WriteNrbfString(R"({"player_coin":)"); }, "not JSON"},
    {"not an object", [](const std::string&) { return WriteNrbfString("[1,2]"); }, "not a JSON object"},
    {"member missing",
     [](const std::string&) { return WriteNrbfString(R"({"player_coin":1,"opened_level":2})"); },
     "\"single_breaker\" is missing"},
    {"not a number", [](const std::string&) { return WriteNrbfString(Payload("true")); }, "\"player_coin\" is not"},
    {"a fraction", [](const std::string&) { return WriteNrbfString(Payload("12.5")); }, "\"player_coin\" is not"},
    {"a fraction in text", [](const std::string&) { return WriteNrbfString(Payload("\"12.0\"")); }, "is not a 32-bit"},
    {"too big", [](const std::string&) { return WriteNrbfString(Payload("2147483648")); }, "is not a 32-bit"},
    {"too small", [](const std::string&) { return WriteNrbfString(Payload("\"-2147483649\"")); }, "is not a 32-bit"},
    {"spaces in text", [](const std::string&) { return WriteNrbfString(Payload("\" 12\"")); }, "is not a 32-bit"},
    {"records not a list", [](const std::string&) { return WriteNrbfString(Payload("1", "1", "{}")); }, "not an array"},
    {"record not an object", [](const std::string&) { return WriteNrbfString(Payload("1", "1", "[3]")); },
     "level record 0 is not an object"},
    {"record member missing",
     [](const std::string&) { return WriteNrbfString(Payload("1", "1", R"([{"level_number":1,"level_score":2}])")); },
     "\"level_star\" of level record 0 is missing"},
};

TEST_F(GameDataTest, ADamagedFileIsRecoveredFromItsRecoveryCopy)
{
    for (const Damage& d : kDamages)
    {
        SCOPED_TRACE(d.what);
        fs::remove_all(dir);
        GameData& data = Run();
        data.SavePlayerCoin(10);
        data.SaveLevelStatistics(4, 700, 2); // the recovery copy holds this latest save
        // Taken after both saves and before the damage, this is the content that both files must
        // hold once the recovery is done.
        const std::string previous = Read(GameData::RecoveryCopy());
        const std::string damaged = d.make(Read("cookie.dat"));
        Write("cookie.dat", damaged);

        GameData& recovered = Run();
        EXPECT_TRUE(Logged("the game data file cookie.dat is damaged (")) << engine->log.Lines().front();
        EXPECT_TRUE(Logged(d.reason)) << engine->log.Lines().front();
        EXPECT_TRUE(Logged("read from its recovery copy cookie.dat.bak"));
        EXPECT_EQ(recovered.playerCoin, 10);
        EXPECT_EQ(recovered.levelStatistics, (std::vector<LevelRecord>{{4, 700, 2}}));
        // The damaged bytes are kept unchanged under the new name, while cookie.dat is written
        // anew during the start, without any save by the test.
        EXPECT_EQ(Read("cookie.dat.damaged-1"), damaged);
        EXPECT_EQ(Read("cookie.dat"), previous);
        EXPECT_EQ(Read(GameData::RecoveryCopy()), previous);
    }
}

TEST_F(GameDataTest, WithoutAGoodCopyTheGameStartsFromDefaultsAndKeepsTheDamagedFiles)
{
    for (const Damage& d : kDamages)
    {
        SCOPED_TRACE(d.what);
        // Only the damaged file.
        fs::remove_all(dir);
        // The damaged file has to be there before the first start, so the folder is made by hand,
        // with no recovery copy in it.
        fs::create_directory(dir);
        const std::string damaged = d.make(WriteNrbfString(Payload()));
        Write("cookie.dat", damaged);
        GameData& data = Run();
        EXPECT_TRUE(Logged(d.reason));
        EXPECT_TRUE(Logged("starts from the defaults"));
        // Payload() stores 120 coins and opened level 7, so 0 and 1 show that nothing was taken
        // over from the damaged file, even where parts of it could still be read.
        EXPECT_EQ(data.playerCoin, 0);
        EXPECT_EQ(data.openedLevel, 1);
        EXPECT_EQ(PayloadOf("cookie.dat"), kDefaultPayload);
        EXPECT_EQ(Read("cookie.dat.damaged-1"), damaged);

        // The damaged file and a damaged recovery copy: both are kept, under new names.
        Write("cookie.dat", damaged);
        Write(GameData::RecoveryCopy(), damaged);
        // This run finds both files damaged. The main one becomes damaged-2, as damaged-1 is taken
        // from above, and the copy, numbered on its own, becomes .bak.damaged-1. The run after it
        // starts from good files, and its save leaves the kept ones alone.
        Run().SavePlayerCoin(3);
        Run().SavePlayerCoin(4);
        EXPECT_EQ(Read("cookie.dat.damaged-1"), damaged);
        EXPECT_EQ(Read("cookie.dat.damaged-2"), damaged);
        EXPECT_EQ(Read("cookie.dat.bak.damaged-1"), damaged);
    }
}

TEST_F(GameDataTest, AMissingFileIsRestoredFromItsRecoveryCopy)
{
    GameData& data = Run();
    data.SavePlayerCoin(10);
    data.SavePlayerCoin(20);
    fs::remove(Path("cookie.dat"));
    // 20 and not 10: the copy follows each save instead of staying one behind.
    EXPECT_EQ(Run().playerCoin, 20);
    EXPECT_TRUE(Logged("cookie.dat is missing"));
    EXPECT_TRUE(Has("cookie.dat"));
}

TEST_F(GameDataTest, WithoutAFolderTheFileIsKeptInMemory)
{
    engine.reset();
    // An engine made without options gets no data folder. The save comes before any frame has run,
    // and the stream is then found in engine->data under the usual name and in the usual format.
    engine = std::make_unique<pv::Engine>();
    pv::GameObject::Create("GameData")->AddComponent<GameData>()->SavePlayerCoin(6);
    std::string why;
    EXPECT_EQ(ReadNrbfString(engine->data.ReadAll("cookie.dat").value_or(""), why).value_or("").substr(0, 17),
              R"({"player_coin":6,)");
    EXPECT_TRUE(fs::is_empty(dir));
}

// A save that fails is logged at each change (never every frame) and told to the player once,
// in a dialog, on the first screen that is not a board in play.
TEST_F(GameDataTest, AFailedSaveIsToldToThePlayerOnce)
{
    GameData& data = Run();
    // The folder takes the name of the temporary file, so a write fails before cookie.dat is
    // touched. Its child keeps it from being removed like an empty folder.
    fs::create_directories(Path("cookie.dat.tmp/inside")); // every write of the file now fails
    // Counts from the start of the run, so the total expected below goes from 1 to 2 with the
    // second failed change.
    auto failures = [&]
    {
        return std::count_if(engine->log.Lines().begin(), engine->log.Lines().end(),
                             [](const std::string& l)
                             { return l.find("cannot save the game data") != std::string::npos; });
    };
    // A bare object with this name is enough to hold the dialog back. The canvas is added while it
    // stands, so during the 60 frames the board keeps the dialog away and not the lack of a
    // canvas.
    pv::GameObject* board = pv::GameObject::Create("Board");
    data.SavePlayerCoin(40);
    EXPECT_EQ(data.UnsavedReason(), "a folder stands where the save goes");
    pv::GameObject::Create("Canvas")->AddComponent<pv::Canvas>();
    engine->Steps(60);
    EXPECT_EQ(failures(), 1);
    EXPECT_FALSE(pv::GameObject::Find("SaveProblemPopup(Clone)")) << "not over the board";

    pv::Destroy(board);
    engine->Step();
    engine->Step();
    pv::GameObject* popup = pv::GameObject::Find("SaveProblemPopup(Clone)");
    ASSERT_TRUE(popup);
    // The dialog turns the reason into a sentence with a capital and a full stop, so this text
    // differs from the one UnsavedReason() returned.
    EXPECT_NE(popup->FindChild("Message")->GetComponent<pv::Text>()->text.find(
                  "A folder stands where the save goes."),
              std::string::npos);
    popup->GetComponent<Popup>()->Close();
    // Gives the closed dialog time to go, so that the later Find() cannot come upon the old one.
    engine->Steps(60);

    data.SavePlayerCoin(41); // tried again, failing again: logged, not told again
    engine->Steps(60);
    EXPECT_EQ(failures(), 2);
    EXPECT_FALSE(pv::GameObject::Find("SaveProblemPopup(Clone)"));

    fs::remove_all(Path("cookie.dat.tmp"));
    // The first save that succeeds clears the reason, with no restart needed.
    data.SavePlayerCoin(42);
    EXPECT_EQ(data.UnsavedReason(), "");
    EXPECT_EQ(Run().playerCoin, 42);
}

// The command line: a sim run with --data-dir writes the file there, and the next one reads it.
TEST_F(GameDataTest, SimRunsKeepTheFileInTheDataFolder)
{
    const std::string out = dir + "/out.json";
    // The shell opens out.json before the program starts, so the output goes to the fixture's
    // folder, which exists already, and not to "game", which the run itself makes.
    const std::string sim = std::string(PLUMVALE_EXE) + " sim --dump state --data-dir " + dir + "/game > " + out;
    ASSERT_EQ(std::system(sim.c_str()), 0);
    EXPECT_EQ(PayloadOf("game/cookie.dat"), kDefaultPayload);

    Write("game/cookie.dat", WriteNrbfString(Payload("77", "9")));
    ASSERT_EQ(std::system(sim.c_str()), 0);
    const std::string dump = Read("out.json");
    EXPECT_NE(dump.find(R"("playerCoin": 77)"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("openedLevel": 9)"), std::string::npos) << dump;
    // The 900 comes from the default level record of Payload(), so the records are loaded along
    // with the two counters.
    EXPECT_NE(dump.find(R"("level_score": 900)"), std::string::npos) << dump;
}

} // namespace
