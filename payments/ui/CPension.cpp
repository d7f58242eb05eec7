/*
 * Shows the three pension schemes of an employee record on one data sheet page and moves their
 * values between the controls and the record. BuildControls creates three like groups of fields,
 * whose ids follow from the scheme's index, and must run before the load and save methods, which
 * use the control pointers unchecked. On load, CPensionRegler turns the record into a
 * PensionFelter of texts that is copied into the controls; on save, GetFelter collects the same
 * structure and CPensionRegler writes it back. The four amount and percentage fields are addressed
 * by position, so their order must agree wherever they are listed.
 */
#include "payments/ui/CPension.h"

#include "data/ui/CFeltKontrol.h"
#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "employees/ui/CDataPropertySheet.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// Registration is a side effect of initialising this constant, so the page factory is in place
// without a call from elsewhere in this source.
const bool kRegistered = CDataPropertySheet::RegisterPage(
    CDataPropertySheet::kPension,
    [](wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst) -> CDataSheetPage* {
        return new CPension(parent, host, kontekst);
    });


// Indexed by scheme like m_ordninger; the texts serve both as box titles and as the first part of
// the amount fields' names in messages.
constexpr const char* kGrupper[] = {"Pensionsordning", "Arbejdsmarkedspension",
                                    "Anden pensionsordning"};

std::string Text(const wxTextCtrl* edit)
{
    return edit->GetValue().utf8_string();
}

} // namespace

CPension::CPension(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst)
    : CDataSheetPage(parent, host, kontekst)
{
    // Building starts here and not in the base constructor, because a virtual call made while the
    // base is under construction would not reach this class's BuildControls. With deferBuild set,
    // the controls stay null until Build is called later.
    if (!kontekst.deferBuild)
        Build();
}

void CPension::BuildControls()
{
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(3));
    auto* top = new wxBoxSizer(wxVERTICAL);
    wxArrayString formater;
    for (const std::string& f : CPensionRegler::Formater())
        formater.Add(U(f));

    for (int i = 0; i < 3; ++i)
    {
        Ordning& o = m_ordninger[static_cast<std::size_t>(i)];
        auto* gruppe = new wxStaticBoxSizer(wxVERTICAL, this, U(kGrupper[i]));
        wxWindow* box = gruppe->GetStaticBox();
        auto* grid = new wxFlexGridSizer(4, FromDIP(wxSize(8, 2)));
        auto label = [&](const char* text) {
            grid->Add(new wxStaticText(box, wxID_ANY, U(text)), wxSizerFlags().CenterVertical());
        };
        label("Pensionsselskab");
        // Company ids go up by two per scheme (1077, 1079, 1081), while the other per-scheme ids
        // go up by one. Control() relies on the same steps.
        o.selskab = new CTekstFelt(box, ID_SELSKAB + 2 * i, CFeltArt::Tekst());
        o.selskab->SetMaxLength(49);
        o.selskab->SetMinSize(FromDIP(wxSize(220, -1)));
        grid->Add(o.selskab, wxSizerFlags().Expand());
        label("Indberetningsformat");
        o.format = new wxChoice(box, ID_FORMAT + i, wxDefaultPosition, wxDefaultSize, formater);
        grid->Add(o.format, wxSizerFlags().Expand());
        label("&Reg. nr.");
        o.regNr = new CTekstFelt(box, ID_REG_NR + i, CPensionRegler::RegNrArt());
        grid->Add(o.regNr, wxSizerFlags().Expand());
        label("K&onto nr.");
        o.kontoNr = new CTekstFelt(box, ID_KONTO_NR + i, CPensionRegler::KontoNrArt());
        grid->Add(o.kontoNr, wxSizerFlags().Expand());
        const char* labels[] = {"E&get beløb", "Egen pct", "Fir&ma beløb", "Firma pct"};
        const int ids[] = {ID_EGET_BELOEB, ID_EGEN_PCT, ID_FIRMA_BELOEB, ID_FIRMA_PCT};
        // Position k means the same in labels, ids, Arter() and beloeb: 0 own amount, 1 own
        // percentage, 2 company amount, 3 company percentage. For k = 1 and the third scheme (i =
        // 2) the id is 1092 + 2 = 1094.
        for (std::size_t k = 0; k < 4; ++k)
        {
            label(labels[k]);
            // Each scheme has these four fields: a message names the scheme too.
            std::string navn = std::string(kGrupper[i]) + ", " + labels[k];
            // The ampersand marks the keyboard shortcut in a label and would show up in a message:
            // "Pensionsordning, E&get beløb" becomes "Pensionsordning, Eget beløb".
            std::erase(navn, '&');
            o.beloeb[k] = new CTekstFelt(box, ids[k] + i, CPensionRegler::Arter()[k], wxEmptyString,
                                         wxDefaultPosition, wxDefaultSize, wxTE_RIGHT, navn);
            grid->Add(o.beloeb[k], wxSizerFlags().Expand());
        }
        gruppe->Add(grid, border);
        o.visNavn = new wxCheckBox(box, ID_VIS_NAVN + i,
                                   U("Vis pensionsselskab på lønafregningen"));
        gruppe->Add(o.visNavn, border);
        // The checkbox belongs to the labour market scheme alone, so there is a single pointer for
        // it outside the Ordning array.
        if (i == 1)
        {
            m_ampPlusEgen = new wxCheckBox(
                box, ID_AMP_PLUS_EGEN, U("Lønmodtagers andel indgår i beregningsgrundlag"));
            gruppe->Add(m_ampPlusEgen, border);
        }
        top->Add(gruppe, wxSizerFlags(border).Expand());
    }
    SetSizer(top);

    // Change handlers are bound in a second pass, when the controls of all three schemes exist.
    for (const Ordning& o : m_ordninger)
    {
        for (wxWindow* control :
             {static_cast<wxWindow*>(o.selskab), static_cast<wxWindow*>(o.format),
              static_cast<wxWindow*>(o.visNavn), static_cast<wxWindow*>(o.regNr),
              static_cast<wxWindow*>(o.kontoNr)})
            BindChange(control);
        for (std::size_t k = 0; k < o.beloeb.size(); ++k)
        {
            // A copy of the pointer for the leave handler, which runs long after this loop has
            // ended and therefore captures edit and k by value.
            wxTextCtrl* edit = o.beloeb[k];
            BindChange(edit);
            // The rewrite on leaving is not an edit of the user's.
            BindLeave(edit,
                      [this, edit, k]
                      {
                          // An empty result from Reformat leaves the typed text as it stands.
                          if (const auto tekst = m_regler.Reformat(k, Text(edit)))
                              SetTextQuiet(edit, *tekst);
                      });
        }
    }
    BindChange(m_ampPlusEgen);
}

