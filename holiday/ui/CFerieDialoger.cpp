/*
 * Lets the user enter or confirm holiday data in small dialogs. Three of them edit a value the
 * caller owns, held by pointer or reference, so it must outlive the dialog; the resignation dialog
 * only shows text. TransferDataFromWindow() writes the answer back. The write-down dialog also
 * runs its model while open: each round reads the typed fields, lets the model calculate and shows
 * the result, so that model changes before OK is pressed.
 */
#include "holiday/ui/CFerieDialoger.h"

#include "data/ui/CFeltKontrol.h"
#include "holiday/CNedskrivFerie.h"

#include "data/ui/WxText.h"

#include "platform/Clock.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int kMemoLength = 255;
} // namespace

// The year is typed in a text field or stepped with a spin button, and two handlers link them. The
// field, the button and the check in the text handler share the limits 1900 and 2200, so a change
// to one must be made in all three.
CNytOptjeningsaarDlg::CNytOptjeningsaarDlg(int* aar, wxWindow* parent)
    : CStdDialog(parent, "Nyt optjeningsår"), m_aar(aar)
{
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Angiv feriens optjeningsår")),
                wxSizerFlags().Border(wxBOTTOM, FromDIP(6)));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_aarText = new CTekstFelt(this, ID_AAR, CFeltArt::Heltal(1900, 2200), wxString(),
                               wxDefaultPosition, wxSize(FromDIP(80), -1));
    m_aarText->SetMaxLength(6);
    auto* spin = new wxSpinButton(this, 1245, wxDefaultPosition, wxDefaultSize,
                                  wxSP_VERTICAL | wxSP_ARROW_KEYS);
    spin->SetRange(1900, 2200);
    // SetValue() raises wxEVT_TEXT, so the handler below runs too and sets the button to the
    // position it already has.
    spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
        m_aarText->SetValue(wxString::Format("%d", e.GetPosition()));
    });
    // While the user types, the text need not be a usable year yet: a parsed 2200 is passed on,
    // but 2201 is not and the button keeps its last position.
    m_aarText->Bind(wxEVT_TEXT, [this, spin](wxCommandEvent&) {
        const int indtastet = ParseOptjeningsaar(m_aarText->GetValue().utf8_string());
        if (indtastet >= 1900 && indtastet <= 2200)
            spin->SetValue(indtastet);
    });
    row->Add(m_aarText, wxSizerFlags().CenterVertical());
    row->Add(spin, wxSizerFlags().Expand());
    Body()->Add(row);
    FinishLayout(wxOK | wxCANCEL);
}

bool CNytOptjeningsaarDlg::TransferDataToWindow()
{
    m_aarText->ChangeValue(U(platform::clock::Today().Format("%Y")));
    return true;
}

// Uses the same parser as the wxEVT_TEXT handler, so the spin button and the stored year agree on
// what was typed.
bool CNytOptjeningsaarDlg::TransferDataFromWindow()
{
    *m_aar = ParseOptjeningsaar(m_aarText->GetValue().utf8_string());
    return true;
}

