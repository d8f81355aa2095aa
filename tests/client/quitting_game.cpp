// quitting_game ADDRESS FINGERPRINT orderly|abrupt
//
// Quits with downloads running and a handshake under way. An orderly game frees its nodes and unloads the library
// first.

#include <csignal>

#include "support/engine/stand_in.hpp"
#include "support/wait.hpp"

int main(int, char** argv) {
    using namespace zav::test;
    std::signal(SIGPIPE, SIG_DFL);
    std::optional<StandInEngine> engine(std::in_place);
    std::deque<ScriptObject> players;
    const auto start_another = [&] {
        players.emplace_back(*engine, "ZavExpedition").call("start", argv[1], argv[2], "oyuncu", "");
    };

    start_another();
    wait_until([&] {
        players.front().call("poll");
        return players.front().call("loaded_chunks").integer > 0;
    });
    start_another();
    if (argv[3] == std::string_view("orderly")) {
        players.clear();
        engine.reset();
    }
    const bool signals_left_alone = std::signal(SIGPIPE, SIG_DFL) == SIG_DFL;
    std::exit(signals_left_alone ? 0 : 1);
}
