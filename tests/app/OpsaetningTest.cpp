/*
 * Checks how program options and rates are read, compared and stored, against a fresh database and
 * default settings made for each test. Options come from two places, the CSettings object and a
 * key/value table in the database, and the tests keep the two apart: the settings flag from
 * CompareOptions answers for the first only. Each test reads the current values, alters a copy and
 * compares or stores that copy, so the first read is the baseline.
 */
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "app/Opsaetning.h"
#include "data/SkaermDato.h"

#include "common/TestSupport.h"

#include "platform/db/StepFailure.h"

#include <sqlite3.h>

namespace
{

class OpsaetningTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        m_db.Create(m_folder.File("loendb.mdb").string());
        m_settings.SetDefaults();
    }
    void TearDown() override
    {
        // The database file lies in the test's folder, so it is closed before the base class tears
        // down.
        m_db.CloseAll();
        ProgramFolderTest::TearDown();
    }

    CLoenDatabase m_db;
    CSettings m_settings;
};

TEST_F(OpsaetningTest, MissingKeysGiveTheirDefaultsAndOkWritesOnlyTheChangedOne)
{
    CSettingsExtraTabel extra(&m_db);
    const opsaetning::Options shown = opsaetning::ReadOptions(m_settings, extra);
    EXPECT_FALSE(shown.ingenDatovaelger);
    EXPECT_TRUE(shown.tilbagetraekning210211);
    EXPECT_FALSE(opsaetning::CompareOptions(m_settings, shown).settings);
    opsaetning::Options o = shown;
    o.tilbagetraekning210211 = false;
    // Both the options as shown and as edited are passed, so a key is written only where they
    // differ. Here the date picker key stays absent, while the other is stored as "0" for false.
    ASSERT_TRUE(opsaetning::StoreOptions(m_settings, extra, shown, o));
    std::string value;
    EXPECT_FALSE(extra.GetValue("EXTRA_NO_DATEPICKER", value));
    ASSERT_TRUE(extra.GetValue("EXTRA_WITHDRAW_210_211", value));
    EXPECT_EQ(value, "0");
}

TEST_F(OpsaetningTest, OptionsThatCannotBeReadAreSaidToBeSoWithTheCause)
{
    CSettingsExtraTabel extra(&m_db);
    extra.SetValue(CSettingsExtraTabel::kWithdraw210211, "0");
    m_messages.Expect("Tabellen SettingsExtra kunne ikke læses. Databasefilen er beskadiget.");
    {
        // The planned failure lasts until the end of this block, so the read after it succeeds and
        // finds the stored "0" again.
        platform::db::CPlannedStepFailure fejl({"SettingsExtra", "", SQLITE_CORRUPT});
        // The box shows the default, and the user is told it is not the stored choice.
        EXPECT_TRUE(opsaetning::ReadOptions(m_settings, extra).tilbagetraekning210211);
    }
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    EXPECT_FALSE(opsaetning::ReadOptions(m_settings, extra).tilbagetraekning210211);
}

TEST_F(OpsaetningTest, WhichChangesCloseTheWorkViews)
{
    CSettingsExtraTabel extra(&m_db);
    const opsaetning::Options stored = opsaetning::ReadOptions(m_settings, extra);
    struct Case
    {
        const char* name;
        // A pointer to member lets one loop flip a different option in each case.
        bool opsaetning::Options::*member;
        bool closes;
    };
    const Case cases[] = {
        {"advar", &opsaetning::Options::advarEfterDisp, false},
        {"pension", &opsaetning::Options::pensAfFritvalg, false},
        {"opgoer", &opsaetning::Options::opgoerPaaEnDato, true},
        {"spoerg", &opsaetning::Options::spoergGem, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        opsaetning::Options o = stored;
        o.*c.member = !(o.*c.member);
        const auto change = opsaetning::CompareOptions(m_settings, o);
        EXPECT_TRUE(change.settings);
        EXPECT_EQ(change.closeWorkViews, c.closes);
    }
    opsaetning::Options o = stored;
    // This option is kept in the database table, so changing it leaves the settings flag false.
    o.ingenDatovaelger = true;
    EXPECT_FALSE(opsaetning::CompareOptions(m_settings, o).settings);
}

TEST_F(OpsaetningTest, RatesChangeOnlyWhenAValueOrTheDayDiffers)
{
    opsaetning::Rates r = opsaetning::ReadRates(m_settings);
    EXPECT_DOUBLE_EQ(r.satser[opsaetning::kFeriepengePct], 12.5);
    EXPECT_FALSE(opsaetning::RatesChanged(m_settings, r));
    // The time of day does not count.
    r.satserFra = platform::CDateTime(2025, 1, 1, 13, 30);
    EXPECT_FALSE(opsaetning::RatesChanged(m_settings, r));
    r.satser[opsaetning::kSatsF20] = 3.8;
    EXPECT_TRUE(opsaetning::RatesChanged(m_settings, r));
    opsaetning::StoreRates(m_settings, r);
    EXPECT_DOUBLE_EQ(m_settings.sats_f_20, 3.8);
    // The rates passed in still carry 13:30, so hour 0 shows that storing keeps the day and drops
    // the time.
    EXPECT_EQ(m_settings.satser_fra.GetHour(), 0);
    EXPECT_EQ(SkaermDato(m_settings.satser_fra), "01-01-2025");
}

} // namespace
