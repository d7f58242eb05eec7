/*
 * Lists and prints the changes found for the pay run of one disposition date. OnSammenlign is the
 * centre: it takes the date from ReadDate, lets CAendringsliste compare, turns the lines into
 * m_raekker and has FillList show them. m_raekker keeps the unwrapped rows, so a resize can wrap
 * them again and Print can hand them to the printout without reading the list control. Just one of
 * m_vaelger and m_tekst is created, and the other stays null; the methods test those pointers to
 * learn which date field is in use.
 */
#include "pay/ui/CSammenlignView.h"

#include "data/ui/CFeltKontrol.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"

#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/WxDato.h"
#include "data/ui/WxText.h"
#include "pay/CAendringsliste.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include "platform/MessageHook.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;

namespace
{
// The initialiser runs during static initialisation and registers the view under number 21. The
// constructor's cast to void merely uses the name, so the constant does not count as unused.
const bool kRegistered = RegisterView<CSammenlignView>(21);
const CSettings kStandard;
} // namespace

CSammenlignView::CSammenlignView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings)
{
    (void)kRegistered;
    // Must be set before CreateControls, which reads it to decide which of the two date fields to
    // create.
    m_brugVaelger = CSettingsExtraTabel(m_db).UseDatePickers();
    CreateControls();
}

void CSammenlignView::CreateControls()
{
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxVERTICAL);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* tekster = new wxBoxSizer(wxVERTICAL);
    tekster->Add(new wxStaticText(this, wxID_ANY,
                                  U("To lønkørsler kan sammenlignes herunder. Ændringer fra den "
                                    "ene periode til den følgende periode vises.")));
    tekster->Add(new wxStaticText(this, wxID_ANY,
                                  U("Det kan give et overblik over den aktuelle lønkørsel, og "
                                    "finde eventuelle fejl.")));
    top->Add(tekster, wxSizerFlags(1));
    auto* luk = new wxButton(this, ID_LUK, U("&Luk vinduet"));
    top->Add(luk);
    main->Add(top, wxSizerFlags().Expand().Border(wxALL, gap));

    auto* datoLinje = new wxBoxSizer(wxHORIZONTAL);
    datoLinje->Add(new wxStaticText(this, wxID_ANY,
                                    U("Dispositionsdato for sidste periode i sammenligningen")),
                   wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    if (m_brugVaelger)
    {
        m_vaelger = new CDatoVaelger(this, ID_DATO_VAELGER, wxDefaultDateTime,
                                         wxDefaultPosition, wxDefaultSize,
                                         wxDP_DROPDOWN | wxDP_SHOWCENTURY);
        datoLinje->Add(m_vaelger, wxSizerFlags().Border(wxRIGHT, gap));
    }
    else
    {
        m_tekst = new CTekstFelt(this, ID_DATO_TEKST, CFeltArt::Dato(), wxString(),
                                 wxDefaultPosition, wxSize(FromDIP(110), -1));
        datoLinje->Add(m_tekst, wxSizerFlags().Border(wxRIGHT, gap));
    }
    auto* sammenlign = new wxButton(this, ID_SAMMENLIGN, U("&Sammenlign"));
    // The default button answers Enter, so a typed date can be compared without the mouse.
    sammenlign->SetDefault();
    auto* vis = new wxButton(this, ID_VIS_UDSKRIFT, U("&Vis udskrift"));
    auto* udskriv = new wxButton(this, ID_UDSKRIV, U("&Udskriv"));
    datoLinje->Add(sammenlign, wxSizerFlags().Border(wxRIGHT, gap));
    datoLinje->AddStretchSpacer();
    datoLinje->Add(vis, wxSizerFlags().Border(wxRIGHT, gap));
    datoLinje->Add(udskriv);
    main->Add(datoLinje, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, gap));

    auto* sortering = new wxBoxSizer(wxHORIZONTAL);
    sortering->Add(new wxStaticText(this, wxID_ANY, U("Sortering af medarbejdere")),
                   wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    // wxRB_GROUP starts a new group and m_navn, created next without the flag, joins it. Another
    // radio button created between the two would join the group as well.
    m_cpr = new wxRadioButton(this, ID_CPR, U("CPR-nr."), wxDefaultPosition, wxDefaultSize,
                              wxRB_GROUP);
    m_navn = new wxRadioButton(this, ID_NAVN, U("Navn"));
    m_cpr->SetValue(true);
    sortering->Add(m_cpr, wxSizerFlags().Border(wxRIGHT, gap));
    sortering->Add(m_navn);
    main->Add(sortering, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, gap));

    main->Add(new wxStaticText(this, wxID_ANY, U("Resultat af sammenligning")),
              wxSizerFlags().Border(wxLEFT | wxRIGHT, gap));
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, wxSize(FromDIP(940), FromDIP(400)),
                             wxLC_REPORT);
    // Columns 4 and 5 are right-aligned, the others left-aligned. The positions must agree with
    // the order of kOverskrifter and with the seven widths in SetColumnWidths.
    for (std::size_t i = 0; i < sammenligning::kOverskrifter.size(); ++i)
        m_liste->AppendColumn(U(sammenligning::kOverskrifter[i]),
                              i == 4 || i == 5 ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT);
    main->Add(m_liste, wxSizerFlags(1).Expand().Border(wxALL, gap));
    SetSizer(main);
    // The columns must have been appended by now. m_raekker is still empty, so this call sets
    // widths without filling the list.
    SetColumnWidths();

    // The tab closes, not the main window.
    luk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
    sammenlign->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSammenlign(); });
    vis->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); });
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    // A new sort order is not applied to the rows at hand: the whole comparison runs again, so a
    // date that does not parse gives its message here too.
    for (wxRadioButton* radio : {m_cpr, m_navn})
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnSammenlign(); });
    // Skip passes the event on, so that the list control still does its own resizing work.
    m_liste->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        SetColumnWidths();
        e.Skip();
    });
}

