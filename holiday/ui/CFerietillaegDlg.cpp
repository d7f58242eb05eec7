/*
 * Builds the dialog that works out a holiday supplement or holiday allowance from a period's pay,
 * and a smaller one that asks for the month range. The calculation is left to m_model, and the
 * controls show its state. An edited amount travels in a circle: ReadFields copies the typed text
 * into the model, the model recalculates, and TransferDataToWindow writes the model back over the
 * controls. Writing back without reading first would replace text the model has not yet seen.
 * Results leave through pointers supplied by the caller, which must stay valid as long as the
 * dialog can write to them.
 */
#include "holiday/ui/CFerietillaegDlg.h"

#include "data/FeltArt.h"
#include "data/ui/CDatoVaelger.h"

#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/WxDato.h"
#include "data/ui/WxText.h"

#include "data/ui/CFeltKontrol.h"
#include "data/ui/ListeKolonner.h"
#include "platform/Clock.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// These are positions in the image list, so they must match the order in which MakeMarks adds its
// bitmaps.
constexpr int kIncluded = 0;
constexpr int kExcluded = 1;

/// The list's two marks, 16 × 15: a check mark (included) and a division sign (excluded).
wxImageList* MakeMarks()
{
    // The mask flag is on because each bitmap gets a mask below; the last argument reserves room
    // for the two marks.
    auto* images = new wxImageList(16, 15, true, 2);
    for (int kind : {kIncluded, kExcluded})
    {
        wxBitmap bitmap(16, 15);
        {
            // The inner block ends the device context before the bitmap is used again. A bitmap
            // still selected into a wxMemoryDC must not be given a mask or copied into the list.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.SetBrush(*wxBLACK_BRUSH);
            if (kind == kIncluded)
            {
                dc.DrawLine(3, 8, 6, 11);
                dc.DrawLine(6, 11, 13, 3);
            }
            else
            {
                dc.DrawLine(3, 7, 13, 7);
                dc.DrawCircle(8, 3, 1);
                dc.DrawCircle(8, 11, 1);
            }
        }
        // White becomes transparent, so the mark also shows properly on the background of a
        // selected row.
        bitmap.SetMask(new wxMask(bitmap, *wxWHITE));
        images->Add(bitmap);
    }
    return images;
}

// Position 0 is January, so a month number is the position plus one.
constexpr const char* kMaaneder[] = {"januar", "februar", "marts",     "april",
                                     "maj",    "juni",    "juli",      "august",
                                     "september", "oktober", "november", "december"};
} // namespace

