/*
 * Makes a date field from a combo control with a calendar as its popup. The combo's text is the
 * only place the date is kept: SetValue formats into it, GetValue parses it anew, and the popup
 * reads and writes the same text. A change that leaves a readable date is sent on as
 * wxEVT_DATE_CHANGED; other text stays as typed until the focus leaves or Kontroller is called.
 */
#include "data/ui/CDatoVaelger.h"

#include "data/Datoer.h"
#include "data/SkaermDato.h"
#include "data/ui/CFeltKontrol.h"
#include "data/ui/Udsat.h"
#include "platform/DateTime.h"
#include "platform/Text.h"

#include <wx/calctrl.h>
#include <wx/combo.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{

// An invalid date gives an empty text. wxDateTime counts months from 0, so January (0) becomes 1
// here.
wxString Format(const wxDateTime& date)
{
    if (!date.IsValid())
        return {};
    const platform::CDateTime d(date.GetYear(), date.GetMonth() + 1, date.GetDay());
    return wxString::FromUTF8(SkaermDato(d));
}

// Empty and unreadable text both give an invalid date; HarUgyldigDato tells them apart.
wxDateTime Parse(const wxString& text)
{
    // Typed text is read as every date field reads it; the field kind refuses what the
    // lenient reader would make a date of ("1-2", "01-02-26abc").
    const auto dato = CFeltArt::LaesDato(text.utf8_string());
    if (!dato)
        return wxDefaultDateTime;
    const platform::CDateTime& d = *dato;
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d.GetDay()),
                      static_cast<wxDateTime::Month>(d.GetMonth() - 1), d.GetYear());
}

/// The calendar that drops down below the field.
class CKalenderPopup : public wxComboPopup
{
public:
    bool Create(wxWindow* parent) override
    {
        m_kalender = new wxCalendarCtrl(parent, wxID_ANY, wxDefaultDateTime, wxDefaultPosition,
                                        wxDefaultSize, wxCAL_MONDAY_FIRST);
        // A single click only moves the selection; a double click or Enter takes the date. Other
        // keys are skipped on, so that the calendar can still be moved through with them.
        m_kalender->Bind(wxEVT_CALENDAR_DOUBLECLICKED, [this](wxCalendarEvent&) { Pick(); });
        m_kalender->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER)
                Pick();
            else
                e.Skip();
        });
        return true;
    }

    wxWindow* GetControl() override { return m_kalender; }

    void SetStringValue(const wxString& text) override
    {
        const wxDateTime date = Parse(text);
        // An empty or unreadable field opens the calendar on today; the field's text is not
        // changed by that.
        m_kalender->SetDate(date.IsValid() ? date : wxDateTime::Today());
    }

    wxString GetStringValue() const override { return Format(m_kalender->GetDate()); }

    // At least as wide as the field, and as high as the calendar needs; the preferred and greatest
    // heights are ignored.
    wxSize GetAdjustedSize(int minWidth, int, int) override
    {
        const wxSize best = m_kalender->GetBestSize();
        return {std::max(minWidth, best.x), best.y};
    }

private:
    void Pick()
    {
        // Dismiss() alone keeps the old text; the picked date goes into the field.
        GetComboCtrl()->SetValueByUser(GetStringValue());
        Dismiss();
    }

    wxCalendarCtrl* m_kalender = nullptr;
};

} // namespace

CDatoVaelger::CDatoVaelger(wxWindow* parent, wxWindowID id, const wxDateTime& date,
                           const wxPoint& pos, const wxSize& size, long)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL),
      m_combo(new wxComboCtrl(this, wxID_ANY, wxString(), wxDefaultPosition,
                              wxSize(FromDIP(120), -1)))
{
    m_combo->SetPopupControl(new CKalenderPopup);
    m_combo->SetPopupMaxHeight(-1);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_combo, wxSizerFlags(1).Expand());
    SetSizerAndFit(sizer);
    SetValue(date);
    m_combo->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnText(); });
    // A date that cannot be read is refused when the field is left, never stored as empty.
    auto leave = [this](wxFocusEvent& e) {
        // Skipped first so that the combo still handles the focus change. The deferred check tests
        // the text again, and stays silent if the refusal count has moved, say from 3 to 4,
        // because another message came first.
        e.Skip();
        if (HarUgyldigDato())
            udsat::Kald(this, [this, foer = feltkontrol::Afvisninger()] {
                if (HarUgyldigDato() && foer == feltkontrol::Afvisninger())
                    Kontroller();
            });
    };
    // Focus events do not travel up to the parent, so the combo and its inner text field are both
    // bound.
    m_combo->Bind(wxEVT_KILL_FOCUS, leave);
    if (m_combo->GetTextCtrl() != nullptr)
        m_combo->GetTextCtrl()->Bind(wxEVT_KILL_FOCUS, leave);
}

bool CDatoVaelger::HarUgyldigDato() const
{
    // Text of blanks alone counts as empty, not as a bad date.
    return !m_combo->GetValue().Strip(wxString::both).empty() && !GetValue().IsValid();
}

std::string CDatoVaelger::FeltNavn() const
{
    return m_feltNavn.empty() ? feltkontrol::LabelFoer(this) : m_feltNavn;
}

bool CDatoVaelger::Kontroller()
{
    if (!IsEnabled() || !HarUgyldigDato())
        return true;
    // The inner text field is passed where there is one, since Afvis selects the text only in a
    // wxTextCtrl.
    wxWindow* felt = m_combo->GetTextCtrl();
    feltkontrol::Afvis(
        felt != nullptr ? felt : m_combo,
        CFeltArt::Dato().Kontroller(FeltNavn(), GetText().utf8_string()).value_or(FeltNavn()));
    return false;
}

void CDatoVaelger::SetValue(const wxDateTime& date)
{
    // ChangeValue sends no wxEVT_TEXT, so a date set by the program is not announced as a change.
    m_combo->ChangeValue(Format(date));
}

wxDateTime CDatoVaelger::GetValue() const
{
    return Parse(m_combo->GetValue());
}

wxString CDatoVaelger::GetText() const
{
    return m_combo->GetValue();
}

bool CDatoVaelger::Enable(bool enable)
{
    m_combo->Enable(enable);
    return wxPanel::Enable(enable);
}

// Runs on each text change, so typing one date may send several events. Emptying the field sends
// none.
void CDatoVaelger::OnText()
{
    const wxDateTime date = GetValue();
    if (!date.IsValid())
        return;
    wxDateEvent event(this, date, wxEVT_DATE_CHANGED);
    ProcessWindowEvent(event);
}
