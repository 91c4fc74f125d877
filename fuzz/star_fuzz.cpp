// The star file reader: any bytes decode or are refused with a reason; what decodes encodes
// back to a stream that decodes to the same ratings.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "menus/StarFileCodec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto decoded = menus::DecodeStarFile(bytes, &why);
    if (!decoded) {
        if (why.empty()) std::abort();  // every refusal says why
    } else {
        auto again = menus::DecodeStarFile(menus::EncodeStarFile(*decoded));
        if (!again || again->Stars != decoded->Stars) std::abort();
    }
    // The game's own read: the same, plus the rating range.
    if (auto read = menus::ReadStarFile(bytes)) {
        if (!decoded) std::abort();
        for (int32_t v : read->Stars)
            if (v < 0 || v > GamaData::kMaxStars) std::abort();
    }
    return 0;
}
