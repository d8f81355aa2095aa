/*
 * Turns protocol messages, chunk events and entity states into the dictionaries that scripts
 * receive. A message variant is matched to its alternative, to_event picks the layout, and
 * with_fields walks the record's fields, passing each value through shown, which recurses into
 * nested records and lists. Most of this is settled at compile time by overloads and field names,
 * so a new field in a plainly shown record appears without a change here. Declaration order
 * matters: templates find these helpers only if they are declared above them.
 */
#include "client/dictionaries.hpp"

#include "base/match.hpp"

namespace zav::client {
namespace {

using engine::Array;
using engine::Constant;
using engine::Dictionary;
using namespace protocol;

/// A record's name as the scripts see it: `BeaconLit` is "beacon_lit".
template <Record R>
Constant tag_of(const R&) {
    // Built once at compile time in static storage, since from_static is given a bare pointer.
    // Twice the name's length is enough even if each letter is a capital, because the first gets
    // no underscore, and the unused zeros end the string. "BeaconLit" has 9 letters, so 10 of the
    // 18 places are filled.
    static constexpr auto TAG = [] {
        std::array<char, 2 * R::RECORD_NAME.size()> tag{};
        for (size_t size = 0; const char letter : R::RECORD_NAME) {
            const bool capital = letter >= 'A' && letter <= 'Z';
            if (capital && size > 0) tag[size++] = '_';
            tag[size++] = capital ? static_cast<char>(letter - 'A' + 'a') : letter;
        }
        return tag;
    }();
    return Constant::from_static(TAG.data());
}

// Declared early because shown and with_fields call each other.
Dictionary with_fields(Dictionary dict, const Record auto& record);

/// A field's value as the scripts see it.
template <class T>
auto shown(const T& value) {
    // Each branch may return a different type, as only the chosen one is compiled. RejectReason is
    // tested ahead of Enumeration so that it gets its display text and not its plain name.
    if constexpr (std::same_as<T, Uuid>) {
        return uuid_text(value);
    } else if constexpr (std::same_as<T, RejectReason>) {
        return display(value);
    } else if constexpr (Enumeration<T>) {
        return to_text(value);
    } else if constexpr (Record<T>) {
        return with_fields({}, value);
    } else {
        return value;
    }
}

/// Only for what is shown as text.
template <class T>
std::string shown(const std::optional<T>& value) {
    return value ? shown(*value) : "";
}

template <class T>
Array shown(const std::vector<T>& list) {
    // The lambda calls the overloads again, so a list of records becomes an array of dictionaries.
    return Array(list, [](const T& element) { return shown(element); });
}

/// Appends the record's fields under their own names, but for those that are for the servers only.
Dictionary with_fields(Dictionary dict, const Record auto& record) {
    for_each_field(record, [&](auto field, const auto& value) {
        if constexpr (field.NAME != "aux" && !field.NAME.starts_with("aux_")) {
            dict.set(Constant::from_static(field.NAME), shown(value));
        }
    });
    return dict;
}

/// The record's name under `key`, then its fields.
Dictionary tagged(Constant key, const Record auto& record) {
    // The tag goes in before the fields, which makes it the first key.
    return with_fields(Dictionary().set(key, tag_of(record)), record);
}

Dictionary event_of_type(Constant type) {
    return Dictionary().set("type", type);
}

// Most messages are shown just as they are declared. The overloads after this one are the exceptions.
Dictionary to_event(const Record auto& message) {
    return tagged("type", message);
}

Dictionary to_event(const HubWelcome& welcome) {
    return event_of_type("welcome")
        .set("shard", welcome.shard)
        .set("net_id", welcome.net_id)
        .set("account", shown(welcome.account));
}

Dictionary to_event(const hub_server::Avatar& avatar) {
    // The nested info is flattened, so its fields sit beside "id" and not in a dictionary of their
    // own.
    return with_fields(event_of_type("avatar").set("id", avatar.id), avatar.info);
}

Dictionary to_event(const ExpeditionWelcome& welcome) {
    // Written out by hand because world is reduced to a few numbers; a field added to the message
    // has to be added here too. The chunk total counts ground entries only.
    return event_of_type("welcome")
        .set("expedition_id", shown(welcome.expedition_id))
        .set("crew_id", shown(welcome.crew_id))
        .set("crew_name", welcome.crew_name)
        .set("net_id", welcome.net_id)
        .set("account", shown(welcome.account))
        .set("tick", welcome.tick)
        .set("tick_hz", welcome.tick_hz)
        .set("origin_x", welcome.world.origin_x)
        .set("origin_z", welcome.world.origin_z)
        .set("radius", welcome.world.radius)
        .set("chunks_total", std::ranges::count_if(welcome.world.chunks, &ChunkEntry::is_ground))
        .set("tide", welcome.tide)
        .set("start_beacon", shown(welcome.start_beacon))
        .set("resumed", welcome.resumed)
        .set("crew", shown(welcome.crew));
}

Dictionary to_event(const expedition_server::EntityInfo& answer) {
    return match(answer.info, [&](const auto& info) -> Dictionary {
        // "type" is already taken by the event's own name, so the kind of entity goes under
        // "info_type".
        return with_fields(event_of_type("entity_info"), info).set("info_type", tag_of(info)).set("id", answer.id);
    });
}

Dictionary game_event_to_dict(const GameEvent& event) {
    return match(event, [](const auto& happened) { return tagged("kind", happened); });
}

Dictionary to_event(const expedition_server::Event& message) {
    // The game event's tag is under "kind", and "type" comes last, after its fields.
    return game_event_to_dict(message.event).set("type", Constant("event"));
}

Dictionary to_event(const expedition_server::Ended& summary) {
    return tagged("type", summary).set("discoveries", summary.discoveries.size());  // the count, in the list's place
}

void add_interaction(Dictionary& dict, const std::optional<Interaction>& interaction) {
    // The three keys are set even without an interaction, so scripts need not test for them.
    // Widening to i64 keeps -1 negative; as a u32 it would read 4294967295.
    dict.set("interact_target", interaction ? i64{interaction->target} : -1)
        .set("interact_kind", interaction ? to_text(interaction->kind) : Constant(""))
        .set("interact_progress", interaction ? interaction->progress : 0);
}

}  // namespace

Dictionary hub_message_to_dict(const HubServerMessage& message) {
    // An overload for the exact message type wins over the generic template. A new exception must
    // be declared above this point, or the generic layout is used without any error.
    return match(message, [](const auto& alternative) { return to_event(alternative); });
}

Dictionary expedition_message_to_dict(const ExpeditionServerMessage& message) {
    return match(message, [](const auto& alternative) { return to_event(alternative); });
}

Dictionary chunk_event_to_dict(const core::ChunkReady& event) {
    return to_event(event);
}

Dictionary chunk_event_to_dict(const core::ChunkFailed& event) {
    return to_event(event);
}

Dictionary entity_info_to_dict(const EntityInfo& info) {
    return match(info, [](const auto& alternative) { return tagged("type", alternative); });
}

Dictionary local_player_to_dict(const SelfState& state) {
    Dictionary dict;
    for_each_field(state, [&](auto field, const auto& value) {
        // These two optional fields are handled by name because shown would turn an empty one into
        // text, where scripts get numbers such as -1. input_ack is left out.
        if constexpr (field.NAME == "interact") {
            add_interaction(dict, value);
        } else if constexpr (field.NAME == "carrying") {
            dict.set("carrying", value ? i64{*value} : -1);
        } else if constexpr (field.NAME != "input_ack") {
            dict.set(Constant::from_static(field.NAME), shown(value));
        }
    });
    return dict;
}

}  // namespace zav::client
