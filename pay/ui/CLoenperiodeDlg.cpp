/*
 * Lets the user enter the start, end and disposition date of a pay period, beside read-only fields
 * with the current ones. The constructor sets up the rules object, then builds the controls from
 * its texts and its choice between date pickers and text fields. From then on dates travel as a
 * Loenperiode: ShowDates puts the proposed one on screen, a changed start date goes to the rules
 * and may come back as new end and disposition dates, and OK reads all three and hands them to the
 * rules. The rules object is held by reference, so it must outlive the dialog.
 */
#include "pay/ui/CLoenperiodeDlg.h"

#include "data/ui/CFeltKontrol.h"
#include "data/ui/CDatoVaelger.h"

#include "data/ui/WxDato.h"
#include "data/ui/WxText.h"
#include "pay/CLoenperiode.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// The mnemonics are on the new dates only, so Alt+S, Alt+L and Alt+D lead to the fields that can
// be edited.
constexpr const char* kDatoLabels[] = {"&Startdato", "S&lutdato", "&Dispositionsdato"};
constexpr const char* kNuLabels[] = {"Startdato", "Slutdato", "Dispositionsdato"};
} // namespace

CLoenperiodeDlg::CLoenperiodeDlg(CLoenperiode& regler, wxWindow* parent)
    : CStdDialog(parent, "Angiv lønperiode"), m_regler(regler)
{
    // Must come first: the title, labels, employee lines and the choice of controls below are all
    // read from the rules after it.
    m_regler.Setup();
    SetTitle(U(m_regler.GetTitle()));
    const int gap = FromDIP(6);

    Body()->Add(new wxStaticText(this, ID_MEDARBEJDER_LABEL, U(m_regler.GetEmployeeLabel())),
                wxSizerFlags().Border(wxBOTTOM, gap / 2));
    const int bredde = FromDIP(320);
    if (m_regler.IsSeveral())
    {
        auto* liste = new wxChoice(this, ID_MEDARBEJDERE, wxDefaultPosition, wxSize(bredde, -1));
        for (const std::string& linje : m_regler.GetEmployeeLines())
            liste->Append(U(linje));
        // An empty list has no index 0 to select. The selection is not handed to the rules; the
        // list only shows who is concerned.
        if (liste->GetCount() > 0)
            liste->SetSelection(0);
        Body()->Add(liste, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    }
    else
    {
        const auto& linjer = m_regler.GetEmployeeLines();
        auto* edit = new CTekstFelt(this, ID_MEDARBEJDER, CFeltArt::Tekst(),
                                    linjer.empty() ? wxString() : U(linjer[0]), wxDefaultPosition,
                                    wxSize(bredde, -1), wxTE_READONLY);
        Body()->Add(edit, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    }

    auto* kolonner = new wxBoxSizer(wxHORIZONTAL);
    auto* nu = new wxFlexGridSizer(2, wxSize(gap, gap));
    auto* ny = new wxFlexGridSizer(2, wxSize(gap, gap));
    const auto texts = m_regler.GetCurrentTexts();
    const int nuIds[] = {ID_NU_START, ID_NU_SLUT, ID_NU_DISP};
    const int vaelgerIds[] = {ID_START_VAELGER, ID_SLUT_VAELGER, ID_DISP_VAELGER};
    const int tekstIds[] = {ID_START_TEKST, ID_SLUT_TEKST, ID_DISP_TEKST};
    // Index 0 is the start, 1 the end and 2 the disposition date in every array here, and
    // ShowDates and ReadDates rely on the same order.
    for (std::size_t i = 0; i < 3; ++i)
    {
        nu->Add(new wxStaticText(this, wxID_ANY, U(kNuLabels[i])), wxSizerFlags().CenterVertical());
        nu->Add(new CTekstFelt(this, nuIds[i], CFeltArt::Tekst(), U(texts[i]), wxDefaultPosition,
                               wxSize(FromDIP(140), -1), wxTE_READONLY));
        ny->Add(new wxStaticText(this, wxID_ANY, U(kDatoLabels[i])),
                wxSizerFlags().CenterVertical());
        // Fills one of the two arrays and leaves the other null. ReadDates tests only element 0,
        // so the three dates must share one kind of control.
        if (m_regler.UseDatePickers())
        {
            m_vaelgere[i] = new CDatoVaelger(this, vaelgerIds[i], wxDefaultDateTime,
                                                 wxDefaultPosition, wxDefaultSize,
                                                 wxDP_DROPDOWN | wxDP_SHOWCENTURY);
            ny->Add(m_vaelgere[i]);
        }
        else
        {
            m_tekster[i] = new CTekstFelt(this, tekstIds[i], CFeltArt::Dato(), wxString(),
                                          wxDefaultPosition, wxSize(FromDIP(110), -1));
            ny->Add(m_tekster[i]);
        }
    }
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    venstre->Add(new wxStaticText(this, wxID_ANY, U("Nuværende lønperiode:")),
                 wxSizerFlags().Border(wxBOTTOM, gap / 2));
    venstre->Add(nu);
    auto* hoejre = new wxBoxSizer(wxVERTICAL);
    hoejre->Add(new wxStaticText(this, ID_NY_LABEL, U(m_regler.GetNewPeriodLabel())),
                wxSizerFlags().Border(wxBOTTOM, gap / 2));
    hoejre->Add(ny);
    kolonner->Add(venstre, wxSizerFlags().Border(wxRIGHT, 3 * gap));
    kolonner->Add(hoejre);
    Body()->Add(kolonner);
    FinishLayout(wxOK | wxCANCEL, "&Ok");

    if (m_vaelgere[0] != nullptr)
    {
        m_vaelgere[0]->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { OnStartDateChanged(); });
        // Leaving the field counts as a change too, even with the date untouched; the rules decide
        // whether a proposal follows. Skip lets the control finish its own focus handling.
        m_vaelgere[0]->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            OnStartDateChanged();
            e.Skip();
        });
    }
    else
        m_tekster[0]->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            OnStartDateChanged();
            e.Skip();
        });
}