// The three result pointers are only stored here and are first written in OnOverfoer. The mode
// decides texts and visibility: the supplement uses the fixed month range and the percent buttons,
// while the allowance uses the year control and a freely typed percent. All controls are created
// in both modes, apart from the date fields, whose kind follows a setting, so the shared read and
// write methods can look them up without asking for the mode.
CFerietillaegDlg::CFerietillaegDlg(bool tillaegMode, const std::string& seNr,
                                   const std::string& cprNr, double* base, double* procent,
                                   int* aar, int fraAar, int fraMd, int tilAar, int tilMd,
                                   wxWindow* parent, CLoenDatabase* database)
    : CStdDialog(parent, "Beregning af ferietillæg"),
      m_model(database, tillaegMode, seNr, cprNr, fraAar, fraMd, tilAar, tilMd), m_base(base),
      m_procent(procent), m_aar(aar)
{
    // Init comes before the caption, the period text and the year are taken from the model below.
    m_model.Init();
    SetTitle(U(m_model.GetCaption()));
    // Chooses between date pickers and plain text fields. OnTilfoejFerie branches on the same
    // flag, so it must not change once the fields are built.
    m_pickers = CSettingsExtraTabel(database).UseDatePickers();

    auto* intro = new wxStaticText(
        this, 1463,
        U(tillaegMode ? "Her defineres hvor stor en del af medarbejderens indkomst, der skal "
                        "beregnes ferietillæg af. Det er blot en hjælpefunktion, der indsætter "
                        "et tillæg før skat. Tallene i dette vindue gemmes ikke."
                      : "Her beregnes den lønindkomst, der skal beregnes feriegodtgørelse af."));
    intro->Wrap(FromDIP(560));
    Body()->Add(intro, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));

    auto* aarRow = new wxBoxSizer(wxHORIZONTAL);
    aarRow->Add(new wxStaticText(this, 1908,
                                 U(tillaegMode ? m_model.PeriodeTekst()
                                               : "Ferie-optjenings-år, hvor den "
                                                 "ferieberettigede lønindkomst er optjent")),
                wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(6)));
    m_aarCtrl = new wxSpinCtrl(this, ID_AAR, wxString(), wxDefaultPosition,
                               wxDefaultSize, wxSP_ARROW_KEYS | wxALIGN_CENTRE_HORIZONTAL,
                               1900, 2200, m_model.GetAar());
    // A year equal to the model's is ignored, since loading it again would rebuild the list and
    // drop the user's selection.
    m_aarCtrl->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) {
        if (e.GetPosition() != m_model.GetAar())
            OnLoadAar(e.GetPosition());
    });
    // In supplement mode the period is fixed by the constructor's arguments, so the year control
    // is hidden but still exists.
    m_aarCtrl->Show(!tillaegMode);
    aarRow->Add(m_aarCtrl);
    Body()->Add(aarRow, wxSizerFlags().Border(wxBOTTOM, FromDIP(6)));

    auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
    // Adds a label and an amount field to whatever sizer grid points to at the time of the call.
    // The lambda captures grid by reference, and the constructor redirects it twice further down
    // to reuse the helper for other blocks.
    auto amount = [&](int id, const char* label, bool readOnly) {
        grid->Add(new wxStaticText(this, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        auto* text =
            new CTekstFelt(this, id, CFeltArt::Beloeb(), wxString(), wxDefaultPosition,
                           wxSize(FromDIP(120), -1), wxTE_RIGHT | (readOnly ? wxTE_READONLY : 0));
        // Leaving an editable field recalculates everything, so the totals follow without a
        // separate button. Read-only fields only receive values from ShowFigures and need no
        // handler.
        if (!readOnly)
            text->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
                ReadFields();
                m_model.Recalculate();
                TransferDataToWindow();
                // Skip lets the native control finish its own focus handling; without it the caret
                // and focus state can go wrong.
                e.Skip();
            });
        grid->Add(text);
    };
    amount(ID_PERIODENS_LOEN, "Periodens løn uden tillæg/fradrag før skat", true);
    Body()->Add(grid);

    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition,
                             wxSize(FromDIP(480), FromDIP(140)), wxLC_REPORT);
    // AssignImageList hands ownership to the list control, which deletes the images; SetImageList
    // would leave that to this class.
    m_liste->AssignImageList(MakeMarks(), wxIMAGE_LIST_SMALL);
    m_liste->InsertColumn(0, "Type", wxLIST_FORMAT_LEFT, FromDIP(105));
    m_liste->InsertColumn(1, "Navn", wxLIST_FORMAT_LEFT, FromDIP(250));
    m_liste->InsertColumn(2, U("Beløb"), wxLIST_FORMAT_RIGHT, FromDIP(90));
    Body()->Add(m_liste, wxSizerFlags().Expand().Border(wxTOP | wxBOTTOM, FromDIP(6)));
    auto* listButtons = new wxBoxSizer(wxHORIZONTAL);
    const std::tuple<int, const char*, std::function<void()>> knapper[] = {
        {ID_VAELG_ALLE, "Vælg alle", [this] { OnVaelgAlle(); }},
        {ID_INKLUDER, "&Inkluder", [this] { OnInkluder(true); }},
        {ID_EKSKLUDER, "&Ekskluder", [this] { OnInkluder(false); }}};
    for (const auto& [id, label, handler] : knapper)
    {
        auto* button = new wxButton(this, id, U(label));
        // The handler is copied into the lambda because the array it comes from is gone when the
        // constructor returns, long before a click arrives.
        button->Bind(wxEVT_BUTTON, [h = handler](wxCommandEvent&) { h(); });
        listButtons->Add(button, wxSizerFlags().Border(wxRIGHT, FromDIP(4)));
    }
    Body()->Add(listButtons);

    auto* ferieTekst = new wxStaticText(
        this, wxID_ANY,
        U("Herunder kan løn under ferie automatisk beregnes hvis Mirvandtal blev brugt i "
          "optjeningsåret. Alle ferieperioder igennem året indtastes i fra- og til-feltet, og "
          "hver gang bruges knappen \"+ -->\" til at tilføje ferieperiodens beløb til det "
          "totale beløb."));
    ferieTekst->Wrap(FromDIP(560));
    Body()->Add(ferieTekst, wxSizerFlags().Border(wxTOP | wxBOTTOM, FromDIP(8)));
    auto* ferieRow = new wxBoxSizer(wxHORIZONTAL);
    ferieRow->Add(new wxStaticText(this, wxID_ANY, "ferie fra"),
                  wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(4)));
    // Creates one date field of the kind chosen by m_pickers. The picker reference is set only in
    // picker mode and otherwise stays null, which FillListe uses to tell the two kinds apart.
    auto dateField = [&](int pickerId, int textId, CDatoVaelger*& picker) {
        if (m_pickers)
        {
            picker = new CDatoVaelger(this, pickerId, wxDefaultDateTime, wxDefaultPosition,
                                          wxDefaultSize, wxDP_DROPDOWN | wxDP_SHOWCENTURY);
            ferieRow->Add(picker, wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
        }
        else
            ferieRow->Add(new CTekstFelt(this, textId, CFeltArt::Dato(), wxString(),
                                         wxDefaultPosition, wxSize(FromDIP(100), -1)),
                          wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    };
    dateField(ID_FERIE_FRA, ID_FERIE_FRA_TEKST, m_fraPicker);
    ferieRow->Add(new wxStaticText(this, wxID_ANY, "til"),
                  wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(4)));
    dateField(ID_FERIE_TIL, ID_FERIE_TIL_TEKST, m_tilPicker);
    auto* tilfoej = new wxButton(this, ID_TILFOEJ, "+   --->");
    tilfoej->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTilfoejFerie(); });
    ferieRow->Add(tilfoej);
    Body()->Add(ferieRow);

    auto* figures = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
    // From here amount fills the figures block instead of the first grid.
    grid = figures;
    amount(ID_LOEN_UNDER_FERIE, " - løn under ferie", false);
    amount(ID_REGULERING, "+/- regulering", false);
    amount(ID_GRUNDLAG,
           tillaegMode ? "Lønindkomst, der beregnes ferietillæg af"
                       : "Lønindkomst, der beregnes feriegodtgørelse af",
           true);
    Body()->Add(figures, wxSizerFlags().Border(wxTOP, FromDIP(8)));

    auto* pctRow = new wxBoxSizer(wxHORIZONTAL);
    pctRow->Add(new wxStaticText(this, 1465,
                                 tillaegMode ? "Ferietillægsprocent" : "Feriepengeprocent"),
                wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(8)));
    // The order and the consecutive ids matter: the model's choice is the id minus ID_PCT_1, so
    // 1350, 1351 and 1352 give 0, 1 and 2. TransferDataToWindow does the reverse sum.
    const std::pair<int, const char*> radios[] = {
        {ID_PCT_1, "1 %"}, {ID_PCT_15, "1,5 %"}, {ID_PCT_ANDEN, "anden %"}};
    for (const auto& [id, label] : radios)
    {
        // Only the first button carries wxRB_GROUP; the following ones join its group, which makes
        // them mutually exclusive.
        auto* radio = new wxRadioButton(this, id, U(label), wxDefaultPosition, wxDefaultSize,
                                        id == ID_PCT_1 ? wxRB_GROUP : 0);
        radio->Show(tillaegMode);
        radio->Bind(wxEVT_RADIOBUTTON, [this, id = id](wxCommandEvent&) {
            m_model.procentValg = id - ID_PCT_1;
            // The free percent field is open only while the third button is chosen.
            GetText(ID_ANDEN_PCT)->Enable(id == ID_PCT_ANDEN);
            ReadFields();
            m_model.Recalculate();
            TransferDataToWindow();
            // Focus and selection come last, after the text has been rewritten, so the user can
            // type straight over the shown percent.
            if (id == ID_PCT_ANDEN)
            {
                GetText(ID_ANDEN_PCT)->SetFocus();
                GetText(ID_ANDEN_PCT)->SelectAll();
            }
        });
        pctRow->Add(radio, wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(6)));
    }
    auto* anden = new CTekstFelt(this, ID_ANDEN_PCT, CFeltArt::Procent(0, 100), wxString(),
                                 wxDefaultPosition, wxSize(FromDIP(70), -1), wxTE_RIGHT);
    // In allowance mode there are no visible buttons to choose from, so the field is open from the
    // start. In supplement mode it waits for the third button.
    anden->Enable(!tillaegMode);
    anden->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        ReadFields();
        m_model.Recalculate();
        TransferDataToWindow();
        e.Skip();
    });
    pctRow->Add(anden);
    Body()->Add(pctRow, wxSizerFlags().Border(wxTOP, FromDIP(8)));
    auto* resultRow = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
    grid = resultRow;
    amount(ID_TILLAEG, tillaegMode ? "Ferietillæg" : "Feriegodtgørelse", true);
    Body()->Add(resultRow, wxSizerFlags().Border(wxTOP, FromDIP(6)));

    FinishLayout(wxOK | wxCANCEL, tillaegMode ? "Ok" : "&Overfør feriegodtgørelse");
    // The standard OK button gets its own id so that a click runs OnOverfoer, which may keep the
    // dialog open. The handler does not skip the event, so the default closing of wxDialog does
    // not follow. From here on a lookup of wxID_OK no longer finds the button.
    FindWindow(wxID_OK)->SetId(ID_OVERFOER);
    FindWindow(ID_OVERFOER)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOverfoer(); });
    SetAffirmativeId(ID_OVERFOER);
    // This must come last, because it writes to the list, the date fields, the amounts and the
    // percent buttons, all of which have to exist.
    FillListe();
}

