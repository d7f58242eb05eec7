/*
 * Shows what a company is to pay FerieKonto for one month, and lets the user change month, edit
 * two company texts and print. The constructor only builds the controls; OnInitialUpdate() makes
 * the CFerieKontoBeloeb that works out the figures, and each change of month then goes through its
 * recalculation to ShowFigures(). The texts belong to the company, not the month, and go through
 * SaveTexts() both when a field is left and when the view stores itself.
 */
#include "holiday/ui/CFerieKontoForm.h"

#include "data/ui/CFeltKontrol.h"

#include "data/CSettings.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/WxText.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include "platform/Clock.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// Registers the view under number 25 while the program's statics are initialised; the constructor
// mentions the constant so that it does not count as unused.
const bool kRegistered = RegisterView<CFerieKontoForm>(25);
} // namespace

CFerieKontoForm::CFerieKontoForm(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings)
{
    (void)kRegistered;
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* luk = new wxButton(this, ID_LUK, "Luk vindue");
    luk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
    main->Add(luk, wxSizerFlags().Border(wxBOTTOM, FromDIP(6)));
    auto text = [&](const char* t) {
        auto* label = new wxStaticText(this, wxID_ANY, U(t));
        label->Wrap(FromDIP(520));
        main->Add(label, wxSizerFlags().Border(wxBOTTOM, FromDIP(6)));
    };
    text("Fristen er seneste betalingsdag. Hvis fristen ligger på en søn- eller helligdag, så "
         "skal der betales sidste bankdag inden fristen.");
    m_maaned = new wxStaticText(this, ID_MAANED, U("måned"), wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL);
    main->Add(m_maaned, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(6)));
    auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
    // Captures grid by reference, so once the variable is given a new sizer the same lambda fills
    // that one. Each grid must be added to main before the variable moves on, or its fields would
    // have no place in the layout.
    auto field = [&](int id, const char* label, bool right) {
        grid->Add(new wxStaticText(this, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        grid->Add(new CTekstFelt(this, id, right ? CFeltArt::Beloeb() : CFeltArt::Tekst(),
                                 wxString(), wxDefaultPosition, wxSize(FromDIP(140), -1),
                                 wxTE_READONLY | (right ? wxTE_RIGHT : 0)));
    };
    field(ID_FRIST1, "Frist", false);
    field(ID_TIL15, "Feriepenge", true);
    field(ID_FRATRAADT, "Fratrådt funktionær", true);
    field(ID_IALT, "I alt", true);
    main->Add(grid);
    text("Bemærk fristen for indberetning er den samme som betalingsfristen.");
    text("Dvs. for 14-dages løn med slutdato senest den 15. samt fratrådte funktionærer kan man "
         "ikke vente med at uploade filen til eIndkomst/LetLøn til den 10.  næste måned.");
    text("Det skal gøres senest sidste dag i måneden.");
    grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
    field(ID_FRIST2, "Frist", false);
    field(ID_EFTER15, "Feriepenge", true);
    main->Add(grid, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
    const std::pair<int, const char*> edits[] = {{ID_BETALINGSLINJE, "Betalingslinje"},
                                                 {ID_MAIL, "Mail-adresse / info-felt"}};
    for (const auto& [id, label] : edits)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        auto* edit = new CTekstFelt(this, id, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                                    wxSize(FromDIP(300), -1));
        edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            OnTextLeft();
            e.Skip();
        });
        grid->Add(edit);
    }
    main->Add(grid);
    text("Betalingslinjen findes i FerieKontos selvbetjening på Virk.dk.");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::tuple<int, const char*, std::function<void()>> knapper[] = {
        {ID_FORRIGE, "<< &Forrige måned", [this] { OnPrevMonth(); }},
        {ID_NAESTE, "&Næste måned >>", [this] { OnNextMonth(); }},
        {ID_UDSKRIV, "&Udskriv", [this] { Print(false); }},
        {ID_VIS, "&Vis udskrift", [this] { Print(true); }}};
    for (const auto& [id, label, handler] : knapper)
    {
        auto* button = new wxButton(this, id, U(label));
        // The handler is copied into the lambda because knapper is local to the constructor and
        // gone when the button is pressed.
        button->Bind(wxEVT_BUTTON, [h = handler](wxCommandEvent&) { h(); });
        buttons->Add(button, wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    }
    main->Add(buttons, wxSizerFlags().Border(wxTOP, FromDIP(8)));
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(main, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    SetSizer(outer);
}

// Gives null for an id that is no text control, such as ID_MAANED. The callers here use the result
// unchecked, so they must pass ids of fields made in the constructor.
wxTextCtrl* CFerieKontoForm::GetText(int id) const
{
    return dynamic_cast<wxTextCtrl*>(FindWindow(id));
}

// The month has to be chosen before the amounts are calculated, and they must be calculated before
// they are shown. If the texts cannot be read, their fields stay empty.
void CFerieKontoForm::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_beloeb = std::make_unique<CFerieKontoBeloeb>(m_db, m_seNr);
    m_beloeb->ChooseStartMonth(platform::clock::Today());
    m_beloeb->Recalculate();
    ShowFigures();
    CFerieKontoTekster tekster;
    if (m_beloeb->LaesTekster(tekster))
        ShowTexts(tekster);
}

