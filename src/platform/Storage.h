// Storage.h: files that must not be lost. WriteFileAtomically writes the whole file to a
// temporary file beside it, flushes it to disk and renames it over the old one, so a crash
// leaves the old file or the new one, never a torn one. DataFolder is the game's private
// folder; SettingsStore the key-value store (int, float and string values) kept in it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace pv
{

// Writes data to path atomically; false (and a log line) on failure, the old file untouched.
bool WriteFileAtomically(const std::string& path, const std::string& data);
std::optional<std::string> ReadWholeFile(const std::string& path);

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
    std::optional<std::string> ReadAll(const std::string& name) const;
    bool WriteAll(const std::string& name, const std::string& data) const;
    bool Rename(const std::string& from, const std::string& to) const;
    bool Remove(const std::string& name) const;

private:
    std::string folder;
    mutable std::map<std::string, std::string> memory;
};

class SettingsStore
{
public:
    using Value = std::variant<int, float, std::string>;
    // Reads the store from its file (an unreadable file is logged and set aside).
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
    const std::map<std::string, Value>& All() const { return values; }

private:
    void Set(const std::string& key, Value v);
    std::string path;
    std::map<std::string, Value> values;
    bool dirty = false;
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
