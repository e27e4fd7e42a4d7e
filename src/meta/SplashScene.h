// SplashScene.h: the start screen: the title, a breathing "Tap to start", the music fading in,
// and the "more" button. A tap anywhere stores 0 under "REPLAY", shows the banner advert and
// changes to the level map through the screen's transition; "more" opens the publisher's
// developer page. Look next: presentation/SceneTransition.h, services/AdmobManager.h.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

class SceneTransition;

class SplashScene : public pv::Component
{
public:
    pv::Handle<SceneTransition> transition;

    void Start() override;
    void TouchStartClick();
    void more();

    // Builds the start screen's objects; a tap leads to nextScene.
    static void Build(const std::string& nextScene);
    // Pictures of the screen.
    static std::string TitlePicture() { return "StartScene/title"; }
    static std::string BackgroundPicture() { return "Backgrounds/start"; }
    // The piece of a colour, 1 to 6, that floats on the screen.
    static std::string TreatPicture(int color);

private:
    bool started = false; // a second tap while the first one leaves the screen does nothing
};