// PayoutCaption() and IsPayoutShown() are asked only here, so whatever they depend on must be set
// in the model before the dialog is made.
CNedskrivFerieDlg::CNedskrivFerieDlg(CNedskrivFerie& model, wxWindow* parent)
    : CStdDialog(parent, "Nedskrivning af ferie"), m_model(model)
{
    auto* grid = new wxFlexGridSizer(4, FromDIP(6), FromDIP(6));
    const struct
    {
        int id;
        const char* label;
        bool readOnly;
    } fields[] = {
        {ID_DAGE_FOER, "Antal feriedage inden nedskrivning", true},
        {ID_BELOEB_FOER, "Feriepenge inden nedskrivning", true},
        {ID_DAGE_TIL, "Antal feriedage til afholdelse", false},
        {ID_BELOEB_TIL, "Feriepenge til udbetaling", false},
        {ID_DAGE_EFTER, "Antal feriedage efter nedskrivning", true},
        {ID_BELOEB_EFTER, "Feriepenge efter nedskrivning", true},
    };
    for (const auto& f : fields)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, U(f.label)), wxSizerFlags().CenterVertical());
        auto* text =
            new CTekstFelt(this, f.id,
                           (f.id == ID_DAGE_FOER || f.id == ID_DAGE_TIL || f.id == ID_DAGE_EFTER)
                               ? CFeltArt::Antal(-999999.99, 999999.99)
                               : CFeltArt::Beloeb(),
                           wxString(), wxDefaultPosition, wxSize(FromDIP(110), -1),
                           wxTE_RIGHT | (f.readOnly ? wxTE_READONLY : 0));
        // The slot follows from the id, not from the order in the grid: ID_BELOEB_FOER is the
        // second field made but goes to slot 1034 - 1031 = 3.
        m_fields[f.id - ID_DAGE_FOER] = text;
        grid->Add(text);
        // Only the typed fields start a calculation when left. Skip() passes the focus event on,
        // which the native control needs to finish losing the focus.
        if (!f.readOnly)
            text->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
                Recalculate();
                e.Skip();
            });
    }
    Body()->Add(grid);
    auto* udregn = new wxButton(this, ID_UDREGN, "--->");
    udregn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUdregn(); });
    auto* udregnRow = new wxBoxSizer(wxHORIZONTAL);
    udregnRow->Add(new wxStaticText(this, wxID_ANY, "udregn"),
                   wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(6)));
    udregnRow->Add(udregn);
    Body()->Add(udregnRow, wxSizerFlags().Border(wxTOP, FromDIP(6)));
    Body()->Add(new wxStaticText(this, wxID_ANY,
                                 U("Bemærkning til nedskrivning af ferie (f.eks. hvilke uger "
                                   "der holdes ferie)")),
                wxSizerFlags().Border(wxTOP, FromDIP(8)));
    auto* memo = new CTekstFelt(this, ID_MEMO, CFeltArt::Tekst());
    memo->SetMaxLength(kMemoLength);
    // Slot 1037 - 1031 = 6, the last of the seven. The memo has no focus handler; its text reaches
    // the model with the next ReadFields().
    m_fields[ID_MEMO - ID_DAGE_FOER] = memo;
    Body()->Add(memo, wxSizerFlags().Expand());
    // Made even when it will be hidden, because ReadFields() and TransferDataToWindow() use it
    // without asking.
    m_udbetal = new wxCheckBox(this, ID_UDBETAL, U(m_model.PayoutCaption()));
    Body()->Add(m_udbetal, wxSizerFlags().Border(wxTOP, FromDIP(8)));
    m_udbetal->Show(m_model.IsPayoutShown());
    m_udbetal->Enable(m_model.IsPayoutShown());
    FinishLayout(wxOK | wxCANCEL);
}

// The id must lie from ID_DAGE_FOER to ID_MEMO (1031 to 1037). The index is not checked, and
// ID_UDREGN or ID_UDBETAL would fall outside the array.
wxTextCtrl* CNedskrivFerieDlg::GetField(int id) const
{
    return m_fields[id - ID_DAGE_FOER];
}

bool CNedskrivFerieDlg::TransferDataToWindow()
{
    const std::pair<int, const std::string*> values[] = {
        {ID_DAGE_FOER, &m_model.dageFoer},   {ID_DAGE_TIL, &m_model.dageTil},
        {ID_DAGE_EFTER, &m_model.dageEfter}, {ID_BELOEB_FOER, &m_model.beloebFoer},
        {ID_BELOEB_TIL, &m_model.beloebTil}, {ID_BELOEB_EFTER, &m_model.beloebEfter},
        {ID_MEMO, &m_model.memo}};
    for (const auto& [id, value] : values)
        GetField(id)->ChangeValue(U(*value));
    m_udbetal->SetValue(m_model.udbetal);
    return true;
}

// Takes only what the user can change; the four read-only fields show the model's own figures and
// are not read back.
void CNedskrivFerieDlg::ReadFields()
{
    m_model.dageTil = GetField(ID_DAGE_TIL)->GetValue().utf8_string();
    m_model.beloebTil = GetField(ID_BELOEB_TIL)->GetValue().utf8_string();
    m_model.memo = GetField(ID_MEMO)->GetValue().utf8_string();
    m_model.udbetal = m_udbetal->GetValue();
}

