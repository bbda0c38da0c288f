/*
 * Reads a sound file under a size limit and passes its bytes to the format parser it is given,
 * turning a failed read into a silent named clip plus a reason.
 */
#include "engine/audio/SoundFile.h"

#include "engine/platform/RegularFile.h"

namespace engine::sound_file {

std::shared_ptr<AudioClip> Silent(const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    return clip;
}

AudioClipRef Load(const std::filesystem::path& file, size_t maxBytes, ParseFn parse, std::string& error) {
    const std::string name = file.stem().string();
    RegularFile::Options options;
    options.maxBytes = maxBytes;
    std::string data;
    std::string readError;
    switch (RegularFile::Read(file, options, data, readError)) {
        case RegularFile::Status::Missing:
            error = "sound file " + file.string() + ": cannot be opened";
            return Silent(name);
        case RegularFile::Status::Failed:
            error = "sound file " + file.string() + ": " + readError;
            return Silent(name);
        case RegularFile::Status::Ok:
            break;
    }
    // The span only views data, which is gone once this returns, so a parser must copy whatever
    // its clip keeps.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    AudioClipRef clip = parse(bytes, name, error);
    // Parsers give just the reason; the path is added here.
    if (!error.empty()) error = "sound file " + file.string() + ": " + error;
    return clip;
}

}  // namespace engine::sound_file
