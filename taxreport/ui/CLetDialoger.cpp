/*
 * Builds the modal dialogs around a report to Skat and moves values between their controls and the
 * rules or result objects the caller hands in. The set-up and tax-card dialogs work on a caller's
 * rules object by reference, so that object must outlive them. The amount and pay period dialogs
 * copy their figures into read-only controls in the constructor and are finished then. The receipt
 * dialog keeps its own copy of the result, because choosing a line and printing need it later. In
 * the tax-card dialog the list selection steers the rest: buttons and date show what the chosen
 * rows share, and changes go to those rows.
 */
#include "taxreport/ui/CLetDialoger.h"

#include "data/ui/CFeltKontrol.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"

#include "data/CSettings.h"
#include "data/ui/WxText.h"
#include "data/CBeloebFormat.h"
#include "data/ui/ListeKolonner.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"
#include "taxreport/KvitteringUdskrift.h"

#include "platform/Clock.h"
#include "platform/Text.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dateevt.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

using platform::CDateTime;
namespace text = platform::text;

namespace
{
// Puts the date in an otherwise default row and lets RapportTekst write it, so a date reads the
// same here as in the list of reports. The amount dialog uses it for datosend too, by passing that
// date as if it were opretdato.
std::string OpretTekst(const CDateTime& d)
{
    CLetloendataData row;
    row.opretdato = d;
    return CLetRegler::RapportTekst(row);
}

// The width is given in device-independent pixels and the height of -1 leaves it to the control.
// Callers fill the field with ChangeValue, which works on a read-only field and sends no text
// event.
wxTextCtrl* LaeseFelt(wxWindow* parent, int id, bool hoejre, int bredde)
{
    return new CTekstFelt(parent, id, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                          parent->FromDIP(wxSize(bredde, -1)),
                          wxTE_READONLY | (hoejre ? wxTE_RIGHT : 0));
}
} // namespace

// ------------------------------------------------------------------------- 145

CLetOpsaetningDlg::CLetOpsaetningDlg(CLetOpsaetning& regler, wxWindow* parent)
    : CStdDialog(parent, regler.GetTitel().c_str()), m_regler(regler)
{
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Indberetters SE-nr")));
    wxArrayString valg;
    for (const std::string& f : regler.GetFirmaer())
        valg.Add(U(f));
    // The box sorts its entries, so a position in it need not match the position in GetFirmaer.
    // That is why the text, and not an index, is handed back to the rules.
    m_seNr = new wxComboBox(this, ID_SENR, wxString(), wxDefaultPosition,
                            FromDIP(wxSize(320, -1)), valg, wxCB_DROPDOWN | wxCB_SORT);
    Body()->Add(m_seNr, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(6)));
    m_flere = new wxCheckBox(this, ID_FLERE, U("Der indberettes for flere virksomheder"),
                             wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    Body()->Add(m_flere);
    FinishLayout(wxOK | wxCANCEL, "&Ok");
}

// wxWidgets calls this when the dialog is initialised, so the values come from the rules object at
// that point and not from the constructor.
bool CLetOpsaetningDlg::TransferDataToWindow()
{
    m_seNr->SetValue(U(m_regler.GetStartTekst()));
    m_flere->SetValue(m_regler.GetFlereFirmaer());
    return true;
}

// The rules object judges the input and takes it over. When Ok returns false the dialog stays open
// with what the user typed.
bool CLetOpsaetningDlg::TransferDataFromWindow()
{
    return m_regler.Ok(m_seNr->GetValue().utf8_string(), m_flere->GetValue());
}

// ------------------------------------------------------------------------- 147

