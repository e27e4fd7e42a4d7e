// Replay.cpp: writing a recording as the run goes, and playing one again.
#include "app/Replay.h"

#include <SDL.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/CommandLine.h"
#include "app/Dumps.h"
#include "app/Game.h"
#include "app/PlayRun.h"
#include "board/Board.h"
#include "level/LevelLoader.h"
#include "platform/Md5.h"
#include "platform/Pictures.h"
#include "platform/SdlAudio.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderer.h"
#include "platform/Storage.h"
#include "services/Services.h"

using nlohmann::json;
using namespace pv;

namespace plumvale
{

namespace
{

// Captures what a run starts from and what reaches the game from outside, then feeds it to a fresh
// engine and compares the ends. Recorder::Begin stores options, clock, settings and data files;
// events, frame lengths and level digests gather during the run, and Write adds the final state
// and saves one JSON document. RunReplay restores the data before the scene loads, then steps the
// engine while ReplayPlatform pushes the recorded events. Both sides key events by
// engine.time.frameCount, so a change to when events are noted must be matched in the replay.
constexpr int kFormat = 1;

// ---- small encodings ------------------------------------------------------------------------

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four letters, with '=' for what a short last
// group lacks: "Ma" becomes "TWE=".
std::string Base64(const std::string& bytes)
{
    std::string out;
    for (size_t k = 0; k < bytes.size(); k += 3)
    {
        // The cast to uint8_t matters where char is signed: a byte of 0x80 or more would otherwise
        // be negative and set the bits above its own.
        uint32_t n = static_cast<uint8_t>(bytes[k]) << 16;
        if (k + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[k + 1]) << 8;
        if (k + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[k + 2]);
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += k + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
        out += k + 2 < bytes.size() ? kBase64[n & 63] : '=';
    }
    return out;
}

// Gathers six bits per letter and gives out a byte whenever eight are there. Bits left over at the
// end are padding and are dropped. On a false return, bytes may hold the part decoded so far.
bool FromBase64(const std::string& text, std::string& bytes)
{
    bytes.clear();
    uint32_t n = 0;
    int bits = 0;
    for (char c : text)
    {
        if (c == '=') break;
        const char* at = std::strchr(kBase64, c);
        // std::strchr also finds the closing zero of the table, so a zero character in the text
        // has to be refused by the second test.
        if (!at || !c) return false;
        n = (n << 6) | static_cast<uint32_t>(at - kBase64);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            // Bits already given out stay in n above the current byte; the mask cuts them off, and
            // in time they are shifted out of the 32 bits.
            bytes += static_cast<char>((n >> bits) & 0xff);
        }
    }
    return true;
}

// A float as text that reads back to the same float.
std::string FloatText(float v)
{
    char text[32];
    // Nine significant digits are enough to tell any two 32-bit floats apart: 0.1f is written as
    // 0.100000001 and reads back unchanged.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// A mode other than Window or Play is written as "sim", so a Shot run is replayed as Sim.
// ModeFromName must know the same names, and takes an unknown one as Sim.
const char* ModeName(Options::Mode mode)
{
    switch (mode)
    {
        case Options::Mode::Window:
            return "window";
        case Options::Mode::Play:
            return "play";
        default:
            return "sim";
    }
}

Options::Mode ModeFromName(const std::string& name)
{
    if (name == "window") return Options::Mode::Window;
    if (name == "play") return Options::Mode::Play;
    return Options::Mode::Sim;
}

// "missing" cannot be mistaken for an MD5 in hex. RunReplay tests for this very word to say that a
// level file is gone and not merely changed.
std::string FileDigest(const std::string& path)
{
    const auto text = ReadWholeFile(path);
    return text ? Md5Hex(*text) : "missing";
}

// The tuning files the game reads, as one digest.
std::string TuningDigest()
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list and does not throw.
    for (const auto& entry : fs::directory_iterator(Pictures::AssetsDir() + "/Tuning", ec))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    // A folder is listed in no fixed order; unsorted, the same files could give another digest.
    std::sort(files.begin(), files.end());
    std::string all;
    for (const std::string& f : files)
        all += fs::path(f).filename().string() + "\n" + ReadWholeFile(f).value_or("") + "\n";
    return Md5Hex(all);
}

// The level file the board that has just appeared was built from.
std::string LevelFileOfBoard(bool first)
{
    const Options& o = CurrentOptions();
    // The command line's file is loaded for the first board alone; later boards are named from the
    // player's mode and the loader's level.
    if (first && o.levelFile) return *o.levelFile;
    if (PlayerPrefs::GetInt(LevelLoader::MODES, 0) == 1)
        return LevelLoader::ClassicLevelResource(PlayerPrefs::GetInt(LevelLoader::CLASSIC_LEVS_RE, 0));
    return LevelLoader::LevelResource(LevelLoader::instance ? LevelLoader::instance->level : 999);
}

// A level file as a recording names it: a resource of the game ("Levels/12") or a path.
std::string LevelPath(const std::string& named)
{
    // "Levels/12" becomes the assets folder followed by "/Levels/12.json"; a name without that
    // prefix at its start is used as it stands.
    return named.rfind("Levels/", 0) == 0 ? Pictures::AssetsDir() + "/" + named + ".json" : named;
}

// Each value is stored as a pair of a type letter and the value, so RunReplay can call the setter
// of the same type. Floats go as text to come back exact.
json Settings(const SettingsStore& store)
{
    json all = json::object();
    for (const auto& [key, value] : store.All())
    {
        if (const int* i = std::get_if<int>(&value))
            all[key] = {"i", *i};
        else if (const float* f = std::get_if<float>(&value))
            all[key] = {"f", FloatText(*f)};
        else
            all[key] = {"s", std::get<std::string>(value)};
    }
    return all;
}

// The board as a digest of its dump: every cell's layers and piece.
std::string BoardDigest(Engine& engine)
{
    // A digest tells that two boards differ but not where, which is why Difference can name a
    // differing state key but no cell.
    return Md5Hex(Dump(engine, "board").dump());
}

// Callback for dl_iterate_phdr: returning 0 moves on to the next loaded object, and any other
// value ends the walk. The build id is appended to the string behind data as lowercase hex.
int BuildIdNote(dl_phdr_info* info, size_t, void* data)
{
    auto* out = static_cast<std::string*>(data);
    if (info->dlpi_name && *info->dlpi_name) return 0; // the executable comes first, unnamed
    for (int k = 0; k < info->dlpi_phnum; ++k)
    {
        const ElfW(Phdr)& ph = info->dlpi_phdr[k];
        if (ph.p_type != PT_NOTE) continue;
        // Program headers hold addresses relative to where the object was loaded, so dlpi_addr has
        // to be added to reach the note in memory.
        const char* at = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end)
        {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const char* name = at + sizeof(ElfW(Nhdr));
            // Names and descriptions are padded to four bytes: a name of 4 bytes takes 4, one of 5
            // takes 8. Without the rounding the next note would be read from the wrong place.
            const char* desc = name + ((note->n_namesz + 3) & ~3u);
            // The name size of 4 counts the closing zero after "GNU".
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::string(name, 3) == "GNU")
            {
                static const char hex[] = "0123456789abcdef";
                for (size_t b = 0; b < note->n_descsz; ++b)
                {
                    const auto byte = static_cast<uint8_t>(desc[b]);
                    *out += hex[byte >> 4];
                    *out += hex[byte & 15];
                }
                return 1;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
    // The executable has been searched and carries no build id; the walk ends here, and BuildId
    // falls back to "unknown".
    return 1;
}

// ---- playing a recording again --------------------------------------------------------------

struct ReplayEvent
{
    char kind = 0; // m d u b (pointer), p r (pause, resume), q (quit), c (clock), h (hold still)
    // Kind h has no position and uses x as its flag: nonzero holds, 0 lets go.
    float x = 0, y = 0;
    DateTime clock;
    int64_t offset = 0;
};

// The platform of a replay: the recorded events of each frame, where the window's platform would
// have given them. In a window it also keeps the window answering and lets it be closed; what
// the viewer does there does not reach the game.
class ReplayPlatform : public PlatformBackend
{
  public:
    // The engine is kept by reference and must outlive this object; the events are moved in, so
    // the caller's map is not to be used afterwards.
    ReplayPlatform(Engine& engine_, std::multimap<uint64_t, ReplayEvent> events_, bool window_)
        : engine(engine_), events(std::move(events_)), window(window_)
    {
    }
    void PollEvents() override
    {
        if (window)
        {
            SDL_Event ev;
            while (SDL_PollEvent(&ev))
                if (ev.type == SDL_QUIT) closed = true;
        }
        // A multimap keeps equal keys in the order they were inserted, so several events of one
        // frame come out in their recorded order, such as a move before the release.
        const auto [from, to] = events.equal_range(engine.time.frameCount);
        for (auto it = from; it != to; ++it)
        {
            const ReplayEvent& e = it->second;
            switch (e.kind)
            {
                case 'm':
                    engine.input.Push({PointerEvent::Type::Move, {e.x, e.y}});
                    break;
                case 'd':
                    engine.input.Push({PointerEvent::Type::Down, {e.x, e.y}});
                    break;
                case 'u':
                    engine.input.Push({PointerEvent::Type::Up, {e.x, e.y}});
                    break;
                case 'b':
                    engine.input.Push({PointerEvent::Type::Back, {}});
                    break;
                case 'p':
                    engine.Pause(true);
                    break;
                case 'r':
                    engine.Pause(false);
                    break;
                case 'q':
                    engine.NotifyQuit();
                    break;
                case 'h':
                    engine.tweens.holdEndless = e.x != 0;
                    break;
                case 'c':
                    // Just a VirtualClock can be set; RunReplay asks for virtual time so that the
                    // engine has one. With another clock the event is passed over.
                    if (auto* clock = dynamic_cast<VirtualClock*>(engine.clock.get()))
                    {
                        clock->start = e.clock;
                        clock->offsetSeconds = e.offset;
                    }
                    break;
                default:
                    break;
            }
        }
    }
    // Time comes from the frames played and not from the machine, so a slow or fast replay gives
    // the game the same values.
    double RealSeconds() override { return engine.time.time; }
    // Set when the viewer closes the window; it ends RunReplay's frame loop, which then reports a
    // stopped replay.
    bool closed = false;

  private:
    Engine& engine;
    std::multimap<uint64_t, ReplayEvent> events;
    bool window;
};

// Reads the lines Recorder::Add wrote, a frame number, a kind letter and its values: "120 d 270
// 480" is a press at 270, 480 in frame 120. It gives up at the first bad line, leaving the earlier
// ones in events.
bool ReadEvents(const json& list, std::multimap<uint64_t, ReplayEvent>& events)
{
    for (const json& item : list)
    {
        if (!item.is_string()) return false;
        std::istringstream in(item.get<std::string>());
        uint64_t frame;
        ReplayEvent e;
        std::string kind;
        if (!(in >> frame >> kind) || kind.size() != 1) return false;
        e.kind = kind[0];
        // Only the pointer kinds m, d and u carry a position. A letter that is not known passes
        // here and is ignored by PollEvents.
        if (std::string("mdu").find(e.kind) != std::string::npos && !(in >> e.x >> e.y)) return false;
        if (e.kind == 'h' && !(in >> e.x)) return false;
        if (e.kind == 'c')
        {
            // Reading by >> splits at spaces, so the date and the time of day arrive as two words
            // and are joined again for DateTime::Parse.
            std::string date, time;
            if (!(in >> date >> time >> e.offset)) return false;
            const auto when = DateTime::Parse(date + " " + time);
            if (!when) return false;
            e.clock = *when;
        }
        events.emplace(frame, e);
    }
    return true;
}

// Unpacks the runs that Recorder::Write packed, in microseconds: "16667*3 20000" becomes three
// frames of 0.016667 s and one of 0.02 s.
bool ReadLengths(const std::string& text, std::vector<float>& lengths)
{
    std::istringstream in(text);
    std::string token;
    while (in >> token)
    {
        const size_t star = token.find('*');
        long long us = 0, count = 1;
        try
        {
            us = std::stoll(token.substr(0, star));
            if (star != std::string::npos) count = std::stoll(token.substr(star + 1));
        }
        catch (...)
        {
            // std::stoll throws on text that is no number and on one too large; both count as a
            // damaged recording.
            return false;
        }
        // A length of 0 must not get in, because RunReplay passes 0 for a frame without a recorded
        // length. The upper bound limits how much memory a single word of the file can ask for.
        if (us < 1 || count < 1 || count > 100000000) return false;
        lengths.insert(lengths.end(), static_cast<size_t>(count), static_cast<float>(us) / 1e6f);
    }
    return true;
}

// What differs between how the recording ended and how the replay did; empty when nothing.
std::string Difference(const json& recorded, const json& state, const std::string& board)
{
    // The board digest is compared first, so when both board and state differ the message names
    // the board.
    if (recorded.value("board", "") != board) return "the board is not the same";
    const json& was = recorded.value("state", json::object());
    for (const auto& [key, value] : was.items())
        if (!state.contains(key) || state[key] != value)
            return key + " is " + (state.contains(key) ? state[key].dump() : "missing") + ", recorded " +
                   value.dump();
    // The loop above goes by the recorded keys and cannot see one that exists in the replay alone,
    // so the keys are walked the other way too.
    for (const auto& [key, value] : state.items())
        if (!was.contains(key)) return key + " is " + value.dump() + ", not in the recording";
    return {};
}

} // namespace

// ---- recording ------------------------------------------------------------------------------

std::string BuildId()
{
    // Found on the first call and kept, as the id of a running executable does not change.
    static const std::string id = []
    {
        std::string found;
        dl_iterate_phdr(BuildIdNote, &found);
        return found.empty() ? std::string("unknown") : found;
    }();
    return id;
}

// Has to run before the first frame: the settings and data files are copied as they are now, and
// the replay starts from that copy. The keys written here are the ones RunReplay reads.
void Recorder::Begin(Engine& engine, const Options& o, bool realTime)
{
    head = json::object();
    head["plumvale"] = "recording";
    head["format"] = kFormat;
    head["version"] = PLUMVALE_VERSION;
    head["build"] = BuildId();
    head["tuning"] = TuningDigest();
    head["mode"] = ModeName(o.mode);
    head["seed"] = o.seed;
    head["fps"] = o.fps;
    head["realTime"] = realTime;
    head["drawing"] = engine.options.drawing;
    if (o.scene) head["scene"] = *o.scene;
    if (o.level) head["level"] = *o.level;
    if (o.levelFile) head["levelFile"] = *o.levelFile;
    head["dumps"] = o.dumps;

    // The clock the game reads from its first frame.
    if (const auto* clock = dynamic_cast<const VirtualClock*>(engine.clock.get()))
    {
        clockStart = clock->start;
        clockOffset = clock->offsetSeconds;
    }
    else
    {
        // Any other clock is read once and then treated as a virtual one starting at this moment;
        // TakePlatform corrects it when the two part.
        clockStart = engine.clock->Now();
        clockOffset = 0;
    }
    head["clock"] = {{"start", clockStart.ToString()}, {"offset", clockOffset}};

    // The player data the run starts from.
    json files = json::object();
    // A store without a folder has no files to copy; "data" is still written, with the settings
    // and an empty list of files.
    if (!engine.data.Folder().empty())
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(engine.data.Folder(), ec))
            if (entry.is_regular_file() && entry.path().filename() != "settings.json")
                if (auto bytes = ReadWholeFile(entry.path().string()))
                    files[entry.path().filename().string()] = Base64(*bytes);
    }
    head["data"] = {{"files", files}, {"settings", Settings(engine.settings)}};
    // The first frame's length is measured from 0, so the times given to NextFrameLength must
    // count from the start of the run.
    lastReal = 0;
}

