/*
 * Builds and runs a modal dialog that shows where the program's files lie and starts maintenance
 * of the database. The constructor makes the controls and binds them, TransferDataToWindow fills
 * in the paths and the cut-off date, and the button handlers hand the values in m_kontekst on to
 * the functions that do the work. The database pointer may be null: compaction, repair and
 * deletion are then greyed out, and their handlers test it again. A static initialiser registers
 * the dialog under its number, with a runner that fills the context from the screen that starts
 * it.
 */
#include "data/ui/CDatafilerDlg.h"

#include "data/ui/CFeltKontrol.h"
#include "data/ui/CDatoVaelger.h"

#include "data/Maker.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/WxDato.h"
#include "data/CSletLoensedler.h"
#include "data/Datafiler.h"
#include "data/CSettings.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"

#include <string>
#include <utility>
#include <wx/button.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

/// Width of the explaining texts, so that the dialog fits a 1024x768 screen.
constexpr int kTekstBredde = 640;

// Takes UTF-8 text. wrapWidth is in device-independent pixels, scaled by the parent's DPI before
// wrapping; 0 leaves the text unwrapped, as for the short field labels.
wxStaticText* Label(wxWindow* parent, const std::string& text, int wrapWidth = 0)
{
    auto* label = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text));
    if (wrapWidth > 0)
        label->Wrap(parent->FromDIP(wrapWidth));
    return label;
}

} // namespace

