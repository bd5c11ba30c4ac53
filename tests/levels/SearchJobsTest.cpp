#include "levels/SearchJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../support/FrameRunner.h"
#include "platform/engine/World.h"

namespace decant::levels {
namespace {

using testsupport::kStep;

// Work of a known size: `total` states, counted as they are done.
class Counted : public SearchWork {
  public:
    explicit Counted(std::int64_t total, std::atomic<std::int64_t>* done = nullptr)
        : total_(total), done_(done) {}
    bool Advance(std::int64_t states) override {
        const std::int64_t step = std::min(states, total_ - at_);
        at_ += step;
        if (done_) *done_ += step;
        return at_ >= total_;
    }

  private:
    std::int64_t total_;
    std::int64_t at_ = 0;
    std::atomic<std::int64_t>* done_;
};

struct Jobs {
    engine::World world;
    SearchJobs* jobs = world.CreateObject("SearchJobs")->AddComponent<SearchJobs>();
    void Frame() { world.Frame(kStep); }
};

// Sliced: a fixed number of states a frame, so the answer comes in the same frame every run.
TEST(SearchJobs, SlicedWorkAnswersInAFrameSetByItsSize) {
    Jobs j;
    j.jobs->statesPerFrame = 100;
    int answeredAt = -1;
    j.jobs->Start(std::make_unique<Counted>(450),
                  [&](SearchWork&) { answeredAt = static_cast<int>(j.world.time().frameCount); });
    EXPECT_TRUE(j.jobs->busy());
    for (int i = 0; i < 10; ++i)
        j.Frame();
    EXPECT_EQ(answeredAt, 5);  // 100 + 100 + 100 + 100 + 50: done in the fifth frame's update
    EXPECT_FALSE(j.jobs->busy());
}

// Work that never ends by itself (a counted job of any size can end within a frame on a worker that runs
// ahead of the frames).
class Endless : public SearchWork {
  public:
    bool Advance(std::int64_t) override { return false; }
};

TEST(SearchJobs, ACancelledOrReplacedJobNeverAnswers) {
    for (const SearchMode mode : {SearchMode::Sliced, SearchMode::Worker}) {
        Jobs j;
        j.jobs->mode = mode;
        int first = 0, second = 0;
        j.jobs->Start(std::make_unique<Endless>(), [&](SearchWork&) { ++first; });
        j.Frame();
        j.jobs->Start(std::make_unique<Counted>(10), [&](SearchWork&) { ++second; });
        for (int i = 0; i < 200 && second == 0; ++i) {
            j.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
        j.jobs->Start(std::make_unique<Endless>(), [&](SearchWork&) { ++first; });
        j.jobs->Cancel();
        for (int i = 0; i < 5; ++i)
            j.Frame();
        EXPECT_EQ(first, 0);
    }
}

// On the worker the frame never does the work: the answer is taken on the main thread once it is done.
TEST(SearchJobs, TheWorkerDoesTheWorkOffTheFrame) {
    if (!SearchJobs::ThreadsAvailable()) GTEST_SKIP() << "a build without threads";
    Jobs j;
    j.jobs->mode = SearchMode::Worker;
    std::atomic<std::int64_t> done{0};
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id answeredOn;
    j.jobs->Start(std::make_unique<Counted>(50'000, &done),
                  [&](SearchWork&) { answeredOn = std::this_thread::get_id(); });
    for (int i = 0; i < 2000 && answeredOn == std::thread::id(); ++i) {
        j.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(done.load(), 50'000);
    EXPECT_EQ(answeredOn, main);
}

}  // namespace
}  // namespace decant::levels
