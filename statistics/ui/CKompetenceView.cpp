/*
 * Lets the user choose a period, a fund and an agreement, mark which paid employees are covered,
 * and compute and print what is owed. The choices lead to a rate, the rate and the included rows
 * lead to m_resultater, and the printout is built from those results. Every change of period,
 * fund, agreement or marking empties the results, so Print can only show figures that belong to
 * the current choices. The period in force is held in m_aar and m_halvaar, which FillEmployees
 * updates.
 */
#include "statistics/ui/CKompetenceView.h"

#include "data/ui/CFeltKontrol.h"

#include "data/CSettings.h"
#include "data/Numre.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/ui/CHyperLink.h"
#include "data/ui/ListeKolonner.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;

namespace
{
// Registration happens during static initialisation, before any view is created, and the
// constructor mentions the constant only to keep it in use.
const bool kRegistered = RegisterView<CKompetenceView>(23);

// The values are indexes into the image list, so they must follow the order in which MakeImages
// adds its pictures. They also serve as the record of who is included, since no other variable
// holds it.
enum Billede
{
    kInkluderet = 0,
    kEkskluderet = 1
};

/// The list's two marks: a green check mark and a red division sign.
wxImageList* MakeImages()
{
    auto* images = new wxImageList(16, 16, true, 2);
    for (int i = 0; i < 2; ++i)
    {
        wxBitmap bitmap(16, 16);
        wxMemoryDC dc(bitmap);
        // Pure blue is the mask colour passed to Add below, so the background turns transparent. A
        // mark drawn in that same blue would vanish.
        dc.SetBackground(*wxBLUE_BRUSH);
        dc.Clear();
        if (i == kInkluderet)
        {
            dc.SetPen(wxPen(wxColour(0, 160, 0), 2));
            dc.DrawLine(3, 8, 7, 12);
            dc.DrawLine(7, 12, 13, 3);
        }
        else
        {
            dc.SetPen(wxPen(wxColour(200, 0, 0), 2));
            dc.SetBrush(wxBrush(wxColour(200, 0, 0)));
            dc.DrawLine(3, 8, 13, 8);
            dc.DrawCircle(8, 4, 1);
            dc.DrawCircle(8, 12, 1);
        }
        // The bitmap must be released from the device context before the image list may use it.
        dc.SelectObject(wxNullBitmap);
        images->Add(bitmap, *wxBLUE);
    }
    return images;
}
} // namespace

CKompetenceView::CKompetenceView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db),
      m_portal(kompetence::PortalAdresse(m_db))
{
    (void)kRegistered;
    CreateControls();
}