// Gives null when no control has the id or when it is not a text control. In picker mode that is
// the normal result for the two date text ids, so callers asking for those must allow for it.
wxTextCtrl* CFerietillaegDlg::GetText(int id) const
{
    return dynamic_cast<wxTextCtrl*>(FindWindow(id));
}

wxRadioButton* CFerietillaegDlg::GetRadio(int id) const
{
    return dynamic_cast<wxRadioButton*>(FindWindow(id));
}

// Copies the three editable amounts into the model without recalculating; callers do that
// themselves. The read-only figures are left out because the model is their source.
void CFerietillaegDlg::ReadFields()
{
    m_model.loenUnderFerie = GetText(ID_LOEN_UNDER_FERIE)->GetValue().utf8_string();
    m_model.regulering = GetText(ID_REGULERING)->GetValue().utf8_string();
    m_model.andenProcent = GetText(ID_ANDEN_PCT)->GetValue().utf8_string();
    CBeloebFormat format;
    // Parsing and formatting again gives the model text in one uniform notation, which the user
    // sees when the fields are next written.
    for (std::string* field : {&m_model.loenUnderFerie, &m_model.regulering,
                               &m_model.andenProcent})
        *field = format.Format(format.Parse(*field));
}

// Shows the model's figures and percent choice. Setting a radio button from code raises no event
// in wxWidgets, so this does not start the button's handler and loop back here.
bool CFerietillaegDlg::TransferDataToWindow()
{
    ShowFigures();
    GetRadio(ID_PCT_1 + m_model.procentValg)->SetValue(true);
    return true;
}

