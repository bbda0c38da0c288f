/*
 * Turns a map of integers and texts into one self-checking byte string and back. Encode builds the
 * payload first, because the header line in front of it carries the payload's length and CRC-32.
 * Decode works from the outside in: header, version, length and checksum come first, and only then
 * are entries read through Cursor. The first failure ends decoding with a short reason and no
 * entries. Both directions share RenderHeader, so the spelling written and the spelling accepted
 * cannot drift apart.
 */
#include "engine/store/StoreFormat.h"

#include <array>
#include <charconv>

namespace engine::store_format {

namespace {

// With the magic's 14 characters the longest header is 14 + 10 + 20 + 8 + 3 + 1 = 56 bytes, which
// leaves 8 to spare.
constexpr std::string_view kMagic = "HAULROAD-STORE";
// Magic, version (10 digits), length (20 digits), crc (8 digits), three spaces and the newline fit in this.
constexpr size_t kMaxHeaderLength = 64;

// Entry i is what eight single-bit steps of the reflected CRC make of the byte i, so Crc32 can
// take a whole byte per lookup.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1U) : c >> 1U;
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// The hex digits are filled from the right because the lowest four bits of crc form the last
// digit: 0x1a2b becomes "00001a2b". The leading zeros matter, since Decode wants exactly 8 digits.
std::string RenderHeader(uint32_t version, uint64_t payloadLength, uint32_t crc) {
    std::array<char, 9> hex{};
    for (int i = 7; i >= 0; --i) {
        hex[static_cast<size_t>(i)] = "0123456789abcdef"[crc & 0xFU];
        crc >>= 4U;
    }
    std::string header(kMagic);
    header += ' ';
    header += std::to_string(version);
    header += ' ';
    header += std::to_string(payloadLength);
    header += ' ';
    header.append(hex.data(), 8);
    header += '\n';
    return header;
}

// Shifting the value out byte by byte gives the same little-endian bytes on any machine: 258 is
// written as 02 01 and six zero bytes.
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out += static_cast<char>(v & 0xFFU);
        v >>= 8U;
    }
}

void PutBytes(std::string& out, std::string_view bytes) {
    PutU64(out, bytes.size());
    out += bytes;
}

/// Reads fields from the payload; every read checks the remaining length first.
class Cursor {
public:
    // The cursor only views the payload, so the bytes must outlive it.
    explicit Cursor(std::string_view bytes) : m_rest(bytes) {}

    bool AtEnd() const { return m_rest.empty(); }

    bool ReadByte(char& out) {
        if (m_rest.empty()) return false;
        out = m_rest.front();
        m_rest.remove_prefix(1);
        return true;
    }

    bool ReadU32(uint32_t& out) {
        if (m_rest.size() < 4) return false;
        out = 0;
        // Going through unsigned char keeps a byte such as 0xFF from being sign-extended and
        // setting the higher bits too.
        for (size_t i = 0; i < 4; ++i) out |= uint32_t{static_cast<unsigned char>(m_rest[i])} << (8 * i);
        m_rest.remove_prefix(4);
        return true;
    }

    bool ReadU64(uint64_t& out) {
        if (m_rest.size() < 8) return false;
        out = 0;
        for (size_t i = 0; i < 8; ++i) out |= uint64_t{static_cast<unsigned char>(m_rest[i])} << (8 * i);
        m_rest.remove_prefix(8);
        return true;
    }

    // The length is compared as a 64-bit number before it is narrowed to size_t, so a huge one
    // fails here instead of wrapping. A failure can leave the length already consumed, so the
    // caller must give up.
    bool ReadBytes(std::string& out) {
        uint64_t length = 0;
        if (!ReadU64(length) || length > m_rest.size()) return false;
        out.assign(m_rest.substr(0, static_cast<size_t>(length)));
        m_rest.remove_prefix(static_cast<size_t>(length));
        return true;
    }

private:
    std::string_view m_rest;
};

// The whole text must be digits that fit T; a sign, a space or a leftover character fails. Leading
// zeros pass here and are caught by Decode's re-rendering.
template <typename T>
bool ParseDecimal(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
}

