#include "payentry/ui/CArkOverskriftView.h"

#include "data/CSettings.h"
#include "data/ui/Help.h"
#include "data/ui/WxText.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "payentry/ui/ArkTegner.h"
#include "payentry/ui/CArkView.h"
#include "payentry/ui/CVaelgDataDlg.h"
#include "payslips/CLoensedelKoersel.h"
#include "payslips/CLoensedelUdskrift.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

CArkOverskriftView::CArkOverskriftView(wxWindow* parent, CArkView& sheet)
    : wxPanel(parent, wxID_ANY), m_sheet(sheet)
{
    SetBackgroundColour(CArkKnapTegner::kFace);
    const auto button = [this](int id, const char* label, int l, int t, int r, int b) {
        auto* knap = new wxButton(this, id, U(label), wxPoint(l, t), wxSize(r - l, b - t),
                                  wxBU_EXACTFIT);
        knap->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) {
            if (id == ID_VAELG_DATA)
                ChooseColumns();
            else
                ShowPayslip(id == ID_UDSKRIV);
        });
    };
    button(ID_VAELG_DATA, "Vælg data", 5, 5, 80, 25);
    button(ID_VIS, "Vis lønafregning", 110, 5, 270, 25);
    button(ID_UDSKRIV, "Udskriv lønafregning", 110, 30, 270, 50);
    auto* hint = new wxStaticText(this, wxID_ANY,
                                  U("Tryk på mellemrums-tangenten for at fjerne markeringen af "
                                    "hele teksten i et felt uden at slette teksten."),
                                  wxPoint(300, 5), wxSize(400, 45));
    hint->Wrap(400);
    Bind(wxEVT_PAINT, &CArkOverskriftView::OnPaint, this);
    Bind(wxEVT_HELP, [](wxHelpEvent&) { ShowProgramHelp(); });
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_F1)
            ShowProgramHelp();
        else
            e.Skip();
    });
}

void CArkOverskriftView::SetScrollX(int x)
{
    if (x == m_scrollX)
        return;
    m_scrollX = x;
    Refresh();
}

void CArkOverskriftView::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetDeviceOrigin(-m_scrollX, 0);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const int h = dc.GetTextExtent("A").y;
    const auto caption = [&](int code, int x, int y0) {
        const int w = arkfelt::Bredde(code);
        for (int line = 0; line < 2; ++line)
        {
            const wxString text = U(arkfelt::Overskrift(code, line));
            const int y = line == 0 ? y0 : y0 + h - 2;
            if (!text.empty())
            {
                const int tw = dc.GetTextExtent(text).x;
                dc.DrawText(text, arkfelt::VenstreStillet(code) ? x + 3 : x + w - tw - 3, y);
            }
        }
        dc.DrawRectangle(x, y0, w, 2 * h - 1);
        return w;
    };
    const ArkValg& valg = m_sheet.GetModel().Valg();
    int x = 50;
    for (int code : valg.felter)
    {
        x += caption(code, x, 55);
        // The "Egen" box before codes 13-16 has no caption of its own.
        if (code >= 13 && code <= 16)
            x += 50;
    }
    if (!valg.linjer)
        return;
    x = 220;
    for (int code = arkfelt::kLinjeTekst; code <= 42; ++code)
        x += caption(code, x, 90);
}

void CArkOverskriftView::ChooseColumns()
{
    // "Annuller" stays in the sheet with what was typed; the choice is not shown.
    if (!m_sheet.StoreBeforeRun())
        return;
    ArkValg& valg = m_sheet.GetModel().Valg();
    CVaelgDataDlg dlg(this, valg);
    if (dlg.ShowModal() == wxID_OK)
        m_sheet.StoreChoice();
    // Cancel too starts a new editing period.
    m_sheet.Reload();
    Refresh();
}

void CArkOverskriftView::ShowPayslip(bool print)
{
    const std::string cprNr = m_sheet.CommitForPayslip();
    if (cprNr.empty())
        return;
    CLoenDatabase* db = m_sheet.GetDatabase();
    CSettings* settings = m_sheet.GetSettings();
    const CLandeListe* lande = m_sheet.GetLande();
    const std::string seNr = m_sheet.GetSeNr();
    // The preview draws its pages after this call has returned: the routine owns copies
    // of what it needs, the database, settings and country list outlive the view.
    // The period the printed page was drawn from, by identity, for its mark.
    struct Tegnet
    {
        CMedarbejderData m;
        std::optional<platform::db::VistRaekke> raekke;
    };
    const auto tegnet = std::make_shared<std::optional<Tegnet>>();
    const UdskriftDeviceDocument document = [db, settings, lande, seNr, cprNr, print,
                                             tegnet](IUdskriftDevice& dc, int& page,
                                                     int toOutput) {
        // A company or employee gone meanwhile gives an empty job.
        CFirmaData firma;
        CMedarbejderData m;
        tegnet->reset();
        if (!CVirksomhedsdataTabel(db).ReadBySeNr(seNr, &firma)
            || !CMedarbejdereTabel(db).ReadLatest(seNr, cprNr, m))
            return;
        *tegnet = Tegnet{m, CLoensedelKoersel::LaesRaekke(db, seNr, m)};
        // No extra row gives the defaults; one that could not be read gives an empty job.
        CMedarbejdereExtraData extra;
        CMedarbejdereExtraTabel extraTabel(db);
        if (!loensedel::LaesExtra(extraTabel, seNr, cprNr, &m.slutdato, extra))
            return;
        LoensedelTabeller tabeller(db);
        LoensedelKilder kilder;
        kilder.settings = settings;
        kilder.firmaSettings = settings->FindFirma(seNr);
        kilder.firma = &firma;
        kilder.tabeller = &tabeller;
        kilder.seNr = seNr;
        kilder.print = MakeUdskriftSettings(*settings);
        CLoensedelUdskrift job(db, lande);
        job.DrawLoensedel(&dc, print, page, toOutput, m, &extra, kilder, "");
    };
    const UdskriftSettings udskrift = MakeUdskriftSettings(*settings);
    if (!print)
    {
        ShowUdskriftPreviewPaaDevice(this, U("Lønafregning"), document, udskrift);
        return;
    }
    // Only a print job that went through marks the payslip printed: the period it was
    // drawn from, or nothing (told with the cause); the print stands.
    if (PrintUdskriftPaaDevice(this, U("Lønafregning"), document, udskrift) && *tegnet)
        (void)CLoensedelKoersel::Udlever(db, seNr, (*tegnet)->m, (*tegnet)->raekke,
                                         "Lønsedlen for " + (*tegnet)->m.navn
                                             + " er udskrevet, men kunne ikke markeres som "
                                               "udleveret.");
}
