/*
 * Tests Base64 in three layers: the plain coding, a stored form where a leading letter replaces
 * the padding, and the two joined for text values in Windows-1252.
 */
#include "data/CBase64.h"

#include <gtest/gtest.h>

TEST(CBase64, EncodesAndDecodesStandardBase64)
{
    CBase64 b;
    // The last case gives its length, since a C string would end at the zero byte.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
        {"\xff\xfe\xfd", "//79"}, {std::string("\0\x01", 2), "AAE="}};
    for (const auto& [plain, encoded] : cases)
    {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(b.Encode(plain), encoded);
        EXPECT_EQ(b.Decode(encoded), plain);
    }
    // 57 bytes are 19 groups of three, giving 76 characters. One byte more starts a 20th group
    // with two padding signs: 80 characters, so no line break is put in.
    EXPECT_EQ(b.Encode(std::string(57, 'x')).size(), 76u);
    const std::string e58 = b.Encode(std::string(58, 'x'));
    EXPECT_EQ(e58.size(), 80u);
    EXPECT_EQ(e58.substr(78), "==");

    std::string all;
    // These bytes are negative where char is signed, and must still code correctly.
    for (int c = 0x80; c <= 0xFF; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(b.Decode(b.Encode(all)), all);
}

TEST(CBase64, DecodingStopsOutsideTheAlphabet)
{
    CBase64 b;
    EXPECT_EQ(b.Decode("YWJj YWJj"), "abc");
    EXPECT_EQ(b.Decode("YWJj\r\nYWJj"), "abc");
    // Three characters carry 18 bits, two whole bytes; a single one carries 6 bits and gives none.
    EXPECT_EQ(b.Decode("YWJ"), "ab");
    EXPECT_EQ(b.Decode("Y"), "");
    EXPECT_EQ(b.Decode("YWJj\xc3\xa6YWJj"), "abc");
    EXPECT_TRUE(CBase64::IsBase64Char('+'));
    EXPECT_FALSE(CBase64::IsBase64Char('='));
    EXPECT_FALSE(CBase64::IsBase64Char('\xe6'));
    EXPECT_EQ(CBase64::DecodeChar('/'), 63);
    // 0 is also the value of 'A', so only IsBase64Char tells the two apart.
    EXPECT_EQ(CBase64::DecodeChar('*'), 0);
}

TEST(CBase64, StoredFormMarker)
{
    // The marker is 'c' plus the number of padding signs: c for none, d for one, e for two.
    const std::pair<const char*, const char*> cases[] = {
        {"YWJj", "cYWJj"}, {"YWI=", "dYWI"}, {"YQ==", "eYQ"}};
    for (const auto& [plain, stored] : cases)
    {
        SCOPED_TRACE(stored);
        EXPECT_EQ(CBase64::PaddingToMarker(plain), stored);
        EXPECT_EQ(CBase64::MarkerToPadding(stored), plain);
    }
    EXPECT_EQ(CBase64::PaddingToMarker(""), "c");
    // A lone marker comes back unchanged, yet decodes to nothing, as one character holds no whole
    // byte.
    EXPECT_EQ(CBase64::MarkerToPadding("c"), "c");
    EXPECT_EQ(CBase64().Decode(CBase64::MarkerToPadding("c")), "");
    EXPECT_EQ(CBase64::MarkerToPadding(""), "");
    // Markers below 'c', and bytes from 0x80 up, add no padding.
    EXPECT_EQ(CBase64::MarkerToPadding("aYQ"), "YQ");
    EXPECT_EQ(CBase64::MarkerToPadding("\xe5YQ"), "YQ");
    EXPECT_EQ(CBase64::MarkerToPadding("\x80YQ"), "YQ");
    EXPECT_EQ(CBase64::MarkerToPadding("fYQ"), "YQ===");
}

TEST(CBase64, StoredBase64OfValues)
{
    EXPECT_EQ(CBase64::EncodeBase64("abc"), "cYWJj");
    EXPECT_EQ(CBase64::EncodeBase64("ab"), "dYWI");
    EXPECT_EQ(CBase64::EncodeBase64("a"), "eYQ");
    // An empty value is stored as empty text, not as the lone "c" of PaddingToMarker.
    EXPECT_EQ(CBase64::EncodeBase64(""), "");
    EXPECT_EQ(CBase64::DecodeBase64(""), "");
    // Values go over the wire in Windows-1252: "æ" is the one byte E6.
    EXPECT_EQ(CBase64::EncodeBase64("æ"), "e5g");
    for (const char* s : {"a", "ab", "abc", "Søren Ærø", "kode:123/æøå+ÆØÅ"})
        EXPECT_EQ(CBase64::DecodeBase64(CBase64::EncodeBase64(s)), s);
    EXPECT_EQ(CBase64::DecodeBase64("cYWJj"), "abc");
}
