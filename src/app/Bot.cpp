// Bot.cpp: one run of a level, the worker processes that share the runs, and the summary.
#include "app/Bot.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Dumps.h"
#include "app/Game.h"
#include "app/HeadlessBooster.h"
#include "app/HeadlessInput.h"
#include "app/HeadlessMoves.h"
#include "app/PlayRun.h"
#include "app/UiObjects.h"
#include "board/Board.h"
#include "level/LevelDefinition.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Pictures.h"
#include "platform/Storage.h"
#include "play/Booster.h"
#include "progress/GameData.h"
#include "progress/NrbfString.h"
#include "services/Services.h"
#include "vocabulary/Configure.h"

using nlohmann::json;

namespace plumvale
{

namespace
{

// A stuck board: no swap the board takes for this long, and no reshuffle came to free it.
constexpr int kStuckFrames = 60 * 60;
// However long a move's cascades last, a run ends within this many virtual seconds a move.
constexpr int kSecondsPerMove = 120;
// The button that ends a tutorial overlay.
constexpr const char* kSkipButton = "SkipButton";

// Slots count from 1 to 4, so slot 1 reads left[0]. Nothing checks the range: a caller must stay
// inside it.
int Left(const Board& b, int slot)
{
    const int left[] = {b.target1Left, b.target2Left, b.target3Left, b.target4Left};
    return left[slot - 1];
}

// The options of the sim run that a bot run is.
Options SimOptionsFor(const BotLevel& level, uint64_t seed)
{
    // A level number wins over a file; the file is used only when no number is set. LevelGame
    // calls this twice with the same arguments, so the engine and the current options agree on the
    // seed.
    Options o;
    o.mode = Options::Mode::Sim;
    o.seed = seed;
    o.scene = kPlayScene;
    if (level.number)
        o.level = level.number;
    else
        o.levelFile = level.file;
    return o;
}

pv::EngineOptions EngineFor(const Options& o)
{
    pv::EngineOptions e;
    e.virtualTime = true;
    e.fps = o.fps;
    e.seed = o.seed;
    return e;
}

// RunFromJson reads these keys back on the other side of the pipe, so a field added here must be
// added there too. Some keys differ from their fields: movesMade travels as "made" and
// boostersUsed as "boosters".
json RunToJson(const BotRun& r)
{
    return {{"seed", r.seed},      {"won", r.won},
            {"stuck", r.stuck},    {"star", r.star},
            {"score", r.score},    {"movesLeft", r.movesLeft},
            {"made", r.movesMade}, {"left", r.left},
            {"inputs", r.inputs},  {"boosters", r.boostersUsed}};
}

// Uses at(), which throws when a key is missing, so each key read here has to be written by
// RunToJson.
BotRun RunFromJson(const json& j)
{
    BotRun r;
    r.seed = j.at("seed");
    r.won = j.at("won");
    r.stuck = j.at("stuck");
    r.star = j.at("star");
    r.score = j.at("score");
    r.movesLeft = j.at("movesLeft");
    r.movesMade = j.at("made");
    for (int k = 0; k < 4; ++k) r.left[k] = j.at("left").at(static_cast<size_t>(k));
    r.inputs = j.at("inputs").get<std::vector<std::string>>();
    r.boostersUsed = j.at("boosters");
    return r;
}

// A write to a pipe may take only part of the text, so the loop goes on from the first byte not
// yet written. A call interrupted by a signal is repeated; any other failure, or a write of
// nothing, gives false.
bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The progress bar on a terminal, redrawn at most ten times a second.
class Progress
{
  public:
    Progress(std::ostream& err_, size_t total_)
        : err(err_), total(total_), shown(::isatty(STDERR_FILENO) != 0)
    {
    }
    void Update(size_t done, bool force = false)
    {
        // Whether the bar shows depends on the process's standard error being a terminal, not on
        // the stream passed in.
        if (!shown) return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && now - last < std::chrono::milliseconds(100)) return;
        last = now;
        constexpr size_t width = 30;
        // With 30 of 120 runs done, 30 * 30 / 120 gives 7 marks and 23 dots. A total of 0 shows a
        // full bar instead of dividing by zero.
        const size_t filled = total ? done * width / total : width;
        err << "\r  bot [" << std::string(filled, '#') << std::string(width - filled, '.') << "] " << done
            << "/" << total << " runs" << std::flush;
    }
    void Done()
    {
        if (shown) err << "\r" << std::string(60, ' ') << "\r" << std::flush;
    }

