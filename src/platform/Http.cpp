// Http.cpp: requests in flight, the frame's delivery of their answers, and query escaping.
#include "platform/Http.h"

#include "platform/Engine.h"
#include "platform/Scheduler.h"
#include "platform/TableHttp.h"

namespace pv
{

const std::string& WebRequest::Text() const
{
    // A request without state still needs something to refer to after the call returns; being
    // empty, its error makes Failed() false.
    static const std::string none;
    return state ? state->answer.text : none;
}

const std::string& WebRequest::Error() const
{
    static const std::string none;
    return state ? state->answer.error : none;
}

const std::string& WebRequest::ErrorBody() const
{
    static const std::string none;
    return state ? state->answer.errorBody : none;
}

void WebRequest::await_suspend(Routine::Handle waiter) const noexcept
{
    RoutineTask* task = waiter.promise().task;
    if (!task || !state) return; // a routine never started: it simply stays suspended
    Scheduler& s = CurrentScheduler();
    task->current = waiter;
    s.SetWait(*task, WaitKind::Response);
    task->waitSerial = s.phaseSerial;
    task->waitFrame = s.frame;
    // Complete goes through this list when the answer is delivered, and checks there that the
    // routine is still waiting for a response.
    state->waiters.push_back(task->Ref());
}

// Headless runs have no network: every request fails, the same way on every run.
HttpService::HttpService() : backend(std::make_unique<TableHttp>()) {}

HttpService::~HttpService() = default;

void HttpService::SetBackend(std::unique_ptr<HttpBackend> next)
{
    if (!next) return;
    // Waiters are not resumed inside this call: the requests are set aside and DeliverArrived
    // completes them.
    for (auto& [id, state] : inFlight) cancelled.push_back(state);
    inFlight.clear();
    backend = std::move(next);
}

WebRequest HttpService::Get(const std::string& url)
{
    auto state = std::make_shared<WebRequestState>();
    // The count runs on across a change of backend, so an id is not given to a second request.
    const uint64_t id = nextId++;
    inFlight[id] = state;
    backend->Start(id, url);
    return WebRequest(state);
}

void HttpService::DeliverArrived()
{
    // Taken out before the loop: a resumed routine may call SetBackend, which appends to
    // cancelled. What it adds waits for the next delivery.
    auto stopped = std::move(cancelled);
    cancelled.clear();
    for (auto& state : stopped) Complete(*state, {{}, "cancelled", {}});

    arrived.clear();
    backend->Collect(arrived);
    for (auto& [id, answer] : arrived)
    {
        auto it = inFlight.find(id);
        if (it == inFlight.end()) continue;
        // The entry goes before Complete runs, because a resumed routine may start a request or
        // change the backend and so alter inFlight. The local pointer keeps the state alive
        // meanwhile.
        auto state = std::move(it->second);
        inFlight.erase(it);
        Complete(*state, std::move(answer));
    }
}

void HttpService::Complete(WebRequestState& state, HttpAnswer answer)
{
    // Both are set before any routine resumes, as it reads Text() or Error() straight away, and a
    // further co_await on the same request then passes without suspending.
    state.done = true;
    state.answer = std::move(answer);
    auto waiters = std::move(state.waiters);
    state.waiters.clear();
    Scheduler& s = CurrentScheduler();
    for (auto& w : waiters)
    {
        RoutineTask* t = w.Get();
        // The routine may have ended or moved on to another kind of wait since it joined the list;
        // resuming it then would wake it from the wrong wait.
        if (!t || t->finished || t->wait != WaitKind::Response) continue;
        if (t->hasOwner && !t->owner.Alive()) s.Stop(*t);
        else s.Resume(*t);
    }
}

WebRequest Http::Get(const std::string& url) { return Engine::Current().http.Get(url); }

std::string EscapeURL(std::string_view value)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value)
    {
        // Where char is signed, a byte above 127 would be negative and index outside the digit
        // table.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) out += ch;
        else
        {
            out += '%';
            // High four bits first, then the low four: byte 0xC3 gives C and 3, so a two-byte
            // UTF-8 letter becomes two escapes.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace pv
