/*
 * Lets the user pick disposition dates, an output format and the account to pay from, and turns
 * the choices into a letter to the bank or a bank file. The choices start from the company row,
 * and a baseline of what was shown tells later whether anything needs storing. Each run goes the
 * same way: changed choices are stored, the dates are read again, the transfer lines are gathered,
 * and only then is a letter printed or a file written. UpdateControls must follow each change of
 * marks, format or pension choice, since it alone decides what is enabled and visible.
 */
#include "payments/ui/CBankView.h"
#include "data/ui/Udsat.h"

#include "data/ui/CFeltKontrol.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/GemFilDialog.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/FilBesked.h"
#include "data/SkaermDato.h"
#include "payments/BankBrev.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <set>

namespace ui = platform::ui;
using bankfiler::Format;

namespace
{

// The initialiser has the side effect of registering the view under number 9; the constructor
// names the constant just so that it counts as used.
const bool kRegistered = RegisterView<CBankView>(9);

// Passes a key on with Skip and swallows it otherwise. '7' passes as a digit, Backspace (8)
// because it lies below space, the arrow keys because they lie above WXK_START, and Ctrl+V through
// its modifier; 'a' (97) meets no condition and never reaches the field.
void DigitsOnly(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if ((key >= '0' && key <= '9') || key < WXK_SPACE || key == WXK_DELETE || key > WXK_START ||
        event.HasModifiers())
        event.Skip();
}

} // namespace

// Keeps the address of the context's settings, not a copy, so they must outlive the view. Only the
// controls are made here; the dates and the company are read in OnInitialUpdate.
CBankView::CBankView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings),
      m_data(kontekst.db)
{
    (void)kRegistered;
    CreateControls();
}

