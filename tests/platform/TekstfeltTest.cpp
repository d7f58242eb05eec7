#include "platform/Tekstfelt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace text = platform::text;

TEST(Tekstfelt, ConvertedFirstThenCutOrFilledToExactlyItsWidth)
{
    const text::Feltform nuller{.fyld = '0', .hoejre = true};
    const text::Feltform dos{.tabel = text::TegnTabel::Dos};
    const text::Feltform uden{.forbudte = "\"'<>&;"};
    const text::Feltform blank{.forbudte = "\";", .forbudtSomBlank = true};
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
        // Cleaned after the conversion: the forms the code page writes as the forbidden
        // characters go too, and the field is filled up after them.
        {"\uFF02Ole\uFF02 \uFF1CA\uFF1E \uFF06 B\uFF1BC \uFF07D\uFF07", 24, uden,
         "Ole A  BC D             "},
        {"\u201Fx\u201B \uFE64\uFE65\uFE60\uFE54", 6, uden, "x     "},
        {"A\uFF02B;C", 5, blank, "A B C"},
        {"\uFF1CA\uFF1E", 3, {.tabel = text::TegnTabel::Dos, .forbudte = "<>"}, "A  "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tekst);
        const std::string felt = text::Tekstfelt(c.tekst, c.bredde, c.form);
        EXPECT_EQ(felt.size(), c.bredde);
        EXPECT_EQ(felt, c.want);
    }
}

TEST(Tekstfelt, AnAmountFillsItsFieldOrIsRefusedNeverCut)
{
    const struct
    {
        double tal;
        std::size_t bredde;
        text::Talform form;
        std::optional<std::string> want;
    } cases[] = {
        {123456.0, 9, {}, "000123456"},
        {999999999.0, 9, {}, "999999999"},
        // 10.000.000,00 kr in øre: one digit more than the field.
        {1000000000.0, 9, {}, std::nullopt},
        {-12345678.0, 9, {}, "-12345678"},
        {-123456789.0, 9, {}, std::nullopt},
        // Without a sign position a negative amount is refused, never written as positive
        // (one whose digits are all 0 is written as 0); with one after the digits the sign is
        // always written, inside the width, and it is the amount's own even where its digits
        // round to 0; a field whose last position is always '+' holds no negative amount.
        {-123456789.0, 9, {.fortegn = text::Fortegn::Ingen}, std::nullopt},
        {123456789.0, 9, {.fortegn = text::Fortegn::Ingen}, "123456789"},
        {-0.001, 4, {.decimaler = 2, .fortegn = text::Fortegn::Ingen}, "0000"},
        {-37.0, 9, {.decimaler = 2, .fortegn = text::Fortegn::Efter}, "00003700-"},
        {37.0, 9, {.decimaler = 2, .fortegn = text::Fortegn::Efter}, "00003700+"},
        {-0.001, 5, {.decimaler = 2, .fortegn = text::Fortegn::Efter}, "0000-"},
        {-0.0000004, 17, {.decimaler = 6, .fortegn = text::Fortegn::Efter},
         "0000000000000000-"},
        {-0.0, 5, {.decimaler = 2, .fortegn = text::Fortegn::Efter}, "0000+"},
        {-99.99, 5, {.decimaler = 2, .fortegn = text::Fortegn::Efter}, "9999-"},
        {100.0, 5, {.decimaler = 2, .fortegn = text::Fortegn::Efter}, std::nullopt},
        {12.34, 5, {.decimaler = 2, .fortegn = text::Fortegn::Plus}, "1234+"},
        {-12.34, 5, {.decimaler = 2, .fortegn = text::Fortegn::Plus}, std::nullopt},
        {-0.001, 5, {.decimaler = 2, .fortegn = text::Fortegn::Plus}, "0000+"},
        {100.0, 5, {.decimaler = 2, .fortegn = text::Fortegn::Plus}, std::nullopt},
        // Rounded as printf rounds the binary value (12.345 is a little above, 0.125 exact);
        // a negative amount that rounds to 0 keeps its '-' in front, as printf writes it.
        {12.345, 6, {.decimaler = 2}, "001235"},
        {0.125, 5, {.decimaler = 2}, "00012"},
        {-0.001, 4, {.decimaler = 2}, "-000"},
        {37.5, 12, {.decimaler = 2}, "000000003750"},
        {9999999999.99, 16, {.decimaler = 6, .fortegn = text::Fortegn::Ingen}, "9999999999990000"},
        {10000000000.0, 16, {.decimaler = 6, .fortegn = text::Fortegn::Ingen}, std::nullopt},
        {std::numeric_limits<double>::infinity(), 20, {}, std::nullopt},
        {std::nan(""), 20, {}, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tal);
        EXPECT_EQ(text::Talfelt(c.tal, c.bredde, c.form), c.want);
    }

    // An amount its file rounded first (whole kroner, halves down) keeps the sign it had.
    const text::Talform efter{.fortegn = text::Fortegn::Efter};
    EXPECT_EQ(text::Talfelt(0.0, true, 8, efter), "0000000-");
    EXPECT_EQ(text::Talfelt(0.0, false, 8, efter), "0000000+");
    EXPECT_EQ(text::Talfelt(13.0, true, 8, efter), "0000013-");
}
