/*
 * Edits the free text shown at the foot of the payslip, either in one employee's record or for
 * several employees at once. For one, LoadPage() fills the field and SavePage() writes it back;
 * for several, PrepareForSeveral() empties it and ApplyToEmployees() passes the text and the
 * keep-or-overwrite choice to besked::ApplyToEmployees(). Line ends are "\n" in the control and
 * "\r\n" in the stored text, converted at each crossing. The page must be built first, as these
 * methods use the controls directly.
 */
#include "employees/ui/CBesked.h"

#include "data/ui/CFeltKontrol.h"

#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "employees/BeskedTilFlere.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

constexpr const char* kHint = "Tast <Ctrl> + <Enter> for at lave en ny linie.";

// The search goes on after the inserted text, so a "to" that contains "from" is not replaced
// again: in "a\nb" the break at 1 becomes "\r\n" and the search resumes at 3. "from" must not be
// empty, or the loop has no end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

} // namespace

CBesked::CBesked(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst)
    : CDataSheetPage(parent, host, kontekst)
{
    // With deferBuild set, the control pointers stay null until the owner calls Build().
    if (!kontekst.deferBuild)
        Build();
}

void CBesked::BuildControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(6));
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                U("F&ølgende meddelelse vises nederst på lønafregningen:")),
               border);
    m_besked = new CTekstFelt(this, ID_BESKED, CFeltArt::Linjer(), wxEmptyString, wxDefaultPosition,
                              FromDIP(wxSize(500, 180)), wxTE_MULTILINE);
    sizer->Add(m_besked, wxSizerFlags(border).Expand().Proportion(1));
    m_hint = new wxStaticText(this, ID_HINT, U(kHint));
    sizer->Add(m_hint, border);
    m_bevar = new wxRadioButton(
        this, ID_BEVAR,
        U("Beva&r eksisterende meddelelser. Ovenstående meddelelse tilføjes."),
        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_overskriv = new wxRadioButton(
        this, ID_OVERSKRIV,
        U("&Overskriv meddelelser. Ovenstående meddelelse erstatter de eksisterende "
          "meddelelser."));
    sizer->Add(m_bevar, border);
    sizer->Add(m_overskriv, border);
    SetSizer(sizer);

    BindChange(m_besked);
    m_besked->Bind(wxEVT_KEY_DOWN, &CBesked::OnKeyDown, this);
}

void CBesked::OnKeyDown(wxKeyEvent& event)
{
    // Both Enter keys stop here, as Skip() is not called for them; other keys go on to the
    // control.
    if (event.GetKeyCode() != WXK_RETURN && event.GetKeyCode() != WXK_NUMPAD_ENTER)
    {
        event.Skip();
        return;
    }
    // Enter alone does not break the line; Ctrl+Enter does.
    if (event.ControlDown() && m_besked->IsEditable())
        m_besked->WriteText("\n");
}

void CBesked::LoadFromRecord(const CMedarbejderData& record, bool editable)
{
    m_tilstand.BeginLoad(record.dispdato);
    m_besked->Enable(editable);
    // ChangeValue() sends no text event, so loading does not pass for typing.
    m_besked->ChangeValue(U(ReplaceAll(record.besked, "\r\n", "\n")));
    m_bevar->Hide();
    m_overskriv->Hide();
    m_bevar->Disable();
    m_overskriv->Disable();
    m_hint->SetLabel(U(kHint));
    m_hint->Show();
    m_hint->Enable();
    Layout();
    m_tilstand.EndLoad();
}

void CBesked::SaveToRecord(CMedarbejderData& record)
{
    // Relies on bare "\n" in the control's text: a "\r\n" there would be stored as "\r\r\n".
    record.besked = ReplaceAll(m_besked->GetValue().utf8_string(), "\n", "\r\n");
}

void CBesked::PrepareForSeveral()
{
    m_tilstand.SetLoaded(false);
    m_besked->Enable();
    m_besked->ChangeValue(wxEmptyString);
    m_bevar->Enable();
    m_overskriv->Enable();
    m_bevar->Show();
    m_overskriv->Show();
    m_bevar->SetValue(true);
    m_overskriv->SetValue(false);
    m_hint->Disable();
    m_hint->Hide();
    Layout();
}

std::vector<std::string> CBesked::ApplyToEmployees(std::vector<VistAnsat>& ansatte,
                                                   const std::string& seNr)
{
    const std::string tekst = ReplaceAll(m_besked->GetValue().utf8_string(), "\n", "\r\n");
    // True adds the text to the existing messages, false replaces them.
    return besked::ApplyToEmployees(m_tilstand.Kontekst().database, ansatte, seNr, tekst,
                                    m_bevar->GetValue());
}

void CBesked::LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData&,
                       const DataArkRedigering& redigering)
{
    LoadFromRecord(record, redigering.e);
}

void CBesked::SavePage(CMedarbejderData& record, CMedarbejdereExtraData&)
{
    SaveToRecord(record);
}