CBeloebIndberetningDlg::CBeloebIndberetningDlg(const CLetRegler::Beloeb& beloeb,
                                               wxWindow* parent)
    : CStdDialog(parent, "Beløb i indberetning")
{
    CBeloebFormat format;
    auto* opret = new wxBoxSizer(wxHORIZONTAL);
    opret->Add(new wxStaticText(this, wxID_ANY, U("Indberetning")),
               wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(6)));
    wxTextCtrl* opretFelt = LaeseFelt(this, ID_OPRET, false, 180);
    opretFelt->ChangeValue(U(OpretTekst(beloeb.nu.opretdato)));
    opret->Add(opretFelt);
    Body()->Add(opret);
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Information")));
    m_info = new CTekstFelt(this, ID_INFO, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                            FromDIP(wxSize(420, 70)), wxTE_READONLY | wxTE_MULTILINE);
    Body()->Add(m_info, wxSizerFlags().Expand());

    auto* grid = new wxFlexGridSizer(3, FromDIP(wxSize(8, 3)));
    grid->Add(new wxStaticText(this, wxID_ANY, wxString()));
    grid->Add(new wxStaticText(this, wxID_ANY, U("Dags dato")));
    auto* sidst = new wxStaticText(this, ID_SIDST, U("Sidst dannede fil"));
    grid->Add(sidst);
    // Row i shows label i beside value i of the lambda below, so the two lists must keep the same
    // order. Their length must also match the 8 in the loop and in the arrays m_nu and m_gemt.
    static const char* const kRaekker[] = {"A-indkomst", "A-skat", "Arbejdsmarkedsbidrag",
                                           "Særlig pension (1%)", "ATP", "Feriepenge",
                                           "Optjente feriedage", "Lønindeholdelse"};
    auto beloebene = [](const CLetloendataData& r) {
        return std::vector<double>{r.a_indkomst, r.a_skat, r.ambi, r.mp,
                                   r.atp, r.feriep, r.feriedage, r.lonindhold};
    };
    const auto nu = beloebene(beloeb.nu);
    // Without a saved file the zeros just fill the vector; the loop skips writing them, so the
    // user does not see a column of 0 amounts.
    const auto gemt = beloeb.gemt ? beloebene(*beloeb.gemt) : std::vector<double>(8, 0.0);
    for (int i = 0; i < 8; ++i)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, U(kRaekker[i])));
        m_nu[i] = LaeseFelt(this, ID_NU_FOERSTE + i, true, 120);
        m_nu[i]->ChangeValue(U(format.Format(nu[i])));
        grid->Add(m_nu[i]);
        m_gemt[i] = LaeseFelt(this, ID_GEMT_FOERSTE + i, true, 120);
        if (beloeb.gemt)
            m_gemt[i]->ChangeValue(U(format.Format(gemt[i])));
        // The field is hidden but still added to the sizer. The grid has three columns and places
        // its cells in the order they are added, so a row of two cells would shift the rows after
        // it.
        m_gemt[i]->Show(beloeb.gemt.has_value());
        grid->Add(m_gemt[i]);
    }
    // The heading of the saved column follows the same condition as its fields.
    sidst->Show(beloeb.gemt.has_value());
    Body()->Add(grid, wxSizerFlags().Border(wxTOP, FromDIP(6)));

    // Three cases: no file yet, a file that differs from the figures now, and a file that matches
    // them. The order matters, since gemt may be read only after the first test has shown that it
    // holds a row. Both later texts give the date of the saved file, not that of the current
    // report.
    std::string info;
    if (!beloeb.gemt)
        info = "Der er endnu ikke dannet nogen fil for denne indberetning. Hvis en fil dannes nu "
               "vil den indeholde nedenstående tal.";
    else if (beloeb.forskellig)
        info = text::Format("Der er ændringer i forhold til sidst dannede fil, der blev dannet "
                            "%s.\r\nHvis filen allerede er sendt til %s gøres følgende: log på "
                            "Skats TastSelv-hjemmeside og tilbagefør indberetningen. Lav og send "
                            "derefter en ny korrekt indberetning, der svarer til nærværende "
                            "indberetning.",
                            OpretTekst(beloeb.gemt->datosend).c_str(),
                            beloeb.nu.bLet ? "LetLøn" : "eIndkomst");
    else
        info = "Der er ingen ændringer i forhold til sidst dannede fil. Filen blev dannet " +
               OpretTekst(beloeb.gemt->datosend);
    m_info->ChangeValue(U(info));
    FinishLayout(wxOK, "&Luk vinduet");
}

std::string CBeloebIndberetningDlg::GetInfo() const
{
    return m_info->GetValue().utf8_string();
}