void CSammenlignView::SetColumnWidths()
{
    // The text columns share what the fixed columns leave of the list's width, room kept
    // for a scroll bar: their texts wrap, so the columns fit the list.
    const int liste = m_liste->GetClientSize().GetWidth() -
                      wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_liste);
    // The 505 covers the fixed columns, 100 + 100 + 150 + 150 = 500, and 5 to spare. With 1000
    // pixels 495 are shared: 25 percent gives 123 and 37 percent gives 183 twice, 989 in all.
    // Below 905 the floor of 400 applies, and the columns can become wider than the list.
    const int tilraadighed = std::max(400, liste - 505);
    const int bred = tilraadighed * 37 / 100;
    const int bredder[] = {tilraadighed * 25 / 100, 100, 100, bred, 150, 150, bred};
    bool aendret = false;
    for (int i = 0; i < 7; ++i)
    {
        // The old width is compared before it is overwritten. A size event that changes no width
        // then leaves the list alone instead of refilling it.
        aendret = aendret || m_liste->GetColumnWidth(i) != bredder[i];
        m_liste->SetColumnWidth(i, bredder[i]);
    }
    // The texts wrap at the new widths.
    if (aendret && !m_raekker.empty())
        FillList();
}

void CSammenlignView::FillList()
{
    // A cell's text keeps clear of the column's edges.
    const int margen = FromDIP(12);
    std::array<int, 7> bredder{};
    for (int i = 0; i < 7; ++i)
        bredder[static_cast<std::size_t>(i)] = m_liste->GetColumnWidth(i) - margen;
    // Ombrudt measures with the list's own font through this function, so the line breaks follow
    // what the control will draw.
    const auto bredde = [this](const std::string& tekst) {
        return m_liste->GetTextExtent(U(tekst)).GetWidth();
    };
    // Freeze holds back repainting while the rows are replaced, and it must be paired with the
    // Thaw below.
    m_liste->Freeze();
    m_liste->DeleteAllItems();
    for (const sammenligning::Raekke& r : sammenligning::Ombrudt(m_raekker, bredder, bredde))
    {
        const long item = m_liste->InsertItem(m_liste->GetItemCount(), U(r[0]));
        for (int kol = 1; kol < 7; ++kol)
            m_liste->SetItem(item, kol, U(r[static_cast<std::size_t>(kol)]));
    }
    m_liste->Thaw();
}

