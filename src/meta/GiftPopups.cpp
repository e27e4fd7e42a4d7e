// GiftPopups.cpp: building the daily reward popup, its tile and the lucky spin.
#include "meta/GiftPopups.h"

#include <algorithm>
#include <cmath>

#include "meta/DailyRewardUI.h"
#include "meta/DailyRewardsInterface.h"
#include "meta/FortuneWheelManager.h"
#include "meta/MapLayout.h"
#include "meta/MapPopups.h"
#include "meta/PlayPopups.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "play/PlayHud.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Dialogs.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

// Highest number DayGiftPicture puts in a picture name, so gift_1 to gift_7 have to exist. Raising
// it needs a further picture for each added day.
constexpr int kGiftPictures = 7;

// A null object gives a null Text, so the handles below can be filled without a check at each
// place.
Text* TextOf(GameObject* o)
{
    return o ? o->GetComponent<Text>() : nullptr;
}

// A button whose press plays the click and then calls the component's handler.
template <class Owner>
void OnPress(AnimatedButton* button, Owner* owner, void (Owner::*click)(), bool clickSound = true)
{
    // The listener keeps a handle instead of the raw pointer, because the button may outlive the
    // component. Once the owner is gone, Get() gives null and the press does nothing.
    Handle<Owner> self(owner);
    button->AddListener(
        [self, click, clickSound]
        {
            if (Owner* o = self.Get())
            {
                // The sound comes before the handler, and o is not used after the handler returns,
                // so a handler may close its own popup.
                if (clickSound) o->ButtonClickAudio();
                (o->*click)();
            }
        });
}

// ---- the daily rewards ----------------------------------------------------------------------

GameObject* BuildDayTile()
{
    // The texts and the gift set here are only starting values for the template. DailyRewardUI
    // reaches the parts it has to change through the handles filled below. Labels are 12 narrower
    // than the tile, which leaves 6 free on each side.
    const Vector2 size{132, 172};
    GameObject* tile = GameObject::Create("DailyRewardUI");
    auto* ui = tile->AddComponent<DailyRewardUI>();
    auto* background = tile->AddComponent<Image>();
    background->picture = GiftPopups::TilePicture();
    background->size = size;
    background->raycastTarget = false;
    ui->imgBackground = Handle<Image>(background);

    GameObject* day = Dialogs::Label(tile, "Day 1", {0, 58, 0}, 27, LabelStyle::Heading, size.x - 12);
    day->name = "DayText";
    ui->txtDay = Handle<Text>(TextOf(day));
    GameObject* glow = Dialogs::Picture(tile, "Current", GiftPopups::GlowPicture(), {0, 2, 0}, {128, 128});
    ui->currentMark = Handle<GameObject>(glow);
    GameObject* gift = Dialogs::Picture(tile, "Gift", GiftPopups::DayGiftPicture(1), {0, 2, 0}, {88, 88});
    ui->imgGift = Handle<Image>(gift->GetComponent<Image>());
    GameObject* reward = Dialogs::Label(tile, "0", {0, -58, 0}, 34, LabelStyle::Number, size.x - 12);
    reward->name = "RewardText";
    ui->txtReward = Handle<Text>(TextOf(reward));
    GameObject* tick = Dialogs::Picture(tile, "Claimed", PlayHud::TickPicture(), {20, -6, 0}, {70, 70});
    tick->SetActive(false);
    ui->claimedMark = Handle<GameObject>(tick);
    return tile;
}

// The panel over the popup that announces the coins of a claim; it covers the tiles whole, so
// none shows half a label beside it.
GameObject* RewardPanel(GameObject* d, DailyRewardsInterface* popup, Vector3 tiles)
{
    // Has to stay larger than the row of tiles it hides, yet inside the dialog: 588 of 640 leaves
    // 26 on each side.
    const Vector2 size{588, 370};
    GameObject* panel = Dialogs::Picture(d, "RewardPanel", Dialogs::PanelPicture(size), tiles, size);
    panel->GetComponent<Image>()->raycastTarget = true; // the tiles under it take no taps
    Dialogs::Picture(panel, "Glow", GiftPopups::GlowPicture(), {0, 86, 0}, {180, 180});
    GameObject* gift = Dialogs::Picture(panel, "Gift", GiftPopups::DayGiftPicture(1), {0, 86, 0}, {140, 140});
    popup->imgReward = Handle<Image>(gift->GetComponent<Image>());
    GameObject* text = Dialogs::Label(panel, "", {0, -40, 0}, 42, LabelStyle::Heading, 500);
    text->name = "RewardText";
    text->GetComponent<Text>()->bestFit = true;
    popup->txtReward = Handle<Text>(TextOf(text));
    AnimatedButton* ok =
        Dialogs::Button(panel, "RewardOkButton", "Collect", {0, -115, 0}, {260, 96}, ButtonColor::Green);
    OnPress(ok, popup, &DailyRewardsInterface::OnCloseRewardsClick);
    popup->panelReward = Handle<GameObject>(panel);
    // Starts hidden, so the tiles can be seen until the popup shows the panel through panelReward.
    panel->SetActive(false);
    return panel;
}

