// PlayHud.cpp: building the top bar, the target panel, the target anchors and the popup openers.
#include "play/PlayHud.h"

#include <vector>

#include "board/Board.h"
#include "board/Prefabs.h"
#include "level/LevelLoader.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/Storage.h"
#include "play/Booster.h"
#include "play/TurnPopups.h"
#include "play/UITarget.h"
#include "board/UITop.h"
#include "presentation/Dialogs.h"
#include "presentation/PopupOpener.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{

// Where things sit, in user-interface units (origin at the picture's centre, y up; the top edge
// is y = 640). The board's top row starts at about y = 266 for nine rows.
constexpr Vector3 kTopBar{0, 524, 0};
// With its centre at y = 524 the bar's body runs from 412 to 636, 4 units short of the top edge,
// and its 704 units leave 8 free on each side of the 720-wide reference.
constexpr Vector2 kTopBarSize{704, 224};
constexpr Vector3 kTargetPanel{0, 346, 0};
// The distance between slot centres, which also sets the panel's width: four slots give 4 * 124 +
// 64 = 560, still narrower than the top bar.
constexpr float kTargetSpacing = 124;
constexpr float kBarWidth = 272; // the fill of the progress bar

// Hands back the Text rather than the object holding it, so that callers can go on to set its name
// and bestFit and keep a handle to it.
Text* Caption(GameObject* parent, const std::string& text, Vector3 at, float size, LabelStyle style,
              float box, TextAlign align)
{
    GameObject* o = Dialogs::Label(parent, text, at, size, style, box);
    auto* t = o->GetComponent<Text>();
    t->align = align;
    return t;
}

// Uses the UITop's own object as the root of the bar and fills in the component's handles as the
// parts are made. The star marks are placed from progress1 to progress3, so those must hold their
// values before this runs.
void BuildTopBar(GameObject* canvas, UITop* top)
{
    GameObject* bar = top->gameObject;
    bar->SetParent(canvas);
    bar->localPosition = kTopBar;
    // The toolkit's panel, its picture taller by the shadow under it.
    Dialogs::Picture(bar, "Panel", Dialogs::PanelPicture({kTopBarSize.x, kTopBarSize.y + 12}), {0, -6, 0},
                     {kTopBarSize.x, kTopBarSize.y + 12});

    GameObject* plate = Dialogs::ImageSlot(bar, "CakePlate", "", {-246, 0, 0}, {184, 184});
    // Hides the slot's own picture and leaves the plate as a bare parent for the cake. This relies
    // on ImageSlot making a child named "Picture".
    plate->FindChild("Picture")->SetActive(false);
    GameObject* cake = Dialogs::Picture(plate, "Cake", "", {0, 6, 0}, {176, 176});
    top->cake = Handle<Image>(cake->GetComponent<Image>());

    // The same test as Classic() in TurnFlow.cpp. Classic mode drops the "Level" caption and gives
    // the level text a centred box of 280, the width of the caption's and the number's boxes
    // together.
    const bool classic = PlayerPrefs::GetInt(SettingsKeys::MODES, 0) == 1;
    if (!classic) Caption(bar, "Level", {-62, 70, 0}, 34, LabelStyle::Heading, 140, TextAlign::Right);
    Text* level = Caption(bar, "", classic ? Vector3{8, 70, 0} : Vector3{86, 70, 0}, 40, LabelStyle::Number,
                          classic ? 280.0f : 140.0f, classic ? TextAlign::Center : TextAlign::Left);
    level->gameObject->name = "LevelText";
    level->bestFit = true;
    top->levelText = Handle<Text>(level);
    Caption(bar, "Score", {-62, 16, 0}, 34, LabelStyle::Heading, 140, TextAlign::Right);
    Text* score = Caption(bar, "0", {86, 16, 0}, 40, LabelStyle::Number, 140, TextAlign::Left);
    score->gameObject->name = "ScoreText";
    score->bestFit = true; // a long score shrinks rather than run under the moves badge
    top->scoreText = Handle<Text>(score);

    // The track is 22 units wider than the fill, which leaves a rim of 11 at each end when the bar
    // is full.
    GameObject* track =
        Dialogs::Picture(bar, "Progress", PlayHud::ProgressTrackPicture(), {6, -54, 0}, {kBarWidth + 22, 46});
    GameObject* fill =
        Dialogs::Picture(track, "Fill", PlayHud::ProgressFillPicture(), {0, 0, 0}, {kBarWidth, 28});
    auto* image = fill->GetComponent<Image>();
    image->fillMethod = FillMethod::Horizontal;
    image->fillAmount = 0;
    top->progess = Handle<Image>(image);
    const float marks[] = {top->progress1, top->progress2, top->progress3};
    Handle<Image>* stars[] = {&top->progressStar1, &top->progressStar2, &top->progressStar3};
    for (int k = 0; k < 3; ++k)
    {
        // Turns a mark, a fraction of the bar, into an offset from the track's centre: 0.5 gives 0
        // and 0 gives -136. The third star is drawn in by 10 because a mark of 1 would put it
        // under the moves badge: with the shift its right edge is at 6 + 126 + 29 = 161, exactly
        // where the badge begins (250 - 89).
        const float x = -kBarWidth / 2 + marks[k] * kBarWidth - (k == 2 ? 10 : 0);
        GameObject* mark = Dialogs::Picture(track, "Star" + std::to_string(k + 1),
                                            PlayHud::StarEmptyPicture(), {x, 4, 0}, {58, 58});
        *stars[k] = Handle<Image>(mark->GetComponent<Image>());
    }

    GameObject* badge = Dialogs::Picture(bar, "Moves", PlayHud::MovesBadgePicture(), {250, 2, 0}, {178, 178});
    Dialogs::Label(badge, "Moves", {0, 46, 0}, 30, LabelStyle::Title)->name = "Caption";
    GameObject* moves = Dialogs::Label(badge, "0", {0, -14, 0}, 80, LabelStyle::Number, 128);
    moves->name = "MovesText";
    moves->GetComponent<Text>()->bestFit = true;
    // FlyStar in TurnFlow.cpp reads this label's position as the start of its flights, so moving
    // the badge moves them too.
    top->movesText = Handle<Text>(moves->GetComponent<Text>());
}

