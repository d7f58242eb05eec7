/*
 * Checks that the company details dialog shows a stored company, reacts to what is typed and
 * writes the result back on OK. The tests start from the company made by NytFirma, open the dialog
 * by its SE number and look up controls by their ids. Modal runs pass a lambda that plays the
 * user, after which the row is read back through CVirksomhedsdataTabel. The last test adds a
 * second database connection to change the same row while the dialog is open.
 */
#include "ui/WxTesting.h"

#include "../CompanyDbTest.h"
#include "data/CSettings.h"
#include "companies/CFirmaListe.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/ui/CFirmaOplysningerDlg.h"
#include "companies/ui/FirmaDlgExpect.h"
#include "platform/db/Aendring.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

class CFirmaOplysningerDlgTest : public CompanyDbTest
{
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        BringUpTables();
    }
    // Gives null when the id is unknown or the control is of another type. The callers use the
    // result without a check, so a wrong id stops the test with a crash instead of a failed
    // expectation.
    template <class T>
    static T* Ctrl(wxWindow& dlg, int id)
    {
        return dynamic_cast<T*>(dlg.FindWindow(id));
    }
    // SetValue sends a text event as typing does, and that lets the dialog react, for instance by
    // filling in the town. ChangeValue would change the text without the event.
    static void SetText(wxWindow& dlg, int id, const char* text)
    {
        Ctrl<wxTextCtrl>(dlg, id)->SetValue(wxString::FromUTF8(text));
    }
    static std::string Text(wxWindow& dlg, int id)
    {
        return Ctrl<wxTextCtrl>(dlg, id)->GetValue().utf8_string();
    }

    CSettings m_settings;
};

TEST_F(CFirmaOplysningerDlgTest, FillsTheControlsAndStoresTheFields)
{
    CFirmaListe(&m_db).NytFirma();
    CFirmaOplysningerDlg dlg(&m_db, &m_settings, "00000000");
    const auto fill = [](CFirmaOplysningerDlg& d) {
        using D = CFirmaOplysningerDlg;
        EXPECT_EQ(Text(d, D::ID_SE_NR), "00 00 00 00");
        EXPECT_EQ(Text(d, D::ID_NAVN), "Nyt firma 1");
        EXPECT_TRUE(Ctrl<wxCheckBox>(d, D::ID_CVR_SOM_SE)->GetValue());
        // While the box is ticked the CVR number follows the SE number, so its own field is
        // locked.
        EXPECT_FALSE(Ctrl<wxTextCtrl>(d, D::ID_CVR_NR)->IsEnabled());
        auto* ordning = Ctrl<wxChoice>(d, D::ID_ORDNING);
        EXPECT_EQ(ordning->GetCount(), 19u);
        EXPECT_EQ(ordning->GetSelection(), 0);
        // The company gets a new number here, so the row must be read back under 12345678 and no
        // longer under 00000000.
        SetText(d, D::ID_SE_NR, "12 34 56 78");
        // Typing a code fills the town.
        SetText(d, D::ID_POSTNR, "1620");
        EXPECT_EQ(Text(d, D::ID_BY), "København V");
        SetText(d, D::ID_BANK_POSTNR, "1900");
        EXPECT_EQ(Text(d, D::ID_BANK_BY), "Frederiksberg C");
        Ctrl<wxComboBox>(d, D::ID_MO_KODE)->SetSelection(1);
        ordning->SetSelection(1);
    };
    // The test number fails the modulus-11 check: the user confirms it.
    m_messages.Expect("SE-nummeret 12345678 opfylder ikke modulus 11", platform::ui::Answer::Yes);
    int rc = 0;
    wxTEST_DIALOG(rc = dlg.ShowModal(), wxExpectModal<CFirmaOplysningerDlg>(fill));
    EXPECT_EQ(rc, wxID_OK);
    CVirksomhedsdataTabel t(&m_db);
    CFirmaData f;
    ASSERT_TRUE(t.ReadBySeNr("12345678", &f));
    // The code and the town are two controls but one stored field, joined by a space: 1620 and
    // København V become "1620 København V".
    EXPECT_EQ(f.postnr_by, "1620 København V");
    EXPECT_EQ(f.bank_by, "1900 Frederiksberg C");
    EXPECT_EQ(f.mo_kode, "2401");
    // Both holiday pay values come from picking entry 1 of the ordning choice; one selection sets
    // more than one field.
    EXPECT_EQ(f.feriepengeUdbetaler, "egen");
    EXPECT_TRUE(f.feriekort);
    EXPECT_EQ(f.regnr, "0000");
}

TEST_F(CFirmaOplysningerDlgTest, TheSameAsSeBoxCopiesTheNumber)
{
    CFirmaListe(&m_db).NytFirma();
    CFirmaOplysningerDlg dlg(&m_db, &m_settings, "00000000");
    // This dialog is never run modally, so nothing fills its controls unless the test asks for it.
    dlg.TransferDataToWindow();
    using D = CFirmaOplysningerDlg;
    auto* box = Ctrl<wxCheckBox>(dlg, D::ID_CVR_SOM_SE);
    box->SetValue(false);
    wxCommandEvent click(wxEVT_CHECKBOX, D::ID_CVR_SOM_SE);
    click.SetEventObject(box);
    // SetValue on a check box sends no event, so the click is delivered by hand. The same event
    // object serves both clicks and carries no ticked state, which means the handler has to go by
    // the box itself.
    box->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(Ctrl<wxTextCtrl>(dlg, D::ID_CVR_NR)->IsEnabled());
    // Typed while the box is unticked, so the match checked below comes from ticking the box again
    // and not from this edit.
    SetText(dlg, D::ID_SE_NR, "11 22 33 44");
    box->SetValue(true);
    box->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(Ctrl<wxTextCtrl>(dlg, D::ID_CVR_NR)->IsEnabled());
    EXPECT_EQ(Text(dlg, D::ID_CVR_NR), "11 22 33 44");
}

