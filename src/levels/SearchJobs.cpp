/*
 * Holds one search at a time and advances it on a worker thread or in slices from Update. Both
 * ways meet in the job's `finished` flag, after which Update hands the work to `done` on the main
 * thread. The mutex guards the queue and stop_; the two job flags are atomic and read without it.
 */
#include "levels/SearchJobs.h"

namespace decant::levels {

bool SearchJobs::ThreadsAvailable() {
#if DECANT_SEARCH_THREADS
    return true;
#else
    return false;
#endif
}

bool SearchJobs::Threaded() const {
    return mode == SearchMode::Worker && ThreadsAvailable();
}

void SearchJobs::Start(std::unique_ptr<SearchWork> work, Done done) {
    Cancel();
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->done = std::move(done);
    job_ = job;
    if (!Threaded()) return;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
    }
    // The job is already queued, so a worker that starts late still finds it through the wait's
    // predicate. The thread is kept for later jobs.
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    wake_.notify_one();
}

void SearchJobs::Cancel() {
    if (!job_) return;
    job_->cancelled = true;
    job_->done = nullptr;  // dropped here, on the main thread, whichever thread lets the job go last
    job_.reset();
}

void SearchJobs::Update() {
    if (!job_) return;
    if (!Threaded() && !job_->finished) {
        if (job_->work->Advance(statesPerFrame)) job_->finished = true;
    }
    if (!job_->finished) return;
    // The answer is taken here, between two frames' game logic; `done` may start the next job.
    const std::shared_ptr<Job> job = std::move(job_);
    // Emptied before `done` runs, so a Start made inside it has no old job to cancel.
    job_.reset();
    if (job->done) job->done(*job->work);
}

void SearchJobs::WorkerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            job = queue_.front();
            queue_.pop_front();
        }
        while (!job->cancelled) {
            if (job->work->Advance(kWorkerSlice)) {
                job->finished = true;
                break;
            }
            // Looking at stop_ between slices keeps the join in StopWorker from waiting for the
            // whole search.
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
    }
}

void SearchJobs::StopWorker() {
    Cancel();
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void SearchJobs::OnDestroy() {
    StopWorker();
}

SearchJobs::~SearchJobs() {
    StopWorker();
}

}  // namespace decant::levels
