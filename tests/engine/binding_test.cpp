/*
 * Drives the extension through a simulated engine: loading and unloading it, then calling its
 * classes with right and wrong arguments, from inside other calls, without memory and from another
 * thread. The Dispatch tests share a fixture with one ZavHub object and the engine's Variant
 * entry. Two hooks on the engine's heap steer them: interruption runs code in the middle of a
 * call, and out_of_memory makes an allocation fail. Faults are read from engine.errors, mostly as
 * a complete list, so that an extra message fails a test as well.
 */
#include <gmock/gmock.h>

#include "support/engine/stand_in.hpp"

namespace zav::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::vector<std::string> class_names(const StandInEngine& engine) {
    std::vector<std::string> names;
    for (const RegisteredClass& each : engine.class_db.classes) names.push_back(each.name + " extends " + each.base);
    return names;
}

TEST(Lifecycle, RunsAgainAndAgainFromEitherLevel) {
    StandInEngine engine(false);
    // Each round gives the first and last level to initialize. The second starts at SCENE and must
    // still register the same three classes, and the third initializes again without a new
    // enter().
    for (const auto& [enter_anew, first, last] : {std::tuple(true, engine.CORE, engine.SCENE),
                                                  {true, engine.SCENE, engine.EDITOR},
                                                  {false, engine.CORE, engine.SCENE}}) {
        ASSERT_TRUE(!enter_anew || engine.enter());
        engine.initialize(first, last);
        EXPECT_THAT(class_names(engine),
                    ElementsAre("ZavContent extends RefCounted", "ZavExpedition extends Node", "ZavHub extends Node"));
        // The object is a temporary, so it is gone before deinitialize() runs.
        EXPECT_EQ(ScriptObject(engine, "ZavContent", enter_anew).call("item", "?").show(),
                  "{id: '?', name: '?', kind: 'unknown'}");
        engine.deinitialize();
    }
    EXPECT_THAT(engine.errors, IsEmpty());
}

TEST(Lifecycle, TheEntryNamesAFunctionThatTheEngineLacks) {
    StandInEngine engine(false);
    // A copy, because each round takes one function out of engine.functions and the next restores
    // them all from here.
    const FunctionTable all = engine.functions;
    for (const auto& [name, address] : all) {
        engine.functions = all;
        engine.functions.erase(name);
        EXPECT_FALSE(engine.enter()) << name;
        if (name == "print_error") continue;  // that one goes to the standard error stream
        // With its backticks the name cannot match as part of a longer one. The exchange empties
        // the errors for the next round.
        EXPECT_THAT(std::exchange(engine.errors, {}), ElementsAre(HasSubstr("`" + name + "`")));
    }
}

class Dispatch : public testing::Test {
protected:
    // Runs after hub has been built, so the setting applies to the calls that the tests make.
    Dispatch() { engine.entry = Entry::Variant; }

    StandInEngine engine;
    ScriptObject hub{engine, "ZavHub"};
};

TEST_F(Dispatch, ARecreatedInstanceStartsAfresh) {
    // Empty arguments make start fail, which leaves a message for last_error.
    hub.call("start", "", "", "");
    EXPECT_NE(hub.call("last_error").text, "");
    hub.recreate();
    EXPECT_EQ(hub.call("last_error").text, "");
}

TEST_F(Dispatch, WrongArgumentsFailBeforeTheBodyRuns) {
    EXPECT_THROW(hub.call("start", "a", "b"), CallFailed);
    EXPECT_THROW(hub.call("leave", 1), CallFailed);
    // Both 7 and the empty Value are wrong, but only the first is reported, as parameter 1 since
    // they count from 0.
    EXPECT_THROW(hub.call("start", "a", 7, Value()), CallFailed);
    EXPECT_THROW(engine.call_static("ZavHub", "leave"), CallFailed);
    EXPECT_THAT(engine.errors,
                ElementsAre(AllOf(HasSubstr("ZavHub::start()"), HasSubstr("3 parameters but was given 2")),
                            HasSubstr("0 parameters but was given 1"), HasSubstr("parameter 1 needs String"),
                            HasSubstr("without an instance")));
    // A start that ran and failed would have left a message here, so an empty one shows that the
    // body was not reached.
    EXPECT_EQ(hub.call("last_error").text, "");
}

