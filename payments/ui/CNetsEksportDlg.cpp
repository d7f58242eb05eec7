/*
 * Gathers payments to Nets for a range of dates and a set of companies, and writes them to a file
 * or prints them as a list; a second dialog explains a receipt file from Nets. The constructor
 * fills the supplier box and the company list once, alongside vectors that share their row
 * numbers. Both the file and the list start in Build, which reads the dates and choices from the
 * screen and hands them to SamlNetsLeverance. An empty result from Build ends the run.
 */
#include "payments/ui/CNetsEksportDlg.h"

#include "data/FilBesked.h"
#include "data/SkriveFejl.h"
#include "data/ui/CFeltKontrol.h"

#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/Numre.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/GemFilDialog.h"
#include "data/ui/WxDato.h"
#include "data/ui/WxText.h"
#include "companies/CFirmaListe.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"
#include "data/ui/ListeKolonner.h"
#include "payments/NetsKvittering.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "print/CUdskrift.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;

namespace
{

// The dialog is constructed before the check because HasSupplier looks at the suppliers the
// constructor has read. Without one the user gets its message and the dialog is never shown.
const bool kRegistered = RegisterDialog(
    CNetsEksportDlg::IDD, [](const DialogCall&, const SkaermKontekst& kontekst) {
    CNetsEksportDlg dlg(kontekst.db, kontekst.settings);
    if (dlg.HasSupplier())
        dlg.ShowModal();
});

} // namespace