  private:
    std::ostream& err;
    size_t total;
    bool shown;
    std::chrono::steady_clock::time_point last{};
};

// What the parent keeps of one child. A pid of -1 means it was never started, an fd of -1 that
// there is nothing to read from it. The tasks are indexes into the whole task list, and reported
// counts the results received, so tasks[reported] is the first one still owed.
struct Worker
{
    pid_t pid = -1;
    int fd = -1;
    std::string pending; // a line not yet whole
    std::vector<size_t> tasks;
    size_t reported = 0;
};

// The worker's part: its tasks one after another, a JSON line for each.
[[noreturn]] void WorkerMain(int fd, const std::vector<BotLevel>& levels, const std::vector<BotTask>& tasks,
                             const std::vector<size_t>& mine, BotPolicy::Kind policy, const BotHelp& help)
{
    // The order of the tasks must be kept and none skipped, since the lines carry no task number
    // and the parent matches them by position. A failure is therefore the worker's last line.
    for (size_t t : mine)
    {
        std::string failure;
        const BotRun run = PlayBotRun(levels[tasks[t].level], tasks[t].seed, policy, help, failure);
        json line = failure.empty() ? RunToJson(run) : json{{"failure", failure}};
        // dump() without an indent escapes line breaks inside strings, so the added newline is the
        // only one and marks the end of the record.
        if (!WriteAll(fd, line.dump() + "\n")) break;
        if (!failure.empty()) break;
    }
    ::close(fd);
    ::_exit(0); // nothing of the parent's (buffers, atexit) is run twice
}

// Nearest-rank percentiles and the mean of a list of numbers.
json Spread(std::vector<int> values)
{
    // An empty list becomes a JSON null, as for the moves left on a level that was never won.
    if (values.empty()) return nullptr;
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (int v : values) sum += v;
    auto at = [&](double p)
    {
        // The rank is rounded up and counts from 1: with 10 values, p25 gives ceil(2.5) = 3 and so
        // values[2]. The clamps keep the index inside the list.
        const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
        return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
    };
    // The mean is rounded to two decimals: 10 / 3 is written as 3.33.
    return {{"mean", std::round(sum / static_cast<double>(values.size()) * 100) / 100},
            {"min", values.front()},
            {"p10", at(0.10)},
            {"p25", at(0.25)},
            {"p50", at(0.50)},
            {"p75", at(0.75)},
            {"p90", at(0.90)},
            {"max", values.back()}};
}

} // namespace

std::string BotLevel::Name() const
{
    return number ? "level " + std::to_string(*number) : file;
}

