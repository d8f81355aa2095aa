// The stand-in is all that stands between a mistake and a player's crash, so its own checks are tested too.

#include "support/engine/stand_in.hpp"

#include <gtest/gtest.h>

namespace zav::test {
namespace {

/// Calls the interface as a careless library would.
struct Careless {
    // The types of the arguments become the signature that the function is called through, so
    // nothing converts them: a 64-bit length has to be written `i64{0}`, as a plain 0 would go in
    // as an int.
    template <class R = void>
    R call(const char* function, auto... arguments) {
        return reinterpret_cast<R (*)(decltype(arguments)...)>(engine.functions.at(function))(arguments...);
    }

    // A deque keeps its elements in place while it grows at the end, so pointers handed out
    // earlier stay valid.
    Slot* name(const char* text) {
        call("string_name_new_with_utf8_chars", &names.emplace_back(), text);
        return &names.back();
    }

    // Members die in reverse order, so the engine goes last, after the slots that it was given.
    // The first mistake counts on that end, since a leak can only show once nothing more is
    // called.
    StandInEngine engine{false};
    std::deque<Slot> names;
    Slot slot{};
};

TEST(StandInDeathTest, CatchesWhatTheRealEngineWouldNotForgive) {
    const std::pair<void (*)(Careless&), const char*> mistakes[] = {
        {[](Careless& c) { c.call("variant_new_nil", &c.slot); }, "leaked"},
        {[](Careless& c) { c.call("variant_destroy", &c.slot); }, "never made"},
        {[](Careless& c) {
             for (const char* step : {"variant_new_nil", "variant_new_nil", "variant_destroy"}) c.call(step, &c.slot);
         },
         "overwritten"},
        {[](Careless& c) {
             for (const char* step : {"variant_new_nil", "variant_destroy", "variant_destroy"}) c.call(step, &c.slot);
         },
         "is destroyed"},
        {[](Careless& c) { c.call<i64>("string_new_with_utf8_chars_and_len2", &c.slot, nullptr, i64{0}); },
         "a null text"},
        {[](Careless& c) { c.call<void*>("variant_get_ptr_builtin_method", 28, c.name("size"), i64{1}); },
         "wrong hash"},
        {[](Careless& c) { c.call<void*>("classdb_construct_object3", c.name("ArrayMesh")); },
         "before the Scene level"},
        {[](Careless& c) {
             c.call("object_destroy", c.call<void*>("classdb_construct_object3", c.name("RefCounted")));
         },
         "while it is referenced"},
    };
    for (const auto& [mistake, complaint] : mistakes) {
        const auto commit = mistake;
        // The block runs in a child process, which has to die with a matching text on stderr.
        // `careless` is made inside it so that its destructor is watched too.
        EXPECT_DEATH(
            {
                Careless careless;
                commit(careless);
            },
            complaint);
    }
}

}  // namespace
}  // namespace zav::test
