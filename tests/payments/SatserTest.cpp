/*
 * Checks that dated contribution rates are stored, chosen by period, edited and reread, using a
 * test database and the register in m_settings. BringUp links the two, and the calculations then
 * take their rates from the register. An edit starts with LaesSatser, goes through CSatsRedigering
 * and ends in GemSatser, which can refuse when the stored set has changed meanwhile. Messages the
 * user would see are announced to m_messages before the call that shows them. The last test covers
 * the parsing of typed amounts and needs no database.
 */
#include "data/CSettings.h"
#include "data/CMedarbejderData.h"
#include "data/MedarbejdereTestSupport.h"
#include "common/TestSupport.h"
#include "payments/CSatsRedigering.h"
#include "payments/CSatserTabel.h"
#include "pay/CLoenBeregner.h"
#include "platform/db/Aendring.h"
#include "statistics/CDABarsel.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using platform::ui::Answer;

namespace
{

class SatserTest : public testsupport::DatabaseTest
{
protected:
    // SetDefaults has to come first: BringUp works on settings that are already filled and leaves
    // the register ready for use. The tests therefore start from the shipped sets.
    SatserTest()
    {
        m_settings.SetDefaults();
        CSatserTabel(&m_db).BringUp(m_settings);
    }

    /// A full-time monthly-paid employee in the month, ATP class A.
    double Atp(int year, int month)
    {
        CMedarbejderData m;
        m.cpr_nr = testsupport::kCpr;
        m.se_nr = testsupport::kSeA;
        m.startdato = CDateTime(year, month, 1);
        // Day 28 exists in all months, so the helper can take any month without working out its
        // length.
        m.slutdato = CDateTime(year, month, 28);
        m.dispdato = m.slutdato;
        m.atp_beret = true;
        m.atp_aud_timer = 160;
        // A failed ASSERT returns without a value and cannot be used in a function that returns a
        // double, hence EXPECT. Compute writes its result into m.
        EXPECT_TRUE(CLoenBeregner(nullptr, &m_db, m_settings).Compute(m, nullptr, nullptr));
        return m.atp;
    }

