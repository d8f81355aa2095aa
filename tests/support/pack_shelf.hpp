/*
 * Builds packs for a square of chunks and keeps them twice: in `entries` for the welcome and in
 * `replies` for HTTP, joined by `path_of`. The handler reads `replies` without a lock, so `add`
 * must not run while a server uses it.
 */
#pragma once

#include <fmt/format.h>

#include <map>

#include "support/http_server.hpp"
#include "support/world.hpp"
#include "worldgen/pack.hpp"

namespace zav::test {

/// The packs of a hilly world, for an `HttpServer` to serve and a welcome to list.
struct PackShelf {
    PackShelf(sim::ChunkCoord centre, i32 reach) : origin(centre), radius(reach) {
        // Both ends count, so a reach of 1 gives 3 × 3 = 9 packs.
        for (i32 row = -radius; row <= radius; ++row) {
            for (i32 column = -radius; column <= radius; ++column) {
                add(hilly_chunk({origin.cx + column, origin.cz + row}));
            }
        }
    }

    static std::string path_of(const protocol::ChunkEntry& entry) { return fmt::format("/chunks/{}.zvp", entry.name); }

    void add(const worldgen::ChunkData& chunk) {
        Bytes pack = build_pack(chunk);
        entries.push_back(
            {chunk.header.cx, chunk.header.cz, 0, protocol::ChunkKind::GroundA, worldgen::pack_name(pack), PACK_KEY});
        // The name was taken from the pack above, before its bytes are moved away here.
        replies[path_of(entries.back())] = {.body = std::move(pack)};
    }

    HttpServer::Handler handler() const {
        // Holds `this`, so the shelf must stay in place and outlive the server.
        return [this](const std::string& path) { return replies.contains(path) ? replies.at(path) : HttpReply{404}; };
    }

    protocol::WorldInfo world(const HttpServer& server) const {
        return {origin.cx, origin.cz, radius, 0, server.url(), entries};
    }

    sim::ChunkCoord origin;
    i32 radius;
    std::vector<protocol::ChunkEntry> entries;
    std::map<std::string, HttpReply> replies;  // by path
};

}  // namespace zav::test
