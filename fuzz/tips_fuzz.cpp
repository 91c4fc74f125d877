// The tips table reader: any text is accepted or refused with a DataError naming the file;
// any other exception or a crash is a fault.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/LevelTable.hpp"  // DataError
#include "content/TipsTable.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        content::ParseTipsTable(text, "tips.json");
    } catch (const content::DataError& e) {
        if (std::string(e.what()).rfind("tips.json: ", 0) != 0) std::abort();
    }
    return 0;
}