// Clears lastWasMove for each event, a move included; TakeEvents sets it again after adding a
// move. That way an event of another kind ends a run of moves.
void Recorder::Add(uint64_t frame, const std::string& event)
{
    inputs.push_back(std::to_string(frame) + " " + event);
    lastEventFrame = frame;
    lastWasMove = false;
}

// Looks at the queue from index before onwards, so the caller must take the queue's size before
// new events are pushed. Earlier entries are not written twice.
void Recorder::TakeEvents(const Engine& engine, size_t before)
{
    const auto& queue = engine.input.Queued();
    const uint64_t frame = engine.time.frameCount;
    for (size_t k = before; k < queue.size(); ++k)
    {
        const PointerEvent& e = queue[k];
        const std::string at = FloatText(e.ref.x) + " " + FloatText(e.ref.y);
        switch (e.type)
        {
            case PointerEvent::Type::Move:
                if (!held) break; // nothing reads a hovering pointer
                // Of several moves in a row within one frame the last is kept: 10 10 followed by
                // 12 11 leaves "m 12 11". The two tests make sure that the entry removed is a move
                // of this same frame.
                if (lastWasMove && lastEventFrame == frame) inputs.pop_back();
                Add(frame, "m " + at);
                lastWasMove = true;
                break;
            case PointerEvent::Type::Down:
                held = true;
                Add(frame, "d " + at);
                break;
            case PointerEvent::Type::Up:
                held = false;
                Add(frame, "u " + at);
                break;
            case PointerEvent::Type::Back:
                Add(frame, "b");
                break;
        }
    }
}

