/*
 * Drives the department and staff group dialogs by calling their handlers directly, with questions
 * and messages answered from a queue of expectations. New, deleted and renamed entries live in the
 * dialog until OnLuk stores them; destroying the dialog without OnLuk stands for Escape. The tests
 * therefore compare three places: the dialog's list, the settings in memory, and the employee rows
 * in the database. LoadSettings is called before a check that must see what was really stored.
 */
#include "platform/db/Aendring.h"
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "companies/ui/CAfdelingerDlg.h"
#include "data/CSettingsStore.h"

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <sqlite3.h>

/// Types the name into dialog 119 and presses "&Ok", or leaves it with Escape.
template <>
class wxExpectModal<CNytNavnDlg> : public wxExpectModalBase<CNytNavnDlg>
{
public:
    // titel is optional and receives the dialog's title; ok = false leaves the dialog with Cancel
    // after typing.
    explicit wxExpectModal(const char* navn, bool ok = true, std::string* titel = nullptr)
        : m_navn(navn), m_ok(ok), m_titel(titel)
    {
    }

protected:
    // The hook answers in place of the modal loop, so the data transfers wx makes on opening and
    // on OK are made by hand here.
    int OnInvoked(CNytNavnDlg* dlg) const override
    {
        dlg->TransferDataToWindow();
        if (m_titel != nullptr)
            *m_titel = dlg->GetTitle().utf8_string();
        dlg->GetEdit()->SetValue(wxString::FromUTF8(m_navn));
        // Returns before the transfer back, so the typed name stays in the control and does not
        // reach the dialog's data.
        if (!m_ok)
            return wxID_CANCEL;
        dlg->TransferDataFromWindow();
        return wxID_OK;
    }

private:
    const char* m_navn;
    bool m_ok;
    // Not owned, may be null; the caller's string must outlive the dialog call.
    std::string* m_titel;
};

class CAfdelingerDlgTest : public AppFixture
{
protected:
    // Departments 0, 1 and 3 leave a gap at 2 for the numbering test. Two of the three account
    // mappings belong to department 1 and one to department 0, so deleting department 1 must leave
    // exactly one.
    void SetUp() override
    {
        AppFixture::SetUp();
        m_app.GetSettings().firmaer.clear();
        AddCompany("12345678", "Bageren");
        auto firma = std::make_unique<CFirmaSettings>("12345678");
        for (int nr : {0, 1, 3})
            firma->afdelinger.push_back(
                std::make_unique<CAfdSettings>(nr, "Afd " + std::to_string(nr)));
        firma->bogfafdkntnumre.push_back(std::make_unique<CBogfSettings>(0, "", "a_skat", "1", 1));
        firma->bogfafdkntnumre.push_back(std::make_unique<CBogfSettings>(0, "", "atp", "2", 1));
        firma->bogfafdkntnumre.push_back(std::make_unique<CBogfSettings>(0, "", "atp", "3", 0));
        m_app.GetSettings().firmaer.push_back(std::move(firma));
        // Stored as well as set in memory, so that a later load finds the same starting point.
        m_app.SaveSettings();
    }

    void AddRow(const char* cprNr, int afdeling, bool nyeste)
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_app.GetDatabase()->GetDatabase().Execute(
            "insert into Medarbejdere (se_nr, cpr_nr, nyeste, afdeling) values (?, ?, ?, ?)",
            {"12345678", cprNr, nyeste, afdeling});
    }

    // Counts rows, not employees: an employee with a current and an older row counts twice. Rows
    // without a department are found under -1.
    long CountAfdeling(int afdeling)
    {
        auto& db = m_app.GetDatabase()->GetDatabase();
        platform::db::CDaoRecordset rs(&db);
        rs.OpenSql("select count(*) from Medarbejdere where afdeling = ?", {afdeling});
        return rs.GetFieldValue(0).AsLong();
    }

    // Looks the entry up on each call, so a check after LoadSettings reads the reloaded settings.
    // The entry must exist, as the result is dereferenced at once.
    CFirmaSettings& Firma() { return *m_app.GetSettings().FindFirma("12345678"); }
};

TEST_F(CAfdelingerDlgTest, NewDepartmentsTakeTheLowestFreeNumbersAndCloseSaves)
{
    CAfdelingerDlg dlg(m_app.Kontekst(), "12345678");
    EXPECT_EQ(dlg.GetVirksomhed()->GetValue().utf8_string(), "Bageren");
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Afdelinger - 12 34 56 78   Bageren");
    ASSERT_EQ(dlg.GetListe()->GetCount(), 3u);
    // The first new department fills the gap at 2 and the second gets 4, after 3. The list shows
    // them last, in the order they were made.
    dlg.OnNy();
    dlg.OnNy();
    ASSERT_EQ(dlg.GetListe()->GetCount(), 5u);
    EXPECT_EQ(dlg.GetListe()->GetString(4).utf8_string(), "Ny afdeling");
    EXPECT_EQ(dlg.GetListe()->GetSelection(), 4);
    // The settings change with the store.
    EXPECT_EQ(Firma().afdelinger.size(), 3u);
    dlg.OnLuk();
    EXPECT_FALSE(dlg.IsChanged());
    ASSERT_EQ(Firma().afdelinger.size(), 5u);
    EXPECT_EQ(Firma().afdelinger[3]->id, 2);
    EXPECT_EQ(Firma().afdelinger[4]->id, 4);

    // Reading the settings back shows that closing wrote them to the store and not just to memory.
    m_app.LoadSettings();
    EXPECT_EQ(Firma().afdelinger.size(), 5u);
}

