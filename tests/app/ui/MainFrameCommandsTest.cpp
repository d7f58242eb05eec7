#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "app/ui/CLoenView.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/ui/CView.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/CommandIds.h"

#include "print/ui/CUdskriftPrintout.h"
#include "platform/db/Aendring.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/gtk/print.h>
#include <wx/printdlg.h>

template <>
class wxExpectModal<wxDirDialog> : public wxExpectModalBase<wxDirDialog>
{
public:
    explicit wxExpectModal(int id) : m_id(id) {}

protected:
    int OnInvoked(wxDirDialog*) const override { return m_id; }

private:
    int m_id;
};

/// The native page set-up window: the test makes the user's choice, then presses a button.
template <>
class wxExpectModal<wxGtkPageSetupDialog> : public wxExpectModalBase<wxGtkPageSetupDialog>
{
public:
    wxExpectModal(std::function<void(wxPrintData&)> choose, int id)
        : m_choose(std::move(choose)), m_id(id)
    {
    }

protected:
    int OnInvoked(wxGtkPageSetupDialog* dlg) const override
    {
        m_choose(dlg->GetPageSetupDialogData().GetPrintData());
        return m_id;
    }

private:
    std::function<void(wxPrintData&)> m_choose;
    int m_id;
};

namespace
{

using MainFrameCommandsTest = AppFixture;

TEST_F(MainFrameCommandsTest, PayCommandNeedsEmployees)
{
    AddCompany("11111111", "Anker uden folk");
    AddCompany("22222222", "Med Folk");
    AddEmployee("22222222", "0101011234", true);
    // The pay view itself shows only employees who have not stopped.
    AddEmployee("22222222", "0202021234", false);
    m_app.RefreshCompanyFlags();
    m_app.OpenView(1);

    // The company marked in the company list (its first row by name) has no employees.
    m_messages.Expect("Der er ingen medarbejdere i virksomheden. Vælg \"Medarbejdere\"");
    Command(ID_LOEN);
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "11111111");
    EXPECT_FALSE(m_app.IsViewOpen(4));

    // Every row counts here, even of a stopped employee.
    m_app.OpenView(3);
    EXPECT_TRUE(m_app.CloseView(3));
    Pump();
    m_app.GetActiveDoc()->SetSeNr("22222222");
    m_app.GetActiveDoc()->ValgteMedarbejdere() = {"0101011234"};
    // The employee list closes itself for a company without settings.
    m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>("22222222"));
    m_app.CreateView(3);
    Command(ID_LOEN);
    ASSERT_TRUE(m_app.IsViewOpen(4));
    EXPECT_EQ(m_app.IsViewOpen(4)->GetSeNr(), "22222222");
    EXPECT_TRUE(m_app.GetActiveDoc()->ValgteMedarbejdere().empty());

    // Again: the open pay view is closed and made afresh.
    CView* first = m_app.IsViewOpen(4);
    Command(ID_LOEN);
    Pump();
    ASSERT_TRUE(m_app.IsViewOpen(4));
    EXPECT_NE(m_app.IsViewOpen(4), first);
    EXPECT_EQ(m_app.GetViews().size(), 3u);
}

TEST_F(MainFrameCommandsTest, ACompanyDeletedOrArchivedElsewhereOpensNothing)
{
    // The company list marks Anker, its first row by name; another workstation then
    // archives it, or deletes it.
    const std::pair<const char*, const char*> andre[] = {
        {"arkiveret", "update Virksomhedsdata set ophoert = -1 where se_nr = ?"},
        {"slettet", "delete from Virksomhedsdata where se_nr = ?"}};
    const int kommandoer[] = {ID_MEDARBEJDERE, ID_FIRMA, ID_AFDELINGER, ID_BOGFOERING, ID_LOEN,
                              ID_FERIEKONTO};
    AddCompany("22222222", "Bager");
    AddEmployee("11111111", "0101011234", false);
    for (const auto& [hvad, sql] : andre)
    {
        AddCompany("11111111", "Anker");
        m_app.RefreshCompanyFlags();
        m_app.OpenView(1);
        {
            const platform::db::CAendring andetSted("den anden arbejdsstation", platform::db::kUdenSkaerm);
            CLoenDatabase anden;
            anden.Open(m_app.GetDatabase()->GetName(), false, "");
            anden.GetDatabase().Execute(sql, {"11111111"});
            anden.CloseAll();
        }
        for (int id : kommandoer)
        {
            SCOPED_TRACE(std::string(hvad) + " " + std::to_string(id));
            m_messages.Expect("Virksomheden findes ikke længere og er fjernet fra listen");
            Command(id);
            Pump();
            ASSERT_TRUE(m_messages.AllShown());
            EXPECT_NE(m_messages.Shown().back().find("11 11 11 11  "), std::string::npos);
            EXPECT_EQ(m_app.GetViews().size(), 1u);
        }
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_app.GetDatabase()->GetDatabase().Execute(
            "delete from Virksomhedsdata where se_nr = '11111111'");
    }
}

