/*
 * Asks for the number of a new employee, or for the new number in a CPR change, in two dialogs
 * that answer through references to the caller's variables. The first takes a CPR number or ends
 * with kCprUdlaending, upon which the caller opens the second for an identification number and a
 * birth date. Input is judged by the cprindtastning functions, and a refusal leaves the dialog
 * open for another try. The result code decides: the number and the date count only with
 * kCprAngivet.
 */
#include "employees/ui/CCprNummerDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/CDatoVaelger.h"
#include "employees/CprIndtastning.h"

#include "platform/MessageHook.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;

namespace
{

// The text must be valid UTF-8; FromUTF8() gives an empty string for anything else.
wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

constexpr const char* kAarstotalerNote =
    "Hvis den nye medarbejder ikke oprettes fra starten af året kan vedkommendes "
    "året-til-dato tal indtastes. Det gøres i næste vindue, ved at trykke på knappen "
    "'Årstotaler' under medarbejderlisten.";

// The text is wrapped at a fixed width, scaled for the screen, so that a long note does not
// stretch the dialog.
void AddText(wxWindow* parent, wxSizer* sizer, const char* text)
{
    auto* label = new wxStaticText(parent, wxID_ANY, W(text));
    label->Wrap(parent->FromDIP(380));
    sizer->Add(label, wxSizerFlags().Border(wxTOP | wxBOTTOM, parent->FromDIP(6)));
}

// Only tells the user; the caller must return without Finish() to keep the dialog open.
void Refuse(const std::string& text, const char* caption)
{
    ui::Message(text, ui::Buttons::Ok, ui::Icon::Error, caption);
}

// Ends the dialog; a dialog that a test drives without a modal loop keeps the code.
void Finish(wxDialog& dlg, int id)
{
    // EndModal() is allowed only while the modal loop runs.
    if (dlg.IsModal())
        dlg.EndModal(id);
    else
        dlg.SetReturnCode(id);
}

// Every cancel (button, Escape, close box) reports result 0.
void BindCancel(wxDialog& dlg, int& resultat)
{
    // wxDialog turns Escape and the close box into a wxID_CANCEL click, so one handler serves them
    // all. It outlives this function, but its references reach the dialog and the caller's
    // variable themselves, which must last as long as the dialog.
    dlg.Bind(wxEVT_BUTTON, [&dlg, &resultat](wxCommandEvent&) {
        resultat = kCprAfbrudt;
        Finish(dlg, wxID_CANCEL);
    }, wxID_CANCEL);
}

} // namespace

CCprNummerDlg::CCprNummerDlg(wxWindow* parent, int& resultat, std::string& nummer,
                             bool skiftMode)
    : CStdDialog(parent, skiftMode ? "Skift CPR-nummer" : "Ny medarbejder"),
      m_resultat(resultat), m_nummerUd(nummer)
{
    Body()->Add(new wxStaticText(this, wxID_ANY, W("&Den nye medarbejders CPR-nr:")));
    m_nummer = new CTekstFelt(this, ID_NUMMER, CFeltArt::Cpr());
    m_nummer->SetMaxLength(20);
    Body()->Add(m_nummer, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(6)));
    m_udlaending = new wxButton(this, ID_UDLAENDING, W("&Udlænding uden CPR-nr..."));
    // A change of number cannot turn into the creation of a foreign employee, so kCprUdlaending is
    // not on offer there.
    m_udlaending->Enable(!skiftMode);
    Body()->Add(m_udlaending);
    AddText(this, Body(), kAarstotalerNote);
    FinishLayout(wxOK | wxCANCEL);
    m_nummer->SetFocus();

    m_udlaending->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUdlaending(); });
    // The handler does not call Skip(), so the standard OK handling does not close the dialog
    // behind a refusal.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    BindCancel(*this, m_resultat);
}

void CCprNummerDlg::OnOK()
{
    using cprindtastning::CprFejl;
    const auto v = cprindtastning::VurderCprNummer(m_nummer->GetValue().utf8_string());
    // Numbers the user may confirm are tested first; the branch below would refuse them outright
    // if they carry an error code. "No" is the default answer, so a stray Enter does not accept a
    // doubtful number.
    if (cprindtastning::SkalBekraeftes(v))
    {
        // A birth date in the future, or a number that fails the modulus-11 check (as
        // numbers issued since 2007 may): the user decides.
        if (ui::Message(cprindtastning::CprFejlTekst(v), ui::Buttons::YesNo, ui::Icon::Question,
                        "Kontrollér CPR-nummeret", ui::Default::No)
            != ui::Answer::Yes)
        {
            m_nummer->SetFocus();
            return;
        }
    }
    else if (v.fejl != CprFejl::Ingen)
    {
        Refuse(cprindtastning::CprFejlTekst(v), "Ugyldigt CPR-nummer");
        m_nummer->SetFocus();
        return;
    }
    m_resultat = kCprAngivet;
    // The number goes out as the check returned it, not as it was typed.
    m_nummerUd = v.cpr;
    Finish(*this, wxID_OK);
}

