// The layout of every screen and dialog the game reaches from outside, read from `sim --dump ui`
// over a list of routes (a scene and the presses, taps and waits that lead on from it): the map
// and each dialog a button of the map opens, and each dialog a button of those opens; the level
// popups of every level file, also with a rich player's numbers; play with its target intro
// (open, and shrinking away), the pause, the win, rate and lose popups. On each screen:
//
//   banner   nothing that takes a tap (a button, a panel) lies in the strip along the bottom kept
//            for the advert banner, but the banner, dimming backdrops over the whole screen, and
//            the dragged map strip, whose buttons scroll out from under it; nor does the board;
//   popups   nothing that takes a tap is drawn over a dialog's panel but the dialog's own (a
//            dialog opened over it dims it first);
//   strip    a control that stands still over the dragged map strip, in the columns where its
//            buttons run, stands on a backing across the screen, so they pass out of sight
//            under it and never take its taps;
//   board    no control outside a dialog lies over the board;
//   frames   a text's letters (the dump's "extent") lie inside its frame: the picture of the
//            nearest object above it that holds its anchor, else the smallest picture drawn
//            before it among its and its parents' siblings that does, else the screen; and they
//            run into nothing drawn over that frame in the same layer (another text, a picture
//            not under the text, a button); a text that a panel drawn later covers whole is
//            out of sight.
//
// Dialogs that others build are found by the same crawl, so the rules hold for them too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "progress/GameData.h"
#include "support/Boards.h"
#include "support/Command.h"
#include "support/Paths.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

constexpr double kWidth = 720, kHeight = 1280;
constexpr double kBannerStrip = 100; // the banner's height, when no banner is shown to read it from
constexpr double kSlack = 1.5;       // rounding of rectangles
constexpr double kTextSlack = 2;     // letters that touch

struct Box
{
    double x = 0, y = 0, w = 0, h = 0;
    static Box Of(const json& a)
    {
        return {a[0].get<double>(), a[1].get<double>(), a[2].get<double>(), a[3].get<double>()};
    }
    double Right() const { return x + w; }
    double Bottom() const { return y + h; }
    bool Overlaps(const Box& o, double slack = kSlack) const
    {
        return std::min(Right(), o.Right()) - std::max(x, o.x) > slack &&
               std::min(Bottom(), o.Bottom()) - std::max(y, o.y) > slack;
    }
    bool Within(const Box& o, double slack = kSlack) const
    {
        return x >= o.x - slack && y >= o.y - slack && Right() <= o.Right() + slack &&
               Bottom() <= o.Bottom() + slack;
    }
    bool Holds(double px, double py) const { return px >= x && px <= Right() && py >= y && py <= Bottom(); }
    bool ColumnsMeet(const Box& o) const { return std::min(Right(), o.Right()) - std::max(x, o.x) > kSlack; }
    double Area() const { return w * h; }
};

std::ostream& operator<<(std::ostream& s, const Box& b)
{
    return s << "[" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "]";
}

bool Under(const std::string& path, const std::string& prefix)
{
    return path == prefix || (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
                              path[prefix.size()] == '/');
}

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string RootOf(const std::string& path)
{
    return path.substr(0, path.find('/'));
}

// One object of the dump, with what the rules ask of it.
struct Thing
{
    size_t order = 0;
    std::string name, path;
    Box rect;
    std::optional<Box> extent;
    bool text = false, interactable = false, blocks = false, scrolls = false, turned = false;
    bool Solid() const { return interactable || blocks; }
    bool Backdrop() const
    {
        return rect.x <= 0.5 && rect.y <= 0.5 && rect.w >= kWidth - 1 && rect.h >= kHeight - 1;
    }
    double AnchorX() const { return rect.x + rect.w / 2; }
    double AnchorY() const { return rect.y + rect.h / 2; }
};

