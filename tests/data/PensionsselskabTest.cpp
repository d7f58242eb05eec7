/*
 * Checks how a pension company's name and code are packed into one stored text and taken apart
 * again, and how codes are turned into names. The same two output variables go through each parse,
 * so a check sees the latest call only.
 */
#include "data/Pensionsselskab.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

TEST(Pensionsselskab, PensionCompanyStoredForm)
{
    const std::string marker2 = platform::text::FromCp1252("\x84");
    std::string visning;
    // Starting at -1 makes the first check fail if the parse leaves the code unset.
    int kode = -1;
    pension::ParsePensionsselskab("Nordea og Danica", visning, kode);
    EXPECT_EQ(kode, 4);
    EXPECT_EQ(visning, "Nordea og Danica");
    // Both names give code 4 in either order and in small letters, whatever words stand between
    // them.
    pension::ParsePensionsselskab("danica, ikke nordea", visning, kode);
    EXPECT_EQ(kode, 4);
    pension::ParsePensionsselskab("Skandia", visning, kode);
    EXPECT_EQ(kode, 1);
    pension::ParsePensionsselskab("Anden", visning, kode);
    EXPECT_EQ(kode, 0);
    // A leading marker decides the code and is removed from the name shown.
    pension::ParsePensionsselskab(marker2 + "Nordea", visning, kode);
    EXPECT_EQ(kode, 2);
    EXPECT_EQ(visning, "Nordea");
    pension::ParsePensionsselskab(platform::text::FromCp1252("\x83"), visning, kode);
    EXPECT_EQ(kode, 1);
    EXPECT_EQ(visning, "");

    std::string stored;
    pension::FormatPensionsselskab(stored, "Industriens Pension", 3);
    pension::ParsePensionsselskab(stored, visning, kode);
    EXPECT_EQ(kode, 3);
    EXPECT_EQ(visning, "Industriens Pension");

    // The stored text is cut at 50 characters with the marker included, leaving 49 of the name.
    // Characters are counted, not bytes: the marker alone takes several in UTF-8.
    const std::string sixty = std::string(59, 'x') + "ø";
    pension::FormatPensionsselskab(stored, sixty, 7);
    EXPECT_EQ(stored, platform::text::FromCp1252("\x82") + std::string(49, 'x'));
    EXPECT_TRUE(platform::text::IsValidUtf8(stored));

    EXPECT_EQ(pension::GetPensionsselskabNavn(1), "PensionDanmark");
    EXPECT_EQ(pension::GetPensionsselskabNavn(5), "");
    EXPECT_EQ(pension::GetPensionstypeNavn(2), "AM-pension");
    EXPECT_EQ(pension::GetPensionstypeNavn(0), "");
}
