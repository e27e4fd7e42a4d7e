// MapPopups.cpp: building the map's dialogs with the dialog toolkit.
#include "meta/MapPopups.h"

#include <algorithm>

#include "meta/FBLeaderboardUI.h"
#include "meta/GiftPopups.h"
#include "meta/LifePopup.h"
#include "meta/MapLayout.h"
#include "meta/PlayPopups.h"
#include "meta/ShopPopups.h"
#include "meta/UILevelPopup.h"
#include "meta/UILevelPopupClassic.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "play/PlayHud.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Dialogs.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"
#include "presentation/SceneTransition.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

// Register replaces this on each call, and BuildLevelPopup reads it while it runs, so a level
// popup built later leads to the newest scene.
std::string gPlayScene = "play";

Text* TextOf(GameObject* o)
{
    return o ? o->GetComponent<Text>() : nullptr;
}

// A note's picture; white glyphs sit on the round button they came from, as on the map.
void ShowNotePicture(Image* image, const std::string& picture)
{
    // rfind with position 0 can match only at the start, which makes this a test for the prefix.
    const bool glyph = picture.rfind("UI/glyph_", 0) == 0;
    image->picture = picture;
    image->color.a = 1;
    image->size = glyph ? Vector2{90, 90} : Vector2{148, 148};
    image->gameObject->localPosition = {0, glyph ? 4.0f : 0.0f, 0};
    // The disc is looked up beside the picture, under the same slot. It is switched both ways
    // because FillNote may change a note from a glyph to a full picture or back.
    if (GameObject* disc = image->gameObject->Parent()->FindChild("Disc")) disc->SetActive(glyph);
}

// ---- the level popups -------------------------------------------------------------------------

std::string BoosterPicture(int k)
{
    // Booster 1 is the extra moves and 2 the rainbow; any other number falls through to the bomb.
    if (k == 1) return MapLayout::FiveMovesPicture();
    if (k == 2) return Configure::CookieRainbow();
    return Configure::GenericBombBreaker();
}

// Begin booster k's slot: the booster, its stock on a badge (or the add mark over the badge when
// the stock is empty), the tick when chosen, and the lock while it is not offered.
void BeginBoosterSlot(GameObject* d, UILevelPopup* popup, int k, Vector3 at)
{
    constexpr float kSlot = 150;
    GameObject* slot = Dialogs::ImageSlot(d, "BeginBooster" + std::to_string(k), "", at, {kSlot, kSlot});
    slot->GetComponent<Image>()->raycastTarget = true;
    auto* press = slot->AddComponent<AnimatedButton>();
    Dialogs::AddPressedAnimation(slot);
    // The listener keeps a handle, not the raw pointer, and looks the popup up at each press, so a
    // press after the popup is gone does nothing.
    Handle<UILevelPopup> self(popup);
    press->AddListener(
        [self, k]
        {
            if (UILevelPopup* p = self.Get()) p->BeginBoosterClick(k);
        });
    // Boosters count from 1 and the array from 0, so booster 3 fills slots[2]. The handles stored
    // here are how the popup reaches the parts of the slot later.
    UILevelPopup::BeginBoosterSlot& view = popup->slots[static_cast<size_t>(k - 1)];
    GameObject* picture = slot->FindChild("Picture");
    picture->name = "Booster";
    picture->GetComponent<Image>()->picture = BoosterPicture(k);
    picture->GetComponent<Image>()->color.a = 1;
    picture->GetComponent<Image>()->size = {104, 104};
    view.booster = Handle<GameObject>(picture);
    // The "+5" is a child of the booster picture, so it is hidden and moved along with it.
    if (k == 1)
    {
        GameObject* plus = Dialogs::Label(picture, "+5", {0, 2, 0}, 40, LabelStyle::Title);
        plus->GetComponent<Text>()->outlineColor = Color::Rgb8(79, 29, 85);
    }

    // The badge and the add mark share this corner. The add mark is made later and is slightly
    // larger, 60 against 58, so it covers the badge when it is switched on.
    const Vector3 corner{50, -50, 0};
    GameObject* badge = Dialogs::Picture(slot, "CountBadge", PlayHud::MovesBadgePicture(), corner, {58, 58});
    GameObject* count = Dialogs::Label(badge, "0", {0, 2, 0}, 30, LabelStyle::Title, 46);
    count->name = "Count";
    count->GetComponent<Text>()->bestFit = true;
    view.count = Handle<Text>(count->GetComponent<Text>());
    view.add = Handle<GameObject>(Dialogs::Picture(slot, "Add", MapLayout::AddPicture(), corner, {60, 60}));
    view.add->SetActive(false);
    view.tick =
        Handle<GameObject>(Dialogs::Picture(slot, "Tick", PlayHud::TickPicture(), {0, -4, 0}, {96, 96}));
    view.tick->SetActive(false);

    // Made last among the slot's children and as large as the slot, so the nearly opaque plate
    // lies over the booster, badge and tick. The lock and the reason are its children, and one
    // SetActive shows or hides all three.
    GameObject* locked =
        Dialogs::Picture(slot, "Locked", Dialogs::SlotPicture({kSlot, kSlot}), {0, 0, 0}, {kSlot, kSlot});
    locked->GetComponent<Image>()->color = Color::Rgb8(150, 146, 150, 0.92f);
    Dialogs::Picture(locked, "Lock", MapLayout::LockPicture(), {0, 26, 0}, {62, 62});
    GameObject* why =
        Dialogs::Label(locked, "Require\nLevel 0", {0, -38, 0}, 24, LabelStyle::Heading, kSlot - 10);
    why->name = "LockedText";
    why->GetComponent<Text>()->color = Color::white();
    why->GetComponent<Text>()->outlineColor = Color::Rgb8(80, 76, 84);
    why->GetComponent<Text>()->outlineWidth = 2.5f;
    view.locked = Handle<GameObject>(locked);
    view.lockedText = Handle<Text>(why->GetComponent<Text>());
    locked->SetActive(false);

    // Each slot adds its own opener to the dialog, which ends up with three of the same type.
    // Looking one up by type could not tell them apart, so each is kept in the popup's field for
    // its booster.
    const Handle<PopupOpener> shop = Handle<PopupOpener>(d->AddComponent<PopupOpener>());
    shop->popupPrefab = MapPopups::BeginBoosterPopup(k);
    (k == 1   ? popup->beginBooster1Popup
     : k == 2 ? popup->beginBooster2Popup
              : popup->beginBooster3Popup) = shop;
}

