#pragma once

#include "base/types.hpp"

// The numbers and records of Godot 4.7's extension interface that this library uses, for Linux on x86-64.

namespace zav::engine {

using Bool8 = u8;

enum class Type : i32 {
    Nil = 0,  // as a declared type: any Variant
    Bool = 1,
    Int = 2,
    Float = 3,
    String = 4,
    Vector2 = 5,
    Vector2i = 6,
    Vector3 = 9,
    Color = 20,
    StringName = 21,
    Object = 24,
    Dictionary = 27,
    Array = 28,
    PackedInt32Array = 30,
    PackedVector2Array = 35,
    PackedVector3Array = 36,
    PackedColorArray = 37,
};

enum class Level : i32 { Core, Servers, Scene, Editor };

enum class Metadata : i32 { None = 0, Int64 = 4, Float = 9, Double = 10 };

enum class MethodFlags : u32 { Normal = 1, Const = 1 | 4, Static = 1 | 32 };

enum class Hint : u32 { None = 0, ResourceType = 17, ArrayType = 31 };

constexpr u32 USAGE_DEFAULT = 6;
constexpr u32 USAGE_NIL_IS_VARIANT = 1 << 17;

using GetProcAddress = void* (*)(const char* name);

struct Initialization {
    Level minimum_level;
    void* userdata;
    void (*initialize)(void* userdata, Level level);
    void (*deinitialize)(void* userdata, Level level);
};

struct CallError {
    i32 error;
    i32 argument;
    i32 expected;
};

/// For scripts without static types. `result` arrives as a live nil.
using VariantCall = void (*)(void* userdata, void* instance, const void* const* arguments, i64 count, void* result,
                             CallError* error);

/// For scripts with static types. `result` holds a live value of the result's type.
using PointerCall = void (*)(void* userdata, void* instance, const void* const* arguments, void* result);

struct ClassInfo {
    Bool8 is_virtual;
    Bool8 is_abstract;
    Bool8 is_exposed;
    Bool8 is_runtime;  // its instances do not run in the editor
    const void* icon_path;
    void* unused_hooks[11];
    void* (*create)(void* userdata, Bool8 notify_postinitialize);
    void (*free)(void* userdata, void* instance);
    void* (*recreate)(void* userdata, void* object);
    void* (*get_virtual)(void* userdata, const void* name, u32 hash);
    void* unused_virtual_hooks[2];
    void* userdata;
};

struct PropertyInfo {
    Type type;
    const void* name;
    const void* class_name;
    Hint hint;
    const void* hint_string;
    u32 usage;
};

struct MethodInfo {
    const void* name;
    void* userdata;
    VariantCall call;
    PointerCall ptrcall;
    MethodFlags flags;
    Bool8 has_result;
    const PropertyInfo* result;
    Metadata result_metadata;
    u32 argument_count;
    const PropertyInfo* arguments;
    const Metadata* argument_metadata;
    u32 default_count;
    const void* defaults;
};

struct BindingCallbacks {
    void* create;
    void* free;
    void* reference;
};

static_assert(sizeof(Initialization) == 32 && sizeof(ClassInfo) == 160);
static_assert(sizeof(PropertyInfo) == 48 && sizeof(MethodInfo) == 88);

}  // namespace zav::engine