// The target panel; returns where each slot's icon is, in user-interface units (slots without a
// place on the panel get the panel's centre).
std::vector<Vector3> BuildTargetPanel(GameObject* canvas, UITarget* panel)
{
    const LevelLoader* level = LevelLoader::instance;
    // Holds the numbers of the slots in use, in order and without gaps: if only slots 1 and 3 have
    // a target, slot 3 takes the second place. With no level loaded it stays empty and the panel
    // is built at its least width.
    std::vector<int> shown;
    for (int slot = 1; slot <= 4; ++slot)
        if (level && UITarget::HasSlot(level->TargetType(slot))) shown.push_back(slot);

    GameObject* root = panel->gameObject;
    root->SetParent(canvas);
    root->localPosition = kTargetPanel;
    // Three slots give 3 * 124 + 64 = 436; one would give 188, so the minimum of 280 applies.
    const float width = std::max(280.0f, static_cast<float>(shown.size()) * kTargetSpacing + 64);
    Dialogs::Picture(root, "Panel", Dialogs::PanelPicture({width, 152}), {0, -6, 0}, {width, 152});

    std::vector<Vector3> icons(4, kTargetPanel);
    // These tables, indexed by slot - 1, let one loop fill the panel's twelve handles; their order
    // must follow the slot numbers.
    Handle<Image>* iconFields[] = {&panel->target1, &panel->target2, &panel->target3, &panel->target4};
    Handle<Text>* amountFields[] = {&panel->target1Amount, &panel->target2Amount, &panel->target3Amount,
                                    &panel->target4Amount};
    Handle<Image>* tickFields[] = {&panel->target1Tick, &panel->target2Tick, &panel->target3Tick,
                                   &panel->target4Tick};
    for (int slot = 1; slot <= 4; ++slot)
    {
        const auto place = std::find(shown.begin(), shown.end(), slot);
        const float k = static_cast<float>(place - shown.begin());
        // Centres the row on the panel: two slots stand at -62 and 62, three at -124, 0 and 124.
        // For a slot not shown, k is past the end and goes unused, and x is 0.
        const float x =
            place == shown.end() ? 0 : (k - (static_cast<float>(shown.size()) - 1) / 2) * kTargetSpacing;
        // Made for all four slots, used or not, so that no handle of the panel is left unset.
        GameObject* o = GameObject::Create("Target" + std::to_string(slot), root);
        o->localPosition = {x, 0, 0};
        GameObject* icon = Dialogs::Picture(o, "Icon", "", {0, 14, 0}, {86, 86});
        GameObject* amount = Dialogs::Label(o, "0", {0, -50, 0}, 38, LabelStyle::Number, kTargetSpacing - 8);
        amount->name = "Amount";
        amount->GetComponent<Text>()->bestFit = true;
        GameObject* tick = Dialogs::Picture(o, "Tick", PlayHud::TickPicture(), {0, -44, 0}, {54, 54});
        // The tick lies over the amount (y = -44 against -50), so it has to start hidden or it
        // would cover the number.
        tick->SetActive(false);
        *iconFields[slot - 1] = Handle<Image>(icon->GetComponent<Image>());
        *amountFields[slot - 1] = Handle<Text>(amount->GetComponent<Text>());
        *tickFields[slot - 1] = Handle<Image>(tick->GetComponent<Image>());
        // The 14 repeats the icon's height above the slot's centre; change both together or the
        // flights miss the icons. The first of two slots gives (-62, 360).
        icons[static_cast<size_t>(slot - 1)] = kTargetPanel + Vector3{x, 14, 0};
    }
    return icons;
}

