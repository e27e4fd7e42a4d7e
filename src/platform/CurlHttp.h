// CurlHttp.h: the libcurl HTTP backend (see Http.h for the interface, TableHttp.h for the test
// double).
//
// Implements: GET over HTTP and HTTPS on a worker thread of its own, many transfers at once
// through one multi handle, so the frame only ever hands a URL over or takes answers back, each
// under a short lock; a connect timeout and a whole-transfer timeout; HTTPS with the peer's
// certificate and host name verified against the system's certificate store (or a file of
// certificates given instead, for a private server); only the http and https schemes; answers
// up to a size limit; HTTP statuses other than 2xx reported as errors ("HTTP 404"), with the
// refusal's body kept apart (HttpAnswer::errorBody); curl's own error text for failed transfers
// ("Couldn't connect to server").
// Lacks: redirects (a 3xx answer is an error), POST and headers of our own, cookies, proxies
// beyond what curl reads from the environment, retries, cancelling one transfer (transfers still
// running when the backend is destroyed are dropped).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Http.h"

namespace pv
{

class CurlHttp : public HttpBackend
{
public:
    struct Settings
    {
        long connectTimeoutSeconds = 10;
        long timeoutSeconds = 20;
        size_t maxAnswerBytes = 1 << 20;
        std::string caFile; // certificates (PEM) to trust instead of the system's; empty: the system's
    };
    // Starts the worker; nothing, with why set, when libcurl cannot be set up.
    static std::unique_ptr<CurlHttp> Open(const Settings& settings, std::string& why);
    static std::unique_ptr<CurlHttp> Open(std::string& why) { return Open(Settings{}, why); }
    ~CurlHttp() override;

    void Start(uint64_t id, const std::string& url) override;
    void Collect(std::vector<std::pair<uint64_t, HttpAnswer>>& out) override;

    // For tests and tools that wait for a real server: blocks the caller until an answer is
    // ready to collect or the seconds have passed. The game never calls it.
    bool WaitForAnswer(double seconds);
    // The same, until at least count answers are ready (a headless run on the network waits for
    // every request in flight, so each answer arrives at the next frame, as on virtual time).
    bool WaitForAnswers(size_t count, double seconds);

  private:
    struct Worker;
    explicit CurlHttp(std::unique_ptr<Worker> worker);
    std::unique_ptr<Worker> worker;
};

} // namespace pv
