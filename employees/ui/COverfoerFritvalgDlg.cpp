/*
 * Edits how much of an accrual goes to pension, on one of two parallel sets of record fields
 * picked by m_fritvalg. The constructor builds the form, TransferDataToWindow fills it from the
 * record, and TransferDataFromWindow writes the percentage, amount and scheme back. OrdningFelt,
 * ProcentFelt and BeloebFelt return references into the record, so both transfers use the same
 * choice of fields. The record is held by reference and must outlive the dialog.
 */
#include "employees/ui/COverfoerFritvalgDlg.h"

#include "data/CMedarbejderData.h"
#include "data/ui/CFeltKontrol.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

// The literals hold UTF-8 bytes, such as those of ø; converting them explicitly keeps the text
// independent of the current locale.
wxString U(const char* s)
{
    return wxString::FromUTF8(s);
}

} // namespace

COverfoerFritvalgDlg::COverfoerFritvalgDlg(CMedarbejderData& record, bool fritvalg,
                                           bool redigerbar, wxWindow* parent)
    : CStdDialog(parent, fritvalg ? "Overfør FritValg til pension (egen del)"
                                  : "Overfør SH til pension (egen del)"),
      m_record(record), m_fritvalg(fritvalg), m_redigerbar(redigerbar)
{
    const int gap = FromDIP(6);
    Body()->Add(new wxStaticText(this, ID_OPTJENING,
                                 U(fritvalg ? "FritValgs-optjening" : "SH-optjening")),
                wxSizerFlags().Border(wxBOTTOM, gap));
    Body()->Add(new wxStaticText(this, ID_FORKLARING,
                                 U(fritvalg ? "FritValgs-optjeningen kan overføres til pension "
                                              "(medarbejderens egen del)."
                                            : "SH-optjeningen kan overføres til pension "
                                              "(medarbejderens egen del).")),
                wxSizerFlags().Border(wxBOTTOM, gap));
    Body()->Add(new wxStaticText(this, wxID_ANY,
                                 U("Man kan løbende overføre optjeningen i hver periode. Man kan "
                                   "også overføre den optjente saldo.")),
                wxSizerFlags().Border(wxBOTTOM, gap));
    auto* grid = new wxFlexGridSizer(2, gap, FromDIP(10));
    // Adds a label and then its field, which together fill one row of the two-column grid; the
    // order of the calls below is therefore the order of the rows.
    auto edit = [&](int id, const char* label, bool readOnly, const CFeltArt& art)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        auto* e = new CTekstFelt(this, id, art, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_RIGHT | (readOnly ? wxTE_READONLY : 0));
        grid->Add(e);
        return e;
    };
    m_perioden = edit(ID_PERIODEN, "Perioden", true, CFeltArt::Beloeb());
    m_saldo = edit(ID_SALDO, "Saldo inden fratræk", true, CFeltArt::Beloeb());
    // The pay calculation transfers nothing above 100 %: such a share is refused here.
    m_procent =
        edit(ID_PROCENT, "Overfør løbende optjening til pension (egen del). Angiv procentdel",
             false, CFeltArt::Procent(0, 100));
    m_beloeb = edit(ID_BELOEB, "Overfør saldo til pension (egen del). Angiv beløb", false,
                    CFeltArt::Beloeb(0, kMaxBeloeb));
    grid->Add(new wxStaticText(this, wxID_ANY, U("Pensionsordning, der overføres til")),
              wxSizerFlags().CenterVertical());
    m_ordning = new wxChoice(this, ID_ORDNING);
    for (const char* s : {"Pensionsordning", "AMP - arbejdsmarkedspension", "Anden pensionsordning"})
        m_ordning->Append(U(s));
    grid->Add(m_ordning);
    Body()->Add(grid);
    // On leaving a field, a readable number is rewritten in the form m_fmt gives, while an
    // unreadable text stays as typed. Skip lets the control finish its own focus handling.
    for (CTekstFelt* e : {m_procent, m_beloeb})
        e->Bind(wxEVT_KILL_FOCUS,
                [this, e](wxFocusEvent& ev)
                {
                    if (const auto tal = e->Tal())
                        e->ChangeValue(wxString::FromUTF8(m_fmt.Format(*tal)));
                    ev.Skip();
                });
    m_procent->Enable(redigerbar);
    m_beloeb->Enable(redigerbar);
    m_ordning->Enable(redigerbar);
    FinishLayout(wxOK | wxCANCEL, "&Ok");
}

// Returned by reference so that the same call can both read the field and assign to it.
int& COverfoerFritvalgDlg::OrdningFelt()
{
    return m_fritvalg ? m_record.fv_til_pens_ordning : m_record.sh_til_pens_ordning;
}

double& COverfoerFritvalgDlg::ProcentFelt()
{
    return m_fritvalg ? m_record.fv_til_pens_pct : m_record.sh_til_pens_pct;
}

double& COverfoerFritvalgDlg::BeloebFelt()
{
    return m_fritvalg ? m_record.fv_saldo_til_pens_beloeb : m_record.sh_saldo_til_pens_beloeb;
}

bool COverfoerFritvalgDlg::TransferDataToWindow()
{
    const double perioden = m_fritvalg ? m_record.fv : m_record.sh;
    const double foer =
        m_fritvalg ? m_record.fv_til_dato_sidste_periode : m_record.sh_til_dato_sidste_periode;
    m_perioden->ChangeValue(wxString::FromUTF8(m_fmt.Format(perioden)));
    // The balance shown is the stored one plus this period's accrual: 1000 stored and 200 in the
    // period show 1200.
    m_saldo->ChangeValue(wxString::FromUTF8(m_fmt.Format(foer + perioden)));
    const int ordning = OrdningFelt();
    // A scheme never chosen opens on the labour-market pension.
    m_ordning->SetSelection(ordning >= 1 && ordning <= 3 ? ordning - 1 : 1);
    m_procent->ChangeValue(wxString::FromUTF8(m_fmt.Format(ProcentFelt())));
    m_beloeb->ChangeValue(wxString::FromUTF8(m_fmt.Format(BeloebFelt())));
    return true;
}

bool COverfoerFritvalgDlg::TransferDataFromWindow()
{
    // Returning true lets OK close the dialog while the record stays unchanged.
    if (!m_redigerbar)
        return true;
    // List index 0 to 2 is stored as scheme 1 to 3. With nothing selected the index is -1, which
    // gives 0 and is stored as 2, the same default that TransferDataToWindow shows.
    const int ordning = m_ordning->GetSelection() + 1;
    OrdningFelt() = ordning >= 1 && ordning <= 3 ? ordning : 2;
    // OK has checked the fields; a text that does not fit would keep the stored value.
    ProcentFelt() = m_procent->Tal().value_or(ProcentFelt());
    BeloebFelt() = m_beloeb->Tal().value_or(BeloebFelt());
    return true;
}