// The index is the row in the grid, 0 to 7, and is not checked. Row 0 is A-indkomst and row 7 is
// Lønindeholdelse.
std::string CBeloebIndberetningDlg::GetNu(int i) const
{
    return m_nu[i]->GetValue().utf8_string();
}

// Gives an empty string when there is no saved file, which differs from a saved amount of zero.
// IsShown tells of the field's own flag, so the answer holds before the dialog itself is on screen
// too.
std::string CBeloebIndberetningDlg::GetGemt(int i) const
{
    return m_gemt[i]->IsShown() ? m_gemt[i]->GetValue().utf8_string() : std::string();
}

// ------------------------------------------------------------------------- 185

CMedtagneLoenperioderDlg::CMedtagneLoenperioderDlg(const CMedtagneLoenperioder& perioder,
                                                   wxWindow* parent)
    : CStdDialog(parent, "Medtagne lønperioder")
{
    CBeloebFormat format;
    Body()->Add(new wxStaticText(this, wxID_ANY,
                                 U("Lønafregninger medtages ud fra den periode og de "
                                   "virksomheder der er angivet i forrige vindue")));
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(660, 260)),
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    const struct
    {
        const char* navn;
        int bredde;
        wxListColumnFormat format;
    } kolonner[] = {{"Startdato", 100, wxLIST_FORMAT_LEFT},
                    {"Slutdato", 100, wxLIST_FORMAT_LEFT},
                    {"Disp.dato", 100, wxLIST_FORMAT_LEFT},
                    {"Antal SE-nr", 90, wxLIST_FORMAT_RIGHT},
                    {"Antal lønafregninger", 120, wxLIST_FORMAT_RIGHT},
                    {"A-indkomst", 110, wxLIST_FORMAT_RIGHT}};
    for (const auto& k : kolonner)
        m_liste->AppendColumn(U(k.navn), k.format, FromDIP(k.bredde));
    long i = 0;
    for (const CMedtagneLoenperioder::Gruppe& g : perioder.GetGrupper())
    {
        // InsertItem creates the row and fills column 0; the SetItem calls after it need that row
        // to exist.
        m_liste->InsertItem(i, U(SkaermDato(g.start)));
        m_liste->SetItem(i, 1, U(SkaermDato(g.slut)));
        m_liste->SetItem(i, 2, U(SkaermDato(g.disp)));
        // The column shows how many SE numbers the group holds, not the numbers themselves.
        m_liste->SetItem(i, 3, wxString::Format("%d", static_cast<int>(g.seNumre.size())));
        m_liste->SetItem(i, 4, wxString::Format("%d", g.antal));
        m_liste->SetItem(i, 5, U(format.Format(g.aIndkomst)));
        ++i;
    }
    // Comes after the rows are in, because the columns are fitted to the texts in the list.
    TilpasKolonner(*m_liste);
    Body()->Add(m_liste, wxSizerFlags(1).Expand());
    auto* sum = new wxFlexGridSizer(2, FromDIP(wxSize(8, 3)));
    sum->Add(new wxStaticText(this, wxID_ANY, U("A-indkomst ialt")));
    m_aIndkomst = LaeseFelt(this, ID_AINDKOMST, true, 130);
    // The sums are taken from the rules object and not added up from the rounded texts in the
    // list.
    m_aIndkomst->ChangeValue(U(format.Format(perioder.GetAIndkomstIalt())));
    sum->Add(m_aIndkomst);
    sum->Add(new wxStaticText(this, wxID_ANY, U("Antal lønafregninger ialt")));
    m_antal = LaeseFelt(this, ID_ANTAL, true, 130);
    m_antal->ChangeValue(U(format.FormatNoZeroDecimals(perioder.GetAntalIalt())));
    sum->Add(m_antal);
    Body()->Add(sum, wxSizerFlags().Right().Border(wxTOP, FromDIP(6)));
    FinishLayout(wxOK, "&Luk vinduet");
}

std::string CMedtagneLoenperioderDlg::GetAIndkomst() const
{
    return m_aIndkomst->GetValue().utf8_string();
}

std::string CMedtagneLoenperioderDlg::GetAntal() const
{
    return m_antal->GetValue().utf8_string();
}

// ------------------------------------------------------------------------- 184

