// HTTP benchmarks: what a frame pays for web requests while a server does not answer.
//   build/plumvale_bench --benchmark_filter=Http
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/CurlHttp.h"
#include "platform/Engine.h"
#include "platform/Http.h"

using namespace pv;

namespace
{

// A localhost port whose connections the kernel takes and nobody ever answers.
struct SilentPort
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    SilentPort()
    {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
        ::listen(fd, 64);
        port = ntohs(at.sin_port);
    }
    ~SilentPort() { ::close(fd); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

bool UseCurl(Engine& e, benchmark::State& state)
{
    std::string why;
    auto curl = CurlHttp::Open(why);
    if (!curl)
    {
        state.SkipWithError(why.c_str());
        return false;
    }
    e.http.SetBackend(std::move(curl));
    return true;
}

} // namespace

// One headless frame while requests wait for a server that never answers.
static void Http_FrameWithRequestsToASilentServer(benchmark::State& state)
{
    SilentPort silent;
    Engine e;
    if (!UseCurl(e, state)) return;
    std::vector<WebRequest> waiting;
    for (int k = 0; k < state.range(0); ++k) waiting.push_back(Http::Get(silent.Url("/getscore.php?k=" + std::to_string(k))));
    for (auto _ : state) e.Step();
    state.counters["in flight"] = static_cast<double>(e.http.InFlight());
}
BENCHMARK(Http_FrameWithRequestsToASilentServer)->Arg(0)->Arg(8)->Arg(64);

// Starting one request: the frame hands the URL to the worker and goes on.
static void Http_StartARequest(benchmark::State& state)
{
    SilentPort silent;
    Engine e;
    if (!UseCurl(e, state)) return;
    const std::string url = silent.Url("/addscore.php");
    int64_t started = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Http::Get(url));
        if (++started % 256 == 0) e.Step(); // keeps the worker's lists short
    }
}
BENCHMARK(Http_StartARequest)->Iterations(2000);
