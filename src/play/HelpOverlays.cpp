// HelpOverlays.cpp: what each tutorial step says and shows, and how its overlay is laid out.
//
// Kinds of step:
//   Intro       the shade over everything, the words, Next (and Skip); the board waits.
//   Guided      the shade with a lit window over the two cells of the guided swap and the glove
//               making the swap; only that swap is taken (match/Swap.cpp asks Help::Guided).
//   Booster     the shade with a lit window over the booster's button, an arrow bobbing over it.
//   BoosterUse  after the booster's button: words at the top, the board is free to tap.
//   Lesson      words at the top while the player plays on; the first swap takes them away.
//   Begin       on the map: an arrow over a begin booster of the level popup, and the words.
// All places are in the interface's units: the origin at the centre of the 720 x 1280 screen,
// y up (HelpPopup::Place keeps the overlay there wherever the help object stands).
#include "play/HelpOverlays.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "board/Board.h"
#include "board/Help.h"
#include "board/HelpPopup.h"
#include "board/Item.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "platform/GameObject.h"
#include "platform/Pictures.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "presentation/Dialogs.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

enum class Kind
{
    Intro,
    Guided,
    Booster,
    BoosterUse,
    Lesson,
    Begin,
};

// What the arrow of a lesson points at.
enum class Point
{
    None,
    Targets, // the target panel under the top bar
    Board,   // the board in general
};

struct Step
{
    int level;
    int step; // 0: the begin step of the map
    Kind kind;
    const char* title;
    const char* text;
    // A small picture of pieces: rows of the level files' piece letters (b g o p r y, with | a
    // column, - a row, @ a bomb and x an X breaker; * the rainbow; . nothing), or a picture path
    // after a slash; then, after the arrow, what they make.
    std::vector<std::string> figure;
    std::string makes;
    Point point;

    Step(int level_, int step_, Kind kind_, const char* title_, const char* text_,
         std::vector<std::string> figure_ = {}, std::string makes_ = {}, Point point_ = Point::None)
        : level(level_), step(step_), kind(kind_), title(title_), text(text_), figure(std::move(figure_)),
          makes(std::move(makes_)), point(point_)
    {
    }
};

