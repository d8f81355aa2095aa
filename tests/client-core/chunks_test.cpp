/*
 * Checks the order of chunk downloads, then runs the fetcher against local HTTP servers that hand
 * out a shelf of packs. The tests spoil replies, entries, addresses or cached files, fetch, and
 * compare the outcomes. Chunks are delivered in the order of the entries, so an outcome's position
 * tells which entry it belongs to. Counts of requests and connections show what the outcomes
 * can't: reuse, cache hits and cancelled work.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <latch>

#include "client-core/chunks/fetcher.hpp"
#include "support/pack_shelf.hpp"
#include "support/temp_dir.hpp"
#include "support/wait.hpp"

namespace zav::core {
namespace {

using namespace test;
using protocol::ChunkEntry;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using enum HttpReply::Manner;

TEST(DownloadOrder, GoesRingByRingWithoutOverflow) {
    // One lacks a key and the other a name, so neither may appear in the result.
    std::vector<ChunkEntry> entries = {{.name = "no key"}, {.key = PACK_KEY}};
    // The distance from INT32_MIN to the centre at 5 doesn't fit in 32 bits; on overflow that
    // chunk could jump the queue.
    for (const auto [cx, cz] : {sim::ChunkCoord{INT32_MIN, 0}, {6, 0}, {5, 0}, {5, -1}, {4, 1}, {7, 0}, {5, 1}}) {
        entries.push_back({.cx = cx, .cz = cz, .name = "x", .key = PACK_KEY});
    }
    std::vector<sim::ChunkCoord> order;
    for (const ChunkEntry& entry : download_order(entries, {5, 0})) order.push_back({entry.cx, entry.cz});
    // A ring is the larger of the two distances: (4, 1) is in ring 1 along with (6, 0). Within a
    // ring, cx decides and then cz.
    EXPECT_EQ(order, (std::vector<sim::ChunkCoord>{{5, 0}, {4, 1}, {5, -1}, {5, 1}, {6, 0}, {7, 0}, {INT32_MIN, 0}}));
}

class Fetching : public testing::Test {
protected:
    /// For each of the shelf's entries, in order: "ok" or the error.
    std::vector<std::string> outcomes_of(ChunkDownloads& downloads) {
        std::vector<std::string> outcomes;
        // A drain may bring only some of the chunks, so outcomes gather over repeated calls, and
        // their number so far is the index of the next entry.
        wait_until([&] {
            for (const auto& [coord, chunk] : downloads.drain()) {
                const ChunkEntry& entry = shelf.entries.at(outcomes.size());
                EXPECT_EQ(coord, (sim::ChunkCoord{entry.cx, entry.cz}));
                outcomes.push_back(!chunk ? chunk.error() : **chunk == hilly_chunk(coord) ? "ok" : "another chunk");
            }
            return outcomes.size() == shelf.entries.size();
        });
        return outcomes;
    }

    std::vector<std::string> fetch(const std::string& base_url) {
        // The temporary handle lives until `outcomes_of` returns; dropping it earlier would cancel
        // the downloads.
        return outcomes_of(*fetcher.fetch(base_url, shelf.entries));
    }

    HttpReply& reply(size_t entry) { return shelf.replies.at(shelf.path_of(shelf.entries[entry])); }
    std::filesystem::path cache_file(size_t entry) { return cache / (shelf.entries[entry].name + ".zvp"); }

    PackShelf shelf{{0, 0}, 1};
    TempDir temp;
    // Neither directory exists yet, so the fetcher has to create both. The members' order matters:
    // the path needs `temp`, and the fetcher needs the path.
    std::filesystem::path cache = temp.path() / "not" / "yet";
    ChunkFetcher fetcher = ChunkFetcher::create(cache).value();
};

TEST_F(Fetching, RunsTwelveAtATimeOverReusedConnectionsAndDeliversInOrder) {
    shelf = PackShelf({0, 0}, 3);
    // Without a cache, the second fetch below has to download everything again.
    fetcher = ChunkFetcher::create(std::nullopt).value();
    std::latch first_may_go(1);
    const HttpServer server([&](const std::string& path) {
        if (path == shelf.path_of(shelf.entries[0])) first_may_go.wait();
        return shelf.handler()(path);
    });
    const auto downloads = fetcher.fetch(server.url(), shelf.entries);
    wait_until([&] { return server.requested_paths().size() >= 12; });
    std::this_thread::sleep_for(100ms);  // time for a thirteenth to show, if there were one
    EXPECT_EQ(server.requested_paths().size(), 12U);
    // The first entry is still held back by the latch, and nothing may be delivered ahead of it.
    EXPECT_TRUE(downloads->drain().empty());

    first_may_go.count_down();
    EXPECT_THAT(outcomes_of(*downloads), Each("ok"));
    EXPECT_THAT(fetch(server.url()), Each("ok"));
    // Radius 3 makes 7 * 7 = 49 chunks, fetched twice. With at most twelve connections for 98
    // requests, connections must have been reused.
    EXPECT_EQ(server.requested_paths().size(), 2 * 49U);
    EXPECT_LE(server.connections(), 12U);
}

TEST_F(Fetching, EachFailureCostsOnlyItsOwnChunk) {
    // The local file holds a good pack, so only the refusal of the protocol can make entry 4 fail.
    // It has to be written before that reply is replaced, as does the copy for "/moved".
    std::ofstream(temp.path() / "local") << text_of(reply(4).body);
    shelf.replies["/moved"] = reply(7);
    reply(0).status = 404;
    reply(1).manner = Cut;
    // Changes the content but not the name, so the hash no longer matches.
    reply(2).body.back() ^= 1;
    reply(3).manner = Endless;
    reply(4) = {.status = 302, .location = "file://" + (temp.path() / "local").string()};
    // Here the pack is intact and passes the hash check, but can't be decrypted.
    shelf.entries[5].key->back() ^= 1;
    shelf.entries[6].key.reset();
    reply(7) = {.status = 302, .location = "/moved"};
    const HttpServer server(shelf.handler());

    const auto failed_in_transfer = testing::ContainsRegex("bytes (remaining|missing)");  // as libcurl words it
    EXPECT_THAT(
        fetch(server.url()),
        ElementsAre(HasSubstr("404"), failed_in_transfer, "paket bütünlüğü bozuk: " + shelf.entries[2].name,
                    HasSubstr("larger than 16777216"), HasSubstr("Protocol \"file\""),
                    "paket şifresi çözülemedi (yanlış anahtar ya da bozuk veri)", "chunk anahtarı yok", "ok", "ok"));
    // Content that failed the check must not get into the cache.
    EXPECT_FALSE(exists(cache_file(2)));
}

TEST_F(Fetching, AStalledServerTimesOut) {
    reply(0).manner = Stalled;
    const HttpServer server(shelf.handler());
    const std::vector<std::string> outcomes = fetch(server.url());
    EXPECT_THAT(outcomes[0], HasSubstr("timed out after 20"));
    // The other eight of the nine chunks arrive in spite of the stalled one.
    EXPECT_EQ(std::ranges::count(outcomes, "ok"), 8);
}

TEST_F(Fetching, RefusesNamesAndAddressesThatCouldLeadElsewhere) {
    const HttpServer server(shelf.handler());
    const HttpServer self_signed(shelf.handler(), true);
    shelf.entries.resize(1);
    EXPECT_THAT(fetch(self_signed.url()), Each(HasSubstr("certificate")));
    EXPECT_THAT(fetch("file:///"), Each(HasSubstr("Protocol \"file\"")));
    for (const std::string& base : {server.url().substr(7), server.url() + '\0'}) {
        EXPECT_THAT(fetch(base), Each(HasSubstr("invalid address")));
    }
    // The first two have the right length of 64 but characters that no pack name contains; the
    // third is one short.
    for (const std::string& name : {"../" + std::string(61, 'a'), std::string(64, 'A'), std::string(63, 'a')}) {
        shelf.entries[0].name = name;
        EXPECT_THAT(fetch(server.url()), Each("paket bütünlüğü bozuk: " + name));
    }
    // Every refusal came before a connection to this server was opened.
    EXPECT_EQ(server.connections(), 0U);
}

TEST_F(Fetching, TheCacheSparesDownloadsAndIsNeverTrusted) {
    const HttpServer server(shelf.handler());
    EXPECT_THAT(fetch(server.url()), Each("ok"));
    std::ofstream(cache_file(3)) << "damaged";
    remove(cache_file(5));
    // A directory that isn't empty takes the file's place, so entry 5 can be neither read from the
    // cache nor stored there.
    create_directories(cache_file(5) / "so that it cannot be written");

    EXPECT_THAT(fetch(server.url()), Each("ok"));
    // Nine at first, then only the damaged entry 3 and the missing entry 5.
    EXPECT_EQ(server.requested_paths().size(), 9U + 2);
    EXPECT_THAT(fetch(server.url()), Each("ok"));
    // Entry 3 was repaired by the last round; entry 5 still can't be stored and is downloaded once
    // more.
    EXPECT_EQ(server.requested_paths().size(), 9U + 2 + 1);
    EXPECT_EQ(ChunkFetcher::create(cache_file(0) / "below a file").error(), "Not a directory");
}

TEST_F(Fetching, DroppingTheDownloadsCancelsThem) {
    const HttpServer stalled([](const std::string&) { return HttpReply{.manner = Stalled}; });
    shelf = PackShelf({0, 0}, 2);
    auto downloads = fetcher.fetch(stalled.url(), shelf.entries);
    wait_until([&] { return stalled.requested_paths().size() == 12; });
    // Connections that close before this moment were closed by the cancellation, not by their
    // timeouts.
    const Instant own_timeouts = Clock::now() + 15s;  // or a little later
    downloads.reset();
    wait_until([&] { return stalled.open_connections() == 0; });
    EXPECT_LT(Clock::now(), own_timeouts);

    const HttpServer server(shelf.handler());
    EXPECT_THAT(fetch(server.url()), Each("ok"));
    // Radius 2 makes 25 entries, so 13 were still waiting when the downloads were dropped; none of
    // them may start later.
    EXPECT_EQ(stalled.requested_paths().size(), 12U);
}

}  // namespace
}  // namespace zav::core
