#include "engine/audio/web/WebAudioOutput.h"

#include <emscripten.h>

#include <cstddef>

namespace engine {

namespace {

// clang-format off
EM_JS(int, haulroad_audio_open, (), {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return 0;
    var audio = { ctx: new AC(), next: 0, unlocked: false };
    // Silent until the player's first gesture in every browser, also where the policy would allow
    // sound at once: a page that starts playing by itself is one a player closes.
    if (audio.ctx.state === 'running') audio.ctx.suspend();
    Object.defineProperty(audio, 'state', { get: function() { return audio.ctx.state; } });
    var unlock = function() {
        audio.unlocked = true;
        if (!document.hidden) audio.ctx.resume();
    };
    audio.unlock = unlock;
    // Only a gesture's end may start sound; touchstart does not count in every browser.
    document.addEventListener('touchend', unlock, true);
    document.addEventListener('click', unlock, true);
    document.addEventListener('keydown', unlock, true);
    document.addEventListener('visibilitychange', function() {
        if (document.hidden) audio.ctx.suspend();
        else if (audio.unlocked) audio.ctx.resume();
    });
    Module.haulroadAudio = audio;
    return 1;
});

EM_JS(void, haulroad_audio_write, (const float* samples, int frames, int rate, double maxAhead), {
    var audio = Module.haulroadAudio;
    if (!audio || audio.ctx.state !== 'running' || frames <= 0) return;
    var ctx = audio.ctx;
    var now = ctx.currentTime;
    if (audio.next < now + 0.02) audio.next = now + 0.04;  // fell behind: start again a little ahead
    if (audio.next - now > maxAhead) return;               // too far ahead: drop this frame's sound
    var buffer = ctx.createBuffer(2, frames, rate);
    var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    var base = samples >> 2;
    for (var i = 0; i < frames; i++) {
        left[i] = HEAPF32[base + 2 * i];
        right[i] = HEAPF32[base + 2 * i + 1];
    }
    var node = ctx.createBufferSource();
    node.buffer = buffer;
    node.connect(ctx.destination);
    node.start(audio.next);
    audio.next += frames / rate;
});

EM_JS(void, haulroad_audio_close, (), {
    if (Module.haulroadAudio) Module.haulroadAudio.ctx.close();
    Module.haulroadAudio = undefined;
});
// clang-format on

}  // namespace

std::unique_ptr<WebAudioOutput> WebAudioOutput::Open() {
    if (haulroad_audio_open() == 0) return nullptr;
    return std::unique_ptr<WebAudioOutput>(new WebAudioOutput());
}

WebAudioOutput::~WebAudioOutput() {
    haulroad_audio_close();
}

void WebAudioOutput::Write(std::span<const float> interleavedStereo, int sampleRate) {
    const int frames = static_cast<int>(interleavedStereo.size() / 2);
    haulroad_audio_write(interleavedStereo.data(), frames, sampleRate, maxQueuedSeconds);
}

}  // namespace engine
