/*
 * Checks how a half-year's contribution is computed: a rate is looked up by scheme, agreement
 * number, year and half-year, hours are derived from the pay rows, and the amount is rate times
 * hours. The first three tests need no database and work on literal values or on rows built by
 * Row. The last one saves pay rows through its fixture, lists the employees of the half-year and
 * computes their amounts with a rate from the same tables.
 */
#include "statistics/CKompetencefonde.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kSeA;

namespace
{

TEST(KompetencefondeTest, TablesHoldTheirEntriesAndThePeriodLookup)
{
    const std::size_t sizes[] = {31, 31, 31, 32, 32, 35, 35};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(kompetence::Tabel(i).size(), sizes[i]) << "table " << i;

    struct Case
    {
        int aar, halvaar, tabel;
    };
    // Table 0 serves the years through 2013 and tables 1 to 5 one half-year apiece. Table 6 starts
    // with the second half of 2016 and stays in use, so 2030 still gives 6.
    const Case cases[] = {{1990, 1, 0}, {2013, 2, 0}, {2014, 1, 1}, {2014, 2, 2}, {2015, 1, 3},
                          {2015, 2, 4}, {2016, 1, 5}, {2016, 2, 6}, {2030, 1, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(kompetence::TabelIndex(c.aar, c.halvaar), c.tabel) << c.aar << " " << c.halvaar;

    // 10290: the rate 0 in the 2nd half of 2015, none from 2016.
    EXPECT_EQ(kompetence::FindSats(1, 10290, 2015, 2), std::optional<double>(0.0));
    EXPECT_FALSE(kompetence::FindSats(1, 10290, 2016, 1));
    EXPECT_FALSE(kompetence::FindSats(1, 10290, 2024, 2));
    EXPECT_FALSE(kompetence::FindSats(2, 10650, 2014, 2));
    // Amounts per year are single-precision values over 1680.0999755859375 hours.
    EXPECT_DOUBLE_EQ(*kompetence::FindSats(1, 10013, 2014, 1), 538.0 / 1680.0999755859375);
    EXPECT_DOUBLE_EQ(*kompetence::FindSats(1, 10066, 2014, 1),
                     748.3300170898438 / 1680.0999755859375);
    // Hourly rates are single-precision too: 0.45 stored as a float and widened to double is
    // 0.44999998807907104, and a plain 0.45 would fail here.
    EXPECT_DOUBLE_EQ(*kompetence::FindSats(1, 10290, 2013, 1), 0.44999998807907104);
    EXPECT_DOUBLE_EQ(*kompetence::FindSats(9, 0, 2020, 1), static_cast<double>(0.42f));
}

TEST(KompetencefondeTest, AgreementNumbersAndRateText)
{
    // The variable shares its name with the namespace. Lookup of a name before :: ignores
    // variables, so kompetence::Overenskomster still reaches the namespace.
    const auto& kompetence = kompetence::Overenskomster(1);
    EXPECT_EQ(kompetence.size(), 21u);
    EXPECT_EQ(kompetence::Overenskomster(2).size(), 14u);
    EXPECT_EQ(kompetence::OverenskomstNr(kompetence[6], 1), 10060);
    // A number with a letter in it and a number without the separator behind it both give 0 rather
    // than a partly read number.
    EXPECT_EQ(kompetence::OverenskomstNr("1006x  |  x", 1), 0);
    EXPECT_EQ(kompetence::OverenskomstNr("10060", 1), 0);
    EXPECT_EQ(kompetence::OverenskomstNr(kompetence::Overenskomster(9)[0], 9), 0);
    EXPECT_EQ(kompetence::OrdningKode(2), 9);

    const double sats = *kompetence::FindSats(1, 10060, 2015, 2);
    // The hourly rate is rounded for display but the yearly amount is not built from the rounded
    // figure: 0.60 x 1680.1 would be 1,008.06, not 1,005.00.
    EXPECT_EQ(kompetence::SatsTekst(sats, 2015),
              "0,60 kr./præsteret time (1.005,00 kr./år/fuldtidsbeskæftiget)");
    // 2017 lies after the start of the last table, so the text names the half-year that its rate
    // comes from.
    EXPECT_NE(kompetence::SatsTekst(sats, 2017).find("2. halvår 2016"), std::string::npos);
}

// Form 0 is a fixed salary and 1 hourly pay; period 0 is a month, 1 is 14 days and 2 a week. The
// other hour fields keep their defaults until a test sets them.
CMedarbejderData Row(int form, int periode, double atpTimer, const CDateTime& start,
                     const CDateTime& slut)
{
    CMedarbejderData m;
    m.afloen_form = form;
    m.afloen_periode = periode;
    m.atp_aud_timer = atpTimer;
    m.startdato = start;
    m.slutdato = slut;
    return m;
}

TEST(KompetencefondeTest, HoursFollowPayFormAndPeriod)
{
    std::vector<CMedarbejderData> maaned;
    for (int mo = 1; mo <= 6; ++mo)
        maaned.push_back(Row(0, 0, 160, CDateTime(2024, mo, 1),
                             CDateTime(2024, mo, CDateTime::DaysInMonth(2024, mo))));
    // Six months of 1680.1/12: the half-year's 840.05 hours, shown as full time.
    EXPECT_NEAR(kompetence::Timer(maaned), 840.05, 1e-4);
    EXPECT_EQ(kompetence::TimerTekst(RoundBeloeb(kompetence::Timer(maaned))), "fuldtid");
    // A seventh month (980.06 hours) is still the half-year's hours.
    maaned.push_back(Row(0, 0, 160, CDateTime(2024, 7, 1), CDateTime(2024, 7, 31)));
    EXPECT_DOUBLE_EQ(kompetence::Timer(maaned), kompetence::kHalvaarsTimer);
    // Two rows go, the seventh month and June, which leaves 5 x 1680.1/12 = 700.04 hours, below
    // full time.
    maaned.pop_back();
    maaned.pop_back();
    EXPECT_DOUBLE_EQ(RoundBeloeb(kompetence::Timer(maaned)), 700.04);
    EXPECT_EQ(kompetence::TimerTekst(700.04), "700");

    // Twelve 14-day rows: 12 x 1680.1/26 = 775.43, lifted to the half-year's hours.
    std::vector<CMedarbejderData> fjorten;
    CDateTime start(2024, 1, 1);
    for (int i = 0; i < 12; ++i, start = start + platform::CDateTimeSpan(14))
        fjorten.push_back(Row(0, 1, 80, start, start + platform::CDateTimeSpan(13)));
    EXPECT_DOUBLE_EQ(kompetence::Timer(fjorten), kompetence::kHalvaarsTimer);
    // Eleven rows give 11 x 1680.1/26 = 710.81 hours, which is not lifted; the limit for lifting
    // thus lies between that and 775.43.
    fjorten.pop_back();
    EXPECT_LT(kompetence::Timer(fjorten), 720.0);

    // Weekly row: 1680.1/52; an hourly row counts its largest hours.
    const CDateTime uge(2024, 1, 1);
    EXPECT_DOUBLE_EQ(kompetence::Timer({Row(0, 2, 37, uge, uge + platform::CDateTimeSpan(6))}),
                     kompetence::kAarsTimer * 0.019230769230769232);
    CMedarbejderData time = Row(1, 0, 480, uge, CDateTime(2024, 1, 31));
    // With 480 ATP hours, the three hour fields all differ, so the result shows which one was
    // taken.
    time.antal_timer = 500;
    time.lontimer = 510;
    EXPECT_DOUBLE_EQ(kompetence::Timer({time}), 510.0);
    // Two such rows, 1,020 hours, are capped at the half-year's 840.05.
    EXPECT_DOUBLE_EQ(kompetence::Timer({time, time}), kompetence::kHalvaarsTimer);
    // A part-time fixed-salary row counts its hours, too.
    CMedarbejderData deltid = Row(0, 0, 100, uge, CDateTime(2024, 1, 31));
    // A full-time month would have given 1680.1/12 = 140.01 hours instead of these 100.
    deltid.lontimer = 100;
    EXPECT_DOUBLE_EQ(kompetence::Timer({deltid}), 100.0);
}

class KompetencefondeDbTest : public testsupport::DatabaseTest
{
protected:
    // Stores an hourly row for one month of 2015, with the same figure as ATP hours and pay hours.
    // A failed ASSERT_TRUE leaves this helper, not the calling test.
    void Save(const std::string& cpr, const std::string& navn, int month, double timer)
    {
        CMedarbejderData m = Row(1, 0, timer, CDateTime(2015, month, 1),
                                 CDateTime(2015, month, CDateTime::DaysInMonth(2015, month)));
        m.se_nr = kSeA;
        m.cpr_nr = cpr;
        m.navn = navn;
        m.lontimer = timer;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    }
    testsupport::CFakeServices m_services;
};

TEST_F(KompetencefondeDbTest, EmployeesOfTheHalfYearAndTheirAmount)
{
    Save("0101800002", "Bo", 8, 150);
    Save("0101800002", "Bo Nyt Navn", 9, 162.5);
    Save("0101800001", "Anna", 7, 312.5);
    // May belongs to the first half of 2015, so this employee must be missing from the list.
    Save("0101800003", "Carl", 5, 100);
    // Two rows of one employee give one entry, under the name of the earlier row, and the order
    // follows the CPR number, not the order of saving.
    const auto liste = kompetence::Medarbejdere(&m_db, kSeA, 2015, 2);
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].cprNr, "0101800001");
    EXPECT_EQ(liste[1].navn, "Bo");

    const double sats = *kompetence::FindSats(1, 10060, 2015, 2);
    const CKompetenceResultat anna = kompetence::Beregn(&m_db, kSeA, "0101800001", 2015, 2, sats);
    EXPECT_DOUBLE_EQ(anna.timer, 312.5);
    EXPECT_DOUBLE_EQ(anna.sats, 0.6);
    // The rate is rounded to 0.60 before it is multiplied: 312.5 x 0.60 = 187.50, where the
    // unrounded rate would give about 186.93.
    EXPECT_DOUBLE_EQ(anna.beloeb, 187.5);
    const CKompetenceResultat bo = kompetence::Beregn(&m_db, kSeA, "0101800002", 2015, 2, sats);
    EXPECT_EQ(bo.navn, "Bo");
    // August and September add up: 150 + 162.5.
    EXPECT_DOUBLE_EQ(bo.timer, 312.5);
}

} // namespace
