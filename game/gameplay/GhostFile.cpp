/*
 * Turns a recorded run into a compact, checksummed file and back, and gives the pose at a moment
 * of its replay. Encode stores each pose as a ten-byte offset from the first one, behind a text
 * header and a fixed block. Decode tests header, length, checksum and ranges in that order before
 * it builds a pose, and returns a reason instead of a partial ghost. The two must agree on
 * offsets, units and component order. Save and Load wrap them in file operations.
 */
#include "game/gameplay/GhostFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/quaternion.hpp>

#include "engine/store/FileOps.h"
#include "engine/store/StoreFormat.h"

namespace game {

namespace {

constexpr std::string_view kMagic = "HAULROAD-GHOST";
// Run time 8 bytes, sample interval 4, origin 12 and pose count 4, which makes 28 bytes before the
// first pose.
constexpr size_t kFixedPayload = 8 + 4 + 12 + 4;
// The unit sets the reach of a 16-bit step: 32767 steps are 3276.7 m in x and z, but only 327.67 m
// in y, which gets ten times the precision.
constexpr float kPlaneUnit = 0.1f;   // metres per step of x and z
constexpr float kHeightUnit = 0.01f; // metres per step of y

// Writes the lowest byte first whatever the machine's own order, so 0x12345678 becomes 78 56 34
// 12. GetU32 reassembles it the same way.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}
void PutF32(std::string& out, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(out, bits);
}
// Expects a value that fits 16 bits; Quantize guarantees it by clamping.
void PutI16(std::string& out, int v) {
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    out.push_back(static_cast<char>(u & 0xffu));
    out.push_back(static_cast<char>(u >> 8));
}

// Does not check bounds: the caller must know that four bytes exist from `at`. The cast to
// unsigned char keeps bytes of 0x80 and above from being sign-extended into the higher bits.
uint32_t GetU32(std::string_view in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}
uint64_t GetU64(std::string_view in, size_t at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}
float GetF32(std::string_view in, size_t at) {
    const uint32_t bits = GetU32(in, at);
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
int GetI16(std::string_view in, size_t at) {
    const auto u = static_cast<uint16_t>(static_cast<unsigned char>(in[at]) | (static_cast<unsigned char>(in[at + 1]) << 8));
    return static_cast<int16_t>(u);
}

// Rounds to the nearest step and clamps to the symmetric 16-bit range. At 0.1 m, 12.34 m becomes
// 123 and reads back as 12.3 m. NaN and infinity become 0, since rounding them gives no usable
// number.
int Quantize(float metres, float unit) {
    if (!std::isfinite(metres)) return 0;
    return static_cast<int>(std::clamp(std::lround(metres / unit), -32767L, 32767L));
}

// Maps a quaternion component from -1..1 to -127..127, for example 0.7071 to 90.
int QuarterByte(float v) {
    return static_cast<int>(std::clamp(std::lround(v * 127.0f), -127L, 127L));
}

// One line with magic, version, level, payload length in bytes and the checksum as eight hex
// digits. Decode rebuilds this exact text, so changing the format also changes which files are
// accepted.
std::string Header(uint32_t version, int level, size_t length, uint32_t crc) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %u %d %zu %08x\n", kMagic.data(), version, level, length, crc);
    return line;
}

// Takes the digits off the front of `rest`. A sign, a leading space or a number too large for 64
// bits fails and leaves `rest` as it was.
bool ReadNumber(std::string_view& rest, uint64_t& out) {
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), out);
    if (ec != std::errc() || end == rest.data()) return false;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    return true;
}

}  // namespace

std::string GhostFile::FileName(int level) {
    return "ghost-level" + std::to_string(level) + ".run";
}

