/*
 * Drives the payroll import dialog without showing it, and checks the formats it builds, the
 * records an import writes and what OK or cancel leaves behind. The fixture supplies numbered
 * formats, and its helpers set a control and then call the matching handler, because the setters
 * used here send no events. The import tests follow one order: new format, field count, field
 * kinds, file name, run. Results are read back from the dialog's formats, the database tables or
 * the application's settings. The last test instead reaches the dialog through a view's button and
 * a modal expectation.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "app/ui/CLoenView.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "payentry/CImportKoersel.h"
#include "payentry/ui/CImporterLoenDlg.h"

#include "platform/Text.h"

#include <filesystem>
#include <fstream>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

// Lets wxTEST_DIALOG answer this dialog: when ShowModal is called, OnInvoked runs in place of the
// modal loop and its return value becomes the result of ShowModal.
template <>
class wxExpectModal<CImporterLoenDlg> : public wxExpectModalBase<CImporterLoenDlg>
{
public:
    explicit wxExpectModal(int answer) : m_answer(answer) {}

protected:
    int OnInvoked(CImporterLoenDlg* dlg) const override
    {
        // The dialog is never really shown, so the transfer that normally comes with showing it
        // must be made by hand before a format is added.
        dlg->TransferDataToWindow();
        dlg->OnNytFormat();
        // No OK button is pressed either, so the transfer back is made here. With wxID_CANCEL the
        // new format exists in the dialog but is not transferred.
        if (m_answer == wxID_OK)
            dlg->TransferDataFromWindow();
        return m_answer;
    }

private:
    int m_answer;
};

namespace
{

/// Never asked: the tests' files match the employees' periods.
class CIngenPeriode : public IImportPeriode
{
public:
    std::optional<Loenperiode> VaelgPeriode(const std::string&, const std::vector<std::string>&,
                                            const Loenperiode&, const Loenperiode&) override
    {
        // ADD_FAILURE marks the test as failed without leaving the function, so a value must still
        // be returned.
        ADD_FAILURE() << "new period asked for";
        return std::nullopt;
    }
};

class ImporterLoenDlgTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The application object outlives each test, and so do its settings' formats.
        m_app.GetSettings().importLoenFormater.clear();
        AddCompany("11111111", "Firma A");
    }
    // Each call refills m_input, so a test can build several dialogs in turn. {1, 3} gives "Format
    // 1" and "Format 3"; the default gives a dialog with no formats.
    std::unique_ptr<CImporterLoenDlg> Dialog(const std::vector<int>& numre = {})
    {
        m_input.clear();
        for (int nr : numre)
        {
            auto format = std::make_unique<CImportLoenSettings>();
            format->iFormatNr = nr;
            format->sFormatNavn = "Format " + std::to_string(nr);
            m_input.push_back(std::move(format));
        }
        auto dlg = std::make_unique<CImporterLoenDlg>(m_app.GetDatabase(), m_app.GetSettings(),
                                                      m_input, m_output, m_periode);
        dlg->TransferDataToWindow();
        return dlg;
    }
    // Yields null when the id is missing or the control is not a T. Callers use the result
    // directly, so T must match the control's class.
    template <class T>
    static T* Find(wxWindow& dlg, int id)
    {
        return dynamic_cast<T*>(dlg.FindWindow(id));
    }
    static void SetCount(CImporterLoenDlg& dlg, int n)
    {
        // ChangeValue sends no text event, hence the direct call to the handler once the new count
        // is in place.
        Find<wxTextCtrl>(dlg, CImporterLoenDlg::ID_ANTAL)->ChangeValue(wxString::Format("%d", n));
        dlg.OnAntalFelter();
    }
    // field counts from 0 while the list shows it from 1, so field 3 is the line starting with
    // "4". The field is selected first because the later choices apply to the selected one.
    static void SetKind(CImporterLoenDlg& dlg, int field, int kind)
    {
        Find<wxListBox>(dlg, CImporterLoenDlg::ID_FELTER)->SetSelection(field);
        dlg.OnFieldSelected();
        // Entry 0 of the choice is "no value", stored as -1, so each kind sits one place further
        // down: kind 11 is entry 12.
        Find<wxChoice>(dlg, CImporterLoenDlg::ID_VAERDI)->SetSelection(kind + 1);
        dlg.OnVaerdiValgt();
        Find<wxChoice>(dlg, CImporterLoenDlg::ID_OMSLUT)->SetSelection(0);
        dlg.OnOmslutningValgt();
    }
    static std::vector<std::string> Lines(CImporterLoenDlg& dlg)
    {
        std::vector<std::string> lines;
        auto* list = Find<wxListBox>(dlg, CImporterLoenDlg::ID_FELTER);
        for (unsigned i = 0; i < list->GetCount(); ++i)
            lines.push_back(list->GetString(i).utf8_string());
        return lines;
    }

    // Handed to the dialogs by Dialog(). As fixture members they outlive the dialogs, which the
    // tests hold as locals.
    CSettingsListe<CImportLoenSettings> m_input;
    CSettingsListe<CImportLoenSettings> m_output;
    CIngenPeriode m_periode;
};

TEST_F(ImporterLoenDlgTest, NewFormatsGetTheSmallestFreeNumber)
{
    auto tom = Dialog();
    auto* format = Find<wxComboBox>(*tom, CImporterLoenDlg::ID_FORMAT);
    EXPECT_FALSE(format->IsEnabled());
    EXPECT_FALSE(Find<wxButton>(*tom, CImporterLoenDlg::ID_KOER)->IsEnabled());
    EXPECT_EQ(tom->GetCurrent(), nullptr);
    tom->OnNytFormat();
    ASSERT_EQ(tom->GetWorking().size(), 1u);
    EXPECT_EQ(tom->GetWorking()[0]->iFormatNr, 1);
    EXPECT_EQ(format->GetString(0).utf8_string(), "Nyt importformat");
    EXPECT_TRUE(format->IsEnabled());
    // The first company's SE number is taken the moment the format is shown.
    EXPECT_EQ(tom->GetCurrent()->sStandardSeNr, "11111111");

    // 1 and 3 are taken, so the gap at 2 is filled rather than continuing with 4. The new format
    // goes last in the list whatever its number.
    auto huller = Dialog({1, 3});
    huller->OnNytFormat();
    EXPECT_EQ(huller->GetWorking().back()->iFormatNr, 2);
    // The same numbers out of order: with 2 and 1 both taken the answer is 3, so the search must
    // not rely on a sorted list.
    auto omvendt = Dialog({2, 1});
    omvendt->OnNytFormat();
    EXPECT_EQ(omvendt->GetWorking().back()->iFormatNr, 3);
}

TEST_F(ImporterLoenDlgTest, LoweringAndRaisingTheFieldCountEmptiesTheFields)
{
    auto dlg = Dialog();
    dlg->OnNytFormat();
    SetCount(*dlg, 5);
    SetKind(*dlg, 3, 11);
    SetKind(*dlg, 4, 8);
    EXPECT_EQ(Lines(*dlg)[3], "4 Tillæg/fradrag: beløb");
    // Going down to 3 drops the fields at index 3 and 4. Going up to 5 again must create new ones
    // with value -1, not bring back kinds 11 and 8.
    SetCount(*dlg, 3);
    SetCount(*dlg, 5);
    EXPECT_EQ(Lines(*dlg)[3], "4 Ingen værdi / Spring over");
    EXPECT_EQ(Lines(*dlg)[4], "5 Ingen værdi / Spring over");
    EXPECT_EQ(dlg->GetCurrent()->felter[3]->iVaerdi, -1);
}

TEST_F(ImporterLoenDlgTest, AFormatSetUpInTheDialogImportsAFile)
{
    auto dlg = Dialog();
    dlg->OnNytFormat();
    SetCount(*dlg, 3);
    // The kinds follow the columns of the file below: 1 is the employee's number, 8 the text of
    // the line and 11 its amount.
    SetKind(*dlg, 0, 1);
    SetKind(*dlg, 1, 8);
    SetKind(*dlg, 2, 11);
    // An amount field shows the amount formats; the first is "1234,56".
    EXPECT_TRUE(Find<wxChoice>(*dlg, CImporterLoenDlg::ID_FORMATVALG)->IsShown());
    // The amount "1500,50" contains a comma, so the columns are split by semicolon. SetValue
    // raises no event, which is why the format's own flag is set as well.
    Find<wxRadioButton>(*dlg, CImporterLoenDlg::ID_SEMIKOLON)->SetValue(true);
    dlg->GetCurrent()->bKomma = false;
    const auto fil = m_folder.File("loen.txt");
    std::ofstream(fil, std::ios::binary) << platform::text::ToDos("0101801235;Bonus;1500,50\n").bytes;
    Find<wxTextCtrl>(*dlg, CImporterLoenDlg::ID_FIL)->ChangeValue(wxString::FromUTF8(fil.string()));

    // The expected message is registered first, since it is shown while OnKoerImport is still
    // running.
    m_messages.Expect("1 medarbejdere blev importeret");
    dlg->OnKoerImport();
    std::vector<CTillaegFradragData> linjer;
    ASSERT_TRUE(
        CTillaegFradragTabel(m_app.GetDatabase()).ReadPeriod("0101801235", "11111111", {}, linjer));
    ASSERT_EQ(linjer.size(), 1u);
    EXPECT_EQ(linjer[0].text, "Bonus");
    EXPECT_EQ(linjer[0].total, 1500.50);
    CMedarbejderData ny;
    EXPECT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).ReadCurrent("11111111", "0101801235", ny));
    // The file has no name column, so the employee created by the import gets this fixed name.
    EXPECT_EQ(ny.navn, "Ny medarbejder");
}

TEST_F(ImporterLoenDlgTest, ALongImportShowsItsProgressAndAfbrydThereWritesNothing)
{
    auto dlg = Dialog();
    dlg->OnNytFormat();
    SetCount(*dlg, 3);
    SetKind(*dlg, 0, 1);
    SetKind(*dlg, 1, 8);
    SetKind(*dlg, 2, 11);
    Find<wxRadioButton>(*dlg, CImporterLoenDlg::ID_SEMIKOLON)->SetValue(true);
    dlg->GetCurrent()->bKomma = false;
    const auto fil = m_folder.File("loen.txt");
    {
        // Enough lines that the writing takes well over the half second before the
        // progress dialog appears.
        std::ofstream out(fil, std::ios::binary);
        for (int i = 0; i < 40000; ++i)
            out << "0101801235;Linje " << i << ";100,00\n";
    }
    Find<wxTextCtrl>(*dlg, CImporterLoenDlg::ID_FIL)->ChangeValue(wxString::FromUTF8(fil.string()));

    // The user presses Afbryd in the progress dialog as soon as it shows.
    bool vist = false;
    // The timer fires on this same thread, while OnKoerImport lets events through to update its
    // progress. It is declared after vist, which its handler captures by reference.
    wxTimer ur;
    ur.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // The test holds no pointer to the progress dialog, so it is looked up among the top level
        // windows at each tick. vist keeps later ticks from pressing the button again.
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* fremskridt = dynamic_cast<wxGenericProgressDialog*>(w);
                fremskridt != nullptr && fremskridt->IsShown() && !vist)
            {
                vist = true;
                wxCommandEvent afbryd(wxEVT_BUTTON, wxID_CANCEL);
                fremskridt->ProcessWindowEvent(afbryd);
            }
    });
    ur.Start(100);
    m_messages.Expect("Importen blev afbrudt, og intet er importeret.");
    dlg->OnKoerImport();
    ur.Stop();
    // Separates a progress dialog that never appeared from a press that had no effect.
    EXPECT_TRUE(vist);
    EXPECT_TRUE(m_messages.AllShown());
    CMedarbejderData ny;
    EXPECT_FALSE(CMedarbejdereTabel(m_app.GetDatabase()).ReadCurrent("11111111", "0101801235", ny))
        << "not even the new employee";
    std::vector<CTillaegFradragData> linjer;
    ASSERT_TRUE(
        CTillaegFradragTabel(m_app.GetDatabase()).ReadPeriod("0101801235", "11111111", {}, linjer));
    EXPECT_TRUE(linjer.empty());
    for (wxWindow* w : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wxGenericProgressDialog*>(w), nullptr) << "the dialog is gone";
}

TEST_F(ImporterLoenDlgTest, OkStoresTheFormatsAndAfbrydDropsThem)
{
    m_app.OpenView(2);
    auto* menu = dynamic_cast<CLoenView*>(m_app.IsViewOpen(2));
    ASSERT_TRUE(menu);
    // The view opens the import dialog through this function, so it has to be set before the first
    // click.
    CLoenView::SetImportDialog(&KoerImportDialog);
    // The event is processed at once, inside the call, so the dialog opens while the wxTEST_DIALOG
    // expectation is active.
    const auto klik = [menu] {
        wxCommandEvent event(wxEVT_BUTTON, CLoenView::ID_IMPORT);
        event.SetEventObject(menu->GetButton(CLoenView::ID_IMPORT));
        menu->GetButton(CLoenView::ID_IMPORT)->ProcessWindowEvent(event);
    };
    const auto settingsFile = m_folder.File("settings.dat");

    // Cancel comes first because the settings file must not exist yet. The hook does add a format
    // in the dialog, so an empty list here shows that it was dropped.
    wxTEST_DIALOG(klik(), wxExpectModal<CImporterLoenDlg>(wxID_CANCEL));
    EXPECT_TRUE(m_app.GetSettings().importLoenFormater.empty());
    EXPECT_FALSE(std::filesystem::exists(settingsFile));

    wxTEST_DIALOG(klik(), wxExpectModal<CImporterLoenDlg>(wxID_OK));
    // Exactly one format also shows that nothing from the cancelled round was kept.
    ASSERT_EQ(m_app.GetSettings().importLoenFormater.size(), 1u);
    EXPECT_EQ(m_app.GetSettings().importLoenFormater[0]->sFormatNavn, "Nyt importformat");
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
}

} // namespace
