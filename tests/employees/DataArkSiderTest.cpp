#include "common/DbTest.h"

#include "data/CSettings.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/BeskedTilFlere.h"
#include "employees/CDataSideTilstand.h"
#include "platform/Clock.h"

namespace
{

using platform::CDateTime;

class DataSideTilstandTest : public testsupport::ProgramFolderTest
{
protected:
    void TearDown() override
    {
        platform::clock::Reset();
        ProgramFolderTest::TearDown();
    }
};

TEST_F(DataSideTilstandTest, ChangeStepMarksOnlyUserEditsAndWarnsAfterDispositionDate)
{
    platform::clock::Set(CDateTime(2024, 3, 15, 8, 30, 0));
    struct Case
    {
        const char* name;
        bool setting;
        CDateTime dispdato;
        bool loaded;
        bool unsaved;
        int warnings;
    };
    const Case cases[] = {
        {"yesterday, setting on", true, CDateTime(2024, 3, 14), true, true, 2},
        {"today, setting on", true, CDateTime(2024, 3, 15), true, true, 0},
        {"yesterday, setting off", false, CDateTime(2024, 3, 14), true, true, 0},
        {"no date", true, CDateTime(), true, true, 0},
        {"while filling", true, CDateTime(2024, 3, 14), false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSettings settings;
        settings.bAdvarEfterDisp = c.setting;
        bool unsaved = false;
        DataArkKontekst kontekst;
        kontekst.settings = &settings;
        kontekst.unsavedChanges = &unsaved;
        CDataSideTilstand tilstand(kontekst);
        tilstand.BeginLoad(c.dispdato);
        if (c.loaded)
            tilstand.EndLoad();
        testsupport::CScriptedMessages messages;
        for (int i = 0; i < c.warnings; ++i)
            messages.Expect("Denne advarsel fjernes via menupunktet Opsætning - Generel...");
        // The check has no memory: a second edit warns again.
        tilstand.WarnAfterDispositionDate();
        tilstand.WarnAfterDispositionDate();
        EXPECT_TRUE(messages.AllShown());
        EXPECT_EQ(static_cast<int>(messages.Shown().size()), c.warnings);
        EXPECT_EQ(unsaved, c.unsaved);
    }
}

class BeskedTilFlereTest : public testsupport::DbTest
{
protected:
    void Add(const std::string& cprNr, const std::string& besked)
    {
        CMedarbejdereTabel tabel(&m_db);
        CMedarbejderData row;
        row.se_nr = kSe;
        row.cpr_nr = cprNr;
        row.nyeste = true;
        row.bset = false;
        row.besked = besked;
        ASSERT_TRUE(tabel.Save(row, true));
    }

    std::string Besked(const std::string& cprNr)
    {
        CMedarbejdereTabel tabel(&m_db);
        CMedarbejderData row;
        EXPECT_TRUE(tabel.ReadCurrent(kSe, cprNr, row));
        EXPECT_FALSE(row.bset);
        return row.besked;
    }

    const std::string kSe = "12345678";
};

TEST_F(BeskedTilFlereTest, KeepAddsOnANewLineOverwriteReplacesEmptyChangesNothing)
{
    Add("0101801111", "");
    Add("0101802222", "Tidligere");
    const std::vector<std::string> both = {"0101801111", "0101802222"};

    EXPECT_TRUE(besked::ApplyToEmployees(&m_db, both, kSe, "", false).empty());
    EXPECT_EQ(Besked("0101802222"), "Tidligere");

    EXPECT_TRUE(besked::ApplyToEmployees(&m_db, both, kSe, "Ny", true).empty());
    EXPECT_EQ(Besked("0101801111"), "Ny");
    EXPECT_EQ(Besked("0101802222"), "Tidligere\r\nNy");

    EXPECT_TRUE(besked::ApplyToEmployees(&m_db, both, kSe, "Kun denne", false).empty());
    EXPECT_EQ(Besked("0101801111"), "Kun denne");
    EXPECT_EQ(Besked("0101802222"), "Kun denne");
}

TEST_F(BeskedTilFlereTest, AnEmployeeWithoutCurrentRowIsSkippedAndNamed)
{
    Add("0101801111", "");
    Add("0101803333", "");
    m_messages.Expect("Beskeden kunne ikke gives til disse medarbejdere:\n01 01 80-2222");
    const auto skipped = besked::ApplyToEmployees(
        &m_db, {"0101801111", "0101802222", "0101803333"}, kSe, "Hej", false);
    ASSERT_EQ(skipped, std::vector<std::string>{"0101802222"});
    EXPECT_EQ(Besked("0101803333"), "Hej");
    EXPECT_NE(besked::SkippedMessage(skipped).find("01 01 80-2222"), std::string::npos);
}

} // namespace
