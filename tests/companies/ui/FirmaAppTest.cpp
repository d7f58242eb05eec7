/*
 * Checks the company list inside the application, together with the main menu, the company dialog
 * and the settings. View 1 is the list and view 2 the main menu; after OpenView a test calls Pump
 * before it looks the view up. Dialogs are answered by expectation objects, one that cancels and
 * one that fills in fields and confirms. Changes by another workstation are made through a second
 * connection to the same database.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "app/ui/CLoenView.h"
#include "data/CLoenDatabase.h"
#include "data/CSettings.h"
#include "data/ui/CChildFrame.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/CommandIds.h"
#include "companies/CFirmaListe.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/ui/CVirView.h"
#include "companies/ui/FirmaDlgExpect.h"
#include "platform/db/Aendring.h"

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

void TypeSeNr(CFirmaOplysningerDlg& dlg, const char* seNr)
{
    // The cast gives null both for a missing control and for one of another type. A failed ASSERT
    // leaves only this helper, not the test that called it.
    auto* edit = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CFirmaOplysningerDlg::ID_SE_NR));
    ASSERT_NE(edit, nullptr);
    edit->SetValue(seNr);
}

} // namespace

/// The company dialog, left with Afbryd.
class CFirmaAfbrydes : public wxExpectModalBase<CFirmaOplysningerDlg>
{
protected:
    // Returns without touching the fields or calling the dialog's Ok, so this path stores nothing.
    int OnInvoked(CFirmaOplysningerDlg*) const override { return wxID_CANCEL; }
};

class FirmaAppTest : public AppFixture
{
protected:
    CVirView* CompanyList()
    {
        // Null when the list is not open. Choosing a company closes the list, so a test has to
        // call this again after reopening it rather than keep the old pointer.
        return dynamic_cast<CVirView*>(m_app.IsViewOpen(1));
    }
    /// Another workstation deletes the company, as its list's "Slet" does.
    void DeleteElsewhere(const std::string& seNr, const std::string& navn)
    {
        // Its own connection and its own settings object: the application's open list and settings
        // hear nothing of the deletion.
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        CSettings andre;
        CFirmaListe liste(&anden);
        for (const FirmaRaekke& firma : liste.Hent(1))
        {
            // Number and name are both compared, since several companies can share the number
            // 00000000. When no row matches, nothing is deleted and nothing fails here.
            if (firma.seNr == seNr && firma.navn == navn)
            {
                EXPECT_EQ(liste.Slet(firma, &andre), FirmaUdfald::Gjort);
            }
        }
        anden.CloseAll();
    }
    static std::vector<std::string> Names(CVirView* list)
    {
        std::vector<std::string> names;
        for (long row = 0; row < list->GetList()->GetItemCount(); ++row)
            names.push_back(list->GetList()->GetItemText(row, 1).utf8_string());
        return names;
    }
};

TEST_F(FirmaAppTest, ACompanyDeletedElsewhereIsToldAsGoneAndLeavesTheListWhenItIsShown)
{
    AddCompany("12345678", "Bageren");
    AddCompany("23456789", "Cykelsmeden");
    AddCompany("34567890", "Dampbageriet");
    // Set before the list opens, so that it opens with Bageren marked.
    m_app.GetActiveDoc()->SetSeNr("12345678");
    m_app.OpenView(1);
    Pump();
    CVirView* list = CompanyList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetSelectedSeNr(), "12345678");

    // "Vælg" on a company deleted meanwhile: told, gone from the list, and the main menu
    // does not open on it.
    DeleteElsewhere("12345678", "Bageren");
    m_messages.Expect("Virksomheden findes ikke længere og er fjernet fra listen");
    list->OnVaelg();
    Pump();
    ASSERT_TRUE(m_messages.AllShown());
    // The expected text above is only a part of the message; the rest has to name the company,
    // with its number in groups.
    EXPECT_NE(m_messages.Shown().back().find("12 34 56 78  Bageren"), std::string::npos);
    // The same view is still open; it was not closed and replaced.
    ASSERT_EQ(CompanyList(), list);
    EXPECT_EQ(m_app.IsViewOpen(2), nullptr);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Cykelsmeden", "Dampbageriet"}));
    // The selection does not slide to the neighbouring row, so a next command cannot fall on a
    // company the user did not choose.
    EXPECT_EQ(list->GetSelectedSeNr(), "");
    EXPECT_EQ(list->GetMarkedSeNr(), "");

    // Another tab in front, another workstation deletes a company, the list's tab is shown
    // again: it reads again.
    m_app.GetActiveDoc()->SetSeNr("23456789");
    m_app.OpenView(2);
    Pump();
    ASSERT_NE(m_app.IsViewOpen(2), nullptr);
    CChildFrame* frame = list->OwnFrame();
    ASSERT_NE(frame, nullptr);
    DeleteElsewhere("34567890", "Dampbageriet");
    // No Pump follows, so the list has to read again within Activate itself.
    frame->Activate();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Cykelsmeden"}));
}

TEST_F(FirmaAppTest, TheCompanyListOpensThroughTheSwitchboardAndChoosesACompany)
{
    AddCompany("12345678", "Bageren");
    AddEmployee("12345678", "0101010001", false);
    m_app.OpenView(1);
    Pump();
    CVirView* list = CompanyList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetList()->GetItemCount(), 1);
    EXPECT_EQ(list->GetList()->GetItemText(0, 2).utf8_string(), "1");
    // No number was set beforehand: opening the list marks its only company and makes it the
    // current one.
    EXPECT_EQ(m_app.GetCurrentSeNr(), "12345678");
    EXPECT_TRUE(m_app.HasRealCompany());

    // Choosing hands number and name to the document, opens the main menu and closes the list, so
    // the pointer in list must not be used after this.
    list->OnVaelg();
    Pump();
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "12345678");
    EXPECT_EQ(m_app.GetActiveDoc()->GetFirmaNavn(), "Bageren");
    EXPECT_NE(m_app.IsViewOpen(2), nullptr);
    EXPECT_EQ(CompanyList(), nullptr);
}

TEST_F(FirmaAppTest, TheCompanyCommandOpensTheDialogAndANewNumberReachesTheList)
{
    m_app.OpenView(1);
    Pump();
    CVirView* list = CompanyList();
    ASSERT_NE(list, nullptr);
    // "Ny" opens the company dialog at once; Afbryd there creates nothing.
    wxTEST_DIALOG(list->OnNy(), CFirmaAfbrydes());
    // Control, database and current company are checked one by one, since a cancelled "Ny" could
    // leave a trace in just one of them.
    EXPECT_EQ(list->GetList()->GetItemCount(), 0);
    EXPECT_TRUE(CFirmaListe(m_app.GetDatabase()).Hent(1).empty());
    EXPECT_EQ(m_app.GetCurrentSeNr(), "");
    EXPECT_FALSE(m_app.HasPlaceholderCompany());
    EXPECT_EQ(list->GetStatus()->GetLabel().utf8_string(),
              "Der er ingen virksomheder endnu. Tryk \"Ny\" for at oprette den første.");

    // Two companies under the placeholder number (as an older program left them): the line
    // under the list counts them.
    CFirmaListe firmaer(m_app.GetDatabase());
    // These are written past the view, which shows them only after FillList. They become "Nyt
    // firma 1" and "Nyt firma 2", both numbered 00000000.
    ASSERT_TRUE(firmaer.NytFirma());
    ASSERT_TRUE(firmaer.NytFirma());
    list->FillList();
    EXPECT_EQ(list->GetStatus()->GetLabel().utf8_string(),
              "2 virksomheder. 0 medarbejdere ialt (ekskl. ophørte)");
    list->GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->OnSelectionChanged();
    // The number is the same for both rows, so the steps below check the name to see which company
    // was taken.
    EXPECT_EQ(m_app.GetCurrentSeNr(), "00000000");

    // "Vælg" on the second opens the main menu on the second, not on the first under the
    // same number.
    list->OnVaelg();
    Pump();
    auto* menu = dynamic_cast<CLoenView*>(m_app.IsViewOpen(2));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetCompanyChoice()->GetStringSelection().utf8_string(),
              "00 00 00 00  Nyt firma 2");
    m_app.OpenView(1);
    Pump();
    // The earlier list closed when the company was chosen; this is a new view.
    list = CompanyList();
    ASSERT_NE(list, nullptr);
    list->GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->OnSelectionChanged();

    // "&Firma..." of the main window, as the main function menu's "&Firma" button does: on
    // the marked company, the second of the two, which the number alone does not tell.
    const auto typeNumber = [](CFirmaOplysningerDlg& d) {
        // The number field would read the same for either company, so the name proves that the
        // dialog opened on the second.
        auto* navn = dynamic_cast<wxTextCtrl*>(d.FindWindow(CFirmaOplysningerDlg::ID_NAVN));
        ASSERT_NE(navn, nullptr);
        EXPECT_EQ(navn->GetValue().utf8_string(), "Nyt firma 2");
        TypeSeNr(d, "12 34 56 78");
    };
    // The test numbers fail the modulus-11 check; the user keeps them.
    m_messages.Expect("SE-nummeret 12345678 opfylder ikke modulus 11", platform::ui::Answer::Yes);
    wxTEST_DIALOG(Command(ID_FIRMA), wxExpectModal<CFirmaOplysningerDlg>(typeNumber));
    Pump();
    // Only the second row may change, though both had the same number until now.
    EXPECT_EQ(list->GetList()->GetItemText(0, 0).utf8_string(), "00 00 00 00");
    EXPECT_EQ(list->GetList()->GetItemText(0, 1).utf8_string(), "Nyt firma 1");
    EXPECT_EQ(list->GetList()->GetItemText(1, 0).utf8_string(), "12 34 56 78");
    EXPECT_EQ(list->GetList()->GetItemText(1, 1).utf8_string(), "Nyt firma 2");
    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(m_app.GetDatabase()).ReadBySeNr("12345678", &firma));
    EXPECT_EQ(firma.navn, "Nyt firma 2");
    // The new number has to reach the settings too, not just the company table.
    EXPECT_NE(m_app.GetSettings().FindFirma("12345678"), nullptr);

    // The one left under the placeholder number, by its name as the main menu names it.
    m_messages.Expect("SE-nummeret 87654321 opfylder ikke modulus 11", platform::ui::Answer::Yes);
    // The company is picked by the number and name given here, not by the row marked in the list,
    // which is the other company.
    wxTEST_DIALOG(RunDialog(IDD_FIRMA_OPLYSNINGER, m_app.Kontekst(),
                            {.seNr = "00000000", .navn = "Nyt firma 1"}),
                  wxExpectModal<CFirmaOplysningerDlg>(
                      [](CFirmaOplysningerDlg& d) { TypeSeNr(d, "87654321"); }));
    Pump();
    EXPECT_EQ(list->GetList()->GetItemText(0, 0).utf8_string(), "87 65 43 21");
    EXPECT_EQ(list->GetList()->GetItemText(0, 1).utf8_string(), "Nyt firma 1");
    // Still two companies: a new number changes the row and adds none.
    EXPECT_EQ(CFirmaListe(m_app.GetDatabase()).Hent(1).size(), 2u);
}

TEST_F(FirmaAppTest, AnAddressStoredHereLetsTheListArchiveOrDeleteTheCompanyAtOnce)
{
    // Both passes run in the same application. The first leaves the list of active companies
    // empty, so row 0 is the new company in the second pass too.
    for (const bool slet : {false, true})
    {
        SCOPED_TRACE(slet ? "Slet" : "Flyt til arkiv");
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            CFirmaData firma;
            // With the weights 2, 7, 6, 5, 4, 3, 2, 1 the digits of 12345674 sum to 110 and those
            // of 33088566 to 132. Both divide by 11, so OK raises no question about the number.
            firma.se_nr = slet ? "12345674" : "33088566";
            firma.navn = "Smeden";
            ASSERT_EQ(CVirksomhedsdataTabel(m_app.GetDatabase()).Write(firma, true), 1);
        }
        m_app.OpenView(1);
        Pump();
        CVirView* list = CompanyList();
        ASSERT_NE(list, nullptr);
        // The list may still be open from the first pass, so it is read again to take up the
        // company just written.
        list->FillList();
        list->GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list->OnSelectionChanged();
        // "&Firma...": a new address and town, OK.
        wxTEST_DIALOG(Command(ID_FIRMA),
                      wxExpectModal<CFirmaOplysningerDlg>([](CFirmaOplysningerDlg& d) {
                          // The braced list needs pairs of one type: the casts make each id an
                          // int, and the texts decay to const char* whatever their length.
                          for (const auto& [id, tekst] :
                               {std::pair{int(CFirmaOplysningerDlg::ID_ADRESSE1), "Havnegade 2"},
                                std::pair{int(CFirmaOplysningerDlg::ID_BY), "Andetsted"}})
                          {
                              auto* felt = dynamic_cast<wxTextCtrl*>(d.FindWindow(id));
                              ASSERT_NE(felt, nullptr);
                              felt->SetValue(wxString::FromUTF8(tekst));
                          }
                      }));
        // The company has changed since the list was read, but through this application. The
        // command must not take that for a change made elsewhere, as it does in CVirViewTest when
        // another connection adds an employee.
        Pump();
        // The list's command on the company goes through at once: nothing else is said.
        if (slet)
        {
            m_messages.Expect("Slet virksomheden: 12345674", platform::ui::Answer::Yes);
            m_messages.Expect("er slettet!");
            list->OnSlet();
        }
        else
        {
            m_messages.Expect("til arkiv?", platform::ui::Answer::Yes);
            list->OnFlytTilArkiv();
        }
        Pump();
        EXPECT_TRUE(m_messages.AllShown());
        // Hent(1) leaves out archived companies, so it is empty after either command.
        EXPECT_TRUE(CFirmaListe(m_app.GetDatabase()).Hent(1).empty());
    }
}

TEST_F(FirmaAppTest, NewOpensTheCompanyDialogAndTheListShowsWhatWasTyped)
{
    m_app.OpenView(1);
    Pump();
    CVirView* list = CompanyList();
    ASSERT_NE(list, nullptr);
    const auto fill = [](CFirmaOplysningerDlg& d) {
        TypeSeNr(d, "12 34 56 78");
        auto* navn = dynamic_cast<wxTextCtrl*>(d.FindWindow(CFirmaOplysningerDlg::ID_NAVN));
        ASSERT_NE(navn, nullptr);
        // The name holds a letter outside ASCII; FromUTF8 converts it whatever the locale.
        navn->SetValue(wxString::FromUTF8("Bageriet Ørnen"));
    };
    m_messages.Expect("SE-nummeret 12345678 opfylder ikke modulus 11", platform::ui::Answer::Yes);
    wxTEST_DIALOG(list->OnNy(), wxExpectModal<CFirmaOplysningerDlg>(fill));
    Pump();
    ASSERT_EQ(list->GetList()->GetItemCount(), 1);
    EXPECT_EQ(list->GetList()->GetItemText(0, 0).utf8_string(), "12 34 56 78");
    EXPECT_EQ(list->GetList()->GetItemText(0, 1).utf8_string(), "Bageriet Ørnen");
    // The new row is selected under the number typed, not the placeholder.
    EXPECT_EQ(list->GetSelectedSeNr(), "12345678");
    EXPECT_EQ(list->GetMarkedSeNr(), "12345678");
}
