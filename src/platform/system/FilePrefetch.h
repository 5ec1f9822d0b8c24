#pragma once
// Files read ahead of use on one worker thread, in the order listed, up to a budget, so that a scene's
// first frame does not wait for files that could be read while the window and GL were starting. Only
// reading runs on the worker (`read`, which must touch nothing the main thread uses); the owner takes a
// file that is ready, waits for the one being read, and reads any other itself (taking it off the list).
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

template <class T>
class FilePrefetch {
public:
    struct Job {
        std::function<std::vector<std::filesystem::path>()> list;  // the files to read, in order (may read files too)
        std::function<std::string(const std::filesystem::path&)> key;  // what the owner asks for a file by
        std::function<T(const std::string& key)> read;
        std::function<size_t(const T&)> bytes;  // held once read; reading stops past the budget
        size_t budgetBytes = 0;
    };

    ~FilePrefetch() { Stop(); }

    // Starts the worker; a prefetch still running is stopped first.
    void Start(Job job) {
        Stop();
        listing_ = true;
        thread_ = std::thread([this, job = std::move(job)] { Run(job); });
    }

    // What the worker read for `key`, waiting while it is being read; none when the worker does not have
    // it (not listed, not reached, or past the budget).
    std::optional<T> Take(const std::string& key) {
        std::unique_lock lock(mutex_);
        // While the list is being made, any file may still come onto it: wait for the list.
        changed_.wait(lock, [&] { return !listing_ || stop_; });
        if (auto it = std::find(queued_.begin(), queued_.end(), key); it != queued_.end()) {
            queued_.erase(it);  // not started: reading it here is as quick as waiting for it
            return std::nullopt;
        }
        changed_.wait(lock, [&] { return reading_ != key; });
        auto it = done_.find(key);
        if (it == done_.end()) return std::nullopt;
        std::optional<T> value(std::move(it->second));
        done_.erase(it);
        return value;
    }

    // Waits until the worker has read all it will; what it read stays to be taken.
    void WaitUntilRead() {
        if (thread_.joinable()) thread_.join();
    }

    // Drops what is still listed or read and not taken, and waits for the worker to finish.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            queued_.clear();
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
        std::lock_guard lock(mutex_);
        done_.clear();
        listing_ = false;
        stop_ = false;
    }

private:
    void Run(const Job& job) {
        std::vector<std::string> keys;
        for (const auto& file : job.list()) keys.push_back(job.key(file));
        {
            std::lock_guard lock(mutex_);
            listing_ = false;
            if (!stop_)
                for (const auto& key : keys)
                    if (!done_.count(key) && std::find(queued_.begin(), queued_.end(), key) == queued_.end())
                        queued_.push_back(key);
        }
        changed_.notify_all();
        size_t held = 0;
        for (;;) {
            std::string key;
            {
                std::lock_guard lock(mutex_);
                if (stop_ || queued_.empty() || held >= job.budgetBytes) {
                    queued_.clear();
                    reading_.clear();
                    break;
                }
                key = std::move(queued_.front());
                queued_.pop_front();
                reading_ = key;
            }
            T value = job.read(key);
            held += job.bytes(value);
            {
                std::lock_guard lock(mutex_);
                done_.insert_or_assign(key, std::move(value));
                reading_.clear();
            }
            changed_.notify_all();
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool listing_ = false;            // the worker is still making its list
    std::deque<std::string> queued_;  // keys not started yet, in order
    std::string reading_;             // the key being read now, empty when none
    std::unordered_map<std::string, T> done_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace platform
