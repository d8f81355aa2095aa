#pragma once

#include "client/dictionaries.hpp"
#include "client/input.hpp"
#include "client/shared_content.hpp"

namespace zav::client {

/// What `ZavHub` and `ZavExpedition` share. Without a client every method does nothing or gives a neutral value.
template <class Client>
class SessionNode {
public:
    static constexpr const char* BASE_CLASS = "Node";
    static constexpr engine::Level LEVEL = engine::Level::Scene;

    std::string last_error() const { return last_error_; }
    bool is_online() const { return client_ && client_->is_online(); }
    bool has_local() const { return client_ && client_->local_position(); }
    engine::Vector3 local_position() const {
        const auto position = client_ ? client_->local_position() : std::nullopt;
        return position ? to_vector(*position) : engine::Vector3{};
    }
    i64 my_net_id() const { return client_ && client_->welcome() ? i64{client_->welcome()->net_id} : -1; }

    void leave() {
        if (client_) client_->leave();
    }

protected:
    /// Only a success replaces the client that there is, and only a failure changes the last error.
    bool connect(const core::Invitation& invitation, const auto&... more) {
        const core::SharedContent& content = shared_content();
        Result<Client> connecting =
            content ? Client::connect(invitation, content, more...) : failure("içerik yüklenemedi");
        if (connecting) {
            client_.emplace(std::move(*connecting));
        } else {
            last_error_ = connecting.error();
        }
        return connecting.has_value();
    }

    /// Sends the ticks that are due. The actions go out with the first of them only.
    void advance(f64 delta, f64 max_backlog) {
        if (!client_) return;
        for (int ticks = accumulator_.advance(delta, client_->tick_hz(), max_backlog); ticks > 0; --ticks) {
            client_->send_input(pending_input_);
            pending_input_.actions = 0;
        }
        client_->fade_correction(delta);
    }

    std::optional<Client> client_;
    protocol::InputRecord pending_input_;

private:
    TickAccumulator accumulator_;
    std::string last_error_;
};

}  // namespace zav::client
