// PlayPopups.cpp: building the level's end popups and the settings popup with the dialog toolkit.
#include "meta/PlayPopups.h"

#include "board/Board.h"
#include "level/LevelLoader.h"
#include "meta/UILosePopup.h"
#include "meta/UISettings.h"
#include "meta/UISettingsPopup.h"
#include "meta/UIWinPopup.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "play/PlayHud.h"
#include "play/TurnPopups.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Dialogs.h"
#include "presentation/PopupOpener.h"
#include "presentation/SceneTransition.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

std::string gMapScene = "map";

Handle<SceneTransition> ToMap(GameObject* dialog)
{
    auto* t = dialog->AddComponent<SceneTransition>();
    t->scene = gMapScene;
    return Handle<SceneTransition>(t);
}

int LevelCake()
{
    return LevelLoader::instance ? LevelLoader::instance->cake : 0;
}

// The word that the level is won, the stars, the cake, the score and the coins of a won level,
// from the word at y = heading down; the buttons are added by the caller. A win with no star at
// all still says so plainly.
UIWinPopup* WinContent(GameObject* d, const std::string& title, float heading)
{
    auto* win = d->AddComponent<UIWinPopup>();
    win->levelText = Handle<Text>(Dialogs::Title(d, title)->FindChild("Text")->GetComponent<Text>());
    GameObject* won = Dialogs::Label(d, "Level complete!", {0, heading, 0}, 46, LabelStyle::Heading, 520);
    won->name = "Complete";
    won->GetComponent<Text>()->bestFit = true;
    const float top = heading - 112;
    const Vector3 places[] = {{-150, top - 26, 0}, {0, top, 0}, {150, top - 26, 0}};
    const float sizes[] = {118, 142, 118};
    Handle<GameObject>* stars[] = {&win->star1, &win->star2, &win->star3};
    for (int k = 0; k < 3; ++k)
    {
        Dialogs::Picture(d, "StarSlot" + std::to_string(k + 1), PlayHud::StarEmptyPicture(), places[k],
                         {sizes[k], sizes[k]});
        *stars[k] = Handle<GameObject>(Dialogs::Picture(
            d, "Star" + std::to_string(k + 1), Configure::StarGold(), places[k], {sizes[k], sizes[k]}));
    }
    GameObject* plate = Dialogs::ImageSlot(d, "CakePlate", "", {0, top - 210, 0}, {230, 230});
    GameObject* cake = plate->FindChild("Picture");
    cake->GetComponent<Image>()->color.a = 1;
    cake->GetComponent<Image>()->size = {210, 210};
    cake->GetComponent<Image>()->picture = Configure::CakePicture(LevelCake(), 4);
    win->cake = Handle<Image>(cake->GetComponent<Image>());
    GameObject* score = Dialogs::Label(d, "Score: 0", {0, top - 370, 0}, 44, LabelStyle::Heading, 520);
    score->GetComponent<Text>()->bestFit = true;
    win->scoreText = Handle<Text>(score->GetComponent<Text>());
    Dialogs::Picture(d, "Coin", PlayPopups::CoinPicture(), {-52, top - 440, 0}, {62, 62});
    GameObject* bonus = Dialogs::Label(d, "0", {34, top - 442, 0}, 50, LabelStyle::Number, 110);
    bonus->name = "Bonus";
    bonus->GetComponent<Text>()->align = TextAlign::Left;
    bonus->GetComponent<Text>()->bestFit = true;
    win->bonusText = Handle<Text>(bonus->GetComponent<Text>());
    return win;
}

AnimatedButton* ContinueButton(GameObject* d, UIWinPopup* win, Vector3 at, Handle<SceneTransition> toMap)
{
    AnimatedButton* button =
        Dialogs::Button(d, "ContinueButton", "Continue", at, {300, 110}, ButtonColor::Green);
    win->buttonText = Handle<Text>(button->gameObject->FindChild("Text")->GetComponent<Text>());
    Handle<UIWinPopup> self(win);
    button->AddListener(
        [self, toMap]
        {
            if (UIWinPopup* w = self.Get()) w->MapAutoPopup();
            if (SceneTransition* t = toMap.Get()) t->PerformTransition();
        });
    return button;
}

GameObject* BuildWinPopup(const std::string& name, const std::string& title)
{
    GameObject* d = Dialogs::MakeDialog(name, {620, 880});
    UIWinPopup* win = WinContent(d, title, 334);
    ContinueButton(d, win, {0, -350, 0}, ToMap(d));
    return d;
}

GameObject* BuildRatePopup()
{
    GameObject* d = Dialogs::MakeDialog("RatePopup", {620, 960});
    UIWinPopup* win = WinContent(d, "Level", 364);
    const Handle<SceneTransition> toMap = ToMap(d);
    Dialogs::Label(d, "Enjoying Plumvale? Tell us with a rating!", {0, -258, 0}, 32, LabelStyle::Body, 520)
        ->name = "Ask";
    AnimatedButton* later = ContinueButton(d, win, {-140, -378, 0}, toMap);
    later->gameObject->localScale = {0.8f, 0.8f, 1};
    later->gameObject->FindChild("Text")->GetComponent<Text>()->text = "Later";
    AnimatedButton* rate =
        Dialogs::Button(d, "RateButton", "Rate", {130, -370, 0}, {260, 110}, ButtonColor::Orange);
    Handle<UIWinPopup> self(win);
    rate->AddListener(
        [self, toMap]
        {
            if (UIWinPopup* w = self.Get()) w->MapAutoPopupRate();
            if (SceneTransition* t = toMap.Get()) t->PerformTransition();
        });
    return d;
}

