#include "platform/render/TexturePrefetch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace platform {
namespace {

// Decoded pixels held ahead of use at most: about a page of art. What lies past it (later pages) is
// read when it is first shown, so reading ahead never holds a whole chapter decoded.
constexpr size_t kBudgetBytes = 8u << 20;

struct Worker {
    std::mutex mutex;
    std::condition_variable changed;
    bool listing = false;                 // the worker is still making its list
    std::deque<std::string> queued;       // keys not started yet, in order
    std::string decoding;                 // the key being decoded now, empty when none
    std::unordered_map<std::string, std::shared_ptr<Texture>> done;  // null: unreadable
    bool stop = false;
    std::thread thread;

    ~Worker() { Join(); }

    void Join() {
        {
            std::lock_guard lock(mutex);
            stop = true;
            queued.clear();
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
        std::lock_guard lock(mutex);
        done.clear();
        listing = false;
        stop = false;
    }

    void Run(const std::function<std::vector<std::filesystem::path>()>& list) {
        const std::vector<std::filesystem::path> files = list();
        {
            std::lock_guard lock(mutex);
            listing = false;
            if (!stop)
                for (const auto& f : files) {
                    std::string key = Texture::FileKey(f);
                    if (!done.count(key) && std::find(queued.begin(), queued.end(), key) == queued.end())
                        queued.push_back(std::move(key));
                }
        }
        changed.notify_all();
        size_t held = 0;
        for (;;) {
            std::string key;
            {
                std::lock_guard lock(mutex);
                if (stop || queued.empty() || held >= kBudgetBytes) {
                    queued.clear();
                    decoding.clear();
                    break;
                }
                key = std::move(queued.front());
                queued.pop_front();
                decoding = key;
            }
            std::shared_ptr<Texture> t = Texture::ReadFile(key);
            if (t) held += static_cast<size_t>(t->width()) * t->height() * 4;
            {
                std::lock_guard lock(mutex);
                done[key] = std::move(t);
                decoding.clear();
            }
            changed.notify_all();
        }
        changed.notify_all();
    }
};

Worker& TheWorker() {
    static Worker w;
    return w;
}

}  // namespace

void TexturePrefetch::Start(std::function<std::vector<std::filesystem::path>()> list) {
    Worker& w = TheWorker();
    w.Join();
    w.listing = true;
    w.thread = std::thread([&w, list = std::move(list)] { w.Run(list); });
}

std::shared_ptr<Texture> TexturePrefetch::Take(const std::string& key) {
    Worker& w = TheWorker();
    std::unique_lock lock(w.mutex);
    // While the list is being made, any file may still come onto it: wait for the list.
    w.changed.wait(lock, [&] { return !w.listing || w.stop; });
    if (auto it = std::find(w.queued.begin(), w.queued.end(), key); it != w.queued.end()) {
        w.queued.erase(it);  // not started: decoding it here is as quick as waiting for it
        return nullptr;
    }
    w.changed.wait(lock, [&] { return w.decoding != key; });
    auto it = w.done.find(key);
    if (it == w.done.end()) return nullptr;
    std::shared_ptr<Texture> t = std::move(it->second);
    w.done.erase(it);
    return t;
}

void TexturePrefetch::Stop() { TheWorker().Join(); }

}  // namespace platform
