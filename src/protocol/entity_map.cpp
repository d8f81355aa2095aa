/*
 * Looks up entities by id and builds one tick's map from an earlier one. `with_delta` puts both of
 * its lists in order, then merges the changes into the baseline in one pass. The result goes into
 * a new array, so maps already handed out stay as they were.
 */
#include "protocol/entity_map.hpp"

#include <algorithm>

namespace zav::protocol {
namespace {

void sort_keeping_last(std::vector<EntityState>& entities) {
    // Servers usually list them in order already.
    if (std::ranges::adjacent_find(entities, std::greater_equal(), &EntityState::id) == entities.end()) return;
    // Reversed, the later of two equal ids comes first, the stable sort keeps it there, and
    // `unique` keeps the first: 5a 3 5b becomes 5b 3 5a, then 3 5b 5a, then 3 5b.
    std::ranges::reverse(entities);
    std::ranges::stable_sort(entities, {}, &EntityState::id);
    entities.erase(std::ranges::unique(entities, {}, &EntityState::id).begin(), entities.end());
}

/// All three lists are in order of id.
std::vector<EntityState> merge(std::span<const EntityState> baseline, std::span<const EntityState> changed,
                               std::span<const u32> removed) {
    std::vector<EntityState> merged;
    merged.reserve(baseline.size() + changed.size());
    auto change = changed.begin();
    for (const EntityState& entity : baseline) {
        while (change != changed.end() && change->id < entity.id) merged.push_back(*change++);
        // A replaced entity is skipped here; its change goes in on a later turn or after the loop.
        const bool replaced = change != changed.end() && change->id == entity.id;
        // Only the baseline is checked against `removed`, so an id in both lists stays, with its
        // changed state.
        if (!replaced && !std::ranges::binary_search(removed, entity.id)) merged.push_back(entity);
    }
    merged.insert(merged.end(), change, changed.end());
    return merged;
}

}  // namespace

const EntityState* EntityMap::find(u32 id) const {
    const std::span<const EntityState> entities = all();
    const auto entity = std::ranges::lower_bound(entities, id, {}, &EntityState::id);
    return entity != entities.end() && entity->id == id ? &*entity : nullptr;
}

EntityMap EntityMap::with_delta(std::vector<EntityState> changed, std::vector<u32> removed) const {
    sort_keeping_last(changed);
    std::ranges::sort(removed);
    EntityMap next;
    next.entities_ = std::make_shared<const std::vector<EntityState>>(all().empty() ? std::move(changed)
                                                                                    : merge(all(), changed, removed));
    return next;
}

}  // namespace zav::protocol