// The controls are made in the order they are shown, because wx takes the tab order from the order
// of creation.
CDatafilerDlg::CDatafilerDlg(DatafilerKontekst kontekst, wxWindow* parent)
    : CStdDialog(parent, "Datafiler"), m_kontekst(std::move(kontekst))
{
    const int gap = FromDIP(6);
    wxBoxSizer* body = Body();

    m_programMappe = AddPath("Programkatalog", ID_PROGRAMMAPPE);
    auto* mappeKnapper = new wxBoxSizer(wxHORIZONTAL);
    auto* gaaTilMappe = new wxButton(this, ID_GAA_TIL_MAPPE, wxString::FromUTF8("Gå til mappe..."));
    auto* visInstallationer = new wxButton(
        this, ID_VIS_INSTALLATIONER,
        wxString::FromUTF8("Vis andre Mirvandtal-installationer på maskinen eller netværket..."));
    mappeKnapper->Add(gaaTilMappe, wxSizerFlags().Border(wxRIGHT, gap));
    mappeKnapper->Add(visInstallationer);
    body->Add(mappeKnapper, wxSizerFlags().Border(wxBOTTOM, gap));
    m_database = AddPath("Access database", ID_DATABASE);
    m_settings = AddPath("Fil med indstillinger", ID_SETTINGS);
    body->Add(Label(this,
                    std::string("Se vejledningen på ") + maker::kWebAddress
                        + "/Flytning-af-Mirvandtal.pdf for nærmere forklaring af hvor "
                          "datafilerne kan gemme sig.",
                    kTekstBredde),
              wxSizerFlags().Border(wxBOTTOM, 2 * gap));

    auto* vedligehold = new wxStaticBoxSizer(
        wxVERTICAL, this,
        wxString::FromUTF8("Værktøjer til vedligeholdelse af databasen (loendb.mdb)"));
    // The texts and buttons of a group have the static box as parent, not the dialog, as wx
    // expects for controls laid out by a wxStaticBoxSizer.
    for (const char* text :
         {"Komprimer database kan med fordel bruges når databasen vokser sig stor. Jo flere data "
          "der puttes i databasen, jo mere fragmenteret bliver den, og det nedsætter hastigheden.",
          "Det er en god idé at tage backup inden databasen komprimeres eller repareres.",
          "Alle andre brugere skal være ude af Mirvandtal når funktionerne benyttes."})
        vedligehold->Add(Label(vedligehold->GetStaticBox(), text, kTekstBredde),
                         wxSizerFlags().Border(wxALL, gap / 2));
    auto* dbKnapper = new wxBoxSizer(wxHORIZONTAL);
    auto* komprimer = new wxButton(vedligehold->GetStaticBox(), ID_KOMPRIMER,
                                   wxString::FromUTF8("Komprimer database..."));
    auto* reparer = new wxButton(vedligehold->GetStaticBox(), ID_REPARER,
                                 wxString::FromUTF8("Reparer database..."));
    dbKnapper->Add(komprimer, wxSizerFlags().Border(wxRIGHT, gap));
    dbKnapper->Add(reparer);
    vedligehold->Add(dbKnapper, wxSizerFlags().Border(wxALL, gap / 2));
    body->Add(vedligehold, wxSizerFlags().Expand().Border(wxBOTTOM, gap));

    auto* oprydning = new wxStaticBoxSizer(
        wxVERTICAL, this, wxString::FromUTF8("Oprydning i databasen / GDPR (persondataforordning)"));
    wxWindow* box = oprydning->GetStaticBox();
    for (const char* text :
         {"Iføgle regnskabsloven har man pligt til at opbevare regnskabsmateriale (lønsedler) i 5 "
          "år og 6 måneder (vistnok).",
          "Denne funktion sletter alle lønsedler i hele systemet, hvor slutdatoen er tidligere end "
          "den angivne skæringsdato. Medarbejdernes seneste lønseddel slettes ikke."})
        oprydning->Add(Label(box, text, kTekstBredde), wxSizerFlags().Border(wxALL, gap / 2));
    auto* datoLinje = new wxBoxSizer(wxHORIZONTAL);
    datoLinje->Add(Label(box, "Skæringsdato"), wxSizerFlags().Center().Border(wxRIGHT, gap));
    // Must come after its label in datoLinje: no name is set on the field, so its messages take
    // the label laid out before it, here "Skæringsdato". It starts empty and gets its date in
    // TransferDataToWindow.
    m_skaeringsdato = new CDatoVaelger(box, ID_SKAERINGSDATO);
    datoLinje->Add(m_skaeringsdato, wxSizerFlags().Center().Border(wxRIGHT, gap));
    auto* slet = new wxButton(box, ID_SLET, wxString::FromUTF8("Slet..."));
    datoLinje->Add(slet, wxSizerFlags().Center());
    oprydning->Add(datoLinje, wxSizerFlags().Border(wxALL, gap / 2));
    body->Add(oprydning, wxSizerFlags().Expand());

    FinishLayout(wxOK, "&Luk vinduet");

    gaaTilMappe->Bind(wxEVT_BUTTON, &CDatafilerDlg::OnOpenFolder, this);
    visInstallationer->Bind(wxEVT_BUTTON, &CDatafilerDlg::OnShowInstallations, this);
    komprimer->Bind(wxEVT_BUTTON, &CDatafilerDlg::OnCompact, this);
    reparer->Bind(wxEVT_BUTTON, &CDatafilerDlg::OnRepair, this);
    slet->Bind(wxEVT_BUTTON, &CDatafilerDlg::OnDeleteLoensedler, this);
    // Only the three buttons that need an open database are listed; the folder and the search for
    // installations work without one.
    for (wxButton* button : {komprimer, reparer, slet})
        button->Bind(wxEVT_UPDATE_UI,
                     [this](wxUpdateUIEvent& e) { e.Enable(m_kontekst.database != nullptr); });
}

// Adds a label and a read-only field below what Body() already holds, so the order of the calls is
// the order on screen. The dialog owns the returned field. Being read-only, it counts as valid
// whatever path it shows, so the check of its kind never refuses it.
wxTextCtrl* CDatafilerDlg::AddPath(const char* label, int id)
{
    Body()->Add(Label(this, label));
    auto* edit = new CTekstFelt(this, id, CFeltArt::Tekst(), wxEmptyString, wxDefaultPosition,
                                wxSize(FromDIP(kTekstBredde), -1), wxTE_READONLY);
    Body()->Add(edit, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(6)));
    return edit;
}

