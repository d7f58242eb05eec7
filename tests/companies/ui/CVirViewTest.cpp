/*
 * Drives a company list view against a test database, without the application around it. SetUp
 * stores three companies and their employees, MakeView builds a view on them, and the cells are
 * read back as text through Column. Message boxes are scripted: expected texts and answers are
 * queued in m_messages before the command that shows them. The companies' names and numbers sort
 * differently, so the order of the rows tells which column is in use.
 */
#include "ui/WxTesting.h"
#include "common/AleneSkaerm.h"

#include "../CompanyDbTest.h"
#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "companies/CFirmaListe.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/ui/CVirView.h"
#include "platform/Clock.h"
#include "print/CUdskrift.h"

#include <sstream>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

class CVirViewTest : public CompanyDbTest
{
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        BringUpTables();
        AddFirma("11111111", "Bager");
        AddFirma("22222222", "Anker");
        AddFirma("33333333", "Cirkus");
        // Bager and Cirkus get the same three persons and Anker none, so the total of 6 counts a
        // person once for each company.
        for (const char* cpr : {"0101010001", "0101010002", "0101010003"})
        {
            AddMedarbejder(cpr, "11111111", true, false);
            AddMedarbejder(cpr, "33333333", true, false);
        }
        AddMedarbejder("0101010005", "33333333", true, true);
        m_frame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    void TearDown() override
    {
        // Destroy() only schedules a top-level window for deletion and ProcessPendingEvents()
        // carries it out, so the frame and its views are gone before the base fixture is torn
        // down.
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        CompanyDbTest::TearDown();
    }
    void AddFirma(const std::string& se, const std::string& navn)
    {
        CVirksomhedsdataTabel t(&m_db);
        CFirmaData f;
        f.se_nr = se;
        f.navn = navn;
        EXPECT_EQ(t.Write(f, true), 1);
    }
    CVirView* MakeView()
    {
        // The frame is the parent and deletes the view, so tests keep a plain pointer.
        // OnInitialUpdate is called by hand, as nothing else does it here.
        auto* view = new CVirView(m_frame, m_doc, m_alene.Kontekst());
        view->OnInitialUpdate();
        return view;
    }
    static std::vector<std::string> Column(const CVirView& view, int column)
    {
        std::vector<std::string> texts;
        for (long row = 0; row < view.GetList()->GetItemCount(); ++row)
        {
            texts.push_back(view.GetList()->GetItemText(row, column).utf8_string());
        }
        return texts;
    }
    using Texts = std::vector<std::string>;

    CLoenDoc m_doc;
    CSettings m_settings;
    // Members are initialised in the order they are declared, so m_settings has to stand above
    // this line, which passes it on.
    testsupport::CAleneSkaerm& m_alene = testsupport::CAleneSkaerm::Ny(&m_db, m_settings);
    wxFrame* m_frame = nullptr;
};

TEST_F(CVirViewTest, ListsCompaniesAndSortsByAColumn)
{
    CVirView* view = MakeView();
    // The list opens sorted by name: Anker comes first in spite of its number.
    EXPECT_EQ(Column(*view, 0), (Texts{"22 22 22 22", "11 11 11 11", "33 33 33 33"}));
    EXPECT_EQ(Column(*view, 1), (Texts{"Anker", "Bager", "Cirkus"}));
    EXPECT_EQ(Column(*view, 2), (Texts{"0", "3", "3"}));
    EXPECT_EQ(view->GetStatus()->GetLabel().utf8_string(),
              "3 virksomheder. 6 medarbejdere ialt (ekskl. ophørte)");
    EXPECT_EQ(view->GetMarkedSeNr(), "22222222");
    EXPECT_TRUE(view->GetStartFirma()->IsEnabled());

    // By number Anker moves from the first row to the second, and the selection has to move with
    // it.
    view->OnSort(0);
    EXPECT_EQ(Column(*view, 1), (Texts{"Bager", "Anker", "Cirkus"}));
    EXPECT_EQ(view->GetSelectedSeNr(), "22222222") << "the selection follows the company";
    // Anker has 0 employees and comes first. Bager and Cirkus tie at 3, and Cirkus is expected
    // ahead, against the order of both name and number, so a change in how ties are handled shows
    // here.
    view->OnSort(2);
    EXPECT_EQ(Column(*view, 1), (Texts{"Anker", "Cirkus", "Bager"}));
    std::string stored;
    ASSERT_TRUE(CSettingsExtraTabel(&m_db).GetValue("1", stored));
    EXPECT_EQ(stored, "2");
    // The sort column survives in the database.
    EXPECT_EQ(MakeView()->GetSortColumn(), 2);
}

