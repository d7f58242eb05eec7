#include "data/ui/ListeKolonner.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

namespace
{

// Room the list draws around a text: a heading starts 6 px into its column and wants as
// much after it; a value is drawn in its column less 8 px, after its image and 5 px.
constexpr int kOverskriftLuft = 12;
constexpr int kVaerdiLuft = 8;
constexpr int kBilledLuft = 5;

} // namespace

void TilpasKolonner(wxListCtrl& liste)
{
    if (!liste.InReportView())
        return;
    wxClientDC dc(&liste);
    dc.SetFont(liste.GetFont());
    const auto bredde = [&](const wxString& tekst) {
        wxString linje = tekst;
        linje.Replace("\n", " ");
        return dc.GetTextExtent(linje).x;
    };
    wxImageList* billeder = liste.GetImageList(wxIMAGE_LIST_SMALL);
    for (int k = 0; k < liste.GetColumnCount(); ++k)
    {
        const int nu = liste.GetColumnWidth(k);
        // A column set to nothing is hidden on purpose.
        if (nu <= 0)
            continue;
        wxListItem kolonne;
        kolonne.SetMask(wxLIST_MASK_TEXT);
        liste.GetColumn(k, kolonne);
        int behov = bredde(kolonne.GetText()) + kOverskriftLuft;
        for (long r = 0; r < liste.GetItemCount(); ++r)
        {
            int vaerdi = bredde(liste.GetItemText(r, k)) + kVaerdiLuft;
            wxListItem felt;
            felt.SetId(r);
            felt.SetColumn(k);
            felt.SetMask(wxLIST_MASK_IMAGE);
            if (billeder != nullptr && liste.GetItem(felt) && felt.GetImage() >= 0)
            {
                int bx = 0;
                int by = 0;
                billeder->GetSize(felt.GetImage(), bx, by);
                vaerdi += bx + kBilledLuft;
            }
            behov = std::max(behov, vaerdi);
        }
        if (behov > nu)
            liste.SetColumnWidth(k, behov);
    }
}

void NoterKolonneTraek(wxListCtrl& liste, bool& trukket)
{
    liste.Bind(wxEVT_LIST_COL_END_DRAG, [&trukket](wxListEvent& e) {
        trukket = true;
        e.Skip();
    });
}