class Screen
{
  public:
    explicit Screen(const json& ui)
    {
        for (const json& o : ui["objects"])
        {
            Thing t;
            t.order = things.size();
            t.name = o["name"];
            t.path = o["path"];
            t.rect = Box::Of(o["rect"]);
            t.text = o.contains("text");
            if (o.contains("extent")) t.extent = Box::Of(o["extent"]);
            t.interactable = o.value("interactable", false);
            t.blocks = o.value("raycastTarget", false);
            t.scrolls = o.value("scrolls", false);
            t.turned = o.contains("rotation");
            byPath.emplace(t.path, things.size());
            things.push_back(std::move(t));
        }
        if (ui.contains("board")) board = Box::Of(ui["board"]);
        // A dialog is the object its name is; its path is where that name first appears.
        for (const json& name : ui["popups"])
            for (const Thing& t : things)
            {
                const std::string& p = t.path;
                const std::string n = "/" + name.get<std::string>();
                const size_t at = p.find(n);
                if (at == std::string::npos || (at + n.size() < p.size() && p[at + n.size()] != '/'))
                    continue;
                const std::string dialog = p.substr(0, at + n.size());
                if (std::find(dialogs.begin(), dialogs.end(), dialog) == dialogs.end())
                    dialogs.push_back(dialog);
            }
        for (const Thing& t : things)
            if (t.name == "HouseBanner") banner = t.path;
        const double height = banner.empty() ? kBannerStrip : things[byPath[banner]].rect.h;
        strip = {0, kHeight - height, kWidth, height};
    }

    std::vector<std::string> Clashes() const
    {
        std::vector<std::string> found;
        Banner(found);
        Popups(found);
        Strip(found);
        BoardClear(found);
        Frames(found);
        return found;
    }

    // Names of the buttons a press could reach: interactable, standing still, outside the banner,
    // unique, and (when inside is given) inside that dialog.
    std::vector<std::string> Buttons(const std::string& inside = {}) const
    {
        std::map<std::string, int> count;
        for (const Thing& t : things) ++count[t.name];
        std::vector<std::string> names;
        for (const Thing& t : things)
            if (t.interactable && !t.scrolls && !InBanner(t) && count[t.name] == 1 && !t.Backdrop() &&
                (inside.empty() || Under(t.path, inside)))
                names.push_back(t.name);
        return names;
    }

    const std::vector<std::string>& Dialogs() const { return dialogs; }
    const Thing* Find(const std::string& path) const
    {
        auto it = byPath.find(path);
        return it == byPath.end() ? nullptr : &things[it->second];
    }

  private:
    bool InBanner(const Thing& t) const { return !banner.empty() && Under(t.path, banner); }

    // The innermost dialog an object belongs to, or its root.
    std::string Layer(const Thing& t) const
    {
        std::string best = RootOf(t.path);
        for (const std::string& d : dialogs)
            if (Under(t.path, d) && d.size() > best.size()) best = d;
        return best;
    }
    bool InDialog(const Thing& t) const { return Layer(t) != RootOf(t.path); }

    void Banner(std::vector<std::string>& found) const
    {
        for (const Thing& t : things)
            if (t.Solid() && !t.Backdrop() && !InBanner(t) && !t.scrolls && t.rect.Overlaps(strip))
                found.push_back("in the banner's strip: " + t.path);
        if (board && board->Overlaps(strip)) found.push_back("the board lies in the banner's strip");
    }

    void Popups(std::vector<std::string>& found) const
    {
        for (const std::string& d : dialogs)
        {
            std::vector<const Thing*> panels;
            size_t last = 0;
            bool any = false;
            for (const Thing& t : things)
                if (Under(t.path, d))
                {
                    any = true;
                    last = std::max(last, t.order);
                    if (t.blocks && !t.interactable) panels.push_back(&t);
                }
            if (!any) continue;
            for (size_t k = last + 1; k < things.size(); ++k)
            {
                const Thing& x = things[k];
                if (RootOf(x.path) != RootOf(d)) continue;
                if (x.Backdrop()) break; // a dialog over this one dims it
                if (!x.Solid()) continue;
                for (const Thing* p : panels)
                    if (x.rect.Overlaps(p->rect))
                        found.push_back("over the panel " + p->path + ": " + x.path);
            }
        }
    }

