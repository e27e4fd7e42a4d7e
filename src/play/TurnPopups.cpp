// TurnPopups.cpp: the target intro, the "targets complete" banner, the extra moves and the three
// encouraging banners, built with the dialog toolkit. The target intro is filled from the level
// loaded when it opens.
#include "play/TurnPopups.h"

#include <vector>

#include "level/LevelLoader.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/Storage.h"
#include "platform/Tween.h"
#include "play/UITarget.h"
#include "presentation/Dialogs.h"
#include "presentation/Popup.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{

// A gold star that turns slowly, for the banners.
void Twinkle(GameObject* parent, Vector3 at, float size, float turn)
{
    GameObject* star = Dialogs::Picture(parent, "Star", Configure::StarGold(), at, {size, size});
    star->localRotation = -turn / 2;
    Tweens::RotateTo(star, turn / 2, 0.9f).SetEase(Ease::EaseInOutSine).SetLoops(-1, LoopType::PingPong);
}

// The target intro: the level, what to do, and each target with its amount.
GameObject* BuildTargetPopup()
{
    const LevelLoader* level = LevelLoader::instance;
    GameObject* d = Dialogs::MakeDialog("TargetPopup", {620, 560});
    const bool classic = PlayerPrefs::GetInt(SettingsKeys::MODES, 0) == 1;
    Dialogs::Title(d, classic ? "Classic" : "Level " + std::to_string(level ? level->level : 0));
    const std::string goal = level && !level->targetText.empty() ? level->targetText : "Reach the targets!";
    // Between the ribbon and the targets, smaller when the goal is long.
    GameObject* words = Dialogs::Label(d, goal, {0, 132, 0}, 38, LabelStyle::Heading, 520);
    words->name = "Goal";
    words->GetComponent<Text>()->bestFit = true;
    words->GetComponent<Text>()->maxHeight = 140;

    std::vector<int> shown;
    for (int slot = 1; level && slot <= 4; ++slot)
        if (UITarget::HasSlot(level->TargetType(slot))) shown.push_back(slot);
    const int amounts[] = {level ? level->target1Amount : 0, level ? level->target2Amount : 0,
                           level ? level->target3Amount : 0, level ? level->target4Amount : 0};
    const int colors[] = {level ? level->target1Color : 0, level ? level->target2Color : 0,
                          level ? level->target3Color : 0, level ? level->target4Color : 0};
    const float gap = 136;
    for (size_t k = 0; k < shown.size(); ++k)
    {
        const int slot = shown[k];
        const float x = (static_cast<float>(k) - (static_cast<float>(shown.size()) - 1) / 2) * gap;
        const TARGET_TYPE type = level->TargetType(slot);
        GameObject* box =
            Dialogs::ImageSlot(d, "Target" + std::to_string(slot), UITarget::IconOf(type, colors[slot - 1]),
                               {x, -6, 0}, {120, 120});
        if (const float scale = UITarget::IconScaleOf(type); scale > 0)
            box->FindChild("Picture")->localScale = {scale, scale, 1};
        GameObject* amount = Dialogs::Label(box, std::to_string(amounts[slot - 1]), {0, -84, 0}, 44,
                                            LabelStyle::Number, gap - 8);
        amount->name = "Amount";
        amount->GetComponent<Text>()->bestFit = true;
    }
    if (shown.empty()) // a score to reach, and nothing to collect
    {
        Dialogs::Picture(d, "Star", Configure::StarGold(), {0, 0, 0}, {120, 120});
        Dialogs::Label(d, std::to_string(level ? level->score1Star : 0), {0, -84, 0}, 44, LabelStyle::Number)
            ->name = "Amount";
    }
    const int moves = level ? level->moves : 0;
    Dialogs::Label(d, std::to_string(moves) + " moves", {0, -196, 0}, 36, LabelStyle::Body)->name = "Moves";
    return d;
}

