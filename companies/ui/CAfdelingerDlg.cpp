/*
 * Lets the user add, rename and delete a company's departments or personnel groups in one shared
 * dialog, which two small subclasses fill with their own texts and kind. The entries are held in a
 * CAfdelinger object, and the list box mirrors it row by row, so a list index is also the entry's
 * position there. Edits change only these two and set m_changed; they are stored when the OK
 * button leads to OnLuk, which first has the views that read the groups closed. The dialogs are
 * opened by number through the dialog registry.
 */
#include "companies/ui/CAfdelingerDlg.h"

#include "data/CSettings.h"
#include "data/ui/CFeltKontrol.h"

#include "data/ui/CDialogRegistry.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;

namespace
{

// Strings are UTF-8 on the std::string side; TransferDataFromWindow converts back the same way, so
// Danish letters survive the round trip.
wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// The work views read the groups: they close before the dialog opens, and one that stays
// with its edits ("Annuller") keeps the dialog from opening.
const bool kRegistered = RegisterDialog(
    118, [](const DialogCall& call, const SkaermKontekst& kontekst) {
    if (!kontekst.switchboard.CloseWorkViews())
        return;
    CAfdelingerDlg dlg(kontekst, call.seNr);
    dlg.ShowModal();
}) && RegisterDialog(180, [](const DialogCall& call, const SkaermKontekst& kontekst) {
    if (!kontekst.switchboard.CloseWorkViews())
        return;
    CPersonalegrupperDlg dlg(kontekst, call.seNr);
    dlg.ShowModal();
});

} // namespace

// The caller's string carries the name in and out, so it must outlive the dialog.
CNytNavnDlg::CNytNavnDlg(CAfdelinger::Slags slags, std::string& navn, wxWindow* parent)
    : CStdDialog(parent, slags == CAfdelinger::Slags::Afdeling ? "Nyt afdelingsnavn"
                                                               : "Nyt personalegruppenavn"),
      m_navn(navn)
{
    const char* label =
        slags == CAfdelinger::Slags::Afdeling ? "&Afdeling" : "Personalegruppe";
    Body()->Add(new wxStaticText(this, ID_LABEL, W(label)));
    m_edit = new CTekstFelt(this, ID_NAVN, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                            FromDIP(wxSize(260, -1)));
    Body()->Add(m_edit, wxSizerFlags().Expand());
    FinishLayout(wxOK, "&Ok");
}

bool CNytNavnDlg::TransferDataToWindow()
{
    m_edit->SetValue(W(m_navn));
    // Selecting the whole name lets the first key typed replace it; the next line scrolls to the
    // end of a name longer than the field.
    m_edit->SetSelection(-1, -1);
    m_edit->ShowPosition(m_edit->GetLastPosition());
    return true;
}

bool CNytNavnDlg::TransferDataFromWindow()
{
    // Runs when the dialog is accepted, so after Cancel the caller's string still holds the old
    // name.
    m_navn = m_edit->GetValue().utf8_string();
    return true;
}

