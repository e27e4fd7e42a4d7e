// ScoreServerProcess.cpp: fork and exec of python3, the server's first line read through a pipe.
#include "support/ScoreServerProcess.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Paths.h"

// Looks for an executable python3 in each folder of PATH, as execvp will when the server starts.
// Empty entries are skipped, so an unset PATH gives false.
bool ScoreServerProcess::PythonAvailable()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (size_t from = 0; from <= dirs.size();)
    {
        size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        const std::string candidate = dirs.substr(from, to - from) + "/python3";
        if (to > from && ::access(candidate.c_str(), X_OK) == 0) return true;
        from = to + 1;
    }
    return false;
}

ScoreServerProcess::ScoreServerProcess(const std::string& secret, const std::vector<std::string>& extraArgs,
                                       bool withGraphService)
{
    namespace fs = std::filesystem;
    // mkdtemp replaces the six X in place, so it needs a writable string, and the result is read
    // back from it.
    std::string templ = (fs::temp_directory_path() / "plumvale-scores-XXXXXX").string();
    if (!::mkdtemp(templ.data()))
    {
        failure = "no temporary folder";
        return;
    }
    folder = templ;
    const std::string secretFile = folder + "/secret.txt";
    {
        // The inner block closes the stream, so the secret is on file before the server is
        // started.
        std::ofstream out(secretFile);
        out << secret << "\n";
    }
    ::chmod(secretFile.c_str(), 0600);

    // No port is fixed here: the address in use is read from the server's first line.
    std::vector<std::string> args = {"python3",       SourceDir() + "/tools/score-server/score_server.py",
                                     "--db",          folder + "/scores.sqlite3",
                                     "--secret-file", secretFile,
                                     "--port",        "0",
                                     "--quiet"};
    // The runner for both servers takes other port options, so the whole list is replaced;
    // extraArgs follow either one.
    if (withGraphService)
        args = {"python3",       SourceDir() + "/tools/servers/run",
                "--db",          folder + "/scores.sqlite3",
                "--secret-file", secretFile,
                "--score-port",  "0",
                "--graph-port",  "0",
                "--quiet"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change before the exec; the
    // null ends the list for execvp.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0)
    {
        failure = "no pipe";
        return;
    }
    pid = ::fork();
    // The child's standard output becomes the pipe. If the exec fails, _exit leaves without
    // running the exit handlers copied from the test process, and the parent sees the pipe close.
    if (pid == 0)
    {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execvp("python3", argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The first line of each server says where it listens; a server that fails to start closes
    // the pipe. Together, the graph service comes first.
    const auto readLine = [&]
    {
        std::string line;
        char c;
        // Reads byte by byte, so that nothing of a second server's line is swallowed with the
        // first. Each byte may take up to 15 seconds; a timeout or a closed pipe returns the part
        // read so far.
        while (line.find('\n') == std::string::npos)
        {
            pollfd p = {out[0], POLLIN, 0};
            if (::poll(&p, 1, 15000) <= 0 || ::read(out[0], &c, 1) != 1) break;
            line += c;
        }
        return line;
    };
    const auto where = [&](const std::string& line, const std::string& prefix, std::string& into)
    {
        // The line must be complete as well as start with the prefix: "listening on X" and a line
        // end store X.
        if (line.rfind(prefix, 0) == 0 && line.back() == '\n')
            into = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        else
            failure = "the servers did not start: " + line;
        return failure.empty();
    };
    // The order of the calls is the order of the lines, and a failed first line skips the wait for
    // the second.
    const bool started = withGraphService ? where(readLine(), "graph service listening on ", graphBase) &&
                                                where(readLine(), "score server listening on ", base)
                                          : where(readLine(), "listening on ", base);
    ::close(out[0]);
    if (!started)
    {
        base.clear();
        graphBase.clear();
        Stop();
    }
}

void ScoreServerProcess::Stop()
{
    // Resetting pid lets Stop run twice, as it does when a failed start is followed by the
    // destructor. The waitpid holds until the process has ended and leaves no zombie.
    if (pid > 0)
    {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }
    base.clear();
    graphBase.clear();
}

ScoreServerProcess::~ScoreServerProcess()
{
    // The server is stopped first because its database lies in the folder removed next.
    Stop();
    if (!folder.empty()) std::filesystem::remove_all(folder);
}
