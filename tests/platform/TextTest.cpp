#include "platform/TekstFil.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::text;

TEST(Text, CountsCharactersNotBytes)
{
    EXPECT_EQ(Length("Ærø"), 3u);
    EXPECT_EQ(Left("Lønseddel", 3), "Løn");
    EXPECT_EQ(Mid("Lønseddel", 3, 3), "sed");
    EXPECT_EQ(Mid("Æblegrød", 5), "rød");
    EXPECT_EQ(Right("Æblegrød", 3), "rød");
    EXPECT_EQ(Right("ø", 5), "ø");
    EXPECT_EQ(Left("", 3), "");
}

TEST(Text, PadsAndCutsByCharacters)
{
    struct FitCase
    {
        std::string in;
        std::size_t width;
        std::string want;
    };
    const FitCase cases[] = {{"", 3, "   "}, {"Ærø", 5, "Ærø  "}, {"Lønseddel", 3, "Løn"},
                             {"åå", 2, "åå"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(FitToWidth(c.in, c.width), c.want);
    }
    EXPECT_EQ(PadLeft("ø", 3, '0'), "00ø");
    EXPECT_EQ(PadLeft("1234", 2), "1234");
}

TEST(Text, TrimCaseAndFormat)
{
    EXPECT_EQ(Trim("  Søren \r\n"), "Søren");
    EXPECT_EQ(ToUpper("søren æblegrød é"), "SØREN ÆBLEGRØD É");
    EXPECT_EQ(ToLower("ÆØÅ"), "æøå");
    EXPECT_TRUE(EqualsNoCase("Århus", "ÅRHUS"));
    EXPECT_EQ(Format("%.2f|%5s|%03d", 1234.5, "ab", 7), "1234.50|   ab|007");
    EXPECT_EQ(Format("%s", std::string(600, 'x').c_str()).size(), 600u);
}

TEST(Text, CodePageRoundTrips)
{
    const std::string danish = "Æblegrød på Ærø, ÆØÅ æøå é";
    const auto win = ToCp1252(danish);
    EXPECT_TRUE(win.complete);
    EXPECT_EQ(win.bytes.size(), Length(danish));
    EXPECT_EQ(static_cast<unsigned char>(win.bytes[0]), 0xC6);
    EXPECT_EQ(FromCp1252(win.bytes), danish);

    const auto dos = ToDos("æøåÆØÅ");
    EXPECT_TRUE(dos.complete);
    EXPECT_EQ(dos.bytes, "\x91\x9B\x86\x92\x9D\x8F");
    EXPECT_EQ(FromDos(dos.bytes), "æøåÆØÅ");

    // The euro sign exists in Windows-1252 (0x80) but not in code page 850.
    EXPECT_EQ(ToCp1252("€").bytes, "\x80");
    const auto noEuro = ToDos("5 €");
    EXPECT_FALSE(noEuro.complete);
    EXPECT_EQ(noEuro.bytes, "5 E");
    EXPECT_FALSE(ToCp1252("日").complete);
}

TEST(Text, ALetterTheCodePageLacksBecomesItsBaseLetterOneByteEach)
{
    struct Tilfaelde
    {
        const char* utf8;
        const char* cp1252;
        const char* dos;
    };
    const Tilfaelde tilfaelde[] = {
        {"Łukasz Wiśniewski", "Lukasz Wisniewski", "Lukasz Wisniewski"},
        {"Ștefan Bălan", "Stefan Balan", "Stefan Balan"},
        {"Dvořák Čeněk Ťažký", "Dvor\xE1k Cenek Ta\x9Ek\xFD", "Dvor\xA0k Cenek Tazk\xEC"},
        {"Erdős Ő Ű ű", "Erdos O U u", "Erdos O U u"},
        {"ș ț Ș Ț ş ţ ć ź ż ń ą ę", "s t S T s t c z z n a e", "s t S T s t c z z n a e"},
        {"Nguyễn Đức", "Nguy\xEAn Duc", "Nguy\x88n Duc"},
        // Danish and other letters the code page has stay as they are.
        {"Ærø Søren Åse æøå é ü ß", "\xC6r\xF8 S\xF8ren \xC5se \xE6\xF8\xE5 \xE9 \xFC \xDF",
         "\x92r\x9B S\x9Bren \x8Fse \x91\x9B\x86 \x82 \x81 \xE1"},
        // Letters Windows-1252 has and code page 850 lacks.
        {"Œuvre Šárka Žofie", "\x8Cuvre \x8A\xE1rka \x8Eofie", "Ouvre S\xA0rka Zofie"},
        {"„citat“ – slut…", "\x84" "citat\x93 \x96 slut\x85", "\"citat\" - slut."},
        // A single quote or apostrophe the code page lacks is an apostrophe, never a
        // double quote; guillemets are in both.
        {"O’Brien ‘a’ ‚b‛ «c»", "O\x92" "Brien \x91" "a\x92 \x82" "b' \xAB" "c\xBB",
         "O'Brien 'a' 'b' \xAE" "c\xAF"},
        // Letters made of two: the first; those made of Æ: Æ, which both code pages have.
        {"Ǆ ǆ Ǉ ǉ Ǌ ǌ Ǳ ǳ", "D d L l N n D d", "D d L l N n D d"},
        {"Ǣ ǣ Ǽ ǽ", "\xC6 \xE6 \xC6 \xE6", "\x92 \x91 \x92 \x91"},
        {"ẞ ẛ ẜ ẝ Ƣ ƣ Ȣ ȣ ƕ Ƕ", "S s s s O o O o h H", "S s s s O o O o h H"},
        // A letter with a combining mark after it: composed where the page has the letter.
        {"Rene\u0301 Hansen", "Ren\xE9 Hansen", "Ren\x82 Hansen"},
        {"A\u030Angstro\u0308m C\u0327a", "\xC5ngstr\xF6m \xC7" "a", "\x8Fngstr\x94m \x80" "a"},
        {"S\u030Cimon", "\x8Aimon", "Simon"},
        // A letter neither code page has: the base letter, as its precomposed form.
        {"Erdo\u030Bs Dvor\u030Ca\u0301k", "Erdos Dvor\xE1k", "Erdos Dvor\xA0k"},
        // A second mark, a mark after a letter without a base letter, or before any letter.
        {"e\u0301\u0301 \u0301x 日\u0301", "\xE9 x  ", "\x82 x  "},
        // Without a base letter: a blank, one for each character.
        {"Ole 👍 日", "Ole    ", "Ole    "},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.utf8);
        EXPECT_EQ(ToCp1252(t.utf8).bytes, t.cp1252);
        EXPECT_EQ(ToDos(t.utf8).bytes, t.dos);
        EXPECT_EQ(ToCp1252(t.utf8).bytes.size(), Length(t.utf8));
        EXPECT_EQ(ToDos(t.utf8).bytes.size(), Length(t.utf8));
    }
    EXPECT_FALSE(ToCp1252("Łukasz").complete);
    EXPECT_TRUE(ToCp1252("Søren").complete);
}

