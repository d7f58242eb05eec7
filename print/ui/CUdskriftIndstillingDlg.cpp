/*
 * Edits how printouts look: font, margins, envelope window, fold line, and a letterhead and
 * picture that can differ between companies. The values live in m_ind, and the window shows one
 * letterhead set at a time, number m_shown, where 0 is the general one. Choosing another company
 * first writes the controls back to the set shown and then shows the new one, so edits to several
 * companies gather in m_ind. TransferDataFromWindow reads the remaining controls and, if something
 * changed, calls m_ind.Apply and then the save callback.
 */
#include "print/ui/CUdskriftIndstillingDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/CSettings.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/WxText.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <cstdlib>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace
{

// The save callback holds kontekst by reference. That works because the dialog is modal and
// destroyed before this function returns, while kontekst still exists.
const bool kRegistered = RegisterDialog(
    CUdskriftIndstillingDlg::IDD, [](const DialogCall&, const SkaermKontekst& kontekst) {
    CUdskriftIndstillingDlg dlg(kontekst.settings, kontekst.db,
                                [&kontekst] { kontekst.switchboard.SaveSettings(); });
    dlg.ShowModal();
});

// The controls that follow the picture check box alone. The width field is left out because it
// also depends on the radio buttons; UpdateEnabled sets it separately.
constexpr int kPictureControls[] = {
    CUdskriftIndstillingDlg::ID_BILLEDFIL_TEKST,      CUdskriftIndstillingDlg::ID_BILLEDFIL,
    CUdskriftIndstillingDlg::ID_PLACERING,            CUdskriftIndstillingDlg::ID_BILLED_VENSTRE_TEKST,
    CUdskriftIndstillingDlg::ID_BILLED_VENSTRE,       CUdskriftIndstillingDlg::ID_BILLED_TOP_TEKST,
    CUdskriftIndstillingDlg::ID_BILLED_TOP,           CUdskriftIndstillingDlg::ID_OPRINDELIG,
    CUdskriftIndstillingDlg::ID_TILPAS,               CUdskriftIndstillingDlg::ID_BILLED_SKJUL,
};

} // namespace

// save may be empty; changes are then applied without a save call. The controls are built here
// without values, which TransferDataToWindow fills in.
CUdskriftIndstillingDlg::CUdskriftIndstillingDlg(CSettings& settings, CLoenDatabase* db,
                                                 std::function<void()> save, wxWindow* parent)
    : CStdDialog(parent, "Indstilling af udskrift"), m_ind(settings, db), m_save(std::move(save))
{
    (void)kRegistered;
    CreateControls();
}