// wx calls this when the dialog is initialised, after the constructor has made the fields.
// ChangeValue sets the paths without sending text events.
bool CDatafilerDlg::TransferDataToWindow()
{
    const datafiler::Stier stier = datafiler::GetStier(m_kontekst.programMappe);
    m_programMappe->ChangeValue(wxString::FromUTF8(stier.mappe));
    m_database->ChangeValue(wxString::FromUTF8(stier.database));
    m_settings->ChangeValue(wxString::FromUTF8(stier.settings));
    // Puts the default date, reckoned from today, over whatever the field held.
    m_skaeringsdato->SetValue(
        ToWx(datafiler::StandardSkaeringsdato(platform::clock::Today())));
    return true;
}

void CDatafilerDlg::OnOpenFolder(wxCommandEvent&)
{
    datafiler::AabnMappe(m_kontekst.programMappe);
}

void CDatafilerDlg::OnShowInstallations(wxCommandEvent&)
{
    // Calling an empty std::function throws, so a context without this callback makes the button
    // do nothing.
    if (m_kontekst.showInstallations)
        m_kontekst.showInstallations();
}

void CDatafilerDlg::OnCompact(wxCommandEvent&)
{
    // The greying follows from UI update events, so the pointer is tested here too before it is
    // dereferenced.
    if (m_kontekst.database)
        datafiler::Komprimer(*m_kontekst.database, m_kontekst.programMappe, m_kontekst.password);
}

void CDatafilerDlg::OnRepair(wxCommandEvent&)
{
    if (m_kontekst.database)
        datafiler::Reparer(*m_kontekst.database, m_kontekst.programMappe, m_kontekst.password);
}

void CDatafilerDlg::OnDeleteLoensedler(wxCommandEvent&)
{
    // GetValue is invalid for an empty field as well as for text such as "31-02-2026". The field's
    // own check lets an empty text pass, so this test is what keeps a deletion from starting
    // without a cut-off date.
    if (!m_skaeringsdato->GetValue().IsValid())
    {
        platform::ui::Message("Fejl i dato");
        m_skaeringsdato->SetFocus();
        return;
    }
    if (m_kontekst.database)
        CSletLoensedler(m_kontekst.database)
            .Run(FromWx(m_skaeringsdato->GetValue()), m_kontekst.closeWorkViews);
}

// The dialog works on its own copy of kontekst, and the call returns only when the dialog has
// closed.
void ShowDatafilerDlg(const DatafilerKontekst& kontekst)
{
    CDatafilerDlg dlg(kontekst);
    dlg.ShowModal();
}

namespace
{

// The initialiser is run for its side effect. The outer lambda captures nothing, which lets it
// convert to the plain function pointer DialogRunner.
const bool kRegistered =
    RegisterDialog(CDatafilerDlg::IDD, [](const DialogCall&, const SkaermKontekst& skaerm) {
        DatafilerKontekst kontekst;
        // programMappe must end in '/': a folder "/opt/loen" is passed on as "/opt/loen/".
        kontekst.programMappe = platform::ProgramFolder().string() + "/";
        kontekst.database = skaerm.db;
        kontekst.password = skaerm.settings.sDbKodeord;
        // Both callbacks hold skaerm by reference, so they may be called only while this runner is
        // active. ShowDatafilerDlg blocks until the dialog closes, which keeps to that.
        kontekst.closeWorkViews = [&skaerm] { return skaerm.switchboard.CloseWorkViews(); };
        // Goes through the registry, so the search opens on top of this dialog, and an
        // unregistered number gives the user a message instead.
        kontekst.showInstallations = [&skaerm] {
            RunDialog(CDatafilerDlg::IDD_FIND_INSTALLATION, skaerm);
        };
        ShowDatafilerDlg(kontekst);
    });

} // namespace
