/*
 * Holds each message of the hub, expedition and datagram protocols against its exact bytes. The
 * tests hand pairs of value and hex text to expect_wire_form, which checks both directions,
 * refuses shortened and lengthened input, and for a variant demands that no alternative is left
 * out. A message starts with its number in the variant, followed by its fields in order. A last
 * test decodes each rejection and compares the text shown to the player.
 */
#include <gmock/gmock.h>

#include <numeric>
#include <set>

#include "protocol/codec.hpp"
#include "protocol/datagrams.hpp"
#include "protocol/expedition.hpp"
#include "protocol/hub.hpp"
#include "protocol/snapshot.hpp"
#include "support/alternatives.hpp"
#include "support/hex_literal.hpp"

// Our own encoder and decoder would agree on a wrong field order or width, so these bytes are worked out by hand.

namespace zav::protocol {
namespace {

using test::hex;

/// Sixteen equal bytes, which pack into the header 09, their minimum and two zeros.
Uuid id(u8 byte) {
    Uuid bytes;
    bytes.fill(byte);
    return bytes;
}

/// Every alternative of a variant needs its bytes here, and the number after the last alternative decodes to nothing.
template <class T>
void expect_wire_form(std::initializer_list<std::pair<T, std::string>> cases) {
    // std::variant_size has no definition for a plain record such as Snapshot, so the requirement
    // is false there and the checks on alternatives drop out.
    constexpr bool is_variant = requires { std::variant_size<T>::value; };
    std::set<size_t> alternatives;
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        Bytes bytes = hex(text);
        EXPECT_EQ(to_hex(encode(value)), to_hex(bytes));
        EXPECT_EQ(decode<T>(bytes), value);
        // Each proper prefix has to fail, the empty one included. A field that could be left off
        // at the end unnoticed would show up here.
        for (size_t size = 0; size < bytes.size(); ++size) {
            EXPECT_FALSE(decode<T>(Bytes(bytes.begin(), bytes.begin() + size)));
        }
        // One byte too many has to fail as well, so a decoder must use up its whole input.
        bytes.push_back(0);
        EXPECT_FALSE(decode<T>(bytes));
        if constexpr (is_variant) alternatives.insert(value.index());
    }
    if constexpr (is_variant) {
        EXPECT_THAT(test::unseen_alternatives<T>(alternatives), testing::IsEmpty())
            << "these need bytes worked out by hand here";
        EXPECT_FALSE(decode<T>(Bytes{static_cast<u8>(std::variant_size_v<T>)}));
    }
}

TEST(Messages, FromTheClient) {
    Hello hello{.protocol = 2, .content_version = 1, .client = "0.1.0", .ticket = "abc"};
    // Consecutive values make a swapped or lost byte of the hash visible. They go out raw, hence
    // the 00 before them in the expected text.
    std::iota(hello.content_hash.begin(), hello.content_hash.end(), 0x10);
    const std::string hello_bytes =
        "00 | 02 00 | 04 01 | 00" + to_hex(hello.content_hash) + "| 01 00 | 04 01 | 05 30 2E 31 2E 30 | 03 61 62 63";
    // A lone u16 such as the protocol number has no header and is simply 02 00, while a lone u32
    // has one: 04 01 is a one-byte 1.
    expect_wire_form<HubClientMessage>({
        {hello, hello_bytes},
        {hub_client::Chat{.channel = "a", .text = "b"}, "01 01 61 01 62"},
        {hub_client::Emote{"abc"}, "02 03 61 62 63"},
        {hub_client::AvatarRequest{7}, "03 04 07"},
        {Leave{}, "04"},
    });
    // Leave is 03 here but 04 towards the hub. The leading number is the position in the variant,
    // so adding or moving an alternative renumbers those after it.
    expect_wire_form<ExpeditionClientMessage>({
        {hello, hello_bytes},
        {expedition_client::Chat{"abc"}, "01 03 61 62 63"},
        {expedition_client::EntityInfoRequest{70000}, "02 00 70 11 01 00"},
        {Leave{}, "03"},
    });
}

TEST(Messages, Datagrams) {
    // Records in a list are written field by field, not one after another. The four sequence
    // numbers 13, 12, 11, 10 become one column, 04 02 CD AB, with two values to a byte and the
    // first in the low half. The actions 0, 0, 0, 2 become 08 36, since 2*27 = 54 is hex 36.
    const auto running = [](u32 seq, u8 actions) { return InputRecord{seq, 90, -90, 16384, 1, actions, 1}; };
    expect_wire_form<ClientDatagram>({
        {Input{0, {{.seq = 1, .lantern = 1}}}, "00 06 00 01 04 01 00 00 00 00 00 00 00 01"},
        {Input{1234, {running(13, 0), running(12, 0), running(11, 0), running(10, 2)}},
         "00 | 04 D2 04 | 04 | 04 02 CD AB | 00 5A5A5A5A | 00 A6A6A6A6 | 00 0040 0040 0040 0040 | 02 0A 0F | 08 36 | "
         "0A 0F"},
        {Ping{1000}, "01 04 E8 03"},
        {VoicePacket{7, {0xF8, 0xFF, 0xFE}}, "02 04 07 03 00 F8 FF FE"},
    });
    expect_wire_form<ServerDatagram>({
        {SnapshotFragment{.tick = 9, .index = 1, .count = 2, .data = {}}, "00 | 06 09 | 01 | 02 | 00"},
        {Pong{.echo_ms = 1, .server_tick = 2}, "01 | 06 01 | 06 02"},
        {RelayedVoice{.net_id = 3, .seq = 4, .data = {5}}, "02 | 04 03 | 04 04 | 01 05"},
    });
}

TEST(Messages, FromTheHub) {
    // A rejection has two numbers: 01 for Rejected, then that of the reason, 00 for UpdateRequired
    // or 07 for Other.
    expect_wire_form<HubServerMessage>({
        {HubWelcome{"a", 1, id(0xAA), 2, 3}, "00 | 01 61 | 04 01 | 09 AA 0000 | 06 02 | 04 03"},
        {Rejected{reject_reason::UpdateRequired{2, 5, 7}}, "01 00 02 00 04 05 04 07"},
        {Rejected{reject_reason::Other{"x"}}, "01 07 01 78"},
        {hub_server::Avatar{1, {id(0xAA), "a", {"b"}, "c", id(0xBB)}},
         "02 | 04 01 | 09 AA 0000 | 01 61 | 01 01 62 | 01 01 63 | 01 09 BB 0000"},
        {hub_server::Chat{"a", id(0xAA), "b", "c"}, "03 | 01 61 | 09 AA 0000 | 01 62 | 01 63"},
        {hub_server::Emote{1, "a"}, "04 | 04 01 | 01 61"},
        {hub_server::Notice{"hi"}, "05 02 68 69"},
        {Closed{"a"}, "06 01 61"},
    });
}

TEST(Messages, FromTheExpedition) {
    using namespace expedition_server;
    // The -1 needs all four bytes, 00 FFFFFFFF, because the width is judged on the unsigned
    // pattern. The small positive numbers beside it shrink to one byte after a 04.
    const WorldInfo world{-1, 2, 3, 4, "u", {{5, 6, 7, ChunkKind::WallB, "n", PackKey{}}}};
    // The two items differ in their kind of aux, so the list shows how variants are stored in
    // columns: first one bit per item for the alternative, 0 and 1 making 02, then the fields of
    // the Plain one, then those of the Stamped one. The 32 bytes of two equal ids join into one
    // column, which is why four zeros follow AA instead of two.
    const Ended ended{Outcome::Lost,
                      2,
                      8,
                      32,
                      {{"a", 1, id(0xAA), id(0xBB), 2, item_aux::Plain{3, 4, 5, 6}},
                       {"b", 7, id(0xAA), id(0xBB), 8, item_aux::Stamped{9, 10, 11, 12, 13}}},
                      {id(0xCC)},
                      14,
                      true};
    expect_wire_form<ExpeditionServerMessage>({
        {ExpeditionWelcome{
             id(0xAA), id(0xBB), "a", 1, id(0xCC), 2, 30, world, true, id(0xDD), {{id(0xEE), "b", 3}}, false},
         "00 | 09 AA 0000 | 09 BB 0000 | 01 61 | 04 01 | 09 CC 0000 | 06 02 | 04 1E"
         "| 00 FFFFFFFF | 04 02 | 04 03 | 06 04 | 01 75 | 01 | 04 05 | 04 06 | 04 07 | 05 | 01 6E | 01 0A 00000000"
         "| 01 | 09 DD 0000 | 01 | 09 EE 0000 | 01 62 | 03 | 00"},
        {Rejected{reject_reason::ServerFull{}}, "01 04"},
        {expedition_server::EntityInfo{7, entity_info::Light{}}, "02 04 07 08"},
        {expedition_server::EntityInfo{7, entity_info::Player{id(0xAA), "a", 2, {}}},
         "02 04 07 00 | 09 AA 0000 | 01 61 | 02 | 00"},
        {Event{game_event::Downed{id(0xAA)}}, "03 05 09 AA 0000"},
        {Chat{id(0xAA), "a", "b"}, "04 | 09 AA 0000 | 01 61 | 01 62"},
        {WorldDelta{1, {{id(0xAA), 2, 8}}, true}, "05 | 06 01 | 01 | 09 AA 0000 | 00000040 | 00000041 | 01"},
        {ended,
         "06 | 01 | 00000040 | 00000041 | 00000042 | 02 | 01 01 61 62 | 04 01 07 | 09 AA 00000000 | 09 BB 00000000"
         "| 06 02 08 | 02 | 04 03 04 04 04 05 06 00 | 06 09 04 0A 04 0B 04 0C 0D 00 | 01 09 CC 0000 | 04 0E | 01"},
        {Voice{"a", "b", "c"}, "07 01 61 01 62 01 63"},
        {Closed{"a"}, "08 01 61"},
    });
}

TEST(Messages, Snapshot) {
    // The floats 2, 8, 32, 128, 512 and 2048 differ only in their top byte, 40 to 45, with three
    // zeros before it. Neighbouring fields hold different values, so two fields of one type
    // written in the wrong order change the bytes.
    const SelfState me{PlayerStatus::Downed,
                       2,
                       8,
                       32,
                       128,
                       512,
                       2048,
                       3,
                       4,
                       true,
                       2,
                       8,
                       Interaction{5, InteractKind::Carry, 32},
                       128,
                       6,
                       7};
    // Header and value are easily confused here: in the entity, 04 03 is a u32 of 3 behind its
    // header, but the 04 00 after it is a bare u16 of 4. The 01 before the player's state, the
    // interaction and the 04 06 marks an optional that is present.
    expect_wire_form<Snapshot>({
        {Snapshot{2, 1, me, {{9, EntityKind::Cache, 1, 2, 3, 4, 5, 6}}, {8}},
         "06 02 | 06 01 | 01 | 01 | 00000040 00000041 00000042 00000043 00000044 00000045 | 04 03 | 04 | 01"
         "| 00000040 00000041 | 01 04 05 08 00000042 | 00000043 | 01 04 06 | 04 07"
         "| 01 | 04 09 | 0B | 04 01 | 04 02 | 04 03 | 04 00 | 05 | 04 06 | 01 04 08"},
    });
}

TEST(Messages, RejectionTextsByVariantNumber) {
    // The last case carries the bytes 7B 7D, a pair of braces, as its message. They must come out
    // as they are and not be taken for a format placeholder.
    const std::pair<const char*, const char*> cases[] = {{"01 00 02 00 04 05 04 07", "güncelleme gerekli"},
                                                         {"01 01", "geçersiz bilet"},
                                                         {"01 02", "biletin süresi doldu"},
                                                         {"01 03", "bilet bu sunucu için değil"},
                                                         {"01 04", "sunucu dolu"},
                                                         {"01 05", "sefer bulunamadı"},
                                                         {"01 06", "sefer sona erdi"},
                                                         {"01 07 02 7B 7D", "sunucu hatası: {}"}};
    for (const auto& [bytes, text] : cases) {
        // value() and std::get throw if the bytes do not decode or hold another message, which
        // fails the test before any text is compared.
        EXPECT_EQ(display(std::get<Rejected>(decode<HubServerMessage>(hex(bytes)).value()).reason), text);
    }
}

}  // namespace
}  // namespace zav::protocol
