#include "data/ui/CFeltKontrol.h"

#include "data/ui/CDatoVaelger.h"
#include "data/ui/Udsat.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

// One message at a time: a refused field that loses the focus to the message box must not
// report itself again.
bool g_viser = false;
// Counts the refusals, so that a deferred check knows whether another came first.
unsigned g_afvisninger = 0;

/// The field's check on leaving and when its dialog is validated; it comes before the
/// field's own handlers, so that a refused text is not reformatted.
class CArtValidator : public wxValidator
{
public:
    CArtValidator() { Bind(wxEVT_KILL_FOCUS, &CArtValidator::OnKillFocus, this); }
    CArtValidator(const CArtValidator& other) : wxValidator(other)
    {
        Bind(wxEVT_KILL_FOCUS, &CArtValidator::OnKillFocus, this);
    }
    wxObject* Clone() const override { return new CArtValidator(*this); }
    bool Validate(wxWindow*) override
    {
        CTekstFelt* felt = Felt();
        if (felt == nullptr || felt->ErGyldig())
            return true;
        feltkontrol::Afvis(felt, felt->Fejltekst());
        return false;
    }
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }

private:
    CTekstFelt* Felt() const { return dynamic_cast<CTekstFelt*>(GetWindow()); }

    void OnKillFocus(wxFocusEvent& event)
    {
        CTekstFelt* felt = Felt();
        // A required field may be left empty for a while; it is checked when stored.
        if (felt == nullptr || felt->GetArt().ErPaakraevet() || felt->ErGyldig())
        {
            event.Skip();
            return;
        }
        // The text stays as typed; the message waits until the focus change is over (a
        // message box or a focus change inside a focus handler confuses GTK). When another
        // refusal came first (the page was checked before storing), this one is not shown
        // twice.
        event.Skip(false);
        const unsigned foer = g_afvisninger;
        udsat::Kald(felt,
                    [felt, foer]
                    {
                        if (foer == g_afvisninger && !felt->ErGyldig())
                            feltkontrol::Afvis(felt, felt->Fejltekst());
                    });
    }
};

} // namespace

CTekstFelt::CTekstFelt(wxWindow* parent, wxWindowID id, const CFeltArt& art, const wxString& value,
                       const wxPoint& pos, const wxSize& size, long style, std::string navn)
    : wxTextCtrl(parent, id, value, pos, size, style), m_art(art), m_navn(std::move(navn))
{
    wxTextCtrl::SetValidator(CArtValidator());
}

CTekstFelt::CTekstFelt(wxWindow* parent, wxWindowID id, const SkaermFelt& felt)
    : CTekstFelt(parent, id, felt.art, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                 felt.Navn())
{
}

void CTekstFelt::SetValidator(const wxValidator& validator)
{
    if (dynamic_cast<const CArtValidator*>(&validator) == nullptr)
    {
        wxFAIL_MSG("a text field keeps the check of its kind");
        return;
    }
    wxTextCtrl::SetValidator(validator);
}

std::string CTekstFelt::GetNavn() const
{
    return m_navn.empty() ? feltkontrol::LabelFoer(this) : m_navn;
}

bool CTekstFelt::ErGyldig() const
{
    if (!IsEnabled() || !IsEditable())
        return true;
    return !m_art.Kontroller({}, GetValue().utf8_string()).has_value();
}

std::string CTekstFelt::Fejltekst() const
{
    return m_art.Kontroller(GetNavn(), GetValue().utf8_string()).value_or(std::string());
}

std::optional<double> CTekstFelt::Tal() const
{
    return m_art.Tal(GetValue().utf8_string());
}