// Takes pointer and back key events alone; pauses, quits and clock changes are left to
// TakePlatform.
void Recorder::TakeQueued(const Engine& engine, size_t before)
{
    TakeEvents(engine, before);
}

// Writes a line just when start or offset changed. The replay keeps the last values it was given,
// so an unchanged clock needs no event.
void Recorder::TakeClock(uint64_t frame, const DateTime& start, int64_t offset)
{
    if (start == clockStart && offset == clockOffset) return;
    clockStart = start;
    clockOffset = offset;
    Add(frame, "c " + start.ToString() + " " + std::to_string(offset));
}

void Recorder::TakePlatform(Engine& engine, size_t before, bool pausedBefore)
{
    const uint64_t frame = engine.time.frameCount;
    // A pause or resume goes before the frame's pointer events and a quit after them, and the
    // replay repeats them in that order.
    if (engine.PlatformPaused() != pausedBefore) Add(frame, engine.PlatformPaused() ? "p" : "r");
    TakeEvents(engine, before);
    if (engine.quitRequested) Add(frame, "q");
    // The game reads the system clock; the replay's runs on with the frames' time. Where the two
    // part (a stall, the clock set), the replay's is set to what the game read.
    const DateTime now = engine.clock->Now();
    // The small addition guards the cut to whole seconds: frame lengths that add up to 2.9999999
    // count as 3 and not as 2.
    const auto played = static_cast<int64_t>(engine.time.time + 1e-6);
    // The new start is the time read less the seconds played, so the sum fits again: after 10 s of
    // play and a reading of 12:00:15, the start becomes 12:00:05 with offset 0.
    if (clockStart.AddSeconds(played + clockOffset) != now) TakeClock(frame, now.AddSeconds(-played), 0);
}

