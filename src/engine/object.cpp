#include "engine/object.hpp"

#include <fmt/format.h>

namespace zav::engine {
namespace {

struct EngineMethod {
    const char* class_name;
    const char* name;
    i64 hash;
};

constexpr EngineMethod NOTIFICATION{"Object", "notification", 4023243586};
constexpr EngineMethod UNREFERENCE{"RefCounted", "unreference", 2240911060};
constexpr EngineMethod ADD_SURFACE{"ArrayMesh", "add_surface_from_arrays", 1796411378};

/// Looks the method up anew each time: these calls are rare, and `ArrayMesh` does not exist yet when we are loaded.
bool try_call(const EngineMethod& method, void* object, void* result, const auto&... arguments) {
    const StringName class_name(method.class_name);
    const StringName name(method.name);
    const void* bind = api.classdb_get_method_bind(&class_name, &name, method.hash);
    const void* addresses[] = {&arguments..., nullptr};
    if (bind) api.object_method_bind_ptrcall(bind, object, addresses, result);
    return bind != nullptr;
}

void call(const EngineMethod& method, void* object, const auto&... arguments) {
    if (!try_call(method, object, nullptr, arguments...)) {
        throw std::runtime_error(fmt::format("the engine has no {}.{}", method.class_name, method.name));
    }
}

}  // namespace

void* construct_object(const char* class_name) {
    const StringName name(class_name);
    void* object = api.classdb_construct_object3(&name);
    if (!object) throw std::runtime_error(fmt::format("the engine cannot make a {}", class_name));
    return object;
}

void notify_postinitialize(void* object) {
    constexpr i64 POSTINITIALIZE = 0;
    constexpr Bool8 REVERSED = false;
    call(NOTIFICATION, object, POSTINITIALIZE, REVERSED);
}

// Delegating first makes the destructor run if the rest throws.
ArrayMesh::ArrayMesh(const Surface& surface) : ArrayMesh() {
    enum Slot : size_t { Positions = 0, Normals = 1, Colors = 3, Uvs = 4, Indices = 12, SlotCount };
    constexpr i64 TRIANGLES = 3;
    constexpr i64 NO_FLAGS = 0;

    Array arrays(size_t{SlotCount});
    arrays.set(Positions, surface.positions);
    arrays.set(Normals, surface.normals);
    arrays.set(Uvs, surface.uvs);
    arrays.set(Colors, surface.colors);
    arrays.set(Indices, surface.indices);
    const Array no_blend_shapes;
    const Dictionary no_lods;

    object_ = construct_object("ArrayMesh");
    notify_postinitialize(object_);
    call(ADD_SURFACE, object_, TRIANGLES, arrays, no_blend_shapes, no_lods, NO_FLAGS);
}

ArrayMesh::~ArrayMesh() {
    Bool8 was_last = false;
    if (object_) try_call(UNREFERENCE, object_, &was_last);
    if (was_last) api.object_destroy(object_);
}

}  // namespace zav::engine