// The handlers find other controls by id when they run, not when they are bound, so they can refer
// to fields created further down, such as ID_FOLDESTREG_MM.
void CUdskriftIndstillingDlg::CreateControls()
{
    const int gap = FromDIP(5);
    auto text = [this](wxWindow* parent, int id, const char* label) {
        return new wxStaticText(parent, id, U(label));
    };
    // A field for whole numbers from 0 to 9999. readOnly serves the font size, which is set
    // through the font dialog and not typed.
    auto number = [this](wxWindow* parent, int id, bool readOnly = false)
    {
        auto* edit =
            new CTekstFelt(parent, id, CFeltArt::Heltal(0, 9999), wxString(), wxDefaultPosition,
                           wxSize(FromDIP(60), -1), readOnly ? wxTE_READONLY : 0);
        return edit;
    };

    // Font.
    auto* font = new wxFlexGridSizer(3, gap, gap);
    font->Add(text(this, wxID_ANY, "Skrifttype på udskrifter"), wxSizerFlags().CenterVertical());
    font->Add(text(this, wxID_ANY, "Størrelse"), wxSizerFlags().CenterVertical());
    font->AddSpacer(0);
    font->Add(new CTekstFelt(this, ID_SKRIFTTYPE, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                             wxSize(FromDIP(200), -1), wxTE_READONLY));
    font->Add(number(this, ID_STOERRELSE, true));
    auto* fontButton = new wxButton(this, ID_VAELG_SKRIFT, U("&Vælg skrifttype"));
    fontButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChooseFont(); });
    font->Add(fontButton);
    Body()->Add(font, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));

    // Margins and window envelope.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* margins = new wxStaticBoxSizer(wxVERTICAL, this, U("Marginer (mm)"));
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    // The first element is written as std::pair to fix the element type; the others can then be
    // plain braces.
    for (const auto& [id, label] : {std::pair{ID_TOP, "&Top margin"}, {ID_BUND, "&Bund margin"},
                                    {ID_VENSTRE, "V&enstre margin"}, {ID_HOEJRE, "&Højre margin"}})
    {
        grid->Add(text(margins->GetStaticBox(), wxID_ANY, label), wxSizerFlags().CenterVertical());
        grid->Add(number(margins->GetStaticBox(), id));
    }
    margins->Add(grid, wxSizerFlags().Border(wxALL, gap));
    row->Add(margins, wxSizerFlags().Border(wxRIGHT, FromDIP(8)));
    auto* rude = new wxStaticBoxSizer(wxVERTICAL, this, U("Rudens position på rudekuvert"));
    auto* rudeGrid = new wxFlexGridSizer(2, gap, gap);
    for (const auto& [id, label] :
         {std::pair{ID_RUDE_VENSTRE, "A&fstand fra konvoluttens venstre kant til rudetekstens "
                                     "venstre kant (mm)"},
          {ID_RUDE_TOP, "Af&stand fra konvoluttens øvre kant til rudetekstens øvre kant (mm)"}})
    {
        // The label is long, so it is broken at a fixed width to leave room for the margins box
        // beside it.
        auto* l = text(rude->GetStaticBox(), wxID_ANY, label);
        l->Wrap(FromDIP(260));
        rudeGrid->Add(l, wxSizerFlags().CenterVertical());
        rudeGrid->Add(number(rude->GetStaticBox(), id));
    }
    rude->Add(rudeGrid, wxSizerFlags().Border(wxALL, gap));
    row->Add(rude, wxSizerFlags(1));
    Body()->Add(row, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(8)));

    // Fold line.
    auto* fold = new wxCheckBox(this, ID_FOLDESTREG,
                                U("Be&nyt foldestreg på lønafregning og brev til banken"));
    fold->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        OnCheckWithEdit(ID_FOLDESTREG, ID_FOLDESTREG_MM);
    });
    Body()->Add(fold, wxSizerFlags().Border(wxBOTTOM, gap));
    auto* foldRow = new wxBoxSizer(wxHORIZONTAL);
    foldRow->Add(text(this, ID_FOLDESTREG_TEKST, "Anta&l millimeter fra toppen af siden"),
                 wxSizerFlags().CenterVertical().Border(wxLEFT | wxRIGHT, FromDIP(20)));
    foldRow->Add(number(this, ID_FOLDESTREG_MM));
    Body()->Add(foldRow, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));

    // Letterhead and picture, in general or for one company.
    auto* perFirma = new wxStaticBoxSizer(wxVERTICAL, this, U("Indstillinger pr. virksomhed"));
    wxWindow* box = perFirma->GetStaticBox();
    m_firma = new wxChoice(box, ID_FIRMA);
    // The list position is used directly as set number by ShowEntry and StoreEntry, so the texts
    // must come in the order of the sets, with the general one first.
    for (const std::string& entry : m_ind.GetListTexts())
        m_firma->Append(U(entry));
    m_firma->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { SelectEntry(e.GetSelection()); });
    perFirma->Add(m_firma, wxSizerFlags().Expand().Border(wxALL, gap));
    m_firmaTekst = new wxStaticText(box, ID_FIRMA_TEKST, wxString());
    perFirma->Add(m_firmaTekst, wxSizerFlags().Border(wxALL, gap));

    auto* brev = new wxCheckBox(
        box, ID_BREVHOVED,
        U("Ben&yt papir med eget brevhoved til lønafregning og brev til banken"));
    brev->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        OnCheckWithEdit(ID_BREVHOVED, ID_BREVHOVED_MM);
    });
    perFirma->Add(brev, wxSizerFlags().Border(wxALL, gap));
    auto* brevRow = new wxBoxSizer(wxHORIZONTAL);
    brevRow->Add(text(box, ID_BREVHOVED_TEKST,
                      "St&ørrelse på brevhovedet (antal millimeter fra toppen af siden)"),
                 wxSizerFlags().CenterVertical().Border(wxLEFT | wxRIGHT, FromDIP(20)));
    brevRow->Add(number(box, ID_BREVHOVED_MM));
    perFirma->Add(brevRow, wxSizerFlags().Border(wxBOTTOM, gap));

    auto* billede = new wxCheckBox(box, ID_BILLEDE, U("Indsæt grafik / billede på lønafregning"));
    billede->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabled(); });
    perFirma->Add(billede, wxSizerFlags().Border(wxALL, gap));
    // Three columns: label, field and button. Cells without a control are filled by a spacer,
    // otherwise the next control would slide into them and shift the rows below.
    auto* pic = new wxFlexGridSizer(3, gap, gap);
    pic->AddGrowableCol(1);
    pic->Add(text(box, ID_BILLEDFIL_TEKST, "Billed-fil"), wxSizerFlags().CenterVertical());
    pic->Add(new CTekstFelt(box, ID_BILLEDFIL, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                            wxSize(FromDIP(260), -1)),
             wxSizerFlags().Expand());
    auto* placering = new wxButton(box, ID_PLACERING, U("Placering..."));
    placering->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChoosePicture(); });
    pic->Add(placering);
    for (const auto& [labelId, id, label] :
         {std::tuple{ID_BILLED_VENSTRE_TEKST, ID_BILLED_VENSTRE,
                     "A&fstand fra papirets venstre kant til billedets venstre kant (mm)"},
          {ID_BILLED_TOP_TEKST, ID_BILLED_TOP,
           "Af&stand fra papirets øvre kant til billedets øvre kant (mm)"}})
    {
        pic->Add(text(box, labelId, label), wxSizerFlags().CenterVertical());
        pic->Add(number(box, id));
        pic->AddSpacer(0);
    }
    auto* oprindelig = new wxRadioButton(box, ID_OPRINDELIG,
                                         U("Vis billedet i oprindelig størrelse"),
                                         wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    // Original size is stored as width 0, so the field is emptied as well as disabled.
    oprindelig->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        Edit(ID_BILLED_BREDDE)->Clear();
        Edit(ID_BILLED_BREDDE)->Disable();
    });
    pic->Add(oprindelig, wxSizerFlags().CenterVertical());
    pic->AddSpacer(0);
    pic->AddSpacer(0);
    auto* tilpas = new wxRadioButton(box, ID_TILPAS, U("Tilpas billedets størrelse. Bredde (mm)"));
    // The field can be blank at this point. If it stays blank the width reads as 0, and the set is
    // shown with original size the next time.
    tilpas->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Edit(ID_BILLED_BREDDE)->Enable(); });
    pic->Add(tilpas, wxSizerFlags().CenterVertical());
    pic->Add(number(box, ID_BILLED_BREDDE));
    perFirma->Add(pic, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(20)));
    perFirma->Add(new wxCheckBox(box, ID_BILLED_SKJUL,
                                 U("Fjern billede fra 'Vis lønafregning'. Det giver hurtigere "
                                   "visning.")),
                  wxSizerFlags().Border(wxALL, gap));
    Body()->Add(perFirma, wxSizerFlags().Expand());
    FinishLayout(wxOK | wxCANCEL, "&Ok");
}

