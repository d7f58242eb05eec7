/*
 * Shows one employee's changes in a read-only list and asks whether to go on, and supplies the
 * dialogs the period control calls through IPeriodeDialoger. CAendringerDlg is filled entirely in
 * its constructor from the record and rows passed in and writes nothing back; its one result is
 * the button pressed. CWxPeriodeDialoger turns that into true or false, and for a new period
 * builds the rules object and runs the dialog on it.
 */
#include "pay/ui/CAendringerDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/Numre.h"
#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "data/SkaermDato.h"
#include "data/ui/ListeKolonner.h"
#include "pay/CLoenperiode.h"
#include "pay/ui/CLoenperiodeDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CAendringerDlg::CAendringerDlg(const CMedarbejderData& record, const CAendringsLinjer& rows,
                               bool closeMode, wxWindow* parent)
    : CStdDialog(parent, "Ændringer i perioden")
{
    const int gap = FromDIP(6);
    auto* forklaring = new wxStaticText(
        this, wxID_ANY,
        U("I listen vises ændringer, der er foretaget i nuværende periode. Er man f.eks. ved en "
          "fejl kommet til at fjerne et flueben et forkert sted, så kan listen herunder fange "
          "fejlen (i visse tilfælde)."));
    forklaring->Wrap(FromDIP(760));
    Body()->Add(forklaring, wxSizerFlags().Border(wxBOTTOM, gap));

    std::string forrige;
    // The first row's previous date stands for the whole list. Without rows the field stays empty,
    // since there is then no date to tell "none earlier" from.
    if (!rows.empty())
        forrige = rows.front().forrigeDato.GetOleDate() != 0
                      ? SkaermDato(rows.front().forrigeDato)
                      : "Ingen tidligere periode";
    auto* felter = new wxFlexGridSizer(2, wxSize(gap, gap / 2));
    const std::tuple<int, const char*, std::string> tekster[] = {
        {ID_MEDARBEJDER, "Medarbejder", numre::FormatCprNr(record.cpr_nr) + "  " + record.navn},
        {ID_UDBETALING, "Periodes udbetalingsdato", SkaermDato(record.dispdato)},
        {ID_FORRIGE, "Forrige periodes udbetalingsdato", forrige}};
    // Each turn adds a label and then its field, which fills one row of the two-column grid; the
    // order of the adds is what pairs them.
    for (const auto& [id, label, value] : tekster)
    {
        felter->Add(new wxStaticText(this, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        felter->Add(new CTekstFelt(this, id, CFeltArt::Tekst(), U(value), wxDefaultPosition,
                                   wxSize(FromDIP(300), -1), wxTE_READONLY));
    }
    Body()->Add(felter, wxSizerFlags().Border(wxBOTTOM, gap));
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Ændringer i perioden")));
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, wxSize(FromDIP(900), FromDIP(300)),
                             wxLC_REPORT);
    m_liste->AppendColumn(U("Status"), wxLIST_FORMAT_LEFT, 100);
    m_liste->AppendColumn(U("Felt / tillæg / fradrag"), wxLIST_FORMAT_LEFT, 200);
    m_liste->AppendColumn(U("Før"), wxLIST_FORMAT_RIGHT, 150);
    m_liste->AppendColumn(U("Nu"), wxLIST_FORMAT_RIGHT, 150);
    // The last column takes what the others leave: they use 100 + 200 + 150 + 150 = 600, and 75
    // more is held back. At normal scaling that gives 900 - 675 = 225, and it never goes below
    // 150.
    m_liste->AppendColumn(U("Advarsel / information"), wxLIST_FORMAT_LEFT,
                          std::max(150, FromDIP(900) - 675));
    for (const CAendringsLinje& row : rows)
    {
        // Inserting at the current count appends, so the rows keep their order; the index returned
        // is then used for the other four columns.
        const long item = m_liste->InsertItem(m_liste->GetItemCount(), U(row.status));
        m_liste->SetItem(item, 1, U(row.felt));
        m_liste->SetItem(item, 2, U(row.foer));
        m_liste->SetItem(item, 3, U(row.nu));
        m_liste->SetItem(item, 4, U(row.bemaerkning));
    }
    TilpasKolonner(*m_liste);
    Body()->Add(m_liste, wxSizerFlags(1).Expand());
    FinishLayout(wxOK | wxCANCEL, closeMode ? "&Ok - bogfør og afslut perioden"
                                            : "&Ok - bogfør perioden og start en ny");
    // Booking the period cannot be taken back here: Enter presses "Afbryd", which has the
    // focus, and only a deliberate click on OK books.
    if (auto* afbryd = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
    {
        // The button is looked up by its id once FinishLayout has been given wxCANCEL. The cast
        // gives null if no such button is found, and the default is then left alone.
        afbryd->SetDefault();
        afbryd->SetFocus();
    }
}

// Keeps the pointer and the reference without owning either, so database and settings must outlive
// this object.
CWxPeriodeDialoger::CWxPeriodeDialoger(CLoenDatabase* database, const CSettings& settings)
    : m_database(database), m_settings(settings)
{
}

bool CWxPeriodeDialoger::ShowAendringer(const CMedarbejderData& record,
                                        const CAendringsLinjer& rows, bool closeMode)
{
    CAendringerDlg dlg(record, rows, closeMode);
    // Any other way out of the dialog than OK, closing the window included, counts as a no.
    return dlg.ShowModal() == wxID_OK;
}

void CWxPeriodeDialoger::ShowNyLoenperiode(const std::string& seNr,
                                           const std::vector<std::string>& cprNumre,
                                           const Loenperiode& current)
{
    // The rules object is made first because the dialog works on it by reference. The dialog's
    // result is not passed on, so the caller does not learn here whether a period was started.
    CLoenperiode regler(m_database, m_settings, current, seNr, cprNumre, true);
    CLoenperiodeDlg dlg(regler);
    dlg.ShowModal();
}
