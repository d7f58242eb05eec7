/*
 * Drives the rates dialog, the options dialog and the About box against an application with the
 * company list and the pay view open. Most tests build a dialog on the main frame without showing
 * it, call TransferDataToWindow to fill it, change controls and then store through
 * TransferDataFromWindow or the OK button. Results are read from the settings in memory, the
 * presence of settings.dat and whether view 4 is still open. The menu test instead runs commands
 * and lets the wxExpectModal specialisations answer the modal dialogs.
 */
#include "ui/WxTesting.h"

#include "data/CSettingsExtraTabel.h"
#include "app/ui/AppFixture.h"
#include "app/ui/CAboutDlg.h"
#include "data/Maker.h"
#include "data/ui/CHyperLink.h"
#include "app/ui/COpsaetningDlg.h"
#include "app/ui/CSatserDlg.h"
#include "data/ui/CommandIds.h"
#include "ui/Brugerhaendelser.h"

#include <filesystem>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

/// Answers a dialog with a fixed id once it has filled its controls.
template <class TDlg>
class CAnswerDialog : public wxExpectModalBase<TDlg, CAnswerDialog<TDlg>>
{
public:
    explicit CAnswerDialog(int id) : m_id(id) {}

protected:
    // wxWidgets calls this in place of showing the dialog, and the returned id becomes the result
    // of ShowModal. Since the dialog never appears, its controls would stay unfilled without the
    // explicit transfer.
    int OnInvoked(TDlg* dlg) const override
    {
        dlg->TransferDataToWindow();
        return m_id;
    }

private:
    int m_id;
};

// wxTEST_DIALOG expectations are written as wxExpectModal<dialog type>, so each dialog needs its
// own specialisation. These stand outside the unnamed namespace because they specialise a global
// wxWidgets template. The inherited constructor takes the id to answer with.
template <>
class wxExpectModal<CSatserDlg> : public CAnswerDialog<CSatserDlg>
{
    using CAnswerDialog::CAnswerDialog;
};

template <>
class wxExpectModal<CAboutDlg> : public CAnswerDialog<CAboutDlg>
{
    using CAnswerDialog::CAnswerDialog;
};

template <>
class wxExpectModal<COpsaetningDlg> : public CAnswerDialog<COpsaetningDlg>
{
    using CAnswerDialog::CAnswerDialog;
};

namespace
{

class GeneralDialogsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AddCompany("11111111", "Bager Ørn");
        // The pay view closes itself in a company without employees.
        AddEmployee("11111111", "0101011234", false);
        m_app.GetActiveDoc()->SetSeNr("11111111");
        m_app.OpenView(1);
        m_app.OpenView(4);
    }

    void SetKey(const char* key, const char* value)
    {
        CSettingsExtraTabel(m_app.GetDatabase()).SetValue(key, value);
    }

    std::string Key(const char* key)
    {
        std::string value;
        EXPECT_TRUE(CSettingsExtraTabel(m_app.GetDatabase()).GetValue(key, value)) << key;
        return value;
    }

    // Calls the field's kill-focus handling directly, so the result does not depend on which
    // window the desktop has given focus.
    static void LeaveField(wxTextCtrl* edit)
    {
        wxFocusEvent event(wxEVT_KILL_FOCUS, edit->GetId());
        event.SetEventObject(edit);
        edit->GetEventHandler()->ProcessEvent(event);
    }

    // The file stays once it is written, so a check that nothing was saved must come before the
    // first successful save in a test.
    bool SettingsWritten() const { return std::filesystem::exists(m_folder.File("settings.dat")); }
};

