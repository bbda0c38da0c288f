#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"

namespace game {

struct GhostReading;

/// The best run of one career level, as its ghost replays it: the truck's pose every
/// `sampleSeconds` of the level's clock from the level's start, and the level's time of that run.
///
/// A ghost file is one header line followed by the payload:
///
///     HAULROAD-GHOST <version> <level> <payload length> <crc32 of payload, 8 lowercase hex digits>\n
///
/// The payload is little-endian: the run's seconds (f64), `sampleSeconds` (f32), the first pose's
/// position (3 f32, the origin the others are measured from), the number of poses (u32), then ten
/// bytes a pose: x and z from the origin in decimetres, y in centimetres (each i16, clamped), and the
/// rotation as four i8 (a unit quaternion times 127, w not negative). A level's run takes about
/// 100 bytes a second. The header line is canonical: a reader re-renders it and refuses any other
/// spelling. Pure functions, plus Load and Save for the file itself; safe from any thread.
struct GhostFile {
    static constexpr uint32_t kVersion = 1;
    /// The longest run kept: an hour of poses at the finest sampling (0.05 s).
    static constexpr uint32_t kMaxPoses = 72'000;
    /// Bytes a pose takes in the file.
    static constexpr size_t kPoseBytes = 10;

    int level = 0;
    double seconds = 0;
    float sampleSeconds = 0.1f;
    std::vector<engine::Pose> poses;

    /// The file's name for career level `level`, in the saved state's folder: "ghost-level<level>.run".
    static std::string FileName(int level);

    /// The whole file image of `ghost` (poses beyond kMaxPoses are left out).
    static std::string Encode(const GhostFile& ghost);

    /// The ghost in `bytes`, or why they are not a ghost of `level` (GhostReading):
    /// a bad or foreign header, another version or level, a short or overlong file, a checksum that
    /// does not match, a time or sampling out of range, fewer than two poses or more than the time
    /// could hold. Never a partial result.
    static GhostReading Decode(std::string_view bytes, int level);

    /// Reads `folder`'s ghost of `level`. A missing file is no ghost with an empty error; an
    /// unreadable or refused one is no ghost with the reason.
    static GhostReading Load(const std::filesystem::path& folder, int level);

    /// Writes `ghost` to `folder` as the store writes itself: a temporary file beside it, synced,
    /// renamed over the last one, the folder synced. On failure the last file stays as it was and
    /// `error` says why. Touches no other file.
    static bool Save(const std::filesystem::path& folder, const GhostFile& ghost, std::string& error);

    /// The pose `clock` seconds into the run, between the two poses around it; the last pose past
    /// the end, the first before the start.
    engine::Pose At(double clock) const;
    /// Seconds of the level's clock the poses cover.
    double Span() const;
};

/// A ghost read, or why there is none: a short phrase for a log line, empty when the file is missing.
struct GhostReading {
    std::optional<GhostFile> ghost;
    std::string error;
};

}  // namespace game