CLetKvitteringDlg::CLetKvitteringDlg(const kvittering::Resultat& resultat, CSettings* settings,
                                     wxWindow* parent)
    : CStdDialog(parent, resultat.titel.c_str()), m_resultat(resultat), m_settings(settings)
{
    Body()->Add(new wxStaticText(this, ID_OVERSKRIFT, U(resultat.overskrift)));
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Fejl / advisering / information")));
    m_linjer = new wxListBox(this, ID_LINJER, wxDefaultPosition, FromDIP(wxSize(640, 220)), 0,
                             nullptr, wxLB_SINGLE | wxLB_ALWAYS_SB);
    for (const std::string& l : resultat.linjer)
        m_linjer->Append(U(l));
    // The count of skipped lines is added last, after the lines of the receipt, and is left out
    // when it is zero.
    if (resultat.oversprungne > 0)
        m_linjer->Append(U(text::Format("%d linier var for korte og blev sprunget over.",
                                        resultat.oversprungne)));
    Body()->Add(m_linjer, wxSizerFlags(1).Expand());
    Body()->Add(new wxStaticText(this, wxID_ANY, U("OCR-linier")));
    Body()->Add(new wxStaticText(this, wxID_ANY,
                                 U("De summerede beløb indeholder IKKE ATP. OCR-linien må kun "
                                   "bruges til betaling af tilsvar til SKAT.")));
    m_ocr = new wxListCtrl(this, ID_OCR, wxDefaultPosition, FromDIP(wxSize(640, 120)),
                           wxLC_REPORT | wxLC_SINGLE_SEL);
    const struct
    {
        const char* navn;
        int bredde;
        wxListColumnFormat format;
    } kolonner[] = {{"Kortart", 50, wxLIST_FORMAT_RIGHT},
                    {"Betalingsident", 120, wxLIST_FORMAT_RIGHT},
                    {"Kreditornr", 80, wxLIST_FORMAT_RIGHT},
                    {"Beløb", 120, wxLIST_FORMAT_RIGHT},
                    {"Periode", 80, wxLIST_FORMAT_LEFT},
                    {"Betalingsdato", 100, wxLIST_FORMAT_LEFT}};
    for (const auto& k : kolonner)
        m_ocr->AppendColumn(U(k.navn), k.format, FromDIP(k.bredde));
    long i = 0;
    for (const kvittering::OcrLinje& l : resultat.ocr)
    {
        // Rows are added in the order of the result's vector and the list is not sorted
        // afterwards. OnOcrValgt depends on this when it uses the row number as an index.
        m_ocr->InsertItem(i, U(l.kortart));
        m_ocr->SetItem(i, 1, U(l.betalingsident));
        m_ocr->SetItem(i, 2, U(l.kreditornr));
        m_ocr->SetItem(i, 3, U(l.beloeb));
        m_ocr->SetItem(i, 4, U(l.periode));
        m_ocr->SetItem(i, 5, U(l.betalingsdato));
        ++i;
    }
    TilpasKolonner(*m_ocr);
    // The payment lines can be chosen by the user just when art is 2. The print button below has a
    // wider rule and is off only when art is -1.
    m_ocr->Enable(resultat.art == 2);
    Body()->Add(m_ocr, wxSizerFlags().Expand());
    Body()->Add(new wxStaticText(this, wxID_ANY,
                                 U("Brug evt. nedenstående felter til at kopiere fra med Ctrl + C "
                                   "og derefter indsætte i netbank med Ctrl + V")));
    auto* kopi = new wxBoxSizer(wxHORIZONTAL);
    const wxSizerFlags gap = wxSizerFlags().CenterVertical().Border(wxALL, FromDIP(3));
    kopi->Add(new wxStaticText(this, wxID_ANY, U("Ident")), gap);
    m_ident = LaeseFelt(this, ID_IDENT, false, 150);
    kopi->Add(m_ident, gap);
    kopi->Add(new wxStaticText(this, wxID_ANY, U("Kreditornummer")), gap);
    m_kreditor = LaeseFelt(this, ID_KREDITOR, false, 100);
    kopi->Add(m_kreditor, gap);
    kopi->Add(new wxStaticText(this, wxID_ANY, U("Beløb")), gap);
    m_beloeb = LaeseFelt(this, ID_BELOEB, true, 120);
    kopi->Add(m_beloeb, gap);
    auto* udskriv = new wxButton(this, ID_UDSKRIV, U("&Udskriv OCR-linier"));
    udskriv->Enable(resultat.art != -1);
    kopi->Add(udskriv, gap);
    Body()->Add(kopi);
    FinishLayout(wxOK, "&Luk vinduet");

    // The handlers capture this and read the member fields, so they are bound once the fields
    // exist.
    m_ocr->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { OnOcrValgt(e.GetIndex()); });
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUdskriv(); });
    if (!resultat.ocr.empty())
    {
        m_ocr->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // Called directly so that the copy fields are filled for the first line whether or not
        // setting the state sends a selection event. A second call with the same row does no harm,
        // as it writes the same texts again.
        OnOcrValgt(0);
    }
}

