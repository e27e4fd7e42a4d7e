// web_main.cpp: the game in a browser page (the web build's entry point, cmake/Web.cmake): the
// web backends wired to the engine as app/CommandLine.cpp wires the SDL ones for the window, and
// the browser's animation frames driving it, one engine frame each, on real time.
//
// The page's address takes what the window's command line takes: index.html?seed=7 (the random
// seed, 1 unless told) and index.html?level=3 (straight into numbered level 3, as `plumvale play
// 3`). web/plumvale-page.js turns them into main's arguments.
//
// For the page's tests (tests/web) a few functions are exported: the dumps of `plumvale sim`
// (board, state, ui, level), where a cell's centre is on the canvas, whether the board is still,
// and the time each frame took.
#include <emscripten/emscripten.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Dumps.h"
#include "app/Game.h"
#include "app/PlayRun.h"
#include "board/Board.h"
#include "board/Node.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/WebAudio.h"
#include "platform/WebHttp.h"
#include "platform/WebPlatform.h"
#include "platform/WebRenderer.h"
#include "platform/WebStorage.h"
#include "services/Services.h"

namespace plumvale
{

// The page's options (the command line's, as far as the page has them).
static Options gOptions;
const Options& CurrentOptions()
{
    return gOptions;
}

namespace
{

class BrowserLinkOpener : public LinkOpener
{
  public:
    void Open(const std::string& url) override
    {
        pv::Log::Write("open url " + url);
        pv::OpenUrlInBrowser(url);
    }
};

// Where the game keeps its files in the page's in-memory file system.
constexpr const char* kDataFolder = "/data";

struct WebGame
{
    pv::WebStorage storage{kDataFolder};
    std::unique_ptr<pv::Engine> engine;
    pv::WebRenderer renderer;
    std::unique_ptr<pv::WebPlatform> platform;
    // Each frame's own time (the engine's step and the storage's write-back) and the time from
    // the start of the frame before, in milliseconds, and whether a board was busy (a swap, a
    // cascade, pieces falling or flying) at its end.
    std::vector<float> frameWork, frameGaps;
    std::vector<bool> frameBusy;
    double lastStart = 0;
    bool closed = false;
    // Requests the page's tests made, with the frames they were made in and answered after.
    struct TestRequest
    {
        pv::WebRequest request;
        uint64_t asked = 0, answered = 0;
    };
    std::vector<TestRequest> requests;
};

std::unique_ptr<WebGame> gGame;

bool ReadNumber(const char* text, long long low, long long high, long long& v)
{
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, v);
    return r.ec == std::errc() && r.ptr == end && *text && v >= low && v <= high;
}

void Frame()
{
    WebGame& g = *gGame;
    const double start = emscripten_get_now();
    g.engine->Step();
    g.storage.Persist();
    const double end = emscripten_get_now();
    if (g.frameWork.size() < 100000)
    {
        g.frameWork.push_back(static_cast<float>(end - start));
        g.frameGaps.push_back(g.lastStart > 0 ? static_cast<float>(start - g.lastStart) : 0.0f);
        g.frameBusy.push_back(PlayBoard() && !PlaySceneSettled());
    }
    g.lastStart = start;
    for (WebGame::TestRequest& r : g.requests)
        if (!r.answered && r.request.Done()) r.answered = g.engine->time.frameCount;
    if (g.engine->quitRequested && !g.closed)
    {
        g.closed = true;
        emscripten_cancel_main_loop();
        g.platform->Closed();
    }
}

pv::Vector2 CellReference(int order, bool& found)
{
    found = false;
    Board* board = PlayBoard();
    if (!board || order < 0 || order >= static_cast<int>(board->nodes.size())) return {};
    Node* cell = board->nodes[static_cast<size_t>(order)].Get();
    pv::Camera* camera = pv::Camera::main();
    if (!cell || !camera) return {};
    found = true;
    return camera->WorldToReference(
        cell->gameObject->TransformPoint(board->NodeLocalPosition(cell->i, cell->j)));
}

} // namespace

} // namespace plumvale

