// Script authors read docs/api.md, so every method and every event of the library has its row there, and no row
// names what the library lacks.

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "client-core/expedition_client.hpp"
#include "client/script_fixture.hpp"
#include "protocol/hub.hpp"
#include "support/pack_shelf.hpp"

namespace zav::test {
namespace {

using testing::IsEmpty;

/// The keys of an event whose texts say what it is, and what they name.
const std::map<std::string, std::string> NAMING_KEYS = {
    {"type", "event"}, {"kind", "game event"}, {"info_type", "description"}};

/// What docs/api.md lists for each class.
struct ApiDoc {
    std::map<std::string, std::map<std::string, std::string>> methods;          // each with its parameters, as "a, b"
    std::map<std::string, std::map<std::string, std::set<std::string>>> names;  // by naming key
};

/// The cells of a table's row, each without its blanks.
std::vector<std::string> cells_of(const std::string& row) {
    std::vector<std::string> cells;
    for (size_t at = 1, end; (end = row.find('|', at)) != row.npos; at = end + 1) {
        const std::string cell = row.substr(at, end - at);
        const size_t first = cell.find_first_not_of(' ');
        cells.push_back(first == cell.npos ? "" : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
    }
    return cells;
}

/// What stands between backticks in a cell.
std::vector<std::string> quoted_in(const std::string& cell) {
    std::vector<std::string> quoted;
    for (size_t open = cell.find('`'), close; open != cell.npos; open = cell.find('`', close + 1)) {
        close = cell.find('`', open + 1);
        if (close == cell.npos) break;
        quoted.push_back(cell.substr(open + 1, close - open - 1));
    }
    return quoted;
}

bool is_name(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char letter) {
        return (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9') || letter == '_';
    });
}

/// A row under "Both connections" holds for both sessions, unless the class's own section, which comes later, has a
/// row of the same name.
ApiDoc read_api_doc() {
    std::ifstream file(ZAV_API_DOC);
    if (!file) throw std::runtime_error("cannot read " ZAV_API_DOC);
    // Which naming key each column of a table lists, by the table's headings.
    const std::map<std::vector<std::string>, std::map<size_t, std::string>> tables_of_names = {
        {{"`type`", "further keys"}, {{0, "type"}}},
        {{"description's `type`", "further keys", "", "event's `kind`", "further keys"},
         {{0, "info_type"}, {3, "kind"}}},
    };
    ApiDoc doc;
    std::vector<std::string> classes;
    std::vector<std::string> headings;  // of the table, once one has begun
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("## ")) {
            const std::string heading = line.substr(3);
            classes = heading == "Both connections" ? std::vector<std::string>{"ZavHub", "ZavExpedition"}
                                                    : std::vector{heading};
        }
        if (!line.starts_with("|")) {
            headings.clear();
            continue;
        }
        if (line.starts_with("|-")) continue;  // under the headings
        const std::vector<std::string> cells = cells_of(line);
        if (cells.empty()) continue;
        if (headings.empty()) {
            headings = cells;
        } else if (headings.front() == "method") {
            for (const std::string& call : quoted_in(cells[0])) {  // such as "name(a, b) -> bool"
                const size_t open = call.find('(');
                const size_t close = call.find(')', open);
                if (close == call.npos || !is_name(call.substr(0, open))) continue;
                for (const std::string& each : classes) {
                    doc.methods[each][call.substr(0, open)] = call.substr(open + 1, close - open - 1);
                }
            }
        } else if (const auto table = tables_of_names.find(headings); table != tables_of_names.end()) {
            for (const auto& [column, key] : table->second) {
                if (column >= cells.size()) continue;
                for (const std::string& name : quoted_in(cells[column])) {
                    if (!is_name(name)) continue;
                    for (const std::string& each : classes) doc.names[each][key].insert(name);
                }
            }
        }
    }
    return doc;
}

/// "a, b" of "f(a: String, b: int64) -> bool".
std::string parameters_of(const std::string& signature) {
    const size_t open = signature.find('(');
    const std::string list = signature.substr(open + 1, signature.find(')') - open - 1);
    std::vector<std::string> names;
    for (size_t at = 0; at < list.size();) {
        const size_t end = std::min(list.find(", ", at), list.size());
        names.push_back(list.substr(at, list.find(':', at) - at));
        at = end + 2;
    }
    return fmt::format("{}", fmt::join(names, ", "));
}