TEST_F(CVirViewTest, NewDeleteAndTheStartCompany)
{
    CVirView* view = MakeView();
    // Here "Ny" adds the company without a dialog. Both new ones get the number 00000000, so only
    // the names tell them apart.
    view->OnNy();
    view->OnNy();
    EXPECT_EQ(Column(*view, 1).back(), "Nyt firma 2");
    EXPECT_EQ(view->GetSelectedSeNr(), "00000000");
    EXPECT_EQ(view->GetMarkedSeNr(), "00000000");

    m_messages.Expect("Slet virksomheden: 00000000 Nyt firma 2?", platform::ui::Answer::Yes);
    m_messages.Expect("Nyt firma 2 er slettet!");
    view->OnSlet();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Column(*view, 1), (Texts{"Anker", "Bager", "Cirkus", "Nyt firma 1"}));
    EXPECT_EQ(view->GetStatus()->GetLabel().utf8_string(),
              "4 virksomheder. 6 medarbejdere ialt (ekskl. ophørte)");

    // FillList reads the database again: the deletion took one of the two rows numbered 00000000
    // there, not just in the control.
    view->FillList();
    EXPECT_EQ(Column(*view, 1), (Texts{"Anker", "Bager", "Cirkus", "Nyt firma 1"}));

    // Marking the start company stores it; answering No to a deletion keeps the row.
    view->GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    view->OnSelectionChanged();
    view->GetStartFirma()->SetValue(true);
    // SetValue on a check box sends no event, so the handler is called directly.
    view->OnStartFirma();
    EXPECT_EQ(m_settings.sStartSeNr, "11111111");
    m_messages.Expect("Slet virksomheden: 11111111 Bager?", platform::ui::Answer::No);
    view->OnSlet();
    EXPECT_EQ(Column(*view, 1).size(), 4u);
    // A deletion is asked with "Nej" as the button Enter presses.
    EXPECT_EQ(m_messages.ShownDefaultNo(), (Texts{"Slet virksomheden: 00000000 Nyt firma 2?",
                                                  "Slet virksomheden: 11111111 Bager?"}));
}

TEST_F(CVirViewTest, DeleteRefusesACompanyWhoseEmployeesChangedSinceTheListWasRead)
{
    CVirView* view = MakeView();
    view->GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    view->OnSelectionChanged();
    ASSERT_EQ(view->GetSelectedSeNr(), "11111111");
    // Another workstation employs one more at Bager while the list shows three.
    {
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        const platform::db::CAendring andenStation("den anden arbejdsstation", platform::db::kUdenSkaerm);
        // The new row is not stopped, so it raises Bager's count from 3 to 4.
        anden.GetDatabase().Execute("insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, "
                                    "feriekort) values ('0101010009', '11111111', -1, 0, 0)",
                                    {});
        anden.CloseAll();
    }
    // The question still comes, since the view knows only what it read. The change is found after
    // the Yes.
    m_messages.Expect("Slet virksomheden: 11111111 Bager?", platform::ui::Answer::Yes);
    m_messages.Expect("Virksomheden 11 11 11 11 Bager kunne ikke slettes. Intet er ændret.\n\n"
                      "En anden arbejdsstation har ændret medarbejderens løndata (medarbejder "
                      "0101010009)");
    view->OnSlet();
    EXPECT_TRUE(m_messages.AllShown());
    // Three from SetUp and the new one: a refused deletion removes none of them.
    EXPECT_EQ(Count("Medarbejdere", "se_nr", "11111111"), 4);
    // The list shows the company as it now is; chosen again, it goes with all four.
    EXPECT_EQ(Column(*view, 2), (Texts{"0", "4", "3"}));
    // The second attempt works on the selection, so reading the list again must leave it on Bager.
    ASSERT_EQ(view->GetSelectedSeNr(), "11111111");
    m_messages.Expect("Slet virksomheden: 11111111 Bager?", platform::ui::Answer::Yes);
    m_messages.Expect("Bager er slettet!");
    view->OnSlet();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Column(*view, 1), (Texts{"Anker", "Cirkus"}));
    EXPECT_EQ(Count("Medarbejdere", "se_nr", "11111111"), 0);
}

TEST_F(CVirViewTest, ArchivingAndTheRenumberedRow)
{
    // Anker is marked when the list opens, so the archive command needs no selection first.
    CVirView* view = MakeView();
    m_messages.Expect("Overfør 22 22 22 22 Anker til arkiv?", platform::ui::Answer::Yes);
    view->OnFlytTilArkiv();
    EXPECT_EQ(Column(*view, 1), (Texts{"Bager", "Cirkus"}));
    EXPECT_EQ(CVirksomhedsdataTabel(&m_db).CountActive(), 2);

    Exec("update Virksomhedsdata set se_nr = ? where se_nr = ?", {"44444444", "33333333"});
    // The number is already changed in the database; the old one finds the row and the new one
    // replaces it.
    view->UpdateCompanyRow("33333333", "44444444");
    EXPECT_EQ(Column(*view, 0), (Texts{"11 11 11 11", "44 44 44 44"}));
}

TEST_F(CVirViewTest, PrintoutOfTheRowsAsShown)
{
    CVirView* view = MakeView();
    // The heading prints today's date, so the clock is fixed while printing and released
    // afterwards for the tests that follow.
    platform::clock::Set(platform::CDateTime(2024, 3, 5));
    std::ostringstream out;
    {
        // The block ends the printout object before its text is read.
        CUdskrift u(nullptr, false, 80);
        u.SetTextFile(&out);
        int page = 1;
        CFirmaListe::Udskriv(u, view->GetRows(), page, 1);
    }
    platform::clock::Reset();
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "Virksomheder i Mirvandtal                                   udskrevet 05-03-2024");
    EXPECT_NE(text.find("22 22 22 22     Anker"), std::string::npos);
    // The line break in the search text ties the count to the start of a line.
    EXPECT_NE(text.find("\n3 virksomheder"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "6\n");
}
