/*
 * Times how a client loads 625 chunks, over HTTP or from its disk cache, and how long its
 * main-thread work for one frame takes. A World holds the chunk files and the two servers that
 * offer them. A Player joins a World and holds both the client and the server's end of its
 * connection, so a benchmark can act as the game server. The welcome that load_world sends starts
 * the loading, and polling the client carries it on.
 */
#include <malloc.h>

#include <fstream>

#include "client-core/expedition_client.hpp"
#include "goals.hpp"
#include "support/pack_shelf.hpp"
#include "support/quic_server.hpp"
#include "support/temp_dir.hpp"

namespace zav::bench {
namespace {

using namespace protocol;
using namespace std::chrono_literals;

// The first limit is a factor: if curl takes 2 s, the client may take 3 s. The others are
// absolute, in the figure's own unit, so 100'000 µs allows 0.1 s.
const Goals GOALS = {
    {"chunks_625_over_http", 1.5, "curl_parallel_12"},
    {"chunks_625_from_cache", 100'000},
    {"chunks_625_memory_mib", 16},
    {"frame_main_thread_median_us", 30},
};

double seconds_since(Instant start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double resident_mib() {
    double pages = 0;
    // The second number is the resident page count. The first, the total size, is read into the
    // same variable and overwritten.
    std::ifstream("/proc/self/statm") >> pages >> pages;
    return pages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Members are built in this order, so the shelf exists before the HTTP server takes its handler,
// and it is destroyed after that server.
struct World {
    test::PackShelf shelf{{0, 0}, 12};
    test::HttpServer http{shelf.handler()};
    test::QuicServer quic{{.alpn = Expedition::ALPN}};
};

// The client connects before `peer` accepts, because members are initialised in the order of their
// declaration. The World is held by reference and has to outlive the Player.
struct Player {
    Player(World& joined, std::optional<std::filesystem::path> cache)
        : world(joined),
          client(core::ExpeditionClient::connect({world.quic.address(), world.quic.fingerprint(), ""},
                                                 test::test_content(), std::move(cache))
                     .value()) {
        // Takes the client's opening message off the stream before the welcome is sent.
        peer.read<ExpeditionClientMessage>();
    }

    /// The seconds from the welcome to the last chunk.
    double load_world() {
        const Instant start = Clock::now();
        peer.send<ExpeditionServerMessage>(
            ExpeditionWelcome{.net_id = 1, .tick_hz = 30, .world = world.shelf.world(world.http)});
        // The condition itself polls the client, so waiting is what drives the loading until the
        // client holds as many chunks as the shelf.
        test::wait_until([&] {
            client.poll(Clock::now());
            return client.chunks().size() == world.shelf.entries.size();
        });
        return seconds_since(start);
    }

    World& world;
    core::ExpeditionClient client;
    test::Peer peer = world.quic.accept();
};

/// Like the client with an empty cache, it stores every file.
void curl_parallel_12(benchmark::State& state) {
    const World world;
    for (auto _ : state) {
        const test::TempDir temp;
        std::ofstream list(temp.path() / "list");
        for (const ChunkEntry& entry : world.shelf.entries) {
            list << "url = " << world.http.url() << "chunks/" << entry.name << ".zvp\n";
        }
        // Closing flushes the list, which curl would otherwise find incomplete.
        list.close();
        const std::string command = fmt::format(
            "cd '{}' && curl --no-progress-meter --fail --parallel --parallel-max 12 --remote-name-all --config list",
            temp.path().string());
        const Instant start = Clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
        state.SetIterationTime(seconds_since(start));
    }
}
BENCHMARK(curl_parallel_12)->UseManualTime()->Iterations(10);

void chunks_625_over_http(benchmark::State& state) {
    World world;
    double most_growth = 0;
    for (auto _ : state) {
        // A new cache for each round, so no chunk from an earlier round is found on disk.
        const test::TempDir cache;
        Player player(world, cache.path());
        // Returns freed heap to the system. Otherwise this round could reuse memory of the last
        // one and its growth would look too small.
        malloc_trim(0);
        const double before = resident_mib();
        state.SetIterationTime(player.load_world());
        most_growth = std::max(most_growth, resident_mib() - before);
    }
    state.counters["chunks_625_memory_mib"] = most_growth;  // the servers in this process included
}
BENCHMARK(chunks_625_over_http)->UseManualTime()->Iterations(10);

void chunks_625_from_cache(benchmark::State& state) {
    World world;
    const test::TempDir cache;
    // This temporary player fills the cache and is destroyed at the end of the statement, before
    // the first measured round.
    Player(world, cache.path()).load_world();
    for (auto _ : state) state.SetIterationTime(Player(world, cache.path()).load_world());
}
BENCHMARK(chunks_625_from_cache)->UseManualTime()->Iterations(10);

/// Takes in a snapshot of 200 entities, replays 10 inputs, sends one and interpolates.
void frame_main_thread(benchmark::State& state) {
    World world;
    Player player(world, std::nullopt);
    player.load_world();
    u32 sent = 0;
    for (; sent < 10; ++sent) player.client.send_input({});
    std::vector<double> frames;
    for (auto _ : state) {
        Snapshot snapshot = test::crowd_snapshot(sent, 200);
        snapshot.entities[0] = {.id = 1, .x = 2000, .y = 1000, .z = 2000};
        // Ten inputs stay unacknowledged in each frame: the first acknowledges 0 with `sent` at
        // 10, the next 1 with `sent` at 11.
        snapshot.me->input_ack = sent++ - 10;
        for (const SnapshotFragment& fragment : test::fragments_of(snapshot)) player.peer.send_datagram(fragment);
        // Leaves the datagrams time to arrive, so that the frame does not include their journey.
        std::this_thread::sleep_for(2ms);

        const Instant start = Clock::now();
        player.client.poll(start);
        player.client.send_input({.move_x = 100, .move_z = 70});
        benchmark::DoNotOptimize(player.client.entities(start));
        frames.push_back(seconds_since(start));
        state.SetIterationTime(frames.back());
    }
    state.counters["frame_main_thread_median_us"] = 1e6 * median(frames);
}
BENCHMARK(frame_main_thread)->UseManualTime()->Iterations(500);

}  // namespace
}  // namespace zav::bench
