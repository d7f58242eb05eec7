/*
 * Shows and edits dated rates, new beside old, in one dialog that serves either ATP or DA-Barsel.
 * m_redigering holds the edits: ShowRates writes the tables of the current m_ordning into the
 * boxes and ReadRates takes them back, so the boxes must be read before the set is switched or the
 * result stored. On OK the date and year go to m_redigering, and its result goes to the store
 * callback, whose answer decides whether the dialog closes, starts over from the stored sets or
 * stays open.
 */
#include "payments/ui/CATPSatserDlg.h"

#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/WxDato.h"
#include "data/ui/CFeltKontrol.h"
#include "payments/CSatserTabel.h"
#include "data/ui/WxText.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace
{

// Indexed like kNyIds, kGlIds and the rates of a CSatsTabel, so the order here decides which rate
// a label stands beside.
constexpr const char* kLabels[13] = {
    "&Mindst 117 timer", "&Under 117 - men mindst 78 timer", "U&nder 78 - men mindst 39 timer",
    "Un&der 39 timer",   "&Mindst 54 timer", "&Under 54 - men mindst 36 timer",
    "U&nder 36 - men mindst 18 timer", "Un&der 18 timer", "&Mindst 27 timer",
    "&Under 27 - men mindst 18 timer", "U&nder 18 - men mindst 9 timer", "Un&der 9 timer",
    "&Løsarbejdere       Pr. time"};
// Initialising this constant does the registering; the lambda then runs each time the dialog is
// opened through its IDD.
const bool kRegistered = RegisterDialog(
    CATPSatserDlg::IDD, [](const DialogCall& call, const SkaermKontekst& kontekst) {
    std::string datoTekst;
    CSettingsExtraTabel extra(kontekst.db);
    // Only a stored "1" gives the text field; a missing or different value gives the date picker.
    const bool tekst = extra.GetValue("EXTRA_NO_DATEPICKER", datoTekst) && datoTekst == "1";
    // The dialog shows the sets as stored now, and stores under the look they were read
    // under.
    platform::db::Stand blik = LaesSatser(kontekst.db, kontekst.settings);
    // Holds blik by reference, so repeated attempts from one open dialog pass the same object to
    // GemSatser. It stays alive long enough because ShowModal returns before the enclosing lambda
    // ends.
    auto gem = [&kontekst, &blik](const std::vector<DateretSats>& vist,
                                  const std::vector<DateretSats>& rettet) {
        const SatsGemning gemt = GemSatser(kontekst.db, kontekst.settings, vist, blik, rettet);
        // A refused store still brought the register up to the sets as stored.
        if (gemt != SatsGemning::Fejlet)
            kontekst.switchboard.SaveSettings();
        return gemt;
    };
    CATPSatserDlg dlg(kontekst.settings.satsRegister, call.atpMode, tekst, gem, call.nytAar);
    dlg.ShowModal();
});

constexpr const char* kGrupper[] = {"Månedslønnede", "14-dages lønnede", "Ugelønnede",
                                    "Løsarbejdere"};

} // namespace