// The search also covers controls nested in the static boxes. The cast is unchecked and an unknown
// id gives null, so id must belong to a text field made in CreateControls.
wxTextCtrl* CUdskriftIndstillingDlg::Edit(int id) const
{
    return static_cast<wxTextCtrl*>(FindWindow(id));
}

// As with Edit, the cast is unchecked: id must belong to a check box of this dialog.
wxCheckBox* CUdskriftIndstillingDlg::Check(int id) const
{
    return static_cast<wxCheckBox*>(FindWindow(id));
}

wxRadioButton* CUdskriftIndstillingDlg::Radio(int id) const
{
    return static_cast<wxRadioButton*>(FindWindow(id));
}

// atoi stops at the first character it cannot use, so "25" gives 25 and an empty field gives 0
// without an error.
int CUdskriftIndstillingDlg::Number(int id) const
{
    return std::atoi(Edit(id)->GetValue().utf8_string().c_str());
}

// ChangeValue sends no text event, so a field filled from code does not look like typing to a
// handler.
void CUdskriftIndstillingDlg::SetNumber(int id, int value)
{
    Edit(id)->ChangeValue(U(platform::text::Format("%d", value)));
}

bool CUdskriftIndstillingDlg::TransferDataToWindow()
{
    Edit(ID_SKRIFTTYPE)->ChangeValue(U(m_ind.skrifttype));
    SetNumber(ID_STOERRELSE, m_ind.skriftstoerrelse);
    SetNumber(ID_RUDE_VENSTRE, m_ind.rudevenstre);
    SetNumber(ID_RUDE_TOP, m_ind.rudetop);
    // One number holds both the choice and the distance: 99 shows a ticked box and 99 mm, 0 shows
    // an unticked box. A ticked box with 0 mm therefore comes back unticked.
    Check(ID_FOLDESTREG)->SetValue(m_ind.foldestreg != 0);
    SetNumber(ID_FOLDESTREG_MM, m_ind.foldestreg);
    SetNumber(ID_TOP, m_ind.topmargin);
    SetNumber(ID_BUND, m_ind.bundmargin);
    SetNumber(ID_VENSTRE, m_ind.venstremargin);
    SetNumber(ID_HOEJRE, m_ind.hoejremargin);
    // Must be set before ShowEntry, which picks the set by it.
    m_shown = 0;
    m_firma->SetSelection(0);
    // Comes last because it ends in UpdateEnabled, which also reads the fold line's check box set
    // above.
    ShowEntry();
    return true;
}

