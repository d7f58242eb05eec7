/*
 * Asks for a period and exports the payroll run within it to an Excel workbook. The constructor
 * creates either date pickers or text fields, and ReadDate hides that difference from the rest.
 * Both WriteFile and WriteTo first pass through ReadPeriod, which reads and checks the dates, and
 * then hand the work to CEksportExcel; the former asks the user for a path, the latter is given
 * one.
 */
#include "bookkeeping/ui/CEksportExcelDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/GemFilDialog.h"
#include "data/ui/WxDato.h"
#include "data/ui/WxText.h"
#include "bookkeeping/CEksportExcel.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using platform::CDateTime;
namespace ui = platform::ui;

namespace
{

// Initializing this constant registers the dialog under its number during static initialization,
// so it can be opened without the caller knowing the class. The dialog lives on the stack until
// ShowModal returns.
const bool kRegistered = RegisterDialog(
    CEksportExcelDlg::IDD, [](const DialogCall& call, const SkaermKontekst& kontekst) {
    CEksportExcelDlg dlg(call.seNr, kontekst.db, kontekst.settings);
    dlg.ShowModal();
});

} // namespace

CEksportExcelDlg::CEksportExcelDlg(std::string seNr, CLoenDatabase* db, const CSettings& settings,
                                   wxWindow* parent)
    : CStdDialog(parent, "Eksport til Excel"), m_seNr(std::move(seNr)), m_db(db),
      m_settings(settings)
{
    (void)kRegistered;
    // Has to be read before the fields are created, since it decides which kind they are.
    m_vaelgere = CSettingsExtraTabel(db).UseDatePickers();
    auto* tekst = new wxStaticText(
        this, wxID_ANY,
        U("De kørte lønninger kan eksporteres til Excel. Løn kørt imellem fra- og til-dato "
          "herunder medtages i Excel-projektmappen. Både løn og tillæg/fradrag medtages."));
    tekst->Wrap(FromDIP(420));
    Body()->Add(tekst, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    const CDateTime idag = platform::clock::Today();
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(8));
    // Sets one of the two pointers and leaves the other alone; ReadDate later tells the kind of
    // field from whether picker is null. Both kinds start at today's date.
    auto felt = [&](const char* label, int pickerId, int editId, CDatoVaelger*& picker,
                    wxTextCtrl*& edit) {
        grid->Add(new wxStaticText(this, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        if (m_vaelgere)
        {
            picker = new CDatoVaelger(this, pickerId, ToWx(idag));
            grid->Add(picker);
        }
        else
        {
            edit = new CTekstFelt(this, editId, CFeltArt::Dato(), U(SkaermDato(idag)));
            grid->Add(edit, wxSizerFlags().Expand());
        }
    };
    felt("Fra dato", ID_FRA, ID_FRA_TEKST, m_fraVaelger, m_fraTekst);
    felt("Til dato", ID_TIL, ID_TIL_TEKST, m_tilVaelger, m_tilTekst);
    Body()->Add(grid, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    auto* eksporter = new wxButton(this, ID_EKSPORTER, U("&Eksporter til fil"));
    Body()->Add(eksporter);
    eksporter->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { WriteFile(); });
    FinishLayout(wxOK);
}

bool CEksportExcelDlg::ReadDate(CDatoVaelger* picker, wxTextCtrl* edit, const char* message,
                                CDateTime& date)
{
    if (picker)
    {
        const CDateTime d = FromWx(picker->GetValue());
        // Rebuilt from year, month and day, so a time of day from the picker does not take part in
        // the period check.
        date = CDateTime(d.GetYear(), d.GetMonth(), d.GetDay());
        return true;
    }
    if (feltkontrol::Dato(edit, date))
        return true;
    // A text that is not a date is reported, and the whole text is selected so that typing
    // replaces it. The caller must not use date after a false result.
    ui::Message(message, ui::Buttons::Ok, ui::Icon::Warning, "Mirvandtal");
    edit->SetFocus();
    edit->SelectAll();
    return false;
}

bool CEksportExcelDlg::ReadPeriod(CDateTime& fra, CDateTime& til)
{
    // The second date is not read when the first one fails, so the user gets one message at a time
    // and the focus stays in the field with the error.
    if (!ReadDate(m_fraVaelger, m_fraTekst, "Fejl i fra-dato", fra) ||
        !ReadDate(m_tilVaelger, m_tilTekst, "Fejl i til-dato", til))
        return false;
    // An empty string from CheckPeriod means that the period is accepted; otherwise it is the
    // message to show.
    if (const std::string fejl = CEksportExcel::CheckPeriod(fra, til); !fejl.empty())
    {
        ui::Message(fejl, ui::Buttons::Ok, ui::Icon::Warning, "Fejl");
        return false;
    }
    return true;
}

void CEksportExcelDlg::WriteFile()
{
    CDateTime fra;
    CDateTime til;
    if (!ReadPeriod(fra, til))
        return;
    // The path is asked for after the period has been accepted. Cancelling gives no path, and
    // nothing is written.
    if (const auto path = AskSaveFile(this, {.titel = "Gem lønposter som Excel-fil",
                                             .forslag = "Lønposter.xlsx",
                                             .endelse = ".xlsx",
                                             .filter = "Excel-projektmappe (*.xlsx)|*.xlsx|Alle "
                                                       "filer (*.*)|*.*"}))
        CEksportExcel(m_db, m_seNr, m_settings.FindFirma(m_seNr)).WriteFile(fra, til, *path);
}

// Exports without a file dialog, but still shows a message when a date or the period is refused.
// False covers both that case and a failed export.
bool CEksportExcelDlg::WriteTo(const std::filesystem::path& path)
{
    CDateTime fra;
    CDateTime til;
    if (!ReadPeriod(fra, til))
        return false;
    return CEksportExcel(m_db, m_seNr, m_settings.FindFirma(m_seNr)).WriteFile(fra, til, path);
}
