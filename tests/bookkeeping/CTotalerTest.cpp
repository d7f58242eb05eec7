/*
 * Checks how CTotaler adds saved pay rows up into yearly totals: the month and year a row falls
 * in, what is kept between calls, what the PDF shows, and what happens when a row cannot be read.
 * The fixture gives the same database to the table that stores the rows and to the totaler that
 * reads them, so a test saves first and asks for totals afterwards. In a CTotalAar, raekker[0] is
 * the whole year and raekker[1] to raekker[12] are the months. ATP comes out as three times the
 * amount stored in the row.
 */
#include "bookkeeping/CTotaler.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "pay/PeriodeTestSupport.h"

#include "platform/db/StepFailure.h"

#include <sqlite3.h>

#include <cmath>

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kSeA;
using Grundlag = CTotaler::Grundlag;

namespace
{

// Positions in beloeb, the amounts of one totals row. They must follow any change in the order of
// that list, or the tests read another amount.
constexpr int kAtp = 8;
constexpr int kSp = 4;

class TotalerTest : public testsupport::DatabaseTest
{
protected:
    TotalerTest() : m_medarbejdere(&m_db), m_totaler(&m_db, kSeA)
    {
        m_medarbejdere.CreateTable();
    }

    // The dates given here replace those from MakeMedarbejder, and dispdato follows the end date.
    // A test that needs another dispdato must set it after the call.
    CMedarbejderData Row(const std::string& cpr, const CDateTime& start, const CDateTime& slut)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, cpr, false, slut);
        m.startdato = start;
        m.slutdato = slut;
        m.dispdato = slut;
        return m;
    }

    // A failed ASSERT leaves this helper but not the calling test, which then runs on without the
    // row.
    void Save(const CMedarbejderData& m) { ASSERT_TRUE(m_medarbejdere.Save(m, true)); }

    CMedarbejdereTabel m_medarbejdere;
    CTotaler m_totaler;
};

TEST_F(TotalerTest, MonthsByBasisAndYearFromNewestRows)
{
    // Paid in arrears over the new year: chosen by its start year under the mixed basis but
    // counted in the month of its end date.
    CMedarbejderData over = Row("0101801235", CDateTime(2024, 12, 27), CDateTime(2025, 1, 9));
    over.brugdisp = false;
    over.atp = 99.0;
    Save(over);
    CMedarbejderData feb = Row("0101801235", CDateTime(2025, 2, 1), CDateTime(2025, 2, 28));
    feb.atp = 99.0;
    feb.atp_til_dato_sidste_periode = 99.0;
    feb.mp = -5.0;
    Save(feb);
    CMedarbejderData anden = Row("0202802346", CDateTime(2025, 2, 1), CDateTime(2025, 2, 28));
    anden.atp = 10.0;
    Save(anden);

    const CTotalAar& blandet2024 = m_totaler.GetAar(Grundlag::Blandet, 2024);
    EXPECT_DOUBLE_EQ(blandet2024.raekker[1].beloeb[kAtp], 297.0);
    EXPECT_DOUBLE_EQ(blandet2024.raekker[12].beloeb[kAtp], 0.0);

    const CTotalAar& slut2025 = m_totaler.GetAar(Grundlag::Slutdato, 2025);
    EXPECT_DOUBLE_EQ(slut2025.raekker[1].beloeb[kAtp], 297.0);
    // February holds both employees: 3 x (99 + 10) = 327.
    EXPECT_DOUBLE_EQ(slut2025.raekker[2].beloeb[kAtp], 3 * 109.0);
    // The year: each employee's newest row to date, 3 x (99 + 99) and 3 x 10.
    EXPECT_DOUBLE_EQ(slut2025.raekker[0].beloeb[kAtp], 594.0 + 30.0);

    // Kept: a row added later is not read again for the same basis and year.
    CMedarbejderData tredje = Row("0303803457", CDateTime(2025, 2, 1), CDateTime(2025, 2, 28));
    tredje.atp = 1000.0;
    Save(tredje);
    EXPECT_DOUBLE_EQ(m_totaler.GetAar(Grundlag::Slutdato, 2025).raekker[2].beloeb[kAtp],
                     3 * 109.0);
    // CollectTotals reads the rows afresh, so the third employee is now included: 3 x (99 + 10 +
    // 1000) = 3327.
    EXPECT_DOUBLE_EQ(m_totaler.CollectTotals(Grundlag::Slutdato, 2025).raekker[2].beloeb[kAtp],
                     3 * 1109.0);
}

