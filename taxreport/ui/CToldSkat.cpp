/*
 * Shows one month's AM contribution, A-tax and their sum for the company, steps from month to
 * month, and prints from the same source. The state is m_aar, m_maaned and the checked date-basis
 * radio; ShowMonth turns it into text through CToldSkatBeloeb, and the radio handlers, Step and
 * OnInitialUpdate all go through it. CToldSkatBeloeb is made in OnInitialUpdate, so until then
 * ShowMonth shows an empty Maaned and Udskriv prints nothing. Print and preview share Udskriv,
 * which reads the radio when it runs.
 */
#include "taxreport/ui/CToldSkat.h"

#include "data/ui/CFeltKontrol.h"

#include "taxreport/ui/Datobasis.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/Datoer.h"
#include "data/Numre.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include "platform/Clock.h"
#include "platform/Text.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// Evaluated while the program's statics are initialised, which ties view number 14 to this class;
// the constructor mentions it so that it counts as used.
const bool kRegistered = RegisterView<CToldSkat>(14);
}

CToldSkat::CToldSkat(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings)
{
    (void)kRegistered;
    auto* top = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags pad = wxSizerFlags().Border(wxALL, FromDIP(3));
    // The order of the ids is the order of the basis numbers: the first radio gives 0, the last 2.
    m_basis = datobasis::Lav(this, {ID_BASIS_EGEN, ID_BASIS_SLUT, ID_BASIS_DISP});
    for (wxRadioButton* r : m_basis)
    {
        top->Add(r, pad);
        r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ShowMonth(); });
    }
    m_maanedTekst = new wxStaticText(this, ID_MAANED, U("juni 2003"));
    top->Add(m_maanedTekst, pad);
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 3)));
    m_amTekst = new wxStaticText(this, ID_AM_LABEL, U("AM-bidrag"));
    const char* labels[] = {nullptr, "A-skat", "Total"};
    for (int i = 0; i < 3; ++i)
    {
        // The first label is the kept m_amTekst, whose text ShowMonth changes, so the null in
        // labels[0] never reaches U().
        grid->Add(i == 0 ? m_amTekst : new wxStaticText(this, wxID_ANY, U(labels[i])));
        // ID_AM + i gives 1262, 1263 and 1264, that is ID_AM, ID_ASKAT and ID_TOTAL: these ids
        // must stay consecutive.
        m_felter[i] =
            new CTekstFelt(this, ID_AM + i, CFeltArt::Beloeb(), wxString(), wxDefaultPosition,
                           FromDIP(wxSize(130, -1)), wxTE_READONLY | wxTE_RIGHT);
        grid->Add(m_felter[i]);
    }
    top->Add(grid, pad);
    auto* knapper = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> tekster[] = {{ID_FORRIGE, "<< &Forrige måned"},
                                                   {ID_NAESTE, "&Næste måned >>"},
                                                   {ID_UDSKRIV, "&Udskriv"},
                                                   {ID_VIS_UDSKRIFT, "&Vis udskrift"},
                                                   {ID_LUK, "&Luk vinduet"}};
    for (const auto& [id, tekst] : tekster)
        knapper->Add(new wxButton(this, id, U(tekst)), pad);
    top->Add(knapper);
    SetSizer(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(false); }, ID_FORRIGE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(true); }, ID_NAESTE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); }, ID_UDSKRIV);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); }, ID_VIS_UDSKRIFT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CloseFrame(); // the tab, not the main window
    }, ID_LUK);
}

void CToldSkat::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // With the option off the radios are hidden and basis 0 applies; with it on, the screen opens
    // on 2. This must come before ShowMonth, which reads the radios.
    datobasis::Init(m_basis, m_settings->bOpgoerPaaEnDato, m_settings->bOpgoerPaaEnDato ? 2 : 0);
    const platform::CDateTime idag = platform::clock::Today();
    m_aar = idag.GetYear();
    m_maaned = idag.GetMonth();
    m_beloeb = std::make_unique<CToldSkatBeloeb>(m_db, m_seNr);
    ShowMonth();
    Layout();
}

std::string CToldSkat::GetTitle()
{
    if (m_title.empty())
        m_title = "Beløb til Skat - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

int CToldSkat::GetBasis() const
{
    return datobasis::Valgt(m_basis);
}

void CToldSkat::ShowMonth()
{
    CBeloebFormat format;
    // m_maaned counts from 1 but the name lookup from 0, so June, 6, asks for name 5.
    m_maanedTekst->SetLabel(U(platform::text::Format(
        "%s %d", datoer::GetMaanedNavn(m_maaned - 1).c_str(), m_aar)));
    const CToldSkatBeloeb::Maaned b =
        m_beloeb ? m_beloeb->Get(GetBasis(), m_aar, m_maaned) : CToldSkatBeloeb::Maaned{};
    // ChangeValue, unlike SetValue, sends no text event, so filling the fields sets off no edit
    // handling.
    m_felter[0]->ChangeValue(U(format.Format(b.am)));
    m_felter[1]->ChangeValue(U(format.Format(b.aSkat)));
    m_felter[2]->ChangeValue(U(format.Format(b.am + b.aSkat)));
    m_amTekst->SetLabel(U(CToldSkatBeloeb::AmTekst(m_aar, m_maaned)));
}

void CToldSkat::Step(bool naeste)
{
    if (naeste)
        CToldSkatBeloeb::Naeste(m_aar, m_maaned);
    else
        CToldSkatBeloeb::Forrige(m_aar, m_maaned);
    ShowMonth();
}

void CToldSkat::Udskriv(CUdskrift& u, int& page, int toOutput) const
{
    // Without a company row for m_seNr there is no heading to print, so u and page are left
    // untouched.
    CFirmaData firma;
    if (!m_beloeb || !CVirksomhedsdataTabel(m_db).ReadBySeNr(m_seNr, &firma))
        return;
    m_beloeb->Udskriv(u, page, toOutput, GetBasis(), m_aar, m_maaned,
                      numre::FormatSeNr(firma.se_nr) + "   " + firma.navn,
                      platform::clock::Today());
}

void CToldSkat::Print(bool preview)
{
    const UdskriftDocument document = [this](CUdskrift& u, int& page, int toOutput) {
        Udskriv(u, page, toOutput);
    };
    const UdskriftSettings udskrift = MakeUdskriftSettings(*m_settings);
    PrintOrPreviewUdskrift(this, U(GetTitle()), document, udskrift, false, preview);
}

std::string CToldSkat::GetMaanedTekst() const
{
    return m_maanedTekst->GetLabel().utf8_string();
}

std::string CToldSkat::GetFelt(int id) const
{
    // id must be one of the three amount ids: ID_TOTAL, 1264, less 1262 gives index 2.
    return m_felter[id - ID_AM]->GetValue().utf8_string();
}

std::string CToldSkat::GetAmTekst() const
{
    return m_amTekst->GetLabel().utf8_string();
}
