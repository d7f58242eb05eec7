#include "platform/Tekstfelt.h"

#include <gtest/gtest.h>

#include <string>

namespace text = platform::text;

TEST(Tekstfelt, ConvertedFirstThenCutOrFilledToExactlyItsWidth)
{
    const text::Feltform nuller{.fyld = '0', .hoejre = true};
    const text::Feltform dos{.tabel = text::TegnTabel::Dos};
    const struct
    {
        const char* tekst;
        std::size_t bredde;
        text::Feltform form;
        std::string want;
    } cases[] = {
        {"Løn", 8, {}, "L\xF8n     "},
        // A letter with its mark is one byte; a mark with no letter before it one too.
        {"Se\u0301n", 5, {}, "S\xE9n  "},
        {"\u0301Leading mark", 13, {}, std::string(1, ' ') + "Leading mark"},
        {"\u0301\u0302\u0303", 2, {}, "  "},
        {"Ærø", 2, {}, "\xC6r"},
        {"", 3, {}, "   "},
        {"a\r\nb", 4, {}, "a  b"},
        {"12", 5, nuller, "00012"},
        {"123456", 5, nuller, "12345"},
        {"Løn", 4, dos, "L\x9Bn "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tekst);
        const std::string felt = text::Tekstfelt(c.tekst, c.bredde, c.form);
        EXPECT_EQ(felt.size(), c.bredde);
        EXPECT_EQ(felt, c.want);
    }
}