// Puts each opener on an object of its own. Nothing appears yet: the popup comes up when the board
// calls OpenPopup().
Handle<PopupOpener> Opener(GameObject* parent, const char* name, const std::string& path, GameObject* canvas)
{
    auto* opener = GameObject::Create(name, parent)->AddComponent<PopupOpener>();
    opener->popupPrefab = path;
    opener->m_canvas = Handle<GameObject>(canvas);
    return Handle<PopupOpener>(opener);
}

// The ring that bursts from the moves label, drawn above the interface.
void RegisterMovesRing()
{
    // Lets Build() run again, for a later level, without registering the template twice.
    if (Templates::Exists(Configure::RingExplosion())) return;
    Templates::Register(Configure::RingExplosion(),
                        []
                        {
                            GameObject* o = GameObject::Create("Moves Ring");
                            auto* ps = o->AddComponent<ParticleSystem>();
                            ps->sortingLayer = DrawingLayer::Flying;
                            // One particle without speed, its ranges closed to single values so
                            // that every burst looks the same; it fades out through the zero alpha
                            // of its end colour.
                            Emitter ring;
                            ring.picture = "Effects/Particles/ring";
                            ring.count = 1;
                            ring.speedMin = ring.speedMax = 0;
                            ring.lifetimeMin = ring.lifetimeMax = 0.45f;
                            ring.sizeMin = ring.sizeMax = 1.2f;
                            ring.endScale = 2.4f;
                            ring.startColor = Color::Rgb8(255, 246, 200);
                            ring.endColor = Color::Rgb8(255, 200, 80, 0);
                            // Twelve sparks that differ in speed, size, spin and life, slowed by
                            // drag; the longest-lived outlast the ring, 0.6 s against 0.45 s.
                            Emitter sparks;
                            sparks.picture = "Effects/Particles/sparkle";
                            sparks.count = 12;
                            sparks.speedMin = 2.5f;
                            sparks.speedMax = 4.5f;
                            sparks.drag = 2.5f;
                            sparks.lifetimeMin = 0.35f;
                            sparks.lifetimeMax = 0.6f;
                            sparks.sizeMin = 0.22f;
                            sparks.sizeMax = 0.4f;
                            sparks.spinMin = -180;
                            sparks.spinMax = 180;
                            sparks.startColor = Color::white();
                            sparks.endColor = Color::Rgb8(255, 214, 92, 0);
                            ps->emitters = {ring, sparks};
                            return o;
                        });
}

} // namespace

