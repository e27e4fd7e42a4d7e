// WebStorage.cpp: the data folder's load and write-back through web/lib/storage.js.
#include "platform/WebStorage.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Engine.h"
#include "platform/Log.h"

extern "C"
{
    // web/lib/storage.js: each returns the lines to log (malloc'd) or null.
    char* plumvale_storage_load(const char* folder);
    char* plumvale_storage_persist(int* written);
}

namespace pv
{

namespace
{

// Lines said before the engine runs (the load) go to standard error, later ones to the log.
void Say(char* lines)
{
    if (!lines) return;
    if (Engine::HasCurrent())
        Log::Write(lines);
    else
        std::fprintf(stderr, "%s\n", lines);
    std::free(lines);
}

} // namespace

WebStorage::WebStorage(std::string folder_) : folder(std::move(folder_)) {}

void WebStorage::Load()
{
    Say(plumvale_storage_load(folder.c_str()));
}

int WebStorage::Persist()
{
    int written = 0;
    Say(plumvale_storage_persist(&written));
    return written;
}

} // namespace pv