TEST(Text, ACharacterIsALetterWithTheMarksAfterIt)
{
    EXPECT_TRUE(ToCp1252("Rene\u0301").complete);
    EXPECT_FALSE(ToCp1252("Erdo\u030Bs").complete);

    // Cut and padded by characters, a fixed-width field keeps its width in the file.
    const std::string rene = "Rene\u0301";
    EXPECT_EQ(Length(rene), 4u);
    EXPECT_EQ(Left(rene + "e", 4), rene);
    EXPECT_EQ(Left("\u0301ab", 1), "\u0301");
    EXPECT_EQ(Mid(rene + "x", 3, 1), "e\u0301");
    EXPECT_EQ(Right("xe\u0301", 1), "e\u0301");
    EXPECT_EQ(ToCp1252(FitToWidth(rene + " Hansen", 6)).bytes, "Ren\xE9 H");
    EXPECT_EQ(ToCp1252(FitToWidth(rene, 6)).bytes, "Ren\xE9  ");
}

TEST(Text, EveryFunctionStepsByTheSameCharacter)
{
    // Decomposed letters, a mark at the start, marks alone, and bytes that are no UTF-8 (a
    // cut sequence, a lone continuation byte, an overlong form, an encoded surrogate).
    const std::string texts[] = {
        "Cafe\u0301 tillæg;1250,00", "A\u030A\u0301sa e\u0327\u0301\u0323x",
        "\u0301\u0302ab", "\u0301", "x\u0301\u20DD 日\u0301👍", "ab\xE2\x83",
        "\x83\x83" "a\xC3", "\xC0\x80\xED\xA0\x80ø", "\xE2\u0301x",
    };
    for (const std::string& s : texts)
    {
        SCOPED_TRACE(s);
        const std::vector<std::size_t> offsets = CharacterOffsets(s);
        const std::size_t n = offsets.size() - 1;
        EXPECT_EQ(Length(s), n);
        EXPECT_EQ(ToCp1252(s).bytes.size(), n);
        EXPECT_EQ(ToDos(s).bytes.size(), n);
        for (std::size_t k = 0; k < n; ++k)
        {
            EXPECT_EQ(Left(s, k), s.substr(0, offsets[k]));
            EXPECT_EQ(Mid(s, k, 1), s.substr(offsets[k], offsets[k + 1] - offsets[k]));
            EXPECT_EQ(Mid(s, k), s.substr(offsets[k]));
            EXPECT_EQ(Right(s, n - k), s.substr(offsets[k]));
            // A character after the first never begins with a mark.
            if (k > 0)
            {
                EXPECT_EQ(Left(s.substr(offsets[k]), 1),
                          s.substr(offsets[k], offsets[k + 1] - offsets[k]));
            }
        }
        // A fixed-width field keeps its width in the file, cut or padded.
        for (std::size_t width : {n - n / 2, n, n + 3})
        {
            EXPECT_EQ(ToCp1252(FitToWidth(s, width)).bytes.size(), width);
            EXPECT_EQ(ToDos(PadRight(s, width)).bytes.size(), std::max(width, n));
            EXPECT_EQ(ToCp1252(PadLeft(s, width)).bytes.size(), std::max(width, n));
        }
    }
    EXPECT_EQ(FitToWidth("ab\xE2\x83", 6), "ab\xE2\x83  ");
    EXPECT_EQ(CharacterOffsets("Cafe\u0301;1"), (std::vector<std::size_t>{0, 1, 2, 3, 6, 7, 8}));
    EXPECT_EQ(CharacterOffsets(""), (std::vector<std::size_t>{0}));
    // The database counts code points.
    EXPECT_EQ(CodePointCount("Cafe\u0301 ø"), 7u);
}

