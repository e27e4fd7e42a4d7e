// GameDataFileFuzz.cc: libFuzzer target for the reader of the game data file: the one-string
// stream and the JSON payload it holds. Bytes the stream reader rejects are fed to the payload
// reader as text, so both readers are reached. How to build and run it: README.md beside this.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "progress/GameData.h"
#include "progress/NrbfString.h"

static void Require(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto text = ReadNrbfString(bytes, why);
    Require(text || !why.empty(), "a rejected stream gives a reason");
    if (text)
    {
        std::string again;
        const auto back = ReadNrbfString(WriteNrbfString(*text), again);
        Require(back && *back == *text, "a string read from a stream survives being written and read again");
    }

    why.clear();
    const auto payload = GameData::ReadPayload(text ? std::string_view(*text) : bytes, why);
    Require(payload || !why.empty(), "a rejected payload gives a reason");
    if (payload)
    {
        const std::string written = GameData::WritePayload(*payload);
        const auto back = GameData::ReadPayload(written, why);
        Require(back && *back == *payload, "a payload read survives being written and read again");
        Require(GameData::WritePayload(*back) == written, "writing a payload is stable");
    }
    return 0;
}
