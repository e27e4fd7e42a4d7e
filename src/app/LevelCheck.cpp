// LevelCheck.cpp: the validator's checks, file by file, then the bot's runs of all the files.
#include "app/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>

#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/PlayRun.h"
#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Pictures.h"
#include "platform/Storage.h"

using nlohmann::json;

namespace plumvale
{

namespace
{

// Gathers what is wrong with level files and prints it as one line a problem. LevelFilesIn turns a
// path into a sorted list, and RunCheckLevels takes each file through LevelFileProblems (the
// editor's keys, the loader, then pictures and targets) and, if it loads, through CheckStartBoard,
// which steps a real game up to the first swap. The checks add plain sentences to a shared list
// and do not stop at the first fault, except where a later check needs what an earlier one failed
// to give. The bot's runs come last, in one batch for all levels, and their win rates join the
// same findings, kept by path.
const char* const kLayers[] = {"tile_layer", "waffle_layer", "item_layer", "cage_layer"};

// Tile ids may stand in the file as integers or as text such as "12". Anything that is neither, or
// text that does not start with a number, ends in the catch and counts as 0, which
// CheckLayerPictures takes for an empty cell.
int NumberOf(const json& v)
{
    if (v.is_number_integer()) return v.get<int>();
    try
    {
        return std::stoi(v.get<std::string>());
    }
    catch (...)
    {
        return 0;
    }
}

// The keys the map editor needs to open the file as a map of tile layers with an image-collection
// tileset (the game reads fewer).
void CheckTiledKeys(const json& doc, std::vector<std::string>& problems)
{
    // The key is looked for before it is read, as operator[] on a const json needs the key to
    // exist. contains is false for a value that is not an object, so a malformed entry is reported
    // key by key instead of throwing.
    auto need =
        [&](const json& object, const char* key, const std::string& where, auto test, const char* what)
    {
        if (!object.contains(key) || !test(object[key]))
            problems.push_back(where + " needs \"" + key + "\" (" + what + ") for the map editor");
    };
    auto number = [](const json& v) { return v.is_number_integer(); };
    need(
        doc, "type", "the map", [](const json& v) { return v == "map"; }, "\"map\"");
    need(
        doc, "orientation", "the map", [](const json& v) { return v == "orthogonal"; }, "\"orthogonal\"");
    need(
        doc, "infinite", "the map", [](const json& v) { return v == false; }, "false");
    need(doc, "tilewidth", "the map", number, "a number");
    need(doc, "tileheight", "the map", number, "a number");
    need(doc, "width", "the map", number, "a number");
    need(doc, "height", "the map", number, "a number");
    if (doc.contains("layers") && doc["layers"].is_array())
        for (const json& layer : doc["layers"])
        {
            if (!layer.is_object()) continue;
            const std::string where = "layer " + layer.value("name", std::string("(unnamed)"));
            need(
                layer, "type", where, [](const json& v) { return v == "tilelayer"; }, "\"tilelayer\"");
            // Compared with the map's own value as json, so no type is assumed. If the map has no
            // width the comparison is with null, and a layer with a number fails here too, beside
            // the map's own missing key.
            need(
                layer, "width", where, [&](const json& v) { return v == doc.value("width", json()); },
                "the map's");
            need(
                layer, "height", where, [&](const json& v) { return v == doc.value("height", json()); },
                "the map's");
        }
    if (doc.contains("tilesets") && doc["tilesets"].is_array() && !doc["tilesets"].empty())
    {
        // Only the first tileset is looked at. Its firstgid of 1 makes a cell's number one more
        // than the tile's id, which is why CheckLayerPictures reports g - 1.
        const json& set = doc["tilesets"][0];
        need(
            set, "firstgid", "the tileset", [](const json& v) { return v == 1; }, "1");
        need(
            set, "name", "the tileset", [](const json& v) { return v.is_string(); }, "a text");
    }
}

// Every tile id of a layer stands for a picture of that layer.
void CheckLayerPictures(const json& doc, const LevelDefinition& level, std::vector<std::string>& problems)
{
    for (const json& layer : doc["layers"])
    {
        const std::string name = layer.value("name", "");
        // The index into kLayers picks the lookup below: 0 tile, 1 waffle, 2 item, 3 cage. A name
        // not in the list gives 4, one past the end, and the layer is skipped, so a change to
        // kLayers must be carried through to that 4 and to the choice of lookup.
        const auto which = std::find(std::begin(kLayers), std::end(kLayers), name) - std::begin(kLayers);
        if (which == 4 || !layer.contains("data") || !layer["data"].is_array()) continue;
        // A set, so a picture used on fifty cells is named once, and the names come out in the
        // same order on every run.
        std::set<std::string> wrong;
        for (const json& v : layer["data"])
        {
            const int g = NumberOf(v);
            if (g == 0) continue;
            const std::string* picture = level.NameOf(g);
            if (!picture)
            {
                wrong.insert("id " + std::to_string(g - 1) + " (unknown)");
                continue;
            }
            // A type of NONE means the layer has no use for the picture. The tile layer has one
            // exception: "none_tile" is a proper picture whose type is NONE, so it is let through
            // by name.
            const bool known = which == 0
                                   ? level.DataToTileType(g) != TILE_TYPE::NONE || *picture == "none_tile"
                               : which == 1 ? level.DataToWaffleType(g) != WAFFLE_TYPE::NONE
                               : which == 2 ? level.DataToItemType(g) != ITEM_TYPE::NONE
                                            : level.DataToCageType(g) != CAGE_TYPE::NONE;
            if (!known) wrong.insert(*picture);
        }
        if (!wrong.empty())
        {
            std::string list;
            for (const std::string& w : wrong) list += (list.empty() ? "" : ", ") + w;
            problems.push_back(name + " holds tiles it does not know: " + list);
        }
    }
}

// Whether a cell can hold a piece: only the light and dark tiles can. Orders outside the tile
// layer give false, so callers may pass a marker from the file as it is. Orders run row by row, so
// column c of the bottom row is (row - 1) * column + c.
bool Storable(const LevelDefinition& l, int order)
{
    if (order < 0 || order >= static_cast<int>(l.tileLayerData.size())) return false;
    const TILE_TYPE t = l.tileLayerData[static_cast<size_t>(order)];
    return t == TILE_TYPE::LIGHT_TILE || t == TILE_TYPE::DARD_TILE;
}

// Targets the level can reach: colours it drops, what its board holds, the rules that feed them.
void CheckTargets(const LevelDefinition& l, std::vector<std::string>& problems)
{
    // The item layer must hold column * row entries, as it is read for each cell. The waffle and
    // cage layers are read only where Storable said yes.
    const int cells = l.column * l.row;
    std::set<int> dropped; // colours the refill draws
    // Colours and weights are paired by position. A colour with no weight, or a weight of 0, is
    // never drawn and so does not count as dropped.
    for (size_t p = 0; p < l.usingColors.size(); ++p)
        if (p < l.cookieWeight.size() && l.cookieWeight[p] > 0) dropped.insert(l.usingColors[p]);
    int waffles = 0, cages = 0, chocolate = 0, rockCandy = 0;
    for (int o = 0; o < cells; ++o)
    {
        const size_t k = static_cast<size_t>(o);
        const bool storable = Storable(l, o);
        const int item = static_cast<int>(l.itemLayerData[k]);
        // The waffle type's number is its count of layers, so a cell of type 2 adds 2 to what a
        // waffle target can ask for.
        if (storable) waffles += static_cast<int>(l.waffleLayerData[k]);
        // A cage counts only with a piece inside it; one on an empty cell adds nothing to the
        // total.
        if (storable && l.cageLayerData[k] == CAGE_TYPE::CAGE_1 && item != 0) ++cages;
        // Chocolate is counted by layers, from the item's number: 35 adds 1 and 40 adds 6. Rock
        // candy, 41 to 47, adds one a piece whatever its number. These ranges must follow
        // ITEM_TYPE if its values move.
        if (storable && item >= 35 && item <= 40) chocolate += item - 34;
        if (storable && item >= 41 && item <= 47) ++rockCandy;
        if (!storable && item != 0)
            problems.push_back("a piece on cell " + std::to_string(o) + ", which cannot hold one");
    }
    const TARGET_TYPE types[] = {l.target1Type, l.target2Type, l.target3Type, l.target4Type};
    const int amounts[] = {l.target1Amount, l.target2Amount, l.target3Amount, l.target4Amount};
    const int colors[] = {l.target1Color, l.target2Color, l.target3Color, l.target4Color};
    bool any = false;
    for (int k = 0; k < 4; ++k)
    {
        const std::string slot = "target_" + std::to_string(k + 1);
        const TARGET_TYPE type = types[k];
        const int amount = amounts[k];
        if (type == TARGET_TYPE::NONE)
        {
            if (amount != 0)
                problems.push_back(slot + " names no target type but an amount of " + std::to_string(amount));
            continue;
        }
        // Set before the score case leaves the loop body, so a level with only a score target is
        // not also told that it has no target.
        any = true;
        // Asking for exactly what the board holds is fine: with 8 cages an amount of 8 passes and
        // 9 is reported.
        auto wants = [&](const std::string& what, int have)
        {
            if (amount > have)
                problems.push_back(slot + " wants " + std::to_string(amount) + " " + what +
                                   ", the board holds " + std::to_string(have));
        };
        if (type == TARGET_TYPE::SCORE)
        {
            if (amount > 0) problems.push_back(slot + " is a score target, which play never counts");
            continue;
        }
        // The checks by type still run after this, so one slot can give several problems. An
        // amount below 1 cannot also trip wants, as no count is negative.
        if (amount < 1) problems.push_back(slot + " wants " + std::to_string(amount));
        switch (type)
        {
            case TARGET_TYPE::COOKIE:
                if (!dropped.count(colors[k]))
                    problems.push_back(slot + " wants cookies of colour " + std::to_string(colors[k]) +
                                       ", which the level does not drop");
                break;
            case TARGET_TYPE::WAFFLE:
                wants("waffle layers", waffles);
                break;
            case TARGET_TYPE::CAGE:
                wants("cages", cages);
                break;
            case TARGET_TYPE::CHOCOLATE:
                wants("chocolate layers", chocolate);
                break;
            case TARGET_TYPE::ROCK_CANDY:
                wants("rock candy", rockCandy);
                break;
            case TARGET_TYPE::GINGERBREAD:
            {
                // Every marker has to be good: an empty list starts as false, and one bad column
                // turns the result false for the rest. The column is tested before the order is
                // worked out, because on a 9 x 9 board a marker of -1 would give 71, the last cell
                // of the row above.
                bool markers = !l.gingerbreadMarkers.empty();
                for (int c : l.gingerbreadMarkers)
                    markers = markers && c >= 0 && c < l.column && Storable(l, (l.row - 1) * l.column + c);
                if (!markers)
                    problems.push_back(slot +
                                       ": gingerbread needs markers on columns with a playable bottom cell");
                bool colours = false;
                for (size_t p = 0; p < l.usingGingerbreads.size(); ++p)
                {
                    // The gingerbread's item number less 28 is its colour, so 29 is colour 1, to
                    // be compared with the colours the refill drops.
                    const int c = static_cast<int>(l.usingGingerbreads[p]) - 28;
                    if (p < l.gingerbreadWeight.size() && l.gingerbreadWeight[p] > 0)
                    {
                        colours = true;
                        if (!dropped.count(c))
                            problems.push_back(
                                slot + ": gingerbread of colour " + std::to_string(c) +
                                ", which the level does not drop, can only be hit by breakers");
                    }
                }
                if (!colours) problems.push_back(slot + ": gingerbread without a colour of positive weight");
                if (l.maxGingerbread < 1) problems.push_back(slot + ": gingerbread_max_on_board is below 1");
                break;
            }
            case TARGET_TYPE::COLLECTIBLE:
            {
                if (colors[k] < 1 || colors[k] > 20)
                    problems.push_back(slot + " needs a collectible number 1 to 20");
                // One good exit is enough here, unlike the gingerbread markers. Column markers
                // mean the bottom cell of that column, while node markers are orders of cells
                // anywhere on the board.
                bool exit = false;
                for (int c : l.collectibleCollectColumnMarkers)
                    exit = exit || (c >= 0 && c < l.column && Storable(l, (l.row - 1) * l.column + c));
                for (int o : l.collectibleCollectNodeMarkers) exit = exit || Storable(l, o);
                if (!exit) problems.push_back(slot + ": collectibles need an exit on a playable cell");
                // With nothing dropping in, the pieces on the board at the start have to cover the
                // amount. Collectible n is item 53 + n, so number 1 is item 54 and number 20 is
                // item 73.
                if (l.collectibleMaxOnBoard < 1)
                {
                    int placed = 0;
                    for (ITEM_TYPE t : l.itemLayerData) placed += static_cast<int>(t) == 53 + colors[k];
                    if (placed < amount)
                        problems.push_back(slot + ": collectible_max_on_board is below 1, so none drop in");
                }
                // New collectibles drop in through the top row.
                for (int c : l.collectibleGenerateMarkers)
                    if (c < 0 || c >= l.column || !Storable(l, c))
                        problems.push_back(slot + ": collectibles drop in column " + std::to_string(c) +
                                           ", whose top cell cannot hold one");
                break;
            }
            default:
                break;
        }
    }
    if (!any) problems.push_back("the level has no target");
    // Written as the negation of a strict rise from above 0, so equal scores and a first star at 0
    // are reported as well.
    if (!(0 < l.score1Star && l.score1Star < l.score2Star && l.score2Star < l.score3Star))
        problems.push_back("the star scores do not rise: " + std::to_string(l.score1Star) + ", " +
                           std::to_string(l.score2Star) + ", " + std::to_string(l.score3Star));
}

// The board the game builds at the start: no line may stand on it before the first swap.
void CheckStartBoard(const std::string& path, std::vector<std::string>& problems)
{
    BotLevel level;
    level.file = path;
    LevelGame game(level, 1);
    if (!game.failure.empty())
    {
        problems.push_back(game.failure);
        return;
    }
    Board* board = PlayBoard();
    // At most 600 frames, so a board that never settles cannot hang the check. The board is
    // fetched anew after each step, and a null one ends the loop; the test below then reports both
    // cases, and also sees the state after the last step.
    for (int k = 0; k < 600 && board && board->state != GAME_STATE::WAITING_USER_SWAP; ++k)
    {
        game.engine.Step();
        board = PlayBoard();
    }
    if (!board || board->state != GAME_STATE::WAITING_USER_SWAP)
    {
        problems.push_back("the board never waits for the player's first swap");
        return;
    }
    // Each line is a problem of its own. Entries without a piece, or whose piece has no cell, are
    // left out of the list of cells.
    for (const Board::Line& line : board->GetMatches(FIND_DIRECTION::NONE, 3))
    {
        std::string cells;
        for (const Item* piece : line)
            if (piece && piece->node)
                cells += (cells.empty() ? "" : ", ") + std::to_string(piece->node->OrderOnBoard());
        problems.push_back("a line of three stands on the board at the start: cells " + cells);
    }
}

// The sort key that puts numbered levels in number order: "2" before "10", which plain text would
// turn round. Fewer than seven digits keeps these below 1000000, where the C names start ("C12"
// gives 1000012). Other names share 2000000 and are told apart by path.
int LevelKey(const std::string& path)
{
    const std::string stem = std::filesystem::path(path).stem().string();
    if (!stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos && stem.size() < 7)
        return std::stoi(stem);
    if (stem.size() > 1 && stem[0] == 'C' && stem.find_first_not_of("0123456789", 1) == std::string::npos)
        return 1000000 + std::stoi(stem.substr(1));
    return 2000000;
}

} // namespace

// A path that is not a directory is handed back as it is, even if nothing is there, so a mistyped
// name shows up as a file that cannot be read and is not silently dropped.
std::vector<std::string> LevelFilesIn(const std::string& path)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    if (fs::is_directory(path, ec))
    {
        for (const auto& entry : fs::recursive_directory_iterator(path, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(entry.path().string());
    }
    else
        files.push_back(path);
    // The path breaks ties between equal keys, so the order does not depend on how the file system
    // lists the directory.
    std::sort(files.begin(), files.end(),
              [](const std::string& a, const std::string& b)
              { return std::pair(LevelKey(a), a) < std::pair(LevelKey(b), b); });
    return files;
}

std::vector<std::string> LevelFileProblems(const std::string& path)
{
    std::vector<std::string> problems;
    const auto text = pv::ReadWholeFile(path);
    if (!text) return {"cannot be read"};
    // Parsing without exceptions: broken text gives a discarded value, which is not an object, so
    // the editor's checks are passed over and the loader gives the verdict.
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_object()) CheckTiledKeys(doc, problems);

    // The loader's verdict, on a game of its own.
    pv::Engine engine;
    // The engine must exist before these objects, and LevelLoader::instance is read only after
    // them, as it is used without a null test. The engine goes when the function returns, so each
    // file starts afresh.
    MakeLongLivedObjects();
    LevelLoader* loader = LevelLoader::instance;
    // A failed load ends the checks, since the later ones read the loaded level. Problems already
    // found with the editor's keys are still returned.
    if (!loader->LoadLevelText(*text, path))
    {
        problems.push_back(loader->loadFailure);
        return problems;
    }
    CheckLayerPictures(doc, *loader, problems);
    CheckTargets(*loader, problems);
    return problems;
}

int RunCheckLevels(const Options& o, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> files;
    for (const std::string& p :
         o.paths.empty() ? std::vector<std::string>{pv::Pictures::AssetsDir() + "/Levels"} : o.paths)
        for (const std::string& f : LevelFilesIn(p)) files.push_back(f);
    std::map<std::string, std::vector<std::string>> found;
    std::vector<BotLevel> playable;
    for (const std::string& f : files)
    {
        std::vector<std::string> problems = LevelFileProblems(f);
        // rfind from position 0 tests for a prefix. Only a problem that begins with these words
        // keeps the file from the start board check and the bot; a level with other problems is
        // still played.
        const bool loads =
            std::none_of(problems.begin(), problems.end(),
                         [](const std::string& p) { return p.rfind("Can not load level data", 0) == 0; });
        if (loads)
        {
            CheckStartBoard(f, problems);
            BotLevel level;
            level.file = f;
            playable.push_back(level);
        }
        found[f] = problems;
    }

    // The bot's runs of every level that can be played, shared among the cores at once.
    const int runs = o.bot.runs;
    std::vector<BotTask> tasks;
    // Tasks go level by level, and each level gets the same seeds, o.seed upwards. The win count
    // below relies on this order: with 5 runs, run 3 of level 2 is result 2 * 5 + 3 = 13.
    for (size_t k = 0; k < playable.size(); ++k)
        for (int r = 0; r < runs; ++r) tasks.push_back({k, o.seed + static_cast<uint64_t>(r)});
    std::string failure;
    BotPolicy::Kind policy = BotPolicy::Kind::Greedy;
    BotPolicy::KindFromName(o.bot.policy, policy);
    const std::vector<BotRun> results =
        PlayBotRuns(playable, tasks, policy, BotHelp{}, o.bot.jobs, err, failure);
    // A failure of the batch ends the command with 1 before any of the findings are printed.
    if (!failure.empty())
    {
        err << "plumvale: " << failure << "\n";
        return 1;
    }
    // The test of runs also guards the division below, as a command with no runs has no win rate
    // to judge.
    for (size_t k = 0; k < playable.size() && runs > 0; ++k)
    {
        int wins = 0;
        for (int r = 0; r < runs; ++r)
            wins += results[k * static_cast<size_t>(runs) + static_cast<size_t>(r)].won;
        const double rate = static_cast<double>(wins) / runs;
        // The small allowance lets a rate that equals the minimum pass despite rounding in the
        // doubles. With 1 win in 5 and a minimum of 0.25, 0.2 falls short and is reported as 20%
        // below 25%.
        if (rate + 1e-9 < o.minWinRate)
        {
            std::ostringstream why;
            why << "the bot won " << wins << " of " << runs << " runs (" << std::lround(rate * 100)
                << "%), below the " << std::lround(o.minWinRate * 100) << "% a level must reach";
            found[playable[k].file].push_back(why.str());
        }
    }
    // Counts files, not problems: a file with three problems prints three lines and adds one. Any
    // such file makes the command return 1.
    int bad = 0;
    for (const std::string& f : files)
    {
        for (const std::string& p : found[f]) out << f << ": " << p << "\n";
        bad += !found[f].empty();
    }
    out << files.size() << " level files checked, " << bad << " with problems";
    if (runs > 0)
        out << " (the bot played each " << runs << " times and must win " << std::lround(o.minWinRate * 100)
            << "%)";
    out << "\n";
    return bad ? 1 : 0;
}

} // namespace plumvale
