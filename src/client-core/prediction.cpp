/*
 * Moves the local body at once on each input and remembers the input until the server acknowledges
 * it. Reconciling rewinds to the server's position, replays what is left and turns the visible
 * jump into a correction, which fades frame by frame.
 */
#include "client-core/prediction.hpp"

#include <cmath>

namespace zav::core {

void PredictionState::advance(const protocol::InputRecord& input, const sim::MoveContext& context, f32 dt) {
    if (!predicted_) return;
    predicted_ = sim::step(*predicted_, input, context, dt);
    pending_.push_back(input);
    if (pending_.size() > PENDING_INPUT_LIMIT) pending_.pop_front();
}

void PredictionState::reconcile(sim::Position server_position, u32 ack, const sim::MoveContext& context, f32 dt) {
    if (!predicted_) return snap(server_position);
    const sim::Position shown = *shown_position();

    while (!pending_.empty() && pending_.front().seq <= ack) pending_.pop_front();
    // Only the position is replaced; the rest of the body state carries on into the replay.
    predicted_->position = server_position;
    for (const protocol::InputRecord& input : pending_) predicted_ = sim::step(*predicted_, input, context, dt);

    const sim::Position miss = shown - predicted_->position;
    const f32 distance = std::sqrt(miss.x * miss.x + miss.y * miss.y + miss.z * miss.z);
    // If 5 was shown and the replay gives 4.6, the miss of 0.4 keeps the picture at 5 for now.
    correction_ = distance > CORRECTION_LIMIT ? sim::Position{} : miss;
}

void PredictionState::snap(sim::Position server_position) {
    predicted_ = sim::BodyState{server_position};
    pending_.clear();
    correction_ = {};
}

void PredictionState::fade_correction(f64 delta) {
    constexpr f32 FADE_PER_SECOND = 12;
    // A frame of 1/60 s keeps 0.8 of the offset; one of 1/12 s or longer clears it.
    const f32 remaining = 1 - FADE_PER_SECOND * static_cast<f32>(delta);
    correction_ = remaining > 0 ? correction_ * std::min(remaining, 1.0F) : sim::Position{};  // NaN clears it too
}

std::optional<sim::Position> PredictionState::shown_position() const {
    if (!predicted_) return std::nullopt;
    return predicted_->position + correction_;
}

}  // namespace zav::core