// The sets have no flags for the letterhead and picture boxes, so these are derived from the
// values: brevhoved 0 is no letterhead, an empty billedfil no picture, and billedbredde 0 the
// original size.
void CUdskriftIndstillingDlg::ShowEntry()
{
    m_firmaTekst->SetLabel(
        U(m_shown == 0 ? "Indstillingerne herunder gælder for de virksomheder, der ikke har "
                         "sine egne indstillinger."
                       : "Indstillingerne herunder gælder kun den virksomhed, der er valgt "
                         "øverst. Hvis fluebenene er fjernet bruges de generelle indstillinger."));
    // A position outside the sets, such as -1 for nothing chosen, leaves the fields as they are.
    if (m_shown < 0 || static_cast<std::size_t>(m_shown) >= m_ind.GetSetCount())
        return;
    const BrevhovedSet& set = m_ind.Set(static_cast<std::size_t>(m_shown));
    Check(ID_BREVHOVED)->SetValue(set.brevhoved != 0);
    SetNumber(ID_BREVHOVED_MM, set.brevhoved);
    Check(ID_BILLEDE)->SetValue(!set.billedfil.empty());
    Edit(ID_BILLEDFIL)->ChangeValue(U(set.billedfil));
    SetNumber(ID_BILLED_VENSTRE, set.billedvenstre);
    SetNumber(ID_BILLED_TOP, set.billedtop);
    Radio(ID_OPRINDELIG)->SetValue(set.billedbredde == 0);
    Radio(ID_TILPAS)->SetValue(set.billedbredde != 0);
    if (set.billedbredde == 0)
        Edit(ID_BILLED_BREDDE)->Clear();
    else
        SetNumber(ID_BILLED_BREDDE, set.billedbredde);
    Check(ID_BILLED_SKJUL)->SetValue(set.billedskjul);
    // SetValue raises no check box event, so the fields must be enabled or greyed to match the new
    // values here.
    UpdateEnabled();
}

