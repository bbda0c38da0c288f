// The store file decoder on arbitrary bytes, as they come and again behind a correct header (so the
// entries are reached past the checksum). Invariant: whatever decodes re-encodes to a file that
// decodes to the same entries, and encoding that is stable; a rejection always says why.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/store/StoreFormat.h"

namespace {

namespace sf = engine::store_format;

void Check(std::string_view bytes) {
    const sf::DecodeResult decoded = sf::Decode(bytes);
    if (!decoded.entries) {
        if (decoded.error.empty()) std::abort();
        return;
    }
    const std::string image = sf::Encode(*decoded.entries);
    const sf::DecodeResult again = sf::Decode(image);
    if (!again.entries || *again.entries != *decoded.entries) std::abort();
    if (sf::Encode(*again.entries) != image) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    const size_t newline = bytes.find('\n');
    const std::string_view payload = newline == std::string_view::npos ? bytes : bytes.substr(newline + 1);
    char header[64];
    std::snprintf(header, sizeof header, "HAULROAD-STORE %u %zu %08x\n", sf::kVersion, payload.size(),
                  sf::Crc32(payload));
    Check(std::string(header) + std::string(payload));
    return 0;
}
