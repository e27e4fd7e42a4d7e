// WebPlatform.h: the browser page as the platform (see Engine.h's PlatformBackend); the page
// side is web/lib/page.js. Web build only.
//
// Implements: mouse, touch and pen as the primary pointer (Pointer Events on the game's canvas,
// captured while held, mapped to reference units through the canvas's fitted 9:16 picture as the
// window maps its mouse); the back key from Escape and from the browser's back gesture (an entry
// of the page's history kept on top: going back from it is the back key); pause when the page is
// hidden (another tab, the phone's home screen, the page closing) and resume when it shows
// again, the data folder written to the browser's storage at the pause; real time from the
// page's clock; links opened in a new tab.
// Lacks: more than one finger (others are ignored), keys besides Escape, closing the tab (a page
// cannot: a quit stops the game and the page offers to start it again), full screen and the
// screen's orientation (the page fits the portrait picture in whatever it has).
// Look next: WebRenderer.h, WebAudio.h, WebHttp.h, WebStorage.h; app/web_main.cpp wires them.
#pragma once

#include <string>

#include "platform/Engine.h"

namespace pv
{

class WebRenderer;
class WebStorage;

class WebPlatform : public PlatformBackend
{
  public:
    // Listens to the page; storage, when given, is written at every pause.
    WebPlatform(Engine& engine, WebRenderer& renderer, WebStorage* storage);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    void PollEvents() override;
    double RealSeconds() override;
    // The page was hidden or shown again.
    void Visibility(bool hidden);
    // The game has quit: the page says so.
    void Closed();
    static WebPlatform* Current();

  private:
    Engine& engine;
    WebRenderer& renderer;
    WebStorage* storage;
    double start = 0;
};

// Opens an http or https address in a new tab of the browser.
void OpenUrlInBrowser(const std::string& url);

} // namespace pv
