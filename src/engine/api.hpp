#pragma once

#include <array>
#include <source_location>

#include "engine/abi.hpp"

namespace zav::engine {

/// `self` is null for a static method.
using BuiltinMethod = void (*)(void* self, const void* const* arguments, void* result, i32 count);

// Below, `raw` is memory that the call constructs into. Every other value is a live one.

/// What the engine offers for one type of value. What a type does not have stays null.
struct TypeApi {
    void (*to_variant)(void* raw, const void* value);
    void (*from_variant)(void* raw, const void* variant);
    void (*construct)(void* raw, const void* const* no_arguments);
    void (*copy)(void* raw, const void* const* original);
    void (*destroy)(void* value);
    BuiltinMethod size;
    BuiltinMethod resize;
    void* (*element)(void* array, i64 index);
    const void* (*const_element)(const void* array, i64 index);
};

/// The engine's functions, under the engine's names.
struct Api {
    void* library;

    void (*print_error)(const char* text, const char* function, const char* file, i32 line, Bool8 notify_editor);

    void (*variant_new_nil)(void* raw);
    void (*variant_new_copy)(void* raw, const void* variant);
    Type (*variant_get_type)(const void* variant);
    Bool8 (*variant_can_convert_strict)(Type from, Type to);

    i64 (*string_new_with_utf8_chars_and_len2)(void* raw, const char* text, i64 size);
    i64 (*string_to_utf8_chars)(const void* string, char* out, i64 capacity);
    void (*string_name_new_with_utf8_chars)(void* raw, const char* text);
    void (*array_set_typed)(void* array, Type element, const void* class_name, const void* script);
    void* (*dictionary_operator_index)(void* dictionary, const void* key);
    BuiltinMethod color_html_is_valid;
    BuiltinMethod color_html;

    void* (*classdb_construct_object3)(const void* class_name);
    const void* (*classdb_get_method_bind)(const void* class_name, const void* method, i64 hash);
    void (*object_method_bind_ptrcall)(const void* bind, void* object, const void* const* arguments, void* result);
    void (*object_destroy)(void* object);
    void (*object_set_instance)(void* object, const void* class_name, void* instance);
    void (*object_set_instance_binding)(void* object, void* library, void* binding, const BindingCallbacks* callbacks);
    void (*ref_set_object)(void* slot, void* object);

    void (*classdb_register_extension_class6)(void* library, const void* name, const void* base, const ClassInfo* info);
    void (*classdb_register_extension_class_method)(void* library, const void* class_name, const MethodInfo* info);
    void (*classdb_unregister_extension_class)(void* library, const void* name);

    /// By type number. Under `Type::Nil` is the Variant's own destructor.
    std::array<TypeApi, static_cast<size_t>(Type::PackedColorArray) + 1> types;

    TypeApi& of(Type type) { return types[static_cast<size_t>(type)]; }
};

inline Api api;

/// Fills `api`. Throws an error that names the first function that the engine lacks.
void load_api(GetProcAddress get_proc_address, void* library);

/// An entry in the engine's error output. From any thread.
void print_error(const char* text, std::source_location where = std::source_location::current()) noexcept;

}  // namespace zav::engine
