/*
 * Checks how employee fields are packed into fixed-width text columns and flag numbers, and read
 * back again. PackColumns turns a whole record into its columns, or gives no result and fills in
 * an error text when a value does not fit. The Unpack functions take one column each and fall back
 * to defaults when its text has the wrong shape. Amounts are stored in hundredths, padded with
 * zeros, so positions and widths must match exactly in both directions.
 */
#include "data/MedarbejderPacking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// The value is written times one hundred: 12.5 in width 5 becomes 1250 and then "01250". A minus
// sign uses one of the positions, so the range is lopsided: width 5 holds -99.99 to 999.99. NaN
// and infinity are refused as well.
TEST(MedarbejderPacking, PackOereFeltFormatsInRangeAndRefusesTheRest)
{
    const struct
    {
        double value;
        int width;
        const char* want; // nullptr: refused
    } cases[] = {
        {12.5, 5, "01250"}, {0, 10, "0000000000"}, {-0.5, 5, "-0050"}, {999.99, 5, "99999"},
        {-99.99, 5, "-9999"}, {99999999.99, 10, "9999999999"}, {-9999999.99, 10, "-999999999"},
        {1000, 5, nullptr}, {-100, 5, nullptr}, {100000000, 10, nullptr},
        {-10000000, 10, nullptr}, {NAN, 5, nullptr}, {INFINITY, 10, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width));
        const std::optional<std::string> text = PackOereFelt(c.value, c.width);
        if (!c.want)
        {
            EXPECT_FALSE(text);
            continue;
        }
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, c.want);
        EXPECT_DOUBLE_EQ(UnpackOereFelt(*text, 0, text->size()), c.value);
    }
}

TEST(MedarbejderPacking, UnpackOereFeltReadsAFieldOrZero)
{
    EXPECT_DOUBLE_EQ(UnpackOereFelt("x01250y", 1, 5), 12.5);
    EXPECT_DOUBLE_EQ(UnpackOereFelt("-0050", 0, 5), -0.5);
    // Reading stops at the first character that is not a digit: "12" is left, which is 0.12.
    EXPECT_DOUBLE_EQ(UnpackOereFelt("12a45", 0, 5), 0.12);
    EXPECT_EQ(UnpackOereFelt("abcde", 0, 5), 0.0);
    // Four characters cannot fill a field of five, so the result is zero rather than 1.25.
    EXPECT_EQ(UnpackOereFelt("0125", 0, 5), 0.0);
}

TEST(MedarbejderPacking, FlagSetsAreStoredInverted)
{
    CMedarbejderData d;
    // A set bit means false. 5 is 1 + 4, so two of the flags read false and the other two true.
    UnpackFlags(5, d, kFritlfSundhedFlags);
    EXPECT_FALSE(d.ferie_af_fritelefon);
    EXPECT_TRUE(d.sh_af_fritelefon);
    EXPECT_FALSE(d.fv_af_fritelefon);
    EXPECT_TRUE(d.pension_af_sundhed);
    EXPECT_EQ(PackFlags(d, kFritlfSundhedFlags), 5);

    UnpackFlags(0, d, kKostlogiFribilFlags);
    for (bool CMedarbejderData::*flag : kKostlogiFribilFlags)
        EXPECT_TRUE(d.*flag);
    d.pension_af_fribil = false;
    // With the other flags true, their bits stay clear, and 128 is the bit of pension_af_fribil
    // alone.
    EXPECT_EQ(PackFlags(d, kKostlogiFribilFlags), 128);
}

TEST(MedarbejderPacking, NewRecordPacksToItsDefaults)
{
    std::string error;
    const std::optional<PackedColumns> packed = PackColumns(CMedarbejderData(), error);
    ASSERT_TRUE(packed) << error;
    // 72 characters: the income type 0, seventy zeros for the amounts and days, and a final 1 for
    // feriefridageBeregnFerieShFv, which is stored directly and not inverted like the flag sets.
    EXPECT_EQ(packed->sammensat_felt1, std::string(71, '0') + "1");
    // The default scheme is 2, followed by three fields of ten digits, 31 characters in all.
    EXPECT_EQ(packed->fv_til_pens, "2" + std::string(30, '0'));
    EXPECT_EQ(packed->sh_til_pens, "2" + std::string(30, '0'));
    EXPECT_EQ(packed->fritlf_sundhed_beregn, 0);
    EXPECT_EQ(packed->kostlogi_fribil_beregn, 0);
}

TEST(MedarbejderPacking, TilPensExampleRoundTrips)
{
    CMedarbejderData d;
    d.fv_til_pens_ordning = 1;
    d.fv_til_pens_pct = 12.5;
    d.fv_saldo_til_pens_beloeb = 1000;
    d.fv_til_pens_periode = 0;
    std::string error;
    const std::optional<PackedColumns> packed = PackColumns(d, error);
    ASSERT_TRUE(packed) << error;
    // The literals are joined into one text, split here by field: scheme 1, 12.5 as 1250, 1000 as
    // 100000, and zero.
    EXPECT_EQ(packed->fv_til_pens, "1" "0000001250" "0000100000" "0000000000");

    CMedarbejderData back;
    UnpackFvTilPens(packed->fv_til_pens, back);
    EXPECT_EQ(back.fv_til_pens_ordning, 1);
    EXPECT_DOUBLE_EQ(back.fv_til_pens_pct, 12.5);
    EXPECT_DOUBLE_EQ(back.fv_saldo_til_pens_beloeb, 1000);
    EXPECT_EQ(back.fv_til_pens_periode, 0.0);

    // Empty, one character short and one too long. The 7 and 5 set before each read show that the
    // defaults overwrite old values instead of leaving them.
    for (const std::string& stored : {std::string(), std::string(30, '1'), std::string(32, '1')})
    {
        SCOPED_TRACE(stored.size());
        back.sh_til_pens_ordning = 7;
        back.sh_til_pens_pct = 5;
        UnpackShTilPens(stored, back);
        EXPECT_EQ(back.sh_til_pens_ordning, 2);
        EXPECT_EQ(back.sh_til_pens_pct, 0.0);
    }
}

