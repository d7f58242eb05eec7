/*
 * Tests the field kinds, which decide what text or number a field takes and what the user is told
 * when it is refused. Typed text goes through Tal, Kontroller and LaesDato, and numbers read from
 * a file go through TalAfvisning and Afrundet. The tests also hold these paths together:
 * Kontroller must refuse just the texts Tal cannot read, and a screen field must give the same
 * message as its kind does under the label's name.
 */
#include "data/FeltArt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// An empty want means that the text must be refused, which is not the same as reading it as 0.
struct TalCase
{
    const char* navn;
    CFeltArt art;
    const char* tekst;
    std::optional<double> want;
};

TEST(FeltArt, ReadsOnlyTextThatFitsTheKindAndItsRange)
{
    // The limits belong to the kind: this amount refuses "-5", while Beloeb() without limits takes
    // "-5,25".
    const CFeltArt beloeb = CFeltArt::Beloeb(0, kMaxBeloeb);
    const CFeltArt pct = CFeltArt::Procent();
    const CFeltArt helPct = CFeltArt::Procent(0, 100, true);
    const CFeltArt dage = CFeltArt::Heltal(0, 366);
    // The comma starts the decimals, and a point or blank may only stand before a group of three
    // digits. "15000.50" is therefore refused instead of being read as 1500050. A group cannot
    // follow a lone leading 0, and points and blanks cannot be mixed in one number. Two decimals
    // are the most allowed unless the kind states another count, as Antal(0, 366, 3) does for
    // "2,083". A whole percentage takes "38,0", since nothing is lost, but not "38,5".
    const TalCase cases[] = {
        {"amount", beloeb, "15.000,50", 15000.5},
        {"amount blank is 0", beloeb, "  ", 0.0},
        {"amount letters", beloeb, "1a5000", std::nullopt},
        {"amount point for comma", beloeb, "15000.50", std::nullopt},
        {"amount one digit after point", beloeb, "1.5", std::nullopt},
        {"amount exponent", beloeb, "1e5", std::nullopt},
        {"amount largest", beloeb, "999.999.999,99", 999999999.99},
        {"amount beyond the files", beloeb, "1.000.000.000", std::nullopt},
        {"amount 11 digits", beloeb, "99999999999", std::nullopt},
        {"amount below 0", beloeb, "-5", std::nullopt},
        {"amount may be negative", CFeltArt::Beloeb(), "-5,25", -5.25},
        {"percentage", pct, "2,5", 2.5},
        {"percentage above 100", pct, "150", std::nullopt},
        {"percentage with a point", pct, "38.5", std::nullopt},
        {"whole percentage", helPct, "38", 38.0},
        {"whole percentage refuses decimals", helPct, "38,5", std::nullopt},
        {"whole percentage negative", helPct, "-38", std::nullopt},
        {"whole number", dage, "12", 12.0},
        {"whole number with a comma", dage, "1,5", std::nullopt},
        {"whole number with a point", dage, "1.000", std::nullopt},
        {"whole number beyond", dage, "367", std::nullopt},
        {"hours", CFeltArt::Antal(0, 168), "37,5", 37.5},
        {"amount blank separators", beloeb, "4 300", 4300.0},
        {"amount blank separators twice", beloeb, "1 000 000", 1000000.0},
        {"amount half krone", beloeb, "0,5", 0.5},
        {"amount point after a leading 0", beloeb, "0.500", std::nullopt},
        {"amount blank after a leading 0", beloeb, "0 250", std::nullopt},
        {"amount three decimals", beloeb, "100,001", std::nullopt},
        {"amount four decimals", beloeb, "12 345,6789", std::nullopt},
        {"amount two kinds of separator", beloeb, "1.234 567", std::nullopt},
        {"hours three decimals", CFeltArt::Antal(0, 168), "7,125", std::nullopt},
        {"hours point after a leading 0", CFeltArt::Antal(0, 168), "0.500", std::nullopt},
        {"days stated with three decimals", CFeltArt::Antal(0, 366, 3), "2,083", 2.083},
        {"percentage two decimals", pct, "12,25", 12.25},
        {"percentage three decimals", pct, "12,125", std::nullopt},
        {"whole percentage written with ,0", helPct, "38,0", 38.0},
        {"a date holds no number", CFeltArt::Dato(), "12", std::nullopt},
    };
    for (const TalCase& c : cases)
    {
        SCOPED_TRACE(c.navn);
        EXPECT_EQ(c.art.Tal(c.tekst), c.want);
        // Ties the check to the reading: a message must come exactly when Tal gives no number,
        // otherwise a field could pass the check and then have no value to store.
        EXPECT_EQ(c.art.Kontroller("Feltet", c.tekst).has_value(), !c.want.has_value());
    }
}

struct KodeCase
{
    CFeltArt art;
    const char* tekst;
    bool ok;
};