// An argument of another type, which the engine converts, answers as the parameter's own type would. The answers come
// from the shipped content, so that a content release changes none of them.
TEST_F(Dispatch, ArgumentsAreConvertedAsTheEngineAllows) {
    Value frames(Kind::Array);
    frames.items = {Value(Kind::Vector2, {1, 1})};
    const std::tuple<const char*, const char*, std::vector<Value>, std::vector<Value>> cases[] = {
        {"ZavContent", "beacon_radius", {100}, {100.0}},
        {"ZavContent", "lantern_tier", {1.9}, {1}},  // cut, not rounded
        {"ZavContent", "anchor_name", {Value("tuz_aynasi", Kind::StringName)}, {"tuz_aynasi"}},
        {"ZavExpedition", "voice_frame_level", {frames, true}, {Value(Kind::PackedVector2Array, {1, 1}), 1.0}},
    };
    ASSERT_NE(engine.call_static("ZavContent", "lantern_tier", 1).show(),
              engine.call_static("ZavContent", "lantern_tier", 2).show())
        << "with two equal tiers, rounding would pass for cutting";
    // Both forms are called and their answers compared as text, so no value from the content is
    // written down here.
    for (const auto& [class_name, method, converted, declared] : cases) {
        EXPECT_EQ(engine.call(class_name, nullptr, method, converted).show(),
                  engine.call(class_name, nullptr, method, declared).show())
            << method;
    }
}

TEST_F(Dispatch, OnlyConstMethodsMayOverlap) {
    // Runs while avatars is under way. my_net_id is let in and answers -1, as no hub has been
    // joined, but leave is refused.
    engine.heap.interruption = [&] {
        EXPECT_EQ(hub.call("my_net_id").integer, -1);
        EXPECT_THROW(hub.call("leave"), CallFailed);
    };
    hub.call("avatars");
    // poll is not const, so while it runs even my_net_id is turned away.
    engine.heap.interruption = [&] { EXPECT_THROW(hub.call("my_net_id"), CallFailed); };
    hub.call("poll");
    EXPECT_THAT(engine.errors, ElementsAre(HasSubstr("ZavHub::leave()"), HasSubstr("ZavHub::my_net_id()")));
    // Succeeds now that no call is under way, so neither the outer calls nor the refused ones have
    // left the instance locked.
    EXPECT_NO_THROW(hub.call("leave"));
}

TEST_F(Dispatch, AFaultInTheBodyIsReportedOnceAndReleasesTheInstance) {
    ScriptObject expedition(engine, "ZavExpedition");
    // Set after the object exists, so that the allocation that fails is one made during
    // voice_pull.
    engine.heap.out_of_memory = true;
    EXPECT_THROW(expedition.call("voice_pull", 1, 960), CallFailed);
    EXPECT_THAT(engine.errors, ElementsAre(AllOf(HasSubstr("ZavExpedition::voice_pull()"), HasSubstr("bad_alloc"))));
    engine.heap.out_of_memory = false;
    EXPECT_NO_THROW(expedition.call("voice_pull", 1, 960));
}

// The sanitizers' runs see the use after free, or the leak, if this goes wrong.
TEST_F(Dispatch, AnInstanceFreedInsideItsMethodLastsUntilThatReturns) {
    engine.heap.interruption = [&] { hub.free(); };
    // The call still gives its normal answer, although the object was freed halfway through.
    EXPECT_EQ(hub.call("poll").show(), "[]");
    EXPECT_THAT(engine.errors, ElementsAre(HasSubstr("freed while one of its methods was running")));
}

TEST_F(Dispatch, AnotherThreadIsTurnedAwayBeforeAnythingIsTouched) {
    const RegisteredMethod& start = engine.class_db.at("ZavHub").methods.front();
    std::array<i32, 3> error{};
    // Nearly all pointers are null, so a call that got past the thread check would have nothing to
    // work on. The count of 3 is right for start, which leaves the thread as the reason for the
    // refusal. join makes sure that both calls are over before the results are read.
    std::jthread([&] {
        start.ptrcall(start.userdata, nullptr, nullptr, nullptr);
        start.call(start.userdata, nullptr, nullptr, 3, nullptr, error.data());
    }).join();
    // Only call has a place for an error code; that ptrcall was refused shows in the messages
    // alone.
    EXPECT_THAT(error, ElementsAre(1337, 0, 0));
    EXPECT_THAT(engine.errors, ElementsAre(HasSubstr("main thread"), HasSubstr("main thread")));
}

}  // namespace
}  // namespace zav::test