// The fields must be read first: TransferDataToWindow() rewrites them all from the model and would
// otherwise put the old values over what was just typed.
void CNedskrivFerieDlg::Recalculate()
{
    ReadFields();
    m_model.Recalculate();
    TransferDataToWindow();
}

void CNedskrivFerieDlg::OnUdregn()
{
    ReadFields();
    m_model.Udregn();
    TransferDataToWindow();
}

// Enter can press OK while the focus is still in a typed field, so the last entry may not have
// been calculated yet.
bool CNedskrivFerieDlg::TransferDataFromWindow()
{
    ReadFields();
    m_model.Recalculate();
    return true;
}

CFerieopgoerelseDlg::CFerieopgoerelseDlg(CFerieopgoerelse& model, const std::string& title,
                                         wxWindow* parent)
    : CStdDialog(parent, title.c_str()), m_model(model)
{
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(6));
    grid->Add(new wxStaticText(this, wxID_ANY, "Antal feriedage"), wxSizerFlags().CenterVertical());
    m_dage = new CTekstFelt(this, ID_DAGE, CFeltArt::Antal(-999999.99, 999999.99), wxString(),
                            wxDefaultPosition, wxSize(FromDIP(110), -1), wxTE_RIGHT);
    grid->Add(m_dage);
    grid->Add(new wxStaticText(this, wxID_ANY, "Feriepenge"), wxSizerFlags().CenterVertical());
    m_beloeb = new CTekstFelt(this, ID_BELOEB, CFeltArt::Beloeb(), wxString(), wxDefaultPosition,
                              wxSize(FromDIP(110), -1), wxTE_RIGHT);
    grid->Add(m_beloeb);
    Body()->Add(grid);
    FinishLayout(wxOK | wxCANCEL);
}

bool CFerieopgoerelseDlg::TransferDataToWindow()
{
    m_dage->ChangeValue(U(m_model.dage));
    m_beloeb->ChangeValue(U(m_model.beloeb));
    return true;
}

bool CFerieopgoerelseDlg::TransferDataFromWindow()
{
    m_model.dage = m_dage->GetValue().utf8_string();
    m_model.beloeb = m_beloeb->GetValue().utf8_string();
    return true;
}

CFratraedelseFerieDlg::CFratraedelseFerieDlg(wxWindow* parent)
    : CStdDialog(parent, "Beregning af feriegodtgørelse ved fratrædelse")
{
    // Adjacent literals join and only a comma starts a new element, so these lines are five
    // paragraphs, each with its own label.
    const char* texts[] = {
        "Når en funktionær med ferie med løn fratræder, skal feriegodtgørelsen beregnes og "
        "beskattes. Netto-feriegodtgørelsen skal indberettes til eIndkomst, som videresender "
        "informationen til FerieKonto (medmindre der er feriekort-ordning i virksomheden).",
        "Disse beregninger kan systemet foretage når ferieberettiget løn angives i næste "
        "vindue. Der vil så blive indsat et tillæg før skat og et fradrag efter skat, således "
        "at optjente feriepenge beskattes, men ikke udbetales.",
        "Vær opmærksom på at denne operation skal være den sidste tilretning på "
        "lønafregningen.",
        "Beregningen kan foretages igen ved at slette det automatisk oprettede tillæg og "
        "fradrag. Teksten på tillægget og fradraget kan ændres under Tillæg og "
        "fradrag-fanebladet.",
        "Hvis der skal beregnes feriegodtgørelse for flere år, skal man afvikle denne "
        "dialogboks én gang for hvert år."};
    for (const char* text : texts)
    {
        auto* label = new wxStaticText(this, wxID_ANY, U(text));
        // Without a wrap width each paragraph would be one long line and stretch the dialog.
        label->Wrap(FromDIP(420));
        Body()->Add(label, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    }
    FinishLayout(wxOK | wxCANCEL, "&Næste >>");
}
