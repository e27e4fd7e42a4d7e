// Storage.h: files that must not be lost. WriteFileAtomically writes the whole file to a
// temporary file beside it, flushes it to disk and renames it over the old one, so a crash
// leaves the old file or the new one, never a torn one. DataFolder is the game's private
// folder; SettingsStore the key-value store (int, float and string values) kept in it.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace pv
{

// Why a write failed: the system's error number and a line for the log.
struct WriteError
{
    int code = 0;
    std::string message; // "cannot write settings.json.tmp: No space left on device"
};

// Writes data to path atomically; false on failure, the old file untouched. The failure is
// logged, or handed to the caller in error when one is given (the caller then reports it).
bool WriteFileAtomically(const std::string& path, const std::string& data, WriteError* error = nullptr);
// Writes data to path and checks every byte and the close: atomically when path is a regular
// file or absent, straight into it otherwise (a device, a pipe). Failures as above.
bool WriteWholeFile(const std::string& path, const std::string& data, WriteError* error = nullptr);

// What a whole-file read takes in unless told otherwise.
constexpr size_t kReadLimitBytes = size_t(64) << 20;
// Reads a whole regular file of at most limit bytes. Nothing when the file is missing, is no
// regular file (a folder, a named pipe, a device: none of them is opened blocking), is larger
// than limit or cannot be read; why, when given, then says which ("no such file", "not a regular
// file", "larger than 1048576 bytes" or the system's reason).
std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit = kReadLimitBytes,
                                         std::string* why = nullptr);

// The temporary file an atomic write of path goes through.
std::string TemporaryOf(const std::string& path);
// Removes what a write cut short left behind at path's temporary name (files only, never a folder).
void RemoveStaleTemporary(const std::string& path);
// Moves a damaged file (or whatever stands at path) aside to the first free "path.damaged-N" and
// returns that name; empty when it cannot be moved.
std::string SetAsidePath(const std::string& path);
// Whether the game can keep its files in dir: the folder is made when missing and a file is
// written to it and removed. False, with why set, when not ("/dev/null is not a folder").
bool UsableDataFolder(const std::string& dir, std::string& why);

// Test hook: when set, the next atomic write stops after flushing the temporary file, as if the
// game had been killed before the rename; the write reports failure.
struct AtomicWriteFault
{
    static bool crashBeforeRename;
};

// With an empty folder the data folder lives in memory only (repeatable headless runs).
class DataFolder
{
public:
    explicit DataFolder(std::string folder = {});
    void SetFolder(std::string folder);
    const std::string& Folder() const { return folder; }
    std::string PathOf(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Nothing when the file is missing, unreadable or no regular file; why says which.
    std::optional<std::string> ReadAll(const std::string& name, std::string* why = nullptr) const;
    bool WriteAll(const std::string& name, const std::string& data, WriteError* error = nullptr) const;
    bool Rename(const std::string& from, const std::string& to) const;
    bool Remove(const std::string& name) const;
    // SetAsidePath and RemoveStaleTemporary within the folder; names, not paths.
    std::string SetAside(const std::string& name) const;
    void RemoveStaleTemporary(const std::string& name) const;

  private:
    std::string folder;
    mutable std::map<std::string, std::string> memory;
};

// The settings store. Its file is read once when opened: a damaged file (or a folder or a pipe
// in its place) is logged and set aside under a name of its own, an entry that is not an int, a
// float or a string of its stated type is dropped with a log line. A write that fails is logged
// once and tried again at the next change, never every frame.
class SettingsStore
{
public:
  using Value = std::variant<int, float, std::string>;
  void Open(const std::string& path);
  void SetInt(const std::string& key, int value) { Set(key, value); }
  void SetFloat(const std::string& key, float value) { Set(key, value); }
  void SetString(const std::string& key, const std::string& value) { Set(key, value); }
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  bool HasKey(const std::string& key) const { return values.count(key) != 0; }
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the store to its file now when anything changed; true when the file is current.
  bool Flush();
  bool Dirty() const { return dirty; }
  // Why the file is not current: the failed write's error, or nothing when it is (or no write
  // has been asked for since).
  const std::optional<WriteError>& Failure() const { return failure; }
  const std::map<std::string, Value>& All() const { return values; }
  // Changes with every change of the values, and no two stores (nor one store at two moments)
  // share a number: a reader may keep what it read for as long as the number stays.
  unsigned long long Revision() const { return revision; }

private:
    void Set(const std::string& key, Value v);
    std::string path;
    std::map<std::string, Value> values;
    static unsigned long long NextRevision();
    unsigned long long revision = NextRevision();
    bool dirty = false;
    bool retry = true;   // a change since the last failed write
    bool locked = false; // a damaged file that could not be set aside is never written over
    std::optional<WriteError> failure;
};

// The settings store of the running engine.
struct PlayerPrefs
{
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void Save();
};

} // namespace pv