// The levels 1 to 6 are built around their guided swaps (tools/levels/descriptions); the later
// steps only point at a booster's button or at the board in general, so they hold whatever those
// levels become.
const std::vector<Step>& Steps()
{
    static const std::vector<Step> steps = {
        Step(1, 1, Kind::Intro, "Welcome!",
             "Swap two cookies side by side to line up three of a kind. A line of three is cleared!",
             {"r r r"}),
        Step(1, 2, Kind::Guided, "Make a line", "Drag the red cookie down beside the other two reds."),
        Step(1, 3, Kind::Lesson, "Your goal", "Collect the cookies shown here before your moves run out.", {},
             {}, Point::Targets),
        Step(2, 1, Kind::Guided, "Four in a line", "Line up four blue cookies to make a striped cookie!",
             {"b b b b"}, "b|"),
        Step(2, 2, Kind::Guided, "Set it off",
             "Line the striped cookie up with two blues: it clears its whole column!"),
        Step(2, 3, Kind::Lesson, "Striped cookies",
             "They clear a whole row or column. Set off three of them!", {"b- b|"}, {}, Point::Targets),
        Step(3, 1, Kind::Guided, "A T shape",
             "Cookies in a T or a plus make an X breaker. Drag the green cookie down!", {"gx"}),
        Step(3, 2, Kind::Guided, "Both diagonals", "Line up the X breaker: it clears both of its diagonals!"),
        Step(3, 3, Kind::Guided, "Five in a line",
             "Five in a line make a rainbow ball. Drag the purple cookie down!", {"p p p p p"}, "*"),
        Step(3, 4, Kind::Guided, "The rainbow ball",
             "Swap the rainbow ball with a cookie: every cookie of that colour is cleared!"),
        Step(3, 5, Kind::Lesson, "Well done!", "Now clear the pieces shown here to win.", {}, {},
             Point::Targets),
        Step(4, 1, Kind::Guided, "Two stripes",
             "Swap two striped cookies together: they clear a row and a column!", {"b| r-"}),
        Step(4, 2, Kind::Guided, "Stripe and bomb",
             "Swap the striped cookie with the bomb: it grows huge and clears three rows!", {"o- g@"}),
        Step(4, 3, Kind::Lesson, "Your turn",
             "Special pieces swapped together make the biggest blasts. Clear the pieces shown here!", {}, {},
             Point::Targets),
        Step(5, 1, Kind::Guided, "Rainbow and stripe",
             "Swap the rainbow ball with the striped cookie: every yellow cookie turns striped and goes off!",
             {"* y|"}),
        Step(5, 2, Kind::Lesson, "Great!", "Swap special pieces together to clear the pieces shown here.", {},
             {}, Point::Targets),
        Step(6, 1, Kind::Guided, "Bomb and X",
             "Swap the bomb with the X breaker: they blast a square and both diagonals!", {"r@ px"}),
        Step(7, 1, Kind::Booster, "A booster!",
             "The mallet clears any one piece you choose, and costs no move. Tap it!",
             {"/UI/booster_single"}),
        Step(7, 2, Kind::BoosterUse, "Pick a piece", "Now tap the piece you want to clear.", {}, {},
             Point::Board),
        Step(9, 1, Kind::Lesson, "Chocolate and rock candy",
             "Chocolate loses a layer when a cookie beside it is cleared. Rock candy breaks beside a cookie "
             "of its colour.",
             {"/Prefabs/Items/chocolate_2 /Prefabs/Items/rock_candy_4"}, {}, Point::Targets),
        Step(12, 1, Kind::Booster, "The rolling pin", "This booster clears a whole row. Tap it!",
             {"/UI/booster_row"}),
        Step(12, 2, Kind::BoosterUse, "Pick a row", "Now tap a piece: its whole row is cleared.", {}, {},
             Point::Board),
        Step(13, 1, Kind::Intro, "Bomb breakers",
             "Cookies in an L make a bomb breaker. Set it off to blast the pieces around it!",
             {"o o o", ". . o", ". . o"}, "o@"),
        Step(13, 2, Kind::Lesson, "Look ahead",
             "Before you swap, look for five in a line, a T or an L: the bigger the shape, the better the "
             "piece."),
        Step(15, 1, Kind::Booster, "Down the column", "This booster clears a whole column. Tap it!",
             {"/UI/booster_column"}),
        Step(15, 2, Kind::BoosterUse, "Pick a column", "Now tap a piece: its whole column is cleared.", {},
             {}, Point::Board),
        Step(16, 1, Kind::Lesson, "Cascades",
             "Cookies that fall in can make new lines, and every cascade scores more than the one before!"),
        Step(18, 1, Kind::Booster, "The lollipop", "This booster clears every cookie of one colour. Tap it!",
             {"/UI/booster_rainbow"}),
        Step(18, 2, Kind::BoosterUse, "Pick a colour",
             "Now tap a cookie: every cookie of its colour is cleared.", {}, {}, Point::Board),
        Step(25, 1, Kind::Booster, "The oven", "The oven swaps any two pieces, even far apart. Tap it!",
             {"/UI/booster_oven"}),
        Step(25, 2, Kind::BoosterUse, "Pick two pieces", "Now tap two pieces to swap them.", {}, {},
             Point::Board),
        Step(
            31, 1, Kind::Lesson, "Stars",
            "The bar fills as you score: pass each mark for a star. Stars earn coins!",
            {"/Prefabs/PlayScene/UI/StarGold /Prefabs/PlayScene/UI/StarGold /Prefabs/PlayScene/UI/StarGold"}),
        Step(61, 1, Kind::Lesson, "Double rainbow",
             "Swap two rainbow balls together to clear the whole board!", {"* *"}),
        Step(76, 1, Kind::Lesson, "Stripe and X",
             "Swap a striped cookie with an X breaker: a row, a column and both diagonals are cleared!",
             {"b| gx"}),
        Step(10, 0, Kind::Begin, "Begin boosters",
             "Before you play, tap +5 to start the level with five more moves."),
        Step(20, 0, Kind::Begin, "A rainbow start",
             "Tap the rainbow ball to start the level with one on the board."),
        Step(23, 0, Kind::Begin, "A bomb start",
             "Tap the bomb to start the level with a bomb breaker on the board."),
    };
    return steps;
}

// The booster whose button the bar puts the help object over on its first level, and the begin
// booster of the level popup each begin step points at.
std::string ButtonOf(int level)
{
    switch (level)
    {
        case 7:
            return "SingleBooster";
        case 12:
            return "RowBooster";
        case 15:
            return "ColumnBooster";
        case 18:
            return "RainbowBooster";
        case 25:
            return "OvenBooster";
        case 10:
            return "BeginBooster1";
        case 20:
            return "BeginBooster2";
        case 23:
            return "BeginBooster3";
        default:
            return {};
    }
}

// ---- pictures --------------------------------------------------------------------------------

const Color kShade = Color::Rgb8(42, 20, 10, 0.66f);
constexpr float kScreenW = kReferenceWidth, kScreenH = kReferenceHeight;

// The glove's fingertip in its 100 x 124 picture (tools/art/make_help_art.py).
constexpr Vector2 kHandSize{100, 124};
constexpr Vector2 kFingertip{30, 7};
constexpr float kArrowSize = 84;

