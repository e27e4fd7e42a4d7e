// WebPlatform.cpp: the page's events into the engine, between the frames.
#include "platform/WebPlatform.h"

#include <emscripten/emscripten.h>

#include "platform/WebRenderer.h"
#include "platform/WebStorage.h"

// Carries the page's pointer, back and visibility events into the engine. Input is pulled:
// PollEvents drains the page's queue and pushes each event to engine.input. Visibility is pushed:
// the page calls plumvale_page_visibility, which reaches the live WebPlatform through gCurrent, or
// does nothing when there is none.
extern "C"
{
    // web/lib/page.js
    void plumvale_page_open();
    int plumvale_page_take(float* events, int most);
    void plumvale_page_closed();
    void plumvale_page_open_link(const char* url);
}

namespace pv
{

namespace
{
WebPlatform* gCurrent = nullptr;
}

WebPlatform::WebPlatform(Engine& engine_, WebRenderer& renderer_, WebStorage* storage_)
    : engine(engine_), renderer(renderer_), storage(storage_), start(emscripten_get_now())
{
    // Set before the page is opened, so a call from the page during plumvale_page_open finds this
    // object.
    gCurrent = this;
    plumvale_page_open();
}

WebPlatform::~WebPlatform()
{
    if (gCurrent == this) gCurrent = nullptr;
}

WebPlatform* WebPlatform::Current()
{
    return gCurrent;
}

double WebPlatform::RealSeconds()
{
    return (emscripten_get_now() - start) / 1000.0;
}

void WebPlatform::PollEvents()
{
    float events[3 * 64];
    // Batches of up to 64 events, three floats each (type, x, y), until the page has none left;
    // the event at k = 2 starts at events[6].
    for (int n; (n = plumvale_page_take(events, 64)) > 0;)
        for (int k = 0; k < n; ++k)
        {
            const auto type = static_cast<PointerEvent::Type>(static_cast<int>(events[3 * k]));
            // Back has no place on the canvas, so its x and y are not read.
            const Vector2 ref = type == PointerEvent::Type::Back
                                    ? Vector2{}
                                    : renderer.CanvasToReference(events[3 * k + 1], events[3 * k + 2]);
            engine.input.Push({type, ref});
        }
}

void WebPlatform::Visibility(bool hidden)
{
    engine.Pause(hidden);
    // The page may be gone before the next frame: what the pause saved is kept now.
    if (hidden && storage) storage->Persist();
}

void WebPlatform::Closed()
{
    plumvale_page_closed();
}

void OpenUrlInBrowser(const std::string& url)
{
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
    plumvale_page_open_link(url.c_str());
}

} // namespace pv

extern "C" EMSCRIPTEN_KEEPALIVE void plumvale_page_visibility(int hidden)
{
    if (pv::WebPlatform* page = pv::WebPlatform::Current()) page->Visibility(hidden != 0);
}