std::string GhostFile::Encode(const GhostFile& ghost) {
    const size_t count = std::min<size_t>(ghost.poses.size(), kMaxPoses);
    const glm::vec3 origin = count > 0 ? ghost.poses.front().position : glm::vec3(0.0f);
    std::string payload;
    payload.reserve(kFixedPayload + count * kPoseBytes);
    uint64_t secondsBits = 0;
    std::memcpy(&secondsBits, &ghost.seconds, sizeof secondsBits);
    PutU64(payload, secondsBits);
    PutF32(payload, ghost.sampleSeconds);
    PutF32(payload, origin.x);
    PutF32(payload, origin.y);
    PutF32(payload, origin.z);
    PutU32(payload, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const engine::Pose& p = ghost.poses[i];
        // Offsets from the first pose keep the steps small, so a track far from the world's origin
        // still fits the range.
        const glm::vec3 d = p.position - origin;
        PutI16(payload, Quantize(d.x, kPlaneUnit));
        PutI16(payload, Quantize(d.y, kHeightUnit));
        PutI16(payload, Quantize(d.z, kPlaneUnit));
        glm::quat q = glm::normalize(p.rotation);
        // A rotation with NaN in it cannot be normalised, so the identity is stored instead.
        if (!std::isfinite(q.w)) q = glm::quat(1, 0, 0, 0);
        // q and -q are the same rotation; choosing w >= 0 gives each rotation one form in the
        // file.
        if (q.w < 0) q = -q;
        for (float c : {q.w, q.x, q.y, q.z}) payload.push_back(static_cast<char>(static_cast<int8_t>(QuarterByte(c))));
    }
    return Header(kVersion, ghost.level, payload.size(), engine::store_format::Crc32(payload)) + payload;
}

GhostReading GhostFile::Decode(std::string_view bytes, int level) {
    GhostReading out;
    const size_t newline = bytes.find('\n');
    // Header's buffer holds at most 95 characters, so a line break further on cannot belong to a
    // header.
    if (newline == std::string_view::npos || newline > 95) {
        out.error = "no ghost header";
        return out;
    }
    std::string_view rest = bytes.substr(0, newline);
    if (rest.substr(0, kMagic.size()) != kMagic || rest.size() == kMagic.size() || rest[kMagic.size()] != ' ') {
        out.error = "not a ghost file";
        return out;
    }
    rest.remove_prefix(kMagic.size() + 1);
    uint64_t version = 0, fileLevel = 0, length = 0;
    // Each number must be followed by exactly the space that is then skipped. The checksum stays
    // unparsed in `rest`, because the comparison below covers it.
    const bool numbers = ReadNumber(rest, version) && !rest.empty() && rest[0] == ' ' && (rest.remove_prefix(1), true) &&
                         ReadNumber(rest, fileLevel) && !rest.empty() && rest[0] == ' ' && (rest.remove_prefix(1), true) &&
                         ReadNumber(rest, length) && !rest.empty() && rest[0] == ' ';
    if (!numbers) {
        out.error = "malformed ghost header";
        return out;
    }
    rest.remove_prefix(1);
    if (version != kVersion) {
        out.error = "ghost of version " + std::to_string(version);
        return out;
    }
    if (fileLevel != static_cast<uint64_t>(std::max(level, 0)) || level < 0) {
        out.error = "ghost of level " + std::to_string(fileLevel);
        return out;
    }
    const std::string_view payload = bytes.substr(newline + 1);
    if (payload.size() != length) {
        out.error = payload.size() < length ? "ghost file cut short" : "ghost file too long";
        return out;
    }
    const uint32_t crc = engine::store_format::Crc32(payload);
    // Comparing the whole rebuilt line checks the checksum and the spelling at once; a number
    // written with leading zeros, for instance, is refused too.
    if (Header(kVersion, level, payload.size(), crc) != bytes.substr(0, newline + 1)) {
        out.error = "ghost checksum does not match";
        return out;
    }
    // Must come before the Get calls, which do not test bounds themselves.
    if (payload.size() < kFixedPayload) {
        out.error = "ghost file cut short";
        return out;
    }
    GhostFile g;
    g.level = level;
    const uint64_t secondsBits = GetU64(payload, 0);
    std::memcpy(&g.seconds, &secondsBits, sizeof g.seconds);
    g.sampleSeconds = GetF32(payload, 8);
    const glm::vec3 origin(GetF32(payload, 12), GetF32(payload, 16), GetF32(payload, 20));
    const uint32_t count = GetU32(payload, 24);
    if (!std::isfinite(g.seconds) || !(g.seconds > 0) || g.seconds > 3600 || !std::isfinite(g.sampleSeconds) ||
        g.sampleSeconds < 0.05f || g.sampleSeconds > 1.0f || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z)) {
        out.error = "ghost time out of range";
        return out;
    }
    // Two poses are the least that span any time. The count is bounded before it sizes anything,
    // and the track may outlast the run by one second at most: 21 poses at 0.5 s span 10 s, which
    // fits a run of 9 s but not one of 8.9 s.
    if (count < 2 || count > kMaxPoses || payload.size() != kFixedPayload + size_t{count} * kPoseBytes ||
        static_cast<double>(count - 1) * g.sampleSeconds > g.seconds + 1.0) {
        out.error = "ghost poses do not fit its time";
        return out;
    }
    g.poses.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = kFixedPayload + size_t{i} * kPoseBytes;
        engine::Pose p;
        p.position = origin + glm::vec3(static_cast<float>(GetI16(payload, at)) * kPlaneUnit,
                                        static_cast<float>(GetI16(payload, at + 2)) * kHeightUnit,
                                        static_cast<float>(GetI16(payload, at + 4)) * kPlaneUnit);
        // The constructor takes w first, the order in which Encode writes the bytes.
        glm::quat q(static_cast<float>(static_cast<int8_t>(payload[at + 6])), static_cast<float>(static_cast<int8_t>(payload[at + 7])),
                    static_cast<float>(static_cast<int8_t>(payload[at + 8])), static_cast<float>(static_cast<int8_t>(payload[at + 9])));
        const float length2 = glm::dot(q, q);
        // The components are still in steps of 1/127, so a proper rotation has a squared length
        // near 16129. Dividing by the length restores a unit quaternion, and four zero bytes give
        // the identity instead of a division by zero.
        p.rotation = length2 > 1.0f ? q / std::sqrt(length2) : glm::quat(1, 0, 0, 0);
        g.poses.push_back(p);
    }
    out.ghost = std::move(g);
    return out;
}

