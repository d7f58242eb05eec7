#pragma once

#include "data/FeltArt.h"

#include <string>
#include <wx/textctrl.h>
#include <wx/validate.h>

class wxFocusEvent;

/// The program's text field: it is made with its kind (CFeltArt), which checks what is
/// typed. A text that does not fit is refused when the field is left (the field's own
/// leave handlers then do not run, so the text stays as typed) and when its dialog or page
/// is checked: a message naming the field, and the focus back in it. Every text field of
/// the program is one of these; a plain wxTextCtrl would take any text unchecked.
class CTekstFelt : public wxTextCtrl
{
public:
    /// navn: the field's name in messages; empty takes the label just before the field.
    CTekstFelt(wxWindow* parent, wxWindowID id, const CFeltArt& art,
               const wxString& value = wxString(), const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0, std::string navn = {});
    /// A field made with the kind and the name of a screen field that the core describes.
    CTekstFelt(wxWindow* parent, wxWindowID id, const SkaermFelt& felt);

    const CFeltArt& GetArt() const { return m_art; }
    /// Gives the field another kind (a field whose meaning follows a choice).
    void SetArt(const CFeltArt& art) { m_art = art; }
    /// The field's name in messages.
    std::string GetNavn() const;
    void SetNavn(const std::string& navn) { m_navn = navn; }

    /// True when the field's text fits its kind (or the field cannot be edited).
    bool ErGyldig() const;
    /// The message for the field's present text; empty when it fits.
    std::string Fejltekst() const;
    /// The number in the field (amount, percentage, whole number); nothing when the text
    /// does not fit.
    std::optional<double> Tal() const;

    /// The kind's check stays: a field never takes a validator of another kind.
    void SetValidator(const wxValidator& validator) override;

private:
    CFeltArt m_art;
    std::string m_navn;
};

namespace feltkontrol
{

/// The number in a text field made with a number kind; fallback when its text does not fit
/// the kind (the field refuses it) or the window is no such field.
double Tal(const wxWindow* felt, double fallback);
/// The date typed in a text field, read as a date field reads it (CFeltArt::LaesDato);
/// false, with date untouched, when the text is blank or no date.
bool Dato(const wxWindow* felt, platform::CDateTime& date);
/// The label written just before the window in its parent, without '&' and ':'.
std::string LabelFoer(const wxWindow* window);
/// The first field inside root whose text would be refused, else null. A page of a notebook
/// counts although another page is in front; the dialog or frame checked counts whether it
/// is on screen yet or not.
wxWindow* FoersteUgyldige(wxWindow* root);
/// Checks every shown, enabled text and date field inside root; the first bad one gets the
/// message and the focus. True when all fields are good.
bool KontrollerFelter(wxWindow* root);
/// True when no field inside root would be refused by KontrollerFelter; nothing is shown.
bool FelterGyldige(wxWindow* root);
/// How many fields have been refused so far: a deferred check that sees the number changed
/// leaves its own message out.
unsigned Afvisninger();
/// Shows the message, then gives the field the focus with its text selected.
void Afvis(wxWindow* field, const std::string& message);

} // namespace feltkontrol
