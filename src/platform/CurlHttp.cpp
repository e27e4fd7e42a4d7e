// CurlHttp.cpp: the worker thread: new URLs in, one multi handle driving every transfer, answers out.
#include "platform/CurlHttp.h"

#include <atomic>
#include <chrono>
#include <curl/curl.h>
#include <mutex>

#include "platform/SharedLibrary.h"

namespace pv
{

namespace
{

// libcurl, opened when the game first goes on the network (its libraries are many, and a
// headless run never needs them).
struct CurlApi
{
    // The types come from curl's own header, so a call through a pointer is checked like a direct
    // one. Each stays null until Bind fills it.
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    SharedLibrary lib{"libcurl.so.4"};
    CurlApi()
    {
        lib.Bind(easy_cleanup, "curl_easy_cleanup");
        lib.Bind(easy_getinfo, "curl_easy_getinfo");
        lib.Bind(easy_init, "curl_easy_init");
        lib.Bind(easy_setopt, "curl_easy_setopt");
        lib.Bind(easy_strerror, "curl_easy_strerror");
        lib.Bind(global_init, "curl_global_init");
        lib.Bind(multi_add_handle, "curl_multi_add_handle");
        lib.Bind(multi_cleanup, "curl_multi_cleanup");
        lib.Bind(multi_info_read, "curl_multi_info_read");
        lib.Bind(multi_init, "curl_multi_init");
        lib.Bind(multi_perform, "curl_multi_perform");
        lib.Bind(multi_poll, "curl_multi_poll");
        lib.Bind(multi_remove_handle, "curl_multi_remove_handle");
        lib.Bind(multi_wakeup, "curl_multi_wakeup");
    }
    // Every function was found: a missing one leaves the library not Loaded.
    bool Ready() const { return lib.Loaded(); }
};

// The library is opened by the first call and then shared; the language makes this initialisation
// happen once even when threads race to it.
CurlApi& Curl()
{
    static CurlApi api;
    return api;
}

// One request in flight. Curl holds raw pointers to it and to errorText, so it lives behind a
// unique_ptr and must not move or die before its easy handle is cleaned up.
struct Transfer
{
    uint64_t id = 0;
    CURL* easy = nullptr;
    std::string body;
    size_t limit = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

// Curl calls this for each piece of the body. A body of exactly limit bytes passes, one byte more
// does not. Returning less than n makes curl fail with a general write error, so tooLarge keeps
// the real reason for Finish.
size_t Append(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->limit)
    {
        t->tooLarge = true;
        return 0; // stops the transfer
    }
    t->body.append(data, n);
    return n;
}

// Ready comes first, because global_init may be a null pointer when the library did not load. The
// result is kept, so a failure is not tried again.
bool GlobalInit()
{
    static const bool ok = Curl().Ready() && Curl().global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

} // namespace

// The state shared between the callers and the worker thread. Start puts a URL in starts and wakes
// the thread; Run hands it to Begin, which gives it to the multi handle; when curl is done, Finish
// turns the result into an answer and Post puts it in answers for Collect. Only the two lists and
// their condition need the lock, since running is touched by the worker thread alone.
struct CurlHttp::Worker
{
    Settings settings;
    CURLM* multi = nullptr;
    std::thread thread;
    std::atomic<bool> stop{false};

    std::mutex lock; // guards the two lists below
    std::condition_variable answered;
    std::vector<std::pair<uint64_t, std::string>> starts;
    std::vector<std::pair<uint64_t, HttpAnswer>> answers;

    std::vector<std::unique_ptr<Transfer>> running; // the worker's own

    void Run();
    void Begin(uint64_t id, const std::string& url);
    void Finish(CURL* easy, CURLcode result);
    void Post(uint64_t id, HttpAnswer answer)
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            answers.push_back({id, std::move(answer)});
        }
        // Notifies after the lock is let go, so a woken waiter does not run straight into it.
        answered.notify_all();
    }
};