// Creates the controls, binds the buttons and reads the companies last, when the box and the list
// exist to receive them. The companies are not read again while the dialog is open.
CNetsEksportDlg::CNetsEksportDlg(CLoenDatabase* db, const CSettings& settings, wxWindow* parent)
    : CStdDialog(parent, "Eksport til Nets"), m_db(db), m_settings(settings)
{
    (void)kRegistered;
    const int gap = FromDIP(6);
    // Wrapping at a fixed width keeps the long help texts from stretching the dialog to the length
    // of one line.
    const auto tekst = [&](const char* t) {
        auto* s = new wxStaticText(this, wxID_ANY, U(t));
        s->Wrap(FromDIP(560));
        Body()->Add(s, wxSizerFlags().Border(wxBOTTOM, gap));
    };
    tekst("Nets-overførsel af løn og pension skal kun foretages hvis normal overførsel via "
          "netbank ikke bruges.");
    tekst("Her vælges hvilke udbetalingsdage og virksomheder, der skal med i Nets-overførslen. "
          "Til slut vælges 'Dan fil til Nets' nederst for at danne overførselsfilen.");
    tekst("Herunder vælges hvilke udbetalingsdage (dispositionsdatoer), der skal medtages i "
          "overførslen.");

    // Read once for the life of the dialog. It decides both which pair of date controls is visible
    // and which pair ReadDate reads, and the two must agree.
    m_vaelgere = CSettingsExtraTabel(db).UseDatePickers();
    // Both ends of the range start at today, so an untouched dialog covers one day.
    const platform::CDateTime idag = platform::clock::Today();
    auto* datoer = new wxBoxSizer(wxHORIZONTAL);
    datoer->Add(new wxStaticText(this, wxID_ANY, U("Inkluder udbetalingsdage fra og med")),
                wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    m_fra = new CDatoVaelger(this, ID_FRA, ToWx(idag));
    m_fraTekst = new CTekstFelt(this, ID_FRA_TEKST, CFeltArt::Dato(), U(SkaermDato(idag)));
    datoer->Add(m_fra, wxSizerFlags().CenterVertical());
    datoer->Add(m_fraTekst, wxSizerFlags().CenterVertical());
    datoer->Add(new wxStaticText(this, wxID_ANY, U("til og med")),
                wxSizerFlags().CenterVertical().Border(wxLEFT | wxRIGHT, gap));
    m_til = new CDatoVaelger(this, ID_TIL, ToWx(idag));
    m_tilTekst = new CTekstFelt(this, ID_TIL_TEKST, CFeltArt::Dato(), U(SkaermDato(idag)));
    datoer->Add(m_til, wxSizerFlags().CenterVertical());
    datoer->Add(m_tilTekst, wxSizerFlags().CenterVertical());
    // Both pairs are always created and one is hidden, so all four pointers are valid whichever
    // way the dates are entered.
    for (wxWindow* w : {static_cast<wxWindow*>(m_fra), static_cast<wxWindow*>(m_til)})
        w->Show(m_vaelgere);
    for (wxWindow* w : {static_cast<wxWindow*>(m_fraTekst), static_cast<wxWindow*>(m_tilTekst)})
        w->Show(!m_vaelgere);
    Body()->Add(datoer, wxSizerFlags().Border(wxBOTTOM, gap));

    Body()->Add(new wxStaticText(this, wxID_ANY, U("Dataleverandør")));
    m_leverandoer = new wxChoice(this, ID_LEVERANDOER);
    Body()->Add(m_leverandoer, wxSizerFlags().Expand().Border(wxBOTTOM, gap));

    Body()->Add(new wxStaticText(this, wxID_ANY, U("Virksomheder, der skal med i overførslen")));
    auto* midte = new wxBoxSizer(wxHORIZONTAL);
    m_firmaer = new wxListCtrl(this, ID_FIRMAER, wxDefaultPosition, FromDIP(wxSize(320, 160)),
                               wxLC_REPORT);
    // The order gives the image numbers: 0 is the tick for an included company, 1 the cross for an
    // excluded one. The insertion below and MarkSelected use these numbers directly.
    auto* billeder = new wxImageList(16, 16, true, 2);
    billeder->Add(wxArtProvider::GetBitmap(wxART_TICK_MARK, wxART_LIST, wxSize(16, 16)));
    billeder->Add(wxArtProvider::GetBitmap(wxART_CROSS_MARK, wxART_LIST, wxSize(16, 16)));
    // AssignImageList hands the image list over to the control, which deletes it; it must not be
    // deleted here as well.
    m_firmaer->AssignImageList(billeder, wxIMAGE_LIST_SMALL);
    m_firmaer->AppendColumn(U("SE-nr."), wxLIST_FORMAT_LEFT, FromDIP(100));
    m_firmaer->AppendColumn(U("Navn"), wxLIST_FORMAT_LEFT, FromDIP(210));
    midte->Add(m_firmaer, wxSizerFlags(1).Expand());
    auto* knapper = new wxBoxSizer(wxVERTICAL);
    auto* inkluder = new wxButton(this, ID_INKLUDER, U("&Inkluder virksomhed"));
    auto* ekskluder = new wxButton(this, ID_EKSKLUDER, U("&Ekskluder virksomhed"));
    auto* alle = new wxButton(this, ID_ALLE, U("&Vælg / fravælg alle"));
    for (wxButton* b : {inkluder, ekskluder, alle})
        knapper->Add(b, wxSizerFlags().Expand().Border(wxBOTTOM, gap / 2));
    midte->Add(knapper, wxSizerFlags().Border(wxLEFT, gap));
    Body()->Add(midte, wxSizerFlags(1).Expand().Border(wxBOTTOM, gap));

    m_pension = new wxCheckBox(this, ID_PENSION, U("Medtag pension i overførslen"));
    m_penSam = new wxCheckBox(this, ID_PENSAM, U("Indberet til PenSam (kun pension)"));
    m_pka = new wxCheckBox(this, ID_PKA, U("Indberet til PKA (kun pension)"));
    m_pensionDanmark =
        new wxCheckBox(this, ID_PENSIONDANMARK, U("Indberet til PensionDanmark (kun pension)"));
    for (wxCheckBox* c : {m_pension, m_penSam, m_pka, m_pensionDanmark})
        Body()->Add(c, wxSizerFlags().Border(wxBOTTOM, gap / 2));
    auto* handling = new wxBoxSizer(wxHORIZONTAL);
    auto* danFil = new wxButton(this, ID_DAN_FIL, U("&Dan fil til Nets..."));
    auto* kvittering = new wxButton(this, ID_KVITTERING, U("&Aflæs kvittering..."));
    auto* udskriv = new wxButton(this, ID_UDSKRIV, U("&Udskriv..."));
    for (wxButton* b : {danFil, kvittering, udskriv})
        handling->Add(b, wxSizerFlags().Border(wxRIGHT, gap));
    Body()->Add(handling);
    FinishLayout(wxOK, "&Luk vindue");

    inkluder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MarkSelected(true); });
    ekskluder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MarkSelected(false); });
    // Changes which rows are selected, not which companies are included; the include and exclude
    // buttons then act on the selection. With 3 of 5 rows selected the first press selects all 5,
    // and the next press clears them.
    alle->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const bool alleValgt = m_firmaer->GetSelectedItemCount() == m_firmaer->GetItemCount();
        // The last argument names the state bits to change and the one before it their new values,
        // so 0 clears both selection and focus.
        for (long i = 0; i < m_firmaer->GetItemCount(); ++i)
            m_firmaer->SetItemState(i, alleValgt ? 0 : wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                    wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    });
    danFil->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDanFil(); });
    kvittering->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAflaesKvittering(); });
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PrintList(); });

    // The active companies: suppliers in the box, participants in the list, all included.
    CVirksomhedsdataTabel tabel(db);
    for (const FirmaRaekke& raekke : CFirmaListe(db).Hent(1))
    {
        // A fresh record for each company keeps values from the previous one out. A company whose
        // row cannot be read is left out of both the box and the list.
        CFirmaData f;
        if (!tabel.ReadBySeNr(raekke.seNr, &f))
            continue;
        // The two tests are independent, so one company can be both a supplier in the box and a
        // participant in the list.
        if (f.pbsdata)
        {
            // The vector and the box grow together, which lets Build use the selected position as
            // an index into m_leverandoerer.
            m_leverandoerer.push_back(f.se_nr);
            m_leverandoer->Append(U(numre::FormatSeNr(f.se_nr) + "  " + f.navn));
        }
        if (f.pbs)
        {
            // Inserting at the current count appends the row, and the returned number is needed to
            // fill its second column. Row i, m_firmaSe[i] and m_med[i] describe the same company,
            // so the list must not be sorted or have rows removed on its own.
            const long i = m_firmaer->InsertItem(m_firmaer->GetItemCount(),
                                                 U(numre::FormatSeNr(f.se_nr)), 0);
            m_firmaer->SetItem(i, 1, U(f.navn));
            m_firmaSe.push_back(f.se_nr);
            m_med.push_back(true);
        }
    }
    TilpasKolonner(*m_firmaer);
    // With a supplier present one is chosen from the start; an empty box has no row 0 to select.
    if (m_leverandoer->GetCount() > 0)
        m_leverandoer->SetSelection(0);
}