void CFerietillaegDlg::ShowFigures()
{
    CBeloebFormat format;
    const std::pair<int, std::string> values[] = {
        {ID_PERIODENS_LOEN, format.Format(m_model.PeriodensLoen())},
        {ID_LOEN_UNDER_FERIE, m_model.loenUnderFerie},
        {ID_REGULERING, m_model.regulering},
        {ID_GRUNDLAG, m_model.grundlag},
        {ID_ANDEN_PCT, m_model.andenProcent},
        {ID_TILLAEG, m_model.tillaeg}};
    // ChangeValue, unlike SetValue, sends no text event, so filling the fields does not look like
    // typing.
    for (const auto& [id, value] : values)
        GetText(id)->ChangeValue(U(value));
}

// Rebuilds the list from the model, then the dates and figures. Rows are added in the order of
// Poster and are not sorted, so the row number is also the item's index in the model; OnInkluder
// depends on that.
void CFerietillaegDlg::FillListe()
{
    m_liste->DeleteAllItems();
    CBeloebFormat format;
    long row = 0;
    for (const FerietillaegPost& p : m_model.Poster())
    {
        m_liste->InsertItem(row, U(p.tillaeg ? "Tillæg før skat" : "Fradrag før skat"),
                            p.inkluderet ? kIncluded : kExcluded);
        m_liste->SetItem(row, 1, U(p.text));
        m_liste->SetItem(row, 2, U(format.Format(p.beloeb)));
        ++row;
    }
    TilpasKolonner(*m_liste);
    // A picker needs a real date value, so text that cannot be read as a date falls back to a
    // default CDateTime. A text field shows the model's text as it stands.
    auto setDate = [](CDatoVaelger* picker, wxTextCtrl* text, const std::string& value) {
        const platform::CDateTime date = CFeltArt::LaesDato(value).value_or(platform::CDateTime());
        if (picker != nullptr)
            picker->SetValue(ToWx(date));
        else if (text != nullptr)
            text->ChangeValue(U(value));
    };
    setDate(m_fraPicker, GetText(ID_FERIE_FRA_TEKST), m_model.ferieFra);
    setDate(m_tilPicker, GetText(ID_FERIE_TIL_TEKST), m_model.ferieTil);
    TransferDataToWindow();
}