CGruppeDlg::CGruppeDlg(const SkaermKontekst& kontekst, const std::string& seNr,
                       CAfdelinger::Slags slags, const Tekster& tekster, wxWindow* parent)
    : CStdDialog(parent, tekster.titel), m_kontekst(kontekst), m_seNr(seNr), m_tekster(tekster)
{
    (void)kRegistered;
    m_virksomhed = new CTekstFelt(this, tekster.idVirksomhed, CFeltArt::Tekst(), wxString(),
                                  wxDefaultPosition, FromDIP(wxSize(300, -1)), wxTE_READONLY);
    m_liste = new wxListBox(this, tekster.idListe, wxDefaultPosition, FromDIP(wxSize(300, 200)),
                            0, nullptr, wxLB_SINGLE);
    auto* ny = new wxButton(this, tekster.idNy, W(tekster.ny));
    m_slet = new wxButton(this, tekster.idSlet, W(tekster.slet));
    m_skiftNavn = new wxButton(this, tekster.idSkiftNavn, W("S&kift navn"));

    Body()->Add(new wxStaticText(this, wxID_ANY, W("Virksomhed")));
    Body()->Add(m_virksomhed, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(6)));
    auto* midte = new wxBoxSizer(wxHORIZONTAL);
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    venstre->Add(new wxStaticText(this, wxID_ANY, W(tekster.listeLabel)));
    venstre->Add(m_liste, wxSizerFlags(1).Expand());
    midte->Add(venstre, wxSizerFlags(1).Expand());
    auto* knapper = new wxBoxSizer(wxVERTICAL);
    for (wxButton* knap : {ny, m_slet, m_skiftNavn})
        knapper->Add(knap, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(4)));
    midte->Add(knapper, wxSizerFlags().Border(wxLEFT, FromDIP(8)));
    Body()->Add(midte, wxSizerFlags(1).Expand());
    FinishLayout(wxOK, "&Luk vinduet");

    m_liste->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChange(); });
    m_liste->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnSkiftNavn(); });
    ny->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNy(); });
    m_slet->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSlet(); });
    m_skiftNavn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSkiftNavn(); });
    // This handler does not skip the event, so the standard OK handling never closes the dialog;
    // OnLuk alone decides, and can keep it open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLuk(); }, wxID_OK);

    CVirksomhedsdataTabel firmaer(kontekst.db);
    CFirmaData firma;
    // A company without a settings entry gets one with its first entry.
    if (firmaer.ReadBySeNr(seNr, &firma))
    {
        // Created only for a company found in the table. Otherwise m_grupper stays null, the
        // dialog shows an empty list, and the handlers must cope with that.
        m_grupper = std::make_unique<CAfdelinger>(kontekst.db, kontekst.settings,
                                                  kontekst.switchboard.GetSettingsStore(), seNr,
                                                  slags);
        m_virksomhed->SetValue(W(firma.navn));
        SetTitle(W(std::string(tekster.titel) + " - " + firmaer.GetVisningsnavn(seNr)));
        Fill();
    }
    // Nothing is selected yet, and both buttons act on the selected row.
    EnableButtons(false);
}

// Left by Escape or the close box, the dialog's edits go with it.
CGruppeDlg::~CGruppeDlg() = default;

// Rebuilds the list in the order of m_grupper, which must not be null here. The selection is lost,
// so callers disable the buttons afterwards.
void CGruppeDlg::Fill()
{
    m_liste->Clear();
    for (std::size_t i = 0; i < m_grupper->Count(); ++i)
        m_liste->Append(W(m_grupper->GetNavn(i)));
}

// The button for a new entry is left out, since it needs no selection.
void CGruppeDlg::EnableButtons(bool enable)
{
    m_slet->Enable(enable);
    m_skiftNavn->Enable(enable);
}

// Answers wxNOT_FOUND without a company, so a handler that tests the result can use m_grupper
// without a null check of its own.
int CGruppeDlg::Selected() const
{
    return m_grupper ? m_liste->GetSelection() : wxNOT_FOUND;
}

void CGruppeDlg::OnSelChange()
{
    EnableButtons(Selected() != wxNOT_FOUND);
}

void CGruppeDlg::OnNy()
{
    // Appending is right only while list and entries are equally long: with three of each, the new
    // entry gets position 3 in both.
    if (!m_grupper || m_grupper->Count() != m_liste->GetCount())
        return;
    const std::size_t pos = m_grupper->Ny();
    m_liste->Append(W(m_grupper->GetNavn(pos)));
    m_liste->SetSelection(static_cast<int>(pos));
    EnableButtons(true);
    m_changed = true;
}