// Shows the message itself when there is no supplier, so the caller only has to leave the dialog
// closed.
bool CNetsEksportDlg::HasSupplier() const
{
    if (!m_leverandoerer.empty())
        return true;
    ui::Message("Der skal være mindst en virksomhed i systemet, der er dataleverandør til Nets. "
                "Ellers kan en overførsel ikke foretages. Vælg en virksomhed og angiv den som "
                "'Nets Dataleverandør' i vinduet 'Firma oplysninger' (knappen 'Firma' i "
                "hovedmenuen).",
                ui::Buttons::Ok, ui::Icon::Warning, "Advarsel");
    return false;
}

// Sets the mark and its picture together so that the list shows what Build will use. With rows 0
// and 2 of three selected, excluding turns m_med from true, true, true into false, true, false.
// The selection stays as it was.
void CNetsEksportDlg::MarkSelected(bool included)
{
    for (long i = 0; i < m_firmaer->GetItemCount(); ++i)
        if (m_firmaer->GetItemState(i, wxLIST_STATE_SELECTED) != 0)
        {
            m_med[i] = included;
            m_firmaer->SetItemImage(i, included ? 0 : 1);
        }
}

// Reads the from date or the to date from the visible pair of controls. When it cannot be read,
// the user has been told and the field has focus before the empty result returns, so callers give
// no message of their own.
std::optional<platform::CDateTime> CNetsEksportDlg::ReadDate(bool fra)
{
    if (m_vaelgere)
    {
        const wxDateTime d = (fra ? m_fra : m_til)->GetValue();
        if (d.IsValid())
            return FromWx(d);
    }
    else
    {
        platform::CDateTime d;
        if (feltkontrol::Dato((fra ? m_fraTekst : m_tilTekst), d))
            return d;
    }
    ui::Message(fra ? "Fejl i fra-dato" : "Fejl i til-dato", ui::Buttons::Ok,
                ui::Icon::Warning, "");
    // The casts give the conditional expression one common type, as the pickers and the text
    // fields are different classes.
    wxWindow* felt = m_vaelgere ? static_cast<wxWindow*>(fra ? m_fra : m_til)
                                : static_cast<wxWindow*>(fra ? m_fraTekst : m_tilTekst);
    felt->SetFocus();
    // With the whole text selected, the next key typed replaces the rejected date.
    if (!m_vaelgere)
        (fra ? m_fraTekst : m_tilTekst)->SelectAll();
    return std::nullopt;
}