TEST_F(MainFrameCommandsTest, ACompanyTheMenuBarToldAsGoneLeavesTheMainMenu)
{
    AddCompany("11111111", "Anker");
    AddCompany("22222222", "Bager");
    m_app.RefreshCompanyFlags();
    m_app.GetActiveDoc()->SetSeNr("11111111");
    m_app.OpenView(2);
    auto* menu = dynamic_cast<CLoenView*>(m_app.IsViewOpen(2));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetCompanyChoice()->GetCount(), 2u);
    {
        const platform::db::CAendring andetSted("den anden arbejdsstation", platform::db::kUdenSkaerm);
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        anden.GetDatabase().Execute("delete from Virksomhedsdata where se_nr = ?", {"11111111"});
        anden.CloseAll();
    }
    m_messages.Expect("Virksomheden findes ikke længere og er fjernet fra listen");
    Command(ID_MEDARBEJDERE);
    Pump();
    ASSERT_TRUE(m_messages.AllShown());
    // The main menu shows the companies left and goes on with the first of them.
    ASSERT_EQ(menu->GetCompanyChoice()->GetCount(), 1u);
    EXPECT_EQ(menu->GetCompanyChoice()->GetString(0).utf8_string(), "22 22 22 22  Bager");
    EXPECT_EQ(menu->GetCompanyChoice()->GetSelection(), 0);
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "22222222");
    EXPECT_EQ(m_app.IsViewOpen(3), nullptr);

    // The next command runs on the company the menu now shows.
    Command(ID_MEDARBEJDERE);
    Pump();
    ASSERT_NE(m_app.IsViewOpen(3), nullptr);
    EXPECT_EQ(m_app.IsViewOpen(3)->GetSeNr(), "22222222");
}

TEST_F(MainFrameCommandsTest, CompanyListCommandEmptiesTheDocument)
{
    AddCompany("11111111", "Et");
    m_app.GetActiveDoc()->SetSeNr("11111111");
    m_app.GetActiveDoc()->SetFirmaNavn("Et");
    Command(ID_VIRKSOMHEDER);
    EXPECT_TRUE(m_app.IsViewOpen(1));
    EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), "");
    EXPECT_EQ(m_app.GetActiveDoc()->GetFirmaNavn(), "");
}

TEST_F(MainFrameCommandsTest, FunctionNotBuiltSaysSo)
{
    // A dialog number that no built function registers.
    m_messages.Expect("findes ikke i programmet");
    RunDialog(9999, m_app.Kontekst());
}

TEST_F(MainFrameCommandsTest, CancelledBogvikFolderChangesNothing)
{
    m_app.GetSettings().sBogvikMappe = "/tmp";
    wxTEST_DIALOG(Command(ID_BOGVIK), wxExpectModal<wxDirDialog>(wxID_CANCEL));
    EXPECT_EQ(m_app.GetSettings().sBogvikMappe, "/tmp");
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("settings.dat")));
}

