#pragma once

// Searches that never hold a frame. A search is a job: the game starts it (after a settled move, or when the
// player asks), cancels it when the board changes, and gets its answer on the main thread, in this
// component's Update, at a frame boundary. On the desktop a job runs on a worker thread; under --headless,
// the driver, the tests and the browser (no threads) it advances a fixed number of states per frame, so a
// seed's run is the same frame by frame.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/engine/Component.h"

namespace decant::levels {

// Work that can be advanced a slice at a time. While a job runs, only one thread at a time calls Advance
// (the worker, or the main thread in the sliced mode) and nothing else touches the work.
class SearchWork {
  public:
    virtual ~SearchWork() = default;
    // Does at most about `states` more states of work; answers whether the work has finished.
    virtual bool Advance(std::int64_t states) = 0;
};

enum class SearchMode {
    Worker,  // a worker thread (falls back to Sliced in a build without threads)
    Sliced,  // statesPerFrame states in each frame's Update, on the main thread
};

class SearchJobs : public engine::Component {
  public:
    // About 2 ms of the solver a frame on a slow machine: what the browser build can spare.
    static constexpr std::int64_t kStatesPerFrame = 1000;
    // States the worker does between two looks at a cancel.
    static constexpr std::int64_t kWorkerSlice = 4096;

    SearchMode mode = SearchMode::Sliced;
    std::int64_t statesPerFrame = kStatesPerFrame;

    using Done = std::function<void(SearchWork&)>;
    // Starts `work`, cancelling the job that runs. `done` runs later on the main thread, in Update, once the
    // work has finished, unless the job was cancelled first. The work is not advanced inside this call.
    void Start(std::unique_ptr<SearchWork> work, Done done);
    // Drops the running job: its `done` never runs.
    void Cancel();
    bool busy() const { return job_ != nullptr; }
    // Whether this build can run a worker thread.
    static bool ThreadsAvailable();

    void Update() override;
    void OnDestroy() override;
    ~SearchJobs() override;

  private:
    struct Job {
        std::unique_ptr<SearchWork> work;
        Done done;
        std::atomic<bool> cancelled{false};
        std::atomic<bool> finished{false};
    };
    bool Threaded() const;
    void WorkerLoop();
    void StopWorker();

    std::shared_ptr<Job> job_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stop_ = false;
};

}  // namespace decant::levels
