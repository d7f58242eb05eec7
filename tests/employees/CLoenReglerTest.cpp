/*
 * Checks the pay rules that depend on the period's year, the ATP hours and the holiday supplement
 * line. Load picks the year band from the record, fills the fields and keeps the band in the
 * CLoenRegler object, so BandTekst and PeriodeTypeForText answer for the record loaded last. Save
 * writes the fields back by the rules of the period. Most tests need no database and pass nullptr
 * for the table; the fixture is for the case where the year must be looked up among stored
 * periods.
 */
#include "common/DbTest.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CLoenRegler.h"
#include "employees/CTillaegFradragData.h"
#include "platform/Clock.h"

namespace
{

using platform::CDateTime;

// With brugdisp off the end date decides the year band, so a test picks its rules by the date
// given here.
CMedarbejderData Periode(int year, int month, int day)
{
    CMedarbejderData r;
    r.se_nr = "12345678";
    r.cpr_nr = "0101801235";
    r.brugdisp = false;
    r.slutdato = CDateTime(year, month, day);
    return r;
}

TEST(CLoenRegler, PeriodEndingIn2009HasTheOldFreePhoneAndLifelongAtp)
{
    CMedarbejderData r = Periode(2009, 12, 31);
    // All three amounts are set, but a 2009 period knows only the free phone: Save must keep the
    // 300 and clear the other two.
    r.fritlf = 300.0;
    r.multimedie = 250.0;
    r.sundhed = 100.0;
    CLoenRegler regler;
    LoenFelter f = regler.Load(r, true, 0.0, nullptr);
    EXPECT_TRUE(f.foer2010);
    EXPECT_FALSE(f.fra2012);
    EXPECT_EQ(f.fritlfLabel, "Værdi af fri telefon");
    f.atplivslang = true;
    regler.Save(f, r, 0.0);
    EXPECT_DOUBLE_EQ(r.fritlf, 300.0);
    EXPECT_DOUBLE_EQ(r.multimedie, 0.0);
    EXPECT_DOUBLE_EQ(r.sundhed, 0.0);
    EXPECT_TRUE(r.atplivslang);
}

TEST(CLoenRegler, FreePhoneValuesByYearBand)
{
    struct Case
    {
        int year;
        const char* label;
        const char* maaned;
        const char* fjorten;
        const char* uge;
    };
    // From 2013 the values are a yearly amount divided by 12, 26 and 52: 2500 gives 208.33, 96.15
    // and 48.08. The 2011 band has whole amounts for 14 days and a week instead, so one formula
    // does not cover all rows.
    const Case cases[] = {
        {2011, "Værdi af multimedie", "250,00", "115,00", "58,00"},
        {2013, "Værdi af fri telefon m.m.", "208,33", "96,15", "48,08"},
        {2021, "Værdi af fri telefon m.m.", "250,00", "115,38", "57,69"},
        {2024, "Værdi af fri telefon m.m.", "266,67", "123,08", "61,54"},
        {2025, "Værdi af fri telefon m.m.", "275,00", "126,92", "63,46"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.year);
        CLoenRegler regler;
        const LoenFelter f = regler.Load(Periode(c.year, 12, 31), true, 0.0, nullptr);
        EXPECT_EQ(f.fritlfLabel, c.label);
        EXPECT_EQ(regler.BandTekst(1), c.maaned);
        EXPECT_EQ(regler.BandTekst(2), c.fjorten);
        EXPECT_EQ(regler.BandTekst(3), c.uge);
        EXPECT_EQ(regler.BandTekst(0), "");
        // The lookup also works backwards: the 14-day text leads to type 2 again.
        EXPECT_EQ(regler.PeriodeTypeForText(c.fjorten), 2);
    }
    CLoenRegler old;
    // Before 2010 there is no band, so even a valid period type gives an empty text.
    old.Load(Periode(2009, 1, 31), true, 0.0, nullptr);
    EXPECT_EQ(old.BandTekst(1), "");
}

TEST(CLoenRegler, LoadPicksThePeriodTypeAndDispositionDateDecidesTheBand)
{
    CMedarbejderData r = Periode(2024, 12, 31);
    // Equal to the monthly value of 2024, which is how Load arrives at period type 1.
    r.multimedie = 266.67;
    CLoenRegler regler;
    EXPECT_EQ(regler.Load(r, true, 0.0, nullptr).periodeType, 1);
    EXPECT_EQ(regler.PeriodeTypeForText("123,08"), 2);
    // One øre off matches no value in the band and gives type 0.
    EXPECT_EQ(regler.PeriodeTypeForText("123,07"), 0);

    // The period still ends in 2024, but the disposition date now decides and moves it to the 2025
    // band.
    r.brugdisp = true;
    r.dispdato = CDateTime(2025, 1, 3);
    regler.Load(r, true, 0.0, nullptr);
    EXPECT_EQ(regler.BandTekst(1), "275,00");
}

TEST(CLoenRegler, SummedAtpHoursAreStoredWhateverTheOwnFieldShows)
{
    CMedarbejderData r = Periode(2024, 3, 31);
    r.antal_timer = 100.0;
    r.brugtimer = true;
    r.atp_aud_timer = 12.0;
    CLoenRegler regler;
    LoenFelter f = regler.Load(r, true, 7.5, nullptr);
    // The sum is the period's 100 hours plus the 7.5 passed in, while the own field still shows
    // the stored 12.
    EXPECT_EQ(f.sumAtpTimer, "107,5");
    EXPECT_EQ(f.egneAtpTimer, "12");
    f.beloeb[CLoenRegler::ID_ANTAL_TIMER] = "120,00";
    // The typed hours count, not the loaded ones: 120 + 7.5 = 127.5.
    EXPECT_DOUBLE_EQ(regler.GetAtpTimer(true, "120,00", "12", 7.5), 127.5);
    regler.Save(f, r, 7.5);
    EXPECT_DOUBLE_EQ(r.atp_aud_timer, 127.5);

    // Without summing, the own field's 12 hours are stored, and the 7.5 are left out.
    f.brugtimer = false;
    EXPECT_DOUBLE_EQ(regler.GetAtpTimer(false, "120,00", "12", 7.5), 12.0);
    // A rate index of 7 is not kept: Save stores 0 in its place.
    f.atpsats = 7;
    regler.Save(f, r, 7.5);
    EXPECT_DOUBLE_EQ(r.atp_aud_timer, 12.0);
    EXPECT_EQ(r.atpsats, 0);
}

class LoenReglerDbTest : public testsupport::DbTest
{
protected:
    void TearDown() override
    {
        // A test sets the clock through a free function, so without the reset its date would reach
        // later tests.
        platform::clock::Reset();
        DbTest::TearDown();
    }
};

TEST_F(LoenReglerDbTest, PeriodWithoutEndDateIsAtLeast2016ThenLatestPeriodOrToday)
{
    // Nothing is stored yet and today is in 2015, so the lower limit of 2016 decides: flag 3 is on
    // and flag 4 off.
    platform::clock::Set(CDateTime(2015, 6, 1));
    CMedarbejderData open = Periode(2024, 1, 1);
    open.slutdato = CDateTime();
    CMedarbejdereTabel tabel(&m_db);
    CLoenRegler::Aarsflag flag = CLoenRegler::FlagFor(open, &tabel);
    EXPECT_TRUE(flag[3]);
    EXPECT_FALSE(flag[4]);

    // Once a dated period is stored, its end in 2023 decides instead of today. The open period is
    // stored too, but has no end date to offer.
    CMedarbejderData closed = Periode(2023, 12, 31);
    closed.startdato = CDateTime(2023, 12, 1);
    closed.nyeste = false;
    ASSERT_TRUE(tabel.Save(closed, true));
    open.nyeste = true;
    ASSERT_TRUE(tabel.Save(open, true));
    flag = CLoenRegler::FlagFor(open, &tabel);
    EXPECT_TRUE(flag[7]);
    EXPECT_FALSE(flag[8]);
}

TEST(CLoenRegler, HolidaySupplementLineCountsOnlyForAmContribution)
{
    CMedarbejderData scratch = Periode(2024, 5, 31);
    scratch.startdato = CDateTime(2024, 5, 1);
    // 1% of 100000 gives the total of 1000. The line takes its end date from the scratch period,
    // and the months are written with two digits in the text.
    const CTillaegFradragData line =
        CLoenRegler::FerietillaegLinje(scratch, 100000.0, 1.0, 5, 2023, 4, 2024);
    EXPECT_EQ(line.text, "Ferietillæg 05.2023 - 04.2024 (1,00% af 100.000,00)");
    EXPECT_DOUBLE_EQ(line.total, 1000.0);
    EXPECT_EQ(line.kode, 1);
    EXPECT_TRUE(line.bKunTotal);
    EXPECT_TRUE(line.bAmbi);
    // A flag set here by mistake would let the supplement count towards holiday pay, pension or
    // another basis as well.
    EXPECT_FALSE(line.bFerie || line.bSH || line.bPens || line.bFast || line.bSygedagp ||
                 line.bATP || line.bFritvalg || line.bFerieberettiget);
    EXPECT_EQ(line.slutdato, scratch.slutdato);
}

} // namespace