// Notes a change of holdEndless against the last value written, so the replay's tweens are held
// and let go in the matching frames.
void Recorder::TakeHold(const Engine& engine)
{
    if (engine.tweens.holdEndless == holding) return;
    holding = engine.tweens.holdEndless;
    Add(engine.time.frameCount, holding ? "h 1" : "h 0");
}

// The caller should step the engine with the returned length, not the measured one. It is rounded
// to whole microseconds and divided as ReadLengths does, so the replay gets the same float:
// 0.0166667 s is kept as 16667 and returned as 0.016667.
float Recorder::NextFrameLength(double realSeconds, double most)
{
    const double seconds = std::clamp(realSeconds - lastReal, 0.0, most); // as the engine bounds a stall
    // Takes the real time, not the bounded one, so what was cut from a long stall is not added to
    // later frames.
    lastReal = realSeconds;
    // The least length is 1, which ReadLengths demands; even a clock that stood still or ran
    // backwards gives a valid frame.
    const int64_t us = std::max<int64_t>(1, std::llround(seconds * 1e6));
    if (!lengths.empty() && lengths.back().first == us)
        ++lengths.back().second;
    else
        lengths.push_back({us, 1});
    return static_cast<float>(us) / 1e6f;
}

void Recorder::AfterFrame(Engine& engine)
{
    if (const auto* clock = dynamic_cast<const VirtualClock*>(engine.clock.get()))
        TakeClock(engine.time.frameCount, clock->start, clock->offsetSeconds);
    // While the handle still finds its board there is nothing new to note; once that board is
    // gone, the next one has its level file looked up.
    if (board.Get()) return;
    Board* now = PlayBoard();
    if (!now) return;
    board = Handle<Board>(now);
    const std::string named = LevelFileOfBoard(firstBoard);
    firstBoard = false;
    const std::string digest = FileDigest(LevelPath(named));
    // A level played again from an unchanged file is listed once. If the file changed in between,
    // its digest differs and it gets a second entry.
    if (std::find(levels.begin(), levels.end(), std::pair(named, digest)) == levels.end())
        levels.push_back({named, digest});
}

