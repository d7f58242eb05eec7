#include "data/ui/ListeKolonner.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>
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
// How many of a column's values, the longest in characters, are measured.
constexpr std::size_t kMaalteVaerdier = 40;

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
    int billedBredde = 0;
    if (billeder != nullptr && billeder->GetImageCount() > 0)
    {
        int by = 0;
        billeder->GetSize(0, billedBredde, by);
    }
    const long raekker = liste.GetItemCount();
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
        // Only the values longest in characters are measured: a list of thousands of rows
        // is filled without measuring each one, and the widest text is among them.
        std::vector<std::pair<std::size_t, long>> laengder;
        laengder.reserve(static_cast<std::size_t>(raekker));
        for (long r = 0; r < raekker; ++r)
            laengder.emplace_back(liste.GetItemText(r, k).length(), r);
        const std::size_t maalte = std::min<std::size_t>(laengder.size(), kMaalteVaerdier);
        std::partial_sort(laengder.begin(), laengder.begin() + static_cast<std::ptrdiff_t>(maalte),
                          laengder.end(), std::greater<>());
        for (std::size_t i = 0; i < maalte; ++i)
            behov = std::max(behov, bredde(liste.GetItemText(laengder[i].second, k)) + kVaerdiLuft
                                        + (k == 0 && billedBredde > 0 ? billedBredde + kBilledLuft
                                                                      : 0));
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

void FortaelFjernedeFirmaer(const std::vector<std::string>& raekker)
{
    FortaelRaekker("Virksomheden", "Virksomhederne",
                   " findes ikke længere og er fjernet fra listen (slettet eller flyttet fra en "
                   "anden arbejdsstation, hvor SE-nummeret også kan være ændret):",
                   raekker);
}
