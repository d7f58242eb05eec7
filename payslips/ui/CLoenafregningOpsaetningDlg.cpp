/*
 * Builds a grid of radio buttons, 21 amounts by three choices, and moves the choices between the
 * buttons and the settings. Both transfer methods go through the pointers that AarTilDatoValg
 * returns and match them to the rows by index, so the order of kBeloeb, of those pointers and of
 * kAarTilDatoStandard must agree. Choices reach the settings only in TransferDataFromWindow, which
 * then calls the save callback that the opener passed in.
 */
#include "payslips/ui/CLoenafregningOpsaetningDlg.h"

#include "data/CSettings.h"
#include "data/ui/CDialogRegistry.h"
#include "platform/MessageHook.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{

// Registers during static initialisation, so the dialog can be opened by its number without the
// opener naming the class.
const bool kRegistered = RegisterDialog(
    CLoenafregningOpsaetningDlg::IDD, [](const DialogCall&, const SkaermKontekst& kontekst) {
    CLoenafregningOpsaetningDlg dlg(kontekst.settings,
                                    [&kontekst] { kontekst.switchboard.SaveSettings(); });
    dlg.ShowModal();
});

constexpr const char* kBeloeb[21] = {
    "ATP",
    "Feriepenge brutto",
    "Feriepenge netto",
    "Ubeskattet SH",
    "Tidligere beskattet SH",
    "Tillæg efter skat",
    "Fradrag efter skat",
    "Skattefri godtgørelse",
    "Kørte kilometer",
    "Arbejdstimer for timelønnede",
    "Pensionsordning",
    "Arbejdsmarkedspension",
    "Anden pensionsordning",
    "B-indkomst",
    "Særlig indkomst",
    "A-indkomst u/AMB-pligt",
    "Kost og logi",
    "Værdi af fri bil",
    "Værdi af fri telefon m.m.",
    "Ubeskattet Fritvalg",
    "Beskattet Fritvalg",
};

// The index is the stored value: 0 leaves the amount out, 1 is the second heading and 2 the third.
// Reordering the headings would change the meaning of choices already saved.
constexpr const char* kKolonner[3] = {"Medtag ikke", "Medtag altid, også hvis beløbet er 0",
                                      "Medtag hvis beløbet er større end 0"};

} // namespace

CLoenafregningOpsaetningDlg::CLoenafregningOpsaetningDlg(CSettings& settings,
                                                         std::function<void()> save,
                                                         wxWindow* parent)
    : CStdDialog(parent, "Opsætning af lønafregning"), m_settings(settings),
      m_save(std::move(save))
{
    (void)kRegistered;
    auto* intro = new wxStaticText(
        this, wxID_ANY,
        wxString::FromUTF8("Her vælges hvilke beløb, der skal medtages nederst på "
                           "lønafregningen under Året-til-dato opsummeringen. Løn, A-indkomst, "
                           "A-skat og AMB medtages altid."));
    intro->Wrap(FromDIP(520));
    Body()->Add(intro, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));

    auto* grid = new wxFlexGridSizer(4, FromDIP(4), FromDIP(12));
    // Fills the corner above the row labels, so that the three headings land over the button
    // columns.
    grid->AddSpacer(0);
    for (const char* kolonne : kKolonner)
    {
        auto* header = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kolonne));
        header->Wrap(FromDIP(130));
        grid->Add(header, wxSizerFlags().Center());
    }
    for (int row = 0; row < 21; ++row)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kBeloeb[row])),
                  wxSizerFlags().CenterVertical());
        for (int value = 0; value < 3; ++value)
        {
            // wxRB_GROUP on the first button of a row starts a new group, so choices exclude each
            // other within the row but not across rows. Row 2, value 1 gets the id 1485 + 6 + 1 =
            // 1492.
            m_buttons[row][value] = new wxRadioButton(this, ID_FOERSTE_VALG + 3 * row + value,
                                                      wxEmptyString, wxDefaultPosition,
                                                      wxDefaultSize, value == 0 ? wxRB_GROUP : 0);
            grid->Add(m_buttons[row][value], wxSizerFlags().Center());
        }
    }
    Body()->Add(grid);
    auto* gendan = new wxButton(this, ID_GENDAN_STANDARD, "&Gendan standard");
    gendan->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnGendanStandard(); });
    Body()->Add(gendan, wxSizerFlags().Border(wxTOP, FromDIP(8)));
    FinishLayout(wxOK | wxCANCEL, "&Ok");
}

wxRadioButton* CLoenafregningOpsaetningDlg::Button(int row, int value) const
{
    // at() throws std::out_of_range for a row or value outside the grid.
    return m_buttons.at(row).at(value);
}

void CLoenafregningOpsaetningDlg::Check(int row, int value)
{
    for (int v = 0; v < 3; ++v)
        m_buttons[row][v]->SetValue(v == value);
}

bool CLoenafregningOpsaetningDlg::TransferDataToWindow()
{
    const auto valg = m_settings.AarTilDatoValg();
    for (int row = 0; row < 21; ++row)
        Check(row, *valg[row]);
    return true;
}

bool CLoenafregningOpsaetningDlg::TransferDataFromWindow()
{
    // The pointers lead into the settings, so the assignment below changes them directly. A row
    // without a checked button keeps its stored value.
    const auto valg = m_settings.AarTilDatoValg();
    for (int row = 0; row < 21; ++row)
        for (int v = 0; v < 3; ++v)
            if (m_buttons[row][v]->GetValue())
                *valg[row] = v;
    // Calling an empty std::function would throw; without a callback the choices stay in
    // m_settings only.
    if (m_save)
        m_save();
    return true;
}

void CLoenafregningOpsaetningDlg::OnGendanStandard()
{
    namespace ui = platform::ui;
    if (ui::Message("Hent oprindelige værdier ind igen?", ui::Buttons::YesNo, ui::Icon::Warning,
                    "Advarsel", ui::Default::No)
        != ui::Answer::Yes)
        return;
    // The defaults wait in the buttons until OK, so Cancel still keeps the stored choices.
    for (int row = 0; row < 21; ++row)
        Check(row, CSettings::kAarTilDatoStandard[row]);
}
