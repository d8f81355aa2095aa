#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "support/engine/value.hpp"

// The stand-in engine's values and objects. The library holds only handles to them, and every use is checked.

namespace zav::test {

/// Where the real engine would crash or leak, the stand-in ends the process with the reason.
void require(bool condition, std::string_view broken_rule);

using FunctionTable = std::map<std::string, void*, std::less<>>;

/// The address of a lambda without captures.
void* function(auto lambda) {
    return reinterpret_cast<void*>(+lambda);
}

/// Memory for a Variant, and so for any value.
using Slot = std::array<u64, 3>;

struct EngineObject {
    std::string class_name;
    bool counted = false;
    int references = 0;
    bool postinitialized = false;
    std::string extension_class;
    void* instance = nullptr;
    bool bound = false;
    Value surface;
};

/// The Variants in an Array or Dictionary, which its copies share.
struct Container {
    ~Container();

    std::deque<Slot> items;
    std::vector<std::string> keys;
    Kind element_kind = Kind::Nil;
};

/// What a value or a Variant holds.
struct Cell {
    Value value;  // without the items
    std::shared_ptr<Container> container;
    std::shared_ptr<EngineObject> object;  // its copies together count as one reference
};

class Heap {
public:
    /// `as` is the kind of value in memory: `Kind::Nil` for a Variant. Plain kinds are their bytes, the others handles.
    void construct(void* raw, Kind as, Cell cell);
    Cell read(const void* live, Kind as);
    Cell& at(const void* handle, Kind as);
    void destroy(void* live, Kind as);

    Cell from_script(const Value& value);
    Value to_script(const Cell& cell);

    EngineObject* make_object(const std::string& class_name, bool counted);
    EngineObject& object_at(void* address);
    void destroy_object(void* address);

    /// A reference of the engine's own.
    std::shared_ptr<EngineObject> reference(void* address);

    void require_empty() const;

    /// Runs once, when the library next makes a value: as if the engine had called a script in between.
    std::function<void()> interruption;

    /// Makes every `resize` fail.
    bool out_of_memory = false;

private:
    void require_main_thread() const;

    std::thread::id main_thread_ = std::this_thread::get_id();
    std::map<void*, std::unique_ptr<EngineObject>> objects_;
    std::map<u64, std::pair<Kind, Cell>> cells_;
    u64 next_handle_ = 0x5AFE'0000'0001;
};

/// That of the engine that exists now.
Heap& heap();

bool converts_strictly(Kind from, Kind to);
Cell convert(const Cell& cell, Kind to);

/// The part of the interface that deals with values.
FunctionTable value_functions();

}  // namespace zav::test
