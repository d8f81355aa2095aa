#include <gtest/gtest.h>

#include <csignal>

#include "support/engine/stand_in.hpp"
#include "support/game_server.hpp"

namespace zav::test {
namespace {

/// Quits with downloads running and a handshake under way: as a game does, which frees its nodes and unloads the
/// library first, or abruptly.
[[noreturn]] void quit_in_mid_session(bool orderly) {
    static auto* const server = new GameServer(6);  // it outlives the game
    std::signal(SIGPIPE, SIG_DFL);
    std::optional<StandInEngine> engine(std::in_place);
    std::deque<ScriptObject> players;
    const auto start_another = [&] {
        players.emplace_back(*engine, "ZavExpedition")
            .call("start", server->quic().address(), server->quic().fingerprint(), "oyuncu", "");
    };

    start_another();
    wait_until([&] {
        server->receive();
        players.front().call("poll");
        return players.front().call("loaded_chunks").integer > 0;
    });
    start_another();
    if (orderly) {
        players.clear();
        engine.reset();
    }
    std::exit(std::signal(SIGPIPE, SIG_DFL) == SIG_DFL ? 0 : 1);
}

TEST(ExitDeathTest, AGameCanQuitAtAnyMoment) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int run = 0; run < 6; ++run) EXPECT_EXIT(quit_in_mid_session(run % 2 == 0), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zav::test