GhostReading GhostFile::Load(const std::filesystem::path& folder, int level) {
    GhostReading out;
    std::string bytes, error;
    switch (engine::file_ops::ReadWholeFile(folder / FileName(level), bytes, error)) {
        case engine::file_ops::ReadStatus::Missing:
            // No file is not an error: the result carries neither ghost nor message, which sets it
            // apart from a failed read.
            return out;
        case engine::file_ops::ReadStatus::Failed:
            out.error = error;
            return out;
        case engine::file_ops::ReadStatus::Ok:
            break;
    }
    return Decode(bytes, level);
}

bool GhostFile::Save(const std::filesystem::path& folder, const GhostFile& ghost, std::string& error) {
    const std::filesystem::path path = folder / FileName(ghost.level);
    std::filesystem::path temp = path;
    temp += ".tmp";
    // The new file is completed under a temporary name and then renamed over the old one, so a
    // write that fails midway leaves the former ghost in place.
    if (engine::file_ops::WriteFileSynced(temp, Encode(ghost), error) && engine::file_ops::Rename(temp, path, error) &&
        engine::file_ops::SyncFolder(folder, error))
        return true;
    // A failed clean-up is dropped so that `error` keeps the reason the save itself failed.
    std::string ignored;
    engine::file_ops::RemoveFile(temp, ignored);
    return false;
}

double GhostFile::Span() const {
    // Counts the intervals between poses, not the poses: 21 poses at 0.5 s last 10 s.
    return poses.size() < 2 ? 0.0 : static_cast<double>(poses.size() - 1) * sampleSeconds;
}

engine::Pose GhostFile::At(double clock) const {
    if (poses.empty()) return {};
    // Written as negated comparisons so that NaN also ends here, at the first pose, as do times at
    // or before 0.
    if (!(clock > 0) || !(sampleSeconds > 0)) return poses.front();
    const double step = clock / sampleSeconds;
    const auto index = static_cast<size_t>(std::floor(step));
    // Past the last sample the ghost rests on its final pose, and poses[index + 1] below stays
    // within the list.
    if (index + 1 >= poses.size()) return poses.back();
    // The fraction between two samples: at 0.5 s a clock of 1.2 gives step 2.4, so index 2 and t
    // 0.4. Position is blended linearly and rotation by slerp.
    const auto t = static_cast<float>(step - static_cast<double>(index));
    const engine::Pose& a = poses[index];
    const engine::Pose& b = poses[index + 1];
    return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t)};
}

}  // namespace game
