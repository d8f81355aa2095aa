#include "engine/marshal.hpp"

#include <fmt/format.h>

namespace zav::engine {
namespace {

std::string_view parameter_type_name(Type type) {
    switch (type) {
        case Type::Bool: return "bool";
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::String: return "String";
        case Type::PackedVector2Array: return "PackedVector2Array";
        default: return "another type";
    }
}

}  // namespace

void require_argument_count(i64 given, size_t wanted) {
    if (std::cmp_equal(given, wanted)) return;
    throw std::invalid_argument(fmt::format("the method has {} parameters but was given {} arguments", wanted, given));
}

void require_convertible(const void* variant, Type wanted, size_t position) {
    const Type given = api.variant_get_type(variant);
    if (given == wanted || api.variant_can_convert_strict(given, wanted)) return;
    throw std::invalid_argument(fmt::format("parameter {} needs {}\na Variant of type {} does not convert to it",
                                            position, parameter_type_name(wanted), static_cast<i32>(given)));
}

}  // namespace zav::engine