// Fills the three copy fields from the chosen payment line. A row outside the vector is ignored
// and the fields keep their texts: with two lines, 0 and 1 are taken while -1 and 2 return at
// once.
void CLetKvitteringDlg::OnOcrValgt(long item)
{
    if (item < 0 || item >= static_cast<long>(m_resultat.ocr.size()))
        return;
    const kvittering::OcrLinje& l = m_resultat.ocr[static_cast<std::size_t>(item)];
    m_ident->ChangeValue(U(l.betalingsident));
    m_kreditor->ChangeValue(U(l.kreditornr));
    // The amount comes from KopiBeloeb, not from the beloeb text shown in the list, since this
    // field is meant for pasting into a netbank.
    m_beloeb->ChangeValue(U(l.KopiBeloeb()));
}

// Each id other than ID_IDENT and ID_KREDITOR gives the amount field, so a wrong id is not
// reported.
std::string CLetKvitteringDlg::GetKopi(int id) const
{
    const wxTextCtrl* felt = id == ID_IDENT ? m_ident : id == ID_KREDITOR ? m_kreditor : m_beloeb;
    return felt->GetValue().utf8_string();
}

// Prints the payment lines of the whole receipt, not just the selected one. The settings pointer
// is dereferenced here, so the dialog must have been given one before printing.
void CLetKvitteringDlg::OnUdskriv()
{
    // The lines and the date are copied into the callback, so it does not reach back into the
    // dialog when it draws. The date is read once, and so stays the same on each page even if
    // midnight passes.
    const auto ocr = m_resultat.ocr;
    const CDateTime idag = platform::clock::Today();
    PrintUdskrift(this, U("OCR-linier for indbetaling til Skat"),
                  [ocr, idag](CUdskrift& u, int& page, int toOutput) {
                      kvittering::UdskrivOcrLinier(u, page, toOutput, ocr, idag);
                  },
                  MakeUdskriftSettings(*m_settings), false);
}

// ------------------------------------------------------------------------- 171