void CCprNummerDlg::OnUdlaending()
{
    // The number is left untouched. The dialog ends with wxID_OK here too, so the caller must look
    // at the result code, not at what ShowModal() returns.
    m_resultat = kCprUdlaending;
    Finish(*this, wxID_OK);
}

CUdenlandskMedarbejderDlg::CUdenlandskMedarbejderDlg(wxWindow* parent, int& resultat,
                                                     std::string& nummer,
                                                     platform::CDateTime& foedsel,
                                                     CLoenDatabase* db)
    : CStdDialog(parent, "Ny udenlandsk medarbejder"), m_resultat(resultat),
      m_nummerUd(nummer), m_foedsel(foedsel)
{
    // Without a database the date picker is used, the member's initial value.
    if (db != nullptr)
        m_brugDatovaelger = CSettingsExtraTabel(db).UseDatePickers();

    Body()->Add(new wxStaticText(
        this, wxID_ANY, W("&Den nye medarbejders nummer til identifikation (max. 10 cifre)")));
    m_nummer = new CTekstFelt(this, ID_NUMMER, CFeltArt::Cifre(10));
    m_nummer->SetMaxLength(20);
    Body()->Add(m_nummer, wxSizerFlags().Expand());
    AddText(this, Body(),
            "Nummeret ovenfor kan f.eks. være et svensk CPR-nummer eller blot et unikt nummer, "
            "der identificerer medarbejderen. Internt i Mirvandtal bliver nummeret brugt som "
            "CPR-nummer, men til Skat indberettes medarbejderen som udlænding uden dansk "
            "CPR-nummer.");
    Body()->Add(new wxStaticText(this, wxID_ANY, W("Fødselsdato")));
    // Both controls exist at the same place; the setting decides which one is used.
    m_datovaelger = new CDatoVaelger(this, ID_DATOVAELGER);
    m_datofelt = new CTekstFelt(this, ID_DATOFELT, CFeltArt::Dato());
    Body()->Add(m_datovaelger);
    Body()->Add(m_datofelt);
    // Sizers give hidden windows no room, so the choice is made before FinishLayout() and the two
    // controls take the place of one.
    m_datovaelger->Enable(m_brugDatovaelger);
    m_datovaelger->Show(m_brugDatovaelger);
    m_datofelt->Enable(!m_brugDatovaelger);
    m_datofelt->Show(!m_brugDatovaelger);
    AddText(this, Body(),
            "Husk at udfylde land og køn under Stamdata i Løn-vinduet efter oprettelsen.");
    AddText(this, Body(), kAarstotalerNote);
    FinishLayout(wxOK | wxCANCEL);
    m_nummer->SetFocus();

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    BindCancel(*this, m_resultat);
}

void CUdenlandskMedarbejderDlg::OnOK()
{
    std::string nummer;
    // Read into a local, so a refused number does not reach the caller's variable.
    const auto fejl = cprindtastning::LaesIdNummer(m_nummer->GetValue().utf8_string(), nummer);
    if (fejl != cprindtastning::IdFejl::Ingen)
    {
        Refuse(cprindtastning::IdFejlTekst(fejl), "Fejl");
        return;
    }
    // Stored before the date is checked: after a refused date and a cancel the caller's variable
    // holds this number, with kCprAfbrudt as the result.
    m_nummerUd = nummer;

    platform::CDateTime foedsel;
    bool gyldig = false;
    if (m_brugDatovaelger)
    {
        const wxDateTime d = m_datovaelger->GetValue();
        // A picker without a date leaves "gyldig" false and is refused below like a bad date.
        if (d.IsValid())
        {
            // wxDateTime counts months from 0, CDateTime from 1: March is 2 in the picker and
            // becomes 3.
            foedsel = platform::CDateTime(d.GetYear(), d.GetMonth() + 1, d.GetDay());
            gyldig = foedsel.IsValid();
        }
    }
    else
    {
        gyldig = feltkontrol::Dato(m_datofelt, foedsel);
    }
    if (!gyldig)
    {
        Refuse("Der skal angives en gyldig fødselsdato", "Fejl");
        return;
    }
    m_foedsel = foedsel.DateOnly();
    // Replaces the kCprUdlaending that CAnsatView::AskNumber() passes in from the first dialog; it
    // reports success only for kCprAngivet.
    m_resultat = kCprAngivet;
    Finish(*this, wxID_OK);
}