TEST_F(TotalerTest, PrintoutShowsSpOnlyWhenTheYearHasIt)
{
    CVirksomhedsdataTabel firmaer(&m_db);
    firmaer.CreateTable();
    CFirmaData firma;
    firma.se_nr = kSeA;
    firma.navn = "Bageren";
    ASSERT_EQ(firmaer.Write(firma, true), 1);
    CMedarbejderData m = Row("0101801235", CDateTime(2025, 3, 1), CDateTime(2025, 3, 31));
    m.atp = 99.0;
    Save(m);

    CTotaler::Udskrift data = m_totaler.MakeUdskrift(Grundlag::Slutdato, 2025, 3);
    EXPECT_EQ(data.maaned, "marts");
    const auto path = m_folder.File("total.pdf");
    ASSERT_TRUE(CTotaler::GemPdf(path, data));
    std::string text = testsupport::PdfToText(path);
    for (const char* want : {"Total for virksomhed udskrevet", "Bageren", "marts", "Hele 2025",
                             "ATP ialt", "297,00", "Pensionsordning", "SH"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    EXPECT_EQ(text.find("SP-bidrag"), std::string::npos);

    // The amount is set for the year alone; the month stays as it was, and the SP line must still
    // appear.
    data.aarTotal.beloeb[kSp] = 12.5;
    ASSERT_TRUE(CTotaler::GemPdf(path, data));
    text = testsupport::PdfToText(path);
    EXPECT_NE(text.find("SP-bidrag"), std::string::npos);
    EXPECT_NE(text.find("12,50"), std::string::npos);

    data.firmaFundet = false;
    EXPECT_FALSE(CTotaler::GemPdf(m_folder.File("ingen.pdf"), data));
}

} // namespace

namespace
{

using TotalerKoerselTest = testsupport::PeriodeTest;

} // namespace

TEST_F(TotalerKoerselTest, AnEmployeeWhoseRowCannotBeReadIsLeftOutAndNamedNotCountedWrong)
{
    // Three alike current employees, each row recalculated when read.
    GemMedSkattekort({"0101010001", "0101010002", "0101010003"},
                     testsupport::Periode(2024, 1, 1, 2024, 1, 31));
    const CTotalAar hel = CTotaler(&m_db, testsupport::kSeA).CollectTotals(Grundlag::Slutdato, 2024);
    double sum = 0.0;
    for (double beloeb : hel.raekker[1].beloeb)
        sum += std::abs(beloeb);
    // If all amounts were zero, the two-thirds comparison at the end would hold as 0 against 0 and
    // prove nothing.
    ASSERT_GT(sum, 0.0);

    m_messages.Expect("Totalerne er ufuldstændige.");
    CTotalAar uden;
    {
        platform::db::CPlannedStepFailure fejl({"MedarbejdereExtra", "0101010002", SQLITE_IOERR});
        uden = CTotaler(&m_db, testsupport::kSeA).CollectTotals(Grundlag::Slutdato, 2024);
        // Shows that the planned failure was really met during the reading.
        EXPECT_GT(platform::db::FailedSteps(), 0);
    }
    // Must hold before back() is called, which is undefined on an empty list.
    ASSERT_TRUE(m_messages.AllShown());
    const std::string& besked = m_messages.Shown().back();
    EXPECT_NE(besked.find("\n01 01 01-0002  Søren Ærø\n"), std::string::npos) << besked;
    EXPECT_NE(besked.find("Disken med databasen meldte en fejl."), std::string::npos) << besked;
    // The other two, as read whole; the third is not counted with what it lacked.
    for (std::size_t i = 0; i < hel.raekker[1].beloeb.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Three alike rows less one leave two thirds, in the month and in the year: a sum of 297
        // becomes 198. The tolerance takes up rounding.
        EXPECT_NEAR(uden.raekker[1].beloeb[i], hel.raekker[1].beloeb[i] * 2 / 3, 0.005);
        EXPECT_NEAR(uden.raekker[0].beloeb[i], hel.raekker[0].beloeb[i] * 2 / 3, 0.005);
    }
}
