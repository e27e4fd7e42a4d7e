// CannedHttpServer.cpp: one thread, one connection at a time, poll() on the listener and a wake pipe.
#include "support/CannedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// Binding to port 0 on the loopback address lets the kernel pick a free port; getsockname then
// reads the number back into port. The socket is bound but not yet listening, and the caller owns
// the descriptor.
int LocalSocket(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = 0;
    socklen_t size = sizeof at;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) != 0)
        throw std::runtime_error("cannot bind a localhost port");
    port = ntohs(at.sin_port);
    return fd;
}

} // namespace

CannedHttpServer::CannedHttpServer(std::string reply_) : reply(std::move(reply_))
{
    listener = LocalSocket(port);
    if (::listen(listener, 8) != 0 || ::pipe(wake) != 0) throw std::runtime_error("cannot listen");
    // Started last, because Serve polls listener and wake[0] from its first step.
    thread = std::thread([this] { Serve(); });
}

CannedHttpServer::~CannedHttpServer()
{
    // Serve never reads this byte, so the pipe stays readable: it ends a wait for a request's head
    // and then the outer poll as well.
    const char stop = 1;
    (void)!::write(wake[1], &stop, 1);
    // Joined before anything is closed, since the thread uses these descriptors and fills held
    // without the lock.
    thread.join();
    for (int fd : held) ::close(fd);
    ::close(listener);
    ::close(wake[0]);
    ::close(wake[1]);
}

std::string CannedHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::vector<std::string> CannedHttpServer::RequestLines() const
{
    // The server's thread may be appending meanwhile, so the caller gets a copy taken under the
    // lock.
    std::lock_guard<std::mutex> hold(lock);
    return lines;
}

std::string CannedHttpServer::Reply(const std::string& status, const std::string& body)
{
    // The length is counted in bytes: Reply("200 OK", "hi") announces Content-Length: 2.
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

int CannedHttpServer::ClosedPort()
{
    // The port was free a moment ago and its socket closes without ever listening.
    int port = 0;
    ::close(LocalSocket(port));
    return port;
}

void CannedHttpServer::Serve()
{
    for (;;)
    {
        pollfd fds[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0) continue;
        // The request's head, up to the blank line.
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos)
        {
            pollfd in[2] = {{fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
            // A client silent for five seconds ends the wait; what came so far is still recorded
            // and answered.
            if (::poll(in, 2, 5000) <= 0 || (in[1].revents & POLLIN)) break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            head.append(buffer, static_cast<size_t>(n));
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            // Without a line end the whole head is kept, so a connection that sent nothing adds an
            // empty line.
            lines.push_back(head.substr(0, head.find("\r\n")));
        }
        if (reply.empty())
        {
            held.push_back(fd); // never answered, closed when the server goes
            continue;
        }
        for (size_t sent = 0; sent < reply.size();)
        {
            // A write may take only part of the reply, so the next one resumes at sent.
            const ssize_t n = ::write(fd, reply.data() + sent, reply.size() - sent);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(fd);
    }
}
