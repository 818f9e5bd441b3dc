#pragma once

#include <algorithm>
#include <cassert>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace cs {

// Decodes named files ahead of their first use, in the order given, on a
// thread of its own: the decoding runs beside slow work of the caller's (the
// window and its renderer take tens of milliseconds to open). The browser
// build has no threads; there each file is decoded when it is taken, so the
// caller has one way of getting it either way.
//
// Decoded must be a plain handle or value that another thread may use once it
// is handed over (a surface, a sound chunk, with the error met if it failed).
template <class Decoded>
class DecodeAhead {
public:
    using Decode = std::function<Decoded(const std::string& name)>;
    // Frees a result nobody took.
    using Discard = std::function<void(Decoded&)>;

    // prepare runs first on the worker (a slow lookup whose answer is kept
    // for later, such as the font files), finish last (to free what the
    // libraries it called keep for the thread, such as SDL's error text);
    // without a worker neither is run.
    DecodeAhead(std::vector<std::string> names, Decode decode, Discard discard, std::function<void()> prepare = {},
                std::function<void()> finish = {})
        : decode_(std::move(decode)), discard_(std::move(discard))
    {
        for (auto& name : names)
            if (std::find(names_.begin(), names_.end(), name) == names_.end())
                names_.push_back(std::move(name));
        results_.resize(names_.size());
        taken_.resize(names_.size(), false);
#ifndef __EMSCRIPTEN__
        worker_ = std::thread([this, prepare = std::move(prepare), finish = std::move(finish)] {
            if (prepare)
                prepare();
            work();
            if (finish)
                finish();
        });
#else
        (void)prepare;
        (void)finish;
#endif
    }

    // Stops after the file being decoded and frees what nobody took.
    ~DecodeAhead()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
#ifndef __EMSCRIPTEN__
        worker_.join();
#endif
        for (std::size_t i = 0; i < results_.size(); ++i)
            if (results_[i] && !taken_[i] && discard_)
                discard_(*results_[i]);
    }
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // Whether name is decoded here and has not been taken yet.
    bool has(const std::string& name) const
    {
        const std::size_t i = indexOf(name);
        return i < names_.size() && !taken_[i];
    }

    // Whether take(name) would return at once.
    bool ready(const std::string& name) const
    {
        std::lock_guard lock(mutex_);
        const std::size_t i = indexOf(name);
#ifndef __EMSCRIPTEN__
        return i < names_.size() && !taken_[i] && results_[i].has_value();
#else
        return i < names_.size() && !taken_[i];
#endif
    }

    // The decoded file, waiting for the worker to reach it if need be; the
    // caller owns it from then on. Only for a name has() knows.
    Decoded take(const std::string& name)
    {
        std::unique_lock lock(mutex_);
        const std::size_t i = indexOf(name);
        assert(i < names_.size() && !taken_[i] && "take() only what has() knows");
#ifndef __EMSCRIPTEN__
        decodedOne_.wait(lock, [&] { return results_[i].has_value(); });
#else
        results_[i] = decode_(names_[i]);
#endif
        taken_[i] = true;
        return std::move(*results_[i]);
    }

private:
    std::size_t indexOf(const std::string& name) const
    {
        return static_cast<std::size_t>(std::find(names_.begin(), names_.end(), name) - names_.begin());
    }

#ifndef __EMSCRIPTEN__
    void work()
    {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_)
                    return;
            }
            Decoded decoded = decode_(names_[i]);
            {
                std::lock_guard lock(mutex_);
                results_[i] = std::move(decoded);
            }
            decodedOne_.notify_all();
        }
    }
#endif

    Decode decode_;
    Discard discard_;
    std::vector<std::string> names_;  // fixed once made
    mutable std::mutex mutex_;
    std::condition_variable decodedOne_;
    std::vector<std::optional<Decoded>> results_;
    std::vector<bool> taken_;  // only the taking thread touches it
    bool stopping_ = false;
#ifndef __EMSCRIPTEN__
    std::thread worker_;
#endif
};

}  // namespace cs