// The reverse of ShowEntry. A cleared box or the choice of original size is stored as 0 or an
// empty name, whatever its field still shows: 40 mm without the tick becomes 0. The picture's
// position and the choice to hide it are stored even when there is no picture.
void CUdskriftIndstillingDlg::StoreEntry()
{
    if (m_shown < 0 || static_cast<std::size_t>(m_shown) >= m_ind.GetSetCount())
        return;
    BrevhovedSet& set = m_ind.Set(static_cast<std::size_t>(m_shown));
    set.brevhoved = Check(ID_BREVHOVED)->GetValue() ? Number(ID_BREVHOVED_MM) : 0;
    set.billedfil = Check(ID_BILLEDE)->GetValue() ? Edit(ID_BILLEDFIL)->GetValue().utf8_string()
                                                  : std::string();
    set.billedvenstre = Number(ID_BILLED_VENSTRE);
    set.billedtop = Number(ID_BILLED_TOP);
    set.billedbredde = Radio(ID_OPRINDELIG)->GetValue() ? 0 : Number(ID_BILLED_BREDDE);
    set.billedskjul = Check(ID_BILLED_SKJUL)->GetValue();
}

// The old entry must be stored before m_shown changes, or its values would land in the newly
// chosen set. Going from 0 to 2 writes the controls to set 0 and then fills them from set 2.
void CUdskriftIndstillingDlg::SelectEntry(int index)
{
    StoreEntry();
    m_shown = index;
    // Keeps the list in step when the call does not come from it. SetSelection sends no event, so
    // this does not call SelectEntry again.
    m_firma->SetSelection(index);
    ShowEntry();
}

// Enables fields by the state of the boxes and never alters their contents, so a number is still
// there if its box is cleared and ticked again before another entry is chosen.
void CUdskriftIndstillingDlg::UpdateEnabled()
{
    const bool fold = Check(ID_FOLDESTREG)->GetValue();
    FindWindow(ID_FOLDESTREG_TEKST)->Enable(fold);
    FindWindow(ID_FOLDESTREG_MM)->Enable(fold);
    const bool brev = Check(ID_BREVHOVED)->GetValue();
    FindWindow(ID_BREVHOVED_TEKST)->Enable(brev);
    FindWindow(ID_BREVHOVED_MM)->Enable(brev);
    const bool billede = Check(ID_BILLEDE)->GetValue();
    for (int id : kPictureControls)
        FindWindow(id)->Enable(billede);
    // The width needs two conditions: with the picture ticked but original size chosen it stays
    // disabled.
    FindWindow(ID_BILLED_BREDDE)->Enable(billede && Radio(ID_TILPAS)->GetValue());
}

// Shared by the fold line and letterhead boxes, where ticking leads straight on to typing the
// millimetres.
void CUdskriftIndstillingDlg::OnCheckWithEdit(int checkId, int editId)
{
    // Must come first, since a disabled field cannot take the focus.
    UpdateEnabled();
    wxCheckBox* box = Check(checkId);
    // The focus moves when the box has just been ticked and holds the focus itself; clearing the
    // box leaves it there. Selecting the text lets the typed number replace the old one.
    if (box->GetValue() && FindFocus() == box)
    {
        Edit(editId)->SetFocus();
        Edit(editId)->SelectAll();
    }
}

// Writes straight to m_ind, which is why TransferDataFromWindow does not read the two font fields.
// They show the values kept, so a size that was limited appears as limited.
void CUdskriftIndstillingDlg::SetFont(const std::string& face, int points)
{
    m_ind.skrifttype = face;
    m_ind.skriftstoerrelse = CUdskriftIndstilling::ClampFontSize(points);
    Edit(ID_SKRIFTTYPE)->ChangeValue(U(m_ind.skrifttype));
    SetNumber(ID_STOERRELSE, m_ind.skriftstoerrelse);
}

