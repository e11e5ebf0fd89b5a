#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace velda {

// Works batches, in the order given, on a thread of its own, so that making the
// next batch and working the last one each take a core. At most `inFlight`
// batches wait; push() waits beyond that, which bounds the memory. The first
// exception the work throws stops it: the batches still waiting are dropped and
// finish() rethrows it.
template <class Batch> class BatchWorker {
public:
    BatchWorker(size_t inFlight, std::function<void(Batch&)> work) : inFlight_(inFlight), work_(std::move(work)), thread_([this] { run(); })
    {}
    // Stops the work, whatever it was doing: whoever stopped early is not waiting for it.
    ~BatchWorker()
    {
        {
            std::lock_guard l(m_);
            closed_ = true;
            full_.clear();
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    BatchWorker(const BatchWorker&) = delete;
    BatchWorker& operator=(const BatchWorker&) = delete;

    // False, and the batch dropped, once the work has failed.
    bool push(Batch&& batch)
    {
        std::unique_lock l(m_);
        changed_.wait(l, [this] { return full_.size() < inFlight_ || failed_; });
        if (failed_)
            return false;
        full_.push_back(std::move(batch));
        l.unlock();
        changed_.notify_all();
        return true;
    }
    bool failed() const { return failed_.load(std::memory_order_relaxed); }
    // A batch already worked, to be filled again with its memory kept; nullopt when none.
    std::optional<Batch> recycled()
    {
        std::lock_guard l(m_);
        if (free_.empty())
            return std::nullopt;
        Batch b = std::move(free_.back());
        free_.pop_back();
        return b;
    }
    // Waits until every batch pushed is worked; rethrows what the work threw.
    void finish()
    {
        {
            std::lock_guard l(m_);
            closed_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    void run()
    {
        for (;;) {
            Batch batch;
            {
                std::unique_lock l(m_);
                changed_.wait(l, [this] { return !full_.empty() || closed_; });
                if (full_.empty())
                    return; // closed and everything worked
                batch = std::move(full_.front());
                full_.pop_front();
            }
            changed_.notify_all();
            try {
                work_(batch);
            } catch (...) {
                std::lock_guard l(m_);
                error_ = std::current_exception();
                failed_ = true;
                full_.clear();
                changed_.notify_all();
                return;
            }
            std::lock_guard l(m_);
            if (free_.size() <= inFlight_)
                free_.push_back(std::move(batch));
        }
    }

    const size_t inFlight_;
    std::function<void(Batch&)> work_;
    std::mutex m_;
    std::condition_variable changed_;
    std::deque<Batch> full_;
    std::vector<Batch> free_;
    bool closed_ = false;
    std::atomic<bool> failed_{false};
    std::exception_ptr error_;
    std::thread thread_; // last: starts once everything above is built
};

} // namespace velda