// Builds the dates on the left and the formats, account and buttons on the right. The handlers are
// bound last because UpdateControls touches controls from both columns and needs them all created.
void CBankView::CreateControls()
{
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxHORIZONTAL);
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    venstre->Add(new wxStaticText(this, wxID_ANY,
                                  U("&Marker de dispositionsdatoer, der skal medtages:")));
    m_datoer = new wxListBox(this, ID_DATOER, wxDefaultPosition, FromDIP(wxSize(200, 240)), 0,
                             nullptr, wxLB_MULTIPLE);
    venstre->Add(m_datoer, wxSizerFlags(1).Expand().Border(wxBOTTOM, gap));
    m_pension = new wxCheckBox(this, ID_PENSION, U("Inkluder pension til pensionsselskaber"));
    venstre->Add(m_pension);
    main->Add(venstre, wxSizerFlags().Expand().Border(wxALL, gap * 2));

    auto* hoejre = new wxBoxSizer(wxVERTICAL);
    // GetOutput uses the format's numeric value as an index into m_output, so Formater() must list
    // the formats in the order of those values. Otherwise a radio button would stand for another
    // format than its label says.
    for (const bankfiler::Beskrivelse& f : bankfiler::Formater())
    {
        // Only the first button finds m_output empty and gets wxRB_GROUP; the rest join its group,
        // so one format is chosen at a time.
        m_output.push_back(new wxRadioButton(this, f.id, U(f.valg), wxDefaultPosition,
                                             wxDefaultSize, m_output.empty() ? wxRB_GROUP : 0));
        hoejre->Add(m_output.back(), wxSizerFlags().Border(wxBOTTOM, gap / 2));
    }
    hoejre->AddSpacer(gap);
    hoejre->Add(new wxStaticText(this, wxID_ANY, U("Hvilken konto skal beløbene hæves fra?")));
    auto* konto = new wxFlexGridSizer(2, gap, gap);
    m_regnr = new CTekstFelt(this, ID_KONTO_REGNR, CFeltArt::Cifre(4));
    m_konto = new CTekstFelt(this, ID_KONTO_NR, CFeltArt::Cifre(10));
    m_regnr->SetMaxLength(4);
    m_konto->SetMaxLength(10);
    konto->Add(new wxStaticText(this, wxID_ANY, U("&Reg.nr.")), wxSizerFlags().CenterVertical());
    konto->Add(m_regnr);
    konto->Add(new wxStaticText(this, wxID_ANY, U("&Kontonummer")),
               wxSizerFlags().CenterVertical());
    konto->Add(m_konto);
    m_underskriftLabel = new wxStaticText(this, ID_UNDERSKRIFT_LABEL, U("&Navn på underskrift"));
    m_underskrift = new CTekstFelt(this, ID_UNDERSKRIFT, CFeltArt::Tekst(), wxString(),
                                   wxDefaultPosition, FromDIP(wxSize(260, -1)));
    m_underskrift->SetMaxLength(70);
    konto->Add(m_underskriftLabel, wxSizerFlags().CenterVertical());
    konto->Add(m_underskrift);
    hoejre->Add(konto, wxSizerFlags().Border(wxTOP | wxBOTTOM, gap));
    auto* tegnsaet = new wxBoxSizer(wxHORIZONTAL);
    m_tegnsaet = new wxStaticText(this, ID_TEGNSAET_LABEL, U("Tegnsæt:"));
    // A new wxRB_GROUP keeps the character set apart from the formats; without it, choosing a
    // character set would clear the chosen format.
    m_ansi = new wxRadioButton(this, ID_ANSI, U("Windows ANSI"), wxDefaultPosition,
                               wxDefaultSize, wxRB_GROUP);
    m_oem = new wxRadioButton(this, ID_OEM, U("DOS (OEM)"));
    tegnsaet->Add(m_tegnsaet, wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    tegnsaet->Add(m_ansi, wxSizerFlags().Border(wxRIGHT, gap));
    tegnsaet->Add(m_oem);
    hoejre->Add(tegnsaet, wxSizerFlags().Border(wxBOTTOM, gap));
    auto* knapper = new wxBoxSizer(wxHORIZONTAL);
    m_udskriv = new wxButton(this, ID_UDSKRIV, U("&Udskriv"));
    m_vis = new wxButton(this, ID_VIS_UDSKRIFT, U("&Vis udskrift"));
    m_eksport = new wxButton(this, ID_EKSPORT, U("&Eksport til fil"));
    auto* luk = new wxButton(this, ID_LUK, U("&Luk vinduet"));
    for (wxButton* b : {m_udskriv, m_vis, m_eksport, luk})
        knapper->Add(b, wxSizerFlags().Border(wxRIGHT, gap));
    hoejre->Add(knapper);
    main->Add(hoejre, wxSizerFlags(1).Border(wxALL, gap * 2));
    SetSizer(main);

    m_datoer->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateControls(); });
    // Only a click by the user changes m_pensionValg. SetValue in UpdateControls raises no event,
    // so clearing the box there leaves the user's wish intact.
    m_pension->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_pensionValg = m_pension->GetValue();
    });
    for (wxRadioButton* r : m_output)
        r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateControls(); });
    for (wxTextCtrl* t : {m_regnr, m_konto})
        t->Bind(wxEVT_CHAR, DigitsOnly);
    m_udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    m_vis->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); });
    m_eksport->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ExportFile(); });
    // The close stores what changed.
    luk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
}

void CBankView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    CVirksomhedsdataTabel firmaer(m_db);
    // If either read fails the tab has nothing to work on and is closed. m_gemtValg is then still
    // empty, which makes DoStore report success without writing.
    if (!ReadDates() || !firmaer.ReadBySeNr(m_seNr, &m_firma, &m_vistFirma))
    {
        udsat::Kald(this, [this] { CloseFrame(); });
        return;
    }
    // The pay rows change in other tabs while this one stays open: the dates are read
    // again each time the tab is shown.
    FollowTabShown();
    ShowStoredChoices();
}