GameObject* BuildLosePopup(const std::string& name, const std::string& title)
{
    GameObject* d = Dialogs::MakeDialog(name, {600, 680});
    auto* lose = d->AddComponent<UILosePopup>();
    lose->toMap = ToMap(d);
    Dialogs::Title(d, title);
    Dialogs::Label(d, "Out of moves!", {0, 196, 0}, 50, LabelStyle::Heading);
    GameObject* plate = Dialogs::ImageSlot(d, "CakePlate", "", {0, 36, 0}, {200, 200});
    GameObject* cake = plate->FindChild("Picture");
    cake->GetComponent<Image>()->color.a = 1;
    cake->GetComponent<Image>()->size = {180, 180};
    cake->GetComponent<Image>()->picture = Configure::CakePicture(LevelCake(), 1);
    GameObject* score = Dialogs::Label(d, "Score: 0", {0, -100, 0}, 40, LabelStyle::Heading, 500);
    score->GetComponent<Text>()->bestFit = true;
    lose->scoreText = Handle<Text>(score->GetComponent<Text>());
    Dialogs::Label(d, "So close! Try again?", {0, -152, 0}, 32, LabelStyle::Body)->name = "Ask";
    Handle<UILosePopup> self(lose);
    Dialogs::Button(d, "ReplayButton", "Replay", {-130, -246, 0}, {240, 110}, ButtonColor::Green)
        ->AddListener(
            [self]
            {
                if (UILosePopup* l = self.Get()) l->ReplayButtonClick();
            });
    Dialogs::Button(d, "ExitButton", "Map", {130, -246, 0}, {240, 110}, ButtonColor::Red)
        ->AddListener(
            [self]
            {
                if (UILosePopup* l = self.Get()) l->ExitButtonClick();
            });
    return d;
}

GameObject* BuildSettingsPopup()
{
    GameObject* d = Dialogs::MakeDialog("SettingsPopup", {560, 700});
    auto* settings = d->AddComponent<UISettingsPopup>();
    settings->toMap = ToMap(d);
    Dialogs::Title(d, "Paused");
    Handle<UISettingsPopup> self(settings);
    Dialogs::CloseButton(d)->AddListener(
        [self]
        {
            if (UISettingsPopup* s = self.Get()) s->CloseButtonClick();
        });
    Dialogs::SoundSwitch(d, {-90, 170, 0}, 124);
    Dialogs::MusicSwitch(d, {90, 170, 0}, 124);
    Dialogs::Button(d, "ResumeButton", "Resume", {0, 20, 0}, {340, 110}, ButtonColor::Green)
        ->AddListener(
            [self]
            {
                if (UISettingsPopup* s = self.Get()) s->CloseButtonClick();
            });
    Dialogs::Button(d, "ReplayButton", "Replay", {0, -104, 0}, {340, 110}, ButtonColor::Orange)
        ->AddListener(
            [self]
            {
                if (UISettingsPopup* s = self.Get()) s->Replay();
            });
    Dialogs::Button(d, "MapButton", "Map", {0, -228, 0}, {340, 110}, ButtonColor::Red)
        ->AddListener(
            [self]
            {
                if (UISettingsPopup* s = self.Get()) s->GoToMap();
            });
    return d;
}

} // namespace

void PlayPopups::Register(const std::string& mapScene)
{
    gMapScene = mapScene;
    static bool done = false;
    if (done) return;
    done = true;
    Templates::Register(TurnPopups::WinPopup(), [] { return BuildWinPopup("WinPopup", "Level"); });
    Templates::Register(TurnPopups::WinPopupClassic(),
                        [] { return BuildWinPopup("WinPopupClassic", "Classic"); });
    Templates::Register(TurnPopups::RatePopup(), BuildRatePopup);
    Templates::Register(TurnPopups::LosePopup(), [] { return BuildLosePopup("LosePopup", "Level failed"); });
    Templates::Register(TurnPopups::LosePopupClassic(),
                        [] { return BuildLosePopup("LosePopupClassic", "Classic"); });
    Templates::Register(TurnPopups::SettingsPopup(), BuildSettingsPopup);
}

GameObject* PlayPopups::BuildSettingsButton(GameObject* canvas)
{
    // Between the board and the banner advert along the bottom of the screen.
    AnimatedButton* button = Dialogs::IconButton(canvas, "SettingsButton", SettingsPicture(), {-300, -486, 0},
                                                 84, ButtonColor::Blue);
    GameObject* o = button->gameObject;
    auto* settings = o->AddComponent<UISettings>();
    auto* opener = o->AddComponent<PopupOpener>();
    opener->popupPrefab = TurnPopups::SettingsPopup();
    opener->m_canvas = Handle<GameObject>(canvas);
    settings->settingsPopup = Handle<PopupOpener>(opener);
    if (GameObject* b = GameObject::Find("Board")) settings->board = Handle<Board>(b->GetComponent<Board>());
    Handle<UISettings> self(settings);
    button->AddListener(
        [self]
        {
            if (UISettings* s = self.Get()) s->SettingsClick();
        });
    return o;
}
