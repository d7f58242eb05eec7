/*
 * Shows one employee's yearly totals in a grid of amount fields and writes corrections back to the
 * model. The model holds the values; the fields are a copy that TransferDataToWindow fills and
 * ReadEdits collects. Changing year, printing and OK all begin with ReadEdits, so that typed
 * figures reach the model before it is used. Field number i belongs to entry i of both Poster()
 * and Vaerdier(), an order the whole dialog depends on.
 */
#include "payslips/ui/CAarstotalerDlg.h"

#include "data/CSettings.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/ui/CFeltKontrol.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

wxString U(const std::string& s)
{
    return wxString::FromUTF8(s);
}

} // namespace

CAarstotalerDlg::CAarstotalerDlg(CLoenDatabase* db, const CSettings& settings,
                                 const std::string& cprNr, const std::string& seNr,
                                 wxWindow* parent)
    : CStdDialog(parent, "Årstotaler"), m_db(db), m_settings(settings), m_model(db, cprNr, seNr)
{
    // The model is opened first, because the title, the year list and the choice between the two
    // layouts below are taken from it.
    m_model.Aabn();
    SetTitle(U("Årstotaler for " + m_model.GetRecord().navn));
    const int gap = FromDIP(6);

    Body()->Add(new wxStaticText(this, wxID_ANY,
                                 U("Nedenstående året-til-dato tal for den valgte medarbejder "
                                   "kan ændres.")),
                wxSizerFlags().Border(wxBOTTOM, gap));
    auto* note = new wxStaticText(this, ID_NOTE,
                                  U("Da medarbejderen netop er oprettet indtastes årstotalerne "
                                    "fra den sidste lønafregning inden Mirvandtal blev taget i "
                                    "brug."));
    note->Wrap(FromDIP(520));
    Body()->Add(note, wxSizerFlags().Border(wxBOTTOM, gap));
    auto* aarRow = new wxBoxSizer(wxHORIZONTAL);
    auto* aarTekst = new wxStaticText(this, ID_AAR_TEKST, U("År"));
    m_aar = new wxChoice(this, ID_AAR);
    for (const int aar : m_model.GetAarListe())
        m_aar->Append(wxString::Format("%d", aar));
    aarRow->Add(aarTekst, wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    aarRow->Add(m_aar);
    Body()->Add(aarRow, wxSizerFlags().Border(wxBOTTOM, gap));
    // With pay periods the user picks a year and the note for new employees is hidden. Without
    // them the note stays and the year controls disappear. SetSelection sends no event, so
    // choosing the first year here does not run OnAarValgt.
    if (m_model.HarPerioder())
    {
        note->Hide();
        m_aar->SetSelection(0);
        m_aar->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnAarValgt(); });
    }
    else
    {
        aarTekst->Hide();
        m_aar->Disable();
        m_aar->Hide();
    }

    auto* grid = new wxFlexGridSizer(4, FromDIP(4), FromDIP(8));
    const auto& poster = CAarstotaler::Poster();
    for (std::size_t i = 0; i < poster.size(); ++i)
    {
        // The label with id 1060 gets an id and a pointer of its own because its caption is
        // replaced later. Both branches are converted to int since the ids come from different
        // enumerations.
        const int labelId = poster[i].id == 1060 ? int{ID_TELEFON_TEKST} : int{wxID_ANY};
        auto* label = new wxStaticText(this, labelId, U(poster[i].caption));
        label->Wrap(FromDIP(220));
        if (poster[i].id == 1060)
            m_telefon = label;
        auto* felt = new CTekstFelt(this, poster[i].id, CFeltArt::Beloeb(), wxEmptyString,
                                    wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
        m_edits[i] = felt;
        // On leaving a field its number is rewritten in the standard format; text that gives no
        // number is left as typed. Skip passes the event on, which wxWidgets needs for its own
        // focus handling.
        felt->Bind(wxEVT_KILL_FOCUS,
                   [this, felt](wxFocusEvent& e)
                   {
                       if (const auto v = felt->Tal())
                           felt->ChangeValue(U(m_fmt.Format(*v)));
                       e.Skip();
                   });
        grid->Add(label, wxSizerFlags().CenterVertical());
        grid->Add(m_edits[i]);
    }
    Body()->Add(grid);
    auto* udskriv = new wxButton(this, ID_UDSKRIV, "&Udskriv");
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUdskriv(); });
    Body()->Add(udskriv, wxSizerFlags().Border(wxTOP, gap));
    FinishLayout(wxOK | wxCANCEL);
}

// Searches by control id, not by position, and gives nullptr for an id that no amount field has.
wxTextCtrl* CAarstotalerDlg::Edit(int id) const
{
    for (wxTextCtrl* e : m_edits)
        if (e->GetId() == id)
            return e;
    return nullptr;
}

bool CAarstotalerDlg::TransferDataToWindow()
{
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->ChangeValue(U(m_fmt.Format(m_model.Vaerdier()[i])));
    // The caption depends on the model's chosen year, so it is set again with each refill. This
    // needs an entry with id 1060 in Poster(), as m_telefon is set only there.
    if (m_model.HarPerioder())
        m_telefon->SetLabel(U(m_model.TelefonCaption()));
    return true;
}

void CAarstotalerDlg::ReadEdits()
{
    // A field without a readable number leaves the model's earlier value in place. Others are
    // rounded by the formatter first, so the model does not keep decimals beyond its precision.
    // The cast holds because the constructor fills m_edits with CTekstFelt objects only.
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        if (const auto v = static_cast<CTekstFelt*>(m_edits[i])->Tal())
            m_model.Vaerdier()[i] = m_fmt.Rounded(*v);
}

bool CAarstotalerDlg::TransferDataFromWindow()
{
    ReadEdits();
    m_model.Gem();
    return true;
}

void CAarstotalerDlg::OnAarValgt()
{
    // The order matters: the fields still show the old year, so they are read before VaelgAar
    // switches and before the refill overwrites them. The selection index counts in the order of
    // GetAarListe, which filled the list.
    ReadEdits();
    m_model.VaelgAar(m_aar->GetSelection());
    TransferDataToWindow();
}

void CAarstotalerDlg::OnUdskriv()
{
    // The printout shows what is in the fields now, also before OK. Gem is not called here.
    ReadEdits();
    CFirmaData firma;
    if (!CVirksomhedsdataTabel(m_db).ReadBySeNr(m_model.GetRecord().se_nr, &firma))
        return;
    // firma is captured by copy, so the drawing function does not depend on this local variable.
    PrintUdskrift(this, U("Årstotaler for " + m_model.GetRecord().navn),
                  [this, firma](CUdskrift& w, int& page, int toOutput)
                  { m_model.Udskriv(w, page, toOutput, firma); },
                  MakeUdskriftSettings(m_settings), false);
}