// Builds only the frame of the popup. No day tile is made here: the component gets the name of the
// tile's template and an empty group to put tiles in. The name comes from the same DayTilePrefab()
// that Register uses, so the two cannot drift apart.
GameObject* BuildDailyRewardsPopup()
{
    GameObject* d = Dialogs::MakeDialog("DailyRewardsPopup", {640, 780});
    auto* popup = d->AddComponent<DailyRewardsInterface>();
    popup->dailyRewardPrefab = GiftPopups::DayTilePrefab();
    Dialogs::Title(d, "Daily Gift");
    Dialogs::CloseButton(d);
    Dialogs::Label(d, "A gift every day, and a bigger one each day you come back!", {0, 270, 0}, 29,
                   LabelStyle::Body, 520)
        ->name = "Intro";

    GameObject* grid = GameObject::Create("DailyRewardsGroup", d);
    grid->localPosition = {0, 60, 0};
    popup->dailyRewardsGroup = Handle<GameObject>(grid);

    AnimatedButton* claim =
        Dialogs::Button(d, "ClaimButton", "Claim", {0, -206, 0}, {320, 118}, ButtonColor::Green);
    OnPress(claim, popup, &DailyRewardsInterface::OnClaimClick);
    popup->btnClaim = Handle<GameObject>(claim->gameObject);
    // Stands in the same place as the Claim button, so only one of the two may be visible at a
    // time. The template starts with the button shown and this label hidden.
    GameObject* due = Dialogs::Label(d, "", {0, -206, 0}, 32, LabelStyle::Heading, 480);
    due->name = "TimeDueText";
    due->SetActive(false);
    popup->txtTimeDue = Handle<Text>(TextOf(due));
    Dialogs::Label(d, "Miss a day and the row starts again.", {0, -306, 0}, 26, LabelStyle::Body, 520)->name =
        "Note";

    // Takes the group's own position, so moving the group moves the panel that must cover it.
    RewardPanel(d, popup, grid->localPosition);
    return d;
}

// ---- the lucky spin ---------------------------------------------------------------------------

// The prize pictures, in the order of awardImage.
std::vector<std::string> AwardImages()
{
    // PlacePrize picks from this list by number without a range check. It needs nine entries: the
    // coin first, then one for each booster in the order of the enum values.
    return {PlayPopups::CoinPicture(),           GiftPopups::SingleBreakerPicture(),
            GiftPopups::RowBreakerPicture(),     GiftPopups::ColumnBreakerPicture(),
            GiftPopups::RainbowBreakerPicture(), GiftPopups::OvenBreakerPicture(),
            MapLayout::FiveMovesPicture(),       Configure::CookieRainbow(),
            Configure::GenericBombBreaker()};
}

