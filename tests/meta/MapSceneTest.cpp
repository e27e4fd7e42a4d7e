// The level map: the buttons' statuses and faces, the star total, where the strip stands on
// arrival and on the way back, the arrow back to the current level, dragging with inertia,
// tapping levels (opened, locked, still baking, the classic stall), the popup the map opens by
// itself, the map's buttons, and the back key.
#include <gtest/gtest.h>

#include "level/LevelLoader.h"
#include "progress/GameData.h"
#include "meta/MapLayout.h"
#include "meta/MapPopups.h"
#include "meta/MapScene.h"
#include "meta/UILevel.h"
#include "meta/UIScrollContent.h"
#include "meta/UIScrollViewport.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Pictures.h"
#include "platform/Render.h"
#include "presentation/PopupOpener.h"
#include "presentation/ScrolledButton.h"
#include "support/MapWorld.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{

// Dialogs are looked up by the name CopyName gives the opened copy, so the tests below can tell an
// open popup from a closed one by whether the lookup gives null.
const std::string kLevelPopup = MapPopups::CopyName(MapPopups::LevelPopup());
const std::string kClassicPopup = MapPopups::CopyName(MapPopups::LevelPopupClassic());
const std::string kNote = MapPopups::CopyName(MapPopups::NotePopup());

// One letter for each star, from star1 to star3: '-' for a hidden one, 'G' for one showing the
// gold picture, 'g' for one showing another picture. Two stars won read "GGg".
std::string Faces(const UILevel& b)
{
    std::string s;
    for (const Handle<Image>& star : {b.star1, b.star2, b.star3})
        s += !star->gameObject->activeSelf() ? '-' : star->picture == b.starGoldSprite ? 'G' : 'g';
    return s;
}

// A running total for the whole test, so a second tap is expected to give 2, not 1. The cast to a
// reference throws if the engine's audio is not the recording one.
int Clicks(MapWorld& w)
{
    return dynamic_cast<RecordingAudio&>(*w.engine.audio).CountOf("Sounds/buttonClick");
}

float StripY(const MapWorld& w)
{
    return w.Strip()->localPosition.y;
}

// The strip's place that puts a level in the middle of the screen.
float Centring(int level)
{
    // A level shows at its own height plus the strip's, and the middle of a 1280 high canvas is
    // 640: a level at 2000 needs the strip at -1360. The map's limit of 0 is not applied here, so
    // the result is a place the strip can take only for levels at 640 or higher.
    return 640 - MapLayout::LevelPosition(level).y;
}

} // namespace

TEST(MapScene, ButtonsShowTheirStatusStarsAndTheMarker)
{
    MapWorld w;
    GameData& data = *GameData::instance;
    data.openedLevel = 3;
    // Each entry begins with the level's number and ends with its stars. Everything is set before
    // EnterMap because the buttons and totals are filled as the map opens.
    data.levelStatistics = {{1, 900, 2}, {2, 100, 0}};
    data.playerCoin = 75;
    // GameData::levels is static and may already hold entries, so the check below compares its
    // growth, not its size.
    const size_t registered = GameData::levels.size();
    w.EnterMap();

    EXPECT_EQ(w.Button(1).status, MAP_LEVEL_STATUS::OPENED);
    EXPECT_EQ(Faces(w.Button(1)), "GGg");
    EXPECT_EQ(w.Button(2).status, MAP_LEVEL_STATUS::OPENED);
    EXPECT_EQ(Faces(w.Button(2)), "ggg"); // no stars: the faces as designed
    UILevel& current = w.Button(3);
    EXPECT_EQ(current.status, MAP_LEVEL_STATUS::CURRENT);
    EXPECT_EQ(current.background->picture, MapLayout::CurrentFace());
    EXPECT_EQ(current.number->text, "3");
    GameObject* person = GameObject::Find("Person");
    EXPECT_EQ(person->Parent(), current.gameObject->Parent());
    EXPECT_NEAR(person->Position().y, current.gameObject->Position().y + 80, 0.5);

    UILevel& locked = w.Button(4);
    EXPECT_EQ(locked.status, MAP_LEVEL_STATUS::LOCKED);
    EXPECT_EQ(locked.background->picture, MapLayout::LockedFace());
    EXPECT_EQ(Faces(locked), "---");
    EXPECT_TRUE(locked.lockMark->activeSelf());
    // A locked button still takes taps and clicks, as a later test shows, but it must not move as
    // if it could be opened.
    EXPECT_FALSE(locked.button->GetComponent<ScrolledButton>()->pressAnimation);
    EXPECT_FALSE(locked.button->GetComponent<Animator>()->enabled);

    const int maxLevel = Configure::instance->maxLevel;
    // A level is registered for each button up to maxLevel, the locked ones included.
    EXPECT_EQ(GameData::levels.size() - registered, static_cast<size_t>(maxLevel));
    // The total counts three stars for each level up to the opened one, not up to maxLevel: 3 * 3
    // = 9, of which level 1 brought 2.
    EXPECT_EQ(w.Map().starText->text, "2/9");
    EXPECT_EQ(w.Map().coinText->text, "75");
    EXPECT_EQ(w.Map().TargetPosition().y, MapLayout::LevelPosition(3).y);
}

