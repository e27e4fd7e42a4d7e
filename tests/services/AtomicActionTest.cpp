// The banner-loaded notification's handler list under changes from several threads at once: no
// change is lost, and raising it meanwhile always sees a whole list.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "services/AtomicAction.h"

TEST(AtomicAction, HandlersAddedAndRemovedFromManyThreadsAreNeverLost)
{
    AtomicAction action;
    std::atomic<int> calls{0};
    const AtomicAction::Token kept = action.Add([&] { ++calls; });
    constexpr int kThreads = 8, kEach = 300;
    std::atomic<bool> stop{false};
    std::thread raiser(
        [&]
        {
            while (!stop) action.Invoke();
        });
    std::vector<std::thread> changers;
    for (int t = 0; t < kThreads; ++t)
        changers.emplace_back(
            [&]
            {
                std::vector<AtomicAction::Token> mine;
                for (int k = 0; k < kEach; ++k) mine.push_back(action.Add([] {}));
                for (int k = 0; k < kEach; k += 2) action.Remove(mine[k]); // half of them go again
            });
    for (auto& t : changers) t.join();
    stop = true;
    raiser.join();
    EXPECT_EQ(action.Count(), 1u + kThreads * kEach / 2);

    calls = 0;
    action.Invoke();
    EXPECT_EQ(calls, 1);
    action.Remove(kept);
    action.Invoke();
    EXPECT_EQ(calls, 1);
}
