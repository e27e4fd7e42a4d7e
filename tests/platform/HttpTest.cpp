// HTTP GET as a service, on the table backend: when answers arrive, routines waiting for them,
// several requests at once, a routine whose object is gone; the digest and query escaping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Http.h"
#include "platform/Md5.h"
#include "platform/TableHttp.h"

using namespace pv;

namespace
{

// Checks HTTP requests from a routine's side, with TableHttp supplying the answers so that no
// network is needed, and then the MD5 digest and URL escaping on fixed pairs. The Web fixture
// installs the table in the engine and starts its Fetch routines on a component of one object.
// Each routine notes in a shared trace when it has asked and, once resumed, what it got and in
// which frame. The tests step the engine and compare that trace, so both the order and the frame
// of an answer count.
struct Host : Component
{
};

struct Web : ::testing::Test
{
    Engine engine;
    // Borrowed: the engine's HTTP service owns the backend after SetUp, so don't use this pointer
    // once a test has set another backend.
    TableHttp* table = nullptr;
    // Members are built in the order declared, so the engine stands before this object is created
    // in it.
    GameObject* owner = GameObject::Create("owner");
    Host* host = owner->AddComponent<Host>();
    std::vector<std::string> trace;
    void SetUp() override
    {
        auto t = std::make_unique<TableHttp>();
        table = t.get();
        engine.http.SetBackend(std::move(t));
    }

    // Both strings are taken by value because the routine outlives the call that starts it;
    // references to the callers' temporaries would dangle after the first wait.
    Routine Fetch(std::string name, std::string url)
    {
        WebRequest www = Http::Get(url);
        // Noted before the wait, so the trace tells an answer that came later from one given
        // inside the call.
        trace.push_back(name + ":sent");
        co_await www;
        trace.push_back(name + ":" + (www.Failed() ? "error " + www.Error() : www.Text()) + "@" +
                        std::to_string(Time::frameCount()));
    }
};

} // namespace

TEST_F(Web, AnAnswerArrivesAtTheStartOfALaterFrameNeverInsideTheCallThatAsked)
{
    table->Answer("http://s/a", "one");
    // Due in the third frame, which is number 2 as frames count from 0; without a number the
    // answer comes in the first, frame 0.
    table->Answer("http://s/b", "two", 3);
    host->StartCoroutine(Fetch("a", "http://s/a"));
    host->StartCoroutine(Fetch("b", "http://s/b"));
    EXPECT_EQ(trace, (std::vector<std::string>{"a:sent", "b:sent"}));
    EXPECT_EQ(engine.http.InFlight(), 2u);
    engine.Steps(4);
    // Each routine gets its own answer, in the frame its answer arrived.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:sent", "b:sent", "a:one@0", "b:two@2"}));
    EXPECT_EQ(engine.http.InFlight(), 0u);
    EXPECT_EQ(table->requested, (std::vector<std::string>{"http://s/a", "http://s/b"}));
}

TEST_F(Web, FailuresCarryTheirTextAndAnAddressWithoutAnAnswerIsUnreachable)
{
    table->Fail("http://s/down", "HTTP 500");
    // Returning nothing leaves an address unanswered; the failure set in the table for the first
    // address still holds, though the responder has nothing for it.
    table->responder = [](const std::string& url) -> std::optional<TableHttp::Reply> {
        if (url.find("echo=") == std::string::npos) return std::nullopt;
        TableHttp::Reply reply;
        reply.text = url.substr(url.find('=') + 1);
        return reply;
    };
    host->StartCoroutine(Fetch("down", "http://s/down"));
    host->StartCoroutine(Fetch("echo", "http://s/?echo=hi"));
    host->StartCoroutine(Fetch("none", "http://elsewhere/"));
    engine.Step();
    // Entries 0 to 2 are the three "sent" notes, so the results start at 3, in the order asked.
    EXPECT_EQ(trace[3], "down:error HTTP 500@0");
    EXPECT_EQ(trace[4], "echo:hi@0");
    EXPECT_EQ(trace[5], "none:error cannot reach the server (no network in this run)@0");
}

TEST_F(Web, ARoutineWhoseObjectIsGoneIsNotResumedByItsAnswer)
{
    table->Answer("http://s/a", "one", 2);
    host->StartCoroutine(Fetch("a", "http://s/a"));
    // Removal happens at the end of frame 0, and the answer is due in frame 1. Due one frame
    // earlier, it would still find the routine alive.
    Destroy(owner);
    engine.Steps(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:sent"}));
    // The request itself still finishes, though nobody is left to hear of it.
    EXPECT_EQ(engine.http.InFlight(), 0u);
}

TEST_F(Web, RequestsOfAReplacedBackendFailAsCancelled)
{
    table->Answer("http://s/a", "one", 5);
    host->StartCoroutine(Fetch("a", "http://s/a"));
    // The answer was not due until the fifth frame; replacing the backend ends the request early,
    // and the waiting routine resumes with an error instead of waiting forever.
    engine.http.SetBackend(std::make_unique<TableHttp>());
    engine.Step();
    EXPECT_EQ(trace.back(), "a:error cancelled@0");
}

TEST(Md5, DigestsOfTheStandardsSuiteAndOfBlockBoundaries)
{
    // Padding adds at least nine bytes, a marker and the eight-byte length: 55 bytes fill one
    // block of 64 exactly and 119 fill two, while 56 and 120 each need one block more.
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890" "1234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // The length no longer fits the last block from 56 bytes on.
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
        {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
        {"Zo\xc3\xab", "fb44af73417cf03c023d098e7f07c114"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(Md5Hex(text), digest) << text.size() << " bytes";
}

TEST(EscapeURL, KeepsOnlyTheUnreservedCharacters)
{
    // Escaping goes byte by byte with capital hex digits, so a two-byte UTF-8 letter gives two
    // escapes. A space becomes %20, and a plus sign is escaped too, since form decoders read a
    // bare one as a space.
    const std::pair<const char*, const char*> cases[] = {
        {"Az09-._~", "Az09-._~"},
        {"a b", "a%20b"},
        {"a&b=c?d#e/f+g%h", "a%26b%3Dc%3Fd%23e%2Ff%2Bg%25h"},
        {"Zo\xc3\xab", "Zo%C3%AB"},
        {"", ""},
    };
    for (const auto& [raw, escaped] : cases) EXPECT_EQ(EscapeURL(raw), escaped);
}