void CurlHttp::Worker::Run()
{
    while (!stop.load())
    {
        std::vector<std::pair<uint64_t, std::string>> fresh;
        {
            std::lock_guard<std::mutex> hold(lock);
            // Takes the whole list in one swap, so Start never waits while Begin sets transfers
            // up.
            fresh.swap(starts);
        }
        for (auto& [id, url] : fresh) Begin(id, url);

        int stillRunning = 0;
        Curl().multi_perform(multi, &stillRunning);
        int left = 0;
        // Handle and result are read from the message before Finish runs, because removing the
        // handle makes the message invalid.
        while (CURLMsg* msg = Curl().multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);

        // Sleeps in the kernel until a socket is ready, a timeout of curl's is due, or Start or
        // the destructor wakes it.
        Curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Reached once stop is set. Transfers still running get no answer, and their handles must be
    // out of the multi handle before the destructor cleans that up.
    for (auto& t : running)
    {
        Curl().multi_remove_handle(multi, t->easy);
        Curl().easy_cleanup(t->easy);
    }
    running.clear();
}

// Sets up one transfer. Failing to make or add the handle posts an answer at once, so the caller
// is not left waiting for this id.
void CurlHttp::Worker::Begin(uint64_t id, const std::string& url)
{
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->limit = settings.maxAnswerBytes;
    t->easy = Curl().easy_init();
    if (!t->easy)
    {
        Post(id, {{}, "cannot start a transfer", {}});
        return;
    }
    CURL* e = t->easy;
    // Curl copies string options such as this one, so url need not outlive the call; the pointers
    // passed as data further down are not copied.
    Curl().easy_setopt(e, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
    Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L); // a worker thread must not take signals for timeouts
    Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
    Curl().easy_setopt(e, CURLOPT_TIMEOUT, settings.timeoutSeconds);
    Curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) Curl().easy_setopt(e, CURLOPT_CAINFO, settings.caFile.c_str());
    Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
#if LIBCURL_VERSION_NUM >= 0x075500
    // The text form of this option came with libcurl 7.85.0, which is 0x075500; older headers have
    // only the bit mask.
    Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    Curl().easy_setopt(e, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    Curl().easy_setopt(e, CURLOPT_USERAGENT, "plumvale/" PLUMVALE_VERSION);
    Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, Append);
    Curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // Lets Finish get from the easy handle back to its Transfer. Moving t into running later moves
    // only the unique_ptr, so this address stays good.
    Curl().easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (Curl().multi_add_handle(multi, e) != CURLM_OK)
    {
        // A Transfer does not clean up its easy handle, so each way out has to do it.
        Curl().easy_cleanup(e);
        Post(id, {{}, "cannot start a transfer", {}});
        return;
    }
    running.push_back(std::move(t));
}

// Runs on the worker thread for a transfer curl has finished with. The causes are tried in order:
// the size limit, then curl's own failure, then the status, so HTTP 301 is an error here since
// redirects are not followed.
void CurlHttp::Worker::Finish(CURL* easy, CURLcode result)
{
    Transfer* t = nullptr;
    Curl().easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    HttpAnswer answer;
    long status = 0;
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (t->tooLarge) answer.error = "the answer is too large";
    else if (result != CURLE_OK) answer.error = t->errorText[0] ? t->errorText : Curl().easy_strerror(result);
    else if (status < 200 || status > 299)
    {
        answer.error = "HTTP " + std::to_string(status);
        answer.errorBody = std::move(t->body); // why, in the server's words
    }
    else answer.text = std::move(t->body);
    // Copied out because erase_if destroys the Transfer before Post needs the id.
    const uint64_t id = t->id;
    Curl().multi_remove_handle(multi, easy);
    Curl().easy_cleanup(easy);
    std::erase_if(running, [t](const std::unique_ptr<Transfer>& r) { return r.get() == t; });
    Post(id, std::move(answer));
}

std::unique_ptr<CurlHttp> CurlHttp::Open(const Settings& settings, std::string& why)
{
    if (!GlobalInit())
    {
        // A library that loaded means that global_init failed; otherwise the loader's own message
        // tells more.
        why = Curl().lib.Loaded() ? "libcurl could not be initialised" : Curl().lib.Error();
        return nullptr;
    }
    auto w = std::make_unique<Worker>();
    w->settings = settings;
    w->multi = Curl().multi_init();
    if (!w->multi)
    {
        why = "libcurl could not make a multi handle";
        return nullptr;
    }
    // The thread keeps a plain pointer. It stays valid when w moves into the CurlHttp, whose
    // destructor joins the thread before the Worker goes.
    Worker* raw = w.get();
    w->thread = std::thread([raw] { raw->Run(); });
    return std::unique_ptr<CurlHttp>(new CurlHttp(std::move(w)));
}

CurlHttp::CurlHttp(std::unique_ptr<Worker> w) : worker(std::move(w)) {}

// The order matters: stop is set before the wake-up so the loop sees it, and the multi handle is
// cleaned up only after the join, when nothing uses it any more.
CurlHttp::~CurlHttp()
{
    worker->stop.store(true);
    Curl().multi_wakeup(worker->multi);
    worker->thread.join();
    Curl().multi_cleanup(worker->multi);
}

void CurlHttp::Start(uint64_t id, const std::string& url)
{
    {
        std::lock_guard<std::mutex> hold(worker->lock);
        worker->starts.push_back({id, url});
    }
    // A wake-up sent while the worker is not polling makes its next poll return at once, so a URL
    // queued just after the swap does not wait out the poll.
    Curl().multi_wakeup(worker->multi);
}

// Adds to out without clearing it, in the order the transfers ended.
void CurlHttp::Collect(std::vector<std::pair<uint64_t, HttpAnswer>>& out)
{
    std::lock_guard<std::mutex> hold(worker->lock);
    for (auto& a : worker->answers) out.push_back(std::move(a));
    worker->answers.clear();
}

bool CurlHttp::WaitForAnswer(double seconds)
{
    return WaitForAnswers(1, seconds);
}

// Returns false when the time runs out first. The answers stay in the list either way, for Collect
// to take; the condition is tested again at each wake-up, so a stray one does not end the wait.
bool CurlHttp::WaitForAnswers(size_t count, double seconds)
{
    std::unique_lock<std::mutex> hold(worker->lock);
    return worker->answered.wait_for(hold, std::chrono::duration<double>(seconds),
                                     [this, count] { return worker->answers.size() >= count; });
}

} // namespace pv
