// The holiday dialogs that the data sheet's pages open, installed by a static initialiser:
// the program and the window tests link the ui library whole to keep it.

#include "employees/ui/FerieHandlinger.h"
#include "holiday/ui/CFerieDialoger.h"
#include "holiday/ui/CFerietillaegDlg.h"

namespace
{
const bool kInstalled = [] {
    feriehandlinger::Handlinger& h = feriehandlinger::Installed();
    h.periode = [](wxWindow* parent) -> std::optional<feriehandlinger::Periode> {
        feriehandlinger::Periode p;
        CFerietillaegPeriodeDlg dialog(&p.fraAar, &p.fraMd, &p.tilAar, &p.tilMd, parent);
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return p;
    };
    h.tillaeg = [](bool tillaegMode, const std::string& seNr, const std::string& cprNr,
                   const feriehandlinger::Periode& p, wxWindow* parent,
                   CLoenDatabase* database) -> std::optional<feriehandlinger::Ferietillaeg> {
        feriehandlinger::Ferietillaeg valg;
        CFerietillaegDlg dialog(tillaegMode, seNr, cprNr, &valg.grundlag, &valg.pct, &valg.aar,
                                p.fraAar, p.fraMd, p.tilAar, p.tilMd, parent, database);
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return valg;
    };
    h.intro = [](wxWindow* parent) {
        CFratraedelseFerieDlg dialog(parent);
        return dialog.ShowModal() == wxID_OK;
    };
    return true;
}();
} // namespace
