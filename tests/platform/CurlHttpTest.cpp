// The libcurl backend against a canned local server: answers and their failures, the size limit,
// a server that hangs (the frames go on; the transfer times out), schemes other than HTTP.
#include <gtest/gtest.h>

#include <string>

#include "platform/CurlHttp.h"
#include "platform/Engine.h"
#include "platform/Http.h"
#include "support/CannedHttpServer.h"

using namespace pv;

namespace
{

struct Curl : ::testing::Test
{
    Engine engine;
    CurlHttp* curl = nullptr;

    void Use(CurlHttp::Settings settings)
    {
        std::string why;
        auto backend = CurlHttp::Open(settings, why);
        ASSERT_TRUE(backend) << why;
        curl = backend.get();
        engine.http.SetBackend(std::move(backend));
    }
    void SetUp() override
    {
        CurlHttp::Settings s;
        s.connectTimeoutSeconds = 5;
        s.timeoutSeconds = 5;
        Use(s);
    }
    // Frames go on while the worker waits for the server; a real server needs real time.
    void Await(const WebRequest& www)
    {
        for (int k = 0; k < 20 && !www.Done(); ++k)
        {
            curl->WaitForAnswer(1.0);
            engine.Step();
        }
    }
};

} // namespace

TEST_F(Curl, ABodyArrivesAsTheAnswerOfTheQueryAsked)
{
    CannedHttpServer server(CannedHttpServer::Reply("200 OK", "12_300_2"));
    WebRequest www = Http::Get(server.Url("/s/getscore.php?fb_ids=12&level=3&hash=ab"));
    Await(www);
    ASSERT_TRUE(www.Done());
    EXPECT_FALSE(www.Failed()) << www.Error();
    EXPECT_EQ(www.Text(), "12_300_2");
    EXPECT_EQ(server.RequestLines(),
              (std::vector<std::string>{"GET /s/getscore.php?fb_ids=12&level=3&hash=ab HTTP/1.1"}));
}

TEST_F(Curl, FailedTransfersAreErrorsWithoutText)
{
    struct Case
    {
        std::string reply, error, body;
    };
    const Case cases[] = {
        {CannedHttpServer::Reply("404 Not Found", "no such script"), "HTTP 404", "no such script"},
        {CannedHttpServer::Reply("500 Internal Server Error", "1_2_3"), "HTTP 500", "1_2_3"},
        // A redirect is not followed.
        {"HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n", "HTTP 302", ""},
    };
    for (const Case& c : cases)
    {
        CannedHttpServer server(c.reply);
        WebRequest www = Http::Get(server.Url("/x"));
        Await(www);
        EXPECT_TRUE(www.Failed());
        EXPECT_EQ(www.Error(), c.error);
        EXPECT_EQ(www.Text(), "");
        // Why the server refused, apart from the text.
        EXPECT_EQ(www.ErrorBody(), c.body);
    }
    WebRequest refused = Http::Get("http://127.0.0.1:" + std::to_string(CannedHttpServer::ClosedPort()) + "/");
    Await(refused);
    EXPECT_TRUE(refused.Failed());
    EXPECT_NE(refused.Error().find("onnect"), std::string::npos) << refused.Error();
}

TEST_F(Curl, OnlyHttpAndHttpsAreFetched)
{
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/"})
    {
        WebRequest www = Http::Get(url);
        Await(www);
        EXPECT_TRUE(www.Failed()) << url;
        EXPECT_EQ(www.Text(), "") << url;
    }
}

TEST_F(Curl, AnAnswerOverTheSizeLimitFails)
{
    CurlHttp::Settings s;
    s.maxAnswerBytes = 100;
    Use(s);
    CannedHttpServer server(CannedHttpServer::Reply("200 OK", std::string(5000, '7')));
    WebRequest www = Http::Get(server.Url("/big"));
    Await(www);
    EXPECT_TRUE(www.Failed());
    EXPECT_EQ(www.Error(), "the answer is too large");
}

TEST_F(Curl, AServerThatHangsHoldsNoFrameAndTimesOut)
{
    CurlHttp::Settings s;
    s.connectTimeoutSeconds = 1;
    s.timeoutSeconds = 1;
    Use(s);
    CannedHttpServer server(""); // takes the request, never answers
    WebRequest www = Http::Get(server.Url("/hang"));
    // Were a frame to wait for the transfer, the timeout would have been delivered by now.
    engine.Steps(30);
    EXPECT_FALSE(www.Done());
    EXPECT_EQ(engine.http.InFlight(), 1u);
    Await(www);
    ASSERT_TRUE(www.Done());
    EXPECT_TRUE(www.Failed());
    EXPECT_NE(www.Error().find("timed out"), std::string::npos) << www.Error();
}