// Turns the screen into a NetsValg and gathers the delivery. ikkeDannet is passed through so that
// the file and the list can each supply their own text. The to date is read only after a valid
// from date, so at most one date error is shown per attempt.
std::optional<NetsLeverance> CNetsEksportDlg::Build(const std::string& ikkeDannet)
{
    const auto fra = ReadDate(true);
    if (!fra)
        return std::nullopt;
    const auto til = ReadDate(false);
    if (!til)
        return std::nullopt;
    NetsValg valg;
    valg.fra = *fra;
    valg.til = *til;
    // GetSelection gives -1 when nothing is chosen, which must not be used as an index.
    const int lev = m_leverandoer->GetSelection();
    valg.leverandoer = lev >= 0 ? m_leverandoerer[lev] : std::string();
    // Goes by the include marks in m_med; which rows happen to be selected in the list plays no
    // part.
    for (std::size_t i = 0; i < m_firmaSe.size(); ++i)
        if (m_med[i])
            valg.firmaer.insert(m_firmaSe[i]);
    valg.medPension = m_pension->GetValue();
    valg.penSam = m_penSam->GetValue();
    valg.pka = m_pka->GetValue();
    valg.pensionDanmark = m_pensionDanmark->GetValue();

    return SamlNetsLeverance(m_db, valg, ikkeDannet);
}

void CNetsEksportDlg::OnDanFil()
{
    const auto ud = Build(kIngenFil);
    // The test for an empty result comes first, as ud may only be dereferenced when Build
    // succeeded. Passed dates are put to the user before the file name is asked for, so a refusal
    // ends the run without a file dialog.
    if (!ud || !GodkendPasseredeDatoer(ud->betalinger, platform::clock::Today()))
        return;
    if (const auto path = AskSaveFile(this, {.titel = "Gem filen til Nets som",
                                             .forslag = "Nets.txt",
                                             .filter = "Alle filer (*.*)|*.*",
                                             .art = "nets"}))
        WriteTo(*ud, path->string());
}

// The content was built in full beforehand, so only the writing can fail here. SkrivFil returns a
// text on failure, and that is shown alone; employees left out are mentioned only once the file
// exists.
void CNetsEksportDlg::WriteTo(const NetsLeverance& leverance, const std::string& path)
{
    if (const auto fejl = skrivefejl::SkrivFil(path, leverance.fil,
                                               "Der opstod en fejl ved dannelse af filen!"))
        ui::Message(*fejl, ui::Buttons::Ok, ui::Icon::Warning);
    else if (!leverance.ikkeMed.empty())
        ui::Message("Filen er dannet, men ikke med alle medarbejdere." + leverance.ikkeMed,
                    ui::Buttons::Ok, ui::Icon::Warning, "Advarsel!");
    else
        ui::Message("Filen er dannet!", ui::Buttons::Ok, ui::Icon::Warning);
}

