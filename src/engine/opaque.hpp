#pragma once

#include <concepts>
#include <cstring>
#include <utility>

#include "engine/api.hpp"

namespace zav::engine {

/// Owns one engine value whose bytes only the engine understands. They come first, so the address of an `Opaque`
/// is the address of its value, just as with the plain types.
template <Type KIND, size_t SIZE>
class Opaque {
public:
    static constexpr Type TYPE = KIND;

    /// `construct` is given raw memory, and has the engine make the value there.
    explicit Opaque(std::invocable<void*> auto construct) { construct(static_cast<void*>(bytes_)); }

    Opaque() : Opaque([](void* raw) { api.of(TYPE).construct(raw, nullptr); }) {}

    Opaque(Opaque&& other) noexcept : live_(std::exchange(other.live_, false)) {
        std::memcpy(bytes_, other.bytes_, SIZE);
    }

    ~Opaque() {
        if (live_) api.of(TYPE).destroy(bytes_);
    }

    /// Takes the place of the live value at `slot`.
    void move_into(void* slot) && {
        api.of(TYPE).destroy(slot);
        std::memcpy(slot, bytes_, SIZE);
        live_ = false;
    }

private:
    alignas(8) std::byte bytes_[SIZE]{};
    bool live_ = true;
};

}  // namespace zav::engine
