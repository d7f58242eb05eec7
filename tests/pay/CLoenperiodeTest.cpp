#include "pay/CLoenperiode.h"

#include "data/CSettingsExtraTabel.h"
#include "pay/PeriodeTestSupport.h"
#include "payments/CBankOverfoersel.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using platform::ui::Answer;
using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::Periode;
using testsupport::Vis;

namespace
{

/// A row paid out on disp to an account the bank file takes.
CMedarbejderData Betalt(const CDateTime& disp)
{
    CMedarbejderData r;
    r.navn = "Søren Ærø";
    r.dispdato = disp;
    r.udbetaling = 100.0;
    r.reg_nr = "1234";
    r.bankkonti = "12345678";
    return r;
}

class LoenperiodeTest : public testsupport::PeriodeTest
{
protected:
    void TearDown() override
    {
        platform::clock::Reset();
        PeriodeTest::TearDown();
    }
    CLoenperiode Dialog(const Loenperiode& current, bool ny = true)
    {
        return CLoenperiode(&m_db, m_settings, current, kSeA, {kCpr}, ny);
    }
};

TEST_F(LoenperiodeTest, ProposesThePeriodThatFollows)
{
    struct Case
    {
        const char* name;
        int afloenPeriode;
        bool sidsteBankdag;
        CDateTime slut, disp;
        CDateTime wantStart, wantSlut, wantDisp;
    };
    const Case cases[] = {
        // Sunday 14 January: the proposal moves to Friday the 12th.
        {"uge", 2, false, {2024, 1, 7}, {2024, 1, 7}, {2024, 1, 8}, {2024, 1, 14}, {2024, 1, 12}},
        // 1 January and 31 December are both closed: Tuesday 30 December 2025.
        {"nytaar", 1, false, {2025, 12, 18}, {2025, 12, 18}, {2025, 12, 19}, {2026, 1, 1},
         {2025, 12, 30}},
        {"nytaarsaften", 0, false, {2026, 11, 30}, {2026, 11, 30}, {2026, 12, 1},
         {2026, 12, 31}, {2026, 12, 30}},
        {"14 dage", 1, false, {2024, 1, 14}, {2024, 1, 16}, {2024, 1, 15}, {2024, 1, 28},
         {2024, 1, 30}},
        {"dag", 3, false, {2024, 1, 9}, {2024, 1, 9}, {2024, 1, 10}, {2024, 1, 10},
         {2024, 1, 10}},
        {"maaned 31/1", 0, false, {2023, 1, 31}, {2023, 1, 31}, {2023, 2, 1}, {2023, 2, 28},
         {2023, 2, 28}},
        {"skudaar", 0, false, {2024, 1, 31}, {2024, 1, 31}, {2024, 2, 1}, {2024, 2, 29},
         {2024, 2, 29}},
        // Four days before the month's end, and the disposition date from the 25th.
        {"28/1", 0, false, {2023, 1, 28}, {2023, 1, 25}, {2023, 1, 29}, {2023, 2, 25},
         {2023, 2, 22}},
        {"15/1", 0, false, {2023, 1, 15}, {2023, 1, 24}, {2023, 1, 16}, {2023, 2, 15},
         {2023, 2, 24}},
        // The last bank day of February 2026 is Friday the 27th.
        {"sidste bankdag", 0, true, {2026, 1, 31}, {2026, 1, 30}, {2026, 2, 1}, {2026, 2, 28},
         {2026, 2, 27}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder(kCpr, {c.slut, c.slut, c.disp}, c.afloenPeriode);
        m.brug_sidste_dato = c.sidsteBankdag;
        Gem(m, false);
        CLoenperiode dlg = Dialog({c.slut, c.slut, c.disp});
        ASSERT_TRUE(dlg.ProposeNextPeriod(c.slut, c.disp));
        EXPECT_EQ(Vis(dlg.GetProposed().start), Vis(c.wantStart));
        EXPECT_EQ(Vis(dlg.GetProposed().slut), Vis(c.wantSlut));
        EXPECT_EQ(Vis(dlg.GetProposed().disp), Vis(c.wantDisp));
    }
    CLoenperiode ukendt(&m_db, m_settings, {}, kSeA, {"0202020202"}, true);
    EXPECT_FALSE(ukendt.ProposeNextPeriod(CDateTime(2024, 1, 31), CDateTime(2024, 1, 31)));
}

TEST_F(LoenperiodeTest, SetupWithoutDatesProposesThisMonth)
{
    platform::clock::Set(CDateTime(2024, 3, 15, 10, 0, 0));
    CMedarbejderData m = Medarbejder(kCpr, {});
    Gem(m);
    {
        CLoenperiode dlg = Dialog({});
        ASSERT_TRUE(dlg.Setup());
        EXPECT_EQ(Vis(dlg.GetProposed().start), "01-03-2024");
        EXPECT_EQ(Vis(dlg.GetProposed().slut), "31-03-2024");
        // Easter Sunday; Maundy Thursday and Good Friday are closed too.
        EXPECT_EQ(Vis(dlg.GetProposed().disp), "27-03-2024");
        EXPECT_EQ(dlg.GetCurrentTexts()[0], "Ingen startdato");
        EXPECT_EQ(dlg.GetEmployeeLabel(), "Medarbejder:");
        EXPECT_EQ(dlg.GetEmployeeLines().at(0), "01 01 80-1235  Søren Ærø");
        EXPECT_TRUE(dlg.UseDatePickers());
    }
    // March 2024 ends with Maundy Thursday, Good Friday and a weekend.
    m.brug_sidste_dato = true;
    Gem(m, false);
    CLoenperiode dlg = Dialog({});
    ASSERT_TRUE(dlg.Setup());
    EXPECT_EQ(Vis(dlg.GetProposed().disp), "27-03-2024");
}

TEST_F(LoenperiodeTest, AFirstPeriodHoldsTheHireDateAndIsPaidByATransferNotBeforeToday)
{
    struct Case
    {
        const char* name;
        CDateTime today;
        int afloenPeriode;
        CDateTime ansat;
        const char* start;
        const char* slut;
        const char* disp;
    };
    // A transfer is dated the bank day before the disposition date: a first period whose
    // transfer day has passed is paid on the first bank day whose transfer day is today.
    const Case cases[] = {
        // Tuesday 15 December: paid Wednesday, transferred today.
        {"14 dage, tirsdag", {2026, 12, 15}, 1, {2026, 12, 1}, "01-12-2026", "14-12-2026",
         "16-12-2026"},
        {"14 dage, ansat 1/12, inden", {2026, 12, 10}, 1, {2026, 12, 1}, "01-12-2026",
         "14-12-2026", "14-12-2026"},
        {"14 dage, ansat midt i", {2026, 12, 15}, 1, {2026, 12, 8}, "01-12-2026", "14-12-2026",
         "16-12-2026"},
        // Friday 18 December: paid Monday, transferred today.
        {"14 dage, fredag", {2026, 12, 18}, 1, {2026, 12, 1}, "01-12-2026", "14-12-2026",
         "21-12-2026"},
        // A Saturday: Monday's transfer day is Friday, Tuesday's is Monday.
        {"14 dage, lørdag", {2026, 12, 19}, 1, {2026, 12, 1}, "01-12-2026", "14-12-2026",
         "22-12-2026"},
        // Wednesday 23 December, before 24-27 December: paid Monday the 28th.
        {"14 dage, før jul", {2026, 12, 23}, 1, {2026, 12, 1}, "01-12-2026", "14-12-2026",
         "28-12-2026"},
        // Thursday 4 June, before Grundlovsdag: the week's disposition date moved back to
        // today is paid Monday the 8th instead.
        {"uge, før 5/6", {2026, 6, 4}, 2, {2026, 6, 1}, "01-06-2026", "07-06-2026",
         "08-06-2026"},
        // Hired after the month's first period: the period that holds the hire date.
        {"14 dage, ansat senere", {2026, 12, 10}, 1, {2026, 12, 20}, "15-12-2026",
         "28-12-2026", "28-12-2026"},
        {"uge, ansat 1/12", {2026, 12, 9}, 2, {2026, 12, 1}, "01-12-2026", "07-12-2026",
         "10-12-2026"},
        {"uden ansættelsesdato", {2026, 12, 15}, 1, CDateTime(0.0), "01-12-2026",
         "14-12-2026", "16-12-2026"},
        {"maaned, ansat 1/12", {2026, 12, 15}, 0, {2026, 12, 1}, "01-12-2026", "31-12-2026",
         "30-12-2026"},
        {"maaned, ansat midt i", {2026, 12, 15}, 0, {2026, 12, 10}, "01-12-2026",
         "31-12-2026", "30-12-2026"},
        {"maaned, ansat før", {2026, 12, 15}, 0, {2025, 3, 1}, "01-12-2026", "31-12-2026",
         "30-12-2026"},
        // Paid the 30th, transferred the 29th.
        {"maaned, 29/12", {2026, 12, 29}, 0, {2026, 12, 1}, "01-12-2026", "31-12-2026",
         "30-12-2026"},
        // Wednesday 30 December: 31 December, 1 January and a weekend are closed, so a
        // transfer made today is for Monday 4 January.
        {"maaned, 30/12", {2026, 12, 30}, 0, {2026, 12, 1}, "01-12-2026", "31-12-2026",
         "04-01-2027"},
        // 31 December is closed itself: Monday's transfer day, the 30th, has passed.
        {"maaned, nytaarsaften", {2026, 12, 31}, 0, {2026, 12, 1}, "01-12-2026",
         "31-12-2026", "05-01-2027"},
        // 31 January 2027 is a Sunday.
        {"maaned, ansat næste år", {2026, 12, 15}, 0, {2027, 1, 5}, "01-01-2027",
         "31-01-2027", "29-01-2027"},
        {"skrivefejl i ansættelsesdato", {2026, 12, 15}, 0, {2206, 1, 5}, "01-12-2026",
         "31-12-2026", "30-12-2026"},
    };
    CMedarbejderData m = Medarbejder(kCpr, {});
    Gem(m);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        platform::clock::Set(c.today);
        m.afloen_periode = c.afloenPeriode;
        m.ansatdato = c.ansat;
        Gem(m, false);
        CLoenperiode dlg = Dialog({});
        ASSERT_TRUE(dlg.Setup());
        EXPECT_EQ(Vis(dlg.GetProposed().start), c.start);
        EXPECT_EQ(Vis(dlg.GetProposed().slut), c.slut);
        EXPECT_EQ(Vis(dlg.GetProposed().disp), c.disp);
        // The bank file's own transfer day of the proposal.
        const BankIndsamling bank = SamlBankLinjer({Betalt(dlg.GetProposed().disp)}, CBankdage(),
                                                   false);
        ASSERT_EQ(bank.linjer.size(), 1u);
        EXPECT_FALSE(bank.linjer[0].overfoersel < c.today) << Vis(bank.linjer[0].overfoersel);
    }
    // Dates the user gives are kept, a passed disposition date too.
    platform::clock::Set(CDateTime(2026, 12, 15));
    CLoenperiode preset = Dialog({});
    preset.SetDates(Periode(2026, 11, 1, 2026, 11, 30));
    ASSERT_TRUE(preset.Setup());
    EXPECT_EQ(Vis(preset.GetProposed().disp), "30-11-2026");
}

TEST_F(LoenperiodeTest, PresetsModeAndDateEntry)
{
    const Loenperiode jan = Periode(2024, 1, 1, 2024, 1, 31);
    Gem(Medarbejder(kCpr, jan));
    CSettingsExtraTabel(&m_db).SetValue(CSettingsExtraTabel::kNoDatePicker, "1");

    CLoenperiode delvis = Dialog(jan);
    delvis.SetDates({CDateTime(2024, 3, 1), CDateTime(0.0), CDateTime(2024, 3, 31)});
    ASSERT_TRUE(delvis.Setup());
    EXPECT_EQ(Vis(delvis.GetProposed().start), "01-02-2024");
    EXPECT_FALSE(delvis.UseDatePickers());

    CLoenperiode fuld = Dialog(jan);
    fuld.SetDates(Periode(2024, 3, 1, 2024, 3, 31));
    ASSERT_TRUE(fuld.Setup());
    EXPECT_EQ(Vis(fuld.GetProposed().start), "01-03-2024");

    CLoenperiode aendr = Dialog(jan, false);
    ASSERT_TRUE(aendr.Setup());
    EXPECT_TRUE(aendr.GetProposed() == jan);
    EXPECT_EQ(aendr.GetTitle(), "Ændr nuværende periodes datoer");
    EXPECT_EQ(aendr.GetNewPeriodLabel(), "Nye datoer for perioden:");
    EXPECT_FALSE(aendr.OnStartDateChanged({CDateTime(2024, 3, 1), jan.slut, jan.disp}));

    CLoenperiode flere(&m_db, m_settings, jan, kSeA, {kCpr, "0202020202"}, true);
    EXPECT_FALSE(flere.Setup());
    EXPECT_EQ(flere.GetEmployeeLabel(), "2 medarbejdere behandles på en gang:");
    EXPECT_EQ(flere.GetEmployeeLines().size(), 1u);

    Loenperiode tekst;
    m_messages.Expect("Fejl i Slutdato");
    EXPECT_EQ(CLoenperiode::ParseTexts({"1/2/2024", "31-2-2024", "29.02.2024"}, tekst), 1);
    // Typed as a date field reads it: what the field refuses is no date here either.
    m_messages.Expect("Fejl i Startdato");
    EXPECT_EQ(CLoenperiode::ParseTexts({"1/2 2024", "290224", "29.02.2024"}, tekst), 0);
    m_messages.Expect("Fejl i Dispositionsdato");
    EXPECT_EQ(CLoenperiode::ParseTexts({"1/2/2024", "290224", "29.02.0224"}, tekst), 2);
    EXPECT_EQ(CLoenperiode::ParseTexts({"1/2/2024", "290224", "29.02.2024"}, tekst), -1);
    EXPECT_EQ(Vis(tekst.slut), "29-02-2024");
}

TEST_F(LoenperiodeTest, StartDateMovesTheProposalByWholePeriods)
{
    const Loenperiode jan = Periode(2024, 1, 1, 2024, 1, 31);
    Gem(Medarbejder(kCpr, jan));
    CLoenperiode dlg = Dialog(jan);
    ASSERT_TRUE(dlg.Setup());
    const Loenperiode feb = dlg.GetProposed();

    // Inside a period, ten years away, or with the end date changed by hand: no change.
    EXPECT_FALSE(dlg.OnStartDateChanged({CDateTime(2024, 3, 15), feb.slut, feb.disp}));
    EXPECT_FALSE(dlg.OnStartDateChanged({CDateTime(2034, 3, 1), feb.slut, feb.disp}));
    EXPECT_FALSE(dlg.OnStartDateChanged({CDateTime(2024, 3, 1), CDateTime(2024, 2, 20),
                                         feb.disp}));
    EXPECT_TRUE(dlg.GetProposed() == feb);

    const auto maerts = dlg.OnStartDateChanged({CDateTime(2024, 3, 1), feb.slut, feb.disp});
    ASSERT_TRUE(maerts);
    EXPECT_EQ(Vis(maerts->slut), "31-03-2024");
    EXPECT_EQ(Vis(maerts->disp), "27-03-2024");
}

TEST_F(LoenperiodeTest, OkChecksTheDatesBeforeAnythingIsWritten)
{
    const Loenperiode jan = Periode(2024, 1, 1, 2024, 1, 31);
    Gem(Medarbejder(kCpr, jan));
    CLoenperiode dlg = Dialog(jan);
    ASSERT_TRUE(dlg.Setup());

    m_messages.Expect("Startdatoen skal ligge før slutdatoen.");
    EXPECT_FALSE(dlg.Ok({CDateTime(2024, 3, 1), CDateTime(2024, 2, 29), CDateTime(2024, 2, 29)}));
    // Saturday 2 March 2024.
    m_messages.Expect("Banken har lukket på dispositionsdagen 02/03 2024!", Answer::No);
    EXPECT_FALSE(dlg.Ok({CDateTime(2024, 2, 1), CDateTime(2024, 2, 29), CDateTime(2024, 3, 2)}));
    m_messages.Expect("Slutdatoen for den nye periode skal ligge senere");
    EXPECT_FALSE(dlg.Ok({CDateTime(2024, 1, 2), CDateTime(2024, 1, 31), CDateTime(2024, 1, 31)}));
    EXPECT_EQ(testsupport::CountRows(m_db, "Medarbejdere"), 1);
}

} // namespace
