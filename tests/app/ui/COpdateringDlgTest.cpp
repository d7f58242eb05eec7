/*
 * Runs the two windows of CWxOpdateringVisning without a user. For the question, an expectation
 * object passed to wxTEST_DIALOG inspects the dialog from inside the modal call and returns a
 * button id, which Spoerg must turn into a bool. The progress window is modeless, so its test
 * reads it directly between calls and follows one window from the first line of text until it is
 * destroyed.
 */
#include "ui/WxTesting.h"

#include "app/ui/COpdateringDlg.h"
#include "common/TestSupport.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

/// Checks what dialog 203 shows, then answers it.
template <>
class wxExpectModal<CNyOpdateringDlg> : public wxExpectModalBase<CNyOpdateringDlg>
{
public:
    explicit wxExpectModal(int answer) : m_answer(answer) {}

protected:
    int OnInvoked(CNyOpdateringDlg* dlg) const override
    {
        // The test hook answers before the dialog is shown, so the init event that would normally
        // load the controls never comes. Without this call the news edit could not be checked.
        dlg->TransferDataToWindow();
        auto* nyheder = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(CNyOpdateringDlg::ID_NYHEDER));
        EXPECT_TRUE(nyheder && !nyheder->IsEditable() && nyheder->IsMultiLine());
        // A failed EXPECT_TRUE does not stop the function, so a missing edit must not be
        // dereferenced.
        if (nyheder)
        {
            EXPECT_EQ(nyheder->GetValue().utf8_string(), "Nye satser\nFerieloven ændret\n");
        }
        EXPECT_EQ(dlg->GetTitle(), "Ny opdatering");
        EXPECT_EQ(dlg->FindWindow(wxID_OK)->GetLabel(), "&Ja");
        EXPECT_EQ(dlg->FindWindow(wxID_CANCEL)->GetLabel(), "&Nej");
        return m_answer;
    }

private:
    int m_answer;
};

namespace
{

class OpdateringDlgTest : public testsupport::ProgramFolderTest
{
};

TEST_F(OpdateringDlgTest, TheQuestionShowsTheNewsAndOnlyJaMeansYes)
{
    CWxOpdateringVisning visning;
    bool svar = false;
    wxTEST_DIALOG(svar = visning.Spoerg("Nye satser\nFerieloven ændret\n"),
                  wxExpectModal<CNyOpdateringDlg>(wxID_OK));
    EXPECT_TRUE(svar);
    wxTEST_DIALOG(svar = visning.Spoerg("Nye satser\nFerieloven ændret\n"),
                  wxExpectModal<CNyOpdateringDlg>(wxID_CANCEL));
    EXPECT_FALSE(svar);
}

TEST_F(OpdateringDlgTest, TheProgressWindowNamesEachFileAndCloses)
{
    CWxOpdateringVisning visning;
    EXPECT_EQ(visning.Fremskridt(), nullptr);
    visning.VisFremskridt("Henter fil 1 af 2: satser.dat");
    COpdateringHentesDlg* vindue = visning.Fremskridt();
    ASSERT_NE(vindue, nullptr);
    EXPECT_TRUE(vindue->IsShown());
    EXPECT_FALSE(vindue->IsModal());
    EXPECT_EQ(vindue->GetTitle(), "Opdatering hentes");
    auto linje = [&] { return vindue->FindWindow(COpdateringHentesDlg::ID_TEKST)->GetLabel(); };
    EXPECT_EQ(linje(), "Henter fil 1 af 2: satser.dat");
    visning.VisFremskridt("Henter fil 2 af 2: laesmig.txt");
    EXPECT_EQ(visning.Fremskridt(), vindue); // the same window, a new line
    EXPECT_EQ(linje(), "Henter fil 2 af 2: laesmig.txt");
    visning.LukFremskridt();
    EXPECT_EQ(visning.Fremskridt(), nullptr);
    // A top-level window is deleted in idle time, not inside Destroy. Without this round the
    // search by id below could still find the old text control.
    wxTheApp->ProcessIdle(); // pending destruction
    EXPECT_EQ(wxWindow::FindWindowById(COpdateringHentesDlg::ID_TEKST), nullptr);
}

} // namespace
