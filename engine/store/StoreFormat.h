#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

/// The on-disk layout of a PersistentStore file. Pure functions, no I/O; safe from any thread.
///
/// A file is one header line followed by the payload:
///
///     HAULROAD-STORE <version> <payload length> <crc32 of payload, 8 lowercase hex digits>\n
///     <entry>*
///
/// Each entry is a type byte ('i' or 's'), the key as a little-endian u64 length and its bytes, then either
/// a little-endian two's-complement int32 ('i') or a u64 length and the text bytes ('s'). Keys are unique.
/// The header line is canonical: a reader re-renders it and rejects any other spelling.
namespace engine::store_format {

using Value = std::variant<int32_t, std::string>;
using Entries = std::map<std::string, Value, std::less<>>;

inline constexpr uint32_t kVersion = 1;

/// The decoded entries, or why the bytes are not a valid store file (a short phrase for a log line).
struct DecodeResult {
    std::optional<Entries> entries;
    std::string error;
};

/// Serialises `entries` into a complete file image.
std::string Encode(const Entries& entries);

/// Parses a complete file image. Rejects a bad header, an unknown version, a short or overlong file, a
/// checksum mismatch and a malformed or duplicated entry; never returns a partial result.
DecodeResult Decode(std::string_view bytes);

/// CRC-32 (IEEE 802.3, the zlib one) of `bytes`.
uint32_t Crc32(std::string_view bytes);

}  // namespace engine::store_format
