#pragma once

#include <optional>

#include "support/engine/heap.hpp"

// The stand-in engine's classes. The records are declared here on their own, not taken from the library, so that a
// mistake in the library's cannot cancel out.

namespace zav::test {

struct RegisteredMethod {
    std::string name;
    std::string signature;  // such as "height_at(x: float32, z: float32) -> float32 const"
    std::vector<Kind> parameters;
    std::optional<Kind> result;
    void* userdata;
    void (*call)(void* userdata, void* instance, const void* const* arguments, i64 count, void* result, i32* error);
    void (*ptrcall)(void* userdata, void* instance, const void* const* arguments, void* result);
};

struct ClassRecord {
    u8 is_virtual, is_abstract, is_exposed, is_runtime;
    const void* icon_path;
    std::array<void*, 11> hooks;
    void* (*create)(void* userdata, u8 notify_postinitialize);
    void (*free)(void* userdata, void* instance);
    void* (*recreate)(void* userdata, void* object);
    void* (*get_virtual)(void* userdata, const void* name, u32 hash);
    std::array<void*, 2> more_hooks;
    void* userdata;
};

struct RegisteredClass {
    std::string name;
    std::string base;
    ClassRecord record;
    std::vector<RegisteredMethod> methods;
};

struct ClassDb {
    RegisteredClass& at(std::string_view name);

    std::deque<RegisteredClass> classes;  // in the order of their registration
    bool scene_level = false;             // `Node` and `ArrayMesh` exist
};

/// That of the engine that exists now. Its address is the library's token.
ClassDb& class_db();

/// The part of the interface that deals with classes and objects.
FunctionTable class_functions();

}  // namespace zav::test
