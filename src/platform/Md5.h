// Md5.h: the MD5 message digest (RFC 1321), written as 32 lowercase hexadecimal digits. It is
// the score server's request check, not a protection of secrets: MD5 is long broken for that.
#pragma once

#include <string>
#include <string_view>

namespace pv
{

// The digest of the bytes as given (a UTF-8 string hashes as its bytes).
std::string Md5Hex(std::string_view bytes);

} // namespace pv