std::string N(float v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

// A box in interface units: its centre and size.
struct Box
{
    Vector2 centre, size;
    float Left() const { return centre.x - size.x / 2; }
    float Right() const { return centre.x + size.x / 2; }
    float Top() const { return centre.y + size.y / 2; }
    float Bottom() const { return centre.y - size.y / 2; }
    Box Grown(float by) const { return {centre, {size.x + 2 * by, size.y + 2 * by}}; }
    static Box Around(Box a, Box b)
    {
        const float l = std::min(a.Left(), b.Left()), r = std::max(a.Right(), b.Right());
        const float t = std::max(a.Top(), b.Top()), d = std::min(a.Bottom(), b.Bottom());
        return {{(l + r) / 2, (t + d) / 2}, {r - l, t - d}};
    }
};

// A closed outline with each corner rounded by a quadratic through it (the loader reads no arcs),
// as path data; points in picture units (y down).
std::string RoundedOutline(const std::vector<Vector2>& points, float radius)
{
    std::string d;
    const size_t n = points.size();
    for (size_t k = 0; k < n; ++k)
    {
        const Vector2 p0 = points[(k + n - 1) % n], p1 = points[k], p2 = points[(k + 1) % n];
        const float r = std::min({radius, (p0 - p1).Length() / 2, (p2 - p1).Length() / 2});
        const Vector2 a = p1 + (p0 - p1) * (r / (p0 - p1).Length()),
                      b = p1 + (p2 - p1) * (r / (p2 - p1).Length());
        d += (d.empty() ? "M" : " L") + N(a.x) + " " + N(a.y) + " Q" + N(p1.x) + " " + N(p1.y) + " " +
             N(b.x) + " " + N(b.y);
    }
    return d + " Z";
}

std::vector<Vector2> Corners(float x, float y, float w, float h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// Picture units of the full-screen shade (top-left origin, y down) from interface units.
Vector2 ToPicture(Vector2 ui)
{
    return {ui.x + kScreenW / 2, kScreenH / 2 - ui.y};
}

// The outline of a group of cells of one grid (each cell's box; they share edges), grown by
// `grow`, in picture units, clockwise on the screen.
std::vector<Vector2> OutlineOfCells(const std::vector<Box>& cells, float grow)
{
    if (cells.empty()) return {};
    const float side = cells[0].size.x;
    const Vector2 origin = ToPicture({cells[0].Left(), cells[0].Top()});
    // Cells by grid place relative to the first one.
    std::vector<std::pair<int, int>> grid;
    for (const Box& c : cells)
    {
        const Vector2 p = ToPicture({c.Left(), c.Top()}) - origin;
        grid.push_back(
            {static_cast<int>(std::lround(p.y / side)), static_cast<int>(std::lround(p.x / side))});
    }
    auto lit = [&](int i, int j) {
        return std::find(grid.begin(), grid.end(), std::pair{i, j}) != grid.end();
    };
    // The boundary's edges between grid corners, directed so that walking them keeps the lit
    // cells on the right: clockwise on the screen.
    struct Edge
    {
        int x0, y0, x1, y1;
    };
    std::vector<Edge> edges;
    for (auto [i, j] : grid)
    {
        if (!lit(i - 1, j)) edges.push_back({j, i, j + 1, i});
        if (!lit(i, j + 1)) edges.push_back({j + 1, i, j + 1, i + 1});
        if (!lit(i + 1, j)) edges.push_back({j + 1, i + 1, j, i + 1});
        if (!lit(i, j - 1)) edges.push_back({j, i + 1, j, i});
    }
    std::vector<std::pair<int, int>> loop;
    Edge e = edges[0];
    for (size_t guard = 0; guard <= edges.size(); ++guard)
    {
        loop.push_back({e.x0, e.y0});
        auto next = std::find_if(edges.begin(), edges.end(),
                                 [&](const Edge& f) { return f.x0 == e.x1 && f.y0 == e.y1; });
        if (next == edges.end() || (next->x0 == edges[0].x0 && next->y0 == edges[0].y0)) break;
        e = *next;
    }
    // Only the corners, each moved out along both of its edges' outward sides.
    std::vector<Vector2> out;
    const size_t n = loop.size();
    for (size_t k = 0; k < n; ++k)
    {
        const auto [px, py] = loop[(k + n - 1) % n];
        const auto [x, y] = loop[k];
        const auto [nx, ny] = loop[(k + 1) % n];
        const int inX = x - px, inY = y - py, outX = nx - x, outY = ny - y;
        if (inX * outY - inY * outX == 0) continue; // straight on
        // The outward side of a clockwise edge (dx, dy) on a y-down screen is (dy, -dx).
        const auto sign = [](int v) { return static_cast<float>((v > 0) - (v < 0)); };
        const Vector2 normal{sign(inY) + sign(outY), -sign(inX) - sign(outX)};
        out.push_back(origin + Vector2{static_cast<float>(x) * side, static_cast<float>(y) * side} +
                      normal * grow);
    }
    return out;
}

// The parts of the screen outside a set of boxes, as boxes (bands between the boxes' edges), down
// to the banner's strip, whose taps are the banner's.
std::vector<Box> Outside(const std::vector<Box>& holes)
{
    const float top = kScreenH / 2, bottom = -kScreenH / 2 + Dialogs::kBannerStrip;
    const float left = -kScreenW / 2, right = kScreenW / 2;
    std::vector<float> ys = {top, bottom};
    for (const Box& h : holes) ys.insert(ys.end(), {h.Top(), h.Bottom()});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end(), [](float a, float b) { return std::fabs(a - b) < 0.5f; }),
             ys.end());
    std::vector<Box> parts;
    for (size_t k = 0; k + 1 < ys.size(); ++k)
    {
        const float y0 = ys[k], y1 = ys[k + 1], mid = (y0 + y1) / 2;
        std::vector<std::pair<float, float>> covered;
        for (const Box& h : holes)
            if (h.Bottom() < mid && mid < h.Top()) covered.push_back({h.Left(), h.Right()});
        std::sort(covered.begin(), covered.end());
        float x = left;
        for (auto [l, r] : covered)
        {
            if (l > x) parts.push_back({{(x + l) / 2, mid}, {l - x, y1 - y0}});
            x = std::max(x, r);
        }
        if (x < right) parts.push_back({{(x + right) / 2, mid}, {right - x, y1 - y0}});
    }
    return parts;
}

