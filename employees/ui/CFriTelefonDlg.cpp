/*
 * Shows four check boxes for one staff benefit and hands the answers back through the caller's
 * bool pointers. The kind picks the texts, TransferDataToWindow ticks the boxes from the flags,
 * and TransferDataFromWindow stores them again. Flags, boxes, ids and labels are matched by index
 * alone, so their order must stay the same everywhere. The dialog keeps only the pointers, so the
 * bools must outlive it.
 */
#include "employees/ui/CFriTelefonDlg.h"

#include "data/ui/WxText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{

struct Tekster
{
    const char* caption;
    const char* forklaring;
    const char* ting;
};

// Indexed by kind minus one, so a new benefit goes last and the range check in TeksterFor must
// grow with it.
const Tekster kTekster[] = {
    {"Fri telefon m.m.",
     "Nomalt skal der beregnes feriepenge og pension af fri telefon m.m., men i enkelte "
     "overenskomster kan det være sat anderledes op. I disse sjældne tilfælde kan "
     "medarbejderens indstillinger ændres herunder.",
     "fri telefon m.m."},
    {"Arbejdsgiverbetalt sundhedsforsikring",
     "Nomalt skal der beregnes feriepenge og pension af sundhedsforsikringen, men i nogle "
     "overenskomster er det måske sat anderledes op. I disse tilfælde kan medarbejderens "
     "indstillinger ændres herunder.",
     "sundhedsforsikringen"},
    {"Værdi af kost og logi",
     "Nomalt skal der beregnes feriepenge og pension af kost og logi, men i nogle "
     "overenskomster er det måske sat anderledes op. I disse tilfælde kan medarbejderens "
     "indstillinger ændres herunder.",
     "kost og logi"},
    {"Værdi af fri bil",
     "Nomalt skal der beregnes feriepenge og pension af fri bil, men i nogle overenskomster "
     "er det måske sat anderledes op. I disse tilfælde kan medarbejderens indstillinger "
     "ændres herunder.",
     "fri bil"},
};

// Kind 3 gives entry 2; a kind outside 1 to 4, such as 0 or 5, falls back to entry 0.
const Tekster& TeksterFor(int kind)
{
    return kTekster[kind >= 1 && kind <= 4 ? kind - 1 : 0];
}

} // namespace

CFriTelefonDlg::CFriTelefonDlg(bool editable, int kind, std::array<bool*, 4> flags,
                               wxWindow* parent)
    : CStdDialog(parent, TeksterFor(kind).caption), m_editable(editable), m_flags(flags)
{
    const Tekster& t = TeksterFor(kind);
    auto* forklaring = new wxStaticText(this, ID_FORKLARING, U(t.forklaring));
    forklaring->Wrap(FromDIP(380));
    Body()->Add(forklaring, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    const char* hvad[] = {"feriepenge", "SH", "FritValgs-optjening", "pension"};
    const int ids[] = {ID_FERIE, ID_SH, ID_FRITVALG, ID_PENSION};
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
    {
        m_boxes[i] = new wxCheckBox(
            this, ids[i], U(std::string("Beregn ") + hvad[i] + " af " + t.ting));
        m_boxes[i]->Enable(editable);
        Body()->Add(m_boxes[i], wxSizerFlags().Border(wxTOP, FromDIP(4)));
    }
    auto* gendan = new wxButton(this, ID_GENDAN, U("&Gendan standard"));
    gendan->Enable(editable);
    gendan->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Changes the boxes only; the caller's flags stay as they were until
        // TransferDataFromWindow runs.
        for (wxCheckBox* box : m_boxes)
            box->SetValue(true);
    });
    Body()->Add(gendan, wxSizerFlags().Border(wxTOP, FromDIP(8)));
    FinishLayout(wxOK | wxCANCEL);
}

bool CFriTelefonDlg::TransferDataToWindow()
{
    // A null flag shows as an unticked box.
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->SetValue(m_flags[i] != nullptr && *m_flags[i]);
    return true;
}

bool CFriTelefonDlg::TransferDataFromWindow()
{
    // Returning true lets a read-only dialog close on OK while the flags stay untouched.
    if (!m_editable)
        return true;
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        if (m_flags[i] != nullptr)
            *m_flags[i] = m_boxes[i]->GetValue();
    return true;
}
