// The one-string stream of the game data file: bytes written, and what the reader refuses.
#include <gtest/gtest.h>

#include "progress/NrbfString.h"

namespace
{

using namespace std::string_literals;

// Header, then the string record up to its length prefix, all hand-computed.
const std::string kHead = "\x00"s                  // serialization header
                          "\x01\x00\x00\x00"       // root object id 1
                          "\xff\xff\xff\xff"       // header id -1
                          "\x01\x00\x00\x00"       // major version 1
                          "\x00\x00\x00\x00"s      // minor version 0
                          "\x06"                   // string object
                          "\x01\x00\x00\x00"s;     // object id 1

// Returns the reader's reason. The message dereferences text only when the expectation fails,
// which is just when it holds a value.
std::string Rejected(const std::string& stream)
{
    std::string why;
    auto text = ReadNrbfString(stream, why);
    EXPECT_FALSE(text) << "accepted: " << *text;
    return why;
}

TEST(NrbfString, WritesTheStreamByteForByte)
{
    EXPECT_EQ(WriteNrbfString("{}"), kHead + "\x02{}\x0b");
    // The s suffix is needed because a plain literal would end at its first zero byte, here the
    // length prefix of the empty string.
    EXPECT_EQ(WriteNrbfString(""), kHead + "\x00\x0b"s);
}

TEST(NrbfString, LengthPrefixTakesSevenBitsAByte)
{
    const struct
    {
        // Low seven bits come first, and a set high bit says that more follow: 200 = 72 + 1 * 128
        // gives 0xc8 (72 with the high bit) and 0x01. The largest length fills four groups of
        // seven bits and leaves 7 for a fifth byte.
        uint32_t length;
        std::string prefix;
    } cases[] = {
        {0, "\x00"s},
        {127, "\x7f"},
        {128, "\x80\x01"},
        {200, "\xc8\x01"},
        {16383, "\xff\x7f"},
        {16384, "\x80\x80\x01"},
        {2147483647u, "\xff\xff\xff\xff\x07"},
    };
    for (const auto& c : cases) EXPECT_EQ(NrbfLengthPrefix(c.length), c.prefix) << c.length;

    // Whole streams on both sides of the step from one prefix byte to two, and at the step to
    // three. The largest length above is tried on the prefix alone, as its payload would take 2
    // GiB.
    for (size_t length : {127u, 128u, 200u, 16384u})
    {
        const std::string payload(length, 'x');
        const std::string stream = WriteNrbfString(payload);
        EXPECT_EQ(stream, kHead + NrbfLengthPrefix(static_cast<uint32_t>(length)) + payload + "\x0b") << length;
        std::string why;
        EXPECT_EQ(ReadNrbfString(stream, why), payload) << why;
    }
}

TEST(NrbfString, ReadsBackWhatItWrites)
{
    // Holds characters of two, three and four bytes in UTF-8, so a prefix that counted characters
    // instead of bytes would not read back.
    const std::string payload = "{\"name\":\"cr\xc3\xa8me \xe2\x82\xac \xf0\x9d\x84\x9e\"}";
    std::string why;
    EXPECT_EQ(ReadNrbfString(WriteNrbfString(payload), why), payload) << why;
}

TEST(NrbfString, EveryTruncationIsRefused)
{
    const std::string stream = WriteNrbfString(std::string(200, 'a'));
    // The stream has 22 + 2 + 200 + 1 = 225 bytes. Cuts at 0 to 224 fall in the header, between
    // the two prefix bytes (23), in the payload and just before the end record (224).
    for (size_t n = 0; n < stream.size(); ++n) EXPECT_FALSE(Rejected(stream.substr(0, n)).empty()) << n;
}

TEST(NrbfString, RefusesOtherShapesWithAReason)
{
    const std::string good = WriteNrbfString("abc");
    // Overwrites bytes without changing the length. In good, the major version starts at 9, the
    // minor at 13, the record type is at 17, the object id at 18, the length at 22 and the end
    // record at 26. A length of 5 at 22 fails because only four bytes follow.
    auto with = [&](size_t at, const std::string& bytes) { return std::string(good).replace(at, bytes.size(), bytes); };
    const struct
    {
        std::string stream;
        std::string reason;
    } cases[] = {
        {"", "empty"},
        {with(0, "\x01"), "serialization header"},
        {with(9, "\x02"), "version"},
        {with(13, "\x01"), "version"},
        {with(17, "\x05"), "not a string"},
        {with(18, "\x02"), "object id"},
        {with(22, "\x05"), "runs past the end"},
        {kHead + "\x80\x80\x80\x80\x80\x01" + "abc\x0b", "31 bits"},
        {kHead + "\xff\xff\xff\xff\x0f" + "abc\x0b", "31 bits"},
        {with(26, "\x0c"), "not the end"},
        {good + "\x0b", "follow the end record"},
        {WriteNrbfString("a\xc0\xafz"), "UTF-8"},    // overlong '/'
        {WriteNrbfString("\xed\xa0\x80"), "UTF-8"},  // a surrogate
        {WriteNrbfString("\x80"), "UTF-8"},          // a lone continuation byte
        {WriteNrbfString("\xe2\x82"), "UTF-8"},      // a cut sequence
        {WriteNrbfString("\xf4\x90\x80\x80"), "UTF-8"}, // above U+10FFFF
    };
    // The UTF-8 cases come from WriteNrbfString() itself, so the encoding is checked on reading
    // and not on writing.
    for (const auto& c : cases) EXPECT_NE(Rejected(c.stream).find(c.reason), std::string::npos) << c.reason;
}

} // namespace
