#pragma once

#include "engine/values.hpp"

namespace zav::engine {

/// A new object of one of the engine's classes; throws if there is none. If the class is reference-counted, the
/// caller owns the one reference.
void* construct_object(const char* class_name);

/// Tells a new object that it is complete.
void notify_postinitialize(void* object);

/// One reference to an `ArrayMesh`, or none. Its address is that of the object pointer, as the engine expects.
class ArrayMesh {
public:
    static constexpr Type TYPE = Type::Object;
    static constexpr Hint HINT = Hint::ResourceType;
    static constexpr const char* HINT_STRING = "ArrayMesh";

    struct Surface {
        PackedVector3Array positions;
        PackedVector3Array normals;
        PackedVector2Array uvs;
        PackedColorArray colors;
        PackedInt32Array indices;
    };

    ArrayMesh() = default;

    /// A mesh of one surface of indexed triangles.
    explicit ArrayMesh(const Surface& surface);

    ArrayMesh(ArrayMesh&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~ArrayMesh();

    explicit operator bool() const { return object_ != nullptr; }

    /// `slot` takes a reference of its own.
    void move_into(void* slot) && { api.ref_set_object(slot, object_); }

private:
    void* object_ = nullptr;
};

}  // namespace zav::engine
