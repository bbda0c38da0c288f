#include "engine/audio/sdl/SdlAudioOutput.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int sampleRate, std::string& error) {
    // SDL would otherwise turn Ctrl-C and SIGTERM into quit events that nobody here reads, and the
    // game could no longer be stopped from the terminal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio driver: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = std::string("the sound device did not open: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioOutput>(
        new SdlAudioOutput(device, sampleRate, driver != nullptr ? driver : ""));
}

SdlAudioOutput::SdlAudioOutput(uint32_t device, int sampleRate, std::string driver)
    : m_device(device), m_sampleRate(sampleRate), m_driver(std::move(driver)) {}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Write(std::span<const float> interleavedStereo, int sampleRate) {
    if (sampleRate != m_sampleRate || interleavedStereo.empty()) return;
    const double queued =
        static_cast<double>(SDL_GetQueuedAudioSize(m_device)) / (sizeof(float) * 2 * m_sampleRate);
    if (queued > maxQueuedSeconds) return;
    SDL_QueueAudio(m_device, interleavedStereo.data(), static_cast<Uint32>(interleavedStereo.size_bytes()));
}

}  // namespace engine