TEST(Text, ALetterGivesOneByteHoweverItWasTyped)
{
    // Every Latin letter that is a letter and marks, precomposed and taken apart, in both
    // code pages; and put together again.
    int letters = 0;
    for (const auto& [fra, til] : {std::pair<char32_t, char32_t>{0xC0, 0x24F}, {0x1E00, 0x1EFF}})
        for (char32_t cp = fra; cp <= til; ++cp)
        {
            std::string letter;
            AppendUtf8(letter, cp);
            const std::string parts = Decomposed(letter);
            if (parts == letter)
                continue;
            ++letters;
            SCOPED_TRACE(letter);
            EXPECT_EQ(ToCp1252(letter).bytes, ToCp1252(parts).bytes);
            EXPECT_EQ(ToCp1252(letter).complete, ToCp1252(parts).complete);
            EXPECT_EQ(ToDos(letter).bytes, ToDos(parts).bytes);
            EXPECT_EQ(ToDos(letter).complete, ToDos(parts).complete);
            EXPECT_EQ(Composed(parts), letter);
            EXPECT_EQ(Length(parts), 1u);
        }
    EXPECT_GT(letters, 0);

    struct Tilfaelde
    {
        const char* utf8;
        const char* cp1252;
        const char* dos;
    };
    // The letter with all its marks where the page has it, else with its first marks
    // (Ǿ is Ø and an acute; Ǻ is A, a ring and an acute), else the base letter; marks in
    // another order than their classes' are the same letter.
    const Tilfaelde tilfaelde[] = {
        {"Ǿrn", "\xD8rn", "\x9Drn"},
        {"Ǻsa", "\xC5sa", "\x8Fsa"},
        {"A\u030A\u0301sa", "\xC5sa", "\x8Fsa"},
        {"Nguy\u1EC5n Nguye\u0302\u0303n", "Nguy\xEAn Nguy\xEAn", "Nguy\x88n Nguy\x88n"},
        {"e\u0327\u0301 e\u0301\u0327 ḝ", "e e e", "e e e"},
        {"ḉ c\u0301\u0327 ǖ ṍ Ǟ", "\xE7 \xE7 \xFC \xF5 \xC4", "\x87 \x87 \x81 \xE4 \x8E"},
        {"ờ ṹ Ḗ", "o u E", "o u E"},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.utf8);
        EXPECT_EQ(ToCp1252(t.utf8).bytes, t.cp1252);
        EXPECT_EQ(ToDos(t.utf8).bytes, t.dos);
    }
    EXPECT_EQ(Decomposed("Ǻ ḝ e\u0301\u0327"), "A\u030A\u0301 e\u0327\u0306 e\u0327\u0301");
    EXPECT_EQ(Composed("A\u030A\u0301 c\u0301\u0327 e\u0301\u0327 x\u0301 a\u0328\u0301"),
              "Ǻ ḉ \u0229\u0301 x\u0301 ą\u0301");
    EXPECT_FALSE(ToCp1252("Ø\u0301").complete);
    EXPECT_TRUE(ToCp1252("e\u0301").complete);
}

