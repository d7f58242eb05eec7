/*
 * Checks how a line of postal code data is split into code, town and country, and which codes have
 * a fixed town. A rejected line gives no row, while unreadable numbers in an accepted one become
 * 0.
 */
#include "companies/CPostnrData.h"

#include <gtest/gtest.h>

TEST(Postnr, ParseLine)
{
    struct Case
    {
        std::string line;
        bool used;
        int postnr;
        std::string by;
        int land;
    };
    // The town must be quoted and may hold a semicolon. The literal is split after \xf8 because
    // the b and e that follow would be read as hex digits.
    const Case cases[] = {
        {"8000;\"Aarhus C\";1\r\n", true, 8000, "Aarhus C", 1},
        {"  2100 ;\"K\xf8" "benhavn \xd8\";1  ", true, 2100, "København Ø", 1},
        {"1234;\"\";1", true, 1234, "", 1},
        {"abc;\"By\";2", true, 0, "By", 2},
        {"5000;\"A;B\";1", true, 5000, "A;B", 1},
        {"5000;\"By\";", true, 5000, "By", 0},
        {";\"By\";1", false, 0, "", 0},
        {"5000;\"By\"", false, 0, "", 0},
        {"5000;x;1", false, 0, "", 0},
        {"", false, 0, "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        const auto row = postnr::ParseLine(c.line);
        ASSERT_EQ(row.has_value(), c.used);
        if (row)
        {
            EXPECT_EQ(row->postnr, c.postnr);
            EXPECT_EQ(row->by, c.by);
            EXPECT_EQ(row->land, c.land);
        }
    }
}

TEST(Postnr, FixedTowns)
{
    const std::pair<int, const char*> cases[] = {
        {1000, "København K"}, {1050, "København K"},     {1499, "København K"},
        {1500, "København V"}, {1620, "København V"},     {1799, "København V"},
        {1800, "Frederiksberg C"}, {1900, "Frederiksberg C"}, {1999, "Frederiksberg C"}};
    for (const auto& [code, town] : cases)
    {
        SCOPED_TRACE(code);
        // The empty fallback turns a missing town into a failed comparison.
        EXPECT_EQ(postnr::FixedTown(code).value_or(""), town);
    }
    EXPECT_FALSE(postnr::FixedTown(999));
    EXPECT_FALSE(postnr::FixedTown(2000));
    EXPECT_EQ(postnr::LeadingInt(" -12x"), -12);
    // Too large a number stops at the largest 32-bit int.
    EXPECT_EQ(postnr::LeadingInt("99999999999"), 2147483647);
}
