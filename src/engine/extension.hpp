#pragma once

#include <memory>
#include <span>

#include "engine/methods.hpp"
#include "engine/object.hpp"

namespace zav::engine {

struct ClassDescription {
    const char* name;
    const char* base;
    Level level;
    void* (*create)(void* userdata, Bool8 notify);
    void* (*recreate)(void* userdata, void* object);
    void (*free)(void* userdata, void* instance);
    void (*register_methods)();
};

/// Makes `instance` what the engine hands to the object's methods, and to `free` in the end.
void attach_instance(void* object, const char* class_name, void* instance);

/// `T` has the constants `CLASS_NAME`, `BASE_CLASS` and `LEVEL`, and a static `register_methods(Methods<T>)`.
template <class T>
class ClassCallbacks {
public:
    static constexpr ClassDescription describe() {
        return {
            T::CLASS_NAME, T::BASE_CLASS, T::LEVEL, create, recreate, free, [] { T::register_methods(Methods<T>()); }};
    }

private:
    static void* create(void*, Bool8 notify) {
        void* object = nullptr;
        guarded_call({T::CLASS_NAME, "new"}, [&] {
            auto instance = std::make_unique<Instance<T>>();
            object = construct_object(T::BASE_CLASS);
            attach_instance(object, T::CLASS_NAME, instance.release());
            if (notify) notify_postinitialize(object);
        });
        return object;
    }

    static void* recreate(void*, void* object) {
        void* instance = nullptr;
        guarded_call({T::CLASS_NAME, "new"}, [&] {
            instance = new Instance<T>;
            attach_instance(object, T::CLASS_NAME, instance);
        });
        return instance;
    }

    static void free(void*, void* instance) { Instance<T>::destroy(static_cast<Instance<T>*>(instance)); }
};

/// All that a library's entry has to do. `classes` are registered when the engine reaches their level, and have to
/// stay valid. False, with an error printed, if the engine lacks something that we need.
bool start_extension(GetProcAddress get_proc_address, void* library, Initialization& initialization,
                     std::span<const ClassDescription> classes) noexcept;

}  // namespace zav::engine
