#pragma once

#include <string>
#include <wx/validate.h>

class wxTextCtrl;
class wxFocusEvent;

/// Checks what a text field holds: an amount, a date, or any text at all. A field whose
/// text does not fit is refused when it loses the focus (its own handlers then do not
/// reformat it, so the text stays as typed) and when its dialog or page is checked: a
/// message, and the focus back in the field.
class CFeltValidator : public wxValidator
{
public:
    enum class Art
    {
        Beloeb,
        Dato,
        Paakraevet
    };

    /// navn: the field's name in messages; empty takes the label just before the field.
    explicit CFeltValidator(Art art, std::string navn = {});
    CFeltValidator(const CFeltValidator& other);
    wxObject* Clone() const override { return new CFeltValidator(*this); }
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }

    /// True when the field's text fits its kind.
    bool ErGyldig() const;
    /// The message for the field's present text.
    std::string Fejltekst() const;

private:
    void OnKillFocus(wxFocusEvent& event);

    Art m_art;
    std::string m_navn;
};

namespace feltkontrol
{

/// Makes the text field an amount field: "1a5000" or "15000.50" are refused.
void SetBeloebFelt(wxTextCtrl* edit);
/// Makes the text field a date field: text that is not a date is refused, naming the field.
void SetDatoFelt(wxTextCtrl* edit, const std::string& navn = {});
/// Makes the text field required: empty (or blank) text is refused with message.
void SetPaakraevet(wxTextCtrl* edit, const std::string& message);
/// The message for a text that is not a date in the named field.
std::string IkkeDatoTekst(const std::string& navn, const std::string& text);
/// The label written just before the window in its parent, without '&' and ':'.
std::string LabelFoer(const wxWindow* window);
/// Checks every shown, enabled amount, date and required field inside root; the first bad
/// one gets the message and the focus. True when all fields are good.
bool KontrollerFelter(wxWindow* root);
/// True when no field inside root would be refused by KontrollerFelter; nothing is shown.
bool FelterGyldige(wxWindow* root);
/// How many fields have been refused so far: a deferred check that sees the number changed
/// leaves its own message out.
unsigned Afvisninger();
/// Shows the message, then gives the field the focus with its text selected.
void Afvis(wxWindow* field, const std::string& message);

} // namespace feltkontrol
