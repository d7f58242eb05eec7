#pragma once

#include <wx/datectrl.h>
#include <wx/datetime.h>
#include <wx/panel.h>

class wxComboCtrl;

/// The program's date field: shows and reads dd-mm-yyyy whatever the system locale (the
/// date picker of wx follows the C locale), with a calendar to pick from. Typed dates
/// are read as the program reads dates elsewhere ("1-12-2020", "01122020", "1.12.20").
/// Sends wxEVT_DATE_CHANGED when a valid date is typed or picked. Takes the place of
/// wxDatePickerCtrl with the same constructor; the field may always be left empty (its
/// value is then invalid), so the wxDP_ styles change nothing.
class CDatoVaelger : public wxPanel
{
public:
    CDatoVaelger(wxWindow* parent, wxWindowID id, const wxDateTime& date = wxDefaultDateTime,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long datePickerStyle = 0);

    /// Shows the date; an invalid date empties the field.
    void SetValue(const wxDateTime& date);
    /// The date in the field; invalid when the text is not a date.
    wxDateTime GetValue() const;
    /// The text as shown.
    wxString GetText() const;

    bool Enable(bool enable = true) override;

private:
    void OnText();

    wxComboCtrl* m_combo;
};