TEST_F(MainFrameCommandsTest, PrinterOpensThePageSetUpAndTheChoiceHoldsForTheNextPreview)
{
    const wxPrintData before = ValgtPrintData();
    ValgtPrintData().SetOrientation(wxPORTRAIT);
    auto landscape = [](wxPrintData& data) { data.SetOrientation(wxLANDSCAPE); };
    const UdskriftDocument document = [](CUdskrift& writer, int& page, int toOutput) {
        writer.PrintLine("Linje", page, toOutput);
    };
    auto previewOrientation = [&] {
        std::unique_ptr<wxPrintPreview> preview(
            MakeUdskriftPreview("Test", document, UdskriftSettings{}, false));
        return preview ? preview->GetPrintDialogData().GetPrintData().GetOrientation() : -1;
    };

    // Afbryd keeps what was chosen before.
    using PageSetUp = wxExpectModal<wxGtkPageSetupDialog>;
    wxTEST_DIALOG(Command(wxID_PRINT_SETUP), PageSetUp(landscape, wxID_CANCEL));
    EXPECT_EQ(previewOrientation(), wxPORTRAIT);
    wxTEST_DIALOG(Command(wxID_PRINT_SETUP), PageSetUp(landscape, wxID_OK));
    EXPECT_EQ(previewOrientation(), wxLANDSCAPE);
    ValgtPrintData() = before;
}

} // namespace

namespace
{

/// The print dialog of GTK, answered without showing it.
class CNoPrintDialog : public wxExpectModalBase<wxGtkPrintDialog>
{
protected:
    int OnInvoked(wxGtkPrintDialog*) const override { return wxID_CANCEL; }
};

bool MenuEnabled(wxFrame* frame, int id)
{
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return frame->GetMenuBar()->IsEnabled(id);
}

TEST_F(MainFrameCommandsTest, PrintFollowsTheActiveViewsPrintout)
{
    AddCompany("22222222", "Med Folk");
    AddEmployee("22222222", "0202021234", false);
    m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>("22222222"));
    m_app.RefreshCompanyFlags();
    m_app.GetActiveDoc()->SetSeNr("22222222");

    // No screen, the main menu and the employee list have nothing to print.
    EXPECT_FALSE(MenuEnabled(m_frame, wxID_PRINT));
    for (int view : {2, 3})
    {
        SCOPED_TRACE(view);
        m_app.OpenView(view);
        ASSERT_TRUE(m_app.IsViewOpen(view));
        EXPECT_FALSE(MenuEnabled(m_frame, wxID_PRINT));
        EXPECT_FALSE(MenuEnabled(m_frame, wxID_PREVIEW));
    }

    // The wage statements print from the menu as from their own button.
    m_app.OpenView(12);
    ASSERT_TRUE(m_app.IsViewOpen(12));
    EXPECT_TRUE(MenuEnabled(m_frame, wxID_PRINT));
    EXPECT_TRUE(MenuEnabled(m_frame, wxID_PREVIEW));
    wxTEST_DIALOG(Command(wxID_PRINT), CNoPrintDialog());

    // Back on the employee list the menu is grey again.
    m_app.OpenView(3);
    EXPECT_FALSE(MenuEnabled(m_frame, wxID_PRINT));

    // The competence funds print by their own buttons only; the pay view prints the shown
    // payslip of a dated period, and nothing from the menu with several employees chosen.
    m_app.OpenView(23);
    ASSERT_TRUE(m_app.IsViewOpen(23));
    EXPECT_FALSE(MenuEnabled(m_frame, wxID_PRINT));
    EXPECT_FALSE(MenuEnabled(m_frame, wxID_PREVIEW));
    AddEmployee("22222222", "0303031234", false);
    for (const char* cpr : {"0202021234", "0303031234"})
    {
        CMedarbejdereTabel tabel(m_app.GetDatabase());
        CMedarbejderData m;
        ASSERT_TRUE(tabel.ReadCurrent("22222222", cpr, m));
        m.startdato = platform::CDateTime(2024, 3, 1);
        m.slutdato = platform::CDateTime(2024, 3, 31);
        m.dispdato = platform::CDateTime(2024, 3, 27);
        ASSERT_TRUE(tabel.Save(m, false));
    }
    struct Case
    {
        std::vector<std::string> valgte;
        bool prints;
    };
    const Case cases[] = {{{"0202021234", "0303031234"}, false}, {{"0202021234"}, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.valgte.size());
        EXPECT_TRUE(m_app.CloseView(4));
        Pump();
        m_app.GetActiveDoc()->ValgteMedarbejdere() = c.valgte;
        m_app.CreateView(4);
        ASSERT_TRUE(m_app.IsViewOpen(4));
        EXPECT_EQ(MenuEnabled(m_frame, wxID_PRINT), c.prints);
        EXPECT_EQ(MenuEnabled(m_frame, wxID_PREVIEW), c.prints);
    }
}

} // namespace
