/*
 * Fills the pay table with hand-made rows, lets the holiday pay report collect a quarter and
 * compares the resulting lines and the printed text. Rows of one employee are summed into one line
 * for each value of feriekort. Draw prints what Collect gathered, so Collect has to run first. The
 * second argument of Collect chooses between the two ways of finding the amount, and each test
 * covers one of them.
 */
#include "holiday/CFeriepengeRapport.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "print/CUdskrift.h"

#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "holiday/FerieTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using platform::CDateTime;
using testsupport::kSeA;

namespace
{

class FeriepengeRapportTest : public testsupport::DatabaseTest
{
protected:
    // m_db belongs to the base class and is therefore constructed before the table that takes its
    // address.
    FeriepengeRapportTest() : m_medarbejdere(&m_db)
    {
        m_medarbejdere.CreateTable();
        CFirmaData firma = testsupport::MakeFirma(kSeA, "Bageriet");
        testsupport::AddFirma(m_db, firma);
    }

    // Stores one pay row; several calls with the same cpr give one employee several periods.
    void AddRow(const std::string& cpr, const CDateTime& start, const CDateTime& slut,
                double bogfFerie, bool feriekort = false, double glFeriepes = 0.0,
                bool loes = false, bool nyeste = false, double feriepesTidligere = 0.0)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, cpr, nyeste, slut);
        m.navn = "Medarbejder " + cpr.substr(0, 2);
        m.startdato = start;
        m.bogf_ferie = bogfFerie;
        m.feriekort = feriekort;
        m.glFeriepes = glFeriepes;
        m.afloen_periode = loes ? 3 : 0;
        m.feriepes_til_dato_sidste_periode = feriepesTidligere;
        ASSERT_TRUE(m_medarbejdere.Save(m, true));
    }

    CMedarbejdereTabel m_medarbejdere;
};

TEST_F(FeriepengeRapportTest, FerieKontoQuarterSumsByGroup)
{
    // Casual worker from the 1st to the 14th: 13 days of 0,07.
    AddRow("0101801235", CDateTime(2022, 1, 1), CDateTime(2022, 1, 14), 700, false, 0, true,
           true);
    // A row taken over with glFeriepes -1 adds nothing; the group changes with feriekort.
    AddRow("0202802345", CDateTime(2022, 1, 1), CDateTime(2022, 1, 31), 1000);
    AddRow("0202802345", CDateTime(2022, 2, 1), CDateTime(2022, 2, 28), 1000, false, -1);
    AddRow("0202802345", CDateTime(2022, 3, 1), CDateTime(2022, 3, 31), 900, true);
    // Nothing earned: left out.
    AddRow("0303803456", CDateTime(2022, 1, 1), CDateTime(2022, 1, 31), 0);
    // Another quarter.
    AddRow("0404804567", CDateTime(2022, 4, 1), CDateTime(2022, 4, 30), 500);

    CFeriepengeRapport rapport(&m_db);
    ASSERT_TRUE(rapport.Collect(kSeA, false, 2022, 1));
    // Yes/no holds -1 for yes, so the holiday-card group comes first in the rows.
    const auto& l = rapport.Linjer();
    // Six rows give three lines: employee 02 appears once in each group, and the rows with nothing
    // earned and from April are gone.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].cpr_nr, "0202802345");
    EXPECT_TRUE(l[0].feriekort);
    EXPECT_DOUBLE_EQ(l[0].feriepenge, 900.0);
    EXPECT_EQ(l[1].cpr_nr, "0101801235");
    EXPECT_NEAR(l[1].feriedage, 13 * 0.07, 1e-9);
    EXPECT_DOUBLE_EQ(l[1].feriepenge, 700.0);
    EXPECT_EQ(l[2].cpr_nr, "0202802345");
    EXPECT_FALSE(l[2].feriekort);
    EXPECT_DOUBLE_EQ(l[2].feriepenge, 1000.0);

    std::ostringstream text;
    CUdskrift writer(nullptr, false, 80);
    writer.SetTextFile(&text);
    int page = 1;
    rapport.Draw(writer, page, 1);
    const std::string out = text.str();
    // 1.700,00 is the FerieKonto group alone, 700 + 1.000; the 900 with feriekort set is not part
    // of it.
    for (const char* want : {"Feriepenge for 1. kvartal 2022", "11 11 11 11  Bageriet",
                             "FerieKonto:", "Feriekort eller anden ordning:",
                             "Feriepenge ialt - FerieKonto", "1.700,00", "01.01.80"})
        EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;

    // A quarter without rows makes Collect return false.
    EXPECT_FALSE(rapport.Collect(kSeA, false, 2021, 1));
}

TEST_F(FeriepengeRapportTest, OwnCardsTakeTheLargestYearToDate)
{
    // The earlier period has the larger total, 4000 + 100 against 1000 + 100, so a result of 4100
    // rules out both the latest row and a sum of the two.
    AddRow("0101801235", CDateTime(2022, 1, 1), CDateTime(2022, 1, 31), 100, true, 0, false,
           false, 4000);
    AddRow("0101801235", CDateTime(2022, 2, 1), CDateTime(2022, 2, 28), 100, true, 0, false,
           false, 1000);
    CFeriepengeRapport rapport(&m_db);
    ASSERT_TRUE(rapport.Collect(kSeA, true, 2022, 1));
    ASSERT_EQ(rapport.Linjer().size(), 1u);
    EXPECT_DOUBLE_EQ(rapport.Linjer()[0].feriepenge, 4100.0);
}

} // namespace
