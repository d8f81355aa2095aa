/*
 * Implements the engine functions through which the library makes, converts, reads and destroys
 * values, all on top of `heap()`. `value_functions` lists them under the names that the library
 * asks for. Some entries are themselves lookups: given a kind, they return a function made for it,
 * because the returned pointer is called without being told the kind. The `pick_` templates make
 * that step from a run-time kind to a compile-time one. Unknown names, hashes and conversions
 * abort, while an index out of range gives null.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/hex.hpp"
#include "base/utf8.hpp"
#include "support/engine/heap.hpp"

namespace zav::test {
namespace {

using enum Kind;
using Arguments = const void* const*;

bool is_number(Kind kind) {
    return kind == Bool || kind == Int || kind == Float;
}

/// In four-byte components; 0 for what is no packed array.
size_t element_width(Kind kind) {
    // The 0 of an Array must not reach a division, so `size_of` and `resize` treat that kind
    // apart.
    return kind == PackedInt32Array     ? 1
           : kind == PackedVector2Array ? 2
           : kind == PackedVector3Array ? 3
           : kind == PackedColorArray   ? 4
                                        : 0;
}

/// `pick.operator()<KIND>()` for the kind that is known only at run time; null for any other than `KINDS`.
template <Kind... KINDS>
void* pick_among(Kind kind, auto pick) {
    // The fold tries the kinds in turn and keeps what it has found, so `pick` runs for the
    // matching kind alone.
    void* found = nullptr;
    ((found = kind == KINDS ? pick.template operator()<KINDS>() : found), ...);
    return found;
}

void* pick_array(Kind kind, auto pick) {
    return pick_among<Array, PackedInt32Array, PackedVector2Array, PackedVector3Array, PackedColorArray>(kind, pick);
}

void* pick_opaque(Kind kind, auto pick) {
    // The kinds that are handles and have constructors and destructors here. A NodePath is not
    // among them and gives null.
    void* found = pick_among<String, StringName, Dictionary>(kind, pick);
    return found ? found : pick_array(kind, pick);
}

void* pick_any(Kind kind, auto pick) {
    void* found = pick_among<Bool, Int, Float, Vector2, Vector2i, Vector3, Color, Object>(kind, pick);
    return found ? found : pick_opaque(kind, pick);
}

i64 size_of(const void* array, Kind kind) {
    const Cell& cell = heap().at(array, kind);
    // A packed array fills either `floats` or `ints`, so the sum is the length of the one in use.
    // Six floats in a PackedVector3Array make 2 elements.
    return kind == Array ? cell.container->items.size()
                         : (cell.value.floats.size() + cell.value.ints.size()) / element_width(kind);
}

void resize(void* array, Kind kind, size_t size) {
    // The -1 here and the NaN below mark elements that the library did not write, so they show up
    // in a test's result.
    Cell& cell = heap().at(array, kind);
    // As in the engine, new elements of a packed array are not cleared.
    if (kind == PackedInt32Array) return cell.value.ints.resize(size, -1);
    if (kind != Array) return cell.value.floats.resize(size * element_width(kind), NAN);
    std::deque<Slot>& items = cell.container->items;
    // Only an Array is held to this; a packed array may also shrink. New elements of a typed Array
    // start with the default of their type, those of an untyped one are null.
    require(size >= items.size(), "shrinking an Array is not modelled");
    while (items.size() < size) heap().construct(&items.emplace_back(), Nil, {Value(cell.container->element_kind)});
}

template <Kind KIND>
void* element(void* array, i64 index) {
    // Both ends are checked, so the library gets null instead of a pointer outside the array.
    if (index < 0 || index >= size_of(array, KIND)) return nullptr;
    Cell& cell = heap().at(array, KIND);
    if (KIND == Array) return &cell.container->items[index];
    if (KIND == PackedInt32Array) return &cell.value.ints[index];
    // The pointer goes straight into the storage. For Vector2, index 3 starts at float 6. A later
    // `resize` may move a packed array and leave the pointer dangling.
    return &cell.value.floats[index * element_width(KIND)];
}

void* dictionary_entry(void* dictionary, const void* key) {
    Container& entries = *heap().at(dictionary, Dictionary).container;
    const Value& name = heap().at(key, Nil).value;
    require(name.kind == String, "a key that is not a String");
    const size_t index = std::ranges::find(entries.keys, name.text) - entries.keys.begin();
    // Looking up a missing key adds it with a null Variant, which the library can then assign to.
    // Key and item are appended together, so that their indices keep matching.
    if (index == entries.keys.size()) {
        entries.keys.push_back(name.text);
        heap().construct(&entries.items.emplace_back(), Nil, {});
    }
    // Items sit in a deque, so this pointer survives the addition of further keys.
    return &entries.items[index];
}

i64 make_string(void* raw, const char* bytes, i64 size) {
    require(bytes != nullptr, "a null text");
    // `size` is an upper limit, and the text ends earlier at a null byte. A size of -1 becomes the
    // largest `size_t`, so that the text is read up to its terminator.
    std::string_view text(bytes, strnlen(bytes, size));
    // A leading byte order mark is dropped, so such a text comes back three bytes shorter than it
    // went in.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    require(is_valid_utf8(text), "a text that is not UTF-8");
    heap().construct(raw, String, {std::string(text)});
    return 0;
}

/// Only the six-digit form is modelled.
std::optional<Value> html_color(Arguments arguments) {
    std::string_view digits = heap().at(arguments[0], String).value.text;
    if (digits.starts_with('#')) digits.remove_prefix(1);
    // All six characters are checked here, which is what lets `component` dereference the parsed
    // byte without a test.
    if (digits.size() != 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != digits.npos) return std::nullopt;
    const auto component = [&](size_t at) { return static_cast<f32>(*parse_hex_byte(digits.substr(at, 2))) / 255; };
    // "#ff8000" gives 1, 128 / 255 or about 0.502, and 0. Alpha is fixed at 1.
    return Value(Color, {component(0), component(2), component(4), 1});
}

void* builtin_method(Kind kind, const void* method, i64 hash) {
    const std::string& name = heap().at(method, StringName).value.text;
    // Name and hash must both match. A mismatch falls through to the `require` further down and
    // aborts, while a kind that is no array gets null from `pick_array`.
    if (name == "size" && hash == 3173160232) {
        return pick_array(kind, []<Kind KIND> {
            return function([](void* self, Arguments, void* result, i32 count) {
                require(count == 0, "size() takes no arguments");
                heap().construct(result, Int, {size_of(self, KIND)});
            });
        });
    }
    if (name == "resize" && hash == 848867239) {
        return pick_array(kind, []<Kind KIND> {
            return function([](void* self, Arguments arguments, void* result, i32 count) {
                require(count == 1, "resize() takes one argument");
                // With `out_of_memory` set, the array keeps its size and the call returns 6
                // instead of 0, so the library has to look at the result.
                if (!heap().out_of_memory) resize(self, KIND, heap().read(arguments[0], Int).value.integer);
                heap().construct(result, Int, {heap().out_of_memory ? 6 : 0});
            });
        });
    }
    if (kind == Color && name == "html_is_valid" && hash == 2942997125) {
        return function([](void*, Arguments arguments, void* result, i32) {
            heap().construct(result, Bool, {html_color(arguments).has_value()});
        });
    }
    require(kind == Color && name == "html" && hash == 2500054655, "an unknown method, or a wrong hash");
    return function([](void*, Arguments arguments, void* result, i32) {
        // A text that is no colour makes `value()` throw, so the library has to ask
        // `html_is_valid` first.
        heap().construct(result, Color, {html_color(arguments).value()});
    });
}

void* constructor(Kind kind, i32 index) {
    require(index == 0 || index == 1, "an unknown constructor");
    // Only this outer lambda captures `index`, and it runs during the lookup. The ones it returns
    // capture nothing, as `function` requires.
    return pick_opaque(kind, [index]<Kind KIND> {
        if (index == 0) {
            // `from_script` gives an empty Array or Dictionary its container, without which
            // `size_of` would dereference null.
            return function([](void* raw, Arguments) { heap().construct(raw, KIND, heap().from_script(Value(KIND))); });
        }
        return function(
            [](void* raw, Arguments original) { heap().construct(raw, KIND, heap().read(original[0], KIND)); });
    });
}

void* destructor(Kind kind) {
    // Plain kinds get null, as they have nothing to release.
    return pick_opaque(kind, []<Kind KIND> { return function([](void* value) { heap().destroy(value, KIND); }); });
}

void* variant_from_type(Kind kind) {
    return pick_any(kind, []<Kind KIND> {
        return function([](void* raw, const void* value) { heap().construct(raw, Nil, heap().read(value, KIND)); });
    });
}

void* variant_to_type(Kind kind) {
    return pick_any(kind, []<Kind KIND> {
        return function([](void* raw, const void* variant) {
            // The library has to check the type beforehand: `convert` aborts on a pair that
            // `converts_strictly` refuses.
            heap().construct(raw, KIND, convert(heap().at(variant, Nil), KIND));
        });
    });
}

void set_typed(void* array, Kind element_kind, const void* class_name, const void* script) {
    // The type has to be set before `resize`, which reads it to fill in new elements; those
    // already there would keep their old type.
    require(size_of(array, Array) == 0, "a type set on an Array that is not empty");
    require(heap().at(class_name, StringName).value.text.empty() && heap().at(script, Nil).value.kind == Nil,
            "a class for plain elements");
    heap().at(array, Array).container->element_kind = element_kind;
}

}  // namespace

bool converts_strictly(Kind from, Kind to) {
    // Any two of Bool, Int and Float convert to each other. The other pairs go one way: a
    // StringName becomes a String, but not the reverse.
    return from == to || (is_number(from) && is_number(to)) ||
           (to == String && (from == StringName || from == NodePath)) || (to == PackedVector2Array && from == Array);
}

Cell convert(const Cell& cell, Kind to) {
    const Value from = heap().to_script(cell);
    require(converts_strictly(from.kind, to), "a conversion that nobody asked the engine about");
    // The same kind returns the cell itself, so an Array stays shared with its source and an
    // Object keeps its reference.
    if (from.kind == to) return cell;
    Value converted(from.text, to);
    converted.number = from.kind == Float ? from.number : static_cast<f64>(from.integer);
    // Numbers go through `f64`: 2.7 becomes the Int 2, and 0.5 becomes true because it is not
    // zero.
    converted.integer = to == Bool ? converted.number != 0 : to == Int ? static_cast<i64>(converted.number) : 0;
    for (const Value& item : from.items) {
        // An Array turns into a PackedVector2Array by stringing its items' components together:
        // two Vector2 give four floats. An item without floats adds nothing.
        converted.floats.insert(converted.floats.end(), item.floats.begin(), item.floats.end());
    }
    return {converted};
}

FunctionTable value_functions() {
    FunctionTable table = {
        {"variant_new_nil", function([](void* raw) { heap().construct(raw, Nil, {}); })},
        {"variant_new_copy",
         function([](void* raw, const void* variant) { heap().construct(raw, Nil, heap().at(variant, Nil)); })},
        {"variant_destroy", function([](void* variant) { heap().destroy(variant, Nil); })},
        {"variant_get_type", function([](const void* variant) { return heap().at(variant, Nil).value.kind; })},
        {"variant_can_convert_strict", function(converts_strictly)},
        {"get_variant_from_type_constructor", function(variant_from_type)},
        {"get_variant_to_type_constructor", function(variant_to_type)},
        {"variant_get_ptr_constructor", function(constructor)},
        {"variant_get_ptr_destructor", function(destructor)},
        {"variant_get_ptr_builtin_method", function(builtin_method)},
        {"string_new_with_utf8_chars_and_len2", function(make_string)},
        {"string_to_utf8_chars", function([](const void* string, char* out, i64 capacity) {
             const std::string& text = heap().at(string, String).value.text;
             // The library can pass null to learn the length, then call again with a buffer. At
             // most `capacity` bytes are copied, with no terminator, and the full length is
             // returned even if the text was cut.
             if (out) text.copy(out, capacity);
             return static_cast<i64>(text.size());
         })},
        {"string_name_new_with_utf8_chars",
         function([](void* raw, const char* text) { heap().construct(raw, StringName, {{text, StringName}}); })},
        {"array_operator_index", function(element<Array>)},
        {"array_set_typed", function(set_typed)},
        {"dictionary_operator_index", function(dictionary_entry)},
    };
    // The const and the mutable name share one function, as both only return an address.
    for (const std::string suffix : {"_array_operator_index", "_array_operator_index_const"}) {
        table["packed_int32" + suffix] = function(element<PackedInt32Array>);
        table["packed_vector2" + suffix] = function(element<PackedVector2Array>);
        table["packed_vector3" + suffix] = function(element<PackedVector3Array>);
        table["packed_color" + suffix] = function(element<PackedColorArray>);
    }
    return table;
}

}  // namespace zav::test
