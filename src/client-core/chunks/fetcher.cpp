/*
 * Turns chunk entries into decoded chunks, with a thread for each batch. ChunkFetcher::fetch gives
 * a ChunkBatch two owners, the thread that runs it and the ChunkDownloads that drains it; while it
 * runs, only the outcome channel, the abandoned flag and the client's wake pass between them. An
 * entry goes through the key and name checks, then to the cache or a download, then to decoding,
 * and outcomes leave in entry order. Batches of one fetcher share a PackSources and take turns by
 * its mutex.
 */
#include "client-core/chunks/fetcher.hpp"

#include <fmt/format.h>

#include <atomic>
#include <mutex>

#include "base/channel.hpp"
#include "client-core/chunks/cache.hpp"
#include "client-core/chunks/http.hpp"
#include "client-core/runtime.hpp"
#include "worldgen/pack.hpp"

namespace zav::core {

using protocol::ChunkEntry;

struct PackSources {
    std::unique_ptr<HttpClient> http;
    std::optional<PackCache> cache;
    std::mutex in_use;  // held by the batch that is running
};

namespace {

constexpr const char* THREAD_NAME = "zavrelin-chunks";

/// Closing https connections takes longer than a frame, and the last owner is usually the main thread.
void delete_in_background(PackSources* sources) {
    try {
        start_thread(THREAD_NAME, [sources] { delete sources; });
    } catch (const std::exception&) {
        delete sources;
    }
}

}  // namespace

class ChunkBatch {
public:
    ChunkBatch(std::shared_ptr<PackSources> sources, std::string base_url, std::vector<ChunkEntry> entries)
        : sources_(std::move(sources)), base_url_(std::move(base_url)), entries_(std::move(entries)) {}

    /// On the batch's thread.
    void run() {
        const std::scoped_lock turn(sources_->in_use);
        try {
            while (!abandoned_ && window_.delivered() < entries_.size()) advance();
        } catch (const std::exception& error) {
            give_up(error);
        }
        // Ids are job numbers, which start at 0 in every batch, so a transfer left over would be
        // taken for a job of the next batch. It has to go while the lock is still held.
        sources_->http->cancel_all();
    }

    /// Fails every entry that has no outcome yet.
    void give_up(const std::exception& error) {
        for (size_t job = window_.delivered(); job < entries_.size(); ++job) deliver(job, failure(error.what()));
    }

    void abandon() {
        // Set before the wake, so that a batch roused from its wait finds the flag. If another
        // batch is using the client, it merely goes round its loop once more.
        abandoned_ = true;
        sources_->http->wake();
    }

    std::vector<ChunkOutcome> drain() { return outcomes_.drain(); }

private:
    using Fetched = Result<sim::SharedChunk>;

    static Fetched corrupt(const ChunkEntry& entry) { return failure("paket bütünlüğü bozuk: " + entry.name); }

    // Needs an entry with a key; fetch_chunk turns the others away before a pack is read or asked
    // for.
    static Fetched open_pack(const ChunkEntry& entry, ByteView pack) {
        auto chunk = worldgen::decode_pack(pack, *entry.key);
        if (!chunk) return failure(std::string(display(chunk.error())));
        return std::make_shared<const worldgen::ChunkData>(std::move(*chunk));
    }

    // One step: results first, new jobs second, waiting last, so the thread sleeps only when
    // nothing can be delivered or started. If job 0 is slow and jobs 1 to 11 have finished, none
    // of them is delivered and job 12 does not start until job 0 ends.
    void advance() {
        if (std::optional<Fetched> fetched = window_.take_next()) {
            // take_next has already counted the job as delivered, hence the 1 taken off.
            deliver(window_.delivered() - 1, std::move(*fetched));
        } else if (const std::optional<size_t> job = window_.start_next()) {
            if (std::optional<Fetched> at_once = fetch_chunk(*job)) window_.finish(*job, std::move(*at_once));
        } else {
            for (const auto& [id, body] : sources_->http->wait()) window_.finish(id, take_download(entries_[id], body));
        }
    }

    /// None if it has started a download.
    std::optional<Fetched> fetch_chunk(size_t job) {
        const ChunkEntry& entry = entries_[job];
        if (!entry.key) return failure("chunk anahtarı yok");
        // The name is the server's, and is about to become part of a path and of an address.
        if (!worldgen::is_pack_name(entry.name)) return corrupt(entry);
        if (sources_->cache) {
            // A cached pack matches its name, so a download would bring the same bytes. If it
            // fails to decode, that is final.
            if (const std::optional<Bytes> pack = sources_->cache->read(entry.name)) return open_pack(entry, *pack);
        }
        const Result<void> started = sources_->http->get(job, fmt::format("{}chunks/{}.zvp", base_url_, entry.name));
        if (!started) return failure(started.error());
        return std::nullopt;
    }

    Fetched take_download(const ChunkEntry& entry, const Result<Bytes>& body) const {
        if (!body) return failure(body.error());
        // Comes first, so that neither the cache nor the decoder gets bytes that don't match the
        // name.
        if (worldgen::pack_name(*body) != entry.name) return corrupt(entry);
        if (sources_->cache) sources_->cache->write(entry.name, *body);
        return open_pack(entry, *body);
    }

    void deliver(size_t job, Fetched fetched) {
        outcomes_.send({{entries_[job].cx, entries_[job].cz}, std::move(fetched)});
    }

    std::shared_ptr<PackSources> sources_;
    std::string base_url_;
    std::vector<ChunkEntry> entries_;
    OrderedWindow<Fetched> window_{entries_.size(), CHUNK_FETCH_CONCURRENCY};
    Channel<ChunkOutcome> outcomes_;
    std::atomic<bool> abandoned_ = false;
};

ChunkDownloads::~ChunkDownloads() {
    batch_->abandon();
}

std::vector<ChunkOutcome> ChunkDownloads::drain() {
    return batch_->drain();
}

Result<ChunkFetcher> ChunkFetcher::create(std::optional<std::filesystem::path> cache_dir) {
    std::shared_ptr<PackSources> sources(new PackSources, delete_in_background);
    auto http = HttpClient::create(worldgen::MAX_PACK_SIZE);
    if (!http) return failure(http.error());
    sources->http = std::move(*http);
    if (cache_dir) {
        Result<PackCache> cache = PackCache::open(std::move(*cache_dir));
        if (!cache) return failure(cache.error());
        sources->cache = std::move(*cache);
    }
    return ChunkFetcher(std::move(sources));
}

std::unique_ptr<ChunkDownloads> ChunkFetcher::fetch(std::string base_url, std::vector<ChunkEntry> entries) const {
    const auto batch = std::make_shared<ChunkBatch>(sources_, std::move(base_url), std::move(entries));
    auto downloads = std::make_unique<ChunkDownloads>(batch);
    try {
        start_thread(THREAD_NAME, [batch] { batch->run(); });
    } catch (const std::system_error& error) {
        // No thread runs this batch, so it is filled with failures here, and the caller drains
        // them like other outcomes.
        batch->give_up(error);
    }
    return downloads;
}

}  // namespace zav::core