TEST(FeltArt, CodesAndDatesTakeTheirDigitsAndNothingElse)
{
    // Separators are accepted only where the kind has them: a hyphen after the sixth digit of a
    // CPR number, blanks in an SE or CVR number, none in Cifre. Empty text passes for a P number
    // and a date, but not for a Tekst that was given a message of its own. A date field needs its
    // year typed, so "1-2" and "1.2." are refused here although datoer::ParseDato accepts them.
    const KodeCase cases[] = {
        {CFeltArt::PNummer(), "1012345678", true},
        {CFeltArt::PNummer(), "", true},
        {CFeltArt::PNummer(), "abc12", false},
        {CFeltArt::PNummer(), "101234567", false},
        {CFeltArt::Cpr(), "010180-1234", true},
        {CFeltArt::Cpr(), "0101801234", true},
        {CFeltArt::Cpr(), "0101801235abc", false},
        {CFeltArt::Cpr(), "01018-01234", false},
        {CFeltArt::SeCvr(), "12 34 56 78", true},
        {CFeltArt::SeCvr(), "1234567", false},
        {CFeltArt::SeCvr(), "1234567a", false},
        {CFeltArt::Cifre(4), "0012", true},
        {CFeltArt::Cifre(4), "12345", false},
        {CFeltArt::Cifre(10), "12-34", false},
        {CFeltArt::Dato(), "01-02-2026", true},
        {CFeltArt::Dato(), "1.2.26", true},
        {CFeltArt::Dato(), "01022026", true},
        {CFeltArt::Dato(), "", true},
        {CFeltArt::Dato(), "1-2", false},
        {CFeltArt::Dato(), "1.2.", false},
        {CFeltArt::Dato(), "01-02-26abc", false},
        {CFeltArt::Dato(), "1-2-2026-5", false},
        {CFeltArt::Dato(), "31-02-2026", false},
        {CFeltArt::Dato(), "0102", false},
        {CFeltArt::Dato(), "1-1-0234", false},
        {CFeltArt::Dato(), "01-02-0000", false},
        {CFeltArt::Dato(), "1-2-126", false},
        {CFeltArt::Dato(), "1-1-2100", false},
        {CFeltArt::Tekst(), "abc", true},
        {CFeltArt::Tekst("Medarbejderen skal have et navn."), " ", false},
    };
    for (const KodeCase& c : cases)
    {
        SCOPED_TRACE(c.tekst);
        EXPECT_EQ(!c.art.Kontroller("Feltet", c.tekst).has_value(), c.ok);
    }
}

TEST(FeltArt, ADateFieldReadsTheDateItAccepts)
{
    EXPECT_EQ(CFeltArt::LaesDato(" 01-02-2026 "), platform::CDateTime(2026, 2, 1));
    EXPECT_EQ(CFeltArt::LaesDato("1.2.26"), platform::CDateTime(2026, 2, 1));
    // These are also refused by Kontroller's rules for a date: no year, a year of three digits or
    // before 1900, and a day February does not have. Empty text passes that check but still gives
    // no date.
    for (const char* refused : {"", "1-2", "1-1-0234", "31-02-2024", "1-2-126"})
    {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(CFeltArt::LaesDato(refused));
    }
}

TEST(FeltArt, AScreenFieldIsNamedByItsLabelWithoutMarks)
{
    // A single & marks the shortcut letter and is dropped, && stands for one real &, and a leading
    // "* " is removed. A null label gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"Fast l&øn", "Fast løn"}, {"* Ti&mesats", "Timesats"}, {"Kost && logi", "Kost & logi"},
        {"&Jubilæumsgratiale", "Jubilæumsgratiale"}, {nullptr, ""}};
    for (const auto& [label, navn] : cases)
    {
        SCOPED_TRACE(navn);
        const SkaermFelt felt{label, CFeltArt::Beloeb()};
        EXPECT_EQ(felt.Navn(), navn);
    }
    // "4300.000" is refused because four digits stand before the point. The message must carry the
    // cleaned name "Fast løn", not the label with its mark.
    EXPECT_EQ(SkaermFelt({"Fast l&øn", CFeltArt::Beloeb()}).Kontroller("4300.000"),
              CFeltArt::Beloeb().Kontroller("Fast løn", "4300.000"));
}