// The shade over the whole screen with a window cut out of it along the outline (picture units).
std::string ShadePicture(const std::vector<Vector2>& window)
{
    std::string d =
        "M0 0 L" + N(kScreenW) + " 0 L" + N(kScreenW) + " " + N(kScreenH) + " L0 " + N(kScreenH) + " Z";
    if (!window.empty()) d += " " + RoundedOutline(window, 20);
    const std::string key = "#help/shade/" + std::to_string(std::hash<std::string>{}(d));
    if (!Pictures::RegisteredSvg(key))
    {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", static_cast<int>(kShade.r * 255),
                      static_cast<int>(kShade.g * 255), static_cast<int>(kShade.b * 255));
        Pictures::RegisterSvg(key, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + N(kScreenW) +
                                       "\" height=\"" + N(kScreenH) + "\" viewBox=\"0 0 " + N(kScreenW) +
                                       " " + N(kScreenH) + "\"><path d=\"" + d + "\" fill=\"" + colour +
                                       "\" fill-opacity=\"" + N(kShade.a) +
                                       "\" fill-rule=\"evenodd\"/></svg>");
    }
    return key;
}

// The window's frame: a band of icing with a glow outside it, drawn at the window's size plus
// the glow.
std::string WindowPicture(Vector2 size)
{
    const std::string key = "#help/window/" + N(size.x) + "x" + N(size.y);
    if (!Pictures::RegisteredSvg(key))
    {
        const float w = size.x + 24, h = size.y + 24;
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + N(w) + "\" height=\"" +
                          N(h) + "\" viewBox=\"0 0 " + N(w) + " " + N(h) + "\">";
        svg += "<path d=\"" + RoundedOutline(Corners(4, 4, w - 8, h - 8), 30) +
               "\" fill=\"none\" stroke=\"#fff2b8\" stroke-opacity=\"0.35\" stroke-width=\"8\"/>";
        svg += "<path d=\"" + RoundedOutline(Corners(12, 12, size.x, size.y), 22) +
               "\" fill=\"none\" stroke=\"#ffd36e\" stroke-width=\"5\"/>";
        svg += "<path d=\"" + RoundedOutline(Corners(15, 15, size.x - 6, size.y - 6), 19) +
               "\" fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.8\" stroke-width=\"2\"/>";
        svg += "</svg>";
        Pictures::RegisterSvg(key, svg);
    }
    return key;
}

// The picture of one figure letter (as the level descriptions write pieces).
std::string PieceOf(const std::string& token)
{
    if (token.empty() || token == ".") return {};
    if (token[0] == '/') return token.substr(1);
    if (token == "*") return Configure::CookieRainbow();
    static const std::string colours = "bgopry";
    static const char* names[] = {"blue", "green", "orange", "purple", "red", "yellow"};
    const size_t c = colours.find(token[0]);
    if (c == std::string::npos) return {};
    std::string path = std::string("Prefabs/Cookies/") + names[c];
    if (token.size() > 1) switch (token[1])
        {
            case '|':
                path += "_column_breaker";
                break;
            case '-':
                path += "_row_breaker";
                break;
            case '@':
                path += "_bomb_breaker";
                break;
            case 'x':
                path += "_x_breaker";
                break;
            default:
                break;
        }
    return path;
}

std::vector<std::string> Tokens(const std::string& row)
{
    std::vector<std::string> out;
    size_t k = 0;
    while (k < row.size())
    {
        const size_t end = std::min(row.find(' ', k), row.size());
        if (end > k) out.push_back(row.substr(k, end - k));
        k = end + 1;
    }
    return out;
}

// ---- where things are ------------------------------------------------------------------------

Board* FindBoard()
{
    GameObject* o = GameObject::Find("Board");
    return o ? o->GetComponent<Board>() : nullptr;
}

// A cell of the board on the screen.
std::optional<Box> CellBox(int order)
{
    Board* board = FindBoard();
    Camera* camera = Camera::main();
    if (!board || !camera || order < 0 || order >= static_cast<int>(board->nodes.size())) return std::nullopt;
    const Node* cell = board->nodes[static_cast<size_t>(order)].Get();
    if (!cell) return std::nullopt;
    const Vector3 world = cell->gameObject->TransformPoint(board->NodeLocalPosition(cell->i, cell->j));
    const float side = board->NodeSize() * camera->ReferencePerUnit();
    return Box{ReferenceToUi(camera->WorldToReference(world)), {side, side}};
}

