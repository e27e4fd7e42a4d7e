// Command.cpp: the executable in a shell, its output caught in files of a folder of its own.
#include "support/Command.h"

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Storage.h"

CommandOutcome RunPlumvale(const std::string& args)
{
    namespace fs = std::filesystem;
    static int runs = 0;
    // The process id keeps parallel test processes apart, the counter the runs within one process.
    const fs::path dir =
        fs::temp_directory_path() / ("plumvale-run-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    fs::create_directories(dir);
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    const std::string command = std::string(PLUMVALE_EXE) + " " + args + " >" + out + " 2>" + err;
    CommandOutcome r;
    const int raw = std::system(command.c_str());
    // A shell that did not exit normally, such as one ended by a signal, gives -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Both files are read before their folder is removed; one that cannot be read counts as empty
    // output.
    r.out = pv::ReadWholeFile(out).value_or("");
    r.err = pv::ReadWholeFile(err).value_or("");
    fs::remove_all(dir);
    return r;
}