// Builds both level dialogs. PopupKind must convert to UILevelPopup, because the booster slots and
// the Play button work through that type. The classic form leaves out the stars, so its star
// handles stay unset, and it moves the cake up into their room.
template <class PopupKind> GameObject* BuildLevelPopup(const std::string& name, bool classic)
{
    GameObject* d = Dialogs::MakeDialog(name, {620, 900});
    auto* popup = d->AddComponent<PopupKind>();
    GameObject* title = Dialogs::Title(d, classic ? "Classic" : "Level");
    popup->levelText = Handle<Text>(TextOf(title->FindChild("Text")));
    Dialogs::CloseButton(d);

    float y = 300;
    if (!classic)
    {
        const Vector3 places[] = {{-120, y - 16, 0}, {0, y, 0}, {120, y - 16, 0}};
        const float sizes[] = {92, 112, 92};
        Handle<GameObject>* stars[] = {&popup->star1, &popup->star2, &popup->star3};
        for (int k = 0; k < 3; ++k)
        {
            // The empty star lies exactly under the gold one, so hiding a gold star uncovers the
            // empty one without any change of picture.
            Dialogs::Picture(d, "StarSlot" + std::to_string(k + 1), PlayHud::StarEmptyPicture(), places[k],
                             {sizes[k], sizes[k]});
            *stars[k] = Handle<GameObject>(Dialogs::Picture(
                d, "Star" + std::to_string(k + 1), Configure::StarGold(), places[k], {sizes[k], sizes[k]}));
        }
        y -= 150;
    }
    else
        y -= 70;
    // The cake stands at 300 - 150 = 150 in a numbered level and at 300 - 70 = 230 in classic
    // play.
    GameObject* plate = Dialogs::ImageSlot(d, "CakePlate", "", {0, y, 0}, {180, 180});
    Image* cake = plate->FindChild("Picture")->GetComponent<Image>();
    cake->color.a = 1;
    cake->size = {166, 166};
    cake->picture = Configure::Cake("cake_1_4");
    popup->cake = Handle<Image>(cake);
    // The level's goal between the cake and the boosters, smaller when it is long.
    const float goalTop = y - 96, goalBottom = -86;
    GameObject* target = Dialogs::Label(d, "", {0, (goalTop + goalBottom) / 2, 0}, 32, LabelStyle::Body, 520);
    target->name = "TargetText";
    Text* goal = TextOf(target);
    goal->bestFit = true;
    goal->maxHeight = goalTop - goalBottom;
    popup->targetText = Handle<Text>(goal);

    Dialogs::Label(d, "Boosters", {0, -102, 0}, 32, LabelStyle::Heading)->name = "BoostersHeading";
    // The three slots stand at x = -175, 0 and 175.
    for (int k = 1; k <= 3; ++k) BeginBoosterSlot(d, popup, k, {-175.0f + 175.0f * (k - 1), -196, 0});

    auto* toPlay = d->AddComponent<SceneTransition>();
    toPlay->scene = gPlayScene;
    popup->toPlay = Handle<SceneTransition>(toPlay);
    // Held as the base type, so one listener serves both kinds of popup.
    Handle<UILevelPopup> self(popup);
    Dialogs::Button(d, "PlayButton", "Play", {0, -346, 0}, {330, 120}, ButtonColor::Green)
        ->AddListener(
            [self]
            {
                if (UILevelPopup* p = self.Get()) p->PlayButtonClick();
            });
    // The dialog is 900 tall and ends at -450, so this panel hangs below its bottom edge and has
    // to be counted in the placing that follows.
    popup->leaderboard = Handle<GameObject>(FBLeaderboardUI::MakePanel(d, {0, -548, 0}));
    // The dialog and the friends' panel under it, together, in the middle of the room above the
    // banner's strip: from the ribbon's top (61 above the panel) to the friends' panel's bottom.
    const float top = 450 + 61, bottom = -548 - 75;
    // Top 511 and bottom -623 have their middle at -56, so the dialog is raised 56 above the usual
    // centre. A change to the dialog's height or the panel's place must be carried into the two
    // numbers above.
    d->localPosition.y = Dialogs::kDialogCentreY - (top + bottom) / 2;
    return d;
}

