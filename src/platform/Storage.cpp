// Storage.cpp: atomic whole-file writes, the data folder and the settings store (a JSON file).
#include "platform/Storage.h"

#include <cerrno>
#include <cstdint>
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

// A file is replaced by making its folder, writing and flushing the data under a temporary name
// beside it, and renaming that over the old file. DataFolder sends a call to a map in memory when
// its folder is empty, and otherwise to these file functions. SettingsStore reads its file in
// Open, answers from its own map and writes back in Flush, which touches the disk only after a
// change. The helpers report failures through errno, so it is copied before a close or unlink can
// overwrite it.
bool AtomicWriteFault::crashBeforeRename = false;

static std::string DirOf(const std::string& path)
{
    // "a.json" gives ".", "/a.json" gives "/", and "saves/a.json" gives "saves".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Makes the missing parents first by calling itself on DirOf, which ends at a folder that exists,
// at the latest "/" or ".". On false, errno holds the reason for the caller's message.
static bool MakeDirs(const std::string& dir)
{
    if (dir.empty()) return true;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0)
    {
        if (S_ISDIR(st.st_mode)) return true;
        // The stat succeeded, so errno must be set by hand or the caller would report a stale
        // reason.
        errno = ENOTDIR;
        return false;
    }
    if (!MakeDirs(DirOf(dir))) return false;
    // EEXIST counts as success: for "a/b/" the call above has already made "a/b", and another
    // process may have made the folder since the stat.
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// Returns false in every case, so a caller can end with "return Fail(...)". The message goes to
// one place, the caller's error or the log, so that it is not reported twice.
static bool Fail(WriteError* error, int code, std::string message)
{
    if (error)
        *error = {code, std::move(message)};
    else
        Log::Write(message);
    return false;
}

// Writes all of data to an open descriptor; false with errno set when a write fails.
static bool WriteAllBytes(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size())
    {
        // A write may take fewer bytes than asked: if 6 of 10 are taken, the next call starts at
        // offset 6 and asks for 4. Empty data makes no call and succeeds.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
        {
            // A write of zero bytes sets no errno, and the callers build their message from it.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The name lies in the same folder and so on the same file system, which rename requires. It is
// fixed, so that a leftover can be found again from path alone.
std::string TemporaryOf(const std::string& path)
{
    return path + ".tmp";
}

bool WriteFileAtomically(const std::string& path, const std::string& data, WriteError* error)
{
    const std::string dir = DirOf(path);
    if (!MakeDirs(dir))
    {
        const int code = errno;
        return Fail(error, code, "cannot create folder " + dir + ": " + std::strerror(code));
    }
    const std::string tmp = TemporaryOf(path);
    // O_TRUNC empties a leftover of an earlier write, and O_NOFOLLOW makes the open fail on a
    // symbolic link instead of writing through it. A new file is readable and writable by its
    // owner only, and keeps that mode after the rename.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        const int code = errno;
        return Fail(error, code, "cannot write " + tmp + ": " + std::strerror(code));
    }
    if (!WriteAllBytes(fd, data))
    {
        const int code = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, code, "cannot write " + tmp + ": " + std::strerror(code));
    }
    // The flush has to come before the rename; otherwise a crash could leave the final name on a
    // file whose bytes never reached the disk. The close is checked because some file systems
    // report a write error only there.
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        const int code = errno;
        ::unlink(tmp.c_str());
        return Fail(error, code, "cannot flush " + tmp + ": " + std::strerror(code));
    }
    if (AtomicWriteFault::crashBeforeRename)
    {
        // The hook works once. The temporary file is left in place, as a killed process would
        // leave it, for RemoveStaleTemporary to find.
        AtomicWriteFault::crashBeforeRename = false;
        return Fail(error, EIO, "the write of " + path + " was cut short before its rename");
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0)
    {
        const int code = errno;
        ::unlink(tmp.c_str());
        return Fail(error, code, "cannot replace " + path + ": " + std::strerror(code));
    }
    // Make the rename itself durable.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file already stands at path, so failing to open or flush the folder does not turn
    // the result into a failure.
    if (dfd >= 0)
    {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& data, WriteError* error)
{
    struct stat st;
    // A failed stat also goes this way: it usually means the file is absent, and any other trouble
    // is met and reported there.
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return WriteFileAtomically(path, data, error);
    if (S_ISDIR(st.st_mode))
        return Fail(error, EISDIR, "cannot write " + path + ": " + std::strerror(EISDIR));
    // A device or a pipe: written in place, never renamed over.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        const int code = errno;
        return Fail(error, code, "cannot write " + path + ": " + std::strerror(code));
    }
    const bool written = WriteAllBytes(fd, data);
    const int code = errno;
    // A failed close is reported only when all bytes went through; after a failed write, the
    // earlier error in code is the one that tells why.
    if (::close(fd) != 0 && written)
    {
        const int closing = errno;
        return Fail(error, closing, "cannot write " + path + ": " + std::strerror(closing));
    }
    if (!written) return Fail(error, code, "cannot write " + path + ": " + std::strerror(code));
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit, std::string* why)
{
    auto fail = [why](std::string reason) -> std::optional<std::string>
    {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Not blocking: opening a named pipe would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // SettingsStore::Open compares this reason with "no such file" to tell a first run from a
    // damaged file, so the wording must stay the same in both places.
    if (fd < 0) return fail(errno == ENOENT ? "no such file" : std::strerror(errno));
    struct stat st;
    // The check is made on the open descriptor, not the path, so the file judged is the file read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return fail("not a regular file");
    }
    const std::string tooLarge = "larger than " + std::to_string(limit) + " bytes";
    if (static_cast<unsigned long long>(st.st_size) > limit)
    {
        ::close(fd);
        return fail(tooLarge);
    }
    std::string out;
    // The size is only a hint for the buffer. Reading goes on to the end of the file, so one that
    // shrank comes back at its shorter length.
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
        {
            const int code = errno;
            ::close(fd);
            return fail(std::strerror(code));
        }
        if (n == 0) break;
        // With a limit of 100, 90 bytes held and 20 more read make 110, and the read fails instead
        // of returning a cut file. Exactly 100 bytes pass.
        if (out.size() + static_cast<size_t>(n) > limit) // it grew while we read it
        {
            ::close(fd);
            return fail(tooLarge);
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

void RemoveStaleTemporary(const std::string& path)
{
    const std::string tmp = TemporaryOf(path);
    struct stat st;
    // lstat looks at a symbolic link itself, so a link here is removed and its target left alone.
    if (::lstat(tmp.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
    if (::unlink(tmp.c_str()) == 0)
        Log::Write("removed " + tmp + ", left behind by a write that was cut short");
}

std::string SetAsidePath(const std::string& path)
{
    for (int n = 1; n < 10000; ++n)
    {
        const std::string aside = path + ".damaged-" + std::to_string(n);
        struct stat st;
        // If ".damaged-1" is taken, ".damaged-2" is tried, so earlier damaged files are kept.
        // lstat also counts a link that leads nowhere as taken, which stat would miss.
        if (::lstat(aside.c_str(), &st) == 0) continue;
        return ::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return {};
}

bool UsableDataFolder(const std::string& dir, std::string& why)
{
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
    {
        why = dir + " is not a folder";
        return false;
    }
    if (!MakeDirs(dir))
    {
        why = "cannot create the folder " + dir + ": " + std::strerror(errno);
        return false;
    }
    const std::string probe = dir + "/.plumvale-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        why = "cannot write to the folder " + dir + ": " + std::strerror(errno);
        return false;
    }
    // The flush brings out errors, such as a full disk, that a write into the system's cache may
    // not show.
    const bool written = WriteAllBytes(fd, "plumvale") && ::fsync(fd) == 0;
    const int code = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written)
    {
        why = "cannot write to the folder " + dir + ": " + std::strerror(code);
        return false;
    }
    return true;
}

// ---- data folder --------------------------------------------------------------------------

DataFolder::DataFolder(std::string folder_) : folder(std::move(folder_)) {}
void DataFolder::SetFolder(std::string folder_) { folder = std::move(folder_); }
// Without a folder the bare name comes back; the other methods test for that case first and use
// the name as a key of memory.
std::string DataFolder::PathOf(const std::string& name) const { return folder.empty() ? name : folder + "/" + name; }

bool DataFolder::Exists(const std::string& name) const
{
    if (folder.empty()) return memory.count(name) != 0;
    struct stat st;
    return stat(PathOf(name).c_str(), &st) == 0;
}

std::optional<std::string> DataFolder::ReadAll(const std::string& name, std::string* why) const
{
    if (folder.empty())
    {
        auto it = memory.find(name);
        if (it != memory.end()) return it->second;
        if (why) *why = "no such file";
        return std::nullopt;
    }
    return ReadWholeFile(PathOf(name), kReadLimitBytes, why);
}

bool DataFolder::WriteAll(const std::string& name, const std::string& data, WriteError* error) const
{
    if (folder.empty())
    {
        // The hook acts in memory too, so a simulated crash gives the same error and leaves the
        // old content. No temporary entry is made here.
        if (AtomicWriteFault::crashBeforeRename)
        {
            AtomicWriteFault::crashBeforeRename = false;
            return Fail(error, EIO, "the write of " + name + " was cut short before its rename");
        }
        memory[name] = data;
        return true;
    }
    return WriteFileAtomically(PathOf(name), data, error);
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

std::string DataFolder::SetAside(const std::string& name) const
{
    if (folder.empty())
    {
        for (int n = 1;; ++n)
        {
            const std::string aside = name + ".damaged-" + std::to_string(n);
            if (!memory.count(aside)) return Rename(name, aside) ? aside : std::string();
        }
    }
    const std::string aside = SetAsidePath(PathOf(name));
    // Cuts off the folder and its slash: with folder "saves", "saves/a.json.damaged-1" is cut at 6
    // and gives "a.json.damaged-1".
    return aside.empty() ? aside : aside.substr(folder.size() + 1);
}

// The pv:: below is needed because this method hides the free function of the same name.
void DataFolder::RemoveStaleTemporary(const std::string& name) const
{
    if (folder.empty())
        memory.erase(TemporaryOf(name));
    else
        pv::RemoveStaleTemporary(PathOf(name));
}

// ---- settings store -----------------------------------------------------------------------

// One entry of the file as the store keeps it; nothing, with why set, when it cannot be kept.
static std::optional<SettingsStore::Value> ReadEntry(const nlohmann::json& entry, std::string& why)
{
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value"))
    {
        why = "it is not a {\"type\", \"value\"} pair";
        return std::nullopt;
    }
    const auto& type = entry["type"];
    const auto& v = entry["value"];
    if (type == "int" && v.is_number_integer())
    {
        // The range is tested in 64 bits before narrowing, each sign in its own type: 2147483647
        // is kept, while 2147483648 is refused instead of wrapping to a negative number.
        const bool fits = v.is_number_unsigned()
                              ? v.get<uint64_t>() <= uint64_t(INT32_MAX)
                              : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
        if (fits) return SettingsStore::Value(v.get<int>());
        why = "its value " + v.dump() + " is no 32-bit int";
        return std::nullopt;
    }
    // Any JSON number will do here, so a float written as 2 is read as 2.0; an int entry holding
    // 2.5 falls through to the refusal below.
    if (type == "float" && v.is_number()) return SettingsStore::Value(v.get<float>());
    if (type == "string" && v.is_string()) return SettingsStore::Value(v.get<std::string>());
    why = "its value " + v.dump() + " is not of its type " + type.dump();
    return std::nullopt;
}

void SettingsStore::Open(const std::string& path_)
{
    path = path_;
    values.clear();
    // A reopened store takes a new number even if the file holds the same values, so nothing read
    // before is taken as current.
    revision = NextRevision();
    dirty = locked = false;
    retry = true;
    failure.reset();
    RemoveStaleTemporary(path);
    std::string why;
    auto text = ReadWholeFile(path, kReadLimitBytes, &why);
    if (!text && why == "no such file") return;
    // The false turns off exceptions: text that does not parse gives a discarded value, tested
    // below.
    auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || doc.is_discarded() || !doc.is_object())
    {
        if (text) why = doc.is_discarded() ? "not JSON" : "not a JSON object";
        const std::string aside = SetAsidePath(path);
        if (aside.empty())
        {
            failure = WriteError{
                EIO, "settings file " + path + " is unreadable (" + why +
                         ") and cannot be moved aside; the settings start empty and are not saved"};
            Log::Write(failure->message);
            // From here on Flush refuses to write, so the file that could not be moved is not
            // replaced by an empty store.
            locked = true;
        }
        else
            Log::Write("settings file " + path + " is unreadable (" + why + "); it is kept as " + aside +
                       " and the settings start empty");
        return;
    }
    // Loading does not set dirty, so a dropped entry stays in the file until a later change is
    // saved.
    for (auto& [key, entry] : doc.items())
    {
        if (auto v = ReadEntry(entry, why))
            values[key] = std::move(*v);
        else
            Log::Write("settings file " + path + ": the entry \"" + key + "\" is dropped: " + why);
    }
}

unsigned long long SettingsStore::NextRevision()
{
    // One counter serves all stores, which is what keeps their numbers distinct. The first number
    // given is 1, so a reader can use 0 for "nothing read yet".
    static unsigned long long last = 0;
    return ++last;
}

void SettingsStore::Set(const std::string& key, Value v)
{
    auto it = values.find(key);
    // Setting an equal value causes no write and no new revision. The type is part of the
    // comparison, so replacing the int 1 by the float 1 is a change.
    if (it != values.end() && it->second == v) return;
    values[key] = std::move(v);
    revision = NextRevision();
    dirty = retry = true;
}

int SettingsStore::GetInt(const std::string& key, int fallback) const
{
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // A value held under another type is not converted: after SetFloat("a", 2), GetInt("a", 7)
    // returns 7. GetFloat and GetString keep to the same rule.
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
    // Only a key that was there puts the file out of date; the revision moves on either way.
    if (values.erase(key)) dirty = retry = true;
    revision = NextRevision();
}

void SettingsStore::DeleteAll()
{
    // This must be asked before the clear, which would make every store look unchanged.
    if (!values.empty()) dirty = retry = true;
    values.clear();
    revision = NextRevision();
}

bool SettingsStore::Flush()
{
    if (!dirty) return true;
    if (path.empty())
    {
        dirty = false; // a store without a file lives in memory only
        return true;
    }
    if (locked || !retry) return false; // tried since the last change, or never to be written
    // Cleared before the attempt: if it fails, dirty stays set and later calls return false
    // without touching the disk until a change sets retry again.
    retry = false;
    // Made an object explicitly so that an empty store is written as {}; a default value would be
    // written as null, which Open treats as damaged.
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, v] : values)
    {
        // The type is stored beside the value because a JSON number alone does not tell an int
        // from a float. ReadEntry expects exactly these names.
        if (auto* i = std::get_if<int>(&v)) doc[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&v)) doc[key] = {{"type", "float"}, {"value", *f}};
        else doc[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
    }
    WriteError error;
    if (!WriteFileAtomically(path, doc.dump(1), &error))
    {
        // Logged when it first fails, or fails anew for another reason.
        if (!failure || failure->code != error.code)
            Log::Write(error.message + "; the settings are kept in memory and saved at the next change");
        failure = std::move(error);
        return false;
    }
    // A kept failure means an earlier save went wrong, so this line closes that report in the log;
    // ordinary saves log nothing.
    if (failure) Log::Write("settings file " + path + " is saved again");
    failure.reset();
    dirty = false;
    return true;
}

// ---- facade -------------------------------------------------------------------------------

static SettingsStore& Prefs() { return Engine::Current().settings; }
// The store is looked up at each call and not kept, so these functions follow whichever engine is
// current.
void PlayerPrefs::SetInt(const std::string& k, int v) { Prefs().SetInt(k, v); }
void PlayerPrefs::SetFloat(const std::string& k, float v) { Prefs().SetFloat(k, v); }
void PlayerPrefs::SetString(const std::string& k, const std::string& v) { Prefs().SetString(k, v); }
int PlayerPrefs::GetInt(const std::string& k, int f) { return Prefs().GetInt(k, f); }
float PlayerPrefs::GetFloat(const std::string& k, float f) { return Prefs().GetFloat(k, f); }
std::string PlayerPrefs::GetString(const std::string& k, const std::string& f) { return Prefs().GetString(k, f); }
bool PlayerPrefs::HasKey(const std::string& k) { return Prefs().HasKey(k); }
void PlayerPrefs::DeleteKey(const std::string& k) { Prefs().DeleteKey(k); }
// The result of Flush is dropped here; the reason for a failed write stays in the store's Failure.
void PlayerPrefs::Save() { Prefs().Flush(); }

} // namespace pv