void CKompetenceView::CreateControls()
{
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxVERTICAL);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* tekster = new wxBoxSizer(wxVERTICAL);
    auto* linkLinje = new wxBoxSizer(wxHORIZONTAL);
    linkLinje->Add(new wxStaticText(this, wxID_ANY,
                                    U("Indberetning og betaling til kompetencefonde skal gøres "
                                      "manuelt på ")),
                   wxSizerFlags().CenterVertical());
    // The link shows the portal address that was looked up in the constructor, and Print takes the
    // host name from the same string.
    m_link = new CHyperLink(this, ID_LINK, m_portal);
    m_link->ShowUnderline(false);
    linkLinje->Add(m_link, wxSizerFlags().CenterVertical());
    tekster->Add(linkLinje);
    tekster->Add(new wxStaticText(this, wxID_ANY,
                                  U("Herunder kan beregningen af beløb foretages. Hvis der er tale "
                                    "om flere overenskomster, så udføres beregningen pr. "
                                    "overenskomst.")),
                 wxSizerFlags().Border(wxTOP, gap));
    tekster->Add(new wxStaticText(this, wxID_ANY,
                                  U("Markér hvilke medarbejdere, der har overenskomsten, ved at "
                                    "trykke Inkludér og Ekskludér til højre for listen.\nUdskriv "
                                    "dokumentationen via Udskriv-knappen.")),
                 wxSizerFlags().Border(wxTOP, gap));
    top->Add(tekster, wxSizerFlags(1));
    auto* luk = new wxButton(this, ID_LUK, U("&Luk vinduet"));
    top->Add(luk);
    main->Add(top, wxSizerFlags().Expand().Border(wxALL, gap));

    auto* valg = new wxFlexGridSizer(5, wxSize(gap, 2));
    for (const char* t : {"År", "Halvår", "Fondsordning", "Overenskomst", "Sats"})
        valg->Add(new wxStaticText(this, wxID_ANY, U(t)));
    m_aarFelt = new wxSpinCtrl(this, ID_AAR, wxString(), wxDefaultPosition,
                               wxDefaultSize, wxSP_ARROW_KEYS, 1900, 2200, 2000);
    m_halvaarValg = new wxChoice(this, ID_HALVAAR);
    m_halvaarValg->Append(U("1. halvår"));
    m_halvaarValg->Append(U("2. halvår"));
    m_ordning = new wxChoice(this, ID_ORDNING);
    for (const std::string& o : kompetence::Ordninger())
        m_ordning->Append(U(o));
    m_overenskomst = new wxChoice(this, ID_OVERENSKOMST, wxDefaultPosition,
                                  wxSize(FromDIP(300), -1));
    m_sats = new CTekstFelt(this, ID_SATS, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                            wxSize(FromDIP(200), -1), wxTE_READONLY);
    valg->Add(m_aarFelt);
    valg->Add(m_halvaarValg);
    valg->Add(m_ordning);
    valg->Add(m_overenskomst);
    // The rate takes what the row leaves: at a fixed width it ran past the screen's edge.
    valg->Add(m_sats, wxSizerFlags().Expand());
    valg->AddGrowableCol(4);
    main->Add(valg, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, gap));

    main->Add(new wxStaticText(this, wxID_ANY,
                               U("Medarbejdere, både ophørte og aktive, som fik løn i den periode, "
                                 "der er angivet ovenfor")),
              wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, gap));
    auto* midt = new wxBoxSizer(wxHORIZONTAL);
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, wxSize(FromDIP(830), FromDIP(300)),
                             wxLC_REPORT);
    // AssignImageList hands ownership to the list control, which deletes the images itself.
    // SetImageList would leave that to the view.
    m_liste->AssignImageList(MakeImages(), wxIMAGE_LIST_SMALL);
    m_liste->AppendColumn(U("CPR-nr."), wxLIST_FORMAT_LEFT, FromDIP(130));
    m_liste->AppendColumn(U("Medarb.nr"), wxLIST_FORMAT_LEFT, FromDIP(90));
    m_liste->AppendColumn(U("Navn"), wxLIST_FORMAT_LEFT, FromDIP(300));
    m_liste->AppendColumn(U("Timer"), wxLIST_FORMAT_RIGHT, FromDIP(150));
    m_liste->AppendColumn(U("Beløb"), wxLIST_FORMAT_RIGHT, FromDIP(150));
    midt->Add(m_liste, wxSizerFlags(1).Expand());
    auto* knapper = new wxBoxSizer(wxVERTICAL);
    auto* inkluder = new wxButton(this, ID_INKLUDER, U("&Inkludér"));
    auto* ekskluder = new wxButton(this, ID_EKSKLUDER, U("&Ekskludér"));
    knapper->Add(inkluder, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    knapper->Add(ekskluder, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    auto* hjaelp = new wxStaticText(this, wxID_ANY,
                                    U("Markér en eller flere medarbejdere i listen og tryk "
                                      "derefter Inkludér eller Ekskludér"));
    hjaelp->Wrap(FromDIP(150));
    knapper->Add(hjaelp);
    midt->Add(knapper, wxSizerFlags().Border(wxLEFT, gap));
    main->Add(midt, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, gap));

    auto* bund = new wxBoxSizer(wxHORIZONTAL);
    auto* vis = new wxButton(this, ID_VIS_UDSKRIFT, U("&Vis udskrift"));
    auto* udskriv = new wxButton(this, ID_UDSKRIV, U("&Udskriv"));
    auto* beregn = new wxButton(this, ID_BEREGN, U("&Beregn samlet beløb -->"));
    m_total = new CTekstFelt(this, ID_TOTAL, CFeltArt::Beloeb(), wxString(), wxDefaultPosition,
                             wxSize(FromDIP(150), -1), wxTE_READONLY | wxTE_RIGHT);
    bund->Add(vis, wxSizerFlags().Border(wxRIGHT, gap));
    bund->Add(udskriv);
    bund->AddStretchSpacer();
    bund->Add(beregn, wxSizerFlags().Border(wxRIGHT, gap));
    bund->Add(new wxStaticText(this, wxID_ANY, U("Samlet beløb")),
              wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    bund->Add(m_total);
    main->Add(bund, wxSizerFlags().Expand().Border(wxALL, gap));
    SetSizer(main);

    luk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
    vis->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); });
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    beregn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CalculateTotal(); });
    inkluder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetInkluderet(true); });
    ekskluder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetInkluderet(false); });
    // The arrows deliver the new year in the event.
    m_aarFelt->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) { FillEmployees(e.GetPosition()); });
    // A year typed by hand is picked up when the field loses focus. Skip lets the control finish
    // its own focus handling. If the year is unchanged FillEmployees returns at once, so merely
    // leaving the field doesn't reset the marks.
    m_aarFelt->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        FillEmployees(m_aarFelt->GetValue());
        e.Skip();
    });
    m_halvaarValg->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillEmployees(m_aar); });
    m_ordning->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillOverenskomster(); });
    m_overenskomst->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowSats(); });
}