int CoreCount()
{
    // sysconf gives -1 when it cannot tell, and the count then falls back to 1.
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

// Sets up one run in a fixed order: the engine first, as a member, then the current options and
// the player data, and only then the play scene, which reads them while it loads. A failure to
// start is left in the failure field for the caller to check before playing.
LevelGame::LevelGame(const BotLevel& level, uint64_t seed, const BotHelp& help)
    : engine(EngineFor(SimOptionsFor(level, seed)))
{
    SetCurrentOptions(SimOptionsFor(level, seed));
    TakeCommandLineLevelAgain();
    // A worker plays several runs in one process, so a message left by an earlier run must not be
    // read below as this one's.
    SetStartupFailure("");
    Services::ReportAbsent();
    // A player who holds the boosters: the player data the game reads when it starts.
    if (help.Any())
    {
        GameData::Payload payload;
        payload.counters[1] = 1; // the opened level, as a new player's
        // The file's counters after the coins and the opened level, in its order.
        const BOOSTER_TYPE order[] = {BOOSTER_TYPE::SINGLE_BREAKER,        BOOSTER_TYPE::ROW_BREAKER,
                                      BOOSTER_TYPE::COLUMN_BREAKER,        BOOSTER_TYPE::RAINBOW_BREAKER,
                                      BOOSTER_TYPE::OVEN_BREAKER,          BOOSTER_TYPE::BEGIN_FIVE_MOVES,
                                      BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER, BOOSTER_TYPE::BEGIN_BOMB_BREAKER};
        // Index k goes to counter k + 2: the single breaker to counters[2], the begin bomb breaker
        // to counters[9]. Types without stock keep the payload's own value.
        for (size_t k = 0; k < std::size(order); ++k)
            if (auto it = help.stock.find(order[k]); it != help.stock.end())
                payload.counters[k + 2] = it->second;
        engine.data.WriteAll(Configure::game_data, WriteNrbfString(GameData::WritePayload(payload)));
    }
    engine.LoadSceneNow(kPlayScene);
    failure = StartupFailure();
    // The begin boosters chosen in the level popup, taken when the board starts.
    if (Configure* tuning = Configure::instance)
    {
        // All three are assigned whether held or not, so a booster that is not held is switched
        // off explicitly.
        tuning->beginFiveMoves = help.Holds(BOOSTER_TYPE::BEGIN_FIVE_MOVES);
        tuning->beginRainbow = help.Holds(BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER);
        tuning->beginBombBreaker = help.Holds(BOOSTER_TYPE::BEGIN_BOMB_BREAKER);
    }
}

// Plays one level to its final popup, one engine step at a time. Each frame belongs to one of
// three drivers: a button press, a booster, or the queue of swaps. A new choice is made only when
// none of them has work left. On a failure to start, the message goes to failure and the run comes
// back with nothing but its seed.
BotRun PlayBotRun(const BotLevel& level, uint64_t seed, BotPolicy::Kind kind, const BotHelp& help,
                  std::string& failure)
{
    BotRun run;
    run.seed = seed;
    LevelGame game(level, seed, help);
    pv::Engine& engine = game.engine;
    // Valid only after the LevelGame above is built, as its constructor sets the current options.
    const Options& options = CurrentOptions();
    if (!game.failure.empty())
    {
        failure = game.failure;
        return run;
    }
    const LevelLoader* loader = LevelLoader::instance;
    // Starts empty: swaps are added one at a time, each chosen from the board as it stands after
    // the last one.
    HeadlessMoves moves({});
    HeadlessBooster booster;
    bool boosting = false;
    // A tutorial overlay that keeps the board from the bot's swaps is skipped, as a player who
    // knows the game would: a press of its Skip button, made as the sim makes --press.
    std::unique_ptr<HeadlessInput> press;
    std::map<BOOSTER_TYPE, int> held; // in-play boosters still to use
    for (const auto& [type, stock] : help.stock)
        if (type >= BOOSTER_TYPE::SINGLE_BREAKER && type <= BOOSTER_TYPE::OVEN_BREAKER && stock > 0)
            held[type] = stock;
    BotPolicy policy(kind, seed);
    std::vector<PlayerSwap> refused; // since the last swap the board took
    PlayerSwap last{};
    bool completed = false;
    int waiting = 0; // frames the board has waited with no swap to try
    // A level of 20 moves at 60 frames a second may last 30 * 120 * 60 = 216000 frames. The 10
    // moves added leave room beyond the level's own count.
    const int limit = (loader ? loader->moves + 10 : 100) * kSecondsPerMove * options.fps;
    for (int frame = 0; frame < limit; ++frame)
    {
        Board* board = PlayBoard();
        // While a press is under way it has the frame to itself, and neither swaps nor boosters
        // advance. It is dropped when it finishes and also when it fails, so that a failed press
        // cannot hold up the run.
        if (press)
        {
            press->BeforeFrame(engine);
            engine.Step();
            press->AfterFrame(engine);
            if (press->Finished() || !press->Failure().empty()) press.reset();
            continue;
        }
        // Made equal to Count means that no swap is waiting or being played, so a new one may be
        // chosen.
        if (board && moves.Made() == moves.Count() && !boosting)
        {
            // The popup alone is not enough: the run goes on until the board is still as well, so
            // the score is read at rest.
            if (board->FinalPopupOpened() && board->IsStill()) break;
            // The next swap or booster, as soon as the board takes one.
            if (board->IsStill() && board->state == GAME_STATE::WAITING_USER_SWAP && board->moveLeft > 0)
            {
                // Only what the bar shows on this level, and never under a tutorial overlay: a
                // player reaches the bar's buttons once the overlay is gone.
                std::vector<BOOSTER_TYPE> types;
                if (!PressableButton(kSkipButton))
                    for (const auto& [type, stock] : held)
                        if (Booster::ShownFromLevel(type) <= loader->level) types.push_back(type);
                // The swap is chosen first even if a booster is then used, because the booster
                // decision depends on whether a swap exists. In that case the swap is not played,
                // and the policy is asked again on the board the booster leaves.
                PlayerSwap swap;
                const bool canSwap = policy.Choose(*board, *loader, refused, swap);
                BotPolicy::BoosterUse use;
                if (BotPolicy::UseBooster(*board, *loader, types, canSwap, use))
                {
                    InputStep step;
                    step.kind = InputStep::Kind::Booster;
                    step.name = HeadlessBooster::NameOf(use.type);
                    step.cells = use.cells;
                    std::string cells;
                    // The cells follow the name, each after a colon: cells 12 and 13 give
                    // "name:12:13". The same text goes into the recorded inputs.
                    for (int c : use.cells) cells += ":" + std::to_string(c);
                    step.option = "--booster " + step.name + cells;
                    booster.Begin(step);
                    boosting = true;
                    run.inputs.insert(run.inputs.end(), {"--booster", step.name + cells});
                    // The stock falls when the booster begins, whatever comes of it: from a stock
                    // of 2, a refused try leaves 1. boostersUsed counts only those that finished.
                    // The entry is erased at zero so that it is no longer offered.
                    if (--held[use.type] <= 0) held.erase(use.type);
                    waiting = 0;
                }
                else if (canSwap)
                {
                    // Kept because the outcome is known only some frames later, when a refused
                    // swap has to be added to the refused list.
                    last = swap;
                    const int order = board->NodeOrder(swap.i, swap.j);
                    // Adding the swap puts Count ahead of Made, which blocks further choices until
                    // this one has an outcome.
                    moves.Add({order, SwapDirectionName(swap.direction)});
                    run.inputs.insert(run.inputs.end(), {"--move", std::to_string(order) + ":" +
                                                                       SwapDirectionName(swap.direction)});
                    waiting = 0;
                }
                else if (++waiting > kStuckFrames)
                {
                    // Only frames in which the still board waits with nothing to try are counted,
                    // and any choice sets the count back to 0. The limit is 3600, so the 3601st
                    // such frame in a row ends the run.
                    run.stuck = true;
                    break;
                }
            }
        }
        // Compared with the count after the step, to see whether a swap got its outcome in this
        // very frame.
        const size_t made = moves.Made();
        if (boosting)
            booster.BeforeFrame(engine, board);
        else
            moves.BeforeFrame(board);
        // The driver's BeforeFrame has to come before the step and its AfterFrame after it. The
        // board is looked up again after the step rather than reusing the pointer from before it.
        engine.Step();
        if (boosting)
        {
            // A booster the board would not take is not tried again.
            const bool done = booster.AfterFrame(engine, PlayBoard());
            if (done || !booster.Failure().empty())
            {
                boosting = false;
                if (done) ++run.boostersUsed;
            }
        }
        else
            moves.AfterFrame(PlayBoard());
        if (moves.Made() > made)
        {
            if (moves.LastOutcome() == "swapped")
            {
                // The refusals belonged to the board as it was; after a swap that counts, those
                // same swaps may be good ones.
                refused.clear();
                ++run.movesMade;
            }
            else if (moves.LastOutcome() != "moved back" && PressableButton(kSkipButton))
            {
                // Reached when the swap was neither taken nor moved back and the Skip button can
                // be pressed. The swap is not added to the refused ones, so the policy may choose
                // it again once the overlay is gone.
                Options skip;
                InputStep& step = skip.inputs.emplace_back();
                step.kind = InputStep::Kind::Press;
                step.name = kSkipButton;
                step.option = std::string("--press ") + kSkipButton;
                press = std::make_unique<HeadlessInput>(skip);
                press->Begin(engine);
                // Recorded as an option and its value, like the swaps and boosters, so the list
                // keeps the order in which things were done.
                run.inputs.insert(run.inputs.end(), {"--press", kSkipButton});
            }
            else
                refused.push_back(last);
        }
        // Noted once, on the first frame in which the level counts as completed, so changes to
        // moveLeft between then and the final popup do not alter the figure. A board whose nodes
        // are still empty is not asked.
        if (Board* b = PlayBoard(); b && !completed && !b->nodes.empty() && b->IsLevelCompleted())
        {
            completed = true;
            run.movesLeft = b->moveLeft;
        }
    }
    const Board* board = PlayBoard();
    // Also marks runs that used up the frame limit or ended without a board, not only those that
    // ran out of swaps.
    if (!board || !board->FinalPopupOpened()) run.stuck = true;
    if (board)
    {
        // Both are needed: a level completed without its popup opening before the limit counts as
        // stuck, not as won.
        run.won = board->FinalPopupOpened() && board->IsLevelCompleted();
        run.star = run.won ? board->star : 0;
        run.score = board->score;
        for (int slot = 1; slot <= 4; ++slot) run.left[slot - 1] = Left(*board, slot);
    }
    // The level may have counted as completed earlier, so a value noted then is cleared for a run
    // that is not a win.
    if (!run.won) run.movesLeft = 0;
    return run;
}

// Shares the tasks among forked processes and gathers their results over one pipe each. The
// results come back in the order of the tasks, whichever worker is faster. It gives all of them
// or, with failure set, none.
std::vector<BotRun> PlayBotRuns(const std::vector<BotLevel>& levels, const std::vector<BotTask>& tasks,
                                BotPolicy::Kind policy, const BotHelp& help, int jobs, std::ostream& err,
                                std::string& failure)
{
    std::vector<BotRun> results(tasks.size());
    if (tasks.empty()) return results;
    // Zero or fewer jobs means one for each core, and there are never more workers than tasks: 8
    // cores and 3 tasks give 3.
    jobs = std::max(1, std::min(jobs > 0 ? jobs : CoreCount(), static_cast<int>(tasks.size())));
    Progress progress(err, tasks.size());
    size_t done = 0;
    progress.Update(0, true);

    // Sized once and never grown, because the reading loop below keeps pointers to its elements.
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    // Dealt out in turn: with 5 tasks and 2 workers, the first gets 0, 2 and 4, the second 1 and
    // 3.
    for (size_t t = 0; t < tasks.size(); ++t) workers[t % workers.size()].tasks.push_back(t);
    err.flush();
    for (Worker& w : workers)
    {
        int fds[2];
        if (::pipe(fds) != 0)
        {
            // Leaves only the starting loop. Workers already running are still read to their end
            // and waited for below.
            failure = std::string("cannot make a pipe for a worker: ") + std::strerror(errno);
            break;
        }
        // The parent closes its copy of the write end right after the fork. If it stayed open, the
        // pipe would never report its end when the worker exits, and the reading loop would not
        // finish.
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::close(fds[0]);
            // A child inherits the read ends of the workers started before it. Left open, they
            // would keep those pipes alive if the parent went away, and the other workers could
            // block on a full pipe instead of failing to write.
            for (Worker& other : workers)
                if (other.fd >= 0) ::close(other.fd);
            WorkerMain(fds[1], levels, tasks, w.tasks, policy, help);
        }
        ::close(fds[1]);
        if (pid < 0)
        {
            ::close(fds[0]);
            failure = std::string("cannot start a worker process: ") + std::strerror(errno);
            break;
        }
        w.pid = pid;
        w.fd = fds[0];
    }

    // Lines from every worker as they come.
    for (;;)
    {
        // Rebuilt each round without the closed pipes; owners[k] is the worker behind open[k].
        std::vector<pollfd> open;
        std::vector<Worker*> owners;
        for (Worker& w : workers)
            if (w.fd >= 0)
            {
                open.push_back({w.fd, POLLIN, 0});
                owners.push_back(&w);
            }
        if (open.empty()) break;
        // The 200 ms limit lets the loop come round to the progress bar even when no worker
        // reports. After a timeout or a signal, revents is still 0 everywhere, so nothing is read.
        if (::poll(open.data(), open.size(), 200) < 0 && errno != EINTR) break;
        for (size_t k = 0; k < open.size(); ++k)
        {
            // A hang-up counts as readable: the read then returns what is left in the pipe and
            // finally 0, which closes it.
            if (!(open[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *owners[k];
            char buffer[65536];
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
            {
                ::close(w.fd);
                w.fd = -1;
                continue;
            }
            // A read can stop in the middle of a line or bring several at once. Whole lines are
            // taken off the front, and the rest waits for the next read.
            w.pending.append(buffer, static_cast<size_t>(n));
            for (size_t end; (end = w.pending.find('\n')) != std::string::npos;)
            {
                const std::string line = w.pending.substr(0, end);
                w.pending.erase(0, end + 1);
                // With exceptions turned off, text that is not JSON gives a value that is not an
                // object, and both branches below pass it over.
                const json j = json::parse(line, nullptr, false);
                // A result is placed by its position: the second line from a worker with tasks 1
                // and 3 goes to results[3].
                if (j.is_object() && j.contains("failure"))
                {
                    // The first failure to arrive is the one reported, but the loop goes on until
                    // all pipes are closed.
                    if (failure.empty()) failure = j["failure"];
                }
                else if (j.is_object() && w.reported < w.tasks.size())
                    results[w.tasks[w.reported++]] = RunFromJson(j);
                ++done;
            }
        }
        progress.Update(done);
    }
    for (Worker& w : workers)
    {
        if (w.pid <= 0) continue;
        int status = 0;
        // Each child that was started is waited for, even after a failure, so none is left as a
        // zombie; an interrupted wait is repeated.
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        // Fewer results than tasks and no message means that the worker ended early. Results come
        // in task order, so the first one missing names the level and seed being played.
        if (failure.empty() && w.reported < w.tasks.size())
        {
            const BotTask& t = tasks[w.tasks[w.reported]];
            std::ostringstream why;
            why << "a bot worker ";
            if (WIFSIGNALED(status))
                why << "was killed by signal " << WTERMSIG(status);
            else
                why << "stopped with status " << WEXITSTATUS(status);
            why << " while playing " << levels[t.level].Name() << " with seed " << t.seed;
            failure = why.str();
        }
    }
    progress.Done();
    // Results received before the failure are dropped, so a caller cannot take a partial list for
    // a whole one.
    if (!failure.empty()) results.clear();
    return results;
}

// Gathers the runs of one level into one document. Scores are spread over all the runs, moves left
// and winning scores over the wins, and what remained of each target over the runs not won. The
// level is read again from disk for its moves and targets.
json SummariseBotRuns(const BotLevel& level, const std::vector<BotRun>& runs, bool moves)
{
    json j;
    if (level.number)
        j["level"] = *level.number;
    else
        j["file"] = level.file;
    LevelDefinition definition;
    std::string fault;
    const std::string path =
        level.number ? pv::Pictures::AssetsDir() + "/" + LevelLoader::LevelResource(*level.number) + ".json"
                     : level.file;
    const bool read =
        ReadLevelDocument(pv::ReadWholeFile(path).value_or(""), LevelDefinition{}, definition, fault);
    // If the level cannot be read, "moves" is left out and the list of targets stays empty, while
    // the figures from the runs are still given.
    if (read) j["moves"] = definition.moves;

    int wins = 0, stuck = 0;
    int stars[4] = {};
    std::vector<int> movesLeft, scores, winScores;
    std::vector<std::vector<int>> left(4);
    for (const BotRun& r : runs)
    {
        scores.push_back(r.score);
        stuck += r.stuck;
        if (r.won)
        {
            ++wins;
            // The clamp keeps the index inside the four counters, whatever star value a run
            // carries.
            ++stars[std::clamp(r.star, 0, 3)];
            movesLeft.push_back(r.movesLeft);
            winScores.push_back(r.score);
        }
        else
            for (int k = 0; k < 4; ++k) left[static_cast<size_t>(k)].push_back(r.left[k]);
    }
    j["runs"] = runs.size();
    j["wins"] = wins;
    // Rounded to three decimals: 1 win in 3 runs gives 0.333. No runs at all gives 0 rather than a
    // division by zero.
    j["winRate"] = runs.empty() ? 0.0 : std::round(1000.0 * wins / static_cast<double>(runs.size())) / 1000;
    j["stars"] = stars;
    j["stuck"] = stuck;
    j["movesLeft"] = Spread(movesLeft);
    j["score"] = Spread(scores);
    j["winScore"] = Spread(winScores);
    json targets = json::array();
    if (read)
        for (int slot = 1; slot <= 4; ++slot)
        {
            const TARGET_TYPE type = definition.TargetType(slot);
            // Unused slots are skipped, so an entry's place in the list may differ from its slot;
            // that is why the slot number is written with it.
            if (type == TARGET_TYPE::NONE) continue;
            const int amounts[] = {definition.target1Amount, definition.target2Amount,
                                   definition.target3Amount, definition.target4Amount};
            const int colors[] = {definition.target1Color, definition.target2Color, definition.target3Color,
                                  definition.target4Color};
            targets.push_back({{"slot", slot},
                               {"type", static_cast<int>(type)},
                               {"color", colors[slot - 1]},
                               {"amount", amounts[slot - 1]},
                               {"left", Spread(left[static_cast<size_t>(slot - 1)])}});
        }
    j["targetsLeft"] = std::move(targets);
    if (moves)
    {
        json plays = json::array();
        for (const BotRun& r : runs)
            plays.push_back({{"seed", r.seed}, {"won", r.won}, {"score", r.score}, {"inputs", r.inputs}});
        j["plays"] = std::move(plays);
    }
    return j;
}

// Turns the named boosters of the command line into stock by type. The three begin boosters are
// matched here by name, the others through TypeNamed, and a name that ends up as NONE is left out.
BotHelp HelpOf(const Options& o)
{
    BotHelp help;
    for (const auto& [name, stock] : o.bot.boosters)
    {
        BOOSTER_TYPE type = HeadlessBooster::TypeNamed(name);
        if (name == "begin-five")
            type = BOOSTER_TYPE::BEGIN_FIVE_MOVES;
        else if (name == "begin-rainbow")
            type = BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER;
        else if (name == "begin-bomb")
            type = BOOSTER_TYPE::BEGIN_BOMB_BREAKER;
        // Adds rather than assigns: the same name given with 2 and then with 3 makes a stock of 5.
        if (type != BOOSTER_TYPE::NONE) help.stock[type] += stock;
    }
    return help;
}

// The JSON summary goes to out, progress and messages to err, so out can be piped on. On a failure
// nothing is written to out and the result is 1.
int RunBot(const Options& o, std::ostream& out, std::ostream& err)
{
    BotPolicy::Kind policy = BotPolicy::Kind::Greedy;
    BotPolicy::KindFromName(o.bot.policy, policy);
    BotLevel level;
    level.number = o.level;
    level.file = o.levelFile.value_or("");
    std::vector<BotTask> tasks;
    // The seeds follow one another: seed 7 with 3 runs plays 7, 8 and 9. The 0 is the index of the
    // only level in the list passed below.
    for (int k = 0; k < o.bot.runs; ++k) tasks.push_back({0, o.seed + static_cast<uint64_t>(k)});
    const auto begin = std::chrono::steady_clock::now();
    std::string failure;
    const std::vector<BotRun> runs = PlayBotRuns({level}, tasks, policy, HelpOf(o), o.bot.jobs, err, failure);
    if (!failure.empty())
    {
        err << "plumvale: " << failure << "\n";
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    json doc = SummariseBotRuns(level, runs, o.bot.moves);
    doc["seed"] = o.seed;
    doc["policy"] = o.bot.policy;
    out << doc.dump(1) << "\n";
    // The same limits as in PlayBotRuns, worked out again for the message only; a change to one
    // has to be made in the other.
    const int jobs = std::max(1, std::min(o.bot.jobs > 0 ? o.bot.jobs : CoreCount(), o.bot.runs));
    // The rate is runs * 60 / seconds: 120 runs in 30 s are 240 a minute.
    err << "plumvale bot: " << runs.size() << " runs in " << std::fixed << std::setprecision(1) << seconds
        << " s on " << jobs << " processes (" << std::setprecision(0)
        << (seconds > 0 ? static_cast<double>(runs.size()) * 60 / seconds : 0.0) << " runs a minute)\n";
    return 0;
}

} // namespace plumvale