void CUdskriftIndstillingDlg::OnChooseFont()
{
    wxFontData data;
    // The dialog opens on the font now in m_ind, including one chosen earlier but not yet applied.
    data.SetInitialFont(wxFont(wxFontInfo(m_ind.skriftstoerrelse).FaceName(U(m_ind.skrifttype))));
    // Removes the controls for colour, underline and strikeout, which have no place in the
    // settings. A chosen weight or slant is not kept either, as face and size alone are passed on.
    data.EnableEffects(false);
    wxFontDialog dlg(this, data);
    if (dlg.ShowModal() != wxID_OK)
        return;
    const wxFont chosen = dlg.GetFontData().GetChosenFont();
    SetFont(chosen.GetFaceName().utf8_string(), chosen.GetPointSize());
}

// An empty result for a path that is not empty means the picture was refused. An empty path gives
// no message.
void CUdskriftIndstillingDlg::SetPicturePath(const std::string& path)
{
    const std::string billedfil = CUdskriftIndstilling::ChooseBilledfil(path);
    if (billedfil.empty() && !path.empty())
    {
        // The field keeps the picture it had.
        platform::ui::Message(CUdskriftIndstilling::BilledfilFejl(path), platform::ui::Buttons::Ok,
                              platform::ui::Icon::Warning, "Billedet kan ikke bruges");
        return;
    }
    // The field gets the name ChooseBilledfil returned, which need not equal path. The set itself
    // is updated later, when StoreEntry reads the field.
    Edit(ID_BILLEDFIL)->ChangeValue(U(billedfil));
}

// The filter alternates captions and patterns separated by bars, with semicolons between the
// patterns of one caption. A caption without its pattern would shift the pairs after it.
void CUdskriftIndstillingDlg::OnChoosePicture()
{
    wxFileDialog dlg(this, U("Vælg billedfil"), wxString(), Edit(ID_BILLEDFIL)->GetValue(),
                     U("Alle billedfiler|*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.tif;*.tiff|"
                       "Bitmap filer (*.bmp)|*.bmp|"
                       "Graphics Interchange Format (GIF) (*.gif)|*.gif|"
                       "JPEG File Interchange Format (*.jpg,*.jpeg)|*.jpg;*.jpeg|"
                       "PNG (*.png)|*.png|"
                       "Tag Image File Format (*.tif,*.tiff)|*.tif;*.tiff|"
                       "Alle filer|*.*"),
                     wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // The choice can still be refused by SetPicturePath; on cancel the field is not touched.
    if (dlg.ShowModal() == wxID_OK)
        SetPicturePath(dlg.GetPath().utf8_string());
}

// Gathers the window into m_ind and passes it on. An unticked fold line is stored as 0, which
// drops the millimetres in its greyed field.
bool CUdskriftIndstillingDlg::TransferDataFromWindow()
{
    m_ind.rudevenstre = Number(ID_RUDE_VENSTRE);
    m_ind.rudetop = Number(ID_RUDE_TOP);
    m_ind.foldestreg = Check(ID_FOLDESTREG)->GetValue() ? Number(ID_FOLDESTREG_MM) : 0;
    m_ind.topmargin = Number(ID_TOP);
    m_ind.bundmargin = Number(ID_BUND);
    m_ind.venstremargin = Number(ID_VENSTRE);
    m_ind.hoejremargin = Number(ID_HOEJRE);
    // The set in view has not been written back since it was shown, so this must come before
    // IsChanged, or its last edits would be missed.
    StoreEntry();
    if (m_ind.IsChanged())
    {
        // Apply comes before m_save, so that the new values are in place when the callback saves.
        // Without changes neither is called.
        m_ind.Apply();
        if (m_save)
            m_save();
    }
    return true;
}
