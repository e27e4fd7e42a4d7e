// WebHttp.h: the browser's HTTP backend, over fetch (see Http.h for the interface, TableHttp.h
// for the test double); the page side is web/lib/fetch.js. Web build only.
//
// Implements: GET of http and https addresses, many at once; each answer is read whole in the
// page's own time and collected at the start of the next frame, never inside the call that
// started it; a whole-transfer timeout; answers up to a size limit; HTTP statuses other than 2xx
// reported as errors ("HTTP 404"), with the refusal's body kept apart (HttpAnswer::errorBody);
// a transfer that fails on its way says so ("cannot reach the server (Failed to fetch)").
// Lacks: redirects (an error, as in the window), cookies and credentials, POST and headers of
// our own, retries, cancelling one transfer. The browser's rules apply on top: a server on
// another origin must allow the page's origin (CORS), and an https page reaches no http server.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/Http.h"

namespace pv
{

class WebHttp : public HttpBackend
{
  public:
    struct Settings
    {
        double timeoutSeconds = 20;
        size_t maxAnswerBytes = 1 << 20;
    };
    WebHttp();
    explicit WebHttp(Settings settings);
    ~WebHttp() override;
    WebHttp(const WebHttp&) = delete;
    WebHttp& operator=(const WebHttp&) = delete;

    void Start(uint64_t id, const std::string& url) override;
    void Collect(std::vector<std::pair<uint64_t, HttpAnswer>>& out) override;

    // The page's answer to the request of this id (web/lib/fetch.js).
    void Arrived(uint64_t id, HttpAnswer answer);
    static WebHttp* Current();

  private:
    Settings settings;
    std::vector<std::pair<uint64_t, HttpAnswer>> arrived;
    WebHttp* previous = nullptr;
};

} // namespace pv