// The baseline is read back from the controls instead of being taken from m_firma, so a value that
// a control shows a little differently does not count as a change by the user.
void CBankView::ShowStoredChoices()
{
    ShowChoices(BankValgAf(m_firma));
    m_gemtValg = ShownChoices();
}

// Puts a set of choices on screen without moving the baseline m_gemtValg. UpdateControls has to
// come after the radio button and m_pensionValg are set, because it derives the visible controls
// and the pension tick from them.
void CBankView::ShowChoices(const BankValg& valg)
{
    GetOutput(valg.format)->SetValue(true);
    m_regnr->ChangeValue(U(valg.regnr));
    m_konto->ChangeValue(U(valg.konto));
    m_underskrift->ChangeValue(U(valg.underskrift));
    m_pensionValg = valg.medPension;
    (valg.ansi ? m_ansi : m_oem)->SetValue(true);
    UpdateControls();
    Layout();
}

lagring::Udfald CBankView::DoStore(lagring::Lukning /*lukning*/)
{
    if (!m_gemtValg || ShownChoices() == *m_gemtValg)
        return lagring::Udfald::Gemt;
    return SaveBankSettings();
}

// The marks can shrink when the list is rebuilt. If the only marked date is gone, the print
// buttons must be disabled, hence the update after a successful read.
void CBankView::ReloadRows()
{
    if (ReadDates())
        UpdateControls();
}

// Marks are carried over by date, not by row number. With rows 0 and 1 marked and a new date
// arriving above them, rows 1 and 2 are marked afterwards.
bool CBankView::ReadDates()
{
    const auto datoer = m_data.LaesDatoer(m_seNr);
    if (!datoer)
        return false;
    // A date marked before stays marked while it is still listed.
    std::set<double> markeret;
    // Must run before m_datoListe is replaced: MarkedDates turns the row numbers of the list box
    // into dates through the old list.
    for (const platform::CDateTime& d : MarkedDates())
        markeret.insert(d.GetOleDate());
    m_datoListe = *datoer;
    m_datoer->Clear();
    // Row i of the list box is element i of m_datoListe; MarkedDates and UpdateControls rely on
    // it.
    for (std::size_t i = 0; i < m_datoListe.size(); ++i)
    {
        m_datoer->Append(U(SkaermDato(m_datoListe[i].dato)));
        if (markeret.contains(m_datoListe[i].dato.GetOleDate()))
            m_datoer->SetSelection(static_cast<int>(i), true);
    }
    return true;
}