TEST(ApiDoc, HasARowForEveryMethodAndNoOther) {
    StandInEngine engine;
    ApiDoc doc = read_api_doc();
    std::vector<std::string> differences;
    for (const char* class_name : {"ZavExpedition", "ZavHub", "ZavContent"}) {
        std::map<std::string, std::string>& rows = doc.methods[class_name];
        for (const RegisteredMethod& method : engine.class_db.at(class_name).methods) {
            const std::string parameters = parameters_of(method.signature);
            const auto row = rows.find(method.name);
            if (row == rows.end()) {
                differences.push_back(fmt::format("{}.{}({}) has no row", class_name, method.name, parameters));
                continue;
            }
            if (row->second != parameters) {
                differences.push_back(fmt::format("{}.{} takes ({}), but its row says ({})", class_name, method.name,
                                                  parameters, row->second));
            }
            rows.erase(row);
        }
        for (const auto& [name, parameters] : rows) {
            differences.push_back(fmt::format("{}.{} has a row but no method", class_name, name));
        }
    }
    EXPECT_THAT(differences, IsEmpty());
}

/// A session whose script notes what each of its events is.
template <class Protocol>
class EventRows : public SessionScript<Protocol> {
protected:
    using ServerMessage = typename SessionScript<Protocol>::ServerMessage;
    using SessionScript<Protocol>::SessionScript;

    /// Sends `wrap(alternative)` for each alternative of `Variant`, as it is when default-constructed.
    template <class Variant>
    void send_each(const auto& wrap) {
        [&]<size_t... I>(std::index_sequence<I...>) {
            (this->peer->template send<ServerMessage>(wrap(Variant(std::in_place_index<I>))), ...);
        }(std::make_index_sequence<std::variant_size_v<Variant>>{});
        await_events(std::variant_size_v<Variant>);
    }

    void send_every_message() {
        send_each<ServerMessage>([](const ServerMessage& message) { return message; });
    }

    void await_events(size_t count) {
        wait_until([&] {
            for (const Value& event : this->node.call("poll").items) {
                for (const auto& [key, what] : NAMING_KEYS) {
                    if (std::ranges::count(event.keys, key) > 0) seen_[key].insert(event[key].text);
                }
                --count;
            }
            return count == 0;
        });
    }

    void expect_rows(const std::string& class_name) {
        std::map<std::string, std::set<std::string>> rows = read_api_doc().names[class_name];
        std::vector<std::string> differences;
        for (const auto& [key, what] : NAMING_KEYS) {
            const std::set<std::string>& seen = seen_[key];
            for (const std::string& name : seen) {
                if (!rows[key].contains(name)) {
                    differences.push_back(fmt::format("{} {} \"{}\" has no row", class_name, what, name));
                }
            }
            for (const std::string& name : rows[key]) {
                if (!seen.contains(name)) {
                    differences.push_back(
                        fmt::format("{} {} \"{}\" has a row, but none comes", class_name, what, name));
                }
            }
        }
        EXPECT_THAT(differences, IsEmpty());
    }

private:
    std::map<std::string, std::set<std::string>> seen_;  // by naming key
};

class ZavHubEvents : public EventRows<Hub> {
protected:
    ZavHubEvents() : EventRows("ZavHub") { start(); }
};

class ZavExpeditionEvents : public EventRows<Expedition> {
protected:
    ZavExpeditionEvents() : EventRows("ZavExpedition") { start(""); }
};

INSTANTIATE_TEST_SUITE_P(, ZavHubEvents, testing::Values(Entry::Variant));
INSTANTIATE_TEST_SUITE_P(, ZavExpeditionEvents, testing::Values(Entry::Variant));

TEST_P(ZavHubEvents, HaveARowEachAndNoOther) {
    send_every_message();
    expect_rows("ZavHub");
}

// Besides the server's messages, the client makes events of its own: a chunk that loads and one that fails, and the
// first voice of a speaker. Game events and descriptions have rows of their own too.
TEST_P(ZavExpeditionEvents, HaveARowEachAndNoOther) {
    static_assert(std::variant_size_v<core::ExpeditionEvent> == 4,
                  "a new kind of event needs to be brought about here");
    PackShelf shelf({0, 0}, 0);
    shelf.radius = 1;
    shelf.add(hilly_chunk({0, 1}));
    shelf.entries[0].name = "x";
    const HttpServer http(shelf.handler());
    send_every_message();
    send_each<GameEvent>([](const GameEvent& event) { return expedition_server::Event{event}; });
    send_each<EntityInfo>([](const EntityInfo& info) { return expedition_server::EntityInfo{1, info}; });
    peer->send<ServerMessage>(ExpeditionWelcome{.world = shelf.world(http)});
    peer->send_datagram(RelayedVoice{.net_id = 9});
    await_events(4);
    expect_rows("ZavExpedition");
}

}  // namespace
}  // namespace zav::test