GameObject* BuildCompletedPopup()
{
    GameObject* d = Dialogs::MakeDialog("CompletedPopup", {580, 330});
    Dialogs::Title(d, "Well done!");
    Dialogs::Label(d, "Targets complete", {0, 20, 0}, 46, LabelStyle::Heading);
    Dialogs::Label(d, "Your moves left turn into treats", {0, -56, 0}, 30, LabelStyle::Body, 420);
    Twinkle(d, {-230, -10, 0}, 84, 24);
    Twinkle(d, {230, -10, 0}, 84, -24);
    return d;
}

GameObject* BuildPlus5MovesPopup()
{
    GameObject* d = Dialogs::MakeDialog("Plus5MovesPopup", {500, 320});
    Dialogs::Title(d, "Bonus!");
    const int plus = Configure::instance ? Configure::instance->plusMoves : 5;
    Dialogs::Label(d, "+" + std::to_string(plus), {0, 6, 0}, 120, LabelStyle::Number)->name = "Amount";
    Dialogs::Label(d, "moves for this level", {0, -88, 0}, 32, LabelStyle::Body);
    return d;
}

// A celebratory banner: a ribbon with a big word and stars, over a light dimming.
GameObject* BuildBanner(const std::string& name, const std::string& word, Color outline)
{
    GameObject* banner = GameObject::Create(name);
    banner->AddComponent<Popup>()->backgroundColor = Color::Rgb8(10, 10, 10, 0.2f);
    Dialogs::AddOpenCloseAnimation(banner);
    GameObject* ribbon = GameObject::Create("Ribbon", banner);
    auto* image = ribbon->AddComponent<Image>();
    // The picture's key is the same for every banner, and working it out again (its size written
    // as text) cost half the banner.
    static const std::string ribbonPicture = Dialogs::RibbonPicture({620, 190});
    image->picture = ribbonPicture;
    image->size = {620, 190};
    image->raycastTarget = false;
    GameObject* text = Dialogs::Label(banner, word, {0, 18, 0}, 92, LabelStyle::Title, 560);
    text->name = "Word";
    text->GetComponent<Text>()->outlineColor = outline;
    Twinkle(banner, {-250, 96, 0}, 78, 30);
    Twinkle(banner, {250, 96, 0}, 78, -30);
    Twinkle(banner, {0, 120, 0}, 56, 20);
    Tweens::ScaleTo(text, {1.08f, 1.08f, 1}, 0.45f)
        .SetEase(Ease::EaseInOutSine)
        .SetLoops(-1, LoopType::PingPong);
    return banner;
}

// The board has no move left: it is about to mix its pieces.
GameObject* BuildNoMatchesPopup()
{
    GameObject* d = Dialogs::MakeDialog("NoMatchesdPopup", {580, 330});
    Dialogs::Title(d, "No moves!");
    Dialogs::Label(d, "Mixing the treats...", {0, 20, 0}, 44, LabelStyle::Heading, 500);
    Dialogs::Label(d, "Your moves are kept", {0, -56, 0}, 30, LabelStyle::Body, 420);
    Twinkle(d, {-230, -10, 0}, 72, 24);
    Twinkle(d, {230, -10, 0}, 72, -24);
    return d;
}

} // namespace

void TurnPopups::Register()
{
    static bool done = false;
    if (done) return;
    done = true;
    Templates::Register(TargetPopup(), BuildTargetPopup);
    Templates::Register(CompletedPopup(), BuildCompletedPopup);
    Templates::Register(Plus5MovesPopup(), BuildPlus5MovesPopup);
    Templates::Register(NoMatchesPopup(), BuildNoMatchesPopup);
    Templates::Register(AmazingPopup(),
                        [] { return BuildBanner("AmazingPopup", "Amazing!", Color::Rgb8(122, 26, 48)); });
    Templates::Register(ExcellentPopup(),
                        [] { return BuildBanner("ExcellentPopup", "Excellent!", Color::Rgb8(79, 29, 85)); });
    Templates::Register(GreatPopup(),
                        [] { return BuildBanner("GreatPopup", "Great!", Color::Rgb8(140, 69, 18)); });
}
