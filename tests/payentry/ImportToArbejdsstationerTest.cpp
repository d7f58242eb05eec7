// The pay-data import while another copy of the program writes to the same database during
// the import's question: the run writes only on what it saw before it asked.
#include "payentry/ImportTestSupport.h"

#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "employees/CAnsatListe.h"
#include "pay/CPeriodeKontrol.h"
#include "statistics/CStatistikTabel.h"


#include <gtest/gtest.h>

#include <utility>

using namespace testsupport;

namespace
{

class ImportToArbejdsstationerTest : public ImportTest
{
protected:
    ImportToArbejdsstationerTest()
    {
        // The tables a close and a new employee use exist, as after the program's start.
        EXPECT_EQ(CStatistikTabel(&m_db).OpenTable(), 1);
        EXPECT_EQ(CTillaegFradragTabel(&m_db).OpenTable(), 1);
        EXPECT_EQ(CMedarbejdereExtraTabel(&m_db).OpenTable(), 1);
        m_anden.Open(m_db.GetName(), false, "");
        m_db.GetDatabase().SetBusyTimeout(50);
        m_anden.GetDatabase().SetBusyTimeout(50);
    }
    ~ImportToArbejdsstationerTest() override { m_anden.CloseAll(); }

    CImportLoenSettings PeriodeFormat() { return Format({{0}, {1}, {3, 3}, {4, 3}, {5, 3}, {8}, {11, 0}}); }