CHentSkattekortDlg::CHentSkattekortDlg(CHentSkattekort& regler, wxWindow* parent)
    : CStdDialog(parent, "Hent skattekort"), m_regler(regler)
{
    Body()->Add(new wxStaticText(this, wxID_ANY,
                                 U("Marker medarbejdere i listen og foretag valg for den/de "
                                   "valgte via knapperne nederst.")));
    auto* valg = new wxBoxSizer(wxHORIZONTAL);
    auto* alle = new wxButton(this, ID_VAELG_ALLE, U("&Vælg / fravælg alle"));
    auto* udenKort = new wxButton(this, ID_UDEN_KORT, U("Vælg medarbejdere uden skattekort"));
    valg->Add(alle, wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    valg->Add(udenKort);
    Body()->Add(valg);
    // Without wxLC_SINGLE_SEL the user can mark several employees, which the buttons and the date
    // below rely on.
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(720, 260)),
                             wxLC_REPORT);
    const std::pair<const char*, int> kolonner[] = {{"CPR-nr", 100},    {"Medarb.nr", 100},
                                                    {"Navn", 200},      {"Nuværende", 130},
                                                    {"Hent skattekort", 120},
                                                    {"Anvendelsesdato", 110}};
    for (const auto& [navn, bredde] : kolonner)
        m_liste->AppendColumn(U(navn), wxLIST_FORMAT_LEFT, FromDIP(bredde));
    Body()->Add(m_liste, wxSizerFlags(1).Expand());
    Body()->Add(new wxStaticText(this, wxID_ANY,
                                 U("Hold <Ctrl>-tasten nede for at vælge flere medarbejdere.      "
                                   "Hold <Skift>-tasten nede for at vælge et område.")));
    auto* kinds = new wxBoxSizer(wxHORIZONTAL);
    // The position in this table is the button's index in m_kind and also the kind number used by
    // OnKind and OpdaterKnapper.
    const std::pair<int, const char*> knapper[] = {{ID_HOVEDKORT, "&Hent hovedkort / ukendt"},
                                                   {ID_BIKORT, "&Hent bikort"},
                                                   {ID_GEN_HOVEDKORT,
                                                    "&Genrekvirér hovedkort / ukendt"},
                                                   {ID_GEN_BIKORT, "&Genrekvirér bikort"}};
    for (int k = 0; k < 4; ++k)
    {
        m_kind[k] = new wxToggleButton(this, knapper[k].first, U(knapper[k].second));
        kinds->Add(m_kind[k], wxSizerFlags().Border(wxRIGHT, FromDIP(4)));
        m_kind[k]->Bind(wxEVT_TOGGLEBUTTON, [this, k](wxCommandEvent& e) {
            // Button order on screen: main, secondary, main again, secondary again.
            static const int kKind[] = {0, 1, 2, 3};
            // The table maps each k to itself, and OpdaterKnapper compares the common kind with k
            // directly. If the order is changed here, it must be changed there as well.
            OnKind(kKind[k], e.IsChecked());
        });
        // When the rules object is not editable the four kind buttons are off for good, since
        // nothing later enables them.
        m_kind[k]->Enable(regler.IsRedigerbar());
    }
    Body()->Add(kinds, wxSizerFlags().Border(wxTOP, FromDIP(6)));
    auto* dato = new wxBoxSizer(wxHORIZONTAL);
    dato->Add(new wxStaticText(this, wxID_ANY, U("Anvend skattekort fra")),
              wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(6)));
    // wxDP_ALLOWNONE lets the field stand empty. OpdaterKnapper uses this when the chosen rows
    // have no date to show, and OnDato when the user clears it.
    m_dato = new CDatoVaelger(this, ID_DATO, wxDefaultDateTime, wxDefaultPosition,
                                  wxDefaultSize, wxDP_DEFAULT | wxDP_ALLOWNONE);
    dato->Add(m_dato);
    Body()->Add(dato, wxSizerFlags().Border(wxTOP, FromDIP(6)));
    FinishLayout(wxOK | wxCANCEL, "&Ok");

    // Works as a switch: unless each row is already selected, it selects them all, and otherwise
    // it clears the selection. With 3 of 5 rows selected, rows becomes 0 to 4; with 5 of 5 it
    // stays empty, and Vaelg then deselects everything.
    alle->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        std::vector<int> rows;
        if (static_cast<int>(GetValgte().size()) != m_regler.GetAntal())
            for (int r = 0; r < m_regler.GetAntal(); ++r)
                rows.push_back(r);
        Vaelg(rows);
    });
    udenKort->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Vaelg(m_regler.RaekkerUdenKort()); });
    // A row number in the list is a row number in the rules object, so a sort there must be
    // followed by a refill here. Otherwise a later change would go to another employee than the
    // one marked.
    m_liste->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) {
        m_regler.Sorter(e.GetColumn());
        FyldListe();
    });
    m_liste->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OpdaterKnapper(); });
    m_liste->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { OpdaterKnapper(); });
    m_dato->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { OnDato(); });
    FyldListe();
    // The dialog opens with the employees lacking a tax card already marked, so one click on a
    // kind button covers them. Vaelg also sets the buttons and the date for the first time.
    Vaelg(m_regler.RaekkerUdenKort());
}

