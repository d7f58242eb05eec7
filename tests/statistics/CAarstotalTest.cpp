/*
 * Checks the yearly totals per employee, from the merging of single allowance lines to the
 * finished printout. The merge and the text cleaning are called directly on values in memory. The
 * printout is tested through the database: the fixture stores a company, Row and TF add pay rows
 * and allowance lines for 2024, and Text prints into a string that is searched for labels and
 * amounts. Rows must be stored before Text is called, because the printout takes its figures from
 * m_db.
 */
#include "statistics/CAarstotal.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "employees/CTillaegFradragTabel.h"
#include "print/CUdskrift.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>
#include <sstream>

using platform::CDateTime;
using testsupport::kSeA;

namespace
{

// The total is given by the caller and never worked out from antal and sats, so a test can let
// them disagree, as in the line with 9, 9 and 75.
CTillaegFradragData Linje(int kode, const std::string& text, double antal, double sats,
                          double total, bool kunTotal = false)
{
    CTillaegFradragData l;
    l.kode = kode;
    l.text = text;
    l.antal = antal;
    l.sats = sats;
    l.total = total;
    l.bKunTotal = kunTotal;
    return l;
}

TEST(AarstotalTest, LinesMergeByCodeAndTextWithoutRegardToCase)
{
    std::vector<CTillaegFradragData> liste;
    aarstotal::Flet(liste, Linje(1, "Overtid", 2, 100, 200));
    aarstotal::Flet(liste, Linje(3, "Overtid", 1, 50, 50));
    // Same code as the first line, so it is added to liste[0]: antal 2 + 3 = 5 and total 200 + 300
    // = 500. The rates are added as well, 100 + 100 = 200, and the newest spelling replaces the
    // old one.
    aarstotal::Flet(liste, Linje(1, "OVERTID", 3, 100, 300));
    aarstotal::Flet(liste, Linje(2, "Kantine", 9, 9, 75, true));
    aarstotal::Flet(liste, Linje(2, "kantine", 0, 0, 25, true));
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[0].text, "OVERTID");
    EXPECT_DOUBLE_EQ(liste[0].antal, 5);
    EXPECT_DOUBLE_EQ(liste[0].sats, 200);
    EXPECT_DOUBLE_EQ(liste[0].total, 500);
    EXPECT_EQ(liste[1].kode, 3) << "codes 1 and 3 stay apart";
    EXPECT_DOUBLE_EQ(liste[1].total, 50);
    EXPECT_DOUBLE_EQ(liste[2].antal, 0) << "a total-only line has no quantity";
    EXPECT_DOUBLE_EQ(liste[2].total, 100);

    // The tab goes without leaving a space, and the text ends at the first line break.
    EXPECT_EQ(aarstotal::LinjeTekst("Bonus\tmaj\nanden linje"), "Bonusmaj");
}

