/*
 * Asks for a start and an end date and hands them to the caller through the two references given
 * to the constructor. A setting chooses between date pickers and text fields, and ReadDate hides
 * that difference from TransferDataFromWindow. The caller's dates change only when both have been
 * read.
 */
#include "payslips/ui/CEksportLoenafregningerDlg.h"

#include "data/ui/CFeltKontrol.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"

#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/WxDato.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using platform::CDateTime;

CEksportLoenafregningerDlg::CEksportLoenafregningerDlg(CDateTime& fra, CDateTime& til,
                                                       bool eksport, CLoenDatabase* db,
                                                       wxWindow* parent)
    : CStdDialog(parent, eksport ? "Eksporter lønafregninger" : "Gem lønafregninger som PDF'er"),
      m_fra(fra), m_til(til)
{
    m_vaelgere = CSettingsExtraTabel(db).UseDatePickers();
    const char* forklaring =
        eksport ? "Herunder angives den periode, hvis lønafregninger skal eksporteres."
                : "Angiv den periode, hvor alle lønafregninger skal gemmes som PDF'er.";
    auto* tekst = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(forklaring));
    tekst->Wrap(FromDIP(260));
    Body()->Add(tekst, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));

    // Today is read once, so both dates start from the same day even if the dialog is built around
    // midnight.
    const CDateTime idag = platform::clock::Today();
    const wxString idagTekst = wxString::FromUTF8(SkaermDato(idag));
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(8));
    // Creates one labelled row and fills either picker or edit, never both. They are references to
    // pointers because the new control must end up in the member. ReadDate tells the kinds apart
    // by a null picker, so the unused one must already be null.
    auto felt = [&](const char* label, int pickerId, int editId, CDatoVaelger*& picker,
                    wxTextCtrl*& edit)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, label), wxSizerFlags().CenterVertical());
        if (m_vaelgere)
        {
            picker = new CDatoVaelger(this, pickerId, ToWx(idag));
            grid->Add(picker);
        }
        else
        {
            edit = new CTekstFelt(this, editId, CFeltArt::Dato(), idagTekst);
            grid->Add(edit, wxSizerFlags().Expand());
        }
    };
    felt("Startdato", ID_START, ID_START_TEKST, m_startVaelger, m_startTekst);
    felt("Slutdato", ID_SLUT, ID_SLUT_TEKST, m_slutVaelger, m_slutTekst);
    Body()->Add(grid);
    FinishLayout(wxOK | wxCANCEL);
}

bool CEksportLoenafregningerDlg::ReadDate(CDatoVaelger* picker, wxTextCtrl* edit,
                                          const char* felt, CDateTime& date)
{
    // A picker is read without a check, while typed text must be parsed and can fail.
    if (picker != nullptr)
    {
        date = FromWx(picker->GetValue());
        return true;
    }
    // Parsing goes into a local variable, so date is untouched when the text is not a date.
    CDateTime parsed;
    if (feltkontrol::Dato(edit, parsed))
    {
        date = parsed;
        return true;
    }
    platform::ui::Message(std::string("Fejl i ") + felt, platform::ui::Buttons::Ok,
                          platform::ui::Icon::Information);
    // The faulty text is selected, so that typing replaces it at once.
    edit->SetFocus();
    edit->SelectAll();
    return false;
}

bool CEksportLoenafregningerDlg::TransferDataFromWindow()
{
    CDateTime fra;
    CDateTime til;
    // The || stops at the first failure: with both dates wrong, only "Startdato" is reported.
    // Returning false tells wxWidgets that the input was not accepted, and m_fra and m_til keep
    // their old values.
    if (!ReadDate(m_startVaelger, m_startTekst, "Startdato", fra)
        || !ReadDate(m_slutVaelger, m_slutTekst, "Slutdato", til))
        return false;
    m_fra = fra;
    m_til = til;
    return true;
}