TEST_F(CFirmaOplysningerDlgTest, TheNameTakesNoMoreThanItsColumnStores)
{
    CFirmaListe(&m_db).NytFirma();
    CFirmaOplysningerDlg dlg(&m_db, &m_settings, "00000000");
    const auto type60 = [](CFirmaOplysningerDlg& d) {
        auto* navn = Ctrl<wxTextCtrl>(d, CFirmaOplysningerDlg::ID_NAVN);
        navn->Clear();
        // Typed one key at a time: the field stops taking them at the column's size.
        for (int i = 0; i < 60; ++i)
            navn->WriteText("N");
        // Ten of the 60 characters are dropped as they are typed; the stored name below is the
        // same 50, so nothing is cut off later on the way to the table.
        EXPECT_EQ(navn->GetValue().length(), 50u);
        SetText(d, CFirmaOplysningerDlg::ID_SE_NR, "12 34 56 78");
    };
    m_messages.Expect("SE-nummeret 12345678 opfylder ikke modulus 11", platform::ui::Answer::Yes);
    int rc = 0;
    wxTEST_DIALOG(rc = dlg.ShowModal(), wxExpectModal<CFirmaOplysningerDlg>(type60));
    EXPECT_EQ(rc, wxID_OK);
    CFirmaData f;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr("12345678", &f));
    EXPECT_EQ(f.navn, std::string(50, 'N'));
}

TEST_F(CFirmaOplysningerDlgTest, OpeningACompanyWhoseStoredNumberFailsModulus11WarnsOnce)
{
    CFirmaListe(&m_db).NytFirma();
    // There is no where clause, so each row in the table gets this number. A test that adds a
    // second company must narrow the update.
    Exec("update Virksomhedsdata set se_nr = '12345678', cvr_nr = '12345678'");
    CFirmaOplysningerDlg dlg(&m_db, &m_settings, "12345678");
    // The warning on opening shows the number in pairs, 12 34 56 78, while the question asked on
    // OK in the tests above shows it unspaced. The expected text tells the two apart.
    m_messages.Expect("SE-nummeret 12 34 56 78 opfylder ikke modulus 11");
    int rc = 0;
    // The number stays as it is: OK asks nothing more.
    wxTEST_DIALOG(rc = dlg.ShowModal(), wxExpectModal<CFirmaOplysningerDlg>(
                                            [](CFirmaOplysningerDlg& d) { d.TransferDataToWindow(); }));
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 1u);
}

// OK refused for a field another workstation changed too keeps every field the user typed on
// screen, shows what the other stored in the fields the user left, and OK again stores it.
TEST_F(CFirmaOplysningerDlgTest, ARefusedOkKeepsTheTypingOnScreen)
{
    CFirmaListe(&m_db).NytFirma();
    // This number passes modulus 11, so no warning mixes with the conflict message. With the usual
    // CVR weights 2, 7, 6, 5, 4, 3, 2, 1 the sum is 110, which is 10 times 11.
    Exec("update Virksomhedsdata set se_nr = '12345674', cvr_nr = '12345674'");
    CLoenDatabase anden;
    // A second connection to the same database file plays the other workstation, so its write
    // bypasses the dialog and m_db.
    anden.Open(m_db.GetName(), false, "");
    CFirmaOplysningerDlg dlg(&m_db, &m_settings, "12345674");
    using D = CFirmaOplysningerDlg;
    m_messages.Expect("Telefon: du har skrevet \"87654321\"; gemt er nu \"11223344\"");
    int rc = 0;
    wxTEST_DIALOG(rc = dlg.ShowModal(), wxExpectModal<CFirmaOplysningerDlg>([&](D& d) {
                      SetText(d, D::ID_NAVN, "Bageren");
                      SetText(d, D::ID_TELEFON, "87654321");
                      {
                          const platform::db::CAendring andenStation(
                              "den anden arbejdsstation", platform::db::kUdenSkaerm);
                          // telefon collides with what the user typed, while adresse1 is a field
                          // the user left alone. The write must come after the dialog has read the
                          // row, or there would be no conflict to find.
                          anden.GetDatabase().Execute(
                              "update Virksomhedsdata set telefon = '11223344', "
                              "adresse1 = 'Havnen 2'");
                      }
                      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                      // This first OK is the refused one. The modal run then ends with the second
                      // OK, which stores the row.
                      d.OnOk(ok);
                      EXPECT_EQ(Text(d, D::ID_NAVN), "Bageren");
                      EXPECT_EQ(Text(d, D::ID_TELEFON), "87654321");
                      EXPECT_EQ(Text(d, D::ID_ADRESSE1), "Havnen 2");
                  }));
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_TRUE(m_messages.AllShown());
    CFirmaData f;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr("12345674", &f));
    // The stored row combines both sides: the user's name and phone number, and the other
    // workstation's address.
    EXPECT_EQ(f.navn, "Bageren");
    EXPECT_EQ(f.telefon, "87654321");
    EXPECT_EQ(f.adresse1, "Havnen 2");
}
