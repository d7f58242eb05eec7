/*
 * Checks the competence fund contribution for a half-year: the rate tables and their lookup, the
 * hours counted from pay rows, and the resulting amount. Tables and hours are tested through
 * static functions on rows built in memory. The database test stores two rows and follows the
 * whole path, from the employee list through the rate found to Beregn.
 */
#include "statistics/CKompetence.h"

#include "common/DbTest.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"

#include <gtest/gtest.h>

using platform::CDateTime;

namespace
{

// Form 0 with 160 hours is the starting point; the tests change form, period and hours where
// needed.
CMedarbejderData Raekke(const CDateTime& start, const CDateTime& slut, int periode = 0)
{
    CMedarbejderData m;
    m.startdato = start;
    m.slutdato = slut;
    m.afloen_periode = periode;
    m.afloen_form = 0;
    m.atp_aud_timer = 160;
    return m;
}

std::vector<CMedarbejderData> Maaneder(int antal)
{
    std::vector<CMedarbejderData> rows;
    for (int i = 1; i <= antal; ++i)
        rows.push_back(Raekke(CDateTime(2024, i, 1), CDateTime(2024, i, 28)));
    return rows;
}

TEST(KompetenceTest, TablesAndLookup)
{
    std::vector<std::size_t> stoerrelser;
    for (const auto& t : CKompetence::Tabeller())
        stoerrelser.push_back(t.size());
    EXPECT_EQ(stoerrelser, (std::vector<std::size_t>{31, 31, 31, 32, 32, 35, 35}));
    EXPECT_EQ(CKompetence::Overenskomster(1).size(), 21u);
    EXPECT_EQ(CKompetence::Overenskomster(2).size(), 14u);

    EXPECT_EQ(CKompetence::Find(2016, 2, 1, 10290), nullptr);
    EXPECT_EQ(CKompetence::Find(2030, 1, 1, 10290), nullptr);
    ASSERT_NE(CKompetence::Find(2015, 2, 1, 10290), nullptr);
    // A rate of zero is an entry of its own and differs from nullptr, which means that no entry
    // was found.
    EXPECT_EQ(CKompetence::Find(2015, 2, 1, 10290)->sats, 0.0);
    EXPECT_EQ(CKompetence::Find(2014, 2, 2, 10650), nullptr);
    EXPECT_EQ(CKompetence::Find(1990, 1, 1, 0), nullptr); // no agreement chosen
    ASSERT_NE(CKompetence::Find(1990, 1, 9, 0), nullptr);
    // The rate is a float widened to double, which is not exactly 0.4, so the expected value takes
    // the same way.
    EXPECT_EQ(CKompetence::Find(1990, 1, 9, 0)->sats, static_cast<double>(0.4f));
    // 538 / 1680.1 in single-precision values widened to double.
    EXPECT_DOUBLE_EQ(CKompetence::Find(2014, 1, 1, 10013)->sats, 538.0 / 1680.0999755859375);

    const CKompetenceSats* s = CKompetence::Find(2015, 2, 1, 10060);
    ASSERT_NE(s, nullptr);
    // The rate is kept unrounded: 0,60 × 1680,1 would give 1.008,06 a year and not 1.005,00.
    EXPECT_EQ(CKompetence::SatsTekst(2015, 2, s->sats),
              "0,60 kr./præsteret time (1.005,00 kr./år/fuldtidsbeskæftiget)");
    // A later year than the tables cover is answered with the last half-year, and the text says
    // so.
    EXPECT_NE(CKompetence::SatsTekst(2020, 1, s->sats).find("2. halvår 2016"), std::string::npos);

    EXPECT_EQ(CKompetence::OverenskomstNr(CKompetence::Overenskomster(1)[6]), 10060);
    // One wrong character makes the whole number 0; the digits before it are not used.
    EXPECT_EQ(CKompetence::OverenskomstNr("1006x  | x"), 0);
    EXPECT_EQ(CKompetence::OrdningKode(2), 9);
}

TEST(KompetenceTest, HoursByPayFormAndPeriod)
{
    // Six months make half of 1680,1, whatever the 160 hours in the rows say.
    EXPECT_DOUBLE_EQ(CKompetence::Timer(Maaneder(6)), 840.05);
    EXPECT_EQ(CKompetence::TimerTekst(CKompetence::Timer(Maaneder(6))), "fuldtid");
    // 1680,1 × 5 / 12 = 700,04. Rounding each month to 140,01 first would give 700,05.
    EXPECT_DOUBLE_EQ(CKompetence::Timer(Maaneder(5)), 700.04);
    EXPECT_EQ(CKompetence::TimerTekst(700.04), "700");

    std::vector<CMedarbejderData> fjorten;
    for (int i = 0; i < 12; ++i)
        fjorten.push_back(Raekke(CDateTime(2024, 1, 1) + platform::CDateTimeSpan(14 * i, 0, 0, 0),
                                 CDateTime(2024, 1, 14) + platform::CDateTimeSpan(14 * i, 0, 0, 0),
                                 1));
    // Twelve fortnights count as a full half-year, although 12 / 26 of 1680,1 is just 775,43.
    EXPECT_DOUBLE_EQ(CKompetence::Timer(fjorten), 840.05);
    fjorten.pop_back(); // eleven rows: the hours themselves
    EXPECT_DOUBLE_EQ(CKompetence::Timer(fjorten), 710.81);

    CMedarbejderData time = Raekke(CDateTime(2024, 1, 1), CDateTime(2024, 1, 31));
    time.afloen_form = 1;
    time.antal_timer = 500;
    time.atp_aud_timer = 480;
    time.lontimer = 510;
    // The three hour fields differ so that the result shows which was used; 510 is also the
    // largest.
    EXPECT_DOUBLE_EQ(CKompetence::Timer({time}), 510);
    CMedarbejderData uge = Raekke(CDateTime(2024, 1, 1), CDateTime(2024, 1, 7), 2);
    uge.atp_aud_timer = 37;
    EXPECT_DOUBLE_EQ(CKompetence::Timer({uge}), 32.31); // 1680.1 / 52
}

class KompetenceDbTest : public testsupport::DbTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the table is created in the database it prepares.
        DbTest::SetUp();
        ASSERT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
    }
};

