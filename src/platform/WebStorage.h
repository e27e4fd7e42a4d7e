// WebStorage.h: the browser's storage backend for the game's data folder (the settings store
// and the game data file); the page side is web/lib/storage.js. Web build only.
//
// The game writes its files as everywhere (Storage.h: whole, to a temporary file renamed over
// the old one), here into emscripten's in-memory file system. This backend keeps that folder in
// the browser's localStorage, which survives a reload and a restart of the browser.
//
// Implements: loading the folder from storage before the engine opens its files; after each
// frame, and when the page is hidden, writing every file that changed whole under a new key and
// then moving the file's pointer key to it (the old bytes are removed only after), so storage
// holds the old file or the new one, never a torn one; removing what a write cut short left
// behind at the next start; files the game removed are removed from storage; bytes that are not
// UTF-8 text are kept in base64. A write that storage refuses (its quota) is logged once and
// leaves the previous copy.
// Lacks: subfolders; sharing between two tabs of the game (the last to write wins); IndexedDB
// (localStorage holds about 5 MB a site, far above what the game keeps).
#pragma once

#include <string>

namespace pv
{

class WebStorage
{
  public:
    explicit WebStorage(std::string folder);
    // Reads the folder's files from storage into the in-memory folder.
    void Load();
    // Writes the files that changed since the last call; how many were written.
    int Persist();

  private:
    std::string folder;
};

} // namespace pv