GameObject* BuildClassicPopup()
{
    GameObject* d = BuildLevelPopup<UILevelPopupClassic>("LevelPopupClassic", true);
    // The five extra moves are always offered in classic play.
    d->GetComponent<UILevelPopupClassic>()->avaialbe1 = true;
    return d;
}

// ---- the lives popup -------------------------------------------------------------------------

GameObject* BuildLifePopup()
{
    GameObject* d = Dialogs::MakeDialog("LifePopup", {560, 640});
    auto* popup = d->AddComponent<LifePopup>();
    Dialogs::Title(d, "Lives");
    Dialogs::CloseButton(d);
    Dialogs::Picture(d, "Heart", MapLayout::HeartPicture(), {0, 140, 0}, {190, 190});
    GameObject* text = Dialogs::Label(d, "Life: 0/0", {0, 4, 0}, 46, LabelStyle::Heading);
    text->name = "Text";
    popup->text = Handle<Text>(TextOf(text));
    const Configure* tuning = Configure::instance;
    // Hours and minutes are joined into one count: 1 hour and 30 minutes read as "90 minutes".
    // Without a Configure, or with a time of zero, the note names no number.
    const int minutes = tuning ? tuning->lifeRecoveryHour * 60 + tuning->lifeRecoveryMinute : 0;
    const std::string every = minutes > 0 ? std::to_string(minutes) + " minutes" : "a little while";
    Dialogs::Label(d, "A life comes back every " + every + ".", {0, -62, 0}, 28, LabelStyle::Body, 460)
        ->name = "Note";

    // The price label must stay a direct child of this row, because LifePopup::ShowFull hides the
    // label's parent. Were it placed on the dialog itself, the whole popup would vanish.
    GameObject* row = GameObject::Create("CostRow", d);
    row->localPosition = {0, -128, 0};
    Dialogs::Picture(row, "Coin", PlayPopups::CoinPicture(), {-44, 0, 0}, {56, 56});
    GameObject* cost = Dialogs::Label(row, "0", {56, -2, 0}, 46, LabelStyle::Number, 120);
    cost->name = "Cost";
    cost->GetComponent<Text>()->align = TextAlign::Left;
    popup->costText = Handle<Text>(TextOf(cost));

    Handle<LifePopup> self(popup);
    AnimatedButton* refill =
        Dialogs::Button(d, "RecoveryButton", "Refill", {0, -226, 0}, {300, 112}, ButtonColor::Plum);
    // This press only asks for the refill; the popup stays open, and ShowFull then swaps the
    // button for OK.
    refill->AddListener(
        [self]
        {
            if (LifePopup* p = self.Get()) p->RecoveryButtonClick();
        });
    popup->recoveryButton = Handle<GameObject>(refill->gameObject);
    AnimatedButton* ok = Dialogs::Closes(
        Dialogs::Button(d, "OkButton", "OK", {0, -190, 0}, {240, 108}, ButtonColor::Green), d);
    // Starts hidden, as the refill button is in its place; LifePopup::Start or a paid refill
    // brings it up through okButton.
    ok->gameObject->SetActive(false);
    popup->okButton = Handle<GameObject>(ok->gameObject);
    return d;
}

