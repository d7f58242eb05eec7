/*
 * Shows the registered imports in a list box and passes the chosen position to a CSletImport
 * object, which reads them and takes them back. The dialog keeps no copy of its own: row n of the
 * box stands for element n of GetImports(). After a call that may change what that object holds,
 * VisListe() must run before the next choice.
 */
#include "payentry/ui/CSletImportDlg.h"

#include "data/ui/WxText.h"
#include "payentry/CSletImport.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CSletImportDlg::CSletImportDlg(CLoenDatabase* db, const CSettings& settings, wxWindow* parent)
    : CStdDialog(parent, "Slet en tidligere import"),
      m_regler(std::make_unique<CSletImport>(db, settings))
{
    auto* forklaring = new wxStaticText(
        this, wxID_ANY,
        U("Herunder vises de importer, der indsatte tillæg eller fradrag. Disse tillæg og "
          "fradrag kan slettes ved at markere importen og trykke 'Tilbagefør'"));
    forklaring->Wrap(FromDIP(380));
    Body()->Add(forklaring, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Tidligere importer")));
    m_liste = new wxListBox(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(380, 200)), 0,
                            nullptr, wxLB_SINGLE);
    Body()->Add(m_liste, wxSizerFlags(1).Expand());
    auto* tilbagefoer = new wxButton(this, ID_TILBAGEFOER, U("&Tilbagefør"));
    Body()->Add(tilbagefoer, wxSizerFlags().Border(wxTOP, FromDIP(6)));

    tilbagefoer->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTilbagefoer(); });
    m_liste->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnTilbagefoer(); });
    FinishLayout(wxOK, "&Luk vindue");
}

// Defined here, where CSletImport is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CSletImportDlg::~CSletImportDlg() = default;

bool CSletImportDlg::TransferDataToWindow()
{
    // Load() comes first, since VisListe() only shows what has been read already.
    m_regler->Load();
    VisListe();
    return true;
}

void CSletImportDlg::VisListe()
{
    m_liste->Clear();
    for (const GemtImport& import : m_regler->GetImports())
        m_liste->Append(U(CSletImport::Linje(import)));
}

void CSletImportDlg::OnTilbagefoer()
{
    const int valg = m_liste->GetSelection();
    // Without this test wxNOT_FOUND (-1) would turn into a huge position in the cast below.
    if (valg == wxNOT_FOUND)
        return;
    m_regler->Tilbagefoer(static_cast<std::size_t>(valg));
    // A refusal reads the imports again: the list shows them as read, so that a position
    // chosen next means the import it shows.
    VisListe();
}