TEST_F(KompetenceDbTest, EmployeesOfTheHalfYearAndTheirAmount)
{
    for (int month : {7, 8})
    {
        CMedarbejderData r = Raekke(CDateTime(2015, month, 1), CDateTime(2015, month, 28));
        r.se_nr = "11111111";
        r.cpr_nr = "0101801111";
        r.navn = month == 7 ? "Anna" : "Anna Ny";
        r.afloen_form = 1;
        r.antal_timer = 156.25;
        r.atp_aud_timer = 150;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(r, true));
    }
    CKompetence k(&m_db, "11111111");
    EXPECT_TRUE(k.LaesMedarbejdere(2015, 1).empty());
    const auto liste = k.LaesMedarbejdere(2015, 2);
    ASSERT_EQ(liste.size(), 1u);
    const CKompetenceResultat r =
        k.Beregn("0101801111", 2015, 2, CKompetence::Find(2015, 2, 1, 10060)->sats);
    // The name comes from the July row, not from the newest one.
    EXPECT_EQ(r.navn, "Anna");
    EXPECT_EQ(r.cprNr, "01 01 80-1111");
    EXPECT_DOUBLE_EQ(r.timer, 312.5);
    // The rate is rounded to 0,60 before it is multiplied: 2 × 156,25 × 0,60 = 187,50. The
    // unrounded rate would give 186,93.
    EXPECT_DOUBLE_EQ(r.sats, 0.60);
    EXPECT_DOUBLE_EQ(r.beloeb, 187.50);
}

} // namespace
