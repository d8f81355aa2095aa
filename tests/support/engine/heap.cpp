/*
 * Checks engine values by keeping each one that is not plain in a map of cells and writing only
 * its number into the caller's memory. Plain values are bare bytes and have no cell. `construct`
 * makes an entry, `at` checks and finds it, and `destroy` removes it. `from_script` and
 * `to_script` carry values between the tests' plain data and nested Variants. Objects live in a
 * second map under their address, with a count of references that `reference` raises and its
 * deleter lowers. A broken rule aborts the process through `require`.
 */
#include "support/engine/heap.hpp"

#include <fmt/format.h>

#include <cstring>

namespace zav::test {
namespace {

// `Nil` is not plain because it stands for a Variant here, and a Variant is a handle whatever it
// holds.
bool is_plain(Kind kind) {
    return kind != Kind::Nil && kind != Kind::String && kind <= Kind::Color;
}

/// In 8-byte words. All of them are written and checked, so a value that is cut short shows.
size_t handle_words(Kind kind) {
    // A Variant fills its whole 24-byte `Slot`, packed arrays take 16 bytes, and other handles
    // take 8.
    return kind == Kind::Nil ? 3 : kind >= Kind::PackedInt32Array ? 2 : 1;
}

/// The bytes of a plain value, which are given their size if they have none yet.
std::span<std::byte> plain_bytes(Value& value) {
    // The span points into `value`, so it must not outlive it. A Bool is only the first byte of
    // `integer`; the other seven keep their zeros when one is read.
    switch (value.kind) {
        case Kind::Bool: return std::as_writable_bytes(std::span(&value.integer, 1)).first(1);
        case Kind::Int: return std::as_writable_bytes(std::span(&value.integer, 1));
        case Kind::Float: return std::as_writable_bytes(std::span(&value.number, 1));
        case Kind::Vector2i: value.ints.resize(2); return std::as_writable_bytes(std::span(value.ints));
        default:
            value.floats.resize(value.kind == Kind::Vector2 ? 2 : value.kind == Kind::Vector3 ? 3 : 4);
            return std::as_writable_bytes(std::span(value.floats));
    }
}

}  // namespace

void require(bool condition, std::string_view broken_rule) {
    if (condition) return;
    fmt::print(stderr, "stand-in engine: {}\n", broken_rule);
    std::abort();
}

Container::~Container() {
    // Each item is a Variant with its own cell, so a nested Array is released from here in turn.
    for (Slot& item : items) heap().destroy(&item, Kind::Nil);
}

void Heap::construct(void* raw, Kind as, Cell cell) {
    require_main_thread();
    require(raw != nullptr, "a null pointer where a value is to be made");
    // The hook is cleared before it runs, because it may make values itself and would otherwise
    // start again without end.
    if (interruption) std::exchange(interruption, nullptr)();
    if (is_plain(as)) {
        std::ranges::copy(plain_bytes(cell.value), static_cast<std::byte*>(raw));
        return;
    }
    // What `raw` held before is not looked at. If that was a live handle, its cell stays behind in
    // the map and `require_empty` reports it.
    std::fill_n(static_cast<u64*>(raw), handle_words(as), next_handle_);
    // Numbers are not reused, so a handle kept after its value was destroyed finds nothing instead
    // of a newer value.
    cells_.try_emplace(next_handle_++, as, std::move(cell));
}

Cell Heap::read(const void* live, Kind as) {
    // This returns a copy of the cell, but an Array or Dictionary in it still shares its container
    // with the original.
    if (!is_plain(as) && as != Kind::Object) return at(live, as);
    require(live != nullptr, "a null pointer where a value is expected");
    Cell cell{Value(as)};
    if (as == Kind::Object) {
        // For an Object, `live` holds the object's address and not a handle. The new cell takes a
        // reference of its own, and a null address gives an empty one.
        cell.object = reference(*static_cast<void* const*>(live));
    } else {
        const std::span<std::byte> bytes = plain_bytes(cell.value);
        std::memcpy(bytes.data(), live, bytes.size());
    }
    return cell;
}

Cell& Heap::at(const void* handle, Kind as) {
    require_main_thread();
    require(handle != nullptr, "a null pointer where a value is expected");
    const std::span words(static_cast<const u64*>(handle), handle_words(as));
    const auto found = cells_.find(words.front());
    // The first and last word must agree, so a Variant or packed array of which only the first
    // word was copied is caught.
    require(found != cells_.end() && words.back() == words.front(), "a value that was never made, or is destroyed");
    require(found->second.first == as, "a value of another type");
    return found->second.second;
}

void Heap::destroy(void* live, Kind as) {
    if (is_plain(as)) return;
    at(live, as);
    // The cell leaves the map before it dies. Its container's destructor calls `destroy` for the
    // items, which would otherwise change the map in the middle of an erase.
    const auto released_outside_the_map = cells_.extract(*static_cast<u64*>(live));
}

Cell Heap::from_script(const Value& value) {
    Cell cell{value};
    cell.value.items.clear();
    if (value.kind == Kind::Array || value.kind == Kind::Dictionary) {
        cell.container = std::make_shared<Container>();
        for (const Value& item : value.items) {
            // The items become Variants in the shared container, built depth first, which is why
            // `cell.value` keeps none of its own.
            construct(&cell.container->items.emplace_back(), Kind::Nil, from_script(item));
        }
    }
    return cell;
}

Value Heap::to_script(const Cell& cell) {
    Value value = cell.value;
    if (cell.container) {
        value.keys = cell.container->keys;
        value.element_kind = cell.container->element_kind;
        for (const Slot& item : cell.container->items) {
            value.items.push_back(to_script(at(&item, Kind::Nil)));
            require(value.element_kind == Kind::Nil || value.items.back().kind == value.element_kind,
                    "a stranger in a typed array");
        }
    } else if (cell.object) {
        require(cell.object->postinitialized, "an object that was never told it is complete");
        value.text = cell.object->class_name;
        value.items = cell.object->surface.items;
    }
    // An Object without an address reads as null, as a script would see it.
    return value.kind == Kind::Object && !cell.object ? Value() : value;
}

EngineObject* Heap::make_object(const std::string& class_name, bool counted) {
    // A counted object starts with one reference, which belongs to whoever asked for it.
    auto object = std::make_unique<EngineObject>(class_name, counted, counted ? 1 : 0);
    EngineObject* address = object.get();
    objects_[address] = std::move(object);
    return address;
}

EngineObject& Heap::object_at(void* address) {
    require_main_thread();
    require(objects_.contains(address), "an object that was never made, or is destroyed");
    return *objects_[address];
}

void Heap::destroy_object(void* address) {
    require(object_at(address).references == 0, "an object destroyed while it is referenced");
    objects_.erase(address);
}

std::shared_ptr<EngineObject> Heap::reference(void* address) {
    if (!address) return nullptr;
    // The count must be above zero beforehand. An uncounted object starts at 0, so it cannot be
    // referenced this way.
    require(object_at(address).references++ > 0, "a reference to an object that had none left");
    return {&object_at(address), [this](EngineObject* object) {
                // This runs when the last copy of the pointer goes, so many copies take just one
                // from the count.
                if (--object_at(object).references == 0) destroy_object(object);
            }};
}

void Heap::require_empty() const {
    require(cells_.empty(), fmt::format("{} values were leaked, overwritten or kept too long", cells_.size()));
    require(objects_.empty(), "an object was leaked");
}

void Heap::require_main_thread() const {
    require(std::this_thread::get_id() == main_thread_, "the engine was used from another thread");
}

}  // namespace zav::test
