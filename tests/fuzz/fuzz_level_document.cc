// Fuzz target: any text read as a level document is either read or refused with a message,
// never a crash. Build with -DPLUMVALE_FUZZ=ON and clang; seed it with tests/level/fixtures.
#include <cstddef>
#include <cstdint>
#include <string>

#include "level/LevelDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelDefinition base, out;
    std::string fault;
    if (!ReadLevelDocument(text, base, out, fault) && fault.empty()) __builtin_trap();
    return 0;
}