// The cells a guided swap uses: the two it swaps and those of the lines it makes with them.
std::vector<int> UsedCells(const Help::GuidedSwap& g)
{
    std::vector<int> used = {g.order1, g.order2};
    const Board* board = FindBoard();
    const LevelLoader* level = LevelLoader::instance;
    if (!board || !level || static_cast<int>(board->nodes.size()) != level->column * level->row) return used;
    const int w = level->column, h = level->row;
    std::vector<int> colour(board->nodes.size(), -1);
    for (size_t k = 0; k < board->nodes.size(); ++k)
        if (const Node* cell = board->nodes[k].Get(); cell && cell->item && cell->item->Matchable())
            colour[k] = cell->item->color;
    if (g.order1 < 0 || g.order2 < 0 || g.order1 >= w * h || g.order2 >= w * h) return used;
    // Two special pieces (or the rainbow with anything) set each other off: the lesson is the
    // pair, whatever lines their colours might make.
    const auto piece = [&](int order)
    {
        const Node* cell = board->nodes[static_cast<size_t>(order)].Get();
        return cell ? cell->item.Get() : nullptr;
    };
    const Item *a = piece(g.order1), *b = piece(g.order2);
    const auto special = [](const Item* p)
    { return p && (Item::IsBreaker(p->type) || p->type == ITEM_TYPE::COOKIE_RAINBOW); };
    if (special(a) && special(b)) return used;
    if ((a && a->type == ITEM_TYPE::COOKIE_RAINBOW) || (b && b->type == ITEM_TYPE::COOKIE_RAINBOW))
        return used;
    std::swap(colour[static_cast<size_t>(g.order1)], colour[static_cast<size_t>(g.order2)]);
    auto at = [&](int i, int j)
    { return i < 0 || j < 0 || i >= h || j >= w ? -1 : colour[static_cast<size_t>(i * w + j)]; };
    for (int o : {g.order1, g.order2})
    {
        const int c = colour[static_cast<size_t>(o)], i = o / w, j = o % w;
        if (c <= 0) continue;
        for (auto [di, dj] : {std::pair{0, 1}, std::pair{1, 0}})
        {
            std::vector<int> run = {o};
            for (int k = 1; at(i + k * di, j + k * dj) == c; ++k)
                run.push_back((i + k * di) * w + j + k * dj);
            for (int k = 1; at(i - k * di, j - k * dj) == c; ++k)
                run.push_back((i - k * di) * w + j - k * dj);
            if (run.size() >= 3)
                for (int r : run)
                    if (std::find(used.begin(), used.end(), r) == used.end()) used.push_back(r);
        }
    }
    return used;
}

// An interface object on the screen, measured by its picture (or the first picture under it).
std::optional<Box> ObjectBox(const std::string& name)
{
    const GameObject* o = name.empty() ? nullptr : GameObject::Find(name);
    if (!o) return std::nullopt;
    const Image* image = o->GetComponent<Image>();
    for (size_t k = 0; !image && k < o->Children().size(); ++k)
        image = o->Children()[k]->GetComponent<Image>();
    const Vector3 at = image ? image->gameObject->Position() : o->Position();
    const Vector3 scale = image ? image->gameObject->LossyScale() : Vector3::one();
    const Vector2 size = image
                             ? Vector2{image->size.x * std::fabs(scale.x), image->size.y * std::fabs(scale.y)}
                             : Vector2{100, 100};
    return Box{{at.x, at.y}, size};
}

// ---- building --------------------------------------------------------------------------------

GameObject* Child(GameObject* parent, const std::string& name, Vector2 at)
{
    GameObject* o = GameObject::Create(name, parent);
    o->localPosition = {at.x, at.y, 0};
    return o;
}

// A part of the overlay that takes the touches the step does not want.
void TakesTouches(GameObject* o)
{
    if (auto* image = o->GetComponent<Image>()) image->raycastTarget = true;
    o->AddComponent<HelpMask>();
}

// The shade with its window (an outline in picture units), and the touch areas outside the lit
// boxes.
void BuildShade(GameObject* root, const std::vector<Vector2>& window, const std::vector<Box>& lit)
{
    Dialogs::Picture(root, "Shade", ShadePicture(window), {0, 0, 0}, {kScreenW, kScreenH});
    for (const Box& p : Outside(lit))
    {
        if (p.size.x < 0.5f || p.size.y < 0.5f) continue;
        GameObject* o = Dialogs::Picture(root, "Mask", kSolidPicture, {p.centre.x, p.centre.y, 0}, p.size);
        o->GetComponent<Image>()->color = Color::white().WithAlpha(0);
        TakesTouches(o);
    }
}

// The shade with a window over one box.
void BuildShade(GameObject* root, const std::optional<Box>& window)
{
    if (!window)
    {
        BuildShade(root, {}, {});
        return;
    }
    const Vector2 corner = ToPicture({window->Left(), window->Top()});
    BuildShade(root, Corners(corner.x, corner.y, window->size.x, window->size.y), {*window});
}

GameObject* BuildWindow(GameObject* root, const Box& window)
{
    return Dialogs::Picture(root, "Window", WindowPicture(window.size), {window.centre.x, window.centre.y, 0},
                            {window.size.x + 24, window.size.y + 24});
}

// An estimate of the wrapped lines of a text in the game's font (it has no measuring here; the
// rounded font averages a little over half its size per letter).
int LinesOf(const std::string& text, float size, float width)
{
    float line = 0;
    int lines = 1;
    size_t k = 0;
    while (k < text.size())
    {
        const size_t end = std::min(text.find(' ', k), text.size());
        const float word = static_cast<float>(end - k + 1) * size * 0.55f;
        if (line > 0 && line + word > width)
        {
            ++lines;
            line = 0;
        }
        line += word;
        k = end + 1;
    }
    return lines;
}