// Members are initialised in the order they are declared, so m_redigering has to be declared
// before m_ordning, which asks it for the first set.
CATPSatserDlg::CATPSatserDlg(const CSatsRegister& register_, bool atp, bool datoTekst, Gem gem,
                             int nytAar, wxWindow* parent)
    : CStdDialog(parent, atp ? "ATP satser" : "DA-Barsel satser"),
      m_register(register_), m_nytAar(nytAar), m_redigering(register_, atp, nytAar),
      m_datoTekst(datoTekst), m_gem(std::move(gem)),
      m_ordning(m_redigering.ForsteOrdning())
{
    (void)kRegistered;
    const int gap = FromDIP(4);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* tekst = new wxStaticText(this, ID_TEKST_SATSER,
                                   U("Mirvandtal indeholder A, B, C og D-satser."));
    top->Add(tekst, wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(12)));
    auto* vis = new wxStaticText(this, ID_VIS_SATSER, U("Vis satser"));
    top->Add(vis, wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    m_saet = new wxChoice(this, ID_SAET);
    for (const char* s : {"A-satser", "B-satser", "C-satser", "D-satser"})
        m_saet->Append(U(s));
    top->Add(m_saet);
    Body()->Add(top, wxSizerFlags().Border(wxBOTTOM, gap));
    // DA-Barsel has no choice of set. The controls are still created, so the other methods can use
    // m_saet without a null test.
    if (!atp)
    {
        tekst->Hide();
        vis->Hide();
        m_saet->Hide();
        m_saet->Disable();
    }

    auto* datoer = new wxFlexGridSizer(2, gap, FromDIP(8));
    datoer->Add(new wxStaticText(this, wxID_ANY, U("Nye satser gældende fra:")),
                wxSizerFlags().CenterVertical());
    auto* datoSizer = new wxBoxSizer(wxHORIZONTAL);
    // Both date controls are created and the unused one is hidden and disabled.
    // TransferDataToWindow can then fill both, while m_datoTekst decides which one is read back.
    m_dato = new CDatoVaelger(this, ID_DATO);
    m_datoTekstCtrl = new CTekstFelt(this, ID_DATO_TEKST, CFeltArt::Dato());
    datoSizer->Add(m_dato);
    datoSizer->Add(m_datoTekstCtrl);
    (datoTekst ? static_cast<wxWindow*>(m_dato) : m_datoTekstCtrl)->Hide();
    (datoTekst ? static_cast<wxWindow*>(m_dato) : m_datoTekstCtrl)->Disable();
    datoer->Add(datoSizer);
    datoer->Add(new wxStaticText(this, wxID_ANY, U("Satserne er kendt til og med år:")),
                wxSizerFlags().CenterVertical());
    m_kendtTil = new CTekstFelt(this, ID_KENDT_TIL, CFeltArt::Heltal(1900, 2200));
    m_kendtTil->SetMaxLength(4);
    datoer->Add(m_kendtTil);
    Body()->Add(datoer, wxSizerFlags().Border(wxBOTTOM, gap));

    auto* grid = new wxFlexGridSizer(3, gap, FromDIP(8));
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, U("Nye satser")));
    grid->Add(new wxStaticText(this, wxID_ANY, U("Gamle satser")));
    for (std::size_t i = 0; i < 13; ++i)
    {
        // A group heading comes before rows 0, 4, 8 and 12, the last giving kGrupper[3]. The two
        // spacers fill the heading's row; without them the boxes would slide into the wrong
        // columns.
        if (i % 4 == 0)
        {
            grid->Add(new wxStaticText(this, wxID_ANY, U(kGrupper[i / 4])));
            grid->AddSpacer(0);
            grid->AddSpacer(0);
        }
        grid->Add(new wxStaticText(this, wxID_ANY, U(kLabels[i])),
                  wxSizerFlags().CenterVertical());
        for (int id : {kNyIds[i], kGlIds[i]})
        {
            auto* edit = new CTekstFelt(this, id, CFeltArt::Beloeb(), wxEmptyString,
                                        wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
            // Rewrites the amount in standard form when the box is left. ChangeValue sends no text
            // event, and Skip lets the control do its own focus handling.
            edit->Bind(wxEVT_KILL_FOCUS, [this, edit](wxFocusEvent& event) {
                m_fmt.SetText(edit->GetValue().utf8_string());
                edit->ChangeValue(U(m_fmt.Reformat()));
                event.Skip();
            });
            grid->Add(edit);
        }
    }
    Body()->Add(grid);
    m_saet->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { VaelgSaet(e.GetSelection()); });
    FinishLayout(wxOK | wxCANCEL, "&Ok");
}

wxTextCtrl* CATPSatserDlg::Edit(int id) const
{
    // The cast is unchecked, so id must be one of the amount boxes made in the constructor.
    return static_cast<wxTextCtrl*>(FindWindow(id));
}

void CATPSatserDlg::ShowRates()
{
    // Either table may be null when the set has none. Its boxes are then emptied, and those of the
    // old rates are disabled too, so nothing can be typed that ReadRates would pass over.
    const CSatsTabel* ny = m_redigering.Ny(m_ordning);
    const CSatsTabel* gl = m_redigering.Gl(m_ordning);
    for (std::size_t i = 0; i < 13; ++i)
    {
        Edit(kNyIds[i])->ChangeValue(ny != nullptr ? U(m_fmt.Format((*ny)[i])) : wxString());
        Edit(kGlIds[i])->ChangeValue(gl != nullptr ? U(m_fmt.Format((*gl)[i])) : wxString());
        Edit(kGlIds[i])->Enable(gl != nullptr);
    }
}

