/*
 * Fills a list box with one of two DISCO code tables and lets the user search it and pick a row.
 * The constructor loads the codes as "code, tab, text" rows and preselects the code it was given.
 * OnSoeg only moves the selection, and TransferDataFromWindow cuts the code back out of the
 * selected row. OK and a double-click both pass through that method, so the length check applies
 * to both.
 */
#include "statistics/ui/CDiscoDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "statistics/CDiscoTabel.h"

#include "data/ui/WxText.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CDiscoDlg::CDiscoDlg(CLoenDatabase* database, int liste, const std::string& code)
    : CStdDialog(nullptr, "DISCO-koder"), m_listeNr(liste), m_code(code)
{
    auto* soeg = new wxBoxSizer(wxHORIZONTAL);
    soeg->Add(new wxStaticText(this, wxID_ANY, U("Søg efter tekst")),
              wxSizerFlags().CenterVertical());
    m_soeg = new CTekstFelt(this, ID_SOEG_TEKST, CFeltArt::Tekst(), wxEmptyString,
                            wxDefaultPosition, FromDIP(wxSize(220, -1)));
    soeg->Add(m_soeg, wxSizerFlags().Border(wxLEFT, FromDIP(6)));
    auto* knap = new wxButton(this, ID_SOEG, U("&Søg / søg igen"));
    soeg->Add(knap, wxSizerFlags().Border(wxLEFT, FromDIP(6)));
    Body()->Add(soeg, wxSizerFlags().Border(wxBOTTOM, FromDIP(6)));
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Vælg medarbejderens arbejdsfunktion i listen")));
    m_liste = new wxListBox(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(560, 320)));
    Body()->Add(m_liste, wxSizerFlags(1).Expand());
    Body()->Add(new wxStaticText(this, wxID_ANY,
                                 U("Dobbelt-klik på linien for at vælge DISCO-koden")));
    FinishLayout(wxOK | wxCANCEL, "&Vælg");

    // Only the value 1 opens the DISCO-08 table; every other number falls back to the older one.
    std::unique_ptr<CDiscoTabel> tabel = liste == 1 ? std::make_unique<CDisco08Tabel>(database)
                                                    : std::make_unique<CDiscoTabel>(database);
    for (const CDiscoData& kode : tabel->ReadCodes())
    {
        // The tab matters beyond layout: TransferDataFromWindow takes everything before it as the
        // code.
        const int n = m_liste->Append(U(kode.disco + "\t" + kode.txt));
        if (kode.disco == code)
            m_liste->SetSelection(n);
    }
    knap->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSoeg(); });
    m_liste->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        if (Validate() && TransferDataFromWindow())
            EndModal(wxID_OK);
    });
}

// The search is case-sensitive and looks in the whole row, so it finds digits of a code as well as
// words.
void CDiscoDlg::OnSoeg()
{
    const std::string tekst = platform::text::Trim(m_soeg->GetValue().utf8_string());
    if (tekst.empty())
        return;
    const int n = static_cast<int>(m_liste->GetCount());
    // Starting one past the selection makes a repeated search move on to the next hit.
    const int start = m_liste->GetSelection() == wxNOT_FOUND ? 0 : m_liste->GetSelection() + 1;
    for (int k = 0; k < n; ++k)
    {
        // The modulo wraps the search. With 5 rows and row 3 selected the order is 4, 0, 1, 2, 3,
        // so the current row is tried last. An empty list never enters the loop, so there is no
        // division by zero.
        const int i = (start + k) % n;
        if (m_liste->GetString(i).utf8_string().find(tekst) != std::string::npos)
        {
            m_liste->SetSelection(i);
            return;
        }
    }
    platform::ui::Message("\"" + tekst + "\" blev ikke fundet");
}

// Without a selection m_code keeps the code given to the constructor, and that code is then
// checked too.
bool CDiscoDlg::TransferDataFromWindow()
{
    const int i = m_liste->GetSelection();
    if (i != wxNOT_FOUND)
    {
        const std::string line = m_liste->GetString(i).utf8_string();
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos && tab > 0)
            m_code = line.substr(0, tab);
    }
    if (platform::text::Length(m_code) < 6)
    {
        if (m_listeNr == 1)
        {
            platform::ui::Message("Den valgte DISCO-kode skal være 6-cifret, ellers godkendes "
                                  "statistik-indberetninger ikke.");
            // Returning false keeps the dialog open, so a four-digit code can't leave the DISCO-08
            // list.
            return false;
        }
        // The shipped older list has codes of at most four digits: the code is taken.
        platform::ui::Message("Den valgte DISCO-kode er ikke 6-cifret. Listen over DISCO-koder "
                              "indtil 2009 indeholder kun koder med op til fire cifre.");
    }
    return true;
}