    CSettings m_settings;
};

TEST_F(SatserTest, ShippedSetsAreStoredAndTheSetInForceIsUsed)
{
    EXPECT_EQ(testsupport::CountRows(m_db, CSatserTabel::kTableName), 10);
    EXPECT_DOUBLE_EQ(Atp(2023, 12), 94.65);
    EXPECT_DOUBLE_EQ(Atp(2024, 1), 99.0);
    EXPECT_DOUBLE_EQ(Atp(2010, 3), 94.65); // the oldest set holds for earlier dates
    // Find gives the set in force on the date, not one that starts on it. It returns a pointer,
    // which is checked before use so that a missing set fails the test instead of crashing it.
    const DateretSats* b2016 = m_settings.satsRegister.Find(1, CDateTime(2020, 6, 1));
    ASSERT_NE(b2016, nullptr);
    EXPECT_DOUBLE_EQ(b2016->satser[1], 21.60);
    EXPECT_FALSE(b2016->kilde.empty());

    // A newer cut-over leaves the older periods with their own set.
    platform::db::Stand blik = LaesSatser(&m_db, m_settings);
    // The editor works from the register, while blik, read just before, holds what was stored at
    // that time. GemSatser needs both to tell this edit from changes made elsewhere.
    CSatsRedigering r(m_settings.satsRegister, true, 2026);
    (*r.Ny(kSatsAtpA))[0] = 101;
    std::string fejl;
    ASSERT_TRUE(r.SaetFraOgKendtTil(CDateTime(2026, 1, 1), 2026, fejl)) << fejl;
    // Saving also updates m_settings: the Atp calls below use the new set without a new BringUp.
    ASSERT_EQ(GemSatser(&m_db, m_settings, r.Vist(), blik, r.Resultat()), SatsGemning::Gemt);
    EXPECT_DOUBLE_EQ(Atp(2023, 12), 94.65);
    EXPECT_DOUBLE_EQ(Atp(2025, 6), 99.0);
    EXPECT_DOUBLE_EQ(Atp(2026, 2), 101.0);
    // settings.dat keeps the two newest.
    EXPECT_EQ(m_settings.atp_fra, CDateTime(2026, 1, 1));
    EXPECT_DOUBLE_EQ(m_settings.atp_satser[kAtpA][0], 101.0);
    // The cut-over moves the set that was newest, 99,00, into the _gl fields, and 101,00 takes its
    // place.
    EXPECT_DOUBLE_EQ(m_settings.atp_satser_gl[kAtpA][0], 99.0);

    // Read back after a restart.
    CSettings igen;
    // Fresh settings on the same database: the 2026 set and the year can only come from what was
    // stored.
    igen.SetDefaults();
    CSatserTabel(&m_db).BringUp(igen);
    // Ten shipped sets and four added by the one cut-over, although only class A was given a new
    // amount.
    EXPECT_EQ(igen.satsRegister.Alle().size(), 14u);
    EXPECT_EQ(igen.satsRegister.KendtTil(true), 2026);
}

TEST_F(SatserTest, ASetChangedHereAndElsewhereIsRefusedAndTheStoredSetsTakeOver)
{
    // The dialog changes class A's newest set; another workstation changed that set and
    // class B's meanwhile.
    platform::db::Stand blik = LaesSatser(&m_db, m_settings);
    CSatsRedigering r(m_settings.satsRegister, true);
    (*r.Ny(kSatsAtpA))[0] = 101;
    // A second connection to the same database plays the other workstation. Its updates bypass
    // m_settings, whose register is then out of date until GemSatser runs.
    CLoenDatabase andenStation;
    andenStation.Open(m_db.GetName(), false, "");
    const auto anden = [&andenStation](const std::string& sql) {
        // A named object, so that it lives until the lambda returns and covers Execute; an unnamed
        // temporary would be gone before the update ran.
        const platform::db::CAendring opsaetning("den anden arbejdsstation", platform::db::kUdenSkaerm);
        andenStation.GetDatabase().Execute(sql);
    };
    anden("update Satser set sats0 = 77 where ordning = 1");
    // The other station touched ordning 1 and the dialog ordning 0, so there is no conflict. The
    // save goes through and the register also picks up the foreign 77.
    EXPECT_EQ(GemSatser(&m_db, m_settings, r.Vist(), blik, r.Resultat()), SatsGemning::Gemt);
    EXPECT_DOUBLE_EQ(m_settings.satsRegister.Nyeste(kSatsAtpA)->satser[0], 101.0);
    EXPECT_DOUBLE_EQ(m_settings.satsRegister.Nyeste(1)->satser[0], 77.0);

    CSatsRedigering igen(m_settings.satsRegister, true);
    (*igen.Ny(kSatsAtpA))[0] = 102;
    // The condition on 101 hits just the set saved above, which is the one igen is editing. Both
    // sides have now changed the same set.
    anden("update Satser set sats0 = 105 where ordning = 0 and sats0 = 101");
    m_messages.Expect("Satserne er ændret fra en anden arbejdsstation");
    EXPECT_EQ(GemSatser(&m_db, m_settings, igen.Vist(), blik, igen.Resultat()),
              SatsGemning::Aendret);
    EXPECT_TRUE(m_messages.AllShown());
    // The refused 102 is dropped and the register takes the stored 105, so a new edit starts from
    // what the other station wrote.
    EXPECT_DOUBLE_EQ(m_settings.satsRegister.Nyeste(kSatsAtpA)->satser[0], 105.0);

    // This workstation's own store of the set since the dialog read it never refuses.
    CSatsRedigering tredje(m_settings.satsRegister, true);
    (*tredje.Ny(kSatsAtpA))[1] = 55;
    {
        // Made through m_db, this workstation's own connection, and ended by the brace before
        // GemSatser is called. The same blik has served all three saves without a new LaesSatser.
        const platform::db::CAendring egen("egen", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("update Satser set sats0 = 106 where ordning = 0 and "
                                   "sats0 = 105");
    }
    EXPECT_EQ(GemSatser(&m_db, m_settings, tredje.Vist(), blik, tredje.Resultat()),
              SatsGemning::Gemt);
    EXPECT_DOUBLE_EQ(m_settings.satsRegister.Nyeste(kSatsAtpA)->satser[1], 55.0);
}

TEST_F(SatserTest, SetsThatCouldNotBeReadAreNotTakenForNone)
{
    std::vector<DateretSats> satser;
    {
        // Makes the statement containing this text fail for as long as the object lives. The inner
        // block ends it, so that the second ReadAll reaches the table again.
        testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "order by ordning, fra");
        m_messages.Expect("Tabellen Satser kunne ikke læses");
        // The result must be false: an empty list returned as a success would look like a table
        // without sets.
        EXPECT_FALSE(CSatserTabel(&m_db).ReadAll(satser));
    }
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_TRUE(CSatserTabel(&m_db).ReadAll(satser));
    EXPECT_EQ(satser.size(), 10u);
}

TEST_F(SatserTest, DateMayNotMoveOntoTheOlderSet)
{
    CSatsRedigering r(m_settings.satsRegister, true);
    std::string fejl;
    // The older set already starts on 01-01-2016, and two sets of one arrangement cannot share a
    // start date. The message names the date.
    EXPECT_FALSE(r.SaetFraOgKendtTil(CDateTime(2016, 1, 1), 2024, fejl));
    EXPECT_NE(fejl.find("01-01-2016"), std::string::npos);
    // A set starting in July 2024 cannot be known only to 2023; the last known year may be the
    // start year itself, as the next call shows.
    EXPECT_FALSE(r.SaetFraOgKendtTil(CDateTime(2024, 7, 1), 2023, fejl));
    EXPECT_TRUE(r.SaetFraOgKendtTil(CDateTime(2024, 7, 1), 2024, fejl));
}

TEST_F(SatserTest, UnknownYearIsAskedOnceAndYesRecordsIt)
{
    int dialogs = 0;
    // The register calls the hook for a year after the last known one. The callback passed on
    // stands for the rates dialog and merely counts, so after a No nothing is entered and the year
    // stays unknown.
    m_settings.satsRegister.SetUkendtAarHook([&](int year) {
        return SpoergOmAtpAar(&m_db, m_settings, year, [&](int) { ++dialogs; });
    });
    EXPECT_DOUBLE_EQ(Atp(2024, 5), 99.0); // known: no question
    m_messages.Expect("Gælder de nyeste ATP-satser også i 2025?", Answer::Yes);
    // Yes keeps the newest amount, 99,00, and moves the last known year to 2025, which is why
    // February raises no question.
    EXPECT_DOUBLE_EQ(Atp(2025, 1), 99.0);
    EXPECT_DOUBLE_EQ(Atp(2025, 2), 99.0); // asked once
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_settings.satsRegister.KendtTil(true), 2025);

