#pragma once

#include "client-core/voice/capture.hpp"
#include "client-core/voice/playback.hpp"

namespace zav::core {

/// Voice chat. Its two halves share nothing.
class VoiceEngine : public VoiceCapture, public VoicePlayback {};

}  // namespace zav::core