    void Strip(std::vector<std::string>& found) const
    {
        std::vector<const Thing*> scrolled;
        for (const Thing& t : things)
            if (t.scrolls && t.interactable) scrolled.push_back(&t);
        if (scrolled.empty()) return;
        const size_t lastScrolled = scrolled.back()->order;
        const std::string root = RootOf(scrolled.front()->path);
        for (const Thing& f : things)
        {
            if (!f.interactable || f.scrolls || f.Backdrop() || InDialog(f) || InBanner(f) ||
                RootOf(f.path) != root)
                continue;
            const bool meets = std::any_of(scrolled.begin(), scrolled.end(),
                                           [&](const Thing* s) { return f.rect.ColumnsMeet(s->rect); });
            if (!meets) continue;
            const bool backed = std::any_of(things.begin(), things.end(),
                                            [&](const Thing& b)
                                            {
                                                return b.blocks && !b.scrolls && !b.Backdrop() &&
                                                       !InDialog(b) && b.order > lastScrolled &&
                                                       b.rect.x <= 0.5 && b.rect.Right() >= kWidth - 0.5 &&
                                                       f.rect.Within(b.rect);
                                            });
            if (!backed) found.push_back("over the dragged strip with no backing under it: " + f.path);
        }
    }

    void BoardClear(std::vector<std::string>& found) const
    {
        if (!board) return;
        for (const Thing& t : things)
            if (t.Solid() && !t.Backdrop() && !InDialog(t) && !InBanner(t) && t.rect.Overlaps(*board))
                found.push_back("over the board: " + t.path);
    }

    // The frame of a text, or null for the screen.
    const Thing* FrameOf(const Thing& t) const
    {
        const double ax = t.AnchorX(), ay = t.AnchorY();
        for (std::string up = ParentOf(t.path); !up.empty(); up = ParentOf(up))
            if (const Thing* c = Find(up); c && !c->text && c->rect.Holds(ax, ay)) return c;
        const Thing* best = nullptr;
        const std::string parent = ParentOf(t.path), layer = Layer(t);
        for (size_t k = 0; k < t.order; ++k)
        {
            const Thing& c = things[k];
            if (c.text || c.turned || c.Backdrop() || Layer(c) != layer || !Under(parent, ParentOf(c.path)) ||
                !c.rect.Holds(ax, ay))
                continue;
            if (!best || c.rect.Area() < best->rect.Area()) best = &c;
        }
        return best;
    }

    // A panel drawn later in the text's layer covers the text whole: nobody sees it.
    bool Hidden(const Thing& t) const
    {
        const std::string layer = Layer(t);
        for (size_t k = t.order + 1; k < things.size(); ++k)
            if (const Thing& x = things[k];
                x.blocks && !x.text && !x.Backdrop() && Layer(x) == layer && t.extent->Within(x.rect, 0))
                return true;
        return false;
    }