TEST(MapScene, TheLastLevelShowsItsStarsWhileItStaysCurrent)
{
    MapWorld w;
    Configure::instance->maxLevel = 6;
    GameData::instance->openedLevel = 6;
    // No level follows level 6 to take over as the current one, so it is current and has a result
    // of its own at the same time.
    GameData::instance->levelStatistics = {{5, 10, 1}, {6, 10, 3}};
    w.EnterMap();
    EXPECT_EQ(w.Button(6).status, MAP_LEVEL_STATUS::CURRENT);
    EXPECT_EQ(Faces(w.Button(6)), "GGG");
    EXPECT_EQ(Faces(w.Button(5)), "Ggg");
}

TEST(MapScene, TappingALevelOpensItsPopupButALockedOneOnlyClicks)
{
    MapWorld w;
    GameData::instance->openedLevel = 3;
    // Starting from the classic mode shows which tap writes the setting: the locked level must
    // leave the 1 alone, and level 2 must turn it to 0.
    PlayerPrefs::SetInt(LevelLoader::MODES, 1);
    w.EnterMap();

    w.Tap(w.Button(4).button.Get());
    EXPECT_EQ(Clicks(w), 1);
    EXPECT_EQ(MapWorld::Dialog(kLevelPopup), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(LevelLoader::MODES), 1);

    w.Tap(w.Button(2).button.Get());
    EXPECT_EQ(Clicks(w), 2);
    EXPECT_NE(MapWorld::Dialog(kLevelPopup), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(LevelLoader::MODES), 0);
    EXPECT_EQ(w.Loader().level, 2);
    EXPECT_EQ(w.Loader().moves, 18); // level 2's own file
}

TEST(MapScene, TheClassicStallPlaysAClassicLevelInTheClassicPopup)
{
    MapWorld w;
    w.EnterMap();
    GameObject* stall = w.Map().classic->FindChild("ClassicButton");
    EXPECT_EQ(stall->GetComponent<UILevel>()->status, MAP_LEVEL_STATUS::OPENED);
    w.Tap(stall->FindChild("Button"));
    EXPECT_NE(MapWorld::Dialog(kClassicPopup), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(LevelLoader::MODES), 1);
    // Classic play gives the loader maxLevel as its level, while the level drawn is stored under a
    // key of its own. The test holds the draw only to its range, 1 to CLASSIC_LEV with both ends
    // included.
    EXPECT_EQ(w.Loader().level, Configure::instance->maxLevel);
    const int drawn = PlayerPrefs::GetInt(LevelLoader::CLASSIC_LEVS_RE);
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, LevelLoader::CLASSIC_LEV);
}