// HelpButton is an AnimatedButton that reports its release too; its look is the dialogs'.
HelpButton* BuildButton(GameObject* parent, const std::string& name, const std::string& text, Vector2 at,
                        Vector2 size, ButtonColor color, HelpButton::Kind kind)
{
    GameObject* o =
        Dialogs::Picture(parent, name, Dialogs::ButtonPicture(size, color), {at.x, at.y, 0}, size);
    o->GetComponent<Image>()->raycastTarget = true;
    Dialogs::AddPressedAnimation(o);
    auto* button = o->AddComponent<HelpButton>();
    button->kind = kind;
    const float lip = std::max(6.0f, size.y * 0.08f);
    GameObject* label = Dialogs::Label(o, text, {0, lip / 2 + 2, 0}, std::min(size.y * 0.44f, 44.0f),
                                       LabelStyle::Button, size.x * 0.9f);
    label->name = "Text";
    return button;
}

// The figure's size for a cell size: the pieces, and the arrow and what they make.
Vector2 FigureSize(const Step& s, float cell)
{
    if (s.figure.empty()) return {0, 0};
    size_t columns = 0;
    for (const std::string& row : s.figure) columns = std::max(columns, Tokens(row).size());
    const float makes = s.makes.empty() ? 0 : 60 + cell;
    return {static_cast<float>(columns) * cell + makes, static_cast<float>(s.figure.size()) * cell};
}

// The figure centred at `at`.
void BuildFigure(GameObject* panel, const Step& s, Vector2 at, float cell)
{
    if (s.figure.empty()) return;
    const Vector2 size = FigureSize(s, cell);
    const float rows = static_cast<float>(s.figure.size());
    GameObject* figure = Child(panel, "Figure", at);
    for (size_t r = 0; r < s.figure.size(); ++r)
    {
        const std::vector<std::string> tokens = Tokens(s.figure[r]);
        for (size_t c = 0; c < tokens.size(); ++c)
        {
            const std::string picture = PieceOf(tokens[c]);
            if (picture.empty()) continue;
            const float x = -size.x / 2 + (static_cast<float>(c) + 0.5f) * cell;
            const float y = (rows / 2 - static_cast<float>(r) - 0.5f) * cell;
            Dialogs::Picture(figure, "Piece", picture, {x, y, 0}, {cell * 0.92f, cell * 0.92f});
        }
    }
    if (!s.makes.empty())
    {
        GameObject* arrow = Dialogs::Picture(figure, "Makes", HelpOverlays::ArrowPicture(),
                                             {size.x / 2 - cell - 30, 0, 0}, {42, 42});
        arrow->localRotation = 90; // pointing right
        Dialogs::Picture(figure, "Made", PieceOf(s.makes), {size.x / 2 - cell / 2, 0, 0},
                         {cell * 1.05f, cell * 1.05f});
    }
}

// A figure of booster or item pictures reads at a larger size than one of pieces.
float FigureCell(const Step& s, float pieces)
{
    for (const std::string& row : s.figure)
        if (row.find('/') != std::string::npos) return pieces * 1.35f;
    return pieces;
}

constexpr float kCardWidth = 620;
constexpr float kCardText = 31;
constexpr float kBannerWidth = 704;
constexpr float kBannerText = 29;
constexpr float kTopBarHeight = 226; // the play screen's top bar, which a banner covers

// The card of the steps that wait for one action: a panel with a ribbon title, the words, the
// figure and the buttons, its centre at the origin. Returns it; size is its panel's size.
GameObject* BuildCard(GameObject* root, const Step& s, Vector2& size)
{
    const float textWidth = kCardWidth - 90;
    const float textHeight = static_cast<float>(LinesOf(s.text, kCardText, textWidth)) * kCardText * 1.1f;
    const float cell = FigureCell(s, s.figure.size() > 1 ? 50.0f : 66.0f);
    const Vector2 figure = FigureSize(s, cell);
    const float figureHeight = figure.y > 0 ? figure.y + 18 : 0;
    const float buttons = 100;
    const float height = 72 + textHeight + 14 + figureHeight + buttons + 26;
    size = {kCardWidth, height};

    GameObject* panel = Dialogs::Picture(root, "Panel", Dialogs::PanelPicture({kCardWidth, height + 12}),
                                         {0, -6, 0}, {kCardWidth, height + 12});
    TakesTouches(panel);
    const Vector2 ribbon{
        std::min(kCardWidth * 0.8f, 130.0f + static_cast<float>(std::strlen(s.title)) * 21.0f), 104};
    GameObject* title =
        Dialogs::Picture(panel, "Title", Dialogs::RibbonPicture(ribbon), {0, height / 2 + 10, 0}, ribbon);
    Dialogs::Label(title, s.title, {0, 12, 0}, 42, LabelStyle::Title, ribbon.x * 0.74f)->name = "Text";

    float y = height / 2 - 72;
    Dialogs::Label(panel, s.text, {0, y - textHeight / 2, 0}, kCardText, LabelStyle::Heading, textWidth)
        ->name = "Text";
    y -= textHeight + 14;
    if (figure.y > 0) BuildFigure(panel, s, {0, y - 9 - figure.y / 2}, cell);

    const float buttonY = -height / 2 + 26 + buttons / 2;
    if (s.kind == Kind::Intro)
    {
        BuildButton(panel, "SkipButton", "Skip", {-150, buttonY}, {190, 84}, ButtonColor::Blue,
                    HelpButton::Kind::Skip);
        BuildButton(panel, "NextButton", "Next", {130, buttonY}, {240, 96}, ButtonColor::Green,
                    HelpButton::Kind::Next);
    }
    else if (s.kind == Kind::Begin)
        BuildButton(panel, "SkipButton", "Got it", {0, buttonY}, {220, 84}, ButtonColor::Green,
                    HelpButton::Kind::Skip);
    else
        BuildButton(panel, "SkipButton", "Skip", {0, buttonY}, {190, 84}, ButtonColor::Blue,
                    HelpButton::Kind::Skip);
    return panel;
}