void CNetsEksportDlg::OnAflaesKvittering()
{
    wxFileDialog dlg(this, U("Aflæs kvittering"), wxString(), wxString(), U("Alle filer|*"),
                     wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Cancelling leaves the Nets dialog as it was. Otherwise the receipt dialog gets the path and
    // reads the file in its constructor.
    if (dlg.ShowModal() != wxID_OK)
        return;
    CNetsKvitteringDlg kvittering(dlg.GetPath().utf8_string());
    kvittering.ShowModal();
}

// Uses the same choices as the file but does not ask for approval of passed dates. A list that
// lacks employees is still printed, after a warning.
void CNetsEksportDlg::PrintList()
{
    const auto ud = Build(kIngenNetsListe);
    if (!ud)
        return;
    if (!ud->ikkeMed.empty())
        ui::Message("Listen er ikke med alle medarbejdere." + ud->ikkeMed, ui::Buttons::Ok,
                    ui::Icon::Warning, "Advarsel!");
    // The rows and the total are copied into the lambda, so the drawing does not depend on ud,
    // which belongs to this call.
    const UdskriftDocument document = [liste = ud->liste,
                                       total = ud->listeTotal](CUdskrift& u, int& page,
                                                               int toOutput) {
        u.SelectLargeFont();
        u.PrintLine("Indberetning til Nets", page, toOutput);
        u.LineFeed(1, page);
        u.SelectNormalFont();
        // The stops are measured from sample texts in the current font, so the normal font has to
        // be selected first; widths from the large heading font would push the columns apart.
        const int t1 = u.GetTextWidth("11 22 33 44   ");
        const int t2 = t1 + u.GetTextWidth("11 22 33-4455   ");
        // The name column gets 30 percent of the width left after the two number columns. With a
        // printable width of 1000 and t2 at 400, t3 becomes 400 + 180 = 580.
        const int t3 = t2 + static_cast<int>(0.3 * (u.GetPrintableWidth() - t2));
        const int t4 = t3 + u.GetTextWidth("31.12   ");
        u.SetTabStops({t1, t2, t3, t4});
        u.PrintLine("SE-nr\tCPR-nr\tNavn\tDisp.dato\tType\tBeløb", page, toOutput);
        u.PrintRule(page, toOutput);
        for (const auto& linje : liste)
            u.PrintLine(linje, page, toOutput);
        u.PrintRule(page, toOutput);
        CBeloebFormat f;
        // Five tabs, as many as in the heading line, bring the total to the amount column.
        u.PrintLine("Ialt\t\t\t\t\t" + f.Format(total), page, toOutput);
        u.ReleaseFonts();
    };
    PrintUdskrift(this, U("Nets-indberetning"), document, MakeUdskriftSettings(m_settings), false);
}

CNetsKvitteringDlg::CNetsKvitteringDlg(const std::string& path, wxWindow* parent)
    : CStdDialog(parent, "Kvittering fra Nets")
{
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Kvittering fra Nets")));
    // A file that cannot be read is treated as having no content, so the dialog opens in that case
    // too and shows what ForklarNetsKvittering makes of it.
    const std::string bytes = platform::file::ReadAll(path).value_or("");
    m_tekst = new CTekstFelt(this, ID_TEKST, CFeltArt::Tekst(), U(ForklarNetsKvittering(bytes)),
                             wxDefaultPosition, FromDIP(wxSize(520, 360)),
                             wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    Body()->Add(m_tekst, wxSizerFlags(1).Expand());
    FinishLayout(wxOK, "&Luk vindue");
}

std::string CNetsKvitteringDlg::GetText() const
{
    return m_tekst->GetValue().utf8_string();
}
