// The mail settings dialog's race: its store lays the user's change over the settings as
// they stand under the write lock (tests/app/Aendringer.h runs it).
#include "app/Aendringer.h"

#include "data/SkriveFejl.h"
#include "print/CSmtpSettingsTabel.h"

#include "platform/MessageHook.h"

#include <gtest/gtest.h>

using aendringer::CToStationer;

namespace
{

CMailData Laes(CLoenDatabase& db)
{
    CMailData data;
    EXPECT_TRUE(CSmtpSettingsTabel(&db).Load(data));
    return data;
}

// The dialog's store (CSmtpOpsaetningDlg::SaveSettings): the core call and what the dialog
// tells of its outcome.
bool GemIndstillinger(CLoenDatabase& db, const CMailData& laest, const CMailData& rettet)
{
    const skrivefejl::CSkrivning skrivning(db.GetDatabase());
    std::string modstrid;
    CMailData gemt = rettet;
    switch (CSmtpSettingsTabel(&db).GemAendring(laest, gemt, modstrid))
    {
    case fletning::Udfald::Gemt: return true;
    case fletning::Udfald::Modstrid:
        platform::ui::Warning(fletning::ModstridTekst(modstrid));
        return false;
    case fletning::Udfald::Fejlet: break;
    }
    platform::ui::Error(skrivning.Tekst("Mail-indstillingerne kunne ikke gemmes."));
    return false;
}

const bool registreret = aendringer::Registrer({
    "print/ui/CSmtpOpsaetningDlg.cpp CSmtpOpsaetningDlg::SaveSettings",
    "changes the sender's address",
    [](CToStationer& to) {
        CMailData data;
        data.hostaddress = "smtp.a.dk";
        data.brugernavn = "a";
        data.frommail = "a@a.dk";
        ASSERT_TRUE(CSmtpSettingsTabel(&to.A()).Save(data));
    },
    [](CToStationer& to) {
        const CMailData laest = Laes(to.A());
        CMailData rettet = laest;
        rettet.bcc = "kopi@a.dk";
        return [&to, laest, rettet] { return GemIndstillinger(to.A(), laest, rettet); };
    },
    [](CToStationer& to) {
        CMailData data = Laes(to.B());
        data.frommail = "b@b.dk";
        ASSERT_TRUE(CSmtpSettingsTabel(&to.B()).Save(data));
    },
    [](CToStationer& to, bool gjort) {
        EXPECT_TRUE(gjort) << to.Beskeder().Alle();
        const CMailData gemt = Laes(to.A());
        EXPECT_EQ(gemt.frommail, "b@b.dk");
        EXPECT_EQ(gemt.bcc, "kopi@a.dk");
        EXPECT_EQ(gemt.hostaddress, "smtp.a.dk");
    },
});

} // namespace
