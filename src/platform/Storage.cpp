// Storage.cpp: atomic whole-file writes, the data folder and the settings store (a JSON file).
#include "platform/Storage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pv
{

bool AtomicWriteFault::crashBeforeRename = false;

static std::string DirOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

static bool MakeDirs(const std::string& dir)
{
    if (dir.empty()) return true;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (!MakeDirs(DirOf(dir))) return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteFileAtomically(const std::string& path, const std::string& data)
{
    const std::string dir = DirOf(path);
    if (!MakeDirs(dir))
    {
        Log::Write("cannot create folder " + dir + ": " + std::strerror(errno));
        return false;
    }
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        Log::Write("cannot write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < data.size())
    {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0)
        {
            if (errno == EINTR) continue;
            Log::Write("cannot write " + tmp + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        Log::Write("cannot flush " + tmp + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (AtomicWriteFault::crashBeforeRename)
    {
        AtomicWriteFault::crashBeforeRename = false;
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0)
    {
        Log::Write("cannot replace " + path + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0)
    {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) return std::nullopt;
    return out;
}

// ---- data folder --------------------------------------------------------------------------

DataFolder::DataFolder(std::string folder_) : folder(std::move(folder_)) {}
void DataFolder::SetFolder(std::string folder_) { folder = std::move(folder_); }
std::string DataFolder::PathOf(const std::string& name) const { return folder.empty() ? name : folder + "/" + name; }

bool DataFolder::Exists(const std::string& name) const
{
    if (folder.empty()) return memory.count(name) != 0;
    struct stat st;
    return stat(PathOf(name).c_str(), &st) == 0;
}

std::optional<std::string> DataFolder::ReadAll(const std::string& name) const
{
    if (folder.empty())
    {
        auto it = memory.find(name);
        if (it == memory.end()) return std::nullopt;
        return it->second;
    }
    return ReadWholeFile(PathOf(name));
}

bool DataFolder::WriteAll(const std::string& name, const std::string& data) const
{
    if (folder.empty())
    {
        if (AtomicWriteFault::crashBeforeRename)
        {
            AtomicWriteFault::crashBeforeRename = false;
            return false;
        }
        memory[name] = data;
        return true;
    }
    return WriteFileAtomically(PathOf(name), data);
}

bool DataFolder::Rename(const std::string& from, const std::string& to) const
{
    if (folder.empty())
    {
        auto it = memory.find(from);
        if (it == memory.end()) return false;
        memory[to] = std::move(it->second);
        memory.erase(from);
        return true;
    }
    return ::rename(PathOf(from).c_str(), PathOf(to).c_str()) == 0;
}

bool DataFolder::Remove(const std::string& name) const
{
    if (folder.empty()) return memory.erase(name) != 0;
    return ::unlink(PathOf(name).c_str()) == 0;
}

// ---- settings store -----------------------------------------------------------------------

void SettingsStore::Open(const std::string& path_)
{
    path = path_;
    values.clear();
    dirty = false;
    auto text = ReadWholeFile(path);
    if (!text) return;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        Log::Write("settings file " + path + " is unreadable; it is kept as " + path + ".bad and the settings start empty");
        ::rename(path.c_str(), (path + ".bad").c_str());
        return;
    }
    for (auto& [key, entry] : doc.items())
    {
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) continue;
        const auto& type = entry["type"];
        const auto& v = entry["value"];
        if (type == "int" && v.is_number_integer()) values[key] = v.get<int>();
        else if (type == "float" && v.is_number()) values[key] = v.get<float>();
        else if (type == "string" && v.is_string()) values[key] = v.get<std::string>();
    }
}

void SettingsStore::Set(const std::string& key, Value v)
{
    auto it = values.find(key);
    if (it != values.end() && it->second == v) return;
    values[key] = std::move(v);
    dirty = true;
}

int SettingsStore::GetInt(const std::string& key, int fallback) const
{
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* p = std::get_if<int>(&it->second)) return *p;
    return fallback;
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const
{
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* p = std::get_if<float>(&it->second)) return *p;
    return fallback;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const
{
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* p = std::get_if<std::string>(&it->second)) return *p;
    return fallback;
}

void SettingsStore::DeleteKey(const std::string& key)
{
    if (values.erase(key)) dirty = true;
}

void SettingsStore::DeleteAll()
{
    if (!values.empty()) dirty = true;
    values.clear();
}

bool SettingsStore::Flush()
{
    if (!dirty) return true;
    if (path.empty())
    {
        dirty = false; // a store without a file lives in memory only
        return true;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, v] : values)
    {
        if (auto* i = std::get_if<int>(&v)) doc[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&v)) doc[key] = {{"type", "float"}, {"value", *f}};
        else doc[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
    }
    if (!WriteFileAtomically(path, doc.dump(1))) return false;
    dirty = false;
    return true;
}

// ---- facade -------------------------------------------------------------------------------

static SettingsStore& Prefs() { return Engine::Current().settings; }
void PlayerPrefs::SetInt(const std::string& k, int v) { Prefs().SetInt(k, v); }
void PlayerPrefs::SetFloat(const std::string& k, float v) { Prefs().SetFloat(k, v); }
void PlayerPrefs::SetString(const std::string& k, const std::string& v) { Prefs().SetString(k, v); }
int PlayerPrefs::GetInt(const std::string& k, int f) { return Prefs().GetInt(k, f); }
float PlayerPrefs::GetFloat(const std::string& k, float f) { return Prefs().GetFloat(k, f); }
std::string PlayerPrefs::GetString(const std::string& k, const std::string& f) { return Prefs().GetString(k, f); }
bool PlayerPrefs::HasKey(const std::string& k) { return Prefs().HasKey(k); }
void PlayerPrefs::DeleteKey(const std::string& k) { Prefs().DeleteKey(k); }
void PlayerPrefs::Save() { Prefs().Flush(); }

} // namespace pv