    void Frames(std::vector<std::string>& found) const
    {
        for (const Thing& t : things)
        {
            if (!t.extent || t.turned || Hidden(t)) continue;
            const Box& letters = *t.extent;
            const Thing* frame = FrameOf(t);
            const Box room = frame ? frame->rect : Box{0, 0, kWidth, kHeight};
            std::ostringstream where;
            where << letters << " in " << room;
            if (!letters.Within(room))
                found.push_back("outside its frame " + (frame ? frame->path : std::string("(the screen)")) +
                                ": " + t.path + " " + where.str());
            const std::string layer = Layer(t);
            for (size_t k = frame ? frame->order + 1 : 0; k < things.size(); ++k)
            {
                const Thing& x = things[k];
                if (&x == &t || &x == frame || x.Backdrop() || x.turned || Layer(x) != layer ||
                    RootOf(x.path) != RootOf(t.path) || Under(t.path, x.path) || x.scrolls != t.scrolls)
                    continue;
                if (x.text && (x.order < t.order || !x.extent)) continue; // each pair of texts once
                if (!frame && !x.text && !x.interactable) continue;       // on the screen: texts and buttons
                const Box other = x.text ? *x.extent : x.rect;
                if (!x.text && other.Holds(t.AnchorX(), t.AnchorY())) continue; // a picture under the text
                if (letters.Overlaps(other, kTextSlack))
                    found.push_back("text " + t.path + " runs into " + x.path);
            }
        }
    }

    std::vector<Thing> things;
    std::map<std::string, size_t> byPath;
    std::vector<std::string> dialogs;
    std::optional<Box> board;
    std::string banner;
    Box strip;
};

class Layout : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("plumvale-layout-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        PrepareRichPlayer(dir / "rich");
        WriteLevels();
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    // A player far into the game: every coin the counters must show, ten levels open and won with
    // three stars, and stocks of begin boosters (none of the first, so its purchase popup opens).
    static void PrepareRichPlayer(const fs::path& data)
    {
        fs::create_directories(data);
        pv::EngineOptions options;
        options.dataDir = data.string();
        pv::Engine engine(options);
        auto* player = pv::GameObject::Create("GameData")->AddComponent<GameData>();
        engine.Step();
        player->SavePlayerCoin(999999);
        player->SaveOpendedLevel(10);
        for (int n = 1; n < 10; ++n) player->SaveLevelStatistics(n, 987654, 3);
        player->SaveBeginRainbow(99);
        player->SaveBeginBombBreaker(7);
    }

    // Levels that end at once: won on the last move (with no star, and level 10 for the rate
    // popup), and lost.
    static void WriteLevels()
    {
        LevelText won = WonByOneMove();
        won.properties["score_1_star"] = "100000";
        won.properties["score_2_star"] = "200000";
        won.properties["score_3_star"] = "300000";
        won.properties["target_text"] = "Collect three blue cookies";
        std::ofstream(dir / "won.json") << won.Build();
        fs::create_directories(dir / "rate");
        std::ofstream(dir / "rate" / "10.json") << won.Build();
        LevelText lost = won;
        lost.properties["target_1"] = "2,30,1";
        std::ofstream(dir / "lost.json") << lost.Build();
    }

    // A copy of the rich player's folder for one run, so runs never see each other's saves.
    static std::string RichCopy()
    {
        static int copies = 0;
        const fs::path copy = dir / ("rich-" + std::to_string(++copies));
        fs::copy(dir / "rich", copy, fs::copy_options::recursive);
        return copy.string();
    }

    // Runs a route and returns its screen, once what its last press set moving has come to rest
    // (a route that counts frames is read at its last frame); a route that fails fails the test.
    static std::optional<Screen> Visit(const std::string& route)
    {
        const bool counted = route.find("--frames") != std::string::npos;
        const CommandOutcome r = RunPlumvale("sim " + route + (counted ? "" : " --wait 1") + " --dump ui");
        EXPECT_EQ(r.status, 0) << route << "\n" << r.err;
        if (r.status != 0) return std::nullopt;
        return Screen(json::parse(r.out)["ui"]);
    }

    // Checks a route's screen and returns it.
    static std::optional<Screen> Check(const std::string& route)
    {
        std::optional<Screen> s = Visit(route);
        if (!s) return s;
        for (const std::string& clash : s->Clashes()) ADD_FAILURE() << route << "\n  " << clash;
        return s;
    }

    // Checks a route, then each route one press further on every button it shows, and, where
    // that opens a dialog, every button of that dialog.
    static void Crawl(const std::string& route, int depth)
    {
        std::optional<Screen> s = Check(route);
        if (!s || depth == 0) return;
        const std::vector<std::string> before = s->Dialogs();
        const std::string inside = before.empty() ? std::string() : before.back();
        for (const std::string& button : s->Buttons(inside))
        {
            const std::string next = route + " --press " + button;
            std::optional<Screen> after = Check(next);
            if (!after || depth < 2) continue;
            const std::vector<std::string>& now = after->Dialogs();
            if (now.empty() || std::find(before.begin(), before.end(), now.back()) != before.end()) continue;
            for (const std::string& inner : after->Buttons(now.back())) Check(next + " --press " + inner);
        }
    }

    static std::string Centre(const Screen& s, const std::string& path)
    {
        const Thing* t = s.Find(path);
        if (!t) return "0,0";
        return std::to_string(t->AnchorX()) + "," + std::to_string(t->AnchorY());
    }

    static inline fs::path dir;
};