class AarstotalDbTest : public testsupport::DatabaseTest
{
protected:
    AarstotalDbTest()
    {
        CFirmaData f;
        f.se_nr = kSeA;
        f.navn = "Alfa";
        // EXPECT and not ASSERT, since the ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(f, true), 1);
    }
    /// A row of the month in 2024; board and lodging and the free car with the same amount
    /// in each earlier month of the year.
    void Row(const std::string& cpr, const std::string& navn, int month, double dagpenge,
             double fritlfSidste, double kostlogi = 0, double fribil = 0)
    {
        CMedarbejderData m;
        m.se_nr = kSeA;
        m.cpr_nr = cpr;
        m.navn = navn;
        m.startdato = CDateTime(2024, month, 1);
        m.slutdato = m.dispdato = CDateTime(2024, month, CDateTime::DaysInMonth(2024, month));
        m.dagpenge = dagpenge;
        // The to-date fields stop at the month before; the month itself stands in the plain field.
        // For September that is 8.000 + 1.000 = 9.000, the income the printout must show.
        m.a_indkomst_til_dato_sidste_periode = 1000.0 * (month - 1);
        m.a_indkomst = 1000;
        m.fritlf_til_dato_sidste_periode = fritlfSidste;
        m.kostlogi = kostlogi;
        m.kostlogi_til_dato_sidste_periode = kostlogi * (month - 1);
        m.fribil = fribil;
        m.fribil_til_dato_sidste_periode = fribil * (month - 1);
        m.afloen_form = 3;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    }
    void TF(const std::string& cpr, int month, const CTillaegFradragData& linje)
    {
        {
            // The inner block destroys the change object as soon as the insert is done, before the
            // test goes on to read.
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            m_db.GetDatabase().Execute(
                "insert into Tillaeg_fradrag (se_nr, cpr_nr, startdato, slutdato, kode, text, antal, "
                "sats, total, bKunTotal) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {kSeA, cpr, CDateTime(2024, month, 1), CDateTime(2024, month, 28), linje.kode,
                 linje.text, linje.antal, linje.sats, linje.total, linje.bKunTotal});
        }
    }
    std::string Text(const std::vector<std::string>& cpr)
    {
        std::ostringstream out;
        // Declared after the stream it is given a pointer to, so it is destroyed first.
        CUdskrift u(nullptr, true, 80);
        u.SetTextFile(&out);
        int page = 1;
        aarstotal::Udskriv(u, page, 1, &m_db, kSeA, 2024, cpr);
        return out.str();
    }
    testsupport::CFakeServices m_services;
};

TEST_F(AarstotalDbTest, OneBlockWithTheNewestRowAndTheSummedSickPay)
{
    // TF inserts with plain SQL and needs the table to be there.
    CTillaegFradragTabel(&m_db).CreateTable();
    Row("0101800001", "Anna", 3, 10, 0);
    Row("0101800001", "Anna", 6, 20, 0);
    Row("0101800001", "Anna Ny", 9, 30, 0);
    Row("0202800002", "Bo", 9, 0, 150, 750, 4500);
    TF("0101800001", 3, Linje(1, "Tillæg\tA\nmere", 1, 10, 10));

    const auto liste = aarstotal::Medarbejdere(&m_db, kSeA, 2024);
    ASSERT_EQ(liste.size(), 2u);
    // Three rows give one entry, under the name of the September row.
    EXPECT_EQ(liste[0].navn, "Anna Ny");

    const std::string anna = Text({"0101800001"});
    EXPECT_NE(anna.find("01 01 80-0001  Anna Ny"), std::string::npos) << anna;
    EXPECT_NE(anna.find("Fastlønnet med månedsløn"), std::string::npos);
    EXPECT_NE(anna.find("9.000,00"), std::string::npos) << "September's income to date";
    EXPECT_NE(anna.find("60,00"), std::string::npos) << "dagpenge of all three rows";
    EXPECT_EQ(anna.find("Fri telefon"), std::string::npos);
    EXPECT_NE(anna.find("Tillæg før skat:"), std::string::npos);
    EXPECT_NE(anna.find("TillægA"), std::string::npos);
    EXPECT_EQ(anna.find("mere"), std::string::npos);

    const std::string bo = Text({"0202800002"});
    EXPECT_NE(bo.find("Fri telefon"), std::string::npos);
    // Nine months of 4.500,00 free car and 750,00 board and lodging.
    const auto goder = bo.find("Sum af personalegoder. Fri bil + kost og logi");
    ASSERT_NE(goder, std::string::npos) << bo;
    // Cut from the label to the end of its line, where the amount stands. The expected text starts
    // with a space, so a longer number ending in the same digits would fail: 9 × 4.500 + 9 × 750 =
    // 47.250.
    const std::string linje = bo.substr(goder, bo.find('\n', goder) - goder);
    ASSERT_GT(linje.size(), 10u);
    EXPECT_EQ(linje.substr(linje.size() - 10), " 47.250,00") << linje;
    // An employee without rows gives a notice and nobody else's figures.
    EXPECT_EQ(Text({"0303800003"}).find("Anna"), std::string::npos);
    EXPECT_NE(Text({"0303800003"}).find("ingen data"), std::string::npos);
}

} // namespace