TEST(MedarbejderPacking, SammensatFelt1RoundTrips)
{
    CMedarbejderData d;
    d.indkomsttype = 3;
    d.feriefridageOpsparPct = 2.5;
    d.feriefridagePrAar = 5;
    d.feriefridageSaldoDage = -1.5;
    d.feriefridageSaldoBeloeb = 12345.67;
    // This value and two of those below sit on the limits of their widths: 999.99 fills five
    // positions, while -9999999.99 and 99999999.99 fill ten.
    d.feriefridageOpskrivDage = 999.99;
    d.feriefridageOpskrivBeloeb = -9999999.99;
    d.feriefridageAfholdDage = 1;
    d.feriefridageAfholdSats = 99999999.99;
    d.feriefridageUdbetalDage = 0.01;
    d.feriefridageUdbetalSats = 850;
    d.feriefridageBeregnFerieShFv = false;
    std::string error;
    const std::optional<PackedColumns> packed = PackColumns(d, error);
    ASSERT_TRUE(packed) << error;
    // The percentage and the day counts take five positions, amounts and rates ten, and the first
    // and last fields one each: 72 in all. A change of one width would shift every field after it.
    EXPECT_EQ(packed->sammensat_felt1,
        "3" "00250" "00500" "-0150" "0001234567" "99999" "-999999999" "00100" "9999999999"
        "00001" "0000085000" "0");

    CMedarbejderData back;
    UnpackSammensatFelt1(packed->sammensat_felt1, back);
    EXPECT_EQ(back.indkomsttype, 3);
    EXPECT_DOUBLE_EQ(back.feriefridageSaldoDage, -1.5);
    EXPECT_DOUBLE_EQ(back.feriefridageSaldoBeloeb, 12345.67);
    EXPECT_DOUBLE_EQ(back.feriefridageOpskrivBeloeb, -9999999.99);
    EXPECT_DOUBLE_EQ(back.feriefridageUdbetalSats, 850);
    EXPECT_FALSE(back.feriefridageBeregnFerieShFv);
}

TEST(MedarbejderPacking, SammensatFelt1OfWrongLengthOrTypeReadsDefaults)
{
    CMedarbejderData d;
    d.indkomsttype = 2;
    d.feriefridageSaldoDage = 3;
    d.feriefridageBeregnFerieShFv = false;
    // 71 characters, one short: the whole text is dropped, so the type is 0 although the first
    // digit is 1.
    UnpackSammensatFelt1("1" + std::string(70, '1'), d);
    EXPECT_EQ(d.indkomsttype, 0);
    EXPECT_EQ(d.feriefridageSaldoDage, 0.0);
    EXPECT_TRUE(d.feriefridageBeregnFerieShFv);

    // The length is right this time, but 7 is not a known income type and is read as 0.
    UnpackSammensatFelt1("7" + std::string(70, '0') + "1", d);
    EXPECT_EQ(d.indkomsttype, 0);
}

TEST(MedarbejderPacking, ValuesThatDoNotFitAreRefusedWithAMessage)
{
    const struct
    {
        const char* name;
        // Each case alters one field of a fresh record, so the refusal can come from that field
        // alone.
        void (*change)(CMedarbejderData&);
        const char* message;
    } cases[] = {
        {"extra-holiday days too large", [](CMedarbejderData& d) { d.feriefridageSaldoDage = 1000; },
            "Værdien 1.000,00 i feltet \"Feriefridage: saldo, dage\" kan ikke gemmes. Den skal "
            "ligge mellem -99,99 og 999,99."},
        {"extra-holiday amount too small",
            [](CMedarbejderData& d) { d.feriefridageAfholdSats = -10000000; },
            "Værdien -10.000.000,00 i feltet \"Feriefridage: sats pr. afholdt dag\" kan ikke "
            "gemmes. Den skal ligge mellem -9.999.999,99 og 99.999.999,99."},
        {"negative free choice to pension", [](CMedarbejderData& d) { d.fv_til_pens_pct = -1; },
            "Værdien -1,00 i feltet \"Fritvalg til pension: procent\" kan ikke gemmes. Den skal "
            "ligge mellem 0,00 og 99.999.999,99."},
        {"SH to pension too large",
            [](CMedarbejderData& d) { d.sh_til_pens_periode = 100000000; },
            "\"SH til pension: beløb i perioden\""},
        {"scheme of two digits", [](CMedarbejderData& d) { d.sh_til_pens_ordning = 10; },
            "Værdien 10 i feltet \"SH til pension: ordning\" kan ikke gemmes. Den skal ligge "
            "mellem 0 og 9."},
        {"unknown income type", [](CMedarbejderData& d) { d.indkomsttype = 4; },
            "\"Indkomsttype\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData d;
        c.change(d);
        std::string error;
        EXPECT_FALSE(PackColumns(d, error));
        // A search within the text lets a case give just the field's name where the full wording
        // is not under test.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
