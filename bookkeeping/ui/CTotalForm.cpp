/*
 * Shows one month's pay totals beside those of its year, and prints them or saves them as PDF. The
 * state is m_aar, m_maaned and the checked radio button; the navigation and radio handlers change
 * it and then call ShowTotals, which refills the edits. OnInitialUpdate has to run first, since it
 * creates m_totaler: before that ShowTotals and Print do nothing and SaveAsPdfTo reports a
 * failure. Printout and PDF are built anew from the same basis, year and month, not from the text
 * in the edits.
 */
#include "bookkeeping/ui/CTotalForm.h"

#include "data/SkriveFejl.h"
#include "data/ui/CFeltKontrol.h"

#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/GemFilDialog.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "print/CPdfIndstillinger.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;
using Grundlag = CTotaler::Grundlag;

namespace
{

// The registration is a side effect of initialising this constant, so it happens without a call
// from elsewhere.
const bool kRegistered = RegisterView<CTotalForm>(11);

// The month edits; the year edit of each is the next number. SP (index 4) has no row.
constexpr std::array<int, CTotalRaekke::kAntal> kMaanedIds = {1031, 1033, 1035, 1037, 0,   1041,
                                                              1043, 1045, 1047, 1049, 1051};

} // namespace

// The settings are kept as a pointer into kontekst, so they must outlive the view.
CTotalForm::CTotalForm(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings)
{
    (void)kRegistered;
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, gap, gap * 2);
    // Fills the corner above the row labels, so that the two headings land over the month and year
    // columns.
    grid->AddSpacer(0);
    m_maanedLabel = new wxStaticText(this, ID_MAANED, U("måned"));
    m_aarLabel = new wxStaticText(this, ID_AAR, U("år"));
    grid->Add(m_maanedLabel, wxSizerFlags().Right());
    grid->Add(m_aarLabel, wxSizerFlags().Right());
    for (int i = 0; i < CTotalRaekke::kAntal; ++i)
    {
        // A row without an id gets no edits: its entries in m_maanedFelt and m_aarFelt stay null,
        // which ShowTotals and GetValue test for.
        if (kMaanedIds[i] == 0)
            continue;
        grid->Add(new wxStaticText(this, wxID_ANY, U(CTotalRaekke::Labels()[i])),
                  wxSizerFlags().CenterVertical());
        for (int j = 0; j < 2; ++j)
        {
            // j is 0 for the month and 1 for the year, so the first row gets ids 1031 and 1032,
            // and index 5 gets 1041 and 1042.
            auto* t = new CTekstFelt(this, kMaanedIds[i] + j, CFeltArt::Beloeb(), wxString(),
                                     wxDefaultPosition, FromDIP(wxSize(130, -1)),
                                     wxTE_READONLY | wxTE_RIGHT);
            (j == 0 ? m_maanedFelt : m_aarFelt)[i] = t;
            grid->Add(t);
        }
    }
    main->Add(grid, wxSizerFlags().Border(wxALL, gap * 2));
    // wxRB_GROUP starts the group that the next two buttons join by being created after this one;
    // the order keeps the three mutually exclusive.
    m_blandet = new wxRadioButton(this, ID_BLANDET,
                                  U("Fordel efter disp-/slutdato for hhv. bag-/forudlønnede"),
                                  wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_disp = new wxRadioButton(this, ID_DISPDATO, U("Fordel efter &dispositionsdato"));
    m_slut = new wxRadioButton(this, ID_SLUTDATO, U("Fordel efter &slutdato"));
    for (wxRadioButton* r : {m_blandet, m_disp, m_slut})
    {
        main->Add(r, wxSizerFlags().Border(wxLEFT, gap * 2));
        // Fires on the user's choice only. SetValue sends no event, so OnInitialUpdate calls
        // ShowTotals itself.
        r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ShowTotals(); });
    }
    auto* knapper = new wxBoxSizer(wxHORIZONTAL);
    auto* forrige = new wxButton(this, ID_FORRIGE, U("<< &Forrige"));
    auto* naeste = new wxButton(this, ID_NAESTE, U("&Næste >>"));
    auto* udskriv = new wxButton(this, ID_UDSKRIV, U("&Udskriv"));
    auto* vis = new wxButton(this, ID_VIS_UDSKRIFT, U("&Vis udskrift"));
    auto* pdf = new wxButton(this, ID_PDF, U("&Gem som PDF"));
    auto* luk = new wxButton(this, ID_LUK, U("&Luk vinduet"));
    for (wxButton* b : {forrige, naeste, udskriv, vis, pdf, luk})
        knapper->Add(b, wxSizerFlags().Border(wxRIGHT, gap));
    main->Add(knapper, wxSizerFlags().Border(wxALL, gap * 2));
    SetSizer(main);
    forrige->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrevious(); });
    naeste->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNext(); });
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    vis->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); });
    pdf->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveAsPdf(); });
    luk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
}

CTotalForm::~CTotalForm() = default;

void CTotalForm::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_totaler = std::make_unique<CTotaler>(m_db, m_seNr);
    // With amounts by one date the three bases can be chosen, disposition date first;
    // otherwise the mixed basis applies and the choice is hidden.
    const bool valg = m_settings->bOpgoerPaaEnDato;
    for (wxRadioButton* r : {m_blandet, m_disp, m_slut})
    {
        // Hidden buttons still hold their value, and CheckedBasis reads them either way.
        r->Show(valg);
        r->Enable(valg);
    }
    (valg ? m_disp : m_blandet)->SetValue(true);
    const platform::CDateTime today = platform::clock::Today();
    m_aar = today.GetYear();
    m_maaned = today.GetMonth();
    ShowTotals();
    Layout();
}

