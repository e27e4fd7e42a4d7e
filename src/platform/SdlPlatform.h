// SdlPlatform.h: the SDL2 desktop platform: a resizable portrait window (540 x 960 by default)
// with its renderer, mouse and touch as the primary pointer, Escape and the Android back key as
// the back key, focus loss and minimising as pause, closing the window as quit, real time, a wait
// for the next event (a window at rest), and links opened by the desktop's opener (xdg-open,
// started without a shell).
#pragma once

#include <memory>
#include <string>

#include "platform/Engine.h"

struct SDL_Window;

namespace pv
{

class SdlRenderer;

class SdlPlatform : public PlatformBackend
{
public:
    // Opens the window; null (with the reason in error) when there is no display.
    static std::unique_ptr<SdlPlatform> Open(Engine& engine, int width, int height, std::string& error);
    ~SdlPlatform() override;
    void PollEvents() override;
    double RealSeconds() override;
    SdlRenderer& Renderer() { return *renderer; }
    // Sleeps until an event arrives or the seconds have passed, leaving the event to PollEvents.
    void WaitForEvent(double seconds);
    // Real time of the player's last touch, click, move or key.
    double LastInputSeconds() const { return lastInput; }

  private:
    SdlPlatform() = default;
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    uint64_t startCounter = 0;
    double lastInput = 0;
    bool minimised = false, focused = true;
};

// Starts the desktop's link opener for url, without a shell.
void OpenUrlWithDesktop(const std::string& url);

} // namespace pv
