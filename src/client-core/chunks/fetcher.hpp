#pragma once

#include <filesystem>
#include <memory>

#include "base/result.hpp"
#include "client-core/chunks/order.hpp"

namespace zav::core {

constexpr size_t CHUNK_FETCH_CONCURRENCY = 12;

struct ChunkOutcome {
    sim::ChunkCoord coord;  // the entry's, whatever its pack says
    Result<sim::SharedChunk> chunk;
};

class ChunkBatch;
struct PackSources;

/// The main thread's end of a running batch. Dropping it abandons the batch, without waiting for it.
class ChunkDownloads {
public:
    explicit ChunkDownloads(std::shared_ptr<ChunkBatch> batch) : batch_(std::move(batch)) {}
    ChunkDownloads(const ChunkDownloads&) = delete;
    ChunkDownloads& operator=(const ChunkDownloads&) = delete;
    ~ChunkDownloads();

    /// The outcomes that are new since the last call. Every entry gets one, in the entries' order.
    std::vector<ChunkOutcome> drain();

private:
    std::shared_ptr<ChunkBatch> batch_;
};

/// Turns chunk entries into chunks, from the disk cache or else over HTTP. A batch has a thread of its own, so that
/// neither disk, network nor decoding holds up a session's datagrams.
class ChunkFetcher {
public:
    /// Without a directory nothing is read from or written to disk.
    static Result<ChunkFetcher> create(std::optional<std::filesystem::path> cache_dir);

    /// Batches of one fetcher run one after the other, and share its connections.
    std::unique_ptr<ChunkDownloads> fetch(std::string base_url, std::vector<protocol::ChunkEntry> entries) const;

private:
    explicit ChunkFetcher(std::shared_ptr<PackSources> sources) : sources_(std::move(sources)) {}

    std::shared_ptr<PackSources> sources_;
};

}  // namespace zav::core