std::string CTotalForm::GetTitle()
{
    // Built on the first call and then kept, so a company renamed while the view is open keeps its
    // old name in the title. The fixed prefix means a built title is never empty.
    if (m_title.empty())
        m_title = "Total for virksomhed - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

Grundlag CTotalForm::CheckedBasis() const
{
    if (m_slut->GetValue())
        return Grundlag::Slutdato;
    if (m_disp->GetValue())
        return Grundlag::Dispdato;
    // Also the answer when no button is checked.
    return Grundlag::Blandet;
}

wxRadioButton* CTotalForm::GetBasis(Grundlag g) const
{
    // The reverse of CheckedBasis: the button that stands for a basis.
    return g == Grundlag::Slutdato ? m_slut : g == Grundlag::Dispdato ? m_disp : m_blandet;
}

void CTotalForm::OnPrevious()
{
    // Wraps over the turn of the year: from month 1 of 2024 the count drops to 0, which becomes
    // month 12 of 2023.
    if (--m_maaned < 1)
    {
        m_maaned = 12;
        --m_aar;
    }
    ShowTotals();
}

void CTotalForm::OnNext()
{
    // From month 12 of 2023 the count reaches 13, which becomes month 1 of 2024.
    if (++m_maaned > 12)
    {
        m_maaned = 1;
        ++m_aar;
    }
    ShowTotals();
}

void CTotalForm::ShowTotals()
{
    if (!m_totaler)
        return;
    const CTotalAar& total = m_totaler->GetAar(CheckedBasis(), m_aar);
    m_aarLabel->SetLabel(U(std::to_string(m_aar)));
    // m_maaned runs from 1 to 12, while the name lookup is passed 0 for January.
    m_maanedLabel->SetLabel(U(datoer::GetMaanedNavn(m_maaned - 1)));
    CBeloebFormat format;
    for (int i = 0; i < CTotalRaekke::kAntal; ++i)
    {
        if (!m_maanedFelt[i])
            continue;
        // raekker is indexed by month from 1, and index 0 holds the figures for the whole year;
        // March is thus raekker[3] beside raekker[0].
        m_maanedFelt[i]->ChangeValue(U(format.Format(total.raekker[m_maaned].beloeb[i])));
        m_aarFelt[i]->ChangeValue(U(format.Format(total.raekker[0].beloeb[i])));
    }
    // The new month name may be wider or narrower than the last, so the right-aligned headings are
    // placed again.
    Layout();
}

std::string CTotalForm::GetValue(int line, bool year) const
{
    // line is not range-checked and must be from 0 to kAntal - 1. The row without edits gives an
    // empty string.
    const wxTextCtrl* t = (year ? m_aarFelt : m_maanedFelt)[line];
    return t ? t->GetValue().utf8_string() : std::string();
}

std::string CTotalForm::GetMonthHeading() const
{
    return m_maanedLabel->GetLabel().utf8_string();
}

void CTotalForm::Print(bool preview)
{
    if (!m_totaler)
        return;
    // The figures are fixed here and copied into the lambda, so the document needs neither the
    // view nor m_totaler when it is drawn, and paging to another month does not alter it.
    const CTotaler::Udskrift data = m_totaler->MakeUdskrift(CheckedBasis(), m_aar, m_maaned);
    const UdskriftSettings settings = MakeUdskriftSettings(*m_settings);
    const UdskriftDocument document = [data](CUdskrift& u, int& page, int toOutput) {
        CTotaler::Skriv(u, page, toOutput, data);
    };
    PrintOrPreviewUdskrift(this, U("Total for virksomhed"), document, settings, false, preview);
}

void CTotalForm::SaveAsPdf()
{
    // Without a chosen path nothing is written and nothing is told.
    if (const auto path = AskSaveFile(this, {.titel = "Gem total for virksomheden som PDF",
                                       .forslag = "Total.pdf",
                                       .endelse = ".pdf",
                                       .filter = "PDF fil (*.pdf)|*.pdf|Alle filer (*.*)|*.*"}))
        SaveAsPdfTo(*path);
}

void CTotalForm::SaveAsPdfTo(const std::filesystem::path& path)
{
    CSettingsExtraTabel extra(m_db);
    // The test of m_totaler comes first because MakeUdskrift is called through it. A missing
    // m_totaler and a failed write end in the same warning, which MedFilAarsag words from the
    // path.
    if (m_totaler &&
        CTotaler::GemPdf(path, m_totaler->MakeUdskrift(CheckedBasis(), m_aar, m_maaned),
                         MakeUdskriftSettings(*m_settings), MakePdfSettings(extra)))
        ui::Message("PDF'en blev gemt.", ui::Buttons::Ok, ui::Icon::Information, "Gem som PDF");
    else
        ui::Message(skrivefejl::MedFilAarsag(
                        "PDF'en kunne ikke gemmes. Check om filnavnet er gyldigt.", path),
                    ui::Buttons::Ok, ui::Icon::Warning, "Gem som PDF");
}