TEST(MapScene, ALevelWithoutItsFileIsStillBakingAndTappingItShowsANote)
{
    MapWorld w;
    Configure::instance->maxLevel = 102; // the game ships levels 1 to 100
    GameData::instance->openedLevel = 101;
    w.EnterMap();
    UILevel& missing = w.Button(101);
    EXPECT_EQ(missing.status, MAP_LEVEL_STATUS::CURRENT);
    // Status and availability are separate: the level is the current one although it cannot be
    // played.
    EXPECT_FALSE(missing.available);
    EXPECT_EQ(missing.background->picture, MapLayout::SoonFace());
    EXPECT_TRUE(missing.soonLabel->activeSelf());
    // Being locked comes before still baking: 102 has no file either, yet it shows the locked
    // face.
    EXPECT_EQ(w.Button(102).background->picture, MapLayout::LockedFace());
    EXPECT_TRUE(w.Button(100).available);

    w.Tap(missing.button.Get());
    EXPECT_EQ(MapWorld::Dialog(kLevelPopup), nullptr);
    GameObject* note = MapWorld::Dialog(kNote);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->FindChild("Title/Text")->GetComponent<Text>()->text, "Level 101");
}

TEST(MapScene, TheStripCentresTheCurrentLevelOrTheOneThePlayerComesBackFrom)
{
    {
        MapWorld w;
        GameData::instance->openedLevel = 30;
        w.EnterMap();
        EXPECT_FLOAT_EQ(StripY(w), Centring(30));
    }
    {
        MapWorld w;
        GameData::instance->openedLevel = 30;
        // A level set in the loader goes before the opened one when the strip is placed, so the
        // map opens at 7 and not at 30.
        w.Loader().level = 7;
        w.EnterMap();
        EXPECT_FLOAT_EQ(StripY(w), Centring(7));
    }
    {
        // Back from classic play: the stall, at the bottom of the strip, which never rises above
        // the screen's bottom edge.
        MapWorld w;
        GameData::instance->openedLevel = 30;
        // As classic play leaves things: maxLevel in the loader together with mode 1.
        w.Loader().level = Configure::instance->maxLevel;
        PlayerPrefs::SetInt(LevelLoader::MODES, 1);
        w.EnterMap();
        EXPECT_FLOAT_EQ(StripY(w), 0);
    }
}

TEST(MapScene, TheArrowShowsWhileTheCurrentLevelIsOutOfViewAndScrollsBackInASecond)
{
    MapWorld w;
    GameData::instance->openedLevel = 40;
    w.EnterMap();
    // Centring counts on this height, 640 being half of it, so with another one the rest of the
    // test would mean nothing.
    ASSERT_FLOAT_EQ(w.Map().canvasHeight, 1280);
    const float c = Centring(40);
    GameObject* arrow = w.Map().foundTarget.Get();
    // Hidden while the strip lies less than 440 below and less than 390 above its centring place.
    struct Case
    {
        // Added to the centring place. At -440 the level stands at 640 - 440 = 200 on the canvas,
        // at 390 it stands at 1030; the arrow is already shown at both of these values.
        float offset;
        bool shown;
    } cases[] = {{-440, true}, {-439, false}, {0, false}, {389, false}, {390, true}};
    for (const Case& k : cases)
    {
        w.Strip()->localPosition.y = c + k.offset;
        w.Step();
        EXPECT_EQ(arrow->activeSelf(), k.shown) << k.offset;
    }

    w.Strip()->localPosition.y = c - 3000;
    w.Step();
    w.Tap(arrow, 6 + 30); // the press lands after 0.1 s, then half a second of a linear scroll
    // Covering 3000 in 60 frames is 50 a frame, so half a second leaves 1500 to go, and the
    // tolerance of 150 allows for three frames either way.
    EXPECT_NEAR(StripY(w), c - 1500, 150);
    w.Step(24);
    // Some 54 frames into the scroll about 300 are still left, which shows that it does not end
    // early.
    EXPECT_GT(std::abs(StripY(w) - c), 1);
    w.Step(10); // about a second
    EXPECT_FLOAT_EQ(StripY(w), c);
    EXPECT_FALSE(arrow->activeSelf());
}

