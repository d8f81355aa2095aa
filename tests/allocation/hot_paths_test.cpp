// A program of its own, since it replaces the global allocator.

#include <gtest/gtest.h>

#include "client-core/voice/engine.hpp"
#include "sim-core/movement.hpp"
#include "support/audio.hpp"
#include "support/world.hpp"

namespace {
// Raised by the replaced `operator new` below. It is a plain integer, so the measured code has to
// allocate on one thread.
size_t allocations = 0;
}

[[gnu::noinline]] void* operator new(size_t size) {
    ++allocations;
    return std::malloc(size);
}

[[gnu::noinline]] void* operator new(size_t size, std::align_val_t alignment) {
    ++allocations;
    void* memory = nullptr;
    // `posix_memalign` demands an alignment of at least a pointer's size, so smaller ones are
    // raised to it. Its memory goes back through `free`, like that of `malloc`.
    return posix_memalign(&memory, std::max(sizeof memory, static_cast<size_t>(alignment)), size) == 0 ? memory
                                                                                                       : nullptr;
}

[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
    // The plain form does the counting; another increment here would count twice.
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, size_t, std::align_val_t) noexcept {
    std::free(memory);
}

namespace zav {
namespace {

TEST(Allocations, NoneInAMovementStep) {
    const sim::Region region = test::hilly_region({0, 0}, 1);
    const sim::MoveContext context(region, test::test_content()->balance.movement);
    sim::BodyState body;
    // Building the region and the content allocates, so counting starts after it.
    allocations = 0;
    for (int i = 0; i < 1000; ++i) body = step(body, {.move_x = 100, .move_z = 70}, context, 1.0F / 30);
    EXPECT_EQ(allocations, 0U);
    // Shows that the body really walked; a step that did nothing would pass the check above.
    EXPECT_GT(body.position.x, 50);
}

TEST(Allocations, NoneInSteadyVoiceButThePackets) {
    const std::vector<f32> microphone = test::hum(200, 0, 100 * 735, 44'100);
    std::vector<f32> speaker(800);
    core::VoiceEngine voice;
    voice.configure({.mode = core::VoiceMode::VoiceActivated, .gain = 2});
    size_t packets = 0;
    for (size_t frame = 0; frame < 100; ++frame) {
        // The first ten frames may allocate while buffers grow to their working size. Both counts
        // restart together, since they are compared at the end.
        if (frame == 10) allocations = packets = 0;
        for (protocol::VoicePacket& packet : voice.capture(std::span(microphone).subspan(frame * 735, 735), 44'100)) {
            // Every ninth packet is withheld, so playback has to cope with losses without
            // allocating either.
            if (++packets % 9 != 0) voice.receive(1, packet.seq, std::move(packet.data), {});
        }
        voice.pull_playback(1, speaker, {});
    }
    // Exactly one allocation for each captured packet, and none for anything else.
    EXPECT_EQ(allocations, packets);
    EXPECT_GT(packets, 70U);
}

}  // namespace
}  // namespace zav
