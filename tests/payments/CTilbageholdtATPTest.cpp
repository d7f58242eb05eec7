/*
 * Checks the quarterly sums of withheld ATP, DA-Barsel and special pension that Beregn works out
 * from stored rows, and the printout Skriv makes of them. Gem stores one month per call, then
 * Beregn is asked for a company number and a year; a quarter's sum sits at its number minus one in
 * the arrays. The last test needs no stored rows: it asks the static year rules and prints a
 * result filled in by hand.
 */
#include "payments/CTilbageholdtATP.h"

#include "data/CSettings.h"
#include "common/DbTest.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "print/CUdskrift.h"

#include <gtest/gtest.h>
#include <sstream>

using platform::CDateTime;

namespace
{

const std::string kSe = "11111111";

class TilbageholdtATPTest : public testsupport::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
        m_settings.SetDefaults();
    }

    // The row runs from the first of slut's month to slut, so one call stands for one month;
    // nyeste tells the current row from closed ones.
    void Gem(const std::string& cpr, const CDateTime& slut, double atp, double glAtp,
             int dabarsel, bool nyeste, double mpsyg = 0)
    {
        CMedarbejderData r;
        r.se_nr = kSe;
        r.cpr_nr = cpr;
        r.startdato = CDateTime(slut.GetYear(), slut.GetMonth(), 1);
        r.slutdato = slut;
        r.dispdato = slut;
        r.atp = atp;
        r.glAtp = glAtp;
        r.mpsyg = mpsyg;
        r.dabarsel = dabarsel;
        r.nyeste = nyeste;
        r.afloen_periode = 0;
        r.atp_aud_timer = 160;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(r, true));
    }

    CSettings m_settings;
};

TEST_F(TilbageholdtATPTest, AReadErrorMidwayGivesNoSums)
{
    Gem("0101801111", CDateTime(2024, 3, 31), 99, 0, 0, true);
    Gem("0202802222", CDateTime(2024, 3, 31), 99, 0, 0, true);
    // The read error is tied to the second employee, so the first one's 99 may already have been
    // counted; atp[0] must still be 0.
    testsupport::CLaesefejlFor fejl("0202802222");
    const TilbageholdtATP t = CTilbageholdtATP(&m_db, m_settings).Beregn(kSe, 2024);
    EXPECT_TRUE(t.laesefejl);
    EXPECT_DOUBLE_EQ(t.atp[0], 0);
}

TEST_F(TilbageholdtATPTest, QuarterSumsOfClosedAndCurrentRows)
{
    // A: in DA-Barsel by the current row; February closed, March current.
    Gem("0101801111", CDateTime(2024, 2, 29), 100, 0, 0, false);
    Gem("0101801111", CDateTime(2024, 3, 31), 99, 0, 1, true, 12.5);
    // B: glAtp -1 adds no ATP, but its special pension; current row not in DA-Barsel.
    Gem("0202802222", CDateTime(2024, 8, 31), 99, -1, 2, false, 7);
    Gem("0202802222", CDateTime(2024, 11, 30), 99, 1, 0, true);
    // Another year and another company count not.
    Gem("0101801111", CDateTime(2023, 12, 31), 500, 0, 1, false);

    const TilbageholdtATP t = CTilbageholdtATP(&m_db, m_settings).Beregn(kSe, 2024);
    EXPECT_DOUBLE_EQ(t.atp[0], 3 * (100 + 99));
    EXPECT_DOUBLE_EQ(t.atp[2], 0);
    // The November row holds 99 with glAtp 1 and is expected to count as 100 a month, tripled for
    // the quarter.
    EXPECT_DOUBLE_EQ(t.atp[3], 3 * 100);
    EXPECT_DOUBLE_EQ(t.mpsyg[0], 12.5);
    EXPECT_DOUBLE_EQ(t.mpsyg[2], 7);
    // DA-Barsel of A's two rows of the first half of 2024 (the older set: 100 a month).
    EXPECT_DOUBLE_EQ(t.daBarsel[0], 200);
    // B's August row has dabarsel 2, but the current row's 0 decides, so the third quarter stays
    // at 0.
    EXPECT_DOUBLE_EQ(t.daBarsel[2], 0);
}

TEST_F(TilbageholdtATPTest, YearRulesAndPrintout)
{
    // The borders are tried from both sides: DA-Barsel starts with the third quarter of 2005,
    // special pension ends after the second quarter of 2004.
    EXPECT_FALSE(CTilbageholdtATP::DaBarselIndfoert(2005, 2));
    EXPECT_TRUE(CTilbageholdtATP::DaBarselIndfoert(2005, 3));
    EXPECT_FALSE(CTilbageholdtATP::SaerligPension(2005, 1));
    EXPECT_TRUE(CTilbageholdtATP::SaerligPension(2004, 2));
    EXPECT_FALSE(CTilbageholdtATP::SaerligPension(2004, 3));
    // The fourth quarter falls due in the next year, and where there is no date the text is empty.
    EXPECT_EQ(CTilbageholdtATP::Betalingsdato(2023, 4),
              "Seneste indbetalingsdato: 7. februar 2024");
    EXPECT_EQ(CTilbageholdtATP::Betalingsdato(2023, 1), "Seneste indbetalingsdato: 7. maj 2023");
    EXPECT_EQ(CTilbageholdtATP::Betalingsdato(2024, 1), "");

    TilbageholdtATP t;
    t.aar = 2005;
    t.atp = {300, 0, 0, 0};
    t.daBarsel = {0, 0, 45.5, 0};
    std::ostringstream text;
    CUdskrift writer(nullptr, false, 80);
    writer.SetTextFile(&text);
    int page = 1;
    CTilbageholdtATP::Skriv(writer, page, 1, t, "Bageriet", CDateTime(2025, 3, 4));
    const std::string s = text.str();
    for (const char* want : {"Tilbageholdt ATP og DA-Barsel for 2005", "Firma: Bageriet",
                             "ATP til indbetaling for 1. kvartal 2005", "300,00",
                             "DA-Barsel for 3. kvartal", "45,50", "Udskrevet 04/03 2025",
                             "7. februar 2006"})
        EXPECT_NE(s.find(want), std::string::npos) << want << "\n" << s;
    // The first quarter of 2005 lies before DA-Barsel and the whole year after special pension, so
    // neither heading may appear.
    for (const char* not_ : {"DA-Barsel for 1. kvartal", "Særlig pension"})
        EXPECT_EQ(s.find(not_), std::string::npos) << not_;
}

} // namespace
