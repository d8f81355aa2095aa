#pragma once

#include "base/record.hpp"
#include "support/engine/class_db.hpp"

namespace zav::test {

/// The engine's two ways into a method: scripts with static types take the first.
enum class Entry { Pointer, Variant };
constexpr auto enum_texts(Entry) {
    return texts("pointer", "variant");
}

/// Loads the built library as the engine would, and serves it the engine's interface and no more. Only one exists
/// at a time. When it ends, everything that the library made has to be gone.
class StandInEngine {
public:
    static constexpr int CORE = 0;
    static constexpr int SCENE = 2;
    static constexpr int EDITOR = 3;

    /// Without `start` it only loads the library.
    explicit StandInEngine(bool start = true, const std::string& library = ZAV_LIBRARY);
    StandInEngine(const StandInEngine&) = delete;
    ~StandInEngine();

    /// Calls the library's entry.
    bool enter();

    /// A game starts at Core; a running engine loads a library at Scene; only the editor goes beyond that.
    void initialize(int first = CORE, int last = SCENE);
    void deinitialize();

    /// Throws `CallFailed` if the method reports failure, which only `Entry::Variant` can.
    Value call(std::string_view class_name, void* instance, std::string_view method,
               const std::vector<Value>& arguments);

    Value call_static(std::string_view class_name, std::string_view method, const auto&... arguments) {
        return call(class_name, nullptr, method, {Value(arguments)...});
    }

    Entry entry = Entry::Pointer;
    FunctionTable functions;
    std::vector<std::string> errors;  // what the library has printed
    Heap heap;
    ClassDb class_db;

private:
    struct Initialization {
        i32 minimum_level;
        void* userdata;
        void (*initialize)(void* userdata, i32 level);
        void (*deinitialize)(void* userdata, i32 level);
    };

    Value call_by_pointer(const RegisteredMethod& method, void* instance, const std::vector<Value>& arguments);
    Value call_by_variant(const RegisteredMethod& method, void* instance, const std::vector<Value>& arguments);

    void* library_;
    Initialization initialization_{};
    int level_ = -1;  // the highest that is initialised
};

struct CallFailed : std::exception {};

/// An object of one of the library's classes, as a script holds it.
class ScriptObject {
public:
    ScriptObject(StandInEngine& engine, std::string class_name, bool notify = true);
    ScriptObject(const ScriptObject&) = delete;
    ~ScriptObject() { free(); }

    Value call(std::string_view method, const auto&... arguments) {
        return engine_.call(class_name_, object_->instance, method, {Value(arguments)...});
    }

    /// As when the engine reloads the library: the object stays, its instance is new.
    void recreate();
    void free();

    void* instance() const { return object_->instance; }

private:
    StandInEngine& engine_;
    std::string class_name_;
    EngineObject* object_;
};

}  // namespace zav::test