TEST_F(GeneralDialogsTest, RateIsNormalisedStoredAndClosesThePayView)
{
    CSatserDlg dlg(m_frame);
    dlg.TransferDataToWindow();
    EXPECT_TRUE(dlg.UsesDatePicker());
    wxTextCtrl* sats = dlg.GetRateCtrl(opsaetning::kSatsF20);
    EXPECT_EQ(sats->GetValue().utf8_string(), "3,81");
    sats->ChangeValue("3,8");
    LeaveField(sats);
    EXPECT_EQ(sats->GetValue().utf8_string(), "3,80");
    wxTextCtrl* gammel = dlg.GetRateCtrl(opsaetning::kSatsF20Gl);
    // A dot stands only before three digits: "12.5" is no rate and stays as typed.
    gammel->ChangeValue("12.5");
    // The expected message is registered before the step that triggers it.
    m_messages.Expect("\"12.5\" er ikke et beløb.");
    LeaveField(gammel);
    Pump();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(gammel->GetValue().utf8_string(), "12.5");
    // A valid amount replaces the refused text, so that the transfer below can succeed.
    gammel->ChangeValue("3,79");

    EXPECT_TRUE(dlg.TransferDataFromWindow());
    Pump();
    EXPECT_DOUBLE_EQ(m_app.GetSettings().sats_f_20, 3.8);
    EXPECT_TRUE(SettingsWritten());
    EXPECT_FALSE(m_app.IsViewOpen(4));
}

TEST_F(GeneralDialogsTest, APercentageAbove100IsRefusedAsTheImportRefusesIt)
{
    // Holiday pay, S&H and AM-bidrag are percentages of 0 to 100, as the import from
    // Kestrup takes them; the mileage rates take any amount from 0.
    CSatserDlg dlg(m_frame);
    dlg.TransferDataToWindow();
    const struct
    {
        opsaetning::Sats sats;
        const char* navn;
    } procenter[] = {{opsaetning::kFeriepengePct, "Feriepenge procent"},
                     {opsaetning::kShPct, "Søgnehelligdags procent"},
                     {opsaetning::kAmbPct, "Arbejdsmarkedsbidrags procent"}};
    for (const auto& p : procenter)
    {
        SCOPED_TRACE(p.navn);
        wxTextCtrl* felt = dlg.GetRateCtrl(p.sats);
        // The original text is put back at the end of each round, so each OK meets just one
        // percentage out of range.
        const wxString foer = felt->GetValue();
        felt->ChangeValue("150,5");
        m_messages.Expect(std::string(p.navn) + ": 150,5 % er uden for det tilladte.\n\n"
                          "Procenten skal ligge mellem 0 og 100.");
        Click(dlg.FindWindow(wxID_OK));
        Pump();
        EXPECT_TRUE(m_messages.AllShown());
        felt->ChangeValue(foer);
    }
    // The same 150 that was refused as a percentage is accepted as a mileage rate. This OK also
    // stores the restored percentages, hence holiday pay is still 12.5 below.
    dlg.GetRateCtrl(opsaetning::kSatsF20)->ChangeValue("150,00");
    Click(dlg.FindWindow(wxID_OK));
    Pump();
    EXPECT_DOUBLE_EQ(m_app.GetSettings().sats_f_20, 150.0);
    EXPECT_DOUBLE_EQ(m_app.GetSettings().feriepenge_pct, 12.5);
}

TEST_F(GeneralDialogsTest, UnchangedRatesSaveNothing)
{
    CSatserDlg dlg(m_frame);
    dlg.TransferDataToWindow();
    // Returns true although nothing is stored: unchanged rates count as success, and the pay view
    // stays open.
    EXPECT_TRUE(dlg.TransferDataFromWindow());
    Pump();
    EXPECT_FALSE(SettingsWritten());
    EXPECT_TRUE(m_app.IsViewOpen(4));
}