TEST_F(CAfdelingerDlgTest, DeleteMovesEveryRowAndMappingOnCloseAndEscapeTakesItAllBack)
{
    AddRow("0101010001", 1, true);
    AddRow("0101010001", 1, false);
    AddRow("0101010002", 3, true);
    const auto slet = [&](CAfdelingerDlg& dlg) {
        // SetSelection sends no event in wx, so OnSelChange is called by hand, as a click would
        // have done.
        dlg.GetListe()->SetSelection(1);
        dlg.OnSelChange();
        m_messages.Expect("Slet afdeling: Afd 1?", platform::ui::Answer::Yes);
        dlg.OnSlet();
        EXPECT_EQ(dlg.GetListe()->GetCount(), 2u);
    };
    {
        CAfdelingerDlg dlg(m_app.Kontekst(), "12345678");
        dlg.GetListe()->SetSelection(1);
        dlg.OnSelChange();
        m_messages.Expect("Slet afdeling: Afd 1?", platform::ui::Answer::No);
        dlg.OnSlet();
        EXPECT_EQ(Firma().afdelinger.size(), 3u);
        // The helper expects two departments left, which also proves that the "No" above removed
        // nothing from the list.
        slet(dlg);
    }
    // Left by Escape or the close box: the department and its employees are as before.
    EXPECT_EQ(Firma().afdelinger.size(), 3u);
    EXPECT_EQ(Firma().bogfafdkntnumre.size(), 3u);
    // Both rows of the first employee, the current and the older one, still stand in department 1.
    EXPECT_EQ(CountAfdeling(1), 2);
    EXPECT_EQ(CountAfdeling(-1), 0);

    {
        // The rows cannot be moved: nothing is saved and the dialog stays with the change.
        CAfdelingerDlg dlg(m_app.Kontekst(), "12345678");
        slet(dlg);
        {
            // The trigger aborts every update of Medarbejdere, which makes the move of the
            // employees fail on close. The inner block ends this setup change before OnLuk starts
            // its own.
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            ASSERT_EQ(sqlite3_exec(m_app.GetDatabase()->GetDatabase().Handle(),
                                   "CREATE TRIGGER fejl BEFORE UPDATE ON Medarbejdere BEGIN "
                                   "SELECT RAISE(ABORT, 'fejl'); END",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        m_messages.Expect("Ændringerne kunne ikke gemmes, og intet er gemt.");
        dlg.OnLuk();
        EXPECT_TRUE(dlg.IsChanged());
        EXPECT_EQ(CountAfdeling(1), 2);
    }
    {
        // The trigger must go before the next dialog, or its close would fail too.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        sqlite3_exec(m_app.GetDatabase()->GetDatabase().Handle(), "DROP TRIGGER fejl", nullptr,
                     nullptr, nullptr);
    }
    EXPECT_EQ(Firma().afdelinger.size(), 3u);

    {
        CAfdelingerDlg dlg(m_app.Kontekst(), "12345678");
        slet(dlg);
        dlg.OnLuk();
    }
    m_app.LoadSettings();
    EXPECT_EQ(Firma().afdelinger.size(), 2u);
    // The department's own account mappings went with it.
    ASSERT_EQ(Firma().bogfafdkntnumre.size(), 1u);
    EXPECT_EQ(Firma().bogfafdkntnumre[0]->iAfdID, 0);
    // Both rows of department 1 moved to -1, the older one included, while department 3 kept its
    // row.
    EXPECT_EQ(CountAfdeling(1), 0);
    EXPECT_EQ(CountAfdeling(-1), 2);
    EXPECT_EQ(CountAfdeling(3), 1);
}

TEST_F(CAfdelingerDlgTest, ADepartmentAnotherWorkstationMadeUnderTheNumberIsLeftAndShown)
{
    AddRow("0101010001", 1, true);
    CAfdelingerDlg dlg(m_app.Kontekst(), "12345678");
    dlg.GetListe()->SetSelection(1);
    dlg.OnSelChange();
    // While the question is shown, another workstation gives number 1 to a department
    // "Salg" of its own: "Afd 1"'s employee goes, another comes.
    m_messages.Expect("Slet afdeling: Afd 1?", platform::ui::Answer::Yes, [this] {
        // A store and settings object of its own changes what is stored and leaves the
        // application's copy in memory out of date, as another workstation would.
        CSettingsStore andet;
        CSettings s;
        ASSERT_EQ(andet.Load(s), CSettingsStore::ReadResult::Read);
        s.FindFirma("12345678")->afdelinger[1]->navn = "Salg";
        ASSERT_TRUE(andet.Save(s));
        const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
        // The old employee is moved before the new one is added; the other way round, the update
        // would take the newcomer along.
        m_app.GetDatabase()->GetDatabase().Execute(
            "update Medarbejdere set afdeling = -1 where afdeling = 1", {});
        AddRow("0101010002", 1, true);
    });
    dlg.OnSlet();
    // The conflict is found on close, not at the question, so this message is queued after OnSlet.
    m_messages.Expect("\"Afd 1\" er ændret fra en anden arbejdsstation, efter at den blev "
                      "vist, og hedder nu \"Salg\". Den er ikke slettet.");
    dlg.OnLuk();
    // The dialog stays, with the departments as stored.
    EXPECT_FALSE(dlg.IsChanged());
    ASSERT_EQ(dlg.GetListe()->GetCount(), 3u);
    EXPECT_EQ(dlg.GetListe()->GetString(1).utf8_string(), "Salg");
    // The one row left is the newcomer's, which the refused deletion must not move.
    EXPECT_EQ(CountAfdeling(1), 1);

    // What it shows it deletes.
    dlg.GetListe()->SetSelection(1);
    dlg.OnSelChange();
    m_messages.Expect("Slet afdeling: Salg?", platform::ui::Answer::Yes);
    dlg.OnSlet();
    dlg.OnLuk();
    EXPECT_EQ(CountAfdeling(1), 0);
    m_app.LoadSettings();
    EXPECT_EQ(Firma().afdelinger.size(), 2u);
}

TEST_F(CAfdelingerDlgTest, RenameSetsTheFlagOnlyForANewName)
{
    CPersonalegrupperDlg dlg(m_app.Kontekst(), "12345678");
    dlg.OnNy();
    // Storing the new group clears the changed flag, so the checks below see the renaming alone.
    dlg.OnLuk();
    std::string titel;
    // OK with the name unchanged must not count as a change, and neither must a new name left with
    // Cancel.
    wxTEST_DIALOG(dlg.OnSkiftNavn(), wxExpectModal<CNytNavnDlg>("Ny personalegruppe", true, &titel));
    EXPECT_EQ(titel, "Nyt personalegruppenavn");
    EXPECT_FALSE(dlg.IsChanged());
    wxTEST_DIALOG(dlg.OnSkiftNavn(), wxExpectModal<CNytNavnDlg>("Kontor", false));
    EXPECT_FALSE(dlg.IsChanged());
    wxTEST_DIALOG(dlg.OnSkiftNavn(), wxExpectModal<CNytNavnDlg>("Kontor"));
    EXPECT_TRUE(dlg.IsChanged());
    EXPECT_EQ(dlg.GetListe()->GetString(0).utf8_string(), "Kontor");
    dlg.OnLuk();
    EXPECT_EQ(Firma().persgrupper[0]->navn, "Kontor");
}

TEST_F(CAfdelingerDlgTest, ADeletedStaffGroupMovesItsEmployeesOnlyOnClose)
{
    {
        CPersonalegrupperDlg dlg(m_app.Kontekst(), "12345678");
        dlg.OnNy();
        dlg.OnLuk();
    }
    const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
    // The row is put in group 0, the number the first new group got.
    m_app.GetDatabase()->GetDatabase().Execute(
        "insert into Medarbejdere (se_nr, cpr_nr, nyeste, persgrp) values (?, ?, -1, 0)",
        {"12345678", "0101010001"});
    const auto grupper = [&] {
        auto& db = m_app.GetDatabase()->GetDatabase();
        platform::db::CDaoRecordset rs(&db);
        rs.OpenSql("select persgrp from Medarbejdere where cpr_nr = ?", {"0101010001"});
        return rs.GetFieldValue(0).AsLong();
    };
    // The first round drops the dialog without closing it, the second stores. The same question in
    // round two shows that the group was still there.
    for (bool luk : {false, true})
    {
        SCOPED_TRACE(luk);
        CPersonalegrupperDlg dlg(m_app.Kontekst(), "12345678");
        dlg.GetListe()->SetSelection(0);
        dlg.OnSelChange();
        m_messages.Expect("Slet personalegruppe: Ny personalegruppe?",
                          platform::ui::Answer::Yes);
        dlg.OnSlet();
        // Holds in both rounds: OnSlet alone does not touch the employee's row.
        EXPECT_EQ(grupper(), 0);
        if (luk)
            dlg.OnLuk();
    }
    // Left by Escape the first time: the group stayed, to be deleted with the second.
    m_app.LoadSettings();
    EXPECT_TRUE(Firma().persgrupper.empty());
    EXPECT_EQ(grupper(), -1);
}