int main(int argc, char** argv)
{
    using namespace plumvale;
    Options& o = gOptions;
    o.mode = Options::Mode::Window;
    for (int k = 1; k + 1 < argc; k += 2)
    {
        long long n;
        const std::string name = argv[k];
        if (name == "--seed" && ReadNumber(argv[k + 1], 0, INT64_MAX, n))
            o.seed = static_cast<uint64_t>(n);
        else if (name == "--level" && ReadNumber(argv[k + 1], 1, 1000000, n))
        {
            o.mode = Options::Mode::Play;
            o.level = static_cast<int>(n);
        }
        else
            std::fprintf(stderr, "plumvale: the page's option %s %s is not understood; it is left out\n",
                         argv[k], argv[k + 1]);
    }

    gGame = std::make_unique<WebGame>();
    WebGame& g = *gGame;
    // The files must be in place before the engine opens its settings.
    g.storage.Load();
    pv::EngineOptions e;
    e.virtualTime = false;
    e.seed = o.seed;
    e.dataDir = kDataFolder;
    e.drawing = true;
    g.engine = std::make_unique<pv::Engine>(e);
    pv::Engine& engine = *g.engine;
    engine.log.sink = [](const std::string& line) { emscripten_log(EM_LOG_CONSOLE, "%s", line.c_str()); };
    RegisterGame();
    g.platform = std::make_unique<pv::WebPlatform>(engine, g.renderer, &g.storage);
    engine.platform = g.platform.get();
    engine.renderer = &g.renderer;
    engine.audio = pv::WebAudio::Open();
    engine.http.SetBackend(std::make_unique<pv::WebHttp>());
    Services::Install(std::make_unique<BrowserLinkOpener>());
    Services::ReportAbsent();
    engine.LoadSceneNow(o.mode == Options::Mode::Play ? kPlayScene : kStartScene);
    g.storage.Persist();
    // The browser's animation frames drive the game; main returns and the page keeps it running.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

// ---- for the page's tests -----------------------------------------------------------------

extern "C"
{

    // A dump of `plumvale sim --dump WHAT`, as JSON text (valid until the next call).
    EMSCRIPTEN_KEEPALIVE const char* plumvale_test_dump(const char* what)
    {
        static std::string text;
        text = plumvale::gGame ? plumvale::Dump(*plumvale::gGame->engine, what).dump() : "null";
        return text.c_str();
    }

    // Where the centre of the board's cell ORDER is on the canvas, in canvas pixels; false when
    // there is no such cell.
    EMSCRIPTEN_KEEPALIVE int plumvale_test_cell(int order, float* xy)
    {
        bool found = false;
        const pv::Vector2 ref = plumvale::CellReference(order, found);
        if (!found) return 0;
        const pv::Vector2 at = plumvale::gGame->renderer.ReferenceToCanvas(ref);
        xy[0] = at.x;
        xy[1] = at.y;
        return 1;
    }

    // A point of the 720 x 1280 reference screen in canvas pixels.
    EMSCRIPTEN_KEEPALIVE void plumvale_test_reference(float x, float y, float* xy)
    {
        const pv::Vector2 at = plumvale::gGame->renderer.ReferenceToCanvas({x, y});
        xy[0] = at.x;
        xy[1] = at.y;
    }

    // The board is still and waits for the player (or has opened its final popup).
    EMSCRIPTEN_KEEPALIVE int plumvale_test_still()
    {
        return plumvale::PlaySceneSettled() ? 1 : 0;
    }

    // The frames since the last call: each one's own time and the time since the frame before, in
    // milliseconds, and 1 when a board was busy at its end, as triples; at most `most` of them,
    // the oldest dropped.
    EMSCRIPTEN_KEEPALIVE int plumvale_test_frames(float* out, int most)
    {
        plumvale::WebGame& g = *plumvale::gGame;
        const size_t n = g.frameWork.size(),
                     from = n > static_cast<size_t>(most) ? n - static_cast<size_t>(most) : 0;
        for (size_t k = from; k < n; ++k)
        {
            out[3 * (k - from)] = g.frameWork[k];
            out[3 * (k - from) + 1] = g.frameGaps[k];
            out[3 * (k - from) + 2] = g.frameBusy[k] ? 1.0f : 0.0f;
        }
        g.frameWork.clear();
        g.frameGaps.clear();
        g.frameBusy.clear();
        return static_cast<int>(n - from);
    }

    // The game is paused (the page is hidden).
    EMSCRIPTEN_KEEPALIVE int plumvale_test_paused()
    {
        return plumvale::gGame->engine->paused ? 1 : 0;
    }

    // Pictures asked for and not decoded yet.
    EMSCRIPTEN_KEEPALIVE int plumvale_test_pictures_pending()
    {
        return plumvale::gGame->renderer.PicturesPending();
    }

    // When the first frame was drawn, and the first with every picture it asked for (milliseconds
    // since the page began to load).
    EMSCRIPTEN_KEEPALIVE void plumvale_test_first_frames(double* out)
    {
        plumvale::gGame->renderer.FirstFrames(out[0], out[1]);
    }

    // Starts a GET through the game's HTTP service; its number for plumvale_test_http_answer.
    EMSCRIPTEN_KEEPALIVE int plumvale_test_http_get(const char* url)
    {
        plumvale::WebGame& g = *plumvale::gGame;
        g.requests.push_back({g.engine->http.Get(url), g.engine->time.frameCount, 0});
        // An answer never arrives inside the call that asked for it.
        if (g.requests.back().request.Done()) g.requests.back().answered = g.engine->time.frameCount;
        return static_cast<int>(g.requests.size()) - 1;
    }

    // {"done", "text", "error", "errorBody", "asked", "answered"}: the frame the request was made
    // in (frames completed until then) and the one whose start delivered its answer.
    EMSCRIPTEN_KEEPALIVE const char* plumvale_test_http_answer(int k)
    {
        static std::string text;
        const plumvale::WebGame::TestRequest& r = plumvale::gGame->requests.at(static_cast<size_t>(k));
        nlohmann::json answer = {{"done", r.request.Done()},   {"text", r.request.Text()},
                                 {"error", r.request.Error()}, {"errorBody", r.request.ErrorBody()},
                                 {"asked", r.asked},           {"answered", r.answered}};
        text = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return text.c_str();
    }

    // Sound: started (1 or 0), effects sounding, music playing (1 or 0).
    EMSCRIPTEN_KEEPALIVE void plumvale_test_audio(int* out)
    {
        const auto* audio = dynamic_cast<const pv::WebAudio*>(plumvale::gGame->engine->audio.get());
        const pv::WebAudio::State s = audio ? audio->Now() : pv::WebAudio::State{};
        out[0] = s.running;
        out[1] = s.effects;
        out[2] = s.music;
    }

} // extern "C"
