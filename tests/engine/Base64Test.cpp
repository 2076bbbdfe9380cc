/*
 * Checks Base64 in both directions against fixed texts, then feeds the encoder's output back
 * through the decoder. In the buffer forms the length argument is the capacity on entry and the
 * count produced on success. A refused call leaves it unchanged, so tests set it again before a
 * call that needs another capacity.
 */
#include "engine/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pointer is borrowed from the string, which must outlive its use.
const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

TEST(Base64, Decodes) {
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
    };
    // Blanks and foreign bytes are skipped before characters are grouped in fours, so they may
    // fall anywhere. Padding does not end the text: decoding goes on with the next group. A group
    // with one character before its pads holds 6 bits, too few for a byte.
    const std::vector<Case> cases = {
        {"a full group", "QUJD", "ABC"},
        {"one pad", "QUI=", "AB"},
        {"two pads", "QQ==", "A"},
        {"a blank inside", "QU JD", "ABC"},
        {"line breaks and tabs", "Q\r\nUJ\tD", "ABC"},
        {"foreign bytes",
         "\xC3QU\x80J\xFF"
         "D",
         "ABC"},
        {"a short last group is dropped", "QUJDQQ", "ABC"},
        {"three pads yield nothing", "Q===", ""},
        {"four pads yield nothing", "====QUJD", "ABC"},
        {"a padded group in the middle", "QQ==QUJD", "AABC"},
        {"empty", "", ""},
        {"a scene name", "UgBvAGMAawAAAAAAAAAAAA==", std::string("R\0o\0c\0k\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char out[32] = {};
        std::size_t length = sizeof out;
        ASSERT_TRUE(Base64Decode(c.text.c_str(), out, &length));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), c.bytes);
    }
}

TEST(Base64, DecodeStopsAtTheCapacity) {
    unsigned char out[8] = {};
    std::size_t length = 5;
    EXPECT_FALSE(Base64Decode("QUJDREVG", out, &length));  // "ABCDEF": the second group does not fit
    EXPECT_EQ(length, 5u);
    // The first group has been written although the call failed; the fourth byte is still the
    // initial zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), std::string("ABC\0", 4));

    length = 6;
    EXPECT_TRUE(Base64Decode("QUJDREVG", out, &length));
    EXPECT_EQ(length, 6u);

    // 32 characters (24 bytes) into 16: five groups fit.
    unsigned char name[16] = {};
    // Five groups make 15 bytes and a sixth would need 18, so the last byte of the array stays
    // zero.
    length = sizeof name;
    EXPECT_FALSE(Base64Decode("QUJDREVGR0hJSktMTU5PUFFSU1RVVldY", name, &length));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name), 16), std::string("ABCDEFGHIJKLMNO\0", 16));

    // With no capacity, a group that yields a byte fails, but one that yields nothing still
    // succeeds.
    length = 0;
    EXPECT_FALSE(Base64Decode("QQ==", out, &length));
    EXPECT_TRUE(Base64Decode("Q===", out, &length));
    EXPECT_FALSE(Base64Decode(nullptr, out, &length));
    EXPECT_FALSE(Base64Decode("QQ==", nullptr, &length));
}

TEST(Base64, Encodes) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"A", "QQ=="},
        {"AB", "QUI="},
        {"ABC", "QUJD"},
        {std::string("R\0o\0c\0k\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), "UgBvAGMAawAAAAAAAAAAAA=="},
        {std::string(16, '\0'), std::string(22, 'A') + "=="},
        {"\xFF\xFE\xFD", "//79"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char out[64];
        std::size_t length = sizeof out;
        ASSERT_TRUE(Base64EncodeBuf(Bytes(c.bytes), c.bytes.size(), out, &length));
        // The array starts uninitialised, so this comparison also depends on the encoder writing
        // the NUL, which length leaves out.
        EXPECT_EQ(std::string(out), c.text);
        EXPECT_EQ(length, c.text.size());

        // The string form must replace earlier contents, even when there are no bytes to encode.
        std::string text = "old";
        EXPECT_TRUE(Base64Encode(Bytes(c.bytes), c.bytes.size(), text));
        EXPECT_EQ(text, c.text);
    }
}

TEST(Base64, EncodeRefusesASmallBuffer) {
    const std::string name(16, 'x');
    char out[32];
    // The filler shows whether a refused call has written to the start of the buffer.
    std::fill(std::begin(out), std::end(out), '#');
    std::size_t length = 24;  // 24 characters and the NUL need 25
    EXPECT_FALSE(Base64EncodeBuf(Bytes(name), name.size(), out, &length));
    EXPECT_EQ(length, 24u);
    EXPECT_EQ(out[0], '#');
    length = 25;
    EXPECT_TRUE(Base64EncodeBuf(Bytes(name), name.size(), out, &length));
    EXPECT_EQ(length, 24u);

    // Even empty input needs one character of room for the NUL.
    length = 0;
    EXPECT_FALSE(Base64EncodeBuf(Bytes(name), 0, out, &length));
    length = 8;
    EXPECT_FALSE(Base64EncodeBuf(Bytes(name), 1, nullptr, &length));
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // 256, 255 and 254 bytes leave 1, 0 and 2 over after groups of three, so the texts end in two
    // pads, none and one.
    for (std::size_t size : {bytes.size(), bytes.size() - 1, bytes.size() - 2}) {
        std::string text;
        Base64Encode(Bytes(bytes), size, text);
        std::string back(300, '\0');
        std::size_t length = back.size();
        ASSERT_TRUE(Base64Decode(text.c_str(), reinterpret_cast<unsigned char*>(back.data()), &length));
        EXPECT_EQ(back.substr(0, length), bytes.substr(0, size));
    }
}

}  // namespace