TEST_F(GeneralDialogsTest, PlainDateField)
{
    // The key is set before the dialog is built, which then offers a text field instead of the
    // picker.
    SetKey("EXTRA_NO_DATEPICKER", "1");
    CSatserDlg dlg(m_frame);
    dlg.TransferDataToWindow();
    EXPECT_FALSE(dlg.UsesDatePicker());
    EXPECT_EQ(dlg.GetDateEdit()->GetValue().utf8_string(), "01-01-2025");

    // February has no 31st, so the transfer fails and no file is written.
    dlg.GetDateEdit()->ChangeValue("31/2/2025");
    m_messages.Expect("Fejl i dato");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    EXPECT_FALSE(SettingsWritten());

    // The day comes first: 1/2/2025 is 1 February, so the month is 2. Slashes are accepted
    // although the field shows dashes.
    dlg.GetDateEdit()->ChangeValue("1/2/2025");
    EXPECT_TRUE(dlg.TransferDataFromWindow());
    EXPECT_EQ(m_app.GetSettings().satser_fra.GetMonth(), 2);
    EXPECT_TRUE(SettingsWritten());
}

TEST_F(GeneralDialogsTest, OptionsWithMissingKeys)
{
    COpsaetningDlg dlg(m_frame);
    dlg.TransferDataToWindow();
    // The cast is unchecked, so the id passed must belong to a check box in this dialog.
    const auto box = [&](int id) { return static_cast<wxCheckBox*>(dlg.FindWindow(id)); };
    EXPECT_FALSE(box(COpsaetningDlg::ID_INGEN_DATOVAELGER)->GetValue());
    // The two missing keys have opposite defaults: the date picker box starts empty, this one
    // ticked.
    EXPECT_TRUE(box(COpsaetningDlg::ID_TILBAGETRAEKNING_210_211)->GetValue());
    EXPECT_TRUE(dlg.TransferDataFromWindow());
    // Boxes left as shown write no key: another workstation's choice is not overwritten.
    for (const char* key : {"EXTRA_NO_DATEPICKER", "EXTRA_WITHDRAW_210_211"})
    {
        std::string value;
        EXPECT_FALSE(CSettingsExtraTabel(m_app.GetDatabase()).GetValue(key, value)) << key;
    }
    EXPECT_FALSE(SettingsWritten());

    // Asking before saving in the pay view changes how it works: it starts afresh.
    box(COpsaetningDlg::ID_SPOERG_GEM)->SetValue(!m_app.GetSettings().bSpoergGem);
    EXPECT_TRUE(dlg.TransferDataFromWindow());
    Pump();
    EXPECT_TRUE(SettingsWritten());
    EXPECT_FALSE(m_app.IsViewOpen(4));
    EXPECT_TRUE(m_app.IsViewOpen(1));
}

TEST_F(GeneralDialogsTest, MenuRunsTheRegisteredDialogs)
{
    // The expectation fails if the command does not bring up a dialog of the named type, which
    // ties each menu id to its dialog.
    wxTEST_DIALOG(Command(ID_GENERELLE_SATSER), wxExpectModal<CSatserDlg>(wxID_CANCEL));
    wxTEST_DIALOG(Command(ID_GENEREL), wxExpectModal<COpsaetningDlg>(wxID_CANCEL));
    wxTEST_DIALOG(Command(wxID_ABOUT), wxExpectModal<CAboutDlg>(wxID_OK));
    EXPECT_FALSE(SettingsWritten());
}

TEST_F(GeneralDialogsTest, AboutBoxLinksAreTheSharedLinkControl)
{
    CAboutDlg dlg(m_frame);
    // The cast gives null both for a missing window and for another control type, so the
    // assertions below cover both cases before the pointers are used.
    auto* hjemmeside = dynamic_cast<CHyperLink*>(dlg.FindWindow(CAboutDlg::ID_HJEMMESIDE));
    auto* email = dynamic_cast<CHyperLink*>(dlg.FindWindow(CAboutDlg::ID_EMAIL));
    ASSERT_NE(hjemmeside, nullptr);
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(hjemmeside->GetLink(), maker::kWebAddress);
    // The link carries the mailto: prefix, while the label shows the bare address.
    EXPECT_EQ(email->GetLink(), std::string("mailto:") + maker::kSupportEmail);
    EXPECT_EQ(email->GetLabel().utf8_string(), maker::kSupportEmail);
}

} // namespace
