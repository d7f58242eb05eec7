/*
 * Lists a company's open periods with their number of employees and closes the chosen one for all
 * of them. FillList loads the periods into m_perioder and the list together, and OnAfslut uses the
 * selected row's number as index into m_perioder, so the two must stay in the same order. Closing
 * goes through the afslutperiode functions, first a confirmation and then the work itself, with
 * the dialoger passed along for the dialogs needed on the way. The list is then read again.
 */
#include "pay/ui/CAfslutPeriodeDlg.h"

#include "data/ui/CDialogRegistry.h"
#include "data/ui/WxText.h"
#include "data/SkaermDato.h"
#include "data/ui/ListeKolonner.h"
#include "pay/ui/CAendringerDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
// Registers the dialog under its number during static initialisation. The dialoger is made for
// each call and declared before the dialog, so that it lives as long as the dialog that refers to
// it.
const bool kRegistered = RegisterDialog(
    CAfslutPeriodeDlg::IDD, [](const DialogCall& call, const SkaermKontekst& kontekst) {
    CWxPeriodeDialoger dialoger(kontekst.db, kontekst.settings);
    CAfslutPeriodeDlg dlg(call.seNr, kontekst.db, kontekst.settings, dialoger);
    dlg.ShowModal();
});
} // namespace

CAfslutPeriodeDlg::CAfslutPeriodeDlg(const std::string& seNr, CLoenDatabase* database,
                                     const CSettings& settings, IPeriodeDialoger& dialoger,
                                     wxWindow* parent)
    : CStdDialog(parent, "Afslut periode"),
      m_seNr(seNr),
      m_database(database),
      m_settings(settings),
      m_dialoger(dialoger)
{
    (void)kRegistered;
    const int gap = FromDIP(6);
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Åbne perioder")));
    // Single selection, so the first selected row that OnAfslut finds is also the only one.
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, wxSize(FromDIP(520), FromDIP(200)),
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    m_liste->AppendColumn(U("Startdato"), wxLIST_FORMAT_LEFT, 120);
    m_liste->AppendColumn(U("Slutdato"), wxLIST_FORMAT_LEFT, 120);
    m_liste->AppendColumn(U("Disp.dato"), wxLIST_FORMAT_LEFT, 120);
    m_liste->AppendColumn(U("Antal medarbejdere"), wxLIST_FORMAT_LEFT, 150);
    Body()->Add(m_liste, wxSizerFlags(1).Expand().Border(wxBOTTOM, gap));
    m_afslut = new wxButton(this, ID_AFSLUT, U("&Afslut periode"));
    Body()->Add(m_afslut, wxSizerFlags().Border(wxBOTTOM, gap));
    Body()->Add(new wxStaticText(this, wxID_ANY,
                                 U("Tryk først på en periode i listen og derefter knappen "
                                   "\"Afslut periode\".\nSå afsluttes perioden for alle "
                                   "medarbejdere i den valgte periode.")));
    FinishLayout(wxOK, "&Luk vinduet");

    m_afslut->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAfslut(); });
    // Asked again whenever wx updates its controls, so the button also goes grey after FillList
    // has emptied the list and with it the selection.
    m_afslut->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        e.Enable(m_liste->GetSelectedItemCount() > 0);
    });
    // Comes last, as FillList needs the list control and its columns in place.
    FillList();
}

void CAfslutPeriodeDlg::FillList()
{
    // The vector is replaced together with the list rows. Sorting the list alone would make
    // OnAfslut close another period than the one selected.
    m_perioder = afslutperiode::LaesAabnePerioder(m_database, m_seNr);
    m_liste->DeleteAllItems();
    for (const afslutperiode::AabenPeriode& p : m_perioder)
    {
        const long item = m_liste->InsertItem(m_liste->GetItemCount(),
                                              U(SkaermDato(p.periode.start)));
        m_liste->SetItem(item, 1, U(SkaermDato(p.periode.slut)));
        m_liste->SetItem(item, 2, U(SkaermDato(p.periode.disp)));
        m_liste->SetItem(item, 3, U(std::to_string(p.antal)));
    }
    TilpasKolonner(*m_liste);
}

void CAfslutPeriodeDlg::OnAfslut()
{
    // GetNextItem gives -1 when nothing is selected. The upper bound keeps the index inside
    // m_perioder: with three periods only 0 to 2 pass.
    const long valgt = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (valgt < 0 || valgt >= static_cast<long>(m_perioder.size()))
        return;
    // A copy, so that the period confirmed and the period closed are the same whatever happens to
    // m_perioder meanwhile.
    const afslutperiode::AabenPeriode periode = m_perioder[static_cast<std::size_t>(valgt)];
    if (!afslutperiode::Bekraeft(periode))
        return;
    afslutperiode::Afslut(m_database, m_settings, m_seNr, periode, m_dialoger);
    // Read again however Afslut ended, so that the list shows the open periods and employee counts
    // as they now stand in the database.
    FillList();
}
