// NrbfString.h: the binary stream of the game data file. It holds exactly one string: a
// serialization header, one string record with a 7-bit length prefix, and the end record.
// We read and write this one shape and nothing else. Look next: progress/GameData.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The stream holding payload (UTF-8 text).
std::string WriteNrbfString(std::string_view payload);

// The string held by a stream; nothing, with why set to the reason, when the bytes are not
// exactly such a stream (truncated, other records, a length past the end, bytes after the end
// record, text that is not UTF-8).
std::optional<std::string> ReadNrbfString(std::string_view stream, std::string& why);

// The length prefix alone: 7 bits a byte, least significant group first, the high bit set on
// every byte but the last (1 to 5 bytes).
std::string NrbfLengthPrefix(uint32_t length);