void CLoenperiodeDlg::ShowDates(const Loenperiode& periode)
{
    const platform::CDateTime* datoer[] = {&periode.start, &periode.slut, &periode.disp};
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (m_vaelgere[i] != nullptr)
        {
            // A picker keeps its value when the date's OLE number is 0 or below, so an unset date
            // does not appear as 30 December 1899.
            if (datoer[i]->GetOleDate() > 0)
                m_vaelgere[i]->SetValue(ToWx(*datoer[i]));
        }
        else
            m_tekster[i]->ChangeValue(U(CLoenperiode::FormatDato(*datoer[i])));
    }
}

bool CLoenperiodeDlg::TransferDataToWindow()
{
    ShowDates(m_regler.GetProposed());
    return true;
}

bool CLoenperiodeDlg::ReadDates(Loenperiode& out, bool tell)
{
    if (m_vaelgere[0] != nullptr)
    {
        out.start = FromWx(m_vaelgere[0]->GetValue());
        out.slut = FromWx(m_vaelgere[1]->GetValue());
        out.disp = FromWx(m_vaelgere[2]->GetValue());
        return out.start.IsValid() && out.slut.IsValid() && out.disp.IsValid();
    }
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < 3; ++i)
        texts[i] = m_tekster[i]->GetValue().utf8_string();
    // Used while focus is leaving the start field, where a message or a focus jump would disturb
    // the user. It always succeeds, so the rules must cope with whatever the texts gave.
    if (!tell)
    {
        out = CLoenperiode::ParseTextsQuietly(texts);
        return true;
    }
    const int fejl = CLoenperiode::ParseTexts(texts, out);
    if (fejl < 0)
        return true;
    // The result is the index of the field that failed: 1, for instance, puts the focus on the end
    // date with its text selected for retyping.
    wxTextCtrl* edit = m_tekster[static_cast<std::size_t>(fejl)];
    edit->SetFocus();
    edit->SelectAll();
    edit->ShowPosition(0);
    return false;
}

void CLoenperiodeDlg::OnStartDateChanged()
{
    Loenperiode vist;
    // Pickers left without a date give no proposal.
    if (!ReadDates(vist, false))
        return;
    // The start date stays as entered and only the other two are replaced. Without a proposal the
    // fields are left alone.
    if (const auto ny = m_regler.OnStartDateChanged(vist))
        ShowDates({vist.start, ny->slut, ny->disp});
}

bool CLoenperiodeDlg::TransferDataFromWindow()
{
    Loenperiode valgt;
    if (!ReadDates(valgt, true))
        return false;
    // The rules have the last word: when they refuse, the dialog stays open with the dates as
    // entered.
    return m_regler.Ok(valgt);
}
