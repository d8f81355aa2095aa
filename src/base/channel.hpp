#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace zav {

/// An unbounded queue from a background thread to the main thread. Neither side waits for the other.
template <class T>
class Channel {
public:
    void send(T value) {
        const std::scoped_lock lock(mutex_);
        queued_.push_back(std::move(value));
    }

    /// All that is queued at this moment, oldest first.
    std::vector<T> drain() {
        const std::scoped_lock lock(mutex_);
        return std::exchange(queued_, {});
    }

private:
    std::mutex mutex_;
    std::vector<T> queued_;
};

}  // namespace zav
