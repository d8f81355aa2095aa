/*
 * Runs the quitting game six times against one server, orderly and abrupt in turn, and expects
 * exit status 0 each time.
 */
#include <gtest/gtest.h>

#include <future>

#include "support/game_server.hpp"

namespace zav::test {
namespace {

TEST(Exit, AGameCanQuitAtAnyMoment) {
    GameServer server(*shipped_content(), 6);
    for (int run = 0; run < 6; ++run) {
        const std::string command = fmt::format("'{}' {} {} {}", ZAV_QUITTING_GAME, server.quic().address(),
                                                server.quic().fingerprint(), run % 2 == 0 ? "orderly" : "abrupt");
        // system() blocks until the game is gone, so it waits on another thread while this one
        // keeps the server receiving.
        std::future<int> status = std::async(std::launch::async, [&] { return std::system(command.c_str()); });
        while (status.wait_for(1ms) != std::future_status::ready) server.receive();
        EXPECT_EQ(status.get(), 0) << command;
    }
}

}  // namespace
}  // namespace zav::test