TEST(MapScene, ScrollingNeverPassesTheBottomOfTheStrip)
{
    MapWorld w;
    w.EnterMap();
    w.Strip()->localPosition.y = -2000;
    // The goal would carry the strip above 0. The scroll runs as a coroutine over about 60 frames,
    // so the 70 steps below see it to its end.
    w.Map().StartCoroutine(w.Map().ScrollContent({0, 300, 0}));
    w.Step(70);
    EXPECT_FLOAT_EQ(StripY(w), 0);
}

TEST(MapScene, ADragScrollsTheStripWithInertiaAndPressesNoLevel)
{
    MapWorld w;
    GameData::instance->openedLevel = 20;
    w.EnterMap();
    const float before = StripY(w);
    const Vector3 at = w.Button(20).button->Position();
    // The press lands on a level's button on purpose: the same gesture has to scroll the strip and
    // leave that level's popup closed.
    Input::PushUI(PointerEvent::Type::Down, {at.x, at.y});
    for (int k = 1; k <= 8; ++k) Input::PushUI(PointerEvent::Type::Move, {at.x, at.y - 30.0f * k});
    Input::PushUI(PointerEvent::Type::Up, {at.x, at.y - 240});
    w.Step(10);
    const float released = StripY(w);
    // The pointer went down by 8 * 30 = 240; the check asks for 200 of it and leaves some slack.
    EXPECT_LT(released, before - 200);
    EXPECT_LT(w.Map().viewport->Velocity(), 0);
    w.Step(120);
    EXPECT_LT(StripY(w), released - 20); // it coasts on
    // The coasting has to end in a full stop within two seconds, not just become slow.
    EXPECT_EQ(w.Map().viewport->Velocity(), 0);
    EXPECT_EQ(MapWorld::Dialog(kLevelPopup), nullptr);

    // The strip stops where its pictures end.
    auto* content = w.Strip()->GetComponent<UIScrollContent>();
    Input::PushUI(PointerEvent::Type::Down, {0, 0});
    Input::PushUI(PointerEvent::Type::Move, {0, -400});
    // A pull far longer than the strip, so that only the limit can decide where it stops.
    Input::PushUI(PointerEvent::Type::Move, {0, -80000});
    Input::PushUI(PointerEvent::Type::Up, {0, -80000});
    w.Step(10);
    EXPECT_FLOAT_EQ(StripY(w), content->LowestPosition(1280));
    EXPECT_FLOAT_EQ(content->size.y, content->backgroundHeight + 1280);
}

TEST(MapScene, TheViewportIsTheScreenOrThreeScreensOnASmallOne)
{
    EXPECT_EQ(UIScrollViewport::ViewportSize({720, 1280}), (Vector2{720, 1280}));
    EXPECT_EQ(UIScrollViewport::ViewportSize({480, 800}), (Vector2{1440, 2400}));
    MapWorld w;
    w.EnterMap();
    UIScrollViewport& view = *w.Map().viewport;
    // The size is changed after the map has opened, and Resize is called by hand to apply it.
    view.screenSize = {320, 568};
    view.Resize();
    EXPECT_EQ(view.gameObject->GetComponent<Image>()->size, (Vector2{960, 1704}));
    // Half the new height, 1704 / 2, so the viewport's place has to be set again whenever its size
    // changes.
    EXPECT_EQ(view.gameObject->localPosition.y, 852);
}

TEST(MapScene, ThePopupAskedForOpensByItselfHalfASecondAfterArrival)
{
    MapWorld w;
    GameData::instance->openedLevel = 4;
    Configure::instance->autoPopup = 4;
    w.EnterMap();
    // 28 frames are 0.47 s, just short of the half second; the two steps after them reach it.
    w.Step(28);
    EXPECT_EQ(MapWorld::Dialog(kLevelPopup), nullptr);
    w.Step(2);
    EXPECT_NE(MapWorld::Dialog(kLevelPopup), nullptr);
    EXPECT_EQ(w.Loader().level, 4);
    // Opening the popup uses up the request, so it does not stay set for the next arrival.
    EXPECT_EQ(Configure::instance->autoPopup, 0);
}

