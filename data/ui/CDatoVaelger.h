#pragma once

#include <string>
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

    /// True when the field holds text that is not a date (31-02-2026, 32-12-2026).
    bool HarUgyldigDato() const;
    /// The field's name in messages: the one set, else the label just before the field.
    std::string FeltNavn() const;
    void SetFeltNavn(const std::string& navn) { m_feltNavn = navn; }
    /// Refuses text that is not a date with a message naming the field, and keeps the
    /// focus in it; true when the field is empty or holds a date.
    bool Kontroller();

private:
    void OnText();

    std::string m_feltNavn;

    wxComboCtrl* m_combo;
};
