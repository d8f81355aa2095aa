/*
 * Fills the global `api` with function pointers by asking the engine for them by name, and prints
 * errors through it. `load_api` clears the table, then passes a `Loader` to helpers that load one
 * group each; the plain functions come first because later steps use them. Every pointer goes
 * through `require`, so a lookup that fails throws and leaves the table partly filled.
 */
#include "engine/api.hpp"

#include <fmt/format.h>

#include <cstdio>

#include "engine/values.hpp"

namespace zav::engine {
namespace {

// A method's hash stands for its signature.
constexpr i64 RESIZE_HASH = 848867239;
constexpr i64 SIZE_HASH = 3173160232;
constexpr i64 HTML_IS_VALID_HASH = 2942997125;
constexpr i64 HTML_HASH = 2500054655;

// `Function` is deduced from the destination, so the cast relies on the declared type of the
// pointer: a wrong signature in `Api` is not noticed here.
template <class Function>
void require(Function*& function, void* found, std::string_view name) {
    if (!found) throw std::runtime_error(fmt::format("the engine's interface has no `{}`", name));
    function = reinterpret_cast<Function*>(found);
}

class Loader {
public:
    explicit Loader(GetProcAddress get_proc_address) : get_proc_address_(get_proc_address) {}

    void load(auto& function, const std::string& name) const {
        require(function, get_proc_address_(name.c_str()), name);
    }

    /// Asks one of the engine's getters for a function that belongs to `type`.
    template <class... Arguments>
    void load_for(auto& function, const char* getter_name, Type type, Arguments... arguments) const {
        // The getter is found by name first and then asked about the type. Its declared parameters
        // follow from the arguments passed, which therefore need the exact types that the engine
        // expects. On failure the error names the getter and the type number, such as
        // `variant_get_ptr_destructor(4)` for String.
        void* (*getter)(Type, Arguments...) = nullptr;
        load(getter, getter_name);
        require(function, getter(type, arguments...), fmt::format("{}({})", getter_name, static_cast<i32>(type)));
    }

    void load_method(BuiltinMethod& method, Type type, const char* name, i64 hash) const {
        void* (*getter)(Type, const void* name, i64 hash) = nullptr;
        load(getter, "variant_get_ptr_builtin_method");
        const StringName method_name(name);
        require(method, getter(type, &method_name, hash), fmt::format("{}() of type {}", name, static_cast<i32>(type)));
    }

private:
    GetProcAddress get_proc_address_;
};

void load_functions(const Loader& loader) {
// The member's name doubles as the name that is looked up, so renaming a member of `Api` changes
// what the engine is asked for.
#define ZAV_LOAD(name) loader.load(api.name, #name)
    ZAV_LOAD(print_error);
    ZAV_LOAD(variant_new_nil);
    ZAV_LOAD(variant_new_copy);
    ZAV_LOAD(variant_get_type);
    ZAV_LOAD(variant_can_convert_strict);
    ZAV_LOAD(string_new_with_utf8_chars_and_len2);
    ZAV_LOAD(string_to_utf8_chars);
    ZAV_LOAD(string_name_new_with_utf8_chars);
    ZAV_LOAD(array_set_typed);
    ZAV_LOAD(dictionary_operator_index);
    ZAV_LOAD(classdb_construct_object3);
    ZAV_LOAD(classdb_get_method_bind);
    ZAV_LOAD(object_method_bind_ptrcall);
    ZAV_LOAD(object_destroy);
    ZAV_LOAD(object_set_instance);
    ZAV_LOAD(object_set_instance_binding);
    ZAV_LOAD(ref_set_object);
    ZAV_LOAD(classdb_register_extension_class6);
    ZAV_LOAD(classdb_register_extension_class_method);
    ZAV_LOAD(classdb_unregister_extension_class);
#undef ZAV_LOAD
}

void load_conversions(const Loader& loader, Type type) {
    loader.load_for(api.of(type).to_variant, "get_variant_from_type_constructor", type);
    loader.load_for(api.of(type).from_variant, "get_variant_to_type_constructor", type);
}

void load_opaque(const Loader& loader, Type type) {
    load_conversions(loader, type);
    // The last argument picks the constructor: 0 takes no arguments, 1 copies.
    loader.load_for(api.of(type).construct, "variant_get_ptr_constructor", type, 0);
    loader.load_for(api.of(type).copy, "variant_get_ptr_constructor", type, 1);
    loader.load_for(api.of(type).destroy, "variant_get_ptr_destructor", type);
}

void load_array(const Loader& loader, Type type, const std::string& prefix) {
    load_opaque(loader, type);
    loader.load_method(api.of(type).size, type, "size", SIZE_HASH);
    loader.load_method(api.of(type).resize, type, "resize", RESIZE_HASH);
    loader.load(api.of(type).element, prefix + "_operator_index");
    // For Array, `const_element` stays null.
    if (type != Type::Array) loader.load(api.of(type).const_element, prefix + "_operator_index_const");
}

}  // namespace

void load_api(GetProcAddress get_proc_address, void* library) {
    using enum Type;
    const Loader loader(get_proc_address);
    // Sets every other member to null, so nothing from an earlier load survives and `print_error`
    // uses stderr until its pointer is loaded again.
    api = {.library = library};
    load_functions(loader);
    loader.load(api.of(Nil).destroy, "variant_destroy");
    // Has to come before the first `load_method`, whose temporary StringName is destroyed through
    // this pointer.
    loader.load_for(api.of(StringName).destroy, "variant_get_ptr_destructor", StringName);

    // These types only get conversions; their construct, copy and destroy pointers stay null.
    for (const Type type : {Bool, Int, Float, Vector2, Vector2i, Vector3, Color, Object}) {
        load_conversions(loader, type);
    }
    load_opaque(loader, String);
    load_opaque(loader, Dictionary);
    load_array(loader, Array, "array");
    load_array(loader, PackedInt32Array, "packed_int32_array");
    load_array(loader, PackedVector2Array, "packed_vector2_array");
    load_array(loader, PackedVector3Array, "packed_vector3_array");
    load_array(loader, PackedColorArray, "packed_color_array");
    loader.load_method(api.color_html_is_valid, Color, "html_is_valid", HTML_IS_VALID_HASH);
    loader.load_method(api.color_html, Color, "html", HTML_HASH);
}

void print_error(const char* text, std::source_location where) noexcept {
    // The pointer is null if loading failed at or before this function, and that failure still has
    // to be reported somewhere.
    if (api.print_error) {
        api.print_error(text, where.function_name(), where.file_name(), static_cast<i32>(where.line()), false);
    } else {
        std::fprintf(stderr, "%s\n", text);
    }
}

}  // namespace zav::engine
