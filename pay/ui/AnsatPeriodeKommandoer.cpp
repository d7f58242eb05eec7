// The employee list's period and year-total commands, carried out by the period control,
// dialog 208 and dialog 140.
#include "pay/ui/AnsatPeriodeKommandoer.h"

#include "data/ui/ILoenApp.h"
#include "employees/ui/AnsatKommandoer.h"
#include "pay/CPeriodeKontrol.h"
#include "pay/ui/CAendringerDlg.h"
#include "pay/ui/CAfslutPeriodeDlg.h"
#include "payslips/ui/CAarstotalerDlg.h"

void NyLoenperiodeForValgte(const AnsatValg& valg)
{
    ILoenApp& app = ILoenApp::Get();
    CWxPeriodeDialoger dialoger(app.GetDatabase(), app.GetSettings());
    CPeriodeKontrol kontrol(app.GetDatabase(), app.GetSettings());
    // One employee's changes are shown here; the period control shows a group's.
    if (valg.cprNumre.size() == 1
        && !kontrol.AcceptChanges(valg.cprNumre.front(), valg.seNr, dialoger))
        return;
    kontrol.NewPeriodForEmployees(valg.cprNumre, valg.flereValgt, valg.seNr, dialoger);
}

namespace
{

const bool kNyLoenperiode =
    SetAnsatKommando(AnsatKommando::NyLoenperiode, NyLoenperiodeForValgte);

const bool kAfslutPeriode =
    SetAnsatKommando(AnsatKommando::AfslutPeriode, [](const AnsatValg& valg) {
        ILoenApp& app = ILoenApp::Get();
        CWxPeriodeDialoger dialoger(app.GetDatabase(), app.GetSettings());
        CAfslutPeriodeDlg dlg(valg.seNr, app.GetDatabase(), app.GetSettings(), dialoger,
                              valg.parent);
        dlg.ShowModal();
    });

const bool kAarstotaler =
    SetAnsatKommando(AnsatKommando::Aarstotaler, [](const AnsatValg& valg) {
        if (valg.cprNumre.empty())
            return;
        ILoenApp& app = ILoenApp::Get();
        CAarstotalerDlg dlg(app.GetDatabase(), app.GetSettings(), valg.cprNumre.front(),
                            valg.seNr, valg.parent);
        dlg.ShowModal();
    });

} // namespace