// Works on a copy of head and changes nothing in the recorder. A false return comes with the
// reason in error.
bool Recorder::Write(Engine& engine, const std::string& path, const json& reports, std::string& error) const
{
    json doc = head;
    json list = json::array();
    for (const auto& [named, digest] : levels) list.push_back({{"file", named}, {"md5", digest}});
    doc["levels"] = list;
    doc["frames"] = engine.time.frameCount;
    // A run at a fixed rate needs no lengths, as its fps is in the head; RunReplay then steps with
    // 0.
    if (head.value("realTime", false))
    {
        std::string text;
        for (const auto& [us, count] : lengths)
            text += (text.empty() ? "" : " ") + std::to_string(us) +
                    (count > 1 ? "*" + std::to_string(count) : "");
        doc["lengths"] = text;
    }
    doc["inputs"] = inputs;
    // The state is stored in full so that Difference can name the key that went astray; the board
    // goes in as a digest.
    json end = {{"state", Dump(engine, "state")}, {"board", BoardDigest(engine)}};
    for (const auto& [key, report] : reports.items()) end[key] = report;
    doc["end"] = end;
    if (!WriteFileAtomically(path, doc.dump() + "\n"))
    {
        error = "cannot write the recording " + path;
        return false;
    }
    return true;
}

void RecordingPlatform::PollEvents()
{
    // The queue size and the pause state must be read before the inner platform polls; afterwards
    // its new events could not be told from those already waiting.
    const size_t before = engine.input.Queued().size();
    const bool paused = engine.PlatformPaused();
    inner.PollEvents();
    recorder.TakePlatform(engine, before, paused);
}