const std::string kMap = "--scene start --press Background";

TEST_F(Layout, TheStartScreenTheMapAndEveryDialogItsButtonsOpen)
{
    Check("--scene start");
    Crawl(kMap, 2);
    Crawl("--data-dir " + RichCopy() + " " + kMap, 2);
}

TEST_F(Layout, TheLevelPopupsAndWhatTheirButtonsOpen)
{
    Crawl(kMap + " --tap 360,640", 1);
    const std::optional<Screen> map = Visit(kMap);
    ASSERT_TRUE(map);
    Crawl(kMap + " --tap " + Centre(*map, "Canvas/ScrollView/Content/Classic/ClassicButton/Button"), 1);
    // Every level file's goal, with the boosters a player that far has; replaying from the pause
    // brings the map back with the level's popup open.
    for (int n = 1; n <= 10; ++n)
    {
        ASSERT_TRUE(fs::exists(SourceDir() + "/assets/Levels/" + std::to_string(n) + ".json")) << n;
        Crawl("--data-dir " + RichCopy() + " --level " + std::to_string(n) +
                  " --press SettingsButton --press ReplayButton --wait 1.5",
              n == 10 ? 1 : 0);
    }
}

TEST_F(Layout, TheMapAfterALevelShowsTheCountdownAndTheWayBackToTheCurrentLevel)
{
    const std::string rich = "--data-dir " + RichCopy();
    const std::optional<Screen> map = Visit(rich + " " + kMap);
    ASSERT_TRUE(map);
    // A life spent: the countdown, on the map and in the lives popup.
    const std::string back = rich + " " + kMap + " --tap " +
                             Centre(*map, "Canvas/ScrollView/Content/Levels/Level 10/Button") +
                             " --press PlayButton --press SettingsButton --press MapButton";
    Check(back);
    Check(back + " --press Pill");
    // Back from level 1 with level 10 current: the map shows level 1, and the arrow to level 10.
    const std::optional<Screen> away = Check(rich + " --level 1 --press SettingsButton --press MapButton");
    ASSERT_TRUE(away);
    const Thing* arrow = away->Find("Canvas/Hud/FoundTarget");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->interactable);
}

TEST_F(Layout, PlayWithItsTargetIntroPauseAndEndings)
{
    for (int n = 1; n <= 10; ++n) Check("--level " + std::to_string(n) + " --frames 75"); // the intro, open
    Check("--level 9 --frames 104"); // the intro shrinking away: no letters left behind
    Check("--level 9 --frames 110");
    Check("--level-file " + SourceDir() + "/assets/Levels/Classic/C2.json"); // a board of ten rows
    Crawl("--level 1 --press SettingsButton", 1);
    // The endings and where their buttons lead, also for a player with every coin.
    Crawl("--level-file " + (dir / "won.json").string() + " --move 5:TOP --wait 4", 1);
    Crawl("--level-file " + (dir / "rate" / "10.json").string() + " --move 5:TOP --wait 4", 1);
    Crawl("--level-file " + (dir / "lost.json").string() + " --move 5:TOP", 1);
    Crawl("--data-dir " + RichCopy() + " --level-file " + (dir / "lost.json").string() + " --move 5:TOP", 1);
}

