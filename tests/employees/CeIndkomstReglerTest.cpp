/*
 * Checks the rules that decide which income fields are shown and what is stored from them, with no
 * database involved. Load turns the two records into an EIndkomstFelter with texts in Danish
 * number format, the test changes that as a user would, and Save writes it back to the records.
 * Save relies on what Load found, such as the field mode and whether a box was shown, so Load must
 * be called again when a date in the record changes.
 */
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "employees/CeIndkomstRegler.h"

#include <gtest/gtest.h>

namespace
{

using platform::CDateTime;

TEST(CeIndkomstRegler, HolidayFieldModeByEndDateAndPayForm)
{
    struct Case
    {
        int afloenForm;
        CDateTime slutdato;
        int mode;
    };
    // For form 0 the mode is 1 from 1 September 2019 to 31 August 2020, both days included.
    // Earlier end dates give 2 for both forms, and later ones or an empty date give 0.
    const Case cases[] = {
        {0, CDateTime(2020, 6, 30), 1}, {0, CDateTime(2019, 9, 1), 1},
        {0, CDateTime(2020, 8, 31), 1}, {1, CDateTime(2020, 6, 30), 0},
        {0, CDateTime(2020, 9, 30), 0}, {0, CDateTime(2019, 8, 31), 2},
        {1, CDateTime(2018, 1, 31), 2}, {0, CDateTime(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slutdato.Format("%d-%m-%Y") + " form " + std::to_string(c.afloenForm));
        EXPECT_EQ(CeIndkomstRegler::FerieMode(c.afloenForm, c.slutdato), c.mode);
    }
}

TEST(CeIndkomstRegler, SalariedJune2020SavesPaidHolidayDaysOnly)
{
    CMedarbejderData r;
    CMedarbejdereExtraData x;
    r.afloen_form = 0;
    r.slutdato = CDateTime(2020, 6, 30);
    r.ekstraferieindkomst = 500.0;
    x.betalteFerieDage = 2.0;
    CeIndkomstRegler regler;
    EIndkomstFelter f = regler.Load(r, x, true, 0.0);
    EXPECT_EQ(f.feltTekst, "Betalte feriedage afholdt i perioden");
    EXPECT_EQ(f.ferieVaerdi, "2,00");
    // The field holds days in this mode, so "3,5" is stored as 3.5 paid days and the 500 in
    // ekstraferieindkomst is cleared.
    f.ferieVaerdi = "3,5";
    regler.Save(f, r, x, 0.0);
    EXPECT_DOUBLE_EQ(x.betalteFerieDage, 3.5);
    EXPECT_DOUBLE_EQ(r.ekstraferieindkomst, 0.0);

    // September 2020: no holiday field, and both values are stored as 0.
    r.slutdato = CDateTime(2020, 9, 30);
    // Set again because the first Save made it 0; otherwise the last check would pass without Save
    // doing anything.
    r.ekstraferieindkomst = 500.0;
    f = regler.Load(r, x, true, 0.0);
    EXPECT_EQ(f.ferieMode, 0);
    regler.Save(f, r, x, 0.0);
    EXPECT_DOUBLE_EQ(x.betalteFerieDage, 0.0);
    EXPECT_DOUBLE_EQ(r.ekstraferieindkomst, 0.0);
}

TEST(CeIndkomstRegler, MaternityCodeKeepsOnlyTenDigits)
{
    // Leading spaces are skipped and text after the ten digits is dropped. Five digits and a
    // letter are no code, so "12345x" is stored as empty.
    const std::pair<const char*, const char*> cases[] = {
        {"6750000005  Den lovbaserede", "6750000005"},
        {"Ingen barselsordning", ""},
        {"  1234567890", "1234567890"},
        {"12345x", ""},
        {"", ""},
    };
    for (const auto& [typed, stored] : cases)
    {
        SCOPED_TRACE(typed);
        EXPECT_EQ(CeIndkomstRegler::Barselskode(typed), stored);
    }
    CMedarbejderData r;
    r.barselskode = "6750000005";
    CeIndkomstRegler regler;
    // Load goes the other way and turns the stored code into the full text of the choice.
    EXPECT_EQ(regler.Load(r, CMedarbejdereExtraData(), true, 0).barselskode,
              CeIndkomstRegler::kLovbaseret);
}

TEST(CeIndkomstRegler, HiddenWorkplaceBoxKeepsTheLoadedValue)
{
    CMedarbejderData r;
    CMedarbejdereExtraData x;
    r.dispdato = CDateTime(2020, 12, 31);
    r.barbejdvaek = true;
    CeIndkomstRegler regler;
    EIndkomstFelter f = regler.Load(r, x, true, 0.0);
    EXPECT_FALSE(f.arbejdsstedShown);
    // The box is hidden for this date, so its value must not reach the record: Save leaves
    // barbejdvaek true.
    f.arbejdssted = false;
    regler.Save(f, r, x, 0.0);
    EXPECT_TRUE(r.barbejdvaek);

    r.dispdato = CDateTime(2020, 10, 31);
    f = regler.Load(r, x, true, 0.0);
    EXPECT_TRUE(f.arbejdsstedShown);
    f.arbejdssted = false;
    regler.Save(f, r, x, 0.0);
    EXPECT_FALSE(r.barbejdvaek);
    EXPECT_FALSE(CeIndkomstRegler::ShowArbejdssted(CDateTime()));
}

TEST(CeIndkomstRegler, PayHoursFollowTheRadioChoice)
{
    CMedarbejderData r;
    CMedarbejdereExtraData x;
    r.lontimer = 37.5;
    r.bangivlontimer = true;
    r.prodenhedsnr = "";
    CeIndkomstRegler regler;
    // The person's own hours come from the record, while the ATP hours are the last argument. Save
    // gets the same number, as it stores it when own hours are not chosen.
    EIndkomstFelter f = regler.Load(r, x, true, 160.33);
    EXPECT_EQ(f.egneTimer, "37,5");
    EXPECT_EQ(f.atpTimer, "160,33");
    f.pnummer = "  1012345678  ";
    regler.Save(f, r, x, 160.33);
    EXPECT_DOUBLE_EQ(r.lontimer, 37.5);
    EXPECT_EQ(r.prodenhedsnr, "1012345678");

    // The own hours are still in the field as "37,5", but 160.33 is stored because the choice
    // decides and not the text.
    f.angivSelv = false;
    regler.Save(f, r, x, 160.33);
    EXPECT_FALSE(r.bangivlontimer);
    EXPECT_DOUBLE_EQ(r.lontimer, 160.33);
    // Hours lose a needless last zero, while the amount gets two decimals and a thousands point.
    EXPECT_EQ(regler.ReformatTimer("12,50"), "12,5");
    EXPECT_EQ(regler.ReformatBeloeb(2, "1234,5"), "1.234,50");
}

} // namespace
