/*
 * Hands the engine a compile-time table of the classes that scripts can use; a new class needs its
 * own row there.
 */
#include "client/content.hpp"
#include "client/expedition.hpp"
#include "client/hub.hpp"
#include "engine/extension.hpp"

using namespace zav::client;
using namespace zav::engine;

constexpr ClassDescription CLASSES[] = {
    ClassCallbacks<ZavContent>::describe(),
    ClassCallbacks<ZavExpedition>::describe(),
    ClassCallbacks<ZavHub>::describe(),
};

// C linkage and default visibility keep this name unmangled and exported, so that it can be looked
// up by name.
extern "C" [[gnu::visibility("default")]] Bool8 extension_init(GetProcAddress get_proc_address, void* library,
                                                               Initialization* initialization) {
    return start_extension(get_proc_address, library, *initialization, CLASSES);
}
