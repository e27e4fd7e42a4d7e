// Http.h: HTTP GET as an engine service. A request is started with a URL and never blocks; its
// answer (the body) or its error arrives on the main thread at the start of a later frame, never
// inside the call that started it. A routine waits for it with co_await:
//
//   WebRequest www = Http::Get(url);
//   co_await www;
//   if (www.Failed()) Log::Write("... " + www.Error()); else Use(www.Text());
//
// The transfer itself is a backend's: CurlHttp.h (libcurl on a worker thread) in the window,
// TableHttp.h (answers from a table, for tests and headless runs) otherwise. Look next: Engine.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Routine.h"

namespace pv
{

struct RoutineTask;

// What came back: the body, or the error text of a transfer that failed (an HTTP status other
// than 2xx counts as failed). A refusal's own body (a JSON error, a short text saying why) is
// kept apart from the text, which a failed request never has.
struct HttpAnswer
{
    std::string text;
    std::string error;
    std::string errorBody;
};

class HttpBackend
{
public:
    virtual ~HttpBackend() = default;
    // Starts a GET of url; returns at once. Its answer comes back from Collect under the same id.
    virtual void Start(uint64_t id, const std::string& url) = 0;
    // Moves the answers that have arrived since the last call to out; returns at once.
    virtual void Collect(std::vector<std::pair<uint64_t, HttpAnswer>>& out) = 0;
};

struct WebRequestState
{
    bool done = false;
    HttpAnswer answer;
    std::vector<TaskRef> waiters;
};

// One request as its starter sees it; copies share the request.
class WebRequest
{
public:
    WebRequest() = default;
    explicit WebRequest(std::shared_ptr<WebRequestState> s) : state(std::move(s)) {}
    bool Done() const { return !state || state->done; }
    bool Failed() const { return Done() && !Error().empty(); }
    const std::string& Text() const;
    const std::string& Error() const;
    // What a server that refused the request said (empty for a transfer that failed on its way).
    const std::string& ErrorBody() const;

    // A routine waits until the answer has been delivered.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Routine::Handle waiter) const noexcept;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<WebRequestState> state;
};

class HttpService
{
public:
    HttpService();
    ~HttpService();
    // Replaces the backend; requests still with the old one fail with "cancelled" at the next delivery.
    void SetBackend(std::unique_ptr<HttpBackend> next);
    HttpBackend& Backend() { return *backend; }

    WebRequest Get(const std::string& url);
    // The frame's delivery: answers that have arrived complete their requests and resume the
    // routines waiting for them (a routine whose object is gone is stopped instead).
    // Nothing asked, nothing to take (an answer to no request in flight is dropped in any case):
    // most frames end here, inline.
    void Deliver()
    {
        if (!cancelled.empty() || !inFlight.empty()) DeliverArrived();
    }
    size_t InFlight() const { return inFlight.size(); }

private:
    void DeliverArrived();
    void Complete(WebRequestState& state, HttpAnswer answer);
    std::unique_ptr<HttpBackend> backend;
    std::map<uint64_t, std::shared_ptr<WebRequestState>> inFlight;
    std::vector<std::shared_ptr<WebRequestState>> cancelled;
    std::vector<std::pair<uint64_t, HttpAnswer>> arrived;
    uint64_t nextId = 1;
};

// The running engine's service.
struct Http
{
    static WebRequest Get(const std::string& url);
};

// Escapes a query value: every byte except the unreserved letters, digits and "-._~" becomes
// "%XX" with uppercase hexadecimal digits (a space is "%20").
std::string EscapeURL(std::string_view value);

} // namespace pv
