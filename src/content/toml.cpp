/*
 * Hides the toml++ tree behind `TomlValue` and renders syntax errors and reader errors in one
 * format. `read_toml` parses the text, hands the root to a callback and turns either kind of error
 * into a failure. The values point into the parsed document, so they must not be used after the
 * callback returns. The typed getters do not check the type of the node, so callers have to look
 * at `kind` first.
 */
#include "content/toml.hpp"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <sstream>

namespace zav::content {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view DATE_TIME_KEY = "$__toml_private_datetime";

const toml::node& as_node(const void* node) {
    return *static_cast<const toml::node*>(node);
}

Place place_of(const toml::source_region& region) {
    // A region without a known start gets the default place.
    if (!region.begin) return {};
    // A region from column 5 to column 9 of one line is 4 wide; one that spans lines or has no
    // length gets a single mark.
    const bool on_one_line = region.end.line == region.begin.line && region.end.column > region.begin.column;
    return {region.begin.line, region.begin.column, on_one_line ? region.end.column - region.begin.column : 1};
}

std::string_view line_of(std::string_view text, size_t number) {
    for (; number > 1; --number) {
        const size_t end = text.find('\n');
        if (end == text.npos) return {};
        text.remove_prefix(end + 1);
    }
    // Stops at a carriage return too, so files with Windows line ends give a clean excerpt. The
    // last line may lack a line end, and then the rest is taken.
    return text.substr(0, text.find_first_of("\r\n"));
}

std::string render(std::string_view text, Place place, std::string_view message) {
    const std::string gutter(fmt::formatted_size("{}", place.line), ' ');
    // The excerpt starts one space after its bar, so `column` spaces after the bar below put the
    // first mark under the right character: one space for column 1.
    return fmt::format(
        "TOML parse error at line {line}, column {column}\n"
        "{gutter} |\n"
        "{line} | {excerpt}\n"
        "{gutter} |{indent}{marks}\n"
        "{message}\n",
        fmt::arg("line", place.line), fmt::arg("column", place.column), fmt::arg("gutter", gutter),
        fmt::arg("excerpt", line_of(text, place.line)), fmt::arg("indent", std::string(place.column, ' ')),
        fmt::arg("marks", std::string(place.width, '^')), fmt::arg("message", message));
}

}  // namespace

TomlKind TomlValue::kind() const {
    switch (as_node(node_).type()) {
        case toml::node_type::string: return TomlKind::String;
        case toml::node_type::integer: return TomlKind::Integer;
        case toml::node_type::floating_point: return TomlKind::Float;
        case toml::node_type::boolean: return TomlKind::Boolean;
        case toml::node_type::array: return TomlKind::Array;
        case toml::node_type::table: return TomlKind::Table;
        // Dates, times and date-times come here. The same node counts as a string once `entries`
        // has wrapped it as text.
        default: return as_text_ ? TomlKind::String : TomlKind::DateTime;
    }
}

Place TomlValue::place() const {
    return place_of(as_node(node_).source());
}

std::string TomlValue::string() const {
    if (!as_text_) return as_node(node_).as_string()->get();
    std::ostringstream text;
    // The node holds a date or time and no string, so the library's own output supplies the text.
    text << toml::node_view(as_node(node_));
    return text.str();
}

i64 TomlValue::integer() const {
    return as_node(node_).as_integer()->get();
}

f64 TomlValue::number() const {
    return as_node(node_).as_floating_point()->get();
}

bool TomlValue::boolean() const {
    return as_node(node_).as_boolean()->get();
}

std::vector<TomlValue> TomlValue::elements() const {
    const toml::array& array = *as_node(node_).as_array();
    std::vector<TomlValue> elements;
    elements.reserve(array.size());
    // Stores the address of each node in the document; no node is copied.
    for (const toml::node& element : array) elements.emplace_back(&element);
    return elements;
}

std::vector<TomlEntry> TomlValue::entries() const {
    const toml::table* table = as_node(node_).as_table();
    // A date or time poses as a table with one entry, whose value is the same node read as text.
    // That value's `kind` is `String`, so a reader does not unwrap it again.
    if (!table) return {{DATE_TIME_KEY, place(), TomlValue(node_, true)}};
    std::vector<TomlEntry> entries;
    entries.reserve(table->size());
    for (const auto& [key, value] : *table) entries.push_back({key.str(), place_of(key.source()), TomlValue(&value)});
    return entries;
}

Result<void> read_toml(std::string_view text, const std::function<void(TomlValue root)>& read) {
    // Dropped before parsing, so that the parser and the excerpt work on the same text.
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    try {
        const toml::table document = toml::parse(text);
        // Converted to `toml::node` before its address is taken, because `as_node` casts the
        // untyped pointer back to exactly that type.
        const toml::node& root = document;
        read(TomlValue(&root));
        return {};
    } catch (const toml::parse_error& error) {
        return failure(render(text, place_of(error.source()), error.description()));
    } catch (const ReadError& error) {
        // A `ReadError` carries only a message and a place; the text for the excerpt is still at
        // hand here.
        return failure(render(text, error.place, error.message));
    }
}

}  // namespace zav::content
