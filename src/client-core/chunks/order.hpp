#pragma once

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "protocol/expedition.hpp"
#include "sim-core/region.hpp"

// Which chunks to fetch, and when.

namespace zav::core {

using ChunkMap = std::map<sim::ChunkCoord, sim::SharedChunk>;

std::vector<protocol::ChunkEntry> missing_chunks(const std::vector<protocol::ChunkEntry>& entries,
                                                 const ChunkMap& held);

/// The entries that have a key and a name, ring by ring outwards from `centre`; within a ring by cx, then by cz.
std::vector<protocol::ChunkEntry> download_order(std::vector<protocol::ChunkEntry> entries, sim::ChunkCoord centre);

/// Lets jobs 0 to `count` - 1 run `width` at a time and hands out their results in order. A result that waits for
/// an earlier one keeps its place occupied, which bounds the memory that a slow job can pile up.
template <class T>
class OrderedWindow {
public:
    OrderedWindow(size_t count, size_t width) : count_(count), width_(width) {}

    /// The job to start now, if there is room for one.
    std::optional<size_t> start_next() {
        const size_t job = delivered_ + results_.size();
        if (job == count_ || results_.size() == width_) return std::nullopt;
        results_.emplace_back();
        return job;
    }

    void finish(size_t job, T result) { results_[job - delivered_] = std::move(result); }

    /// The result of job `delivered()`, if it has one yet.
    std::optional<T> take_next() {
        if (results_.empty() || !results_.front()) return std::nullopt;
        std::optional<T> result = std::move(results_.front());
        results_.pop_front();
        ++delivered_;
        return result;
    }

    size_t delivered() const { return delivered_; }

private:
    size_t count_;
    size_t width_;
    size_t delivered_ = 0;
    std::deque<std::optional<T>> results_;  // of the jobs that are started and not delivered
};

}  // namespace zav::core