TEST(MapScene, AfterTheLastLevelThereIsNoPopupButANote)
{
    MapWorld w;
    Configure::instance->maxLevel = 101; // one level more than the game ships
    Configure::instance->autoPopup = 101; // the win popup of level 100 asks for level 101
    w.EnterMap();
    w.Step(40);
    EXPECT_EQ(MapWorld::Dialog(kLevelPopup), nullptr);
    EXPECT_NE(MapWorld::Dialog(kNote), nullptr);
    // The request is used up even when it ends in a note.
    EXPECT_EQ(Configure::instance->autoPopup, 0);
}

TEST(MapScene, EachMapButtonOpensItsDialogOnceAndTheLivesWaitForTheShop)
{
    MapWorld w;
    w.EnterMap();
    MapScene& map = w.Map();
    map.CoinButtonClick();
    // Called again with no frame between, so the shop must count as open from the first call on.
    map.CoinButtonClick();
    map.LifeButtonClick();
    w.Step();
    int shops = 0;
    // Counts the children by name, since a lookup that finds one shop would not reveal a second.
    for (const auto& child : GameObject::Find("Canvas")->Children())
        shops += child->name == MapPopups::CopyName(MapPopups::ShopPopup());
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(MapWorld::Dialog(MapPopups::CopyName(MapPopups::LifePopup())), nullptr);

    map.RatingClick();
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsKeys::RATE_B), 1);
    EXPECT_TRUE(w.engine.log.Contains("open url"));
    // Shown by hand first, so that the check after RatingClick_No sees the panel really being
    // hidden.
    map.panel_rate->SetActive(true);
    map.RatingClick_No();
    EXPECT_FALSE(map.panel_rate->activeSelf());
}

TEST(MapScene, TheBackKeyClosesTheLevelPopupFirstThenQuits)
{
    MapWorld w;
    w.EnterMap();
    w.Tap(w.Button(1).button.Get(), 30);
    ASSERT_NE(MapWorld::Dialog(kLevelPopup), nullptr);
    w.engine.input.Push({PointerEvent::Type::Back, {}});
    // Time for the popup to close; the same key press must not also quit the game.
    w.Step(40);
    EXPECT_EQ(MapWorld::Dialog(kLevelPopup), nullptr);
    EXPECT_FALSE(w.engine.quitRequested);
    // Set directly and not through the life bar, so that the 3 found in the settings shows the
    // save made on quitting.
    Configure::instance->life = 3;
    w.engine.input.Push({PointerEvent::Type::Back, {}});
    w.Step();
    EXPECT_TRUE(w.engine.quitRequested);
    EXPECT_EQ(PlayerPrefs::GetInt(Configure::stringLife), 3); // the lives are saved on the way out
}

TEST(MapScene, EveryPictureOfTheMapAndItsDialogsIsThere)
{
    MapWorld w;
    Configure::instance->maxLevel = 12; // with levels still to come
    // Levels 1 to 7 are opened, 8 is current and 9 to 12 are locked, which brings the pictures of
    // all three statuses onto the map.
    GameData::instance->openedLevel = 8;
    w.EnterMap();
    MapScene& map = w.Map();
    // The openers are called directly, because the lives button would wait while the shop is open.
    for (const Handle<PopupOpener>& o : {map.levelPopup, map.levelPopupClassic, map.lifePopup, map.note,
                                         map.mapShop, map.dailyRewards, map.luckySpin, map.packagePopup})
        o->OpenPopup();
    w.Step();
    std::vector<Image*> images;
    GameObject::Find("Canvas")->GetComponentsInChildren(images, true);
    // Guards the loop below, which would pass without checking anything if no images were
    // collected.
    EXPECT_GT(images.size(), 200u);
    for (const Image* image : images)
        EXPECT_TRUE(Pictures::Exists(image->picture)) << image->gameObject->name << ": " << image->picture;
}