TEST(FeltArt, TheMessageNamesTheFieldAndSaysWhatItTakes)
{
    // An accepted text becomes an empty string here, so a missing message shows up as a plain text
    // difference. The same field name is passed for each kind, which is why amounts are also
    // reported under "Trækprocent".
    const auto besked = [](const CFeltArt& art, const char* tekst)
    { return art.Kontroller("Trækprocent", tekst).value_or(""); };
    EXPECT_EQ(besked(CFeltArt::Beloeb(), "15000.50"),
              "Trækprocent: \"15000.50\" er ikke et beløb.\n\nSkriv beløbet som fx 1.234,50 "
              "(komma før decimalerne, højst to decimaler, punktum kun foran tre cifre).");
    EXPECT_EQ(besked(CFeltArt::Procent(0, 100, true), "38.5"),
              "Trækprocent: \"38.5\" er ikke et helt tal.\n\nSkriv kun cifre, fx 38.");
    // "101" can be read as a whole number, so the complaint is about the range and not about the
    // form, as it was for "38.5".
    EXPECT_EQ(besked(CFeltArt::Procent(0, 100, true), "101"),
              "Trækprocent: 101 % er uden for det tilladte.\n\nProcenten skal ligge mellem 0 "
              "og 100.");
    // A number with decimals outside the range is told the range, not that it is no
    // whole number.
    EXPECT_EQ(besked(CFeltArt::Procent(), "150,5"),
              "Trækprocent: 150,5 % er uden for det tilladte.\n\nProcenten skal ligge mellem 0 "
              "og 100.");
    EXPECT_EQ(besked(CFeltArt::Antal(0, 168), "200,25"),
              "Trækprocent: 200,25 er uden for det tilladte.\n\nTallet skal ligge mellem 0 og "
              "168.");
    // The typed number is repeated as the user wrote it, while the limits are written with points
    // and a comma.
    EXPECT_EQ(besked(CFeltArt::Beloeb(0, kMaxBeloeb), "1000000000"),
              "Trækprocent: 1000000000 kr. er uden for det tilladte.\n\nBeløbet skal ligge "
              "mellem 0 og 999.999.999,99.");
    // Blanks are not counted: "1234 567" is eight characters but only seven digits, hence too
    // short.
    EXPECT_EQ(besked(CFeltArt::SeCvr("CVR"), "1234 567"),
              "CVR-nummeret er for kort. Det skal være på 8 tegn.");
    EXPECT_EQ(besked(CFeltArt::PNummer(), "abc12"),
              "Trækprocent: \"abc12\" er ikke et P-nummer.\n\nEt P-nummer "
              "(produktionsenhedsnummer) har 10 cifre og intet andet.");
    EXPECT_EQ(besked(CFeltArt::Tekst("Medarbejderen skal have et navn."), ""),
              "Medarbejderen skal have et navn.");
}

TEST(FeltArt, ANumberReadFromAFileIsTakenAsTypedOrRefusedWithWhy)
{
    // A float of a file holds 2,2 as 2,2000000477: within its noise that is 2,2; 38,5 is no
    // whole percentage, whatever it rounds to.
    const double floatStoej = 2.2 * 0x1p-23;
    // stoej is how far the value may lie from a number the field takes. For the float case it is
    // 2.2 * 2^-23, about 0.00000026, while the float is off by about 0.00000005, so it passes. An
    // empty want means accepted, and only then is afrundet compared; the 0 in the refused cases is
    // a filler.
    const struct
    {
        const char* navn;
        CFeltArt art;
        double value;
        double stoej;
        std::optional<std::string> want;
        double afrundet;
    } cases[] = {
        {"float noise", CFeltArt::Procent(), static_cast<double>(2.2f), floatStoej, std::nullopt,
         2.2},
        {"whole", CFeltArt::Procent(0, 100, true), 38.0, 0, std::nullopt, 38},
        {"fraction of a whole", CFeltArt::Procent(0, 100, true), 38.5, 0,
         "feltet tager kun hele tal", 0},
        {"fraction below a half", CFeltArt::Procent(0, 100, true), 37.4, 0,
         "feltet tager kun hele tal", 0},
        {"three decimals", CFeltArt::Procent(), 2.125, 0, "feltet tager højst 2 decimaler", 0},
        {"above the range", CFeltArt::Procent(), 100.5, 0,
         "feltet tager kun tal mellem 0 og 100", 0},
        {"no number", CFeltArt::Beloeb(), std::nan(""), 0, "det er ikke et tal", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.navn);
        EXPECT_EQ(c.art.TalAfvisning(c.value, c.stoej), c.want);
        if (!c.want)
        {
            // The float 2.2f differs from 2.2 by far more than EXPECT_DOUBLE_EQ tolerates, so this
            // fails if Afrundet hands the value back without rounding it.
            EXPECT_DOUBLE_EQ(c.art.Afrundet(c.value), c.afrundet);
        }
    }
    EXPECT_EQ(CFeltArt::TalTekst(38.5), "38,5");
    EXPECT_EQ(CFeltArt::TalTekst(100.5), "100,5");
    // TalTekst does not cut the number to the two decimals an amount may have: all three are kept,
    // so a refused value can be shown as it is. Whole numbers get no comma, and -0.004 keeps its
    // sign although its whole part is 0.
    EXPECT_EQ(CFeltArt::TalTekst(-1234567.125), "-1.234.567,125");
    EXPECT_EQ(CFeltArt::TalTekst(-0.004), "-0,004");
    EXPECT_EQ(CFeltArt::TalTekst(7), "7");
}

} // namespace