// The rules themselves, on small screens made up for them.
TEST(LayoutRules, EachRuleFindsItsClash)
{
    auto object = [](const std::string& path, Box r, json extra = json::object())
    {
        json o = {{"name", path.substr(path.rfind('/') + 1)},
                  {"path", path},
                  {"rect", {r.x, r.y, r.w, r.h}},
                  {"interactable", false}};
        o.update(extra);
        return o;
    };
    const json button = {{"interactable", true}, {"raycastTarget", true}};
    auto clashes = [](json objects, json popups = json::array(), json board = nullptr)
    {
        json ui = {{"objects", std::move(objects)}, {"popups", std::move(popups)}};
        if (!board.is_null()) ui["board"] = board;
        return Screen(ui).Clashes();
    };

    // A button in the banner's strip; a backdrop over the whole screen is no clash.
    EXPECT_EQ(clashes({object("Canvas/Arrow", {600, 1200, 96, 96}, button),
                       object("Canvas/PopupBackground", {0, 0, 720, 1280}, {{"raycastTarget", true}})})
                  .size(),
              1u);
    // A dialog's panel under the strip, and a button drawn over a dialog's panel.
    EXPECT_EQ(clashes({object("Canvas/D(Clone)/Panel", {60, 200, 600, 1000}, {{"raycastTarget", true}}),
                       object("Canvas/Hud/Toast", {100, 300, 80, 80}, button)},
                      {"D(Clone)"})
                  .size(),
              2u);
    // A counter over the dragged strip stands on a backing across the screen, or it clashes.
    const json level = object("Canvas/View/Content/Level/Button", {300, 40, 118, 118},
                              {{"interactable", true}, {"scrolls", true}});
    const json counter = object("Canvas/Hud/Pill", {280, 20, 170, 66}, button);
    EXPECT_EQ(clashes({level, counter}).size(), 1u);
    EXPECT_TRUE(clashes({level, object("Canvas/Hud/Backing", {-20, -30, 760, 160}, {{"raycastTarget", true}}),
                         counter})
                    .empty());
    // A button over the board.
    EXPECT_EQ(
        clashes({object("Canvas/Settings", {12, 1000, 84, 90}, button)}, json::array(), {14, 374, 691, 691})
            .size(),
        1u);
    // Letters past their frame, and letters running into a picture drawn over the frame.
    const json frame = object("Canvas/D(Clone)/Panel", {60, 200, 600, 600}, {{"raycastTarget", true}});
    EXPECT_EQ(clashes({frame, object("Canvas/D(Clone)/Goal", {100, 300, 520, 32},
                                     {{"text", "a long goal"}, {"extent", {40, 290, 640, 60}}})},
                      {"D(Clone)"})
                  .size(),
              1u);
    EXPECT_EQ(clashes({frame, object("Canvas/D(Clone)/Cake", {260, 200, 200, 200}),
                       object("Canvas/D(Clone)/Goal", {100, 400, 520, 32},
                              {{"text", "a long goal"}, {"extent", {110, 380, 500, 60}}})},
                      {"D(Clone)"})
                  .size(),
              1u);
    // A frame shrunk to nothing (a dialog closing) leaves no room for letters.
    EXPECT_EQ(clashes({object("Canvas/D(Clone)/Panel", {360, 590, 0, 0}, {{"raycastTarget", true}}),
                       object("Canvas/D(Clone)/Goal", {360, 590, 0, 0},
                              {{"text", "goal"}, {"extent", {357, 588, 6, 4}}})},
                      {"D(Clone)"})
                  .size(),
              1u);
}

} // namespace
