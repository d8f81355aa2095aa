/*
 * Follows voice from the microphone to the loudspeaker, first part by part and then as a whole.
 * Resampler brings samples to 48 kHz, VoiceCapture cuts them into numbered packets of 960 samples,
 * JitterBuffer puts arriving packets in order and decides what each gap becomes, and VoiceEngine
 * joins capture and playback. PeerVoice tells who is speaking. Many expectations are exact counts,
 * so a change to a buffer's length or a threshold shows up here.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "client-core/voice/engine.hpp"
#include "support/audio.hpp"

namespace zav::core {
namespace {

using namespace std::chrono_literals;
using test::hum;
using Samples = std::vector<f32>;

TEST(Level, IsDecibelsOnAScaleOfSixty) {
    EXPECT_EQ(frame_level(Samples{1, -1}), 1);
    // An amplitude of 0.1 is -20 dB, and 1 - 20 / 60 is 2/3. At 0.0001, or -80 dB, the scale has
    // already ended at 0.
    EXPECT_NEAR(frame_level(Samples{0.1F}), 2.0 / 3, 1e-6);
    for (const Samples& silent : {Samples{}, Samples{0}, Samples{0.0001F}, Samples{1, NAN}}) {
        EXPECT_EQ(frame_level(silent), 0);
    }
}

TEST(Resampler, CarriesOnAcrossCallsAndRestartsWithANewRate) {
    Samples ramp(4410);
    std::iota(ramp.begin(), ramp.end(), 0.0F);
    Resampler resampler;
    Samples out;
    for (size_t first = 0; first < ramp.size(); first += 7) {
        resampler.resample_to_48k(std::span(ramp).subspan(first, 7), 44'100, out);
    }
    // Output i reads the input at i * 0.91875 and needs a later sample to exist. The last input is
    // number 4409, so i ends at 4798.
    ASSERT_EQ(out.size(), 4799U);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], static_cast<f64>(i) * 44'100 / 48'000, 1e-3);

    out.clear();
    resampler.resample_to_48k(Samples{2, 4, 8}, 24'000, out);
    // The first output is the 2 itself, with nothing blended in from the ramp. The 8 is held back
    // until another sample follows.
    EXPECT_EQ(out, (Samples{2, 3, 4, 6}));
}

/// Feeds a loud frame for each '#' and a quiet one for each '.', and writes down how many packets each yields.
std::string packets_for(VoiceCapture& capture, std::string pattern) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Starting each frame where the last one ended keeps the tone free of jumps.
        Samples frame = hum(200, i * FRAME_SAMPLES, FRAME_SAMPLES);
        amplify(frame, pattern[i] == '#' ? 1 : 0.02F);
        pattern[i] = static_cast<char>('0' + capture.capture(frame, VOICE_SAMPLE_RATE).size());
    }
    return pattern;
}

TEST(VoiceCapture, VoiceActivationHasPrerollAndHangover) {
    VoiceCapture capture;
    capture.configure({.mode = VoiceMode::VoiceActivated});
    // One loud frame opens nothing. The second in a row does, and brings the three frames before
    // it along, hence the 4. The single loud frame later on renews the hangover, which lasts for
    // 14 quiet frames.
    EXPECT_EQ(packets_for(capture, "..#...##...#................#.##"),
              /*                */ "00000004111111111111111111000004");
    capture.configure({.mode = VoiceMode::VoiceActivated, .vad_threshold = 0.4F});
    // A new threshold in the same mode does not cut off speech that is under way.
    EXPECT_TRUE(capture.transmitting());
    capture.configure({.mode = VoiceMode::PushToTalk});
    capture.configure({.mode = VoiceMode::VoiceActivated});
    // The change of mode emptied the preroll, so only the two loud frames themselves are sent.
    EXPECT_EQ(packets_for(capture, "##"), "02");
}

