// The watch's judgement, on a thread of the test's that runs the watch at once and pauses
// for real: a footprint that changes keeps the program going past the bound; one that
// stays the same for the bound gives it up, once; a watch stopped first gives up nothing
// and looks at nothing.
#include <gtest/gtest.h>

#include <thread>

#include "platform/progress_watch.h"

namespace quendo {
namespace {

using namespace std::chrono_literals;

// Runs the body in start(), and says "stopped" from the pause `stop_after` on.
class inline_thread : public watch_thread {
public:
    explicit inline_thread(int stop_after) : stop_after_(stop_after) {}
    void start(std::function<void()> body) override { body(); }
    bool stopped_within(std::chrono::milliseconds pause) override {
        last_pause = pause;
        if (++pauses_ >= stop_after_) return true;
        std::this_thread::sleep_for(pause);
        return false;
    }
    void stop() override {}

    std::chrono::milliseconds last_pause{};

private:
    int stop_after_;
    int pauses_ = 0;
};

struct watched {
    int looks = 0, give_ups = 0;
    bool gave_up = false;
    std::chrono::milliseconds pause{};
};

watched watch(bool changing, int stop_after, std::chrono::seconds bound = 1s) {
    watched seen;
    auto thread = std::make_unique<inline_thread>(stop_after);
    const inline_thread& pauses = *thread;
    const progress_watch w(
        bound,
        [&] {
            footprint print;
            print.add(changing ? static_cast<unsigned long long>(seen.looks) : 0, 0);
            ++seen.looks;
            return print;
        },
        [&] { ++seen.give_ups; }, std::move(thread));
    seen.gave_up = w.gave_up();
    seen.pause = pauses.last_pause;
    return seen;
}

TEST(ProgressWatch, GivesUpOnceAfterTheBoundWithoutChangeAndNeverWhileThingsChange) {
    // Pauses of a fifth of the bound: eight of them outlast it.
    const auto changing = watch(true, 9);
    EXPECT_EQ(changing.give_ups, 0);
    EXPECT_FALSE(changing.gave_up);
    EXPECT_EQ(changing.looks, 8);

    const auto still = watch(false, 100);
    EXPECT_EQ(still.give_ups, 1);
    EXPECT_TRUE(still.gave_up);
    EXPECT_GE(still.looks, 6);  // the first look, and at least the bound's worth after it
    EXPECT_LT(still.looks, 100);

    const auto stopped = watch(false, 1);
    EXPECT_EQ(stopped.give_ups, 0);
    EXPECT_FALSE(stopped.gave_up);
    EXPECT_EQ(stopped.looks, 0);  // a program that ends within the first pause costs no look
}

TEST(ProgressWatch, LooksAFewTimesWithinTheBound) {
    EXPECT_EQ(watch(false, 1).pause, 200ms);
    EXPECT_EQ(watch(false, 1, 9s).pause, 1800ms);
    EXPECT_EQ(watch(false, 1, 300s).pause, 5000ms);  // at least every five seconds
}

}  // namespace
}  // namespace quendo
