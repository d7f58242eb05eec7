/*
 * Checks the lists of birthdays, round birthdays, jubilees and seniority by reading their printed
 * text. Employee stores pay rows, and Liste sets the clock to a chosen year, loads one list and
 * prints it to a string that the test searches for names, dates and their order. The clock
 * outlives a test, so the fixture resets it when it is destroyed.
 */
#include "statistics/CMaerkedage.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "print/CUdskrift.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <sstream>

using platform::CDateTime;
using testsupport::kSeA;

namespace
{

class MaerkedageTest : public testsupport::DatabaseTest
{
protected:
    ~MaerkedageTest() override { platform::clock::Reset(); }

    // The two flags decide whether a row counts as a current employee: nyeste marks the newest
    // row, stoppet one who has left.
    void Employee(const std::string& cpr, const std::string& navn, const CDateTime& foedsel,
                  const CDateTime& ansat, bool nyeste = true, bool stoppet = false)
    {
        CMedarbejderData m;
        m.se_nr = kSeA;
        m.cpr_nr = cpr;
        m.navn = navn;
        m.foedsel = foedsel;
        m.ansatdato = ansat;
        m.nyeste = nyeste;
        m.stoppet = stoppet;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    }
    std::string Liste(maerkedage::Liste liste, int aar)
    {
        // The lists depend on today's date, so the clock must be set before Load; 15 January keeps
        // the year's later birthdays ahead.
        platform::clock::Set(CDateTime(aar, 1, 15));
        std::vector<CMaerkeRaekke> raekker;
        EXPECT_TRUE(maerkedage::Load(&m_db, kSeA, liste, raekker));
        // The stream is declared before the printer that writes to it and is therefore destroyed
        // after it.
        std::ostringstream out;
        CUdskrift u(nullptr, false, 80);
        u.SetTextFile(&out);
        int page = 1;
        maerkedage::Udskriv(u, page, 1, &m_db, kSeA, liste, raekker);
        return out.str();
    }
    testsupport::CFakeServices m_services;
};

TEST_F(MaerkedageTest, ListsTakeCurrentEmployeesOnly)
{
    Employee("1705851234", "Anna", CDateTime(1985, 5, 17), CDateTime(2020, 12, 1));
    Employee("0302901234", "Bo", CDateTime(1990, 2, 3), CDateTime(2025, 3, 1));
    // No hire date is set here, which keeps this employee off the jubilee list but not off the
    // birthday list.
    Employee("1701921234", "Cilla", CDateTime(1992, 1, 17), CDateTime());
    // The next two rows fail on one flag apiece, so dropping either condition lets one of them
    // through.
    Employee("0101701234", "Stoppet", CDateTime(1970, 1, 1), CDateTime(2000, 1, 1), true, true);
    Employee("0202701234", "Gammel", CDateTime(1970, 2, 2), CDateTime(2000, 1, 1), false);

    // Born 1985: a round birthday in 2025 with 40, not in 2026.
    const std::string runde2025 = Liste(maerkedage::kRundeFoedselsdage, 2025);
    EXPECT_NE(runde2025.find("Anna"), std::string::npos);
    EXPECT_NE(runde2025.find("40"), std::string::npos);
    EXPECT_EQ(Liste(maerkedage::kRundeFoedselsdage, 2026).find("Anna"), std::string::npos);

    // Hired 1 December five years before: on January's jubilee list with 5.
    const std::string jubilaeer = Liste(maerkedage::kJubilaeer, 2025);
    EXPECT_NE(jubilaeer.find("Anna"), std::string::npos);
    EXPECT_NE(jubilaeer.find("01/12"), std::string::npos);
    EXPECT_NE(jubilaeer.find("Bo"), std::string::npos) << "hired this year: 0";
    EXPECT_EQ(jubilaeer.find("Cilla"), std::string::npos);

    const std::string foedselsdage = Liste(maerkedage::kFoedselsdage, 2025);
    // Order is by day of the year, 17 January, 3 February, 17 May; by year of birth the last of
    // them would come first.
    EXPECT_LT(foedselsdage.find("Cilla"), foedselsdage.find("Bo"));
    EXPECT_LT(foedselsdage.find("Bo"), foedselsdage.find("Anna"));
    for (const std::string& tekst : {foedselsdage, jubilaeer, Liste(maerkedage::kAnciennitet, 2025)})
    {
        EXPECT_EQ(tekst.find("Stoppet"), std::string::npos);
        EXPECT_EQ(tekst.find("Gammel"), std::string::npos);
    }
    EXPECT_NE(Liste(maerkedage::kAnciennitet, 2025).find("01/12 2020"), std::string::npos);
}

} // namespace