// The banner of a lesson the player plays on under: over the top bar, the title and the words
// at its left, the figure and "Got it" at its right.
GameObject* BuildBanner(GameObject* root, const Step& s, Vector2& size)
{
    const float right = 200, textWidth = kBannerWidth - right - 56;
    const float textHeight = static_cast<float>(LinesOf(s.text, kBannerText, textWidth)) * kBannerText * 1.1f;
    const float cell = FigureCell(s, 46);
    const Vector2 figure = FigureSize(s, cell);
    const float column = (figure.y > 0 ? figure.y + 12 : 0) + 76;
    const float words = 40 + 10 + textHeight;
    // As tall as the top bar at least, which it covers whole.
    const float height = std::max({kTopBarHeight, column + 48, words + 48});
    size = {kBannerWidth, height};

    GameObject* panel = Dialogs::Picture(root, "Panel", Dialogs::PanelPicture({kBannerWidth, height + 12}),
                                         {0, -6, 0}, {kBannerWidth, height + 12});
    TakesTouches(panel);
    const float left = -kBannerWidth / 2 + 38 + textWidth / 2;
    GameObject* title =
        Dialogs::Label(panel, s.title, {left, words / 2 - 20, 0}, 34, LabelStyle::Heading, textWidth);
    title->name = "Title";
    title->GetComponent<Text>()->align = TextAlign::Left;
    title->GetComponent<Text>()->color = Color::Rgb8(143, 36, 90);
    GameObject* text = Dialogs::Label(panel, s.text, {left, -words / 2 + textHeight / 2, 0}, kBannerText,
                                      LabelStyle::Body, textWidth);
    text->name = "Text";
    text->GetComponent<Text>()->align = TextAlign::Left;

    const float x = kBannerWidth / 2 - 26 - right / 2;
    if (figure.y > 0) BuildFigure(panel, s, {x, column / 2 - figure.y / 2}, cell);
    BuildButton(panel, "SkipButton", "Got it", {x, -column / 2 + 38}, {right - 20, 76}, ButtonColor::Green,
                HelpButton::Kind::Skip);
    return panel;
}

GameObject* BuildArrow(GameObject* root, HelpPopup* popup, Vector2 tip, float rotation, float bob)
{
    // The arrow's picture points down with its tip at the middle of its lower edge.
    const float rad = rotation * kPi / 180;
    const Vector2 down{std::sin(rad), -std::cos(rad)}; // where the tip points
    const Vector2 centre = tip - down * (kArrowSize / 2 + 6);
    GameObject* arrow = Dialogs::Picture(root, "Arrow", HelpOverlays::ArrowPicture(), {centre.x, centre.y, 0},
                                         {kArrowSize, kArrowSize});
    arrow->localRotation = rotation;
    popup->arrow = Handle<GameObject>(arrow);
    popup->arrowFrom = {centre.x, centre.y, 0};
    const Vector2 back = centre - down * bob;
    popup->arrowTo = {back.x, back.y, 0};
    return arrow;
}

// The glove making the guided swap: from the dragged piece onto its neighbour.
void BuildHand(GameObject* root, HelpPopup* popup, Box from, Box to)
{
    const Vector2 offset{kHandSize.x / 2 - kFingertip.x, -(kHandSize.y / 2 - kFingertip.y)};
    const Vector2 a = from.centre + offset, b = to.centre + offset;
    GameObject* hand = Dialogs::Picture(root, "Hand", HelpOverlays::HandPicture(), {a.x, a.y, 0}, kHandSize);
    popup->arrow = Handle<GameObject>(hand);
    popup->arrowFrom = {a.x, a.y, 0};
    popup->arrowTo = {b.x, b.y, 0};
    popup->dragsArrow = true;
}

// The screen a card may take: under the ribbon's room at the top, over the advert banner.
constexpr float kCardTop = kScreenH / 2 - 14 - 62, kCardBottom = -kScreenH / 2 + 116;

// A card's centre kept on the screen.
float ClampPanel(float centreY, float height)
{
    const float top = kCardTop, bottom = kCardBottom;
    return std::clamp(centreY, bottom + height / 2, top - height / 2);
}

