// BackgroundMusic.h: the music loop on its own channel, which the effects switch does not touch,
// and its one-second fades. A scene that wants music has an object named "BackgroundMusic" with
// this component; the last one created is the Instance. Look next: MusicButton.h switches it on
// and off.
#pragma once

#include <string>

#include "platform/Component.h"

class BackgroundMusic : public pv::Component
{
public:
    static BackgroundMusic* Instance;

    // The music channel; its volume is the music's alone.
    struct MusicSource
    {
        float volume = 1;
        bool ignoreListenerVolume = true;
        void SetVolume(float value);
    } m_audioSource;

    std::string clip = "Sounds/music";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // One-second fades; both do nothing while the music is switched off.
    void FadeIn();
    void FadeOut();

    // Creates the scene's music object.
    static BackgroundMusic* Make(const std::string& clip = "Sounds/music");

private:
    pv::Routine Fade(float time, bool fadeIn);
};
