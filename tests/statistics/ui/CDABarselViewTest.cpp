/*
 * Drives the DA-Barsel view through the steps a user takes: companies decide which quarters are
 * offered, the quarter decides which employees are listed, and a scheme is set on the selected
 * rows or a file written for the quarter. Setting a selection from code sends no event in
 * wxWidgets, so the tests call the matching handler themselves after each change, in that order.
 * The dialogs on the way to the file are answered by the two expectation classes below and never
 * wait for a user.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "statistics/ui/CDABarselView.h"
#include "statistics/ui/CIndberetterSeNrDlg.h"

#include "platform/Clock.h"

#include <filesystem>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

// Lets wxTEST_DIALOG answer this dialog by choosing the combo entry with the given index, counted
// from 0.
template <>
class wxExpectModal<CIndberetterSeNrDlg> : public wxExpectModalBase<CIndberetterSeNrDlg>
{
public:
    explicit wxExpectModal(int entry) : m_entry(entry) {}

protected:
    int OnInvoked(CIndberetterSeNrDlg* dlg) const override
    {
        // An intercepted dialog is not shown, so the transfer that normally comes with showing it
        // is done by hand. It must precede the selection, which it could otherwise overwrite.
        dlg->TransferDataToWindow();
        dlg->GetCombo()->SetSelection(m_entry);
        return dlg->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }

private:
    int m_entry;
};

namespace
{

using platform::CDateTime;

/// Answers the folder dialog with a folder (a class of its own: another test file
/// specialises wxExpectModal<wxDirDialog> differently).
class CMappeSvar : public wxExpectModalBase<wxDirDialog>
{
public:
    explicit CMappeSvar(std::string path) : m_path(std::move(path)) {}

protected:
    int OnInvoked(wxDirDialog* dlg) const override
    {
        // GTK's own SetPath moves the unshown widget; the base keeps what GetPath gives.
        dlg->wxDirDialogBase::SetPath(wxString::FromUTF8(m_path));
        return wxID_OK;
    }

private:
    std::string m_path;
};

// Two companies with one employee each, and for each employee a March and an April period, so that
// two quarters have data. Only the April row is marked nyeste.
class DABarselViewTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AddCompany("11111111", "Alfa");
        AddCompany("22222222", "Beta");
        Row("11111111", "0101800001", CDateTime(2024, 3, 1), false);
        Row("11111111", "0101800001", CDateTime(2024, 4, 1), true);
        Row("22222222", "0202800002", CDateTime(2024, 3, 1), false);
        Row("22222222", "0202800002", CDateTime(2024, 4, 1), true);
        // Makes Beta the active company, which the view preselects when it opens.
        m_app.GetActiveDoc()->SetSeNr("22222222");
        // The file name contains the time down to the second, so a fixed clock is needed to
        // predict it.
        platform::clock::Set(CDateTime(2024, 5, 2, 8, 9, 10));
    }
    void TearDown() override
    {
        // The set time would otherwise carry over into later tests of the same process.
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    void Row(const std::string& se, const std::string& cpr, const CDateTime& start, bool nyeste)
    {
        CMedarbejderData m;
        m.se_nr = se;
        m.cpr_nr = cpr;
        m.navn = "Navn " + cpr;
        m.foedsel = CDateTime(1980, 1, 1);
        m.startdato = start;
        // The period ends on the last day of its month: 31 March and 30 April for the rows used
        // here.
        m.slutdato = m.dispdato =
            CDateTime(start.GetYear(), start.GetMonth(),
                      CDateTime::DaysInMonth(start.GetYear(), start.GetMonth()));
        m.atp = 99;
        m.atp_aud_timer = 160;
        m.nyeste = nyeste;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(m, true));
    }
};

TEST_F(DABarselViewTest, TwoCompaniesSchemeAndFile)
{
    m_app.OpenView(18);
    auto* view = dynamic_cast<CDABarselView*>(m_app.IsViewOpen(18));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "DA-Barsel");
    ASSERT_EQ(view->GetCompanies()->GetCount(), 2u);
    EXPECT_FALSE(view->GetCompanies()->IsSelected(0));
    EXPECT_TRUE(view->GetCompanies()->IsSelected(1));

    // Adds Alfa to the selection. Beta stays selected, which is why the list further down has two
    // rows.
    view->GetCompanies()->SetSelection(0);
    view->OnCompaniesChanged();
    ASSERT_EQ(view->GetQuarters()->GetCount(), 2u);
    // Quarters run from newest to oldest: the April rows give index 0 and the March rows index 1,
    // the 1st quarter chosen next.
    EXPECT_EQ(view->GetQuarters()->GetString(0).utf8_string(), "2024 2. kvartal");
    view->GetQuarters()->SetSelection(1);
    view->OnQuarterChanged();
    wxListCtrl* list = view->GetList();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 1).utf8_string(), "Alfa");
    EXPECT_EQ(list->GetItemText(0, 5).utf8_string(), "Ingen");

    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Applies to the selected row only, here Alfa's employee. The list shows the 1st quarter, yet
    // the scheme is read back below from the employee's current record.
    view->SetOrdning(2);
    EXPECT_EQ(list->GetItemText(0, 5).utf8_string(), "Frivillig");
    CMedarbejderData current;
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).ReadCurrent("11111111", "0101800001",
                                                                      current));
    EXPECT_EQ(current.dabarsel, 2);

    const std::filesystem::path folder = m_folder.Path() / "ud";
    std::filesystem::create_directory(folder);
    m_messages.Expect("Filen er dannet");
    // The answers are used in the order the dialogs appear: first the reporting company, then the
    // folder. Entry 0 is Alfa, hence 11111111 in the file name, followed by the clock's 2024-05-02
    // 08:09:10 as 20240502080910 and six zeros.
    wxTEST_DIALOG(view->WriteDabFile(), wxExpectModal<CIndberetterSeNrDlg>(0),
                  CMappeSvar(folder.string()));
    EXPECT_TRUE(
        std::filesystem::exists(folder / "DAB.11111111.20240502080910000000.txt"));

    // A scheme the table refuses is reported, and the list keeps showing the stored one.
    testsupport::FailOn(m_app.GetDatabase()->GetDatabase(), "Medarbejdere", "UPDATE");
    m_messages.Expect("Tabellen Medarbejdere kunne ikke skrives");
    view->SetOrdning(0);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(list->GetItemText(0, 5).utf8_string(), "Frivillig");
}

TEST_F(DABarselViewTest, WithoutQuarterTheFileButtonIsDisabled)
{
    m_app.OpenView(18);
    auto* view = dynamic_cast<CDABarselView*>(m_app.IsViewOpen(18));
    ASSERT_NE(view, nullptr);
    // Beta is preselected, so it has to be cleared to reach the state without quarters.
    view->GetCompanies()->DeselectAll();
    view->OnCompaniesChanged();
    EXPECT_EQ(view->GetQuarters()->GetCount(), 0u);
    auto* button = wxWindow::FindWindowById(CDABarselView::ID_EKSPORTER, view);
    ASSERT_NE(button, nullptr);
    // The button gets its state from update events, which normally arrive in idle time. They are
    // sent here at once, and to the child windows too.
    view->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(button->IsEnabled());
}

} // namespace
