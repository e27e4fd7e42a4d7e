// WebHttp.cpp: requests handed to web/lib/fetch.js, answers kept until the frame collects them.
#include "platform/WebHttp.h"

#include <emscripten/emscripten.h>

// Hands GET requests to the page's fetch and gathers the answers until the engine asks for them.
// Start passes the id and address to the page; the page later calls plumvale_fetch_answer, which
// finds the backend through gCurrent and queues the answer; Collect empties that queue. The id
// ties an answer to its request, since answers queue in the order they arrive.
extern "C"
{
    // web/lib/fetch.js
    void plumvale_fetch_start(double id, const char* url, double timeoutMs, double maxBytes);
}

namespace pv
{

namespace
{
WebHttp* gCurrent = nullptr;
}

WebHttp::WebHttp() : WebHttp(Settings{}) {}

WebHttp::WebHttp(Settings settings_) : settings(settings_), previous(gCurrent)
{
    gCurrent = this;
}

WebHttp::~WebHttp()
{
    // Answers still on their way to this backend are dropped when they come.
    if (gCurrent == this) gCurrent = previous;
}

WebHttp* WebHttp::Current()
{
    return gCurrent;
}

void WebHttp::Start(uint64_t id, const std::string& url)
{
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
    {
        // A refused address is queued like a real answer, so the caller hears of it through
        // Collect too.
        arrived.emplace_back(id, HttpAnswer{{}, "only http and https addresses can be fetched", {}});
        return;
    }
    // The id crosses as a double, which holds whole numbers exactly up to 2^53.
    plumvale_fetch_start(static_cast<double>(id), url.c_str(), settings.timeoutSeconds * 1000,
                         static_cast<double>(settings.maxAnswerBytes));
}

void WebHttp::Collect(std::vector<std::pair<uint64_t, HttpAnswer>>& out)
{
    for (auto& a : arrived) out.push_back(std::move(a));
    arrived.clear();
}

void WebHttp::Arrived(uint64_t id, HttpAnswer answer)
{
    arrived.emplace_back(id, std::move(answer));
}

} // namespace pv

extern "C" EMSCRIPTEN_KEEPALIVE void plumvale_fetch_answer(double id, int failed, const char* body,
                                                           int length, const char* error)
{
    pv::WebHttp* web = pv::WebHttp::Current();
    if (!web) return;
    pv::HttpAnswer answer;
    // The length, not a closing zero, ends the body.
    std::string bytes(body, static_cast<size_t>(length));
    if (failed)
    {
        answer.error = error ? error : "failed";
        answer.errorBody = std::move(bytes);
    }
    else
        answer.text = std::move(bytes);
    web->Arrived(static_cast<uint64_t>(id), std::move(answer));
}
