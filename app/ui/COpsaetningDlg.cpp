/*
 * Edits a handful of general options through check boxes that are found by id instead of through
 * member pointers. TransferDataToWindow reads the options, ticks the boxes and remembers what was
 * shown in m_vist. TransferDataFromWindow collects the boxes, lets the work views close if needed,
 * stores the options and finally saves the settings. Each step that fails returns false, which
 * keeps the dialog open and skips the steps after it.
 */
#include "app/ui/COpsaetningDlg.h"

#include "data/CSettingsExtraTabel.h"
#include "app/Opsaetning.h"
#include "data/ui/CDialogRegistry.h"
#include "app/ui/CLoenApp.h"
#include "data/ui/CommandIds.h"
#include "data/ui/WxText.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{

// The constant exists so that RegisterDialog runs during static initialisation. The lambda ignores
// the context it is given, since the dialog fetches settings and database from CLoenApp itself.
const bool kRegistered = RegisterDialog(
    IDD_OPSAETNING, [](const DialogCall&, const SkaermKontekst&) {
    COpsaetningDlg dlg;
    dlg.ShowModal();
});

} // namespace

COpsaetningDlg::COpsaetningDlg(wxWindow* parent) : CStdDialog(parent, "Opsætning")
{
    // The id is the only link between a box and its option, so a new box also needs a line in both
    // transfer methods.
    const auto add = [this](int id, const char* label) {
        auto* box = new wxCheckBox(this, id, U(label));
        Body()->Add(box, wxSizerFlags().Border(wxBOTTOM, FromDIP(6)));
    };
    add(ID_ADVAR_EFTER_DISP,
        "Advar hvis der foretages ændringer på lønafregningen efter dispositionsdatoen");
    add(ID_SPOERG_GEM, "Spørg om ændringer skal gemmes i Løn-vinduet");
    add(ID_OPGOER_PAA_EN_DATO,
        "Giv mulighed for at opgøre beløb på slutdato eller dispositionsdato alene.");
    auto* note = new wxStaticText(
        this, wxID_ANY,
        U("Som standard er ovenstående slået fra, sådan at forudlønnedes løn henregnes til "
          "startdatoens måned og bagudlønnedes løn henregnes til dispositionsdatoens måned."));
    note->Wrap(FromDIP(460));
    Body()->Add(note, wxSizerFlags().Border(wxLEFT | wxBOTTOM, FromDIP(20)));
    add(ID_PENS_AF_FRITVALG, "Beregn pension af optjening til Fritvalgs Lønkonto");
    add(ID_INGEN_DATOVAELGER, "Ingen datovælgere, benyt simpelt indtastningsfelt for datoer.");
    add(ID_TILBAGETRAEKNING_210_211,
        "Inkluder tilbagetrækning af bruttoferie (felterne 210 og 211) i eIndkomst-fil.\n"
        "Bruges kun når funktionær ophører i indefrysningsåret (1.9.2019 - 31.8.2020)");
    FinishLayout(wxOK);
}

wxCheckBox* COpsaetningDlg::Box(int id) const
{
    // The cast is unchecked and the callers use the result directly, so the id must belong to a
    // box the constructor added.
    return static_cast<wxCheckBox*>(FindWindow(id));
}

bool COpsaetningDlg::TransferDataToWindow()
{
    CLoenApp& app = CLoenApp::Get();
    CSettingsExtraTabel extra(app.GetDatabase());
    const opsaetning::Options o = opsaetning::ReadOptions(app.GetSettings(), extra);
    // Kept so that StoreOptions can compare the boxes on OK with what the user was shown.
    m_vist = o;
    Box(ID_ADVAR_EFTER_DISP)->SetValue(o.advarEfterDisp);
    Box(ID_OPGOER_PAA_EN_DATO)->SetValue(o.opgoerPaaEnDato);
    Box(ID_SPOERG_GEM)->SetValue(o.spoergGem);
    Box(ID_PENS_AF_FRITVALG)->SetValue(o.pensAfFritvalg);
    Box(ID_INGEN_DATOVAELGER)->SetValue(o.ingenDatovaelger);
    Box(ID_TILBAGETRAEKNING_210_211)->SetValue(o.tilbagetraekning210211);
    return true;
}

bool COpsaetningDlg::TransferDataFromWindow()
{
    opsaetning::Options o;
    o.advarEfterDisp = Box(ID_ADVAR_EFTER_DISP)->GetValue();
    o.opgoerPaaEnDato = Box(ID_OPGOER_PAA_EN_DATO)->GetValue();
    o.spoergGem = Box(ID_SPOERG_GEM)->GetValue();
    o.pensAfFritvalg = Box(ID_PENS_AF_FRITVALG)->GetValue();
    o.ingenDatovaelger = Box(ID_INGEN_DATOVAELGER)->GetValue();
    o.tilbagetraekning210211 = Box(ID_TILBAGETRAEKNING_210_211)->GetValue();

    CLoenApp& app = CLoenApp::Get();
    // The comparison must come before StoreOptions, while the settings still hold the old values.
    // Its two flags are separate: closeWorkViews decides whether views must close, settings
    // whether the file is written.
    const auto change = opsaetning::CompareOptions(app.GetSettings(), o);
    // The pay view must not go on with the old way of counting amounts or asking; one that
    // stays with its edits ("Annuller") keeps the dialog open and nothing stored.
    if (change.closeWorkViews && !app.CloseWorkViews())
        return false;
    CSettingsExtraTabel extra(app.GetDatabase());
    // A failure here returns before SaveSettings, so the settings file is not written.
    if (!opsaetning::StoreOptions(app.GetSettings(), extra, m_vist, o))
        return false;
    if (change.settings)
        app.SaveSettings();
    return true;
}