void CSammenlignView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    const platform::CDateTime nyeste = sammenligning::NyesteDispdato(m_db, m_seNr);
    // An OLE date of 0 means that no run was found; the date field then keeps the content it was
    // created with.
    if (nyeste.GetOleDate() != 0)
    {
        if (m_vaelger != nullptr)
            m_vaelger->SetValue(ToWx(nyeste));
        else
            m_tekst->ChangeValue(U(SkaermDato(nyeste)));
    }
    if (m_vaelger != nullptr)
        m_vaelger->SetFocus();
    else
        m_tekst->SetFocus();
}

std::string CSammenlignView::GetTitle()
{
    // While m_seNr is set the title is built anew at each call. The stored title is returned as it
    // stands only when m_seNr is empty and a title was made before.
    if (m_title.empty() || !m_seNr.empty())
        m_title = sammenligning::Titel(m_db, m_seNr);
    return m_title;
}

std::optional<platform::CDateTime> CSammenlignView::ReadDate()
{
    if (m_vaelger != nullptr)
    {
        const platform::CDateTime dato = FromWx(m_vaelger->GetValue());
        if (dato.IsValid())
            return dato;
    }
    else
    {
        platform::CDateTime dato;
        // The text is parsed into dato, and any time of day is dropped before the date is
        // returned. A text that fails falls through to the message shared with the picker.
        if (feltkontrol::Dato(m_tekst, dato))
            return dato.DateOnly();
    }
    ui::Message("Fejl i dispositionsdato", ui::Buttons::Ok, ui::Icon::Warning, "");
    if (m_tekst != nullptr)
    {
        m_tekst->SetFocus();
        m_tekst->SelectAll();
    }
    return std::nullopt;
}

bool CSammenlignView::OnSammenlign()
{
    // List and rows are emptied before anything can fail, so a refused date or an empty result
    // leaves no old rows for a resize or GetRows to bring back.
    m_liste->DeleteAllItems();
    m_raekker.clear();
    const auto dato = ReadDate();
    if (!dato)
        return false;
    CAendringsliste liste(m_db, m_settings != nullptr ? *m_settings : kStandard);
    CAendringsLinjer linjer;
    // The radio button's state is passed as the sort choice: true for CPR number, false for name.
    liste.CompareRun(m_seNr, *dato, m_cpr->GetValue(), linjer);
    if (linjer.empty())
    {
        ui::Message("Der findes ingen lønperioder med den angivne dispositionsdato",
                    ui::Buttons::Ok, ui::Icon::Information, "Information");
        return false;
    }
    m_raekker = sammenligning::Raekker(linjer);
    FillList();
    return true;
}

void CSammenlignView::Print(bool preview)
{
    // The comparison is repeated so that the printout follows the date and sort order now chosen.
    // When it fails the user has already had a message, and nothing is printed.
    if (!OnSammenlign())
        return;
    const auto dato = ReadDate();
    if (!dato)
        return;
    const UdskriftSettings settings =
        m_settings != nullptr ? MakeUdskriftSettings(*m_settings) : UdskriftSettings{};
    // Date, company number and rows are captured by value, so a later comparison cannot change a
    // document already handed over. The database is captured as a bare pointer and must outlive
    // the document.
    const UdskriftDocument document = [db = m_db, seNr = m_seNr, d = *dato,
                                       rows = m_raekker](CUdskrift& u, int& page, int toOutput) {
        sammenligning::Udskriv(u, db, seNr, d, rows, page, toOutput);
    };
    PrintOrPreviewUdskrift(this, U("Check lønkørsel"), document, settings, false, preview);
}
