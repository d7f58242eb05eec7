// Typing through the X server: run alone on the display (RUN_SERIAL), so that no other
// test's window takes the keys.
#include "ui/WxTesting.h"

#include "app/ui/CSikkerhedDlg.h"
#include "common/DbTest.h"
#include "data/CSettings.h"

#include <functional>
#include <string>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace
{

using D = CSikkerhedDlg;

/// The security dialog shown on the display, its passwords typed key by key as the user does.
class SikkerhedDlgSerialTest : public testsupport::StartetDbTest
{
protected:
    wxTextCtrl* Edit(D& dlg, int id) { return dynamic_cast<wxTextCtrl*>(dlg.FindWindow(id)); }

    /// Handles the X server's events until done holds (or a generous number of rounds
    /// passed, so that a failing test ends).
    static bool Until(const std::function<bool()>& done)
    {
        for (int i = 0; i < 400 && !done(); ++i)
        {
            wxYield();
            wxMilliSleep(5);
        }
        return done();
    }

    /// Handles what the X server sends for a short while: a click or key has arrived.
    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            wxYield();
            wxMilliSleep(5);
        }
    }

    /// Shows the dialog in front, with the pointer over it: no window manager gives it the
    /// keyboard otherwise.
    void Show(D& dlg)
    {
        dlg.Show();
        dlg.Raise();
        Until([&] { return dlg.IsShownOnScreen(); });
        const wxRect r = dlg.GetScreenRect();
        m_sim.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + 4);
        Settle();
    }

    /// Types text key by key into the edit that has the focus, which must be id.
    void TypeInto(D& dlg, int id, const std::string& text)
    {
        wxTextCtrl* edit = Edit(dlg, id);
        ASSERT_EQ(wxWindow::FindFocus(), edit);
        const wxString before = edit->GetValue();
        m_sim.Text(text.c_str());
        EXPECT_TRUE(Until([&] { return edit->GetValue() == before + text; }))
            << "typed " << text << ", the edit holds " << edit->GetValue().utf8_string();
    }

    void Tab()
    {
        m_sim.Char(WXK_TAB);
        Settle();
    }

    bool OkEnabled(D& dlg) { return dlg.FindWindow(wxID_OK)->IsEnabled(); }

    void ExpectPassword(const std::string& password)
    {
        CLoenDatabase check;
        EXPECT_ANY_THROW(check.Open(m_db.GetName(), false, ""));
        EXPECT_NO_THROW(check.Open(m_db.GetName(), false, password));
        check.CloseAll();
    }

    wxUIActionSimulator m_sim;
    CSettings m_settings;
    int m_saved = 0;
};

TEST_F(SikkerhedDlgSerialTest, PasswordsTypedKeyByKeyAreSetAndChanged)
{
    // The longest password OK takes, typed in the new-password edit and its repeat.
    const std::string first = "Hemmelig2025xy";
    {
        D dlg(m_db, m_settings, [this] { ++m_saved; });
        Show(dlg);
        // The protect box clicked: the focus goes to the new-password edit.
        const wxRect box = dlg.FindWindow(D::ID_BESKYT)->GetScreenRect();
        m_sim.MouseMove(box.GetLeft() + 6, box.GetTop() + box.GetHeight() / 2);
        m_sim.MouseClick();
        ASSERT_TRUE(Until([&] {
            return dynamic_cast<wxCheckBox*>(dlg.FindWindow(D::ID_BESKYT))->GetValue();
        }));
        Settle();
        TypeInto(dlg, D::ID_NYT_KODEORD, first);
        EXPECT_FALSE(OkEnabled(dlg));
        Tab();
        TypeInto(dlg, D::ID_GENTAG, first);
        EXPECT_TRUE(OkEnabled(dlg));
        ASSERT_TRUE(dlg.Gem());
    }
    EXPECT_EQ(m_settings.sDbKodeord, first);
    EXPECT_EQ(m_saved, 1);
    ExpectPassword(first);

    // Changed: the dialog opens in the current-password edit; that password, then the new
    // one twice.
    const std::string second = "Andet42";
    D dlg(m_db, m_settings, [this] { ++m_saved; });
    Show(dlg);
    TypeInto(dlg, D::ID_KODEORD, first);
    EXPECT_TRUE(Edit(dlg, D::ID_NYT_KODEORD)->IsEnabled());
    Tab();
    TypeInto(dlg, D::ID_NYT_KODEORD, second);
    Tab();
    TypeInto(dlg, D::ID_GENTAG, second);
    EXPECT_TRUE(OkEnabled(dlg));
    ASSERT_TRUE(dlg.Gem());
    EXPECT_EQ(m_settings.sDbKodeord, second);
    ExpectPassword(second);
}

} // namespace
