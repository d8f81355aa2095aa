/*
 * Registers the library's classes when the engine brings a level up and removes them when it goes
 * down. `start_extension` loads the interface, stores the class list and hands the engine two
 * callbacks, `initialize` and `deinitialize`. Both work from the shared `extension`, whose bits
 * record the levels that are up, and both run under `guarded_call`.
 */
#include "engine/extension.hpp"

#include <bitset>

namespace zav::engine {
namespace {

/// The library stays mapped for good, so all of this may go through several lives.
struct Extension {
    std::span<const ClassDescription> classes;
    std::bitset<static_cast<size_t>(Level::Editor) + 1> levels_up;
} extension;

void register_class(const ClassDescription& description) {
    const StringName name(description.name);
    const StringName base(description.base);
    const ClassInfo info{
        .is_exposed = true,
        .is_runtime = true,
        .create = description.create,
        .free = description.free,
        .recreate = description.recreate,
        .get_virtual = [](void*, const void*, u32) -> void* { return nullptr; },
    };
    api.classdb_register_extension_class6(api.library, &name, &base, &info);
    description.register_methods();
}

/// A library that is loaded into a running engine hears nothing of the levels below its minimum, so this catches up
/// on them.
void initialize(void*, Level reached) {
    guarded_call({"extension", "initialize"}, [reached] {
        // With Scene as the minimum, the first call covers Core, Servers and Scene; a later call
        // for Editor adds only Editor.
        for (size_t level = 0; level <= static_cast<size_t>(reached); ++level) {
            if (extension.levels_up.test(level)) continue;
            extension.levels_up.set(level);
            for (const ClassDescription& description : extension.classes) {
                if (description.level == static_cast<Level>(level)) register_class(description);
            }
        }
    });
}

void deinitialize(void*, Level level) {
    guarded_call({"extension", "deinitialize"}, [level] {
        if (!extension.levels_up.test(static_cast<size_t>(level))) return;
        extension.levels_up.reset(static_cast<size_t>(level));
        // Goes backwards so that a class listed after its base is removed before it.
        for (const ClassDescription& description : extension.classes | std::views::reverse) {
            if (description.level != level) continue;
            const StringName name(description.name);
            api.classdb_unregister_extension_class(api.library, &name);
        }
        // Waits for the lowest level, since code of the levels above may still use the cached
        // texts.
        if (level == Level::Core) Constant::release_all();
    });
}

}  // namespace

void attach_instance(void* object, const char* class_name, void* instance) {
    static constexpr BindingCallbacks NO_CALLBACKS{};
    const StringName name(class_name);
    api.object_set_instance(object, &name, instance);
    api.object_set_instance_binding(object, api.library, instance, &NO_CALLBACKS);
}

bool start_extension(GetProcAddress get_proc_address, void* library, Initialization& initialization,
                     std::span<const ClassDescription> classes) noexcept {
    return guarded_call({"extension", "init"}, [&] {
        // If this throws, `initialization` has not been written yet.
        load_api(get_proc_address, library);
        adopt_main_thread();
        // Replaces the whole state, so the level bits start at zero when the library is started
        // again.
        extension = {classes};
        initialization = {Level::Scene, nullptr, initialize, deinitialize};
    });
}

}  // namespace zav::engine
