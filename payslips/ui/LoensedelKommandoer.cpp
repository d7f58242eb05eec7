// The employee list's payslip commands and "&Årstotaler", installed into the list.

#include "data/CSettings.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/GemFilDialog.h"
#include "employees/ui/AnsatKommandoer.h"
#include "payslips/CLoensedelKoersel.h"
#include "payslips/CMailLoensedler.h"
#include "payslips/ui/CEksportLoenafregningerDlg.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include <wx/utils.h>

namespace
{

// Each command builds its own run from the selection it is given, so no run state carries over
// from one command to the next. The country list is passed by address and must outlive the run.
CLoensedelKoersel MakeKoersel(const AnsatValg& v)
{
    const SkaermKontekst& k = v.kontekst;
    return {k.db, k.settings, &k.switchboard.GetLandeListe(), v.seNr, v.cprNumre, v.flereValgt};
}

/// The save-as dialog of the text exports; "" when cancelled.
std::string AskTextFile(wxWindow* parent)
{
    const auto path = AskSaveFile(parent, {.titel = "Gem lønsedlerne som tekstfil",
                                           .forslag = "Lønsedler.txt",
                                           .endelse = ".txt",
                                           .filter = "Tekstfil (*.txt)|*.txt|Alle filer "
                                                     "(*.*)|*.*"});
    // A cancelled dialog becomes an empty string, which the export commands test before they start
    // a run.
    return path ? path->string() : std::string();
}

/// The period of dialog 148; false when cancelled.
bool AskPeriod(bool eksport, const AnsatValg& v, platform::CDateTime& fra,
               platform::CDateTime& til)
{
    // The dialog holds references to fra and til and fills them on OK, so callers use the two
    // dates only after true.
    CEksportLoenafregningerDlg dlg(fra, til, eksport, v.kontekst.db, v.parent);
    return dlg.ShowModal() == wxID_OK;
}

// The && chain turns the installation into one static initialiser. It runs from the top and stops
// at the first SetAnsatKommando that returns false, which would leave the commands after it
// uninstalled.
[[maybe_unused]] const bool kInstalled =
    SetAnsatKommando(AnsatKommando::UdskrivNye,
                        [](const AnsatValg& v)
                        {
                            // A named local, because the preparation and the page callback must
                            // work on the same run.
                            CLoensedelKoersel run = MakeKoersel(v);
                            if (!run.ForberedUdskrift())
                                return;
                            // The callback refers to run instead of copying it, so run must stay
                            // alive for as long as pages can be requested.
                            PrintUdskriftPaaDevice(
                                v.parent, wxString::FromUTF8("Lønafregninger"),
                                [&run](IUdskriftDevice& dc, int& page, int toOutput)
                                { run.Udskriv(&dc, true, page, toOutput); },
                                MakeUdskriftSettings(v.kontekst.settings));
                        })
    && SetAnsatKommando(AnsatKommando::EksporterNye,
                        [](const AnsatValg& v)
                        {
                            // The file name is asked for first; on cancel no run is built.
                            const std::string path = AskTextFile(v.parent);
                            if (!path.empty())
                                MakeKoersel(v).EksporterNye(path);
                        })
    && SetAnsatKommando(AnsatKommando::EksporterPeriode,
                        [](const AnsatValg& v)
                        {
                            platform::CDateTime fra;
                            platform::CDateTime til;
                            // The period comes before the file name, and cancelling either dialog
                            // ends the command with nothing exported. The argument true selects
                            // the export texts of the dialog.
                            if (!AskPeriod(true, v, fra, til))
                                return;
                            const std::string path = AskTextFile(v.parent);
                            if (!path.empty())
                                MakeKoersel(v).EksporterPeriode(path, fra, til);
                        })
    && SetAnsatKommando(AnsatKommando::MailNye,
                        [](const AnsatValg& v)
                        {
                            const SkaermKontekst& k = v.kontekst;
                            // One mailer serves the whole run: MailNye calls back with the keys of
                            // a payslip and gets the result of SendLoensedel in return.
                            CMailLoensedler mailer(k.db, k.settings,
                                                   &k.switchboard.GetLandeListe());
                            // The busy cursor lasts until the end of the lambda, thus through the
                            // whole mailing.
                            wxBusyCursor busy;
                            MakeKoersel(v).MailNye(
                                [&](const std::string& se, const std::string& cpr,
                                    const platform::CDateTime& slut, const std::string& kode)
                                { return mailer.SendLoensedel(se, cpr, slut, kode); });
                        })
    && SetAnsatKommando(AnsatKommando::GemPdfNye,
                        [](const AnsatValg& v)
                        {
                            wxBusyCursor busy;
                            MakeKoersel(v).GemPdfNye();
                        })
    && SetAnsatKommando(AnsatKommando::GemPdfPeriode,
                        [](const AnsatValg& v)
                        {
                            platform::CDateTime fra;
                            platform::CDateTime til;
                            // The argument false selects the PDF texts of the shared period
                            // dialog.
                            if (!AskPeriod(false, v, fra, til))
                                return;
                            // Created only after the dialog has closed, so the user does not pick
                            // dates under a busy cursor.
                            wxBusyCursor busy;
                            MakeKoersel(v).GemPdfPeriode(fra, til);
                        });

} // namespace