// ---- replaying ------------------------------------------------------------------------------

int RunReplay(const Options& o, std::ostream& out, std::ostream& err)
{
    // Returns 0 only when the replay ran to the last frame and ended as the recording did;
    // refusals, an early close and a different ending return 1.
    const std::string& file = o.replayFile;
    const auto text = ReadWholeFile(file);
    if (!text)
    {
        err << "plumvale: cannot read the recording " << file << "\n";
        return 1;
    }
    // The false turns exceptions off: text that is not JSON gives a discarded value, which is no
    // object and is refused by the next test.
    const json doc = json::parse(*text, nullptr, false);
    if (!doc.is_object() || doc.value("plumvale", "") != "recording")
    {
        err << "plumvale: " << file << " is not a recording of a play\n";
        return 1;
    }
    if (doc.value("format", 0) != kFormat)
    {
        err << "plumvale: " << file << " is a recording of format " << doc.value("format", 0)
            << ", which this build does not read (it reads format " << kFormat << ")\n";
        return 1;
    }
    std::multimap<uint64_t, ReplayEvent> events;
    std::vector<float> lengths;
    const auto clockStart = DateTime::Parse(doc.value("clock", json::object()).value("start", ""));
    if (!ReadEvents(doc.value("inputs", json::array()), events) || !clockStart ||
        !ReadLengths(doc.value("lengths", ""), lengths) || !doc.contains("end") || !doc.contains("frames"))
    {
        err << "plumvale: the recording " << file << " is damaged\n";
        return 1;
    }

    // What the file cannot carry: it is said, and the end tells whether it mattered.
    if (doc.value("build", "") != BuildId())
        err << "plumvale: " << file << " was recorded by another build (version " << doc.value("version", "?")
            << ", build " << doc.value("build", "?") << "; this is version " << PLUMVALE_VERSION << ", build "
            << BuildId() << "): the game may play otherwise\n";
    if (doc.value("tuning", "") != TuningDigest())
        err << "plumvale: the tuning (assets/Tuning) has changed since " << file
            << " was recorded: the game may play otherwise\n";
    for (const json& level : doc.value("levels", json::array()))
    {
        const std::string named = level.value("file", "");
        const std::string now = FileDigest(LevelPath(named));
        if (now != level.value("md5", ""))
            err << "plumvale: the level file " << named << (now == "missing" ? " is missing" : " has changed")
                << " since " << file << " was recorded: the game will play otherwise\n";
    }

    // The run as it was started.
    Options run;
    run.mode = ModeFromName(doc.value("mode", "sim"));
    run.seed = doc.value("seed", uint64_t{1});
    // Kept at 1 or more because the window's pacing divides by it.
    run.fps = std::clamp(doc.value("fps", 60), 1, 1000);
    if (doc.contains("scene")) run.scene = doc["scene"].get<std::string>();
    if (doc.contains("level")) run.level = doc["level"].get<int>();
    if (doc.contains("levelFile")) run.levelFile = doc["levelFile"].get<std::string>();
    // Dumps asked for on the replay's own command line take the place of the recorded ones.
    run.dumps = o.dumps.empty() ? doc.value("dumps", std::vector<std::string>{}) : o.dumps;
    // Must come before the scene loads, since TakeCommandLineLevel and LevelFileOfBoard read the
    // level from the current options.
    SetCurrentOptions(run);

    EngineOptions e;
    e.virtualTime = true;
    e.fps = run.fps;
    e.seed = run.seed;
    e.virtualStart = *clockStart;
    // A window needs drawing even if the recorded run was headless.
    e.drawing = doc.value("drawing", false) || o.replayWindow;
    Engine engine(e);
    if (auto* clock = dynamic_cast<VirtualClock*>(engine.clock.get()))
        clock->offsetSeconds = doc["clock"].value("offset", int64_t{0});
    const json data = doc.value("data", json::object());
    const json files = data.value("files", json::object()), settings = data.value("settings", json::object());
    // Files and settings go in before the first scene is loaded, so the game starts from the
    // recorded player's data. An entry that cannot be decoded is left out.
    for (const auto& [name, encoded] : files.items())
    {
        std::string bytes;
        if (encoded.is_string() && FromBase64(encoded.get<std::string>(), bytes))
            engine.data.WriteAll(name, bytes);
    }
    for (const auto& [key, value] : settings.items())
    {
        if (!value.is_array() || value.size() != 2) continue;
        const std::string type = value[0].is_string() ? value[0].get<std::string>() : "";
        if (type == "i" && value[1].is_number_integer())
            engine.settings.SetInt(key, value[1].get<int>());
        else if (type == "f" && value[1].is_string())
            engine.settings.SetFloat(key, std::stof(value[1].get<std::string>()));
        else if (type == "s" && value[1].is_string())
            engine.settings.SetString(key, value[1].get<std::string>());
    }

    std::unique_ptr<SdlPlatform> window;
    if (o.replayWindow)
    {
        std::string why;
        window = SdlPlatform::Open(engine, 540, 960, why);
        if (!window)
        {
            err << "plumvale: no display to open a window on (" << why
                << "); replay headless without --window\n";
            return 1;
        }
        engine.renderer = &window->Renderer();
        engine.audio = SdlAudio::Open();
    }
    ReplayPlatform platform(engine, std::move(events), o.replayWindow);
    engine.platform = &platform;
    Services::ReportAbsent();
    // A named scene comes first; without one, Play starts in the play scene and the other modes on
    // the start screen.
    engine.LoadSceneNow(run.scene ? *run.scene
                                  : (run.mode == Options::Mode::Play ? kPlayScene : kStartScene));
    // A level that could not be loaded shows here: in Sim mode LevelUnavailable sets this message
    // and changes no scene.
    if (!StartupFailure().empty())
    {
        err << "plumvale: " << StartupFailure() << "\n";
        return 1;
    }
    const uint64_t frames = doc["frames"].get<uint64_t>();
    const auto begin = std::chrono::steady_clock::now();
    double shown = 0;
    for (uint64_t f = 0; f < frames && !platform.closed; ++f)
    {
        // A frame without a recorded length steps with 0, and the pacing below counts it as 1 /
        // fps, so at 60 fps it lasts about 0.0167 s.
        const float length = f < lengths.size() ? lengths[static_cast<size_t>(f)] : 0.0f;
        engine.Step(length);
        if (o.replayWindow)
        {
            // As fast as the play went.
            shown += length > 0 ? length : 1.0 / run.fps;
            // Due times are counted from the beginning and not from the last frame, so a frame
            // that came late is caught up and delays do not add up.
            const auto due = begin + std::chrono::duration<double>(shown);
            std::this_thread::sleep_until(due);
        }
    }
    if (platform.closed)
    {
        err << "plumvale: the replay was stopped at frame " << engine.time.frameCount << " of " << frames
            << "\n";
        return 1;
    }

    json result = json::object();
    for (const std::string& what : run.dumps) result[what] = Dump(engine, what);
    if (run.dumps.empty()) result["state"] = Dump(engine, "state");
    const json& recorded = doc["end"];
    const std::string difference = Difference(recorded, Dump(engine, "state"), BoardDigest(engine));
    // These two entries are reports handed to Recorder::Write and are not worked out again here.
    // They are copied just when the ending matched, as they would otherwise describe another play.
    if (difference.empty())
        for (const char* key : {"moves", "boosters"})
            if (recorded.contains(key)) result[key] = recorded[key];
    out << result.dump(1) << "\n";
    if (window)
    {
        // The window is destroyed before the engine, being declared after it, so the objects are
        // cleared and the renderer and audio replaced while the window still exists.
        engine.world.Clear();
        engine.audio = std::make_unique<RecordingAudio>();
        engine.renderer = nullptr;
    }
    // The platform is a local object that goes before the engine does, so the engine must not keep
    // pointing to it.
    engine.platform = nullptr;
    if (!difference.empty())
    {
        err << "plumvale: the replay ended otherwise than the recording did: " << difference << "\n";
        return 1;
    }
    return 0;
}

} // namespace plumvale
