/*
 * Picks the chunks that are worth fetching and sorts them nearest first.
 */
#include "client-core/chunks/order.hpp"

#include <algorithm>
#include <iterator>

namespace zav::core {

using protocol::ChunkEntry;

std::vector<ChunkEntry> missing_chunks(const std::vector<ChunkEntry>& entries, const ChunkMap& held) {
    std::vector<ChunkEntry> missing;
    std::ranges::copy_if(entries, std::back_inserter(missing),
                         [&](const ChunkEntry& entry) { return !held.contains({entry.cx, entry.cz}); });
    return missing;
}

std::vector<ChunkEntry> download_order(std::vector<ChunkEntry> entries, sim::ChunkCoord centre) {
    const auto chunk_order = [centre](const ChunkEntry& entry) {
        // The larger of the two distances, so rings are squares: around (0, 0), both (2, -1) and
        // (-2, 2) lie in ring 2. Widening before the subtraction keeps narrower coordinates from
        // overflowing.
        const i64 ring = std::max(std::abs(i64{entry.cx} - centre.cx), std::abs(i64{entry.cz} - centre.cz));
        return std::tuple(ring, entry.cx, entry.cz);
    };
    std::erase_if(entries, [](const ChunkEntry& entry) { return !entry.key || entry.name.empty(); });
    std::ranges::stable_sort(entries, {}, chunk_order);
    return entries;
}

}  // namespace zav::core