DecodeResult Fail(std::string error) {
    return DecodeResult{std::nullopt, std::move(error)};
}

}  // namespace

// The start value and the final XOR cancel out for empty input, so an empty payload has the
// checksum 0.
uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFU;
    for (char ch : bytes) {
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFU] ^ (crc >> 8U);
    }
    return crc ^ 0xFFFFFFFFU;
}

// The map iterates in key order, so equal entries give identical bytes. An integer 5 under "a"
// takes 1 + 8 + 1 + 4 = 14 payload bytes.
std::string Encode(const Entries& entries) {
    std::string payload;
    for (const auto& [key, value] : entries) {
        if (const auto* number = std::get_if<int32_t>(&value)) {
            payload += 'i';
            PutBytes(payload, key);
            auto bits = static_cast<uint32_t>(*number);
            for (int i = 0; i < 4; ++i) {
                payload += static_cast<char>(bits & 0xFFU);
                bits >>= 8U;
            }
        } else {
            payload += 's';
            PutBytes(payload, key);
            PutBytes(payload, std::get<std::string>(value));
        }
    }
    std::string file = RenderHeader(kVersion, payload.size(), Crc32(payload));
    file += payload;
    return file;
}

DecodeResult Decode(std::string_view bytes) {
    // Limiting the search to the first 64 bytes keeps a large foreign file from being scanned for
    // a newline.
    const size_t newline = bytes.substr(0, kMaxHeaderLength).find('\n');
    if (newline == std::string_view::npos) return Fail("no header line");
    const std::string_view header = bytes.substr(0, newline + 1);

    std::array<std::string_view, 4> fields;
    std::string_view rest = header.substr(0, newline);
    // A missing space before the fourth field fails at once. Text after a space behind the fourth
    // field is dropped here and rejected by the comparison with RenderHeader below.
    for (size_t i = 0; i < fields.size(); ++i) {
        const size_t space = rest.find(' ');
        fields[i] = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
        if (space == std::string_view::npos && i + 1 < fields.size()) return Fail("malformed header line");
    }
    if (fields[0] != kMagic) return Fail("not a store file (bad magic)");

    uint32_t version = 0;
    if (!ParseDecimal(fields[1], version)) return Fail("malformed header line");
    // Checked before the length and checksum, so a file of another version is reported as such.
    if (version != kVersion) return Fail("unsupported format version " + std::string(fields[1]));

    uint64_t payloadLength = 0;
    uint32_t crc = 0;
    if (!ParseDecimal(fields[2], payloadLength) || fields[3].size() != 8)
        return Fail("malformed header line");
    {
        const char* end = fields[3].data() + fields[3].size();
        auto [ptr, ec] = std::from_chars(fields[3].data(), end, crc, 16);
        if (ec != std::errc{} || ptr != end) return Fail("malformed header line");
    }
    // Catches what the field parsers let through, such as "01" for the version, uppercase hex
    // digits or a fifth field.
    if (RenderHeader(version, payloadLength, crc) != header) return Fail("malformed header line");

    const std::string_view payload = bytes.substr(header.size());
    if (payload.size() < payloadLength) return Fail("truncated");
    if (payload.size() > payloadLength) return Fail("trailing bytes after the payload");
    if (Crc32(payload) != crc) return Fail("checksum mismatch");

    Entries entries;
    Cursor cursor(payload);
    while (!cursor.AtEnd()) {
        char type = 0;
        std::string key;
        if (!cursor.ReadByte(type) || !cursor.ReadBytes(key)) return Fail("malformed entry");
        Value value;
        if (type == 'i') {
            uint32_t bits = 0;
            if (!cursor.ReadU32(bits)) return Fail("malformed entry");
            value = static_cast<int32_t>(bits);
        } else if (type == 's') {
            std::string text;
            if (!cursor.ReadBytes(text)) return Fail("malformed entry");
            value = std::move(text);
        } else {
            return Fail("unknown entry type");
        }
        // emplace leaves an existing key alone and reports false, so a repeated key is an error
        // rather than a silent choice between two values.
        if (!entries.emplace(std::move(key), std::move(value)).second) return Fail("duplicate key");
    }
    return DecodeResult{std::move(entries), {}};
}

}  // namespace engine::store_format
