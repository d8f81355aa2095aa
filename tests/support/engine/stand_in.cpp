/*
 * Plays the engine's side of a session with the built library. The constructor loads it, makes
 * this engine the running one, and passes the function table to the library's entry. `initialize`
 * then walks the levels up and `deinitialize` walks them down. A test calls methods through
 * `call`, which lays out arguments as the library expects them, by pointer or by Variant, and
 * turns the result back into plain data. `heap()` and `class_db()` go through `running`, so they
 * work only while an engine exists.
 */
#include "support/engine/stand_in.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>

namespace zav::test {
namespace {

// Plain function pointers carry no state, so the functions handed to the library find their engine
// here.
StandInEngine* running = nullptr;

void* get_proc_address(const char* name) {
    const auto found = running->functions.find(name);
    // An unknown name gives null, so the library has to cope with a function that the engine
    // lacks.
    return found == running->functions.end() ? nullptr : found->second;
}

void print_error(const char* text, const char* function, const char* file, i32, u8) {
    require(text && function && file, "a null text in an error");
    std::fprintf(stderr, "ERROR: %s\n", text);
    running->errors.emplace_back(text);
}

/// Engine values that live for one call.
class Temporaries {
public:
    ~Temporaries() {
        // `destroy` checks each handle first, so a called method may replace a value in a slot but
        // must leave a live one there.
        for (auto& [slot, kind] : slots_) heap().destroy(&slot, kind);
    }

