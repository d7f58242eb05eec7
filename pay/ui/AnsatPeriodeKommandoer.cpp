// The employee list's period and year-total commands, carried out by the period control,
// dialog 208 and dialog 140.
#include "pay/ui/AnsatPeriodeKommandoer.h"

#include "data/CSettings.h"
#include "data/ui/ISwitchboard.h"
#include "employees/ui/AnsatKommandoer.h"
#include "pay/CPeriodeKontrol.h"
#include "pay/ui/CAendringerDlg.h"
#include "pay/ui/CAfslutPeriodeDlg.h"
#include "payslips/ui/CAarstotalerDlg.h"

// With exactly one employee, a refusal in AcceptChanges ends the command before any new period is
// begun. Otherwise NewPeriodForEmployees gets the whole selection.
void NyLoenperiodeForValgte(const AnsatValg& valg)
{
    const SkaermKontekst& k = valg.kontekst;
    CWxPeriodeDialoger dialoger(k.db, k.settings);
    CPeriodeKontrol kontrol(k.db, k.settings);
    // One employee's changes are shown here; the period control shows a group's.
    if (valg.cprNumre.size() == 1
        && !kontrol.AcceptChanges(valg.cprNumre.front(), valg.seNr, dialoger))
        return;
    kontrol.NewPeriodForEmployees(valg.cprNumre, valg.flereValgt, valg.seNr, dialoger);
}

namespace
{

// The constants here exist for their initialisers, which register the commands during static
// initialisation.
const bool kNyLoenperiode =
    SetAnsatKommando(AnsatKommando::NyLoenperiode, NyLoenperiodeForValgte);

const bool kAfslutPeriode =
    SetAnsatKommando(AnsatKommando::AfslutPeriode, [](const AnsatValg& valg) {
        const SkaermKontekst& k = valg.kontekst;
        // Declared before the dialog, which is handed a reference to it and so must be destroyed
        // first.
        CWxPeriodeDialoger dialoger(k.db, k.settings);
        CAfslutPeriodeDlg dlg(valg.seNr, k.db, k.settings, dialoger, valg.parent);
        dlg.ShowModal();
    });

const bool kAarstotaler =
    SetAnsatKommando(AnsatKommando::Aarstotaler, [](const AnsatValg& valg) {
        // front() below needs at least one employee; when several are chosen, the dialog opens for
        // the first of them.
        if (valg.cprNumre.empty())
            return;
        const SkaermKontekst& k = valg.kontekst;
        CAarstotalerDlg dlg(k.db, k.settings, valg.cprNumre.front(), valg.seNr, valg.parent);
        dlg.ShowModal();
    });

} // namespace
