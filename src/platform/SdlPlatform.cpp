// SdlPlatform.cpp: window, events and real time.
#include "platform/SdlPlatform.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>

#include "platform/SdlRenderer.h"

// Runs the game's window through SDL: opens it, turns its event queue into engine input, pauses
// and a quit request, and keeps a clock that starts when the window opens. Pointer positions pass
// through the renderer on their way to the engine, so a press lands on the picture whatever the
// window's size. The same events mark the renderer's picture as stale when the window has to be
// drawn again. A separate function hands web links to the desktop.
extern char** environ;

namespace pv
{

std::unique_ptr<SdlPlatform> SdlPlatform::Open(Engine& engine, int width, int height, std::string& error)
{
    // Setting SDL_VIDEODRIVER skips both this test and the driver test below, so a run that asks
    // for the dummy driver needs no display.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
    {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // Without this SDL also makes mouse events out of touches, and one tap would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; only use them when asked to.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!SDL_getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy" || driver == "KMSDRM" || driver == "evdev"))
    {
        error = "no X11 or Wayland display is set";
        SDL_Quit();
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->engine = &engine;
    p->window = SDL_CreateWindow("Plumvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p->window)
    {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(p->window, 180, 320);
    p->renderer = SdlRenderer::ForWindow(p->window);
    if (!p->renderer)
    {
        error = SDL_GetError();
        SDL_DestroyWindow(p->window);
        SDL_Quit();
        return nullptr;
    }
    // RealSeconds counts from here; lastInput starts at 0, so the opening itself stands as the
    // first input.
    p->startCounter = SDL_GetPerformanceCounter();
    return p;
}

SdlPlatform::~SdlPlatform()
{
    // The renderer's textures and SDL_Renderer must go while the window and SDL still exist; left
    // to member destruction, they would go after SDL_Quit.
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

double SdlPlatform::RealSeconds()
{
    return static_cast<double>(SDL_GetPerformanceCounter() - startCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::WaitForEvent(double seconds)
{
    // Rounded up so that a short wait still sleeps: 0.0004 s gives 1 ms, where truncation would
    // give 0 and no wait. Negative times become 0.
    const int ms = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000));
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

void SdlPlatform::PollEvents()
{
    SDL_Event ev;
    // The conversion uses the view and scale worked out by the latest Present; before the first
    // one they are 0 and 1, so positions come out in output pixels.
    auto push = [&](PointerEvent::Type type, float x, float y) { engine->input.Push({type, renderer->WindowToReference(x, y)}); };
    while (SDL_PollEvent(&ev))
    {
        // Counts input that pushes nothing too, such as a right click or a repeated key.
        if (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP || ev.type == SDL_MOUSEMOTION ||
            ev.type == SDL_FINGERDOWN || ev.type == SDL_FINGERUP || ev.type == SDL_FINGERMOTION ||
            ev.type == SDL_KEYDOWN)
            lastInput = RealSeconds();
        switch (ev.type)
        {
            case SDL_QUIT: engine->NotifyQuit(); break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event)
                {
                    // Losing focus or being minimised is enough to pause, but resuming needs both
                    // undone: if focus returns while minimised is still set, the game stays paused
                    // until RESTORED.
                    case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; engine->Pause(true); break;
                    case SDL_WINDOWEVENT_MINIMIZED: minimised = true; engine->Pause(true); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused = true;
                        if (!minimised) engine->Pause(false);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        minimised = false;
                        if (focused) engine->Pause(false);
                        renderer->Invalidate();
                        break;
                    // Present skips a list equal to the last one drawn, so without Invalidate a
                    // window at rest would not be repainted.
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        renderer->Invalidate();
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    push(PointerEvent::Type::Down, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    push(PointerEvent::Type::Up, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Moves are pushed with no button held as well, so a Move need not follow a Down.
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    push(PointerEvent::Type::Move, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
            {
                int w = 0, h = 0;
                SDL_GetWindowSize(window, &w, &h);
                // SDL gives finger positions as fractions of the window: 0.5 across a 540 wide
                // window is 270, the same units as the mouse.
                const float x = ev.tfinger.x * w, y = ev.tfinger.y * h;
                const auto type = ev.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                                  : ev.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                            : PointerEvent::Type::Move;
                push(type, x, y);
                break;
            }
            case SDL_KEYDOWN:
                // Ignoring repeats makes a held key one Back, which carries no position.
                if (!ev.key.repeat && (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK))
                    engine->input.Push({PointerEvent::Type::Back, {}});
                break;
            default: break;
        }
    }
}

void OpenUrlWithDesktop(const std::string& url)
{
    // Only web links, and the address goes to the opener as one argument: nothing is interpreted.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
    pid_t pid;
    std::string arg = url;
    // The argument list needs writable char pointers, hence the copy of url, and a null to end it.
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0)
    {
        // Reap it without waiting: xdg-open returns at once after handing the link over.
        int status;
        waitpid(pid, &status, WNOHANG);
    }
}

} // namespace pv