TEST(Text, EveryUnicodeFormOfALetterGivesItsByteAndIsStoredComposed)
{
    struct Tilfaelde
    {
        std::string utf8;
        std::string composed;
        std::string cp1252;
        std::string dos;
        bool complete;
    };
    const Tilfaelde tilfaelde[] = {
        // The deprecated tone marks are the marks they stand for: grave, acute, psili,
        // diaeresis and acute.
        {"e\u0340", "è", "\xE8", "\x8A", true},
        {"e\u0341", "é", "\xE9", "\x82", true},
        {"\u03B1\u0343", "\u1F00", " ", " ", false},
        {"u\u0344", "\u01D8", "\xFC", "\x81", false},
        // The Ångström and Kelvin signs are Å and K.
        {"\u212B", "Å", "\xC5", "\x8F", true},
        {"\u212A", "K", "K", "K", true},
        // A compatibility form, stored as it is, is written as the letters it stands for,
        // the first where it is several: the ligature fi, a mathematical A, a superscript.
        {"\uFB01", "\uFB01", "f", "f", false},
        {"\U0001D400", "\U0001D400", "A", "A", false},
        {"\u1D49\u0301", "\u1D49\u0301", "\xE9", "\x82", false},
        // Cyrillic, Greek and Hangul letters typed in parts are stored composed; a page
        // without them has a blank for each.
        {"\u0438\u0306", "\u0439", " ", " ", false},
        {"\u03B1\u0301", "\u03AC", " ", " ", false},
        {"\u1100\u1161\u11A8", "\uAC01", " ", " ", false},
        {"Ole 12;x", "Ole 12;x", "Ole 12;x", "Ole 12;x", true},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.utf8);
        EXPECT_EQ(Composed(t.utf8), t.composed);
        EXPECT_EQ(Length(t.utf8), Length(t.composed));
        for (const std::string& form : {t.utf8, t.composed, Decomposed(t.utf8)})
        {
            EXPECT_EQ(ToCp1252(form).bytes, t.cp1252);
            EXPECT_EQ(ToDos(form).bytes, t.dos);
        }
        EXPECT_EQ(ToCp1252(t.utf8).complete, t.complete);
    }
}

