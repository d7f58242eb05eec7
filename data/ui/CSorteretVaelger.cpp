/*
 * Keeps a drop-down list in sorted order so that places can be found by binary search. Fill sorts
 * once and InsertSorted adds at the place LowerBound gives; FindString uses the same search. All
 * of them rest on the order of Before, so an entry put in by another route must respect it too.
 */
#include "data/ui/CSorteretVaelger.h"

#include "data/ui/WxText.h"

#include "platform/db/JetSql.h"

#include <algorithm>

namespace
{
/// Danish order; texts equal but for case keep a fixed order among themselves.
bool Before(const std::string& a, const std::string& b)
{
    const int c = platform::db::CompareDanish(a, b);
    // The byte comparison breaks ties, which makes exact search and insertion places unambiguous.
    return c != 0 ? c < 0 : a < b;
}
} // namespace

CSorteretVaelger::CSorteretVaelger(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxOwnerDrawnComboBox(parent, id, wxString(), wxDefaultPosition, size, 0, nullptr,
                           wxCB_READONLY)
{
}

void CSorteretVaelger::Fill(std::vector<std::string> entries)
{
    std::sort(entries.begin(), entries.end(), Before);
    wxArrayString items;
    items.reserve(entries.size());
    for (const std::string& entry : entries)
        items.push_back(U(entry));
    Clear();
    Append(items);
}

int CSorteretVaelger::LowerBound(const std::string& s, bool exact) const
{
    int low = 0;
    // The end is a valid result: a text after every entry, or an empty list, gives GetCount().
    int high = static_cast<int>(GetCount());
    while (low < high)
    {
        const int mid = low + (high - low) / 2;
        const std::string entry = GetString(static_cast<unsigned>(mid)).utf8_string();
        // Entries below low sort before s, and those from high on don't. With three entries where
        // only the first is before s, mid goes 1, 0 and the result is 1.
        if (exact ? Before(entry, s) : platform::db::CompareDanish(entry, s) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

int CSorteretVaelger::InsertSorted(const wxString& entry)
{
    return Insert(entry, static_cast<unsigned>(LowerBound(entry.utf8_string(), true)));
}

int CSorteretVaelger::FindString(const wxString& s, bool bCase) const
{
    const std::string text = s.utf8_string();
    const int pos = LowerBound(text, bCase);
    if (pos >= static_cast<int>(GetCount()))
        return wxNOT_FOUND;
    const std::string entry = GetString(static_cast<unsigned>(pos)).utf8_string();
    // LowerBound gives only the place where s would stand, so the entry there must still be
    // compared.
    const bool found = bCase ? entry == text : platform::db::CompareDanish(entry, text) == 0;
    return found ? pos : wxNOT_FOUND;
}

wxSize CSorteretVaelger::DoGetBestSize() const
{
    // Goes past wxOwnerDrawnComboBox's version, which measures the entries.
    return wxComboCtrl::DoGetBestSize();
}
