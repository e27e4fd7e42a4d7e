// DifficultyReport.cpp: the mechanics of a level, the bot's runs of a range, the picture and the table.
#include "app/DifficultyReport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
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
#include "board/Item.h"
#include "level/LevelDefinition.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Pictures.h"
#include "platform/SdlText.h"
#include "platform/Storage.h"
#include "vocabulary/Configure.h"

using nlohmann::json;

namespace plumvale
{

namespace
{

// The level on which each in-play booster's button first shows, and its name.
struct BoosterIntro
{
    const char* name;
    // The letters drawn in the booster's cell of the strip. They are given by hand because
    // LevelMechanics would otherwise take the first letter of the label, and "row" and "rainbow"
    // share theirs.
    const char* mark;
};
// Keyed by the exact level number: LevelMechanics marks a booster on its own level alone, not on
// the levels after it.
const std::map<int, BoosterIntro> kBoosterLevels = {{7, {"single", "Si"}},
                                                    {12, {"row", "Ro"}},
                                                    {15, {"column", "Co"}},
                                                    {18, {"rainbow", "Ra"}},
                                                    {25, {"oven", "Ov"}}};

// Joins the used target slots with commas, in slot order, as in "20 waffle, 3 cages". Slots of
// type NONE are skipped, so a level without targets gives an empty string.
std::string TargetsText(const LevelDefinition& l)
{
    const int amounts[] = {l.target1Amount, l.target2Amount, l.target3Amount, l.target4Amount};
    const int colors[] = {l.target1Color, l.target2Color, l.target3Color, l.target4Color};
    std::string text;
    for (int slot = 1; slot <= 4; ++slot)
    {
        const TARGET_TYPE t = l.TargetType(slot);
        if (t == TARGET_TYPE::NONE) continue;
        std::string one = std::to_string(amounts[slot - 1]) + " " + TargetWord(t);
        // A cookie target with a colour from 1 to 6 is named by that colour; with any other colour
        // number it keeps the general word "cookies".
        if (t == TARGET_TYPE::COOKIE && colors[slot - 1] >= 1 && colors[slot - 1] <= 6)
            one = std::to_string(amounts[slot - 1]) + " " + ColorWord(colors[slot - 1]);
        text += (text.empty() ? "" : ", ") + one;
    }
    return text;
}

// Returns false both when the level file cannot be read and when its text does not parse. The
// parser's message is dropped here; RunBotReport writes its own line and goes on without the
// level.
bool ReadDefinition(int number, LevelDefinition& out)
{
    std::string fault;
    const auto text =
        pv::ReadWholeFile(pv::Pictures::AssetsDir() + "/" + LevelLoader::LevelResource(number) + ".json");
    return text && ReadLevelDocument(*text, LevelDefinition{}, out, fault);
}

// ---- drawing --------------------------------------------------------------------------------

struct Rgb
{
    Uint8 r, g, b;
};

const Rgb kInk{52, 40, 60}, kGrid{222, 214, 226}, kBar{166, 92, 170}, kLine{232, 140, 40},
    kPaper{255, 251, 246};
// Indexed by position in MechanicRows, one colour for each of its ten names. A new row there needs
// a new colour here and a larger modulus in DrawPicture, or colours repeat.
const Rgb kRowColours[] = {{120, 120, 120}, {214, 168, 96}, {110, 150, 200}, {236, 170, 200}, {120, 72, 48},
                           {90, 180, 190},  {196, 120, 60}, {200, 70, 90},   {150, 110, 210}, {70, 160, 90}};

// Owns an in-memory surface and a software renderer that draws into it, so no window is needed.
// Check Ready before drawing: the drawing methods use the renderer without testing it.
class Canvas
{
  public:
    // If the surface or the renderer cannot be made, the renderer stays null and Ready returns
    // false; nothing is thrown.
    Canvas(int w, int h) : width(w), height(h)
    {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        // Without blending, the alpha passed to Fill would have no effect and the pale cells of
        // the strip would come out as dark as the first showings.
        if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~Canvas()
    {
        // The renderer goes first because it draws into the surface.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    bool Ready() const { return renderer != nullptr; }
    void Fill(float x, float y, float w, float h, Rgb c, Uint8 alpha = 255)
    {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, alpha);
        const SDL_FRect r{x, y, w, h};
        SDL_RenderFillRectF(renderer, &r);
    }
    void Line(float x0, float y0, float x1, float y1, Rgb c, float thickness)
    {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        // The floor of 1 keeps a zero-length line from dividing by zero below.
        const float len = std::max(1.0f, std::hypot(x1 - x0, y1 - y0));
        const float nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
        // Thickness comes from one-pixel strokes half a pixel apart, close enough to leave no
        // gaps: 3 gives offsets from -1.5 to 1.5, seven strokes.
        for (float t = -thickness / 2; t <= thickness / 2; t += 0.5f)
            SDL_RenderDrawLineF(renderer, x0 + nx * t, y0 + ny * t, x1 + nx * t, y1 + ny * t);
    }
    // Text with its anchor: 0 left, 1 centre, 2 right of x; y is the top.
    void Text(float x, float y, const std::string& text, int size, Rgb c, int anchor = 0, bool bold = false)
    {
        TTF_Font* font = pv::GameFont(size, bold); // the game's fonts live for the whole run
        if (!font || text.empty()) return;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
        if (!s) return;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        // For text 40 wide at x = 100, the left edge is 100, 80 or 60 for anchors 0, 1 and 2.
        const float left = anchor == 0 ? x : anchor == 1 ? x - s->w / 2.0f : x - s->w;
        const SDL_FRect to{left, y, static_cast<float>(s->w), static_cast<float>(s->h)};
        SDL_RenderCopyF(renderer, t, nullptr, &to);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(s);
    }
    bool Save(const std::string& path)
    {
        // Presenting flushes any draw commands the renderer still holds, so the surface is
        // complete before it is written out.
        SDL_RenderPresent(renderer);
        return IMG_SavePNG(surface, path.c_str()) == 0;
    }
    const int width, height;

  private:
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// One level of the report. RunBotReport fills the definition and the mechanics before the bot
// plays, and the summary afterwards; the picture and the table need all of them.
struct Row
{
    int level;
    LevelDefinition definition;
    json summary;
    std::vector<Mechanic> mechanics;
};

// A summary whose movesLeft is not an object has no mean and counts as 0, which puts its point on
// the base line of the chart.
double MeanMovesLeft(const json& summary)
{
    return summary["movesLeft"].is_object() ? summary["movesLeft"]["mean"].get<double>() : 0.0;
}

// Draws the chart above the strip and saves it as a PNG. The rows must not be empty: the title
// reads the first and last, and the step divides by their count. False means that the canvas could
// not be made or the file not written.
bool DrawPicture(const std::vector<Row>& rows, int runs, const std::string& path)
{
    const int n = static_cast<int>(rows.size());
    const float left = 160, right = 110, top = 110, plotHeight = 440;
    const std::vector<std::string>& names = MechanicRows();
    const float stripTop = top + plotHeight + 46, rowHeight = 22;
    // Each level gets at least 18 pixels. The picture stays 1400 wide up to 62 levels; 63 need 160
    // + 110 + 1134 = 1404.
    const int width = std::max(1400, static_cast<int>(left + right + 18.0f * n));
    // With the ten rows of MechanicRows this is 596 + 220 + 90 = 906; the last 90 hold the two
    // lines of the legend.
    const int height = static_cast<int>(stripTop + rowHeight * static_cast<float>(names.size()) + 90);
    Canvas c(width, height);
    if (!c.Ready()) return false;
    const float plotWidth = static_cast<float>(width) - left - right,
                step = plotWidth / static_cast<float>(n);
    c.Fill(0, 0, static_cast<float>(width), static_cast<float>(height), kPaper);
    std::ostringstream title, subtitle;
    title << "Levels " << rows.front().level << " to " << rows.back().level
          << ": how often the bot wins, and with how many moves left";
    subtitle << runs << " runs a level by the greedy bot, through the game itself";
    c.Text(left, 20, title.str(), 30, kInk, 0, true);
    c.Text(left, 58, subtitle.str(), 17, kInk);

    double maxLeft = 5;
    for (const Row& r : rows) maxLeft = std::max(maxLeft, MeanMovesLeft(r.summary));
    // The right axis ends on a multiple of 5: a highest mean of 12.3 gives 15. Starting from 5
    // keeps the scale above zero, since it is divided by below.
    maxLeft = std::ceil(maxLeft / 5) * 5;
    // Both scales share these five grid lines, win rate on the left and moves on the right. The
    // move labels are rounded but the lines are not: a maximum of 15 is labelled 0, 4, 8, 11, 15.
    for (int k = 0; k <= 4; ++k)
    {
        const float y = top + plotHeight - plotHeight * static_cast<float>(k) / 4;
        c.Line(left, y, left + plotWidth, y, kGrid, 1);
        c.Text(left - 10, y - 9, std::to_string(k * 25) + "%", 17, kBar, 2);
        std::ostringstream moves;
        moves << std::lround(maxLeft * k / 4);
        c.Text(left + plotWidth + 10, y - 9, moves.str(), 17, kLine);
    }
    c.Text(left - 10, top - 32, "win rate", 17, kBar, 2, true);
    c.Text(left + plotWidth + 100, top - 32, "moves left", 17, kLine, 2, true);
    float lastX = 0, lastY = 0;
    for (int k = 0; k < n; ++k)
    {
        const Row& r = rows[static_cast<size_t>(k)];
        const float x = left + step * static_cast<float>(k);
        const float rate = static_cast<float>(r.summary["winRate"].get<double>());
        // The bar takes 76% of the step, with a 12% gap on each side. y grows downwards, so a rate
        // of 0.25 starts at 110 + 330 = 440 and is 110 high, ending on the base line at 550.
        c.Fill(x + step * 0.12f, top + plotHeight * (1 - rate), step * 0.76f, plotHeight * rate, kBar);
        // Beyond 30 levels just the first level and the multiples of 5 are numbered, so the labels
        // do not run into each other.
        if (r.level % 5 == 0 || k == 0 || n <= 30)
            c.Text(x + step / 2, top + plotHeight + 8, std::to_string(r.level), 14, kInk, 1);
        // The same plot area, scaled by maxLeft: a mean of 6 with a maximum of 15 lies at 550 -
        // 176 = 374.
        const float y =
            top + plotHeight - plotHeight * static_cast<float>(MeanMovesLeft(r.summary) / maxLeft);
        // The first level has no earlier point to join to.
        if (k > 0) c.Line(lastX, lastY, x + step / 2, y, kLine, 3);
        c.Fill(x + step / 2 - 3, y - 3, 6, 6, kLine);
        lastX = x + step / 2;
        lastY = y;
    }

    // The strip: a cell for each level that shows a row's mechanic, its first showing darker.
    std::map<std::string, std::set<std::string>> seen;
    for (size_t m = 0; m < names.size(); ++m)
    {
        const float y = stripTop + rowHeight * static_cast<float>(m);
        c.Text(left - 10, y + 1, names[m], 14, kInk, 2);
        c.Fill(left, y + rowHeight - 1, plotWidth, 1, kGrid);
    }
    for (int k = 0; k < n; ++k)
    {
        const Row& r = rows[static_cast<size_t>(k)];
        const float x = left + step * static_cast<float>(k);
        std::map<std::string, std::string> labels;
        std::set<std::string> first;
        for (const Mechanic& mech : r.mechanics)
        {
            // What counts as new is the pair of row and label, and seen lasts across the levels,
            // so the rows must be in playing order. If waffle 1 has been shown and waffle 2 comes
            // up, the waffle cell is dark again; a later waffle 2 is pale. One new label is enough
            // to darken the whole cell.
            if (seen[mech.row].insert(mech.label).second) first.insert(mech.row);
            std::string& l = labels[mech.row];
            // Marks of one row are run together without repeats: holes and pass-through give "hp".
            // An empty mark is found in any string, so it adds nothing.
            if (l.find(mech.mark) == std::string::npos) l += mech.mark;
        }
        for (const auto& [row, label] : labels)
        {
            // A row name must be spelled exactly as in MechanicRows. An unknown name would get the
            // index past the end and be drawn below the strip, over the legend.
            const size_t m = static_cast<size_t>(std::find(names.begin(), names.end(), row) - names.begin());
            const float y = stripTop + rowHeight * static_cast<float>(m);
            c.Fill(x + 1, y + 2, step - 2, rowHeight - 5, kRowColours[m % 10], first.count(row) ? 255 : 110);
            // Text goes on the dark cells alone, and two characters are what fits; a third mark is
            // cut off.
            if (first.count(row)) c.Text(x + step / 2, y + 2, label.substr(0, 2), 14, kPaper, 1, true);
        }
    }
    const float foot = stripTop + rowHeight * static_cast<float>(names.size()) + 14;
    c.Text(left, foot, "Bars: the share of runs won. Line: the mean moves left when the targets were met.",
           17, kInk);
    c.Text(left, foot + 26,
           "Strip: the mechanics of each level, darker where one (or a variant: waffle and chocolate layers, "
           "h holes, p pass-through, s supply, a booster's letters) shows for the first time.",
           17, kInk);
    return c.Save(path);
}

// Rounds to a whole percent, halves upwards: 0.375 becomes "38%".
std::string Percent(double share)
{
    std::ostringstream s;
    s << std::lround(share * 100) << "%";
    return s.str();
}

// Writes the report as a Markdown table, one line per level. The seeds in the introduction are an
// inclusive range: seed 1 with 100 runs reads "1 to 100", the same seeds RunBotReport hands out.
bool WriteTable(const std::vector<Row>& rows, int runs, uint64_t seed, const std::string& path)
{
    std::ostringstream md;
    md << "# Difficulty of levels " << rows.front().level << " to " << rows.back().level << "\n\n"
       << "The bot (`plumvale bot`, greedy policy) played each level " << runs << " times, seeds " << seed
       << " to " << seed + static_cast<uint64_t>(runs) - 1
       << ". *Win rate*: the share of runs that met every target within the level's moves. *Moves left*: the "
          "mean "
          "moves left when the targets were met. *Stars*: how the wins split between one, two and three "
          "stars. "
          "Written by `plumvale bot --report`; the picture is `difficulty.png`.\n\n"
       << "| Level | Board | Colours | Moves | Targets | Win rate | Moves left | Stars 1/2/3 | Mechanics |\n"
       << "|---:|---|---:|---:|---|---:|---:|---|---|\n";
    for (const Row& r : rows)
    {
        const LevelDefinition& l = r.definition;
        std::string mechanics;
        for (const Mechanic& m : r.mechanics)
            mechanics += (mechanics.empty() ? "" : ", ") + m.row + (m.label.empty() ? "" : " " + m.label);
        // Indexed by the number of stars; the table prints entries 1 to 3 and passes over entry 0.
        const json& stars = r.summary["stars"];
        std::ostringstream left;
        left << std::fixed << std::setprecision(1) << MeanMovesLeft(r.summary);
        // A level without a win shows a dash, so that it is not mistaken for one won with 0.0
        // moves left.
        md << "| " << r.level << " | " << l.column << " x " << l.row << " | " << l.usingColors.size() << " | "
           << l.moves << " | " << TargetsText(l) << " | " << Percent(r.summary["winRate"].get<double>())
           << " | " << (r.summary["wins"].get<int>() ? left.str() : "–") << " | " << stars[1] << "/"
           << stars[2] << "/" << stars[3] << " | " << mechanics << " |\n";
    }
    return pv::WriteFileAtomically(path, md.str());
}

} // namespace

// Types without a case of their own, NONE among them, come out as "score"; TargetsText therefore
// skips NONE before asking.
const char* TargetWord(TARGET_TYPE t)
{
    switch (t)
    {
        case TARGET_TYPE::COOKIE:
            return "cookies";
        case TARGET_TYPE::MARSHMALLOW:
            return "marshmallow";
        case TARGET_TYPE::WAFFLE:
            return "waffle";
        case TARGET_TYPE::COLLECTIBLE:
            return "collectibles";
        case TARGET_TYPE::COLUMN_ROW_BREAKER:
            return "stripes";
        case TARGET_TYPE::BOMB_BREAKER:
            return "bombs";
        case TARGET_TYPE::X_BREAKER:
            return "X breakers";
        case TARGET_TYPE::CAGE:
            return "cages";
        case TARGET_TYPE::RAINBOW:
            return "rainbows";
        case TARGET_TYPE::GINGERBREAD:
            return "gingerbread";
        case TARGET_TYPE::CHOCOLATE:
            return "chocolate";
        case TARGET_TYPE::ROCK_CANDY:
            return "rock candy";
        default:
            return "score";
    }
}

// The order here is the order of the strip from top to bottom, and the index picks the colour.
// LevelMechanics must use these same names for its rows.
const std::vector<std::string>& MechanicRows()
{
    static const std::vector<std::string> rows = {
        "shape",      "waffle",      "cage",        "marshmallow",     "chocolate",
        "rock candy", "gingerbread", "collectible", "special targets", "booster"};
    return rows;
}

// Collects mechanics from the cells, then the target slots, then the booster levels; the table and
// the JSON list them in that order. The item, waffle and cage layers are indexed like the tile
// layer and must be at least as long.
std::vector<Mechanic> LevelMechanics(const LevelDefinition& l, int number, const int (&beginLevels)[3])
{
    std::vector<Mechanic> out;
    auto add = [&](const std::string& row, const std::string& label, std::string mark = {})
    {
        // Each pair of row and label is kept once, so a board full of holes gives one entry, and a
        // target may name again what the board already showed.
        for (const Mechanic& m : out)
            if (m.row == row && m.label == label) return;
        // "holes" gives "h" and a layer count of 2 gives "2"; an empty label leaves the mark empty
        // too.
        if (mark.empty()) mark = label.substr(0, 1);
        out.push_back({row, label, mark});
    };
    // Only the highest layer count is reported: waffles of 1 and 3 layers on one board give the
    // single entry "waffle 3".
    int waffle = 0, chocolate = 0;
    for (size_t k = 0; k < l.tileLayerData.size(); ++k)
    {
        const TILE_TYPE tile = l.tileLayerData[k];
        const bool storable = tile == TILE_TYPE::LIGHT_TILE || tile == TILE_TYPE::DARD_TILE;
        if (tile == TILE_TYPE::NONE) add("shape", "holes");
        if (tile == TILE_TYPE::PASS_THROUGH) add("shape", "pass-through");
        // Whatever the other layers hold for a cell that is neither a light nor a dark tile is
        // ignored.
        if (!storable) continue;
        const int item = static_cast<int>(l.itemLayerData[k]);
        waffle = std::max(waffle, static_cast<int>(l.waffleLayerData[k]));
        if (l.cageLayerData[k] == CAGE_TYPE::CAGE_1)
            add("cage", item == 2 || Item::IsBreaker(static_cast<ITEM_TYPE>(item)) ? "over specials" : "");
        if (item == 27) add("marshmallow", "");
        // Maps items 35 to 40 to 1 to 6 layers; item 37 counts as 3.
        if (item >= 35 && item <= 40) chocolate = std::max(chocolate, item - 34);
        if (item >= 41 && item <= 47) add("rock candy", "");
        if (item >= 28 && item <= 34) add("gingerbread", "");
        if (item >= 54) add("collectible", "");
    }
    if (waffle) add("waffle", std::to_string(waffle));
    if (chocolate) add("chocolate", std::to_string(chocolate));
    // Targets count even when the board shows nothing of the kind. A marshmallow target gets its
    // own label, "supply", so it is listed beside marshmallows on the board, while gingerbread and
    // collectibles merge with theirs.
    for (int slot = 1; slot <= 4; ++slot) switch (l.TargetType(slot))
        {
            case TARGET_TYPE::MARSHMALLOW:
                add("marshmallow", "supply");
                break;
            case TARGET_TYPE::GINGERBREAD:
                add("gingerbread", "");
                break;
            case TARGET_TYPE::COLLECTIBLE:
                add("collectible", "");
                break;
            case TARGET_TYPE::COLUMN_ROW_BREAKER:
            case TARGET_TYPE::BOMB_BREAKER:
            case TARGET_TYPE::X_BREAKER:
            case TARGET_TYPE::RAINBOW:
                add("special targets", "");
                break;
            default:
                break;
        }
    if (auto it = kBoosterLevels.find(number); it != kBoosterLevels.end())
        add("booster", it->second.name, it->second.mark);
    // In the order in which RunBotReport fills beginLevels: five moves, rainbow, bomb. Change the
    // two together.
    const char* begins[] = {"five moves", "begin rainbow", "begin bomb"};
    const char* marks[] = {"+5", "bR", "bB"};
    // Begin boosters that share a level are each added. Levels left at 0 for lack of tuning match
    // no level but one numbered 0.
    for (int k = 0; k < 3; ++k)
        if (number == beginLevels[k]) add("booster", begins[k], marks[k]);
    return out;
}

// Reads the levels, plays them all in one batch, then summarises and writes. Messages go to err,
// leaving out for the JSON document, which is printed last: if a report file cannot be written the
// status is 1 and no JSON appears.
int RunBotReport(const Options& o, std::ostream& out, std::ostream& err)
{
    // The begin boosters' levels are tuning.
    int beginLevels[3] = {0, 0, 0};
    {
        // The engine lives for this block alone, so the three numbers are copied out before it is
        // destroyed.
        pv::Engine engine;
        MakeLongLivedObjects();
        if (const Configure* tuning = Configure::instance)
        {
            beginLevels[0] = tuning->beginFiveMovesLevel;
            beginLevels[1] = tuning->beginRainbowLevel;
            beginLevels[2] = tuning->beginBombBreakerLevel;
        }
    }
    std::vector<Row> rows;
    std::vector<BotLevel> levels;
    for (int n = o.bot.firstLevel; n <= o.bot.lastLevel; ++n)
    {
        Row r;
        r.level = n;
        // A level that cannot be read is left out of both rows and levels, which keeps their
        // indexes in step; the report goes on with the others.
        if (!ReadDefinition(n, r.definition))
        {
            err << "plumvale: level " << n << " cannot be read: it is not in the report\n";
            continue;
        }
        r.mechanics = LevelMechanics(r.definition, n, beginLevels);
        rows.push_back(std::move(r));
        BotLevel level;
        level.number = n;
        levels.push_back(level);
    }
    if (rows.empty())
    {
        err << "plumvale: no level of " << o.bot.firstLevel << " to " << o.bot.lastLevel << " can be read\n";
        return 1;
    }
    std::vector<BotTask> tasks;
    // Tasks are grouped by level, o.bot.runs of them each, and each level gets the same seeds. The
    // slicing of the results below depends on this grouping.
    for (size_t k = 0; k < levels.size(); ++k)
        for (int r = 0; r < o.bot.runs; ++r) tasks.push_back({k, o.seed + static_cast<uint64_t>(r)});
    BotPolicy::Kind policy = BotPolicy::Kind::Greedy;
    BotPolicy::KindFromName(o.bot.policy, policy);
    std::string failure;
    const std::vector<BotRun> runs = PlayBotRuns(levels, tasks, policy, HelpOf(o), o.bot.jobs, err, failure);
    if (!failure.empty())
    {
        err << "plumvale: " << failure << "\n";
        return 1;
    }
    json all = json::array();
    for (size_t k = 0; k < levels.size(); ++k)
    {
        // The results are taken to be in task order: with 100 runs a level, the level at index 2
        // owns runs 200 to 299.
        const auto first = runs.begin() + static_cast<std::ptrdiff_t>(k * static_cast<size_t>(o.bot.runs));
        rows[k].summary =
            SummariseBotRuns(levels[k], std::vector<BotRun>(first, first + o.bot.runs), o.bot.moves);
        json mechanics = json::array();
        for (const Mechanic& m : rows[k].mechanics)
            mechanics.push_back(m.label.empty() ? m.row : m.row + " " + m.label);
        // Must be set before the summary is copied into all, or the mechanics would be absent from
        // the JSON.
        rows[k].summary["mechanics"] = mechanics;
        all.push_back(rows[k].summary);
    }
    json doc = {{"levels", all}, {"seed", o.seed}, {"policy", o.bot.policy}};
    if (o.bot.report)
    {
        std::error_code ec;
        // The overload with an error code does not throw; a folder that could not be made shows up
        // as a failed write of the picture.
        std::filesystem::create_directories(*o.bot.report, ec);
        const std::string png = *o.bot.report + "/difficulty.png", md = *o.bot.report + "/difficulty.md";
        if (!DrawPicture(rows, o.bot.runs, png))
        {
            err << "plumvale: cannot write " << png << ": " << SDL_GetError() << "\n";
            return 1;
        }
        if (!WriteTable(rows, o.bot.runs, o.seed, md))
        {
            err << "plumvale: cannot write " << md << "\n";
            return 1;
        }
        err << "plumvale bot: wrote " << png << " and " << md << "\n";
    }
    out << doc.dump(1) << "\n";
    return 0;
}

} // namespace plumvale