// Works out the id from the first scheme's: ID_SELSKAB with scheme 2 gives 1077 + 2 * 2 = 1081,
// ID_REG_NR gives 1083 + 2 = 1085. Gives null when no such control exists. ID_AMP_PLUS_EGEN has no
// id per scheme, so use it with 0: 1101 + 1 is already the first ID_VIS_NAVN.
wxWindow* CPension::Control(int firstId, int ordning) const
{
    const int step = firstId == ID_SELSKAB ? 2 : 1;
    return FindWindow(firstId + step * ordning);
}

void CPension::LoadFromRecord(const CMedarbejderData& record, bool editable)
{
    // The filling of the controls is bracketed by BeginLoad and EndLoad; an early return added in
    // between would leave the load open.
    m_tilstand.BeginLoad(record.dispdato);
    const PensionFelter f = m_regler.Load(record);
    for (std::size_t i = 0; i < m_ordninger.size(); ++i)
    {
        const Ordning& o = m_ordninger[i];
        const PensionOrdningFelter& v = f.ordninger[i];
        // ChangeValue sets the text without sending a text event, which SetValue would do, so
        // filling the page does not look like typing.
        o.selskab->ChangeValue(U(v.selskab));
        o.format->SetSelection(v.format);
        o.visNavn->SetValue(v.visNavn);
        o.regNr->ChangeValue(U(v.regNr));
        o.kontoNr->ChangeValue(U(v.kontoNr));
        // Same order as the labels in BuildControls; GetFelter repeats it, and a swap in one place
        // would exchange amounts and percentages.
        const std::string* beloeb[] = {&v.egetBeloeb, &v.egenPct, &v.firmaBeloeb, &v.firmaPct};
        for (std::size_t k = 0; k < 4; ++k)
            o.beloeb[k]->ChangeValue(U(*beloeb[k]));
        for (wxWindow* control :
             {static_cast<wxWindow*>(o.selskab), static_cast<wxWindow*>(o.format),
              static_cast<wxWindow*>(o.visNavn), static_cast<wxWindow*>(o.regNr),
              static_cast<wxWindow*>(o.kontoNr)})
            control->Enable(editable);
        for (wxTextCtrl* edit : o.beloeb)
            edit->Enable(editable);
    }
    m_ampPlusEgen->SetValue(f.ampPlusEgen);
    m_ampPlusEgen->Enable(editable);
    m_tilstand.EndLoad();
}

PensionFelter CPension::GetFelter() const
{
    PensionFelter f;
    for (std::size_t i = 0; i < m_ordninger.size(); ++i)
    {
        const Ordning& o = m_ordninger[i];
        PensionOrdningFelter& v = f.ordninger[i];
        v.selskab = Text(o.selskab);
        // The position in the format list is stored as it is, and is wxNOT_FOUND (-1) when nothing
        // is selected.
        v.format = o.format->GetSelection();
        v.visNavn = o.visNavn->GetValue();
        v.regNr = Text(o.regNr);
        v.kontoNr = Text(o.kontoNr);
        std::string* beloeb[] = {&v.egetBeloeb, &v.egenPct, &v.firmaBeloeb, &v.firmaPct};
        for (std::size_t k = 0; k < 4; ++k)
            *beloeb[k] = Text(o.beloeb[k]);
    }
    f.ampPlusEgen = m_ampPlusEgen->GetValue();
    return f;
}

bool CPension::SaveToRecord(CMedarbejderData& record)
{
    // Save comes before Load: reading the record back shows which registration and account numbers
    // it really holds, whether the typed ones were taken or refused.
    const bool ok = m_regler.Save(GetFelter(), record);
    // A refused number shows the kept one again, so that it is refused once.
    const PensionFelter kept = m_regler.Load(record);
    for (std::size_t i = 0; i < m_ordninger.size(); ++i)
    {
        // Just the two account fields are refreshed; company, format and amounts keep what the
        // user typed.
        SetTextQuiet(m_ordninger[i].regNr, kept.ordninger[i].regNr);
        SetTextQuiet(m_ordninger[i].kontoNr, kept.ordninger[i].kontoNr);
    }
    return ok;
}

void CPension::LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData&,
                        const DataArkRedigering& redigering)
{
    LoadFromRecord(record, redigering.e);
}

void CPension::SavePage(CMedarbejderData& record, CMedarbejdereExtraData&)
{
    // The result is dropped since the page interface returns nothing; a refused number is seen by
    // the old one reappearing in its field.
    SaveToRecord(record);
}