TEST(Text, ALetterWithThousandsOfMarksIsOneCharacter)
{
    // Marks of two classes in turn, canonically the marks below first, each class in the
    // order written.
    const auto gentag = [](const std::string& s, int n) {
        std::string ud;
        for (int i = 0; i < n; ++i)
            ud += s;
        return ud;
    };
    const std::string s = "a" + gentag("\u0301\u0316\u0300", 3000) + "b";
    EXPECT_EQ(Length(s), 2u);
    EXPECT_EQ(CharacterOffsets(s), (std::vector<std::size_t>{0, s.size() - 1, s.size()}));
    EXPECT_EQ(Left(s, 1), s.substr(0, s.size() - 1));
    EXPECT_EQ(Decomposed(s), "a" + gentag("\u0316", 3000) + gentag("\u0301\u0300", 3000) + "b");
    // The first acute joins the letter; the marks after it of its class are blocked.
    EXPECT_EQ(Composed(s), "á" + gentag("\u0316", 3000) + "\u0300" +
                               gentag("\u0301\u0300", 2999) + "b");
    // The first mark, the grave below, is in neither page: the base letter.
    EXPECT_EQ(ToCp1252(s).bytes, "ab");
    EXPECT_EQ(ToDos(s).bytes, "ab");
    EXPECT_FALSE(ToCp1252(s).complete);
    EXPECT_EQ(ToCp1252(FitToWidth(s, 4)).bytes, "ab  ");
}

TEST(Text, EveryWindowsByteSurvivesRoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = FromCp1252(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(ToCp1252(utf8).bytes, all);
}

TEST(Text, Utf8Validation)
{
    EXPECT_TRUE(IsValidUtf8("Æblegrød"));
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_FALSE(IsValidUtf8("\xFF"));
    EXPECT_FALSE(IsValidUtf8("a\xC3(b"));
    const std::pair<const char*, bool> cases[] = {
        {"\xED\x9F\xBF", true},          // U+D7FF, last before the surrogates
        {"\xED\xA0\x80", false},         // U+D800, a surrogate
        {"\xED\xBF\xBF", false},         // U+DFFF
        {"\xED\xA0\xBD\xED\xB8\x80", false}, // a surrogate pair as CESU-8
        {"\xEE\x80\x80", true},          // U+E000
        {"\xC0\xAF", false},              // '/' in two bytes
        {"\xC1\xBF", false},
        {"\xE0\x80\xAF", false},         // '/' in three bytes
        {"\xE0\x9F\xBF", false},         // U+07FF in three bytes
        {"\xE0\xA0\x80", true},          // U+0800
        {"\xF0\x80\x80\xAF", false},     // '/' in four bytes
        {"\xF0\x8F\xBF\xBF", false},     // U+FFFF in four bytes
        {"\xF0\x90\x80\x80", true},      // U+10000
        {"\xF4\x8F\xBF\xBF", true},      // U+10FFFF
        {"\xF4\x90\x80\x80", false},     // U+110000
        {"\xF5\x80\x80\x80", false},
        {"\xF8\x88\x80\x80\x80", false}, // five bytes
        {"\x80", false},                  // a lone continuation byte
    };
    for (const auto& [bytes, valid] : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
        EXPECT_EQ(IsValidUtf8(bytes), valid);
        // A file whose bytes are not UTF-8 is read in its other character set: what is
        // stored from it is always UTF-8.
        EXPECT_TRUE(IsValidUtf8(LaesTekstFil(std::string("Navn ") + bytes, TegnTabel::Windows1252)));
    }
}

TEST(Text, ControlCharactersBecomeBlanks)
{
    const struct
    {
        std::string in;
        std::string out;
        bool control;
    } cases[] = {{"Søren Ærø", "Søren Ærø", false},
                 {"a\r\nb", "a  b", true},
                 {"a\tb\x01" "c\x7f", "a b c ", true},
                 {"x\xEF\xBF\xBEy\xEF\xBF\xBFz", "x y z", false},
                 {"\xEF\xBF\xBD", "\xEF\xBF\xBD", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(platform::text::ControlToBlank(c.in), c.out);
        EXPECT_EQ(platform::text::HasControlChar(c.in), c.control);
    }
}
