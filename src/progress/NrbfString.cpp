// NrbfString.cpp: writing and strictly reading the one-string binary stream.
#include "progress/NrbfString.h"

namespace
{

// The byte that opens each record. The writer emits the three in this order and the reader accepts
// no other sequence.
enum RecordType : uint8_t
{
    SerializedStreamHeader = 0,
    BinaryObjectString = 6,
    MessageEnd = 11,
};

// Stands both as the header's root id and as the string record's own id. The reader compares those
// two with each other, not with 1.
constexpr int32_t kObjectId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;

void PutInt32(std::string& out, int32_t value)
{
    // Unsigned, so the shifts take plain bits, low byte first: 1 becomes 01 00 00 00 and -1
    // becomes FF FF FF FF.
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// Reads the stream front to back; every read that would run past the end fails.
class Cursor
{
public:
    explicit Cursor(std::string_view bytes_) : bytes(bytes_) {}
    size_t Left() const { return bytes.size() - at; }
    size_t At() const { return at; }

    bool Byte(uint8_t& value)
    {
        if (Left() < 1) return false;
        value = static_cast<uint8_t>(bytes[at++]);
        return true;
    }
    bool Int32(int32_t& value)
    {
        if (Left() < 4) return false;
        uint32_t u = 0;
        // The inner cast to uint8_t keeps a byte of 0x80 or more from being sign-extended over the
        // higher bits.
        for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + k])) << (8 * k);
        at += 4;
        value = static_cast<int32_t>(u);
        return true;
    }
    // Unlike the reads above, this does not check: n must be at most Left(). The part is a view
    // into the stream, not a copy.
    std::string_view Take(size_t n)
    {
        std::string_view part = bytes.substr(at, n);
        at += n;
        return part;
    }

private:
    std::string_view bytes;
    size_t at = 0;
};

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text)
{
    size_t k = 0;
    while (k < text.size())
    {
        const auto b = static_cast<uint8_t>(text[k]);
        if (b < 0x80)
        {
            ++k;
            continue;
        }
        int more;
        uint32_t cp;
        if ((b & 0xE0) == 0xC0) { more = 1; cp = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { more = 2; cp = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { more = 3; cp = b & 0x07; }
        else return false;
        // The count left includes the lead byte, so a three-byte form (more = 2) needs at least 3
        // left.
        if (text.size() - k <= static_cast<size_t>(more)) return false;
        for (int m = 1; m <= more; ++m)
        {
            const auto c = static_cast<uint8_t>(text[k + m]);
            if ((c & 0xC0) != 0x80) return false;
            // E2 82 AC starts with cp = 2, becomes 0x82 after the second byte and 0x20AC after the
            // third.
            cp = (cp << 6) | (c & 0x3F);
        }
        // The least code point each length may carry, indexed by more. C0 80 decodes to 0, below
        // 0x80, and is refused as overlong.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        k += static_cast<size_t>(more) + 1;
    }
    return true;
}

// The cursor has already passed the byte complained of, so the number counts from 1: a wrong
// record type right after the 17-byte header is reported at byte 18.
std::string At(const Cursor& c) { return " at byte " + std::to_string(c.At()); }

} // namespace

std::string NrbfLengthPrefix(uint32_t length)
{
    std::string out;
    // Runs at least once, so length 0 still gives one zero byte. 300 gives AC 02: the low group
    // 0x2C with the high bit set, then 2.
    do
    {
        uint8_t group = length & 0x7F;
        length >>= 7;
        if (length != 0) group |= 0x80;
        out.push_back(static_cast<char>(group));
    } while (length != 0);
    return out;
}

std::string WriteNrbfString(std::string_view payload)
{
    std::string out;
    // The framing takes at most 28 bytes: 17 of header, 5 before the length, up to 5 of length and
    // 1 at the end.
    out.reserve(payload.size() + 32);
    out.push_back(static_cast<char>(SerializedStreamHeader));
    PutInt32(out, kObjectId); // the root object is the string
    PutInt32(out, kHeaderId);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);
    out.push_back(static_cast<char>(BinaryObjectString));
    PutInt32(out, kObjectId);
    out += NrbfLengthPrefix(static_cast<uint32_t>(payload.size()));
    out.append(payload);
    out.push_back(static_cast<char>(MessageEnd));
    return out;
}

std::optional<std::string> ReadNrbfString(std::string_view stream, std::string& why)
{
    Cursor c(stream);
    auto fail = [&](const std::string& reason) -> std::optional<std::string> {
        why = reason;
        return std::nullopt;
    };
    const std::string truncated = "the stream ends early";

    uint8_t type;
    int32_t rootId, headerId, major, minor;
    if (!c.Byte(type)) return fail(stream.empty() ? "the stream is empty" : truncated);
    if (type != SerializedStreamHeader)
        return fail("the stream does not start with a serialization header (record type " + std::to_string(type) + ")");
    if (!c.Int32(rootId) || !c.Int32(headerId) || !c.Int32(major) || !c.Int32(minor))
        return fail(truncated + " in the serialization header");
    if (major != kMajorVersion || minor != kMinorVersion)
        return fail("the stream has version " + std::to_string(major) + "." + std::to_string(minor) + ", not 1.0");

    if (!c.Byte(type)) return fail(truncated + " before the string record");
    if (type != BinaryObjectString)
        return fail("the record after the header is of type " + std::to_string(type) + ", not a string" + At(c));
    int32_t objectId;
    if (!c.Int32(objectId)) return fail(truncated + " in the string record");
    if (objectId != rootId)
        return fail("the string has object id " + std::to_string(objectId) + " but the root is " + std::to_string(rootId));

    // The length prefix: at most five bytes, and no more than a 32-bit signed length.
    uint64_t length = 0;
    for (int k = 0;; ++k)
    {
        uint8_t group;
        if (!c.Byte(group)) return fail(truncated + " in the string's length");
        // Four groups have given 28 bits, so the fifth may add 3. The test also refuses a high bit
        // here, which ends the loop by the fifth byte and caps the length at 0x7FFFFFFF.
        if (k == 4 && group > 0x07) return fail("the string's length does not fit in 31 bits" + At(c));
        length |= static_cast<uint64_t>(group & 0x7F) << (7 * k);
        if ((group & 0x80) == 0) break;
    }
    // Must come before Take, which relies on it.
    if (length > c.Left())
        return fail("the string's length " + std::to_string(length) + " runs past the end of the stream (" +
                    std::to_string(c.Left()) + " bytes left)");
    std::string_view text = c.Take(static_cast<size_t>(length));
    if (!IsUtf8(text)) return fail("the string is not valid UTF-8");

    if (!c.Byte(type)) return fail(truncated + ": the end record is missing");
    if (type != MessageEnd) return fail("the record after the string is of type " + std::to_string(type) + ", not the end" + At(c));
    if (c.Left() != 0) return fail(std::to_string(c.Left()) + " bytes follow the end record");
    // A copy, since text only points into the caller's stream.
    return std::string(text);
}