    CLoenDatabase m_anden;
    const Loenperiode m_feb = Periode(2024, 2, 1, 2024, 2, 29);
    const std::string m_febFelter = ";01-02-2024;29-02-2024;29-02-2024;";
    const std::string m_janFelter = ";01-01-2024;31-01-2024;31-01-2024;";
};

TEST_F(ImportToArbejdsstationerTest, AnEmployeeTheOtherCopyCreatedWhileAskedIsKeptWhole)
{
    // kCpr needs a new period, so the run asks; kCpr3 is new to the company when the run
    // reads the file, and the other copy creates it with its pay while the question waits.
    Gem(Medarbejder(kCpr, m_jan));
    m_periode.meanwhile = [&] {
        ASSERT_TRUE(CAnsatListe(&m_anden, kSeA)
                        .OpretMedarbejder(kCpr3, false, platform::CDateTime(),
                                          [](CMedarbejderData& m) {
                                              m.navn = "Anna Anden";
                                              m.fast_lon = 31000;
                                          }));
    };
    auto format = PeriodeFormat();
    Fil("11111111;0101801235" + m_febFelter + "Bonus;200\n"
        "11111111;0303803457" + m_febFelter + "Bonus;300\n");
    m_messages.Expect("0303803457 og SE-nr 11111111 er oprettet fra en anden arbejdsstation");
    EXPECT_FALSE(Koer(format));

    // The other copy's employee, one current row as it made it; nothing of the run stays.
    EXPECT_EQ(Raekker("Medarbejdere", "cpr_nr = ?", {kCpr3}), 1);
    EXPECT_EQ(Raekker("MedarbejdereExtra", "cpr_nr = ?", {kCpr3}), 1);
    const CMedarbejderData anden = Nu(kCpr3);
    EXPECT_EQ(anden.navn, "Anna Anden");
    EXPECT_EQ(anden.fast_lon, 31000);
    EXPECT_EQ(Vis(Nu(kCpr).slutdato), "31-01-2024");
    EXPECT_EQ(Raekker("Tillaeg_fradrag"), 0);
}

TEST_F(ImportToArbejdsstationerTest, ANewEmployeeOfACompanyDeletedWhileAskedIsToldOnce)
{
    // kCpr needs a new period, so the run asks; kCpr3 is new, and while the question waits
    // the other copy deletes the company.
    Gem(Medarbejder(kCpr, m_jan));
    m_periode.meanwhile = [&] {
        m_anden.GetDatabase().Execute("delete from Virksomhedsdata where se_nr = ?", {kSeA});
    };
    auto format = PeriodeFormat();
    Fil("11111111;0303803457" + m_febFelter + "Bonus;300\n"
        "11111111;0101801235" + m_febFelter + "Bonus;200\n");
    m_messages.Expect("Virksomheden findes ikke længere (slettet fra en anden arbejdsstation)");
    EXPECT_FALSE(Koer(format));
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    EXPECT_EQ(Raekker("Medarbejdere", "cpr_nr = ?", {kCpr3}), 0);
    EXPECT_EQ(Raekker("Tillaeg_fradrag"), 0);
}

TEST_F(ImportToArbejdsstationerTest, APeriodTheOtherCopyMovedWhileAskedGetsNoLines)
{
    // kCpr2's file period is its January, found so on the first line; kCpr's is February,
    // asked for on the second, and while that question waits the other copy closes kCpr2's
    // January and follows it by February.
    Gem(Medarbejder(kCpr, m_jan));
    Gem(Medarbejder(kCpr2, m_jan));
    m_periode.meanwhile = [&] {
        ASSERT_EQ(CPeriodeKontrol(&m_anden, m_settings).ClosePeriod(kCpr2, kSeA, m_jan),
                  CPeriodeKontrol::Lukning::Lukket);
        CNyLoenperiode start(&m_anden, m_settings);
        ASSERT_TRUE(start.Start(kSeA, {kCpr2}, m_jan, m_feb));
    };
    auto format = PeriodeFormat();
    Fil("11111111;0202802346" + m_janFelter + "Januarbonus;300\n"
        "11111111;0101801235" + m_febFelter + "Bonus;200\n");
    m_messages.Expect("0202802346 og SE-nr 11111111 har fået sin lønperiode ændret fra en "
                      "anden arbejdsstation");
    EXPECT_FALSE(Koer(format));

    // January's lines never reach February; the run's own new period is taken back too.
    EXPECT_EQ(Raekker("Tillaeg_fradrag", "text = ?", {"Januarbonus"}), 0);
    EXPECT_EQ(Raekker("Tillaeg_fradrag", "text = ?", {"Bonus"}), 0);
    EXPECT_EQ(Vis(Nu(kCpr2).slutdato), "29-02-2024");
    EXPECT_EQ(Vis(Nu(kCpr).slutdato), "31-01-2024");
}

TEST_F(ImportToArbejdsstationerTest, AnEmployeeRenumberedWhileAskedGetsNothingNorDoesTheNewHolder)
{
    // kCpr2 needs a new period, so the run asks; kCpr's file period is his January. While
    // the question waits the other copy gives kCpr another number and makes a new employee
    // under the old one.
    const std::string kFlyttet = "1507994567";
    Gem(Medarbejder(kCpr, m_jan));
    Gem(Medarbejder(kCpr2, m_jan));
    // The run asks again for the new holder of the number, who has no period yet.
    bool flyttet = false;
    m_periode.meanwhile = [&] {
        if (std::exchange(flyttet, true))
            return;
        ASSERT_EQ(CMedarbejderTabeller(&m_anden).ChangeCprNr(kSeA, kCpr, kFlyttet),
                  AnsatUdfald::Gjort);
        ASSERT_TRUE(CAnsatListe(&m_anden, kSeA)
                        .OpretMedarbejder(kCpr, false, platform::CDateTime(),
                                          [](CMedarbejderData& m) { m.navn = "Anna Anden"; }));
    };
    auto format = PeriodeFormat();
    Fil("11111111;0202802346" + m_febFelter + "Bonus;300\n"
        "11111111;0101801235" + m_janFelter + "Bonus;200\n");
    m_messages.Expect("0101801235 og SE-nr 11111111 er slettet eller har fået et andet nummer "
                      "fra en anden arbejdsstation");
    EXPECT_FALSE(Koer(format));
    EXPECT_EQ(Raekker("Tillaeg_fradrag"), 0);
    EXPECT_EQ(Nu(kCpr).navn, "Anna Anden");
    EXPECT_EQ(Vis(Nu(kFlyttet).slutdato), "31-01-2024");
    EXPECT_EQ(Vis(Nu(kCpr2).slutdato), "31-01-2024");
}

} // namespace
