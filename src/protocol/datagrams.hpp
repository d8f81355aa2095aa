#pragma once

#include <variant>

#include "base/record.hpp"

// The unreliable messages, one to a datagram. They are the same for hub and expedition.

namespace zav::protocol {

// The only buttons that the client reads. The others, and all actions, pass from the scripts to the server.
constexpr u16 BUTTON_SPRINT = 0x01;
constexpr u16 BUTTON_CLIMB = 0x08;

/// `move_x` or `move_z` with the stick pushed all the way.
constexpr f32 STICK_SCALE = 127;

/// The local player's input for one tick.
struct InputRecord {
    u32 seq{};  // counts from 1
    i8 move_x{};
    i8 move_z{};
    u16 yaw{};      // in 1/65536 of a turn
    u16 buttons{};  // held
    u8 actions{};   // pressed since the last tick
    u8 lantern{};
    ZAV_RECORD(InputRecord, seq, move_x, move_z, yaw, buttons, actions, lantern);
};

/// Each input travels in this many datagrams, so it survives the loss of all but one.
constexpr size_t INPUT_WINDOW = 4;

struct Input {
    u64 ack_tick{};                   // of the last applied snapshot, 0 before the first
    std::vector<InputRecord> inputs;  // newest first
    ZAV_RECORD(Input, ack_tick, inputs);
};

struct Ping {
    u64 client_ms{};
    ZAV_RECORD(Ping, client_ms);
};

struct VoicePacket {
    u32 seq{};
    Bytes data;  // 20 ms of Opus
    ZAV_RECORD(VoicePacket, seq, data);
};

using ClientDatagram = std::variant<Input, Ping, VoicePacket>;

/// The `data` of fragments 0 to `count` - 1, joined, is one encoded `Snapshot`.
struct SnapshotFragment {
    u64 tick{};
    u8 index{};
    u8 count{};
    Bytes data;
    ZAV_RECORD(SnapshotFragment, tick, index, count, data);
};

struct Pong {
    u64 echo_ms{};
    u64 server_tick{};
    ZAV_RECORD(Pong, echo_ms, server_tick);
};

struct RelayedVoice {
    u32 net_id{};  // of the speaker
    u32 seq{};
    Bytes data;
    ZAV_RECORD(RelayedVoice, net_id, seq, data);
};

using ServerDatagram = std::variant<SnapshotFragment, Pong, RelayedVoice>;

}  // namespace zav::protocol