// Needs LevelLoader::instance set, or no target gets a place on the panel. It should be done
// before Board::Start, which passes the moves to the top bar only if the board already has its
// UITop.
GameObject* PlayHud::Build()
{
    TurnPopups::Register();
    RegisterMovesRing();
    Booster::Register();
    // Collected pieces and the moves ring travel over the top bar and the target panel.
    SortingLayers::SetFirstAboveInterface(DrawingLayer::Flying);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* top = GameObject::Create("UITop")->AddComponent<UITop>();
    BuildTopBar(canvas, top);
    auto* panel = GameObject::Create("UITarget")->AddComponent<UITarget>();
    const std::vector<Vector3> icons = BuildTargetPanel(canvas, panel);

    GameObject* boardObject = GameObject::Find("Board");
    Board* board = boardObject ? boardObject->GetComponent<Board>() : nullptr;
    // Without a board the bars still stand, but there are no anchors, openers or boosters.
    if (!board) return canvas;
    board->UITop = Handle<UITop>(top);
    board->UITarget = Handle<UITarget>(panel);

    // The anchors live in the world, where the flights are reckoned, over the icons.
    Camera* camera = Camera::main();
    // In slot order: CollectItemAnim picks the anchor by the slot number that LowerTarget
    // returned, and a piece whose anchor is missing ends its flight where it began.
    Handle<GameObject>* anchors[] = {&board->target1, &board->target2, &board->target3, &board->target4};
    for (int k = 0; k < 4; ++k)
    {
        GameObject* anchor = GameObject::Create("target" + std::to_string(k + 1));
        const Vector3 ui = icons[static_cast<size_t>(k)];
        // Worked out once, so an anchor does not follow if the camera or the panel moves later.
        // Without a camera, 80 interface units count as one world unit: (0, 360) becomes (0, 4.5).
        anchor->SetPosition(camera ? camera->ReferenceToWorld(UiToReference({ui.x, ui.y}))
                                   : ui * (1.0f / 80));
        *anchors[k] = Handle<GameObject>(anchor);
    }

    GameObject* popups = GameObject::Create("Popups");
    board->targetPopup = Opener(popups, "targetPopup", TurnPopups::TargetPopup(), canvas);
    board->completedPopup = Opener(popups, "completedPopup", TurnPopups::CompletedPopup(), canvas);
    board->winPopup = Opener(popups, "winPopup", TurnPopups::WinPopup(), canvas);
    board->losePopup = Opener(popups, "losePopup", TurnPopups::LosePopup(), canvas);
    board->plus5MovesPopup = Opener(popups, "plus5MovesPopup", TurnPopups::Plus5MovesPopup(), canvas);
    board->amazingPopup = Opener(popups, "amazingPopup", TurnPopups::AmazingPopup(), canvas);
    board->excellentPopup = Opener(popups, "excellentPopup", TurnPopups::ExcellentPopup(), canvas);
    board->greatPopup = Opener(popups, "greatPopup", TurnPopups::GreatPopup(), canvas);
    board->noMatchesPopup = Opener(popups, "noMatchesPopup", TurnPopups::NoMatchesPopup(), canvas);
    board->ratePopup = Opener(popups, "ratePopup", TurnPopups::RatePopup(), canvas);
    // Both the classic and the ordinary dialogs get openers whatever the mode, since the board
    // chooses between them only when the level ends.
    board->winpopupClassic = Opener(popups, "winpopupClassic", TurnPopups::WinPopupClassic(), canvas);
    board->losePopupClassic = Opener(popups, "losePopupClassic", TurnPopups::LosePopupClassic(), canvas);
    // Comes last, when the board's displays, anchors and openers are all in place.
    Booster::Build(canvas, board);
    return canvas;
}
