// A short session, played as a game's scripts would play it. Any step that fails ends it with a non-zero status.

#include <fmt/format.h>

#include <cmath>

#include "base/hex.hpp"
#include "protocol/hub.hpp"
#include "support/audio.hpp"
#include "support/engine/stand_in.hpp"
#include "support/game_server.hpp"
#include "support/lossy_link.hpp"
#include "support/temp_dir.hpp"

namespace zav::test {
namespace {

using namespace protocol;

// Counted in input ticks; the loop over frames runs twice as often, 150 times.
constexpr int TICKS = 75;

/// A frame lasts half of the content's tick, so that every second frame sends an input tick.
f64 frame_s() {
    return 0.5 / shipped_content()->balance.expedition.tick_hz;
}

/// What one frame of voice holds, at 48 kHz.
size_t frame_samples() {
    // At 15 ticks a second, for example, a frame lasts 1/30 s and holds 1600 samples. Rates that
    // do not divide evenly are rounded to a whole sample.
    return static_cast<size_t>(std::lround(48'000 * frame_s()));
}

// The step completes the sentence, as in "could not walk together". main catches the exception and
// turns it into the exit status.
void check(bool succeeded, std::string_view step) {
    if (!succeeded) throw std::runtime_error(fmt::format("could not {}", step));
}

f64 distance(const Value& a, const Value& b) {
    return std::hypot(a.floats[0] - b.floats[0], a.floats[1] - b.floats[1], a.floats[2] - b.floats[2]);
}

/// A node, and the events that it has reported, by type.
struct Script {
    // Adds the new events to those already kept. Nothing is removed, so a later await still finds
    // an event that came early.
    void poll() {
        for (Value& event : node.call("poll").items) events[event["type"].text].push_back(std::move(event));
    }

    // Polls until an event of this type has been seen and returns the latest one. Being closed or
    // rejected ends the wait with an exception. The reference points into a vector that poll
    // appends to, so it must not be kept across another poll.
    const Value& await(const std::string& type) {
        wait_until([&] {
            poll();
            check(events["closed"].empty() && events["rejected"].empty(), "stay connected");
            return !events[type].empty();
        });
        return events[type].back();
    }

    ScriptObject node;
    std::map<std::string, std::vector<Value>> events;
};

void visit_hub(StandInEngine& engine) {
    QuicServer server({.alpn = Hub::ALPN});
    Script hub{{engine, "ZavHub"}};
    check(hub.node.call("start", server.address(), server.fingerprint(), "Ada").integer, "start the hub");
    Peer peer = server.accept();
    // std::get throws if the first message is of another kind, so a wrong order of messages ends
    // the session too.
    const auto hello = std::get<Hello>(peer.read<HubClientMessage>());
    peer.send<HubServerMessage>(HubWelcome{.shard = "liman-1", .net_id = 1, .tick_hz = 15});
    fmt::print("Hub\n  {} joined {} with content {:.12}\n", hello.ticket, hub.await("welcome")["shard"].text,
               to_hex(hello.content_hash));

    hub.node.call("chat", "genel", "Sefere kim geliyor?");
    const auto line = std::get<hub_client::Chat>(peer.read<HubClientMessage>());
    // Built from what the server has read, so the line printed below has made the whole trip.
    peer.send<HubServerMessage>(hub_server::Chat{line.channel, {}, hello.ticket, line.text});
    fmt::print("  her chat line came back: \"{}\"\n", hub.await("chat")["text"].text);

    hub.node.call("leave");
    check(std::holds_alternative<Leave>(peer.read<HubClientMessage>()), "leave the hub");
    fmt::print("  she left, and the server saw the close \"{}\"\n", peer.wait_for_close());
}

class Player {
public:
    // Returns only when the player is online and has loaded all its chunks, so that the frames
    // start with the terrain complete.
    Player(StandInEngine& engine, GameServer& server, u16 port, std::string name, f64 pitch_hz)
        : script_{{engine, "ZavExpedition"}}, name_(std::move(name)), pitch_hz_(pitch_hz) {
        const std::string address = fmt::format("127.0.0.1:{}", port);
        // Passes name_, as name has been moved from by now.
        const Value started = node().call("start", address, server.quic().fingerprint(), name_, cache_.path().string());
        check(started.integer, "start the expedition");
        // The server handles its messages on this thread, so the loop has to call receive while
        // the client connects. It also stops on a close, which the await below then reports.
        wait_until([&] {
            server.receive();
            script_.poll();
            return node().call("is_online").integer || !script_.events["closed"].empty();
        });
        const i64 total = script_.await("welcome")["chunks_total"].integer;
        // Once the first chunk_ready has come, await returns after a single poll, so the loop goes
        // on polling until the count reaches the total.
        wait_until([&] {
            script_.await("chunk_ready");
            check(script_.events["chunk_failed"].empty(), "load the terrain");
            return node().call("loaded_chunks").integer == total;
        });
        node().call("voice_set_transmit", true);
        // Half a frame is a quarter of a tick. Counted in ticks, frames then end at 0.75, 1.25,
        // 1.75 and so on, so a whole tick falls in the middle of an odd frame and rounding cannot
        // push it into the next.
        node().call("process", frame_s() / 2);  // from here on, every second frame sends an input tick
    }

    void build_meshes() {
        size_t triangles = 0;
        for (const Value& chunk : script_.events["chunk_ready"]) {
            // Element 12 holds the triangle indices, three to a triangle.
            triangles += node().call("chunk_mesh", chunk["cx"], chunk["cz"], 0).items.at(12).ints.size() / 3;
        }
        fmt::print("  {} loaded {} chunks and built meshes of {} triangles\n", name_,
                   node().call("loaded_chunks").integer, triangles);
    }

    void play_frame(int frame, const Player& other) {
        const Value before = node().call("local_position");
        // The pitch doubles as the starting angle, so that the two players walk different ways,
        // and the direction turns by 1/90 radian a frame.
        node().call("set_input", std::cos(pitch_hz_ + frame / 90.0), std::sin(pitch_hz_ + frame / 90.0), 0,
                    BUTTON_SPRINT, 0, 1);
        node().call("process", frame_s());
        const f64 moved = distance(before, node().call("local_position"));
        if (frame % 2 == 1) {
            walked_ += moved;
        } else {  // without a tick, all that moves is the correction, fading by a fifth
            // If the player moved by 2 cm, for example, the whole correction is taken to be 10 cm.
            largest_correction_ = std::max(largest_correction_, 5 * moved);
        }
        script_.poll();

        // Starts at the sample where the last frame's hum ended, so that the sound runs on without
        // a break.
        node().call("voice_push_capture", Value::stereo(hum(pitch_hz_, frame * frame_samples(), frame_samples())),
                    48'000);
        for (const Value& speaker : node().call("voice_speakers").items) {
            const std::vector<f32> stereo = node().call("voice_pull", speaker["net_id"], frame_samples()).floats;
            // Ada looks for Bora's 360 Hz at 180 Hz, and he for her 240 Hz at 120 Hz.
            frames_heard_ += share_at(stereo, other.pitch_hz_ / 2) > 0.5;  // read as mono, it sounds an octave lower
            heard_name_ = speaker["name"].text;
        }
    }

    void finish() {
        fmt::print(
            "  {} walked {:.1f} m (largest correction {:.1f} cm, round trip {:.1f} ms) and heard {} in {} of {} "
            "frames\n",
            name_, walked_, 100 * largest_correction_, node().call("rtt_ms").number, heard_name_, frames_heard_,
            2 * TICKS);
        check(walked_ > 5 && node().call("entities").items.size() == 2, "walk together");
        check(frames_heard_ > 0 && !heard_name_.empty(), "hear the other player");
        // The reference stays valid to the end of the method, because nothing polls after this.
        const Value& summary = script_.await("ended");
        fmt::print("  {} got the summary: {} after {} s\n", name_, summary["outcome"].text,
                   summary["duration_s"].number);
        node().call("leave");
    }

private:
    ScriptObject& node() { return script_.node; }

    // Declared before script_ and so destroyed after it: the node is gone before its cache
    // directory is.
    TempDir cache_;
    Script script_;
    std::string name_;
    f64 pitch_hz_;
    f64 walked_ = 0;
    f64 largest_correction_ = 0;
    int frames_heard_ = 0;
    std::string heard_name_;
};

void go_on_expedition(StandInEngine& engine) {
    fmt::print("Expedition, with Bora behind 40 ms of delay each way\n");
    GameServer server(*shipped_content(), 2);
    // Bora reaches the server through this port. Like the server, the link is declared before the
    // players so that it outlives them.
    const LossyLink far_away(server.quic().port(), 1, {.delay = 40ms});
    Player ada(engine, server, server.quic().port(), "Ada", 240);
    Player bora(engine, server, far_away.port(), "Bora", 360);
    ada.build_meshes();
    bora.build_meshes();

    const Instant start = Clock::now();
    for (int frame = 0; frame < 2 * TICKS; ++frame) {
        server.receive();
        // The server ticks on even frames and the players send input on odd ones, which leaves an
        // input about half a tick to arrive.
        if (frame % 2 == 0) server.tick();
        // Waits for a time counted from start, not for a fixed span, so the work done in the
        // frames does not add up to a delay.
        std::this_thread::sleep_until(start + std::chrono::duration<f64>((frame + 1) * frame_s()));
        ada.play_frame(frame, bora);
        bora.play_frame(frame, ada);
    }
    // The duration is that of TICKS ticks, which at 15 a second would be 5 s.
    server.broadcast(expedition_server::Ended{Outcome::Returned, static_cast<f32>(TICKS * 2 * frame_s())});
    ada.finish();
    bora.finish();
}

}  // namespace
}  // namespace zav::test

int main() {
    fmt::print("The library is the real one. The engine and the servers are stand-ins, on this machine's loopback.\n");
    try {
        zav::test::StandInEngine engine;
        zav::test::visit_hub(engine);
        zav::test::go_on_expedition(engine);
        // Checked after both parts have returned and their nodes are gone, so errors from freeing
        // them count too.
        zav::test::check(engine.errors.empty(), "play without engine errors");
    } catch (const std::exception& error) {
        fmt::print(stderr, "The demo failed: {}\n", error.what());
        return 1;
    }
}