// A sector's prize on the wheel: its picture near the rim and its amount under it, upright when
// the sector is under the pointer.
void PlacePrize(GameObject* circle, const FortuneWheelManager& wheel, int k, float radius)
{
    // Sector 1 gives 0 degrees and lies at (0, radius), the top. Sector 4 gives 90 degrees and
    // lies at (radius, 0), the right-hand side. Sine goes with x and cosine with y because the
    // angle is counted from the top, not from the x axis.
    const float degrees = 30.0f * static_cast<float>(k - 1); // clockwise from the top
    const float a = degrees * 3.14159265f / 180.0f;
    GameObject* sector = GameObject::Create("Sector" + std::to_string(k), circle);
    sector->localPosition = {radius * std::sin(a), radius * std::cos(a), 0};
    // Turns the sector so that its own up direction points away from the hub. With a radius of 162
    // the picture, 16 up, is centred 178 from the middle, and the amount, 40 down, at 122.
    sector->localRotation = -degrees;
    const int award = static_cast<int>(wheel.Sector(k));
    // Relies on the enum's values: 0 to 3 are the coin prizes and share picture 0, while boosters
    // start at 4 and take picture award - 3, so 4 gives 1 and 11 gives 8. Reordering the enum
    // would put wrong pictures on the wheel.
    const bool coins = award <= 3;
    const int picture = coins ? 0 : award - 3;
    Dialogs::Picture(sector, "Prize", wheel.awardImage[static_cast<size_t>(picture)], {0, 16, 0}, {74, 74});
    if (award == static_cast<int>(LUCKY_SPIN_REWARDS::BEGIN_FIVE_MOVE_REWARD))
    {
        GameObject* plus = Dialogs::Label(sector->FindChild("Prize"), "+5", {0, 2, 0}, 28, LabelStyle::Title);
        plus->GetComponent<Text>()->outlineColor = Color::Rgb8(79, 29, 85);
    }
    // Indexed by the enum value, and only for coin prizes: 0 shows 5 and 3 shows 30. The list
    // serves the drawing alone, so a change to what a coin prize pays has to be made here as well.
    // Boosters show the manager's count, x2 by default.
    const int amounts[] = {5, 10, 20, 30};
    const std::string amount =
        coins ? std::to_string(amounts[award]) : "x" + std::to_string(wheel.boosterRewardCount);
    GameObject* label = Dialogs::Label(sector, amount, {0, -40, 0}, 32, LabelStyle::Title);
    label->name = "Amount";
    label->GetComponent<Text>()->outlineColor = Color::Rgb8(90, 40, 30);
}

