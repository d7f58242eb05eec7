/*
 * Takes the password dialog through a whole cycle on a started database: protect it, prove that
 * the password is needed, then remove it. Input goes straight to the controls and handlers, so the
 * dialog is never shown and no focus is needed. After each step the state of the OK button or of
 * the edits shows which input the dialog accepts, and Gem then carries the choice over to the
 * database and m_settings.
 */
#include "ui/WxTesting.h"

#include "app/CLoenAppCore.h"
#include "data/CSettings.h"
#include "app/ui/CSikkerhedDlg.h"
#include "common/DbTest.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace
{

using D = CSikkerhedDlg;

class SikkerhedDlgTest : public testsupport::StartetDbTest
{
protected:
    template <class T>
    T* Ctrl(D& dlg, int id)
    {
        return dynamic_cast<T*>(dlg.FindWindow(id));
    }
    /// Types a text as the user would: the edit's change handler runs.
    void Type(D& dlg, int id, const char* text)
    {
        Ctrl<wxTextCtrl>(dlg, id)->SetValue(wxString::FromUTF8(text));
    }
    // SetValue on a checkbox sends no event, unlike the text edits, so the handler is called by
    // hand after the new state is in place.
    void Click(D& dlg, bool beskyt)
    {
        Ctrl<wxCheckBox>(dlg, D::ID_BESKYT)->SetValue(beskyt);
        wxCommandEvent e(wxEVT_CHECKBOX, D::ID_BESKYT);
        dlg.OnBeskyt(e);
    }
    bool OkEnabled(D& dlg) { return dlg.FindWindow(wxID_OK)->IsEnabled(); }

    CSettings m_settings;
    int m_saved = 0;
};

TEST_F(SikkerhedDlgTest, SetThroughTheDialogAndRemoveAgain)
{
    {
        D dlg(m_db, m_settings, [this] { ++m_saved; });
        EXPECT_FALSE(Ctrl<wxTextCtrl>(dlg, D::ID_KODEORD)->IsEnabled());
        Click(dlg, true);
        EXPECT_FALSE(OkEnabled(dlg));
        // The two edits agree here, so it is the 15 characters alone that keep OK disabled.
        Type(dlg, D::ID_NYT_KODEORD, "123456789012345");
        Type(dlg, D::ID_GENTAG, "123456789012345");
        EXPECT_FALSE(OkEnabled(dlg));
        Type(dlg, D::ID_NYT_KODEORD, "Hemmelig1");
        // Differs from the new password only in its first letter, h against H: the comparison is
        // case-sensitive.
        Type(dlg, D::ID_GENTAG, "hemmelig1");
        EXPECT_FALSE(OkEnabled(dlg));
        Type(dlg, D::ID_GENTAG, "Hemmelig1");
        EXPECT_TRUE(OkEnabled(dlg));
        ASSERT_TRUE(dlg.Gem());
    }
    EXPECT_EQ(m_settings.sDbKodeord, "Hemmelig1");
    EXPECT_EQ(m_saved, 1);
    // The database now wants the password.
    CLoenDatabase check;
    EXPECT_ANY_THROW(check.Open(m_db.GetName(), false, ""));
    EXPECT_NO_THROW(check.Open(m_db.GetName(), false, "Hemmelig1"));
    check.CloseAll();

    D dlg(m_db, m_settings, [this] { ++m_saved; });
    EXPECT_TRUE(Ctrl<wxCheckBox>(dlg, D::ID_BESKYT)->GetValue());
    // The box stays locked until the current password is typed: "forkert" opens nothing,
    // "Hemmelig1" unlocks it.
    EXPECT_FALSE(Ctrl<wxCheckBox>(dlg, D::ID_BESKYT)->IsEnabled());
    Type(dlg, D::ID_KODEORD, "forkert");
    EXPECT_FALSE(Ctrl<wxTextCtrl>(dlg, D::ID_NYT_KODEORD)->IsEnabled());
    Type(dlg, D::ID_KODEORD, "Hemmelig1");
    EXPECT_TRUE(Ctrl<wxCheckBox>(dlg, D::ID_BESKYT)->IsEnabled());
    Click(dlg, false);
    EXPECT_TRUE(OkEnabled(dlg));
    ASSERT_TRUE(dlg.Gem());
    EXPECT_EQ(m_settings.sDbKodeord, "");
    EXPECT_NO_THROW(check.Open(m_db.GetName(), false, ""));
}

} // namespace
