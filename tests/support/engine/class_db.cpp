/*
 * Plays the engine's class database and object functions for an extension under test.
 * class_functions hands out a table of names and functions, and the extension calls these through
 * raw pointers. Each call is checked with require, and what it registers or changes is kept in
 * class_db() or on the heap's objects for later calls and for tests to look at. A class has to be
 * registered before its methods, and an object constructed before it gets its instance.
 */
#include "support/engine/class_db.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace zav::test {
namespace {

using Arguments = const void* const*;
using Bind = void (*)(EngineObject& object, Arguments arguments, void* result);

// The caller's memory is read through this layout, so the order and width of the fields are part
// of the interface. The assertion below the records catches a change in size, but not two fields
// of equal size that trade places.
struct PropertyRecord {
    Kind kind;
    const void* name;
    const void* class_name;
    u32 hint;
    const void* hint_string;
    u32 usage;
};

struct MethodRecord {
    const void* name;
    void* userdata;
    decltype(RegisteredMethod::call) call;
    decltype(RegisteredMethod::ptrcall) ptrcall;
    u32 flags;
    u8 has_result;
    const PropertyRecord* result;
    i32 result_metadata;
    u32 argument_count;
    const PropertyRecord* arguments;
    const i32* argument_metadata;
    u32 default_count;
    const void* defaults;
};

static_assert(sizeof(ClassRecord) == 160 && sizeof(PropertyRecord) == 48 && sizeof(MethodRecord) == 88);

std::string name_at(const void* string_name) {
    return heap().at(string_name, Kind::StringName).value.text;
}

void require_token(void* library) {
    // The token is nothing but the address of the one class database.
    require(library == &class_db(), "a wrong library token");
}

void require_class(const std::string& name) {
    // Only these four engine classes exist here. A class of the extension cannot serve as the base
    // of another, since register_class sends the base through this check too.
    require(name == "Object" || name == "RefCounted" || name == "Node" || name == "ArrayMesh", "an unknown class");
    require(name == "Object" || name == "RefCounted" || class_db().scene_level, "a scene class before the Scene level");
}

// Checks that usage, hint, class name and metadata agree with the kind, then returns the type as
// text for the signature. An object gives its class name. Other kinds give their name, a width if
// they are numbers, and the hint in brackets if there is one.
std::string declared_type(const PropertyRecord& property, i32 metadata) {
    const std::string hint = heap().at(property.hint_string, Kind::String).value.text;
    const bool object = property.kind == Kind::Object;
    require(property.usage == (property.kind == Kind::Nil ? 131078 : 6), "a wrong usage");
    require(property.hint == (object ? 17 : hint.empty() ? 0 : 31), "a wrong hint");
    require(name_at(property.class_name) == (object ? hint : ""), "a wrong class name");
    const std::map<i32, std::string> widths = {{0, ""}, {4, "64"}, {9, "32"}, {10, "64"}};
    // Metadata 4 must come with an integer and 9 or more with a float, in both directions. A
    // number that slips through, such as 1 on a string, is missing from widths, and its at()
    // throws.
    require((metadata == 4) == (property.kind == Kind::Int) && (metadata >= 9) == (property.kind == Kind::Float),
            "wrong metadata");
    return object ? hint : name_of(property.kind) + widths.at(metadata) + (hint.empty() ? "" : "[" + hint + "]");
}

// Copies what the record points at into a RegisteredMethod, with the callbacks for later calls and
// a readable signature that tests can compare. Default values are not supported, so a method that
// has any is refused.
void register_method(void* library, const void* class_name, const MethodRecord* record) {
    require_token(library);
    require(record->call && record->ptrcall && record->default_count == 0, "an incomplete method");
    RegisteredMethod method{
        .name = name_at(record->name), .userdata = record->userdata, .call = record->call, .ptrcall = record->ptrcall};
    std::vector<std::string> parameters;
    for (u32 i = 0; i < record->argument_count; ++i) {
        const PropertyRecord& parameter = record->arguments[i];
        method.parameters.push_back(parameter.kind);
        parameters.push_back(name_at(parameter.name) + ": " + declared_type(parameter, record->argument_metadata[i]));
    }
    method.signature = fmt::format("{}({})", method.name, fmt::join(parameters, ", "));
    if (record->has_result) {
        method.result = record->result->kind;
        // The name of the result stands right before its type with nothing in between, so a result
        // that was given a name by mistake shows in the signature.
        method.signature +=
            " -> " + name_at(record->result->name) + declared_type(*record->result, record->result_metadata);
    }
    // Flags other than these three sets make at() throw.
    method.signature += std::map<u32, std::string>{{1, ""}, {5, " const"}, {33, " static"}}.at(record->flags);
    // ClassDb::at fails for a class that is not registered yet, which enforces the order of the
    // two calls.
    class_db().at(name_at(class_name)).methods.push_back(std::move(method));
}

void register_class(void* library, const void* name, const void* base, const ClassRecord* record) {
    require_token(library);
    require_class(name_at(base));
    require(std::ranges::count(class_db().classes, name_at(name), &RegisteredClass::name) == 0,
            "a class registered twice");
    require(record->create && record->free && record->recreate && record->get_virtual, "a class without its callbacks");
    // The hooks are compared with an empty value of their own type, so a callback set in any of
    // them is refused.
    require(!record->icon_path && record->hooks == decltype(record->hooks){} &&
                record->more_hooks == decltype(record->more_hooks){},
            "an unknown hook");
    require(!record->is_virtual && !record->is_abstract && record->is_exposed && record->is_runtime,
            "a wrong kind of class");
    class_db().classes.push_back({name_at(name), name_at(base), *record});
}

void unregister_class(void* library, const void* name) {
    require_token(library);
    const auto named = [&](const RegisteredClass& each) { return each.name == name_at(name); };
    // erase_if returns how many entries went, so a second removal of the same class fails here.
    require(std::erase_if(class_db().classes, named) == 1, "a class that is not registered");
}

void notification(EngineObject& object, Arguments arguments, void*) {
    require(
        heap().read(arguments[0], Kind::Int).value.integer == 0 && !heap().read(arguments[1], Kind::Bool).value.integer,
        "an unknown notification");
    // exchange sets the mark and returns the old one, so the first call passes and a second one
    // fails.
    require(!std::exchange(object.postinitialized, true), "an object initialised twice");
}

void unreference(EngineObject& object, Arguments, void* result) {
    require(object.counted && object.references > 0, "a reference dropped that was not held");
    // Reports whether the last reference went, but destroys nothing. Freeing the object is a
    // separate call to object_destroy.
    heap().construct(result, Kind::Bool, {--object.references == 0});
}

// Accepts a mesh surface only in the one form expected here: plain triangles without extra shapes,
// options or flags. The surface stays on the mesh object for tests to inspect.
void add_surface(EngineObject& mesh, Arguments arguments, void*) {
    const auto argument = [&](size_t index, Kind kind) {
        return heap().to_script(heap().read(arguments[index], kind));
    };
    require(mesh.class_name == "ArrayMesh" && mesh.postinitialized, "a surface on what is no finished mesh");
    require(argument(0, Kind::Int).integer == 3 && argument(2, Kind::Array).items.empty() &&
                argument(3, Kind::Dictionary).items.empty() && argument(4, Kind::Int).integer == 0,
            "a surface of anything but plain triangles");
    mesh.surface = argument(1, Kind::Array);

    const std::vector<Value>& arrays = mesh.surface.items;
    // The outer array must have exactly 13 places, filled at 0, 1, 3, 4 and 12 and Nil elsewhere.
    // An array in a neighbouring place fails the comparison.
    std::vector<Kind> kinds(13, Kind::Nil);
    kinds[0] = kinds[1] = Kind::PackedVector3Array;
    kinds[3] = Kind::PackedColorArray;
    kinds[4] = Kind::PackedVector2Array;
    kinds[12] = Kind::PackedInt32Array;
    require(std::ranges::equal(arrays, kinds, {}, &Value::kind), "surface arrays in the wrong places");
    // The first array sets the number of vertices and the others must match. For 3 vertices that
    // is 9 floats in each of the first two, 12 for the colours and 6 for the pairs.
    const size_t vertices = arrays[0].floats.size() / 3;
    require(arrays[1].floats.size() == 3 * vertices && arrays[3].floats.size() == 4 * vertices &&
                arrays[4].floats.size() == 2 * vertices,
            "surface arrays of different lengths");
    // The index is taken as size_t, so a negative one turns into a huge number and fails the same
    // comparison.
    require(std::ranges::all_of(arrays[12].ints, [&](size_t index) { return index < vertices; }),
            "an index without a vertex");
}

// Class, method and hash together form the key, so a right name with a wrong hash is not found.
// Nor is an inherited method: notification has to be asked for on Object, not on ArrayMesh. The
// function pointer returned is the caller's handle for the method.
Bind method_bind(const void* class_name, const void* method, i64 hash) {
    require_class(name_at(class_name));
    const std::map<std::string, Bind> binds = {{"Object.notification 4023243586", notification},
                                               {"RefCounted.unreference 2240911060", unreference},
                                               {"ArrayMesh.add_surface_from_arrays 1796411378", add_surface}};
    const auto found = binds.find(fmt::format("{}.{} {}", name_at(class_name), name_at(method), hash));
    require(found != binds.end(), "an unknown method, or a wrong hash");
    return found->second;
}

void* construct_object(const void* class_name) {
    const std::string name = name_at(class_name);
    require_class(name);
    // The flag marks the object as reference-counted, and unreference refuses objects without it.
    return heap().make_object(name, name == "RefCounted" || name == "ArrayMesh");
}

void set_instance(void* address, const void* class_name, void* instance) {
    EngineObject& object = heap().object_at(address);
    require(instance && !object.instance, "a missing or second instance");
    // The object must have been constructed as the registered base of the class, for instance a
    // Node for a class that extends Node.
    require(class_db().at(name_at(class_name)).base == object.class_name, "an instance on an object of another class");
    object.extension_class = name_at(class_name);
    object.instance = instance;
}

void set_instance_binding(void* object, void* library, void*, const std::array<void*, 3>* callbacks) {
    require_token(library);
    // Missing callbacks end the test before the mark is set, so only a complete binding counts as
    // the first.
    require(callbacks && !std::exchange(heap().object_at(object).bound, true),
            "a binding without callbacks, or a second one");
}

}  // namespace

RegisteredClass& ClassDb::at(std::string_view name) {
    const auto found = std::ranges::find(classes, name, &RegisteredClass::name);
    require(found != classes.end(), "a class that is not registered");
    return *found;
}

FunctionTable class_functions() {
    return {
        {"classdb_register_extension_class6", function(register_class)},
        {"classdb_register_extension_class_method", function(register_method)},
        {"classdb_unregister_extension_class", function(unregister_class)},
        {"classdb_get_method_bind", function(method_bind)},
        {"classdb_construct_object3", function(construct_object)},
        {"object_method_bind_ptrcall", function([](Bind bind, void* object, Arguments arguments, void* result) {
             // The handle is a function from method_bind and is called directly. object_at first
             // turns the raw address into the heap's record of the object.
             bind(heap().object_at(object), arguments, result);
         })},
        {"object_destroy", function([](void* object) { heap().destroy_object(object); })},
        {"object_set_instance", function(set_instance)},
        {"object_set_instance_binding", function(set_instance_binding)},
        {"ref_set_object",
         function([](void* slot, void* object) { heap().at(slot, Kind::Object).object = heap().reference(object); })},
    };
}

}  // namespace zav::test