CFerieKontoTekster CFerieKontoForm::Tekster() const
{
    return {GetText(ID_BETALINGSLINJE)->GetValue().utf8_string(),
            GetText(ID_MAIL)->GetValue().utf8_string()};
}

void CFerieKontoForm::ShowTexts(const CFerieKontoTekster& tekster)
{
    // A field already holding its text is left alone, caret and all.
    const std::pair<int, const std::string*> felter[] = {
        {ID_BETALINGSLINJE, &tekster.betalingslinje}, {ID_MAIL, &tekster.mailInfo}};
    for (const auto& [id, tekst] : felter)
        if (GetText(id)->GetValue().utf8_string() != *tekst)
            GetText(id)->ChangeValue(U(*tekst));
}

lagring::Udfald CFerieKontoForm::SaveTexts()
{
    // Before OnInitialUpdate() there is nothing to store, and that counts as stored, not as a
    // failure.
    if (!m_beloeb)
        return lagring::Udfald::Gemt;
    // A company found gone is told once: the texts are not tried on it again.
    if (FirmaErVaek())
        return lagring::Udfald::Fejlet;
    CFerieKontoTekster tekster = Tekster();
    // The same tekster is shown after the call, so whatever SaveCompanyText() changed in it
    // reaches the fields, also when the store failed.
    const Raekkeudfald gemt = m_beloeb->SaveCompanyText(tekster);
    ShowTexts(tekster);
    // A company that is gone has its own message and result; of the other outcomes only Gjort
    // counts as written.
    return gemt == Raekkeudfald::Borte ? FirmaVaekFortalt()
                                       : lagring::Skrevet(gemt == Raekkeudfald::Gjort);
}

// An empty m_ikkeGemt equals no texts, so the first leave goes on to the store. If texts A fail,
// leaving a field again with A returns at once, but changing them to B tries the store again.
void CFerieKontoForm::OnTextLeft()
{
    // The texts stay in the fields whatever the store came to; a failure is told once, not
    // again each time a field is left with those texts (the message itself takes the focus
    // away and gives it back). The screen's own store (closing, printing) tries them again.
    if (m_ikkeGemt == Tekster())
        return;
    // On failure the texts are read from the fields again, because SaveTexts() may have rewritten
    // them. A success clears m_ikkeGemt, so texts that failed earlier are tried again if they come
    // back.
    if (SaveTexts() == lagring::Udfald::Gemt)
        m_ikkeGemt.reset();
    else
        m_ikkeGemt = Tekster();
}

lagring::Udfald CFerieKontoForm::DoStore(lagring::Lukning)
{
    // A text still being typed in has not been left: it is stored with the other.
    return SaveTexts();
}

std::string CFerieKontoForm::GetTitle()
{
    if (m_title.empty())
        m_title = "Betaling til FerieKonto - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

void CFerieKontoForm::ShowFigures()
{
    CBeloebFormat format;
    m_maaned->SetLabel(U(m_beloeb->MaanedTekst()));
    const std::pair<int, std::string> values[] = {
        {ID_FRIST1, m_beloeb->Frist1()},
        {ID_TIL15, format.Format(m_beloeb->Til15())},
        {ID_FRATRAADT, format.Format(m_beloeb->Fratraadt())},
        {ID_IALT, format.Format(m_beloeb->IAlt())},
        {ID_FRIST2, m_beloeb->Frist2()},
        {ID_EFTER15, format.Format(m_beloeb->Efter15())}};
    for (const auto& [id, value] : values)
        GetText(id)->ChangeValue(U(value));
    // SetLabel() may shrink the month text to fit its new label; Layout() stretches it to full
    // width again so that it stays centred.
    Layout();
}

// Needs m_beloeb, so OnInitialUpdate() must have run. Only the figures are shown again; the two
// company texts are left as typed.
void CFerieKontoForm::OnPrevMonth()
{
    m_beloeb->PrevMonth();
    m_beloeb->Recalculate();
    ShowFigures();
}

void CFerieKontoForm::OnNextMonth()
{
    m_beloeb->NextMonth();
    m_beloeb->Recalculate();
    ShowFigures();
}

void CFerieKontoForm::Print(bool preview)
{
    // The printout reads the payment line and the mail text as stored: it shows the typed
    // ones or none.
    if (!m_beloeb || !StoreBeforeRun())
        return;
    const UdskriftSettings settings =
        m_settings != nullptr ? MakeUdskriftSettings(*m_settings) : UdskriftSettings();
    // Draws from the same m_beloeb as the screen, so the month shown is the month printed. It
    // captures this, so the view must live as long as the callback is in use.
    const UdskriftDocument document = [this](CUdskrift& w, int& page, int toOutput) {
        m_beloeb->Draw(w, page, toOutput);
    };
    const wxString title = U("Betaling til FerieKonto");
    PrintOrPreviewUdskrift(this, title, document, settings, false, preview);
}