TEST(VoiceCapture, PushToTalkSendsWholeFramesAndDropsABacklog) {
    VoiceCapture capture;
    EXPECT_EQ(packets_for(capture, "##"), "00");
    capture.configure({.transmit = true});
    EXPECT_EQ(capture.capture(hum(200, 0, 480), 48'000).size(), 0U);
    // The frames captured before transmit was on took no numbers.
    EXPECT_EQ(capture.capture(hum(200, 480, 480), 48'000)[0].seq, 1U);
    // At most eight frames, 7680 samples, are kept; of these eleven the oldest three are dropped.
    EXPECT_EQ(capture.capture(hum(200, 0, 10'560), 48'000).size(), 8U);
    // Whole frames are dropped until no more than 7680 samples remain: 13 go and 7520 stay, which
    // makes seven packets and leaves 800 samples.
    EXPECT_EQ(capture.capture(hum(200, 0, 20'000), 48'000).size(), 7U);
    // 800 + 160 fill one more frame. Dropped frames take no numbers, so it follows 1 + 8 + 7
    // packets.
    EXPECT_EQ(capture.capture(hum(200, 0, 160), 48'000)[0].seq, 17U);

    capture.configure({.transmit = true, .gain = 8});
    // 0.2 * 8 is 1.6, yet the level stays within 1.
    capture.capture(Samples(FRAME_SAMPLES, 0.2F), 48'000);
    EXPECT_EQ(capture.mic_level(), 1);
    capture.configure({.mode = VoiceMode::Muted, .transmit = true});
    EXPECT_EQ(packets_for(capture, "#"), "0");
    // Muting sends nothing, but the meter only comes down from 1 to 0.8 instead of dropping
    // straight to 0.
    EXPECT_EQ(capture.mic_level(), 0.8F);
}

/// Each number is a packet pushed and each '>' a pop. A pop shows as the packet's number, as "fec" with the number of
/// the packet it restores from, as '?' for concealment, or as '-' for nothing.
std::string pops_of(const std::string& script) {
    JitterBuffer buffer;
    std::string pops;
    std::istringstream steps(script);
    for (std::string step; steps >> step;) {
        // The number is the sequence and the whole word the content, so "2again" is a second
        // packet 2 that can be told from the first.
        if (step[0] != '>') buffer.push(static_cast<u32>(std::stoul(step)), {step.begin(), step.end()});
        for (size_t i = 0; i < step.size() && step[0] == '>'; ++i) {
            const JitterPop pop = buffer.pop();
            // The texts are indexed by the kind's value and must keep the order of its
            // enumerators.
            pops += (pops.empty() ? "" : " ") +
                    std::array<std::string, 4>{"", "fec", "?", "-"}[static_cast<size_t>(pop.kind)];
            pops += text_of(pop.bytes);
        }
    }
    return pops;
}

TEST(JitterBuffer, SmoothsOverWhatTheNetworkDoes) {
    // A lone packet waits for the third pop; after three concealments the buffer has to fill
    // again. The next packet can restore only the one just before it, and a gap of four is
    // skipped. Nine waiting packets are cut to the newest three. With 300 next to play, 50 counts
    // as late, while 49 begins a new stream.
    const std::pair<const char*, const char*> cases[] = {
        {"> 1 >>>>>>> 2 >", "- - - 1 ? ? ? - -"},
        {"3 1 2 2again >>>", "1 2 3"},
        {"1 2 4 5 >>>>>", "1 2 fec4 4 5"},
        {"1 2 6 >>>>>>", "1 2 ? ? fec6 6"},
        {"1 2 7 >>> 8 >", "1 2 7 8"},
        {"1 2 3 4 5 6 7 8 9 >>", "7 8"},
        {"299 300 301 > 50 >>", "299 300 301"},
        {"299 300 301 > 49 >>>", "299 - - 49"},
    };
    for (const auto& [script, pops] : cases) EXPECT_EQ(pops_of(script), pops) << script;
}

TEST(VoicePlayback, FillsInForLostAndDamagedPackets) {
    VoiceEngine voice;
    voice.configure({.transmit = true});
    std::vector<Samples> played;
    for (u32 frame = 0; frame < 30; ++frame) {
        for (protocol::VoicePacket& packet : voice.capture(hum(200, frame * FRAME_SAMPLES, FRAME_SAMPLES), 48'000)) {
            if (packet.seq == 25) packet.data = {0xFF, 0xFF, 0xFF};
            // Packet 10 can be restored from 11 and 18 from 19, but 17 has no next packet to come
            // from.
            if (packet.seq == 10 || packet.seq == 17 || packet.seq == 18) continue;
            EXPECT_EQ(voice.receive(4, packet.seq, packet.data, {}), frame == 0);
        }
        // Filled with 9 so that any sample the playback fails to write stands out.
        const std::span<f32> out = played.emplace_back(FRAME_SAMPLES, 9.0F);
        // The two pulls do not match a frame, so the rest of a decoded frame has to be kept for
        // the next call.
        voice.pull_playback(4, out.first(100), {});
        voice.pull_playback(4, out.subspan(100), {});
    }
    EXPECT_THAT(played[0], testing::Each(0));
    for (size_t frame = 4; frame < played.size(); ++frame) {
        // Packet n plays in frame n + 1, so these are the lost packet 17 and the damaged packet
        // 25.
        const bool concealed = frame == 18 || frame == 26;  // a guess, of which only the level is certain
        EXPECT_TRUE(concealed || test::share_at(played[frame], 200) > 0.6) << frame;
        EXPECT_GT(frame_level(played[frame]), 0.5F) << frame;
    }
}

TEST(PeerVoice, IsSpeakingByItsPacketsAndWhileListenedToByItsLevel) {
    const Instant start;
    PeerVoice peer;
    peer.receive(1, {}, start);
    EXPECT_TRUE(peer.is_speaking(start + 300ms));
    EXPECT_FALSE(peer.is_speaking(start + 301ms));

    Samples silence(FRAME_SAMPLES);
    peer.pull(silence, start);
    peer.receive(2, {}, start + 400ms);
    // The pull at the start still counts as listening, so the silent level decides. At 500 ms it
    // no longer does, and the packet from 100 ms before is enough.
    EXPECT_FALSE(peer.is_speaking(start + 499ms));
    EXPECT_TRUE(peer.is_speaking(start + 500ms));
}

}  // namespace
}  // namespace zav::core