// The items belong to the year, so the whole list is rebuilt and not just the figures.
void CFerietillaegDlg::OnLoadAar(int aar)
{
    m_model.LoadAar(aar);
    FillListe();
}

// Only selects the rows; what is included changes first when OnInkluder acts on the selection.
void CFerietillaegDlg::OnVaelgAlle()
{
    for (long i = 0; i < m_liste->GetItemCount(); ++i)
        m_liste->SetItemState(i, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// Marks the selected rows as included or excluded. The typed amounts are read first, since the
// closing transfer writes the model's text over the fields. Just the row images are replaced, so
// the selection survives and the opposite button can be pressed at once.
void CFerietillaegDlg::OnInkluder(bool inkluder)
{
    ReadFields();
    for (long i = 0; i < m_liste->GetItemCount(); ++i)
    {
        if (m_liste->GetItemState(i, wxLIST_STATE_SELECTED) == 0)
            continue;
        m_model.SetInkluderet(static_cast<std::size_t>(i), inkluder);
        m_liste->SetItemImage(i, inkluder ? kIncluded : kExcluded);
    }
    // One recalculation after the loop covers all changed rows.
    m_model.Recalculate();
    TransferDataToWindow();
}

// Passes the holiday period to the model and shows the outcome. With text fields the model answers
// 0 when it accepts both dates, 1 when the first is at fault and another value for the second.
void CFerietillaegDlg::OnTilfoejFerie()
{
    ReadFields();
    if (m_pickers)
        m_model.TilfoejFerie(FromWx(m_fraPicker->GetValue()), FromWx(m_tilPicker->GetValue()));
    else
    {
        wxTextCtrl* fra = GetText(ID_FERIE_FRA_TEKST);
        wxTextCtrl* til = GetText(ID_FERIE_TIL_TEKST);
        const int bad = m_model.TilfoejFerie(fra->GetValue().utf8_string(),
                                             til->GetValue().utf8_string());
        if (bad != 0)
        {
            // The faulty field is selected for retyping, and the early return leaves both texts as
            // the user wrote them.
            wxTextCtrl* field = bad == 1 ? fra : til;
            field->SetFocus();
            field->SelectAll();
            return;
        }
    }
    TransferDataToWindow();
}

// Delivers the results to the caller's variables, which are written even when the model says the
// dialog should stay open. The locals start at zero so that a defined value is always copied.
void CFerietillaegDlg::OnOverfoer()
{
    ReadFields();
    double base = 0.0, procent = 0.0;
    int aar = 0;
    const bool close = m_model.Overfoer(base, procent, aar);
    *m_base = base;
    *m_procent = procent;
    *m_aar = aar;
    TransferDataToWindow();
    // The button has its own id, but the modal result must be wxID_OK, because that is what the
    // opening code compares with before it uses the results.
    if (close)
        EndModal(wxID_OK);
}

// Keeps the four pointers for TransferDataFromWindow and does not read them; the controls start at
// January of the current year unless SetPeriode is called.
CFerietillaegPeriodeDlg::CFerietillaegPeriodeDlg(int* fraAar, int* fraMd, int* tilAar,
                                                 int* tilMd, wxWindow* parent)
    : CStdDialog(parent, "Periode for ferietillæg"), m_fraAar(fraAar), m_fraMd(fraMd),
      m_tilAar(tilAar), m_tilMd(tilMd)
{
    Body()->Add(new wxStaticText(this, wxID_ANY, "Angiv optjeningsperioden for ferietillægget"),
                wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    auto* grid = new wxFlexGridSizer(4, FromDIP(6), FromDIP(6));
    const int year = platform::clock::Today().GetYear();
    const std::tuple<const char*, int, const char*, int> rows[] = {
        {"Fra måned", ID_FRA_MD, "Fra år", ID_FRA_AAR},
        {"Til måned", ID_TIL_MD, "Til år", ID_TIL_AAR}};
    // Each row gives a month and a year with their labels, which fills the four columns of the
    // grid.
    for (const auto& [mdLabel, mdId, aarLabel, aarId] : rows)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, U(mdLabel)), wxSizerFlags().CenterVertical());
        auto* md = new wxChoice(this, mdId);
        for (const char* navn : kMaaneder)
            md->Append(navn);
        md->SetSelection(0);
        grid->Add(md);
        grid->Add(new wxStaticText(this, wxID_ANY, U(aarLabel)), wxSizerFlags().CenterVertical());
        grid->Add(new wxSpinCtrl(this, aarId, wxString(), wxDefaultPosition,
                                 wxDefaultSize, wxSP_ARROW_KEYS, 2000, 2200, year));
    }
    Body()->Add(grid);
    FinishLayout(wxOK | wxCANCEL);
}