    m_messages.Expect("også i 2026?", Answer::No);
    Atp(2026, 1);
    // The earlier Yes opened no dialog, so the single count comes from this No.
    EXPECT_EQ(dialogs, 1);
    // Left unknown, the year is not asked about again in the run.
    Atp(2026, 2);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(SatserTest, OnlyTheYearOfAComputedPeriodIsAsked)
{
    int asked = 0;
    // Counts the calls to the hook itself, which shows whether the register asked at all and not
    // just whether a message appeared.
    m_settings.satsRegister.SetUkendtAarHook([&](int year) {
        ++asked;
        return SpoergOmAtpAar(&m_db, m_settings, year, [](int) {});
    });
    // A record without dates is no period: nothing is asked, whatever today is.
    CMedarbejderData udenDatoer;
    udenDatoer.cpr_nr = testsupport::kCpr;
    udenDatoer.se_nr = testsupport::kSeA;
    EXPECT_TRUE(CLoenBeregner(nullptr, &m_db, m_settings).Compute(udenDatoer, nullptr, nullptr));
    EXPECT_EQ(asked, 0);

    // Known to 2024; a period in 2026 asks about 2026 alone, in its title as in its text.
    m_messages.Expect("kender ATP-satserne til og med 2024.\n\nGælder de nyeste ATP-satser "
                      "også i 2026?\n\nSvarer du nej, kan du indtaste satserne for 2026.",
                      Answer::Yes);
    // The period jumps from the known 2024 past 2025. One question about 2026 is enough, and the
    // answer moves the last known year straight to 2026.
    EXPECT_DOUBLE_EQ(Atp(2026, 3), 99.0);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_settings.satsRegister.KendtTil(true), 2026);
    // The year between is covered by that answer.
    EXPECT_DOUBLE_EQ(Atp(2025, 6), 99.0);
    EXPECT_EQ(asked, 1);
}

TEST_F(SatserTest, DaBarselContributionFromTheSetInForce)
{
    CMedarbejderData m;
    m.afloen_periode = 0;
    m.atp_aud_timer = 160;
    m.slutdato = CDateTime(2024, 6, 30);
    m.dispdato = m.slutdato;
    EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, m_settings), 100.0);
    // Moving the period from June to July 2024 changes the contribution from 100,00 to 97,00 with
    // the same hours, so a different set is in force.
    m.slutdato = CDateTime(2024, 7, 31);
    m.dispdato = m.slutdato;
    EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, m_settings), 97.0);
    m.afloen_periode = 3; // per hour, at most the monthly amount
    m.atp_aud_timer = 10;
    // 10 hours give 7,00, that is 0,70 an hour. This is far below 97,00, so the monthly limit does
    // not come into play here.
    EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, m_settings), 7.0);
}

TEST(SatsRedigeringTest, AmountsMustBeNumbers)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // The comma is the decimal sign, and a point or blank may group thousands. 4300.000 and
    // 15000.500 are refused because the digits before the point are no proper group, and 32,500
    // because three digits after a comma could be meant as thousands.
    const Case cases[] = {{"1.234,50", true, 1234.5}, {" 12 ", true, 12}, {"-3,5", true, -3.5},
                          {"", false, 0},         {"abc", false, 0},   {"1,2,3", false, 0},
                          {"12x", false, 0},      {"1,5.0", false, 0},
                          {"4 300", true, 4300},  {"4300.000", false, 0}, {"15000.500", false, 0},
                          {"32,500", false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto v = CSatsRedigering::LaesBeloeb(c.text);
        EXPECT_EQ(v.has_value(), c.ok);
        // The value is read only when there is one. If a valid text is wrongly refused, the check
        // above reports it and the empty optional is left alone.
        if (c.ok && v)
        {
            EXPECT_DOUBLE_EQ(*v, c.value);
        }
    }
}

} // namespace
