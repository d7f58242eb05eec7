#pragma once

#include <string>
#include <vector>
#include <wx/odcombo.h>

/// A read-only drop-down list kept sorted in Danish order (case ignored, æ, ø, å after z).
/// Its list is virtual, so that thousands of entries fill at once; typing while it has the
/// focus selects the first entry that begins with what was typed.
class CSorteretVaelger : public wxOwnerDrawnComboBox
{
public:
    CSorteretVaelger(wxWindow* parent, wxWindowID id, const wxSize& size = wxDefaultSize);

    /// Replaces every entry with these, sorted once.
    void Fill(std::vector<std::string> entries);
    /// Adds one entry at its sorted place and returns that place.
    int InsertSorted(const wxString& entry);
    /// The first entry equal to s (with bCase false: equal but for case), by binary search.
    int FindString(const wxString& s, bool bCase = false) const override;
    /// The selected entry's text ("" when none is selected).
    wxString GetStringSelection() const override
    {
        return wxItemContainerImmutable::GetStringSelection();
    }

protected:
    /// The given width: measuring every entry's text would cost more than the list itself.
    wxSize DoGetBestSize() const override;

private:
    /// The first place whose entry does not sort before s; with exact false, the first
    /// whose entry is not before s when case is ignored.
    int LowerBound(const std::string& s, bool exact) const;
};