GameObject* Build(const Step& s)
{
    GameObject* root = GameObject::Create("Help Step");
    auto* popup = root->AddComponent<HelpPopup>();
    Vector2 panelSize;

    switch (s.kind)
    {
        case Kind::Intro:
        {
            BuildShade(root, std::nullopt);
            GameObject* panel = BuildCard(root, s, panelSize);
            panel->localPosition.y = 40;
            // The arrow beside Next, pointing at it.
            const Vector3 next = panel->FindChild("NextButton")->localPosition + panel->localPosition;
            BuildArrow(root, popup, {next.x + 128, next.y}, -90, 18);
            break;
        }
        case Kind::Guided:
        {
            const Help::GuidedSwap* g = Help::Guided(s.level, s.step);
            const std::optional<Box> from = g ? CellBox(g->order1) : std::nullopt;
            const std::optional<Box> to = g ? CellBox(g->order2) : std::nullopt;
            if (!from || !to)
            {
                BuildShade(root, std::nullopt);
                BuildCard(root, s, panelSize);
                break;
            }
            popup->cells = {g->order1, g->order2};
            const Box window = Box::Around(*from, *to).Grown(6);
            // The shade lights the swapped cells and the lines they make; the frame marks the swap.
            std::vector<Box> lit;
            for (int order : UsedCells(*g))
                if (const std::optional<Box> cell = CellBox(order)) lit.push_back(*cell);
            BuildShade(root, OutlineOfCells(lit, 8), lit);
            popup->window = Handle<GameObject>(BuildWindow(root, window));
            GameObject* panel = BuildCard(root, s, panelSize);
            // Below the lit cells, leaving room for the glove hanging under the finger, or above
            // them: where it fits, below when both do and the cells are high on the screen.
            float litTop = window.Top(), litBottom = window.Bottom();
            for (const Box& b : lit)
                litTop = std::max(litTop, b.Top()), litBottom = std::min(litBottom, b.Bottom());
            const float handBottom = std::min(litBottom, window.Bottom() - 118);
            const float below = handBottom - 16 - kCardBottom, above = kCardTop - litTop - 24;
            const bool under =
                below >= panelSize.y && (above < panelSize.y || window.centre.y > -60 || below >= above);
            const float y = (under || (above < panelSize.y && below > above))
                                ? handBottom - 16 - panelSize.y / 2
                                : litTop + 24 + panelSize.y / 2;
            panel->localPosition.y = ClampPanel(y, panelSize.y);
            BuildHand(root, popup, *from, *to);
            break;
        }
        case Kind::Booster:
        case Kind::Begin:
        {
            popup->anchor = ButtonOf(s.level);
            const std::optional<Box> button = ObjectBox(popup->anchor);
            // The shade lights the button alone, which takes its tap through the window; on the map
            // the rest of the level popup takes none while the card is up.
            const std::optional<Box> window = button ? std::optional<Box>(button->Grown(10)) : std::nullopt;
            BuildShade(root, window);
            if (window) popup->window = Handle<GameObject>(BuildWindow(root, *window));
            GameObject* panel = BuildCard(root, s, panelSize);
            if (!button)
            {
                panel->localPosition.y = ClampPanel(0, panelSize.y);
                break;
            }
            // The arrow over the button; the panel over the arrow, or over the dialog's upper
            // part on the map (the popup's words and cake), where the arrow comes down over the
            // panel's lower edge: its button stands aside of the arrow.
            const Vector2 tip{button->centre.x, button->Top() + (s.kind == Kind::Booster ? 14.0f : 4.0f)};
            BuildArrow(root, popup, tip, 0, 20);
            const float y = s.kind == Kind::Booster ? tip.y + kArrowSize + 60 + panelSize.y / 2 : 170;
            panel->localPosition.y = ClampPanel(y, panelSize.y);
            if (GameObject* skip = panel->FindChild("SkipButton"); skip && s.kind == Kind::Begin)
            {
                const float room = kArrowSize / 2 + skip->GetComponent<Image>()->size.x / 2 + 16;
                if (std::fabs(skip->localPosition.x - tip.x) < room)
                    skip->localPosition.x = tip.x <= 0 ? tip.x + room : tip.x - room;
            }
            break;
        }
        case Kind::BoosterUse:
        case Kind::Lesson:
        {
            // Over the top bar, leaving the board to the player.
            GameObject* panel = BuildBanner(root, s, panelSize);
            panel->localPosition.y = kScreenH / 2 - 10 - panelSize.y / 2;
            if (s.point == Point::Targets)
            {
                if (const std::optional<Box> targets = ObjectBox("UITarget"))
                    BuildArrow(root, popup, {targets->Left() - 4, targets->centre.y}, 90, 18);
            }
            else if (s.point == Point::Board)
                BuildArrow(root, popup, {-250, 180}, 0, 18);
            break;
        }
    }
    return root;
}

std::string PathOf(const Step& s)
{
    return s.step == 0 ? Configure::HelpBeginStep(s.level) : Configure::HelpStep(s.level, s.step);
}

} // namespace

void HelpOverlays::Register()
{
    for (const Step& s : Steps())
    {
        const std::string path = PathOf(s);
        if (path.empty() || Templates::Exists(path)) continue;
        Templates::Register(path, [&s] { return Build(s); });
    }
}

Help* HelpOverlays::BuildPlayHelp(GameObject* canvas)
{
    auto* help = GameObject::Create("Help", canvas)->AddComponent<Help>();
    help->help = LevelLoader::instance && Help::HasSteps(LevelLoader::instance->level);
    // On a level without lessons it stays out of the way (the board asks for it by name).
    help->gameObject->SetActive(help->help);
    return help;
}

Help* HelpOverlays::BuildMapHelp(GameObject* canvas)
{
    auto* help = GameObject::Create("Help", canvas)->AddComponent<Help>();
    help->onMap = true;
    return help;
}