void CGruppeDlg::OnSkiftNavn()
{
    const int sel = Selected();
    if (sel == wxNOT_FOUND)
        return;
    const auto pos = static_cast<std::size_t>(sel);
    std::string navn = m_grupper->GetNavn(pos);
    // The dialog's result is not tested: navn is a copy that Cancel leaves unchanged, and Omdoeb's
    // answer decides whether the list is touched.
    CNytNavnDlg dlg(m_grupper->GetSlags(), navn, this);
    dlg.ShowModal();
    if (m_grupper->Omdoeb(pos, navn))
    {
        // The row is replaced at the same index to keep list and entries aligned. Deleting it
        // drops the selection, which is therefore set again.
        m_liste->Delete(static_cast<unsigned>(sel));
        m_liste->Insert(W(navn), static_cast<unsigned>(sel));
        m_liste->SetSelection(sel);
        m_changed = true;
    }
}

void CGruppeDlg::OnSlet()
{
    const int sel = Selected();
    if (sel == wxNOT_FOUND)
        return;
    const auto pos = static_cast<std::size_t>(sel);
    // spoergSlet is used as a format string and must hold exactly one %s, for the entry's name.
    const std::string text =
        platform::text::Format(m_tekster.spoergSlet, m_grupper->GetNavn(pos).c_str());
    if (ui::Message(text, ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel", ui::Default::No) != ui::Answer::Yes)
        return;
    // Both removals use the position read before the question, and both are needed: dropping only
    // one would make each later row point at the wrong entry.
    m_grupper->Slet(pos);
    m_liste->Delete(static_cast<unsigned>(sel));
    // The deleted row was the selected one, so the buttons wait for a new selection.
    EnableButtons(false);
    m_changed = true;
}

// Closes the dialog, storing first if something changed. The order matters: views are closed
// before Gem, and each early return leaves the dialog open.
void CGruppeDlg::OnLuk()
{
    // Only a dialog with a company's entries has anything to change.
    if (m_changed && m_grupper)
    {
        // The pay view, pension and user printouts read the groups anew; one that stays
        // with its edits ("Annuller") keeps the dialog open and nothing stored.
        if (!m_kontekst.switchboard.CloseViews({4, 7, 17}))
            return;
        // The rows of deleted entries move with the settings, or the dialog stays open with
        // the edits; a failure has been told, with its cause. What another workstation
        // changed meanwhile stays and has been told: the dialog stays with the entries as
        // stored now.
        const lagring::Udfald udfald = m_grupper->Gem();
        // m_changed stays set here, so the next press of OK tries to store again.
        if (udfald == lagring::Udfald::Fejlet)
            return;
        if (udfald == lagring::Udfald::Afvist)
        {
            // The list now shows the stored entries, so there is nothing left to save: pressing OK
            // again closes without calling Gem, unless the user makes a new edit.
            m_changed = false;
            Fill();
            EnableButtons(false);
            return;
        }
    }
    m_changed = false;
    // EndModal is valid only for a dialog run by ShowModal; one shown modelessly is just hidden.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}

// The texts and control ids are given by position, so their order must follow the members of
// Tekster.
CAfdelingerDlg::CAfdelingerDlg(const SkaermKontekst& kontekst, const std::string& seNr,
                               wxWindow* parent)
    : CGruppeDlg(kontekst, seNr, CAfdelinger::Slags::Afdeling,
                 {"Afdelinger", ID_VIRKSOMHED, ID_LISTE, ID_NY, ID_SLET, ID_SKIFT_NAVN,
                  "&Afdelinger", "&Ny afdeling", "&Slet afdeling", "Slet afdeling: %s?"},
                 parent)
{
}

// Differs from the department dialog only in its kind and texts; the kind decides which entries
// CAfdelinger is opened for.
CPersonalegrupperDlg::CPersonalegrupperDlg(const SkaermKontekst& kontekst,
                                           const std::string& seNr, wxWindow* parent)
    : CGruppeDlg(kontekst, seNr, CAfdelinger::Slags::Personalegruppe,
                 {"Personalegrupper", ID_VIRKSOMHED, ID_LISTE, ID_NY, ID_SLET, ID_SKIFT_NAVN,
                  "&Personalegrupper", "&Ny personalegruppe", "&Slet personalegruppe",
                  "Slet personalegruppe: %s?"},
                 parent)
{
}