// The name is looked up at the first call only. The fixed prefix makes the title non-empty, so
// later calls return the kept text.
std::string CBankView::GetTitle()
{
    if (m_title.empty())
        m_title = "Overførsel af løn - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

// Follows the print button, which UpdateControls enables only when a date is marked and the letter
// is the chosen output.
bool CBankView::HasPrintout() const
{
    return m_udskriv->IsEnabled();
}

// Falls back to the letter when no radio button is set, so callers get a usable format in that
// case too.
Format CBankView::ChosenFormat() const
{
    for (const bankfiler::Beskrivelse& f : bankfiler::Formater())
        if (GetOutput(f.format)->GetValue())
            return f.format;
    return Format::Brev;
}

std::vector<platform::CDateTime> CBankView::MarkedDates() const
{
    wxArrayInt marked;
    m_datoer->GetSelections(marked);
    std::vector<platform::CDateTime> datoer;
    for (int i : marked)
        if (i >= 0 && static_cast<std::size_t>(i) < m_datoListe.size())
            datoer.push_back(m_datoListe[i].dato);
    return datoer;
}

void CBankView::UpdateControls()
{
    wxArrayInt marked;
    m_datoer->GetSelections(marked);
    const bool any = !marked.empty();
    // The letter is printed and signed; a file is exported in a code page.
    const bool brev = bankfiler::Beskriv(ChosenFormat()).skriv == nullptr;
    // One marked date with pension is enough: with two dates marked and only the second having
    // pension, the box is enabled.
    bool pension = false;
    for (int i : marked)
        pension = pension || m_datoListe[i].harPension;
    for (wxRadioButton* r : m_output)
        r->Enable(any);
    m_eksport->Enable(!brev);
    m_udskriv->Enable(any && brev);
    m_vis->Enable(any && brev);
    m_underskriftLabel->Show(brev);
    m_underskrift->Show(brev);
    m_underskrift->Enable(brev && any);
    for (wxWindow* w : {static_cast<wxWindow*>(m_tegnsaet), static_cast<wxWindow*>(m_ansi),
                        static_cast<wxWindow*>(m_oem)})
    {
        w->Show(!brev);
        w->Enable(!brev);
    }
    m_pension->Enable(pension);
    // The tick is shown only where pension can be paid, while m_pensionValg keeps the wish.
    // Unmarking the last pension date clears the box, and marking it again brings the tick back.
    m_pension->SetValue(pension && m_pensionValg);
    // Showing and hiding changes how much room the sizers give each control, so the positions are
    // worked out again.
    Layout();
}

// Pension comes from m_pensionValg and not from the box. The box is also cleared when no marked
// date has pension, and that must not look like a changed choice to be stored.
BankValg CBankView::ShownChoices() const
{
    return {m_regnr->GetValue().utf8_string(), m_konto->GetValue().utf8_string(),
            m_underskrift->GetValue().utf8_string(), m_pensionValg, ChosenFormat(),
            m_ansi->GetValue()};
}

lagring::Udfald CBankView::SaveBankSettings()
{
    // Without a baseline the screen is compared with itself, so no choice counts as changed.
    const BankValg vist = m_gemtValg.value_or(ShownChoices());
    const BankValg valg = ShownChoices();
    // A copy is needed because the same call also receives m_firma as its last argument, and the
    // code below reads the stored choices from there.
    const CFirmaData laest = m_firma;
    const BankGemning gemt = GemBankValg(m_db, m_vistFirma, laest, vist, valg, m_firma);
    if (gemt == BankGemning::Borte)
        return FirmaVaekFortalt();
    if (gemt == BankGemning::Fejlet)
        return lagring::Udfald::Fejlet;
    if (gemt == BankGemning::Afvist)
    {
        // The account as now stored is shown; the user's other choices stay as typed, to
        // be stored as changes from it.
        BankValg typed = valg;
        const BankValg gemte = BankValgAf(m_firma);
        typed.regnr = gemte.regnr;
        typed.konto = gemte.konto;
        // The order matters. The first call makes the stored choices the baseline, the second puts
        // the typed ones on screen. A typed signature then differs from the baseline and is stored
        // next time, while the account equals it.
        ShowStoredChoices();
        ShowChoices(typed);
        return lagring::Udfald::Afvist;
    }
    // The tab shows the choices as now stored, which the file and the letter use: the
    // user's changes and what another workstation stored in the others.
    ShowStoredChoices();
    return lagring::Udfald::Gemt;
}

bool CBankView::CollectAmounts(BankIndsamling& ud, const std::string& ikkeDannet)
{
    // The dates the user marked, with their rows as they are now; the list is read again,
    // so that it shows where rows moved since the tab was shown.
    const std::vector<platform::CDateTime> marked = MarkedDates();
    ReloadRows();
    // The marks were taken before the reload, so a date that has just left the list is still
    // passed on. The pension box is read after it and is therefore false when no date still marked
    // has pension.
    return m_data.Saml({m_seNr, marked, m_regnr->GetValue().utf8_string(),
                        m_konto->GetValue().utf8_string(), m_pension->GetValue(), m_vistFirma},
                       m_bankdage, ikkeDannet, ud);
}

void CBankView::ExportFile()
{
    // What would be written is gathered before the file is asked for: a run that finds
    // nothing, or is refused, asks for no file name.
    BankIndsamling ud;
    // Storing comes first because WriteFile takes the sender's account from m_firma, which the
    // store brings up to date. A failure in either step ends the run before the file dialog.
    if (!StoreBeforeRun() || !CollectForFile(ud))
        return;
    const bankfiler::Beskrivelse& format = bankfiler::Beskriv(ChosenFormat());
    if (const auto path = AskSaveFile(this, {.titel = "Gem filen til banken som",
                                             .forslag = std::string("Overførsel") + format.endelse,
                                             .endelse = format.endelse,
                                             .filter = format.filter,
                                             .art = "bank"}))
        WriteFile(ud, *path);
}

void CBankView::ExportTo(const std::filesystem::path& path)
{
    BankIndsamling ud;
    if (StoreBeforeRun() && CollectForFile(ud))
        WriteFile(ud, path);
}

// The user is asked about passed dates only once the lines have been gathered, since the question
// is built from those lines and today's date.
bool CBankView::CollectForFile(BankIndsamling& ud)
{
    return CollectAmounts(ud, kIngenFil)
           && GodkendPasseredeDatoer(DateredeBetalinger(ud.linjer), platform::clock::Today());
}

// The sender is taken from the stored company row, not from the fields. The outcome is one of
// three messages: an error, a plain success, or a success with a warning that appends
// ud.ikkeLaest.
void CBankView::WriteFile(const BankIndsamling& ud, const std::filesystem::path& path)
{
    const Format format = ChosenFormat();
    const bankfiler::Afsender afsender{m_firma.regnr, m_firma.konto, m_oem->GetValue(),
                                       platform::clock::Today()};
    const bankfiler::Beskrivelse& beskrivelse = bankfiler::Beskriv(format);
    std::string afvist;
    if (!SkrivBankFil(format, ud.linjer, afsender, path, &afvist))
        ui::Message(afvist.empty() ? BankFilFejl(format, path) : afvist, ui::Buttons::Ok,
                    ui::Icon::Error, "Fejl");
    else if (ud.ikkeLaest.empty())
        ui::Message(MedFilensPlacering(beskrivelse.dannet, path), ui::Buttons::Ok,
                    ui::Icon::Information, "Information");
    else
        ui::Message(MedFilensPlacering(beskrivelse.dannet, path) + ud.ikkeLaest,
                    ui::Buttons::Ok, ui::Icon::Warning, "Advarsel!");
}

void CBankView::Print(bool preview)
{
    // The letter names the account and the signature as stored.
    BankIndsamling ud;
    if (!StoreBeforeRun() || !CollectAmounts(ud, CBankOverfoersel::kIntetBrev))
        return;
    // This is a warning only: the letter is still made from the lines that were gathered.
    if (!ud.ikkeLaest.empty())
        ui::Message("Brevet er ikke med alle medarbejdere." + ud.ikkeLaest, ui::Buttons::Ok,
                    ui::Icon::Warning, "Advarsel!");
    BankBrevData data{m_seNr, m_firma, ud.linjer, m_pension->GetValue(),
                      platform::clock::Today()};
    if (m_settings)
    {
        const CFirmaSettings* fs = m_settings->FindFirma(m_seNr);
        // The company's own iBrevhoved wins unless it is 0 or the company has no settings. With 0
        // for the company and 2 in general the letter gets 2; with 1 for the company it gets 1.
        data.brevhoved = fs && fs->iBrevhoved != 0 ? fs->iBrevhoved : m_settings->iBrevhoved;
        data.foldestreg = m_settings->iFoldestreg;
        data.xRude = m_settings->iXRude;
        data.yRude = m_settings->iYRude;
    }
    const UdskriftSettings settings =
        m_settings ? MakeUdskriftSettings(*m_settings) : UdskriftSettings{};
    // The lambda holds its own copy of data, so drawing the letter does not depend on the local
    // variables of this function.
    const UdskriftDocument document = [data](CUdskrift& u, int& page, int toOutput) {
        SkrivBankBrev(u, page, toOutput, data);
    };
    PrintOrPreviewUdskrift(this, U("Overførsel af løn"), document, settings, false, preview);
}
