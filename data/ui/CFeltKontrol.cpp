#include "data/ui/CFeltKontrol.h"

#include "data/CBeloebFormat.h"
#include "data/CVaerktoej.h"
#include "data/ui/CDatoVaelger.h"
#include "platform/DateTime.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/bookctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

// One message at a time: a refused field that loses the focus to the message box must not
// report itself again.
bool g_viser = false;
// Counts the refusals, so that a deferred check knows whether another came first.
unsigned g_afvisninger = 0;

std::string Trimmed(const wxTextCtrl* edit)
{
    return platform::text::Trim(edit->GetValue().utf8_string());
}

/// The first field inside root whose text would be refused, else null. A page of a notebook
/// counts although another page is in front; the dialog or frame checked counts whether it
/// is on screen yet or not.
wxWindow* FoersteUgyldige(wxWindow* root)
{
    if (root == nullptr || !root->IsEnabled())
        return nullptr;
    const bool side = dynamic_cast<wxBookCtrlBase*>(root->GetParent()) != nullptr;
    if (!root->IsShown() && !side && !root->IsTopLevel())
        return nullptr;
    if (auto* dato = dynamic_cast<CDatoVaelger*>(root))
        return dato->HarUgyldigDato() ? root : nullptr;
    if (auto* felt = dynamic_cast<CFeltValidator*>(root->GetValidator()))
        return felt->ErGyldig() ? nullptr : root;
    for (wxWindow* child : root->GetChildren())
        if (!child->IsTopLevel())
            if (wxWindow* felt = FoersteUgyldige(child))
                return felt;
    return nullptr;
}

} // namespace

CFeltValidator::CFeltValidator(Art art, std::string navn) : m_art(art), m_navn(std::move(navn))
{
    Bind(wxEVT_KILL_FOCUS, &CFeltValidator::OnKillFocus, this);
}

CFeltValidator::CFeltValidator(const CFeltValidator& other)
    : wxValidator(other), m_art(other.m_art), m_navn(other.m_navn)
{
    Bind(wxEVT_KILL_FOCUS, &CFeltValidator::OnKillFocus, this);
}

bool CFeltValidator::ErGyldig() const
{
    const auto* edit = dynamic_cast<const wxTextCtrl*>(GetWindow());
    if (edit == nullptr || !edit->IsEnabled() || !edit->IsEditable())
        return true;
    const std::string text = Trimmed(edit);
    switch (m_art)
    {
    case Art::Beloeb: return CBeloebFormat().TryParse(text).has_value();
    case Art::Dato:
    {
        platform::CDateTime date;
        return text.empty() || CVaerktoej::ParseDato(text, date);
    }
    case Art::Paakraevet: return !text.empty();
    }
    return true;
}

std::string CFeltValidator::Fejltekst() const
{
    const auto* edit = dynamic_cast<const wxTextCtrl*>(GetWindow());
    const std::string text = edit != nullptr ? Trimmed(edit) : std::string();
    switch (m_art)
    {
    case Art::Beloeb: return CBeloebFormat::IkkeBeloebTekst(text);
    case Art::Dato:
        return feltkontrol::IkkeDatoTekst(
            m_navn.empty() ? feltkontrol::LabelFoer(GetWindow()) : m_navn, text);
    case Art::Paakraevet: return m_navn;
    }
    return {};
}

bool CFeltValidator::Validate(wxWindow*)
{
    if (ErGyldig())
        return true;
    feltkontrol::Afvis(GetWindow(), Fejltekst());
    return false;
}

void CFeltValidator::OnKillFocus(wxFocusEvent& event)
{
    // A required field may be left empty for a while; it is checked when stored.
    if (m_art == Art::Paakraevet || ErGyldig())
    {
        event.Skip();
        return;
    }
    // The text stays as typed; the message waits until the focus change is over (a message
    // box or a focus change inside a focus handler confuses GTK). When another refusal
    // came first (the page was checked before storing), this one is not shown twice.
    event.Skip(false);
    const unsigned foer = g_afvisninger;
    CallAfter([this, foer] {
        if (GetWindow() != nullptr && foer == g_afvisninger && !ErGyldig())
            feltkontrol::Afvis(GetWindow(), Fejltekst());
    });
}

namespace feltkontrol
{

void SetBeloebFelt(wxTextCtrl* edit)
{
    edit->SetValidator(CFeltValidator(CFeltValidator::Art::Beloeb));
}

void SetDatoFelt(wxTextCtrl* edit, const std::string& navn)
{
    edit->SetValidator(CFeltValidator(CFeltValidator::Art::Dato, navn));
}

void SetPaakraevet(wxTextCtrl* edit, const std::string& message)
{
    edit->SetValidator(CFeltValidator(CFeltValidator::Art::Paakraevet, message));
}

std::string IkkeDatoTekst(const std::string& navn, const std::string& text)
{
    return platform::text::Format("%s: \"%s\" er ikke en gyldig dato.\n\nSkriv datoen som "
                                  "dd-mm-åååå, fx 28-02-2026.",
                                  navn.c_str(), text.c_str());
}

std::string LabelFoer(const wxWindow* window)
{
    // The field may sit in a box of its own (a date field beside its text form).
    for (const wxWindow* w = window; w != nullptr && !w->IsTopLevel(); w = w->GetParent())
        for (const wxWindow* p = w->GetPrevSibling(); p != nullptr; p = p->GetPrevSibling())
            if (const auto* label = dynamic_cast<const wxStaticText*>(p))
            {
                std::string navn = label->GetLabelText().utf8_string();
                navn = platform::text::Trim(navn);
                while (!navn.empty() && (navn.back() == ':' || navn.back() == ' '))
                    navn.pop_back();
                if (!navn.empty())
                    return navn;
            }
    return "Datoen";
}

unsigned Afvisninger()
{
    return g_afvisninger;
}

void Afvis(wxWindow* field, const std::string& message)
{
    if (g_viser || field == nullptr)
        return;
    ++g_afvisninger;
    // A field on a notebook page behind another is brought to the front first.
    for (wxWindow* w = field; w != nullptr && !w->IsTopLevel(); w = w->GetParent())
        if (auto* bog = dynamic_cast<wxBookCtrlBase*>(w->GetParent()))
        {
            const int side = bog->FindPage(w);
            if (side != wxNOT_FOUND && side != bog->GetSelection())
                bog->SetSelection(static_cast<std::size_t>(side));
        }
    g_viser = true;
    platform::ui::Message(message, platform::ui::Buttons::Ok, platform::ui::Icon::Warning);
    g_viser = false;
    field->SetFocus();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(field))
        edit->SelectAll();
}

bool KontrollerFelter(wxWindow* root)
{
    wxWindow* felt = FoersteUgyldige(root);
    if (felt == nullptr)
        return true;
    if (auto* dato = dynamic_cast<CDatoVaelger*>(felt))
        dato->Kontroller();
    else
        felt->GetValidator()->Validate(felt->GetParent());
    return false;
}

bool FelterGyldige(wxWindow* root)
{
    return FoersteUgyldige(root) == nullptr;
}

} // namespace feltkontrol
