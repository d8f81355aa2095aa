#pragma once

#include <memory>
#include <span>

#include "protocol/snapshot.hpp"

namespace zav::protocol {

/// The entities of one tick: a flat array in order of id. It never changes, so copies share it, also across threads.
class EntityMap {
public:
    std::span<const EntityState> all() const { return entities_ ? *entities_ : std::span<const EntityState>(); }

    const EntityState* find(u32 id) const;

    /// This map without `removed`, then with `changed` stored over it. Of two changes to one id the later holds.
    EntityMap with_delta(std::vector<EntityState> changed, std::vector<u32> removed) const;

private:
    std::shared_ptr<const std::vector<EntityState>> entities_;
};

}  // namespace zav::protocol