// ---- notes -------------------------------------------------------------------------------------

GameObject* BuildNote(const std::string& name, const std::string& title, const std::string& text,
                      const std::string& picture)
{
    GameObject* d = Dialogs::MakeDialog(name, {560, 600});
    Dialogs::Title(d, title);
    Dialogs::CloseButton(d);
    // FillNote finds the parts again by the names "Title/Text", "Message" and "Slot/Picture". A
    // part renamed here would be skipped there without any error.
    GameObject* slot = Dialogs::ImageSlot(d, "Slot", picture, {0, 110, 0}, {190, 190});
    GameObject* disc = Dialogs::Picture(slot, "Disc", Dialogs::ButtonPicture({140, 151}, ButtonColor::Blue),
                                        {0, -5, 0}, {140, 151});
    // Moved to the front of the child order so that it is drawn behind the picture, which the slot
    // already holds.
    disc->SetSiblingIndex(0);
    // Called after the disc is made, since it looks the disc up to show or hide it.
    ShowNotePicture(slot->FindChild("Picture")->GetComponent<Image>(), picture);
    Dialogs::Label(d, text, {0, -60, 0}, 32, LabelStyle::Body, 460)->name = "Message";
    Dialogs::Closes(Dialogs::Button(d, "OkButton", "OK", {0, -200, 0}, {240, 108}, ButtonColor::Green), d);
    return d;
}

} // namespace

std::string MapPopups::BeginBoosterPopup(int k)
{
    // Numbers out of range are pulled to the nearest booster, so 0 gives the first name and 7 the
    // third, and the index stays within the array.
    const char* names[] = {"BeginFiveMovesPopup", "BeginRainbowPopup", "BeginBombBreakerPopup"};
    return std::string("Prefabs/MapScene/Popups/") + names[std::clamp(k, 1, 3) - 1];
}

// Gives the name an opened copy is found by: the part after the last slash with "(Clone)" added,
// so "Popups/NotePopup" becomes "NotePopup(Clone)". A path without a slash is used whole.
std::string MapPopups::CopyName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? path : path.substr(slash + 1)) + "(Clone)";
}

// The numbered level's popup is looked for first and wins if copies of both are present.
GameObject* MapPopups::OpenLevelPopupCopy()
{
    if (GameObject* o = GameObject::Find(CopyName(LevelPopup()))) return o;
    return GameObject::Find(CopyName(LevelPopupClassic()));
}

void MapPopups::FillNote(GameObject* note, const std::string& title, const std::string& text,
                         const std::string& picture)
{
    // A missing note is ignored, and so is each missing part below, while the parts that are found
    // still get filled.
    if (!note) return;
    if (Text* t = TextOf(note->FindChild("Title/Text"))) t->text = title;
    if (Text* t = TextOf(note->FindChild("Message"))) t->text = text;
    if (GameObject* p = note->FindChild("Slot/Picture"))
        if (Image* image = p->GetComponent<Image>()) ShowNotePicture(image, picture);
}

void MapPopups::Register(const std::string& playScene)
{
    // Set before the early return, so a later call can still change the scene although the
    // templates are registered only once.
    gPlayScene = playScene;
    static bool done = false;
    if (done) return;
    done = true;
    Templates::Register(LevelPopup(), [] { return BuildLevelPopup<UILevelPopup>("LevelPopup", false); });
    Templates::Register(LevelPopupClassic(), BuildClassicPopup);
    Templates::Register(LifePopup(), BuildLifePopup);
    // The title and message start empty here; FillNote writes them, and the picture, into the
    // opened copy, so one template serves many notes.
    Templates::Register(NotePopup(), [] { return BuildNote("NotePopup", "", "", MapLayout::SoonPicture()); });
    GiftPopups::Register();
    ShopPopups::Register(); // the shop, the boosters overview and the begin boosters' purchase
}