// Months are counted from 1 here and from 0 in the choice control, so month 5 selects position 4,
// "maj".
void CFerietillaegPeriodeDlg::SetPeriode(int fraAar, int fraMd, int tilAar, int tilMd)
{
    dynamic_cast<wxSpinCtrl*>(FindWindow(ID_FRA_AAR))->SetValue(fraAar);
    dynamic_cast<wxChoice*>(FindWindow(ID_FRA_MD))->SetSelection(fraMd - 1);
    dynamic_cast<wxSpinCtrl*>(FindWindow(ID_TIL_AAR))->SetValue(tilAar);
    dynamic_cast<wxChoice*>(FindWindow(ID_TIL_MD))->SetSelection(tilMd - 1);
}

// Runs when OK is pressed. The caller's variables are filled before the check, so they count as a
// valid period only when the dialog ends with wxID_OK.
bool CFerietillaegPeriodeDlg::TransferDataFromWindow()
{
    *m_fraAar = dynamic_cast<wxSpinCtrl*>(FindWindow(ID_FRA_AAR))->GetValue();
    *m_fraMd = dynamic_cast<wxChoice*>(FindWindow(ID_FRA_MD))->GetSelection() + 1;
    *m_tilAar = dynamic_cast<wxSpinCtrl*>(FindWindow(ID_TIL_AAR))->GetValue();
    *m_tilMd = dynamic_cast<wxChoice*>(FindWindow(ID_TIL_MD))->GetSelection() + 1;
    // Returning false makes wxWidgets keep the dialog open, so the user can correct the period.
    return CheckFerietillaegPeriode(*m_fraAar, *m_fraMd, *m_tilAar, *m_tilMd);
}