// Rebuilds the list so that list row r is row r of the rules object. Kolonner must give at least
// six texts, in the order of the column headings.
void CHentSkattekortDlg::FyldListe()
{
    m_liste->DeleteAllItems();
    for (int r = 0; r < m_regler.GetAntal(); ++r)
    {
        const auto kolonner = m_regler.Kolonner(r);
        m_liste->InsertItem(r, U(kolonner[0]));
        for (int k = 1; k < 6; ++k)
            m_liste->SetItem(r, k, U(kolonner[static_cast<std::size_t>(k)]));
    }
    TilpasKolonner(*m_liste);
}

// The search starts at -1, before the first row, and ends when GetNextItem returns -1. The rows
// come out in rising order, and the result is empty when nothing is marked.
std::vector<int> CHentSkattekortDlg::GetValgte() const
{
    std::vector<int> rows;
    for (long i = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = m_liste->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(i));
    return rows;
}

// Replaces the selection and does not add to it: a row missing from rows is deselected. Numbers
// outside the list are ignored, because the loop runs over the list's own rows.
void CHentSkattekortDlg::Vaelg(const std::vector<int>& rows)
{
    for (int r = 0; r < m_regler.GetAntal(); ++r)
    {
        const bool valgt = std::find(rows.begin(), rows.end(), r) != rows.end();
        // The mask names both the selected and the focused state, so a value of 0 clears both.
        m_liste->SetItemState(r, valgt ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : 0,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    // Setting a row to the state it already has need not send an event, so the buttons are brought
    // up to date here in any case.
    OpdaterKnapper();
}

// Shows what the marked rows have in common. At most one kind button is pressed, and none when the
// common kind is outside 0 to 3. The toggle buttons send no event when set from code, so this does
// not lead back into OnKind.
void CHentSkattekortDlg::OpdaterKnapper()
{
    const auto valgte = GetValgte();
    const int kind = m_regler.FaellesKind(valgte);
    for (int k = 0; k < 4; ++k)
        m_kind[k]->SetValue(kind == k);
    const CDateTime dato = m_regler.FaellesDato(valgte);
    // Day zero of the OLE calendar counts as no date and leaves the field empty. Months run from 1
    // in CDateTime but from 0 in wxDateTime, so May goes from 5 to 4.
    if (dato.IsValid() && dato.GetOleDate() != 0.0)
        m_dato->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dato.GetDay()),
                                    static_cast<wxDateTime::Month>(dato.GetMonth() - 1),
                                    dato.GetYear()));
    else
        m_dato->SetValue(wxDefaultDateTime);
    m_dato->Enable(m_regler.DatoAktiv(valgte));
}

// Gives the marked rows the kind, or takes it away when the button was released. Just the two
// columns that a change of kind can affect are rewritten; a full refill would lose the selection
// the user is working with.
void CHentSkattekortDlg::OnKind(int kind, bool checked)
{
    const auto valgte = GetValgte();
    m_regler.SetKind(valgte, kind, checked);
    for (int r : valgte)
    {
        const auto kolonner = m_regler.Kolonner(r);
        m_liste->SetItem(r, 4, U(kolonner[4]));
        m_liste->SetItem(r, 5, U(kolonner[5]));
    }
    // The rules object has the last word on the rows' kind and date, so the buttons are set from
    // it again. This also releases the button that was pressed before.
    OpdaterKnapper();
}

// Gives the marked rows the date in the field, or an empty CDateTime when the field is cleared.
// The month goes from wxDateTime's 0 to 11 up to 1 to 12, so December is 11 + 1 = 12.
void CHentSkattekortDlg::OnDato()
{
    const wxDateTime d = m_dato->GetValue();
    const CDateTime dato =
        d.IsValid() ? CDateTime(d.GetYear(), d.GetMonth() + 1, d.GetDay()) : CDateTime();
    const auto valgte = GetValgte();
    m_regler.SetDato(valgte, dato);
    for (int r : valgte)
        m_liste->SetItem(r, 5, U(m_regler.Kolonner(r)[5]));
}

// When the rules refuse, the rows named by ManglerDato are marked and the dialog stays open, so
// the user can give them a date straight away.
bool CHentSkattekortDlg::TransferDataFromWindow()
{
    if (m_regler.Ok())
        return true;
    Vaelg(m_regler.ManglerDato());
    return false;
}