GameObject* BuildLuckySpinPopup()
{
    GameObject* d = Dialogs::MakeDialog("LuckySpinPopup", {660, 1000});
    auto* wheel = d->AddComponent<FortuneWheelManager>();
    // Must be set before the loop that calls PlacePrize, which reads the pictures from the
    // component.
    wheel->awardImage = AwardImages();
    Dialogs::Title(d, "Lucky Spin");
    Dialogs::CloseButton(d);

    // The balance, and the flash of what a turn cost or won beside it.
    GameObject* coins =
        Dialogs::Picture(d, "Coins", Dialogs::SlotPicture({210, 74}), {-40, 388, 0}, {210, 74});
    Dialogs::Picture(coins, "Coin", PlayPopups::CoinPicture(), {-80, 2, 0}, {64, 64});
    GameObject* current = Dialogs::Label(coins, "0", {22, 0, 0}, 40, LabelStyle::Number, 140);
    current->name = "CurrentCoinsText";
    wheel->CurrentCoinsText = Handle<Text>(TextOf(current));
    // A child of the dialog, not of the coin slot, so it can be hidden while the balance stays.
    // Left alignment keeps the start of the text beside its coin however many digits follow.
    GameObject* delta = Dialogs::Label(d, "", {166, 388, 0}, 40, LabelStyle::Number);
    delta->name = "DeltaCoinsText";
    delta->GetComponent<Text>()->align = TextAlign::Left;
    wheel->DeltaCoinsText = Handle<Text>(TextOf(delta));
    GameObject* deltaImage =
        Dialogs::Picture(delta, "CoinsDeltaImage", PlayPopups::CoinPicture(), {-36, 2, 0}, {56, 56});
    wheel->CoinsDeltaImage = Handle<Image>(deltaImage->GetComponent<Image>());
    // The coin picture is a child of this label and is hidden along with it.
    delta->SetActive(false);

    // The wheel on its stand, under the pointer.
    const Vector3 centre{0, 44, 0};
    constexpr float kWheel = 520;
    Dialogs::Picture(d, "Stand", GiftPopups::StandPicture(), centre + Vector3{0, -190, 0}, {360, 180});
    GameObject* circle = Dialogs::Picture(d, "Circle", GiftPopups::WheelPicture(), centre, {kWheel, kWheel});
    wheel->Circle = Handle<GameObject>(circle);
    // The prizes are children of the circle and turn with it. The hub and the pointer below belong
    // to the dialog, so they stay still while the wheel spins.
    for (int k = 1; k <= 12; ++k) PlacePrize(circle, *wheel, k, 162);
    Dialogs::Picture(d, "Hub", GiftPopups::HubPicture(), centre, {118, 118});
    // Half the wheel's size less 2 puts the pointer's centre at the top rim, 258 above the wheel's
    // centre. It follows kWheel if the wheel is resized.
    Dialogs::Picture(d, "Pointer", GiftPopups::PointerPicture(), centre + Vector3{0, kWheel / 2 - 2, 0},
                     {84, 100});

    Handle<FortuneWheelManager> self(wheel);
    // Both buttons share this listener, and the handler is not told which one was pressed, so the
    // manager has to decide from its own state whether the turn is free or paid.
    auto turn = [self]
    {
        if (FortuneWheelManager* w = self.Get()) w->TurnWheelButtonClick();
    };
    AnimatedButton* free =
        Dialogs::Button(d, "FreeTurnButton", "Free Spin!", {0, -318, 0}, {340, 118}, ButtonColor::Green);
    free->AddListener(turn);
    wheel->freeTurnButton = Handle<GameObject>(free->gameObject);
    // The free button, this one and the note all stand at the same spot, and only the note is
    // hidden here. Showing just one of them is left to the manager, through the three handles.
    AnimatedButton* paid =
        Dialogs::Button(d, "PaidTurnButton", "Spin", {0, -318, 0}, {340, 118}, ButtonColor::Plum);
    paid->AddListener(turn);
    // Finds the caption by its name, so the button's caption object has to be called "Text". It
    // moves left to make room for the price, which takes the caption's height to stay in line with
    // it.
    GameObject* label = paid->gameObject->FindChild("Text");
    label->localPosition.x = -54;
    GameObject* price = GameObject::Create("Price", paid->gameObject);
    price->localPosition = {64, label->localPosition.y, 0};
    Dialogs::Picture(price, "Coin", PlayPopups::CoinPicture(), {-26, 0, 0}, {50, 50});
    // The price is written once from SpinCost while the popup is built, as is the sum in the note
    // below. Changing SpinCost afterwards does not alter either text by itself.
    GameObject* cost =
        Dialogs::Label(price, std::to_string(wheel->SpinCost), {24, 0, 0}, 46, LabelStyle::Button);
    cost->name = "Cost";
    cost->GetComponent<Text>()->outlineColor = Color::Rgb8(79, 29, 85);
    wheel->paidTurnButton = Handle<GameObject>(paid->gameObject);
    GameObject* note = Dialogs::Label(
        d, "Collect " + std::to_string(wheel->SpinCost) + " coins for a spin, or wait for the free one.",
        {0, -318, 0}, 28, LabelStyle::Body, 480);
    note->name = "NoTurnNote";
    note->SetActive(false);
    wheel->noTurnNote = Handle<GameObject>(note);

    // The countdown to the next free turn.
    GameObject* wrapper =
        Dialogs::Picture(d, "NextTurnTimerWrapper", Dialogs::SlotPicture({300, 74}), {0, -424, 0}, {300, 74});
    Dialogs::Picture(wrapper, "Clock", GiftPopups::ClockPicture(), {-112, 2, 0}, {58, 58});
    GameObject* timer = Dialogs::Label(wrapper, "", {-84, 0, 0}, 36, LabelStyle::Heading);
    timer->name = "NextFreeTurnTimerText";
    // Left alignment keeps the countdown from shifting sideways as its digits change.
    timer->GetComponent<Text>()->align = TextAlign::Left;
    wheel->NextFreeTurnTimerText = Handle<Text>(TextOf(timer));
    wheel->NextTurnTimerWrapper = Handle<GameObject>(wrapper);
    return d;
}

} // namespace

std::string GiftPopups::DayGiftPicture(int day)
{
    // Days outside the range use the nearest picture: day 0 gives gift_1, and day 9 gives gift_7.
    return "UI/DailyRewards/gift_" + std::to_string(std::clamp(day, 1, kGiftPictures));
}

void GiftPopups::Register()
{
    // Keeps its value between calls, so a second call returns before registering anything again.
    static bool done = false;
    if (done) return;
    done = true;
    // Passes the builder functions, not finished objects. Each name has to be the one the popups
    // are later asked for by, hence the shared name functions instead of repeated strings.
    Templates::Register(DayTilePrefab(), BuildDayTile);
    Templates::Register(MapPopups::DailyRewardsPopup(), BuildDailyRewardsPopup);
    Templates::Register(MapPopups::LuckySpinPopup(), BuildLuckySpinPopup);
}