    void* add(Kind as, Cell cell) {
        Slot& slot = slots_.emplace_back(Slot{}, as).first;
        heap().construct(&slot, as, std::move(cell));
        return &slot;
    }

private:
    // A deque does not move its elements when it grows, so the pointers that `add` returned stay
    // valid.
    std::deque<std::pair<Slot, Kind>> slots_;
};

}  // namespace

Heap& heap() {
    return running->heap;
}

ClassDb& class_db() {
    return running->class_db;
}

StandInEngine::StandInEngine(bool start, const std::string& library)
    : functions(value_functions()), library_(dlopen(library.c_str(), RTLD_NOW)) {
    if (!library_) throw std::runtime_error(dlerror());
    // This comes after the load has succeeded: a constructor that throws runs no destructor, and
    // `running` would be left pointing at a dead engine.
    require(!std::exchange(running, this), "two engines at once");
    functions.merge(class_functions());
    functions["print_error"] = function(print_error);
    if (!start) return;
    require(enter(), "the library's entry failed");
    initialize();
}

StandInEngine::~StandInEngine() {
    // The callbacks lie in the library, so they must run before it is unloaded. Without a start
    // there is no level to leave, but the checks for leaks still run.
    deinitialize();
    dlclose(library_);
    running = nullptr;
}

bool StandInEngine::enter() {
    const auto extension_init = reinterpret_cast<u8 (*)(decltype(&get_proc_address), void*, Initialization*)>(
        dlsym(library_, "extension_init"));
    require(extension_init != nullptr, "the library has no entry");
    // The address of `class_db` is the token that the library has to hand back. False means that
    // the library refused, which is left to the caller to judge.
    if (!extension_init(get_proc_address, &class_db, &initialization_)) return false;
    // The entry may only fill in the record; classes have to wait for their level.
    require(initialization_.minimum_level == SCENE && class_db.classes.empty(),
            "the entry did more or less than it should");
    return true;
}

void StandInEngine::initialize(int first, int last) {
    for (int level = first; level <= last; ++level) {
        // The flag is set before the callback, so the library can register classes based on `Node`
        // during level 2 but not during 0 or 1.
        class_db.scene_level = level >= SCENE;
        initialization_.initialize(initialization_.userdata, level);
    }
    level_ = last;
}

void StandInEngine::deinitialize() {
    // The loop goes down to Core even if `initialize` began at Scene. It ends with `level_` at -1,
    // so a second call runs no callbacks.
    for (; level_ >= CORE; --level_) {
        initialization_.deinitialize(initialization_.userdata, level_);
        // After level 3 the scene classes still exist; after level 2 they are gone, and no class
        // based on `Node` may be left.
        class_db.scene_level = level_ > SCENE;
        const bool has_nodes = std::ranges::count(class_db.classes, "Node", &RegisteredClass::base) > 0;
        require(class_db.scene_level || !has_nodes, "a class outlived its base");
    }
    require(class_db.classes.empty(), "a class outlived the last level");
    heap.require_empty();
}

Value StandInEngine::call(std::string_view class_name, void* instance, std::string_view name,
                          const std::vector<Value>& arguments) {
    const std::vector<RegisteredMethod>& methods = class_db.at(class_name).methods;
    const auto method = std::ranges::find(methods, name, &RegisteredMethod::name);
    require(method != methods.end(), "a method that is not registered");
    return entry == Entry::Pointer ? call_by_pointer(*method, instance, arguments)
                                   : call_by_variant(*method, instance, arguments);
}

Value StandInEngine::call_by_pointer(const RegisteredMethod& method, void* instance,
                                     const std::vector<Value>& arguments) {
    require(arguments.size() == method.parameters.size(), "a call that would not compile");
    // The hook is set aside while the arguments are made, since `construct` would run it for them.
    // Put back just before the call, it waits for the first value the library makes.
    const auto interruption = std::exchange(heap.interruption, nullptr);
    Temporaries temporaries;
    std::vector<const void*> slots;
    for (const Kind kind : method.parameters) {
        // `slots.size()` is the index of the current parameter: with two slots filled, the third
        // argument is next. The caller converts here, because a pointer call tells the method
        // nothing about types.
        slots.push_back(temporaries.add(kind, convert(heap.from_script(arguments[slots.size()]), kind)));
    }
    // The result slot holds a valid default before the call, so the method assigns to a live value
    // and not to raw memory.
    void* result = method.result ? temporaries.add(*method.result, heap.from_script(Value(*method.result))) : nullptr;

    heap.interruption = interruption;
    method.ptrcall(method.userdata, instance, slots.data(), result);
    if (!result) return {};
    // An Object's slot holds a handle here, whereas `read` would take its word for an object's
    // address.
    return heap.to_script(method.result == Kind::Object ? heap.at(result, Kind::Object)
                                                        : heap.read(result, *method.result));
}

Value StandInEngine::call_by_variant(const RegisteredMethod& method, void* instance,
                                     const std::vector<Value>& arguments) {
    const auto interruption = std::exchange(heap.interruption, nullptr);
    Temporaries temporaries;
    std::vector<const void*> variants;
    // Neither the count nor the types are checked or converted, so the library has to do both
    // itself.
    for (const Value& argument : arguments) variants.push_back(temporaries.add(Kind::Nil, heap.from_script(argument)));
    void* result = temporaries.add(Kind::Nil, {});
    // The -1s show whether the library writes all three fields, on failure, rather than counting
    // on zeros.
    std::array<i32, 3> error = {-1, -1, -1};

    heap.interruption = interruption;
    method.call(method.userdata, instance, variants.data(), std::ssize(variants), result, error.data());
    Value value = heap.to_script(heap.at(result, Kind::Nil));
    if (error[0] == 0) return value;
    // A failure must also leave the result null.
    require(error == std::array{1337, 0, 0} && value.kind == Kind::Nil, "a failure reported in another way");
    throw CallFailed();
}

ScriptObject::ScriptObject(StandInEngine& engine, std::string class_name, bool notify)
    : engine_(engine), class_name_(std::move(class_name)) {
    const ClassRecord& record = engine.class_db.at(class_name_).record;
    // `object_at` aborts if the library returns an address that the engine did not make.
    object_ = &engine.heap.object_at(record.create(record.userdata, notify));
    require(object_->extension_class == class_name_ && object_->bound, "an object without its instance");
    require(object_->postinitialized == notify, "a notification that was not asked for, or none where it was");
    require(object_->references == (object_->counted ? 1 : 0), "a wrong reference count");
    Temporaries temporaries;
    const void* name = temporaries.add(Kind::StringName, {{"_process", Kind::StringName}});
    // Asking for an unknown name must give null.
    require(!record.get_virtual(record.userdata, name, 0), "a virtual method that no class has");
}

void ScriptObject::recreate() {
    const ClassRecord& record = engine_.class_db.at(class_name_).record;
    // The instance is cleared here, so the comparison below proves that the library has set the
    // new one and not merely returned it.
    record.free(record.userdata, std::exchange(object_->instance, nullptr));
    object_->bound = false;
    void* instance = record.recreate(record.userdata, object_);
    require(instance && instance == object_->instance && object_->bound, "an object without its instance");
}

void ScriptObject::free() {
    // The destructor calls this again after an explicit `free`, which then does nothing.
    if (!object_) return;
    const ClassRecord& record = engine_.class_db.at(class_name_).record;
    record.free(record.userdata, object_->instance);
    // `counted` is 1 or 0, so this gives up the script's own reference, if there is one.
    // `destroy_object` aborts if anyone still holds another.
    object_->references -= object_->counted;
    engine_.heap.destroy_object(std::exchange(object_, nullptr));
}

}  // namespace zav::test