// The controls get their start values before anything is filled, because the fill methods read the
// selections back from them.
void CKompetenceView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    const platform::CDateTime nu = platform::clock::Now();
    m_aarFelt->SetValue(nu.GetYear());
    // The half-year last ended: in spring the second half of the year (the user picks
    // the year), in autumn the first.
    m_halvaarValg->SetSelection(nu.GetMonth() <= 6 ? 1 : 0);
    m_ordning->SetSelection(0);
    FillOverenskomster();
    // No real half-year is -1, so the unchanged test in FillEmployees can't match and the first
    // fill is certain to run. It also repeats the rate lookup, now with a real period.
    m_halvaar = -1;
    FillEmployees(nu.GetYear());
}

std::string CKompetenceView::GetTitle()
{
    // The name is looked up on the first call and kept for the life of the view.
    if (m_title.empty())
        m_title = "Kompetencefonde - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

// Both the year and the half-year must be unchanged for the list to be kept. A refill builds the
// rows afresh and therefore drops earlier exclusions.
void CKompetenceView::FillEmployees(int aar)
{
    const int sel = m_halvaarValg->GetSelection();
    // Index 1 means the second half-year; index 0, or no selection at all, counts as the first.
    const int halvaar = sel == 1 ? 2 : 1;
    if (aar == m_aar && halvaar == m_halvaar)
        return;
    m_aar = aar;
    m_halvaar = halvaar;
    m_liste->DeleteAllItems();
    for (const CKompetenceMedarbejder& m : kompetence::Medarbejdere(m_db, m_seNr, aar, halvaar))
    {
        // New rows start as included. The number in this first column is also the row's key:
        // CalculateTotal reads it back to find the employee.
        const long item = m_liste->InsertItem(m_liste->GetItemCount(),
                                              U(numre::FormatCprNr(m.cprNr)), kInkluderet);
        m_liste->SetItem(item, 1, U(m.medarbNr));
        m_liste->SetItem(item, 2, U(m.navn));
    }
    TilpasKolonner(*m_liste);
    // The rate depends on the period, so it is looked up again, and old hours and amounts are
    // cleared along with it.
    ShowSats();
}

// Clearing the choice also drops its selection. Except for code 9, where the first entry is chosen
// at once, the user must pick an agreement.
void CKompetenceView::FillOverenskomster()
{
    m_overenskomst->Clear();
    const int kode = kompetence::OrdningKode(m_ordning->GetSelection());
    for (const std::string& o : kompetence::Overenskomster(kode))
        m_overenskomst->Append(U(o));
    if (kode == 9)
        m_overenskomst->SetSelection(0);
    ShowSats();
}

// Looks the rate up from the current selections and the stored period. The agreement number is
// derived from the entry's text, not from its position, and an unselected choice passes an empty
// text.
std::optional<double> CKompetenceView::FindSats() const
{
    const int kode = kompetence::OrdningKode(m_ordning->GetSelection());
    const int sel = m_overenskomst->GetSelection();
    const std::string tekst =
        sel == wxNOT_FOUND ? std::string() : m_overenskomst->GetString(sel).utf8_string();
    return kompetence::FindSats(kode, kompetence::OverenskomstNr(tekst, kode), m_aar, m_halvaar);
}

// Runs after each change of the choices, so it clears the computed figures first. An unknown rate
// leaves the field blank.
void CKompetenceView::ShowSats()
{
    ClearResults();
    const std::optional<double> sats = FindSats();
    m_sats->ChangeValue(sats ? U(kompetence::SatsTekst(*sats, m_aar)) : wxString());
}

// The stored results and the figures on screen are emptied together, so neither can outlast the
// other.
void CKompetenceView::ClearResults()
{
    m_total->ChangeValue(wxString());
    m_resultater.clear();
    for (long i = 0; i < m_liste->GetItemCount(); ++i)
    {
        m_liste->SetItem(i, 3, wxString());
        m_liste->SetItem(i, 4, wxString());
    }
}

bool CKompetenceView::IsInkluderet(long item) const
{
    wxListItem info;
    info.SetId(item);
    // GetItem fills in only the parts named by the mask, so the image must be asked for. A row
    // that can't be read counts as not included.
    info.SetMask(wxLIST_MASK_IMAGE);
    return m_liste->GetItem(info) && info.GetImage() == kInkluderet;
}

void CKompetenceView::SetInkluderet(bool inkluderet)
{
    // The search starts at -1 to take in row 0, then continues after the row just handled.
    // Changing an image leaves the selection alone, so the walk isn't disturbed.
    for (long i = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = m_liste->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        m_liste->SetItemImage(i, inkluderet ? kInkluderet : kEkskluderet);
    ClearResults();
}

// Clearing comes before the rate check, so a failed lookup leaves nothing to print.
void CKompetenceView::CalculateTotal()
{
    ClearResults();
    const std::optional<double> sats = FindSats();
    if (!sats)
    {
        ui::Message("Der blev ikke fundet en sats. Vælg fondsordning og overenskomst.",
                    ui::Buttons::Ok, ui::Icon::Information, "Sats ikke fundet");
        return;
    }
    CBeloebFormat format;
    double sum = 0.0;
    for (long i = 0; i < m_liste->GetItemCount(); ++i)
    {
        if (!IsInkluderet(i))
            continue;
        // The displayed number is stripped of its formatting again, since the calculation is keyed
        // on the raw form.
        const std::string cpr = numre::UnformatCprNr(m_liste->GetItemText(i).utf8_string());
        // Excluded rows add nothing here, so positions in m_resultater differ from row numbers.
        // With rows 0 and 2 included and row 1 excluded, row 2 has its result at index 1.
        m_resultater.push_back(kompetence::Beregn(m_db, m_seNr, cpr, m_aar, m_halvaar, *sats));
        const CKompetenceResultat& r = m_resultater.back();
        m_liste->SetItem(i, 3, U(kompetence::TimerTekst(r.timer)));
        m_liste->SetItem(i, 4, U(format.Format(r.beloeb)));
        sum += r.beloeb;
    }
    m_total->ChangeValue(U(format.Format(sum)));
}

void CKompetenceView::Print(bool preview)
{
    // The results are empty before a calculation, after any change that cleared them, and when
    // every row was excluded.
    if (m_resultater.empty())
    {
        ui::Message("Der blev ikke fundet beløb på nogen medarbejdere.\nTryk først \"Beregn "
                    "samlet beløb\" nederst i vinduet.",
                    ui::Buttons::Ok, ui::Icon::Information, "Beregning mangler");
        return;
    }
    kompetence::Udskriftshoved hoved;
    hoved.portalVaert = kompetence::Vaert(m_portal);
    hoved.aar = m_aar;
    hoved.halvaar = m_halvaar;
    if (m_ordning->GetSelection() != wxNOT_FOUND)
        hoved.ordning = m_ordning->GetStringSelection().utf8_string();
    if (m_overenskomst->GetSelection() != wxNOT_FOUND)
        hoved.overenskomst = m_overenskomst->GetStringSelection().utf8_string();
    hoved.sats = m_sats->GetValue().utf8_string();
    // The heading and the results are copied into the function, so drawing pages doesn't depend on
    // the view's later state. The database is captured as a plain pointer and must stay open while
    // the document is in use.
    const UdskriftDocument document = [db = m_db, se = m_seNr, hoved,
                                       res = m_resultater](CUdskrift& u, int& page, int toOutput) {
        kompetence::Udskriv(u, page, toOutput, db, se, hoved, res);
    };
    const UdskriftSettings settings = MakeUdskriftSettings(Kontekst().settings);
    PrintOrPreviewUdskrift(this, U("Kompetencefonde"), document, settings, false, preview);
}