bool CATPSatserDlg::ReadRates()
{
    // Writes straight into the tables of m_redigering. On a bad amount the values before it are
    // already stored there, the box gets the focus, and the next call reads all boxes again from
    // the first.
    CSatsTabel* tabeller[] = {m_redigering.Ny(m_ordning), m_redigering.Gl(m_ordning)};
    const std::array<int, 13>* ids[] = {&kNyIds, &kGlIds};
    for (std::size_t t = 0; t < 2; ++t)
    {
        if (tabeller[t] == nullptr)
            continue;
        for (std::size_t i = 0; i < 13; ++i)
        {
            wxTextCtrl* edit = Edit((*ids[t])[i]);
            const std::string text = edit->GetValue().utf8_string();
            const std::optional<double> beloeb = CSatsRedigering::LaesBeloeb(text);
            if (!beloeb)
            {
                platform::ui::Message(
                    platform::text::Format("\"%s\" er ikke et beløb.", text.c_str()),
                    platform::ui::Buttons::Ok, platform::ui::Icon::Error, "Fejl");
                edit->SetFocus();
                edit->SelectAll();
                return false;
            }
            (*tabeller[t])[i] = *beloeb;
        }
    }
    return true;
}

void CATPSatserDlg::VaelgSaet(int index)
{
    if (!m_redigering.Atp() || index < 0 || index > 3)
        return;
    // Must run while m_ordning still names the set on screen; otherwise the typed amounts would
    // land in the newly chosen set. On a bad amount the choice is put back to the old set.
    // SetSelection sends no event, so this does not call itself.
    if (!ReadRates())
    {
        m_saet->SetSelection(m_ordning);
        return;
    }
    m_ordning = index;
    m_saet->SetSelection(index);
    ShowRates();
}

bool CATPSatserDlg::TransferDataToWindow()
{
    // Also called after a refused store to refill the dialog; m_ordning is kept, so the same set
    // stays on screen.
    m_saet->SetSelection(m_redigering.Atp() ? m_ordning : wxNOT_FOUND);
    m_dato->SetValue(ToWx(m_redigering.Fra()));
    m_datoTekstCtrl->ChangeValue(U(SkaermDato(m_redigering.Fra())));
    m_kendtTil->ChangeValue(wxString::Format("%d", m_redigering.KendtTil()));
    ShowRates();
    return true;
}

bool CATPSatserDlg::TransferDataFromWindow()
{
    // Returning false from this method keeps the dialog open, so each check stops at its first
    // error with the boxes as typed.
    if (!ReadRates())
        return false;
    platform::CDateTime fra;
    if (m_datoTekst)
    {
        if (!feltkontrol::Dato(m_datoTekstCtrl, fra))
        {
            platform::ui::Message("Fejl i dato", platform::ui::Buttons::Ok,
                                  platform::ui::Icon::Error, "");
            m_datoTekstCtrl->SetFocus();
            m_datoTekstCtrl->SelectAll();
            return false;
        }
    }
    else
        fra = FromWx(m_dato->GetValue());
    // Drops any time of day, so the sets are dated by whole days.
    fra = platform::CDateTime(fra.GetYear(), fra.GetMonth(), fra.GetDay());
    // An empty box leaves this at 0, and SaetFraOgKendtTil is left to judge the year together with
    // the date.
    long kendtTil = 0;
    m_kendtTil->GetValue().ToLong(&kendtTil);
    std::string fejl;
    if (!m_redigering.SaetFraOgKendtTil(fra, static_cast<int>(kendtTil), fejl))
    {
        platform::ui::Message(fejl, platform::ui::Buttons::Ok, platform::ui::Icon::Error,
                              "Fejl");
        return false;
    }
    // Without a callback the dialog closes as accepted, and the edits exist only in m_redigering.
    if (!m_gem)
        return true;
    switch (m_gem(m_redigering.Vist(), m_redigering.Resultat()))
    {
    case SatsGemning::Gemt:
        return true;
    case SatsGemning::Aendret:
        // The register now holds the sets as stored: the dialog shows them.
        m_redigering = CSatsRedigering(m_register, m_redigering.Atp(), m_nytAar);
        // The new CSatsRedigering has replaced the user's edits, so the boxes must be refilled at
        // once, or the next OK would read the old amounts into it.
        TransferDataToWindow();
        return false;
    // Nothing is reset here: the edits stay in the dialog, and OK can be tried again.
    case SatsGemning::Fejlet:
        break;
    }
    return false;
}
