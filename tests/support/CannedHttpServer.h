// CannedHttpServer.h: a small HTTP server on a free localhost port for the tests of the real
// HTTP backend. It answers every request with the same bytes, or, given none, takes the
// connection and never answers (a server that hangs). It keeps the request lines it was sent.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CannedHttpServer
{
public:
    explicit CannedHttpServer(std::string reply);
    ~CannedHttpServer();
    CannedHttpServer(const CannedHttpServer&) = delete;
    CannedHttpServer& operator=(const CannedHttpServer&) = delete;

    // "http://127.0.0.1:PORT" followed by the path.
    std::string Url(const std::string& path) const;
    std::vector<std::string> RequestLines() const;

    // A whole reply with this status line and body.
    static std::string Reply(const std::string& status, const std::string& body);
    // A localhost port nobody listens on.
    static int ClosedPort();

private:
    void Serve();
    std::string reply;
    int listener = -1;
    int wake[2] = {-1, -1};
    int port = 0;
    std::thread thread;
    mutable std::mutex lock;
    std::vector<std::string> lines;
    std::vector<int> held;
};