namespace feltkontrol
{

double Tal(const wxWindow* felt, double fallback)
{
    const auto* tekst = dynamic_cast<const CTekstFelt*>(felt);
    return tekst != nullptr ? tekst->Tal().value_or(fallback) : fallback;
}

bool Dato(const wxWindow* felt, platform::CDateTime& date)
{
    const auto* tekst = dynamic_cast<const wxTextCtrl*>(felt);
    const auto dato =
        tekst != nullptr ? CFeltArt::LaesDato(tekst->GetValue().utf8_string()) : std::nullopt;
    if (dato)
        date = *dato;
    return dato.has_value();
}

namespace
{

/// The text of a label; with knapper also of a radio button or a check box, which names
/// the field that follows it on its line ("Datoer fra og med" before a date).
std::string LabelTekst(const wxWindow* w, bool knapper = false)
{
    const wxControl* label = dynamic_cast<const wxStaticText*>(w);
    if (label == nullptr && knapper
        && (dynamic_cast<const wxRadioButton*>(w) != nullptr
            || dynamic_cast<const wxCheckBox*>(w) != nullptr))
        label = static_cast<const wxControl*>(w);
    if (label == nullptr)
        return {};
    std::string navn = platform::text::Trim(label->GetLabelText().utf8_string());
    while (!navn.empty() && (navn.back() == ':' || navn.back() == ' '))
        navn.pop_back();
    return navn;
}

/// The label laid out before w in the sizer that holds it; "" when there is none. The
/// layout is what the user reads, whichever of the two windows was made first. A radio
/// button or a check box before the field names it when no label does.
std::string LabelIFoerFelt(const wxWindow* w)
{
    const wxSizer* sizer = w->GetContainingSizer();
    if (sizer == nullptr)
        return {};
    std::string foer;
    std::string knap;
    for (const wxSizerItem* item : sizer->GetChildren())
    {
        if (item->GetWindow() == w)
            return foer.empty() ? knap : foer;
        if (!item->IsWindow())
            continue;
        if (std::string navn = LabelTekst(item->GetWindow()); !navn.empty())
            foer = std::move(navn);
        else if (std::string tekst = LabelTekst(item->GetWindow(), true); !tekst.empty())
            knap = std::move(tekst);
    }
    return {};
}

} // namespace

std::string LabelFoer(const wxWindow* window)
{
    // The field may sit in a box of its own (a date field beside its text form).
    for (const wxWindow* w = window; w != nullptr && !w->IsTopLevel(); w = w->GetParent())
    {
        if (std::string navn = LabelIFoerFelt(w); !navn.empty())
            return navn;
        for (const wxWindow* p = w->GetPrevSibling(); p != nullptr; p = p->GetPrevSibling())
            if (std::string navn = LabelTekst(p); !navn.empty())
                return navn;
    }
    return "Feltet";
}

unsigned Afvisninger()
{
    return g_afvisninger;
}

void Afvis(wxWindow* field, const std::string& message)
{
    // A field of a screen that is closing or gone has nobody to tell.
    if (g_viser || !udsat::Lever(field))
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
    const wxWeakRef<wxWindow> felt(field);
    platform::ui::Message(message, platform::ui::Buttons::Ok, platform::ui::Icon::Warning);
    g_viser = false;
    // The screen may have closed while the message was shown.
    if (!udsat::Lever(felt.get()))
        return;
    field->SetFocus();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(field))
        edit->SelectAll();
}

wxWindow* FoersteUgyldige(wxWindow* root)
{
    if (root == nullptr || !root->IsEnabled())
        return nullptr;
    const bool side = dynamic_cast<wxBookCtrlBase*>(root->GetParent()) != nullptr;
    if (!root->IsShown() && !side && !root->IsTopLevel())
        return nullptr;
    if (auto* dato = dynamic_cast<CDatoVaelger*>(root))
        return dato->HarUgyldigDato() ? root : nullptr;
    if (auto* tekst = dynamic_cast<CTekstFelt*>(root))
        return tekst->GetValidator() == nullptr || tekst->ErGyldig() ? nullptr : root;
    for (wxWindow* child : root->GetChildren())
        if (!child->IsTopLevel())
            if (wxWindow* felt = FoersteUgyldige(child))
                return felt;
    return nullptr;
}

bool KontrollerFelter(wxWindow* root)
{
    wxWindow* felt = FoersteUgyldige(root);
    if (felt == nullptr)
        return true;
    if (auto* dato = dynamic_cast<CDatoVaelger*>(felt))
        dato->Kontroller();
    else
        felt->GetValidator()->Validate(felt);
    return false;
}

bool FelterGyldige(wxWindow* root)
{
    return FoersteUgyldige(root) == nullptr;
}

} // namespace feltkontrol
