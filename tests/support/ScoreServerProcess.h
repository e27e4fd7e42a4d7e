// ScoreServerProcess.h: our own score server (tools/score-server/score_server.py) run by a test
// on a free localhost port, with a record file and a secret file of its own in a temporary
// folder; or the score server together with our graph service (tools/servers/run), each on a
// free port, the score server checking upload tokens against it. Stopped, by its process id,
// when the object goes.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class ScoreServerProcess
{
public:
    // Whether python3 is on the PATH.
    static bool PythonAvailable();

    // extraArgs go to the server as they are (--certfile, --keyfile).
    explicit ScoreServerProcess(const std::string& secret, const std::vector<std::string>& extraArgs = {},
                                bool withGraphService = false);
    ~ScoreServerProcess();
    ScoreServerProcess(const ScoreServerProcess&) = delete;
    ScoreServerProcess& operator=(const ScoreServerProcess&) = delete;

    bool Running() const { return !base.empty(); }
    // "http://127.0.0.1:PORT" (or https), as the server announced it; empty when it did not start.
    const std::string& Base() const { return base; }
    // The graph service's "http://127.0.0.1:PORT" when it was asked for; empty otherwise.
    const std::string& GraphBase() const { return graphBase; }
    // Why it did not start.
    std::string failure;
    // The temporary folder, which goes with the server.
    std::string folder;
    void Stop();

private:
    pid_t pid = -1;
    std::string base, graphBase;
};
