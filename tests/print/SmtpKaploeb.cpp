// The mail settings dialog's race: its store (CSmtpSettingsTabel::GemIndstillinger, which the
// dialog calls) lays the user's change over the settings as they stand under the write
// lock (tests/app/Aendringer.h runs it).
#include "app/Aendringer.h"

#include "print/CSmtpSettingsTabel.h"

#include <gtest/gtest.h>

using aendringer::CToStationer;

namespace
{

// A failed load is reported but data is still returned, because gtest's ASSERT macros need a
// function that returns void.
CMailData Laes(CLoenDatabase& db)
{
    CMailData data;
    EXPECT_TRUE(CSmtpSettingsTabel(&db).Load(data));
    return data;
}

const bool registreret = aendringer::Registrer({
    "print/CSmtpSettingsTabel.cpp CSmtpSettingsTabel::GemIndstillinger",
    "changes the sender's address",
    [](CToStationer& to) {
        CMailData data;
        data.hostaddress = "smtp.a.dk";
        data.brugernavn = "a";
        data.frommail = "a@a.dk";
        ASSERT_TRUE(CSmtpSettingsTabel(&to.A()).Save(data));
    },
    [](CToStationer& to) {
        // The user's edit goes into a copy of the row, so the store gets both what was read and
        // what is wanted, and can tell that bcc alone was changed.
        fletning::Laest<CMailData> laest;
        EXPECT_TRUE(CSmtpSettingsTabel(&to.A()).Load(laest));
        CMailData rettet = laest.raekke;
        rettet.bcc = "kopi@a.dk";
        // The read and the edited row are captured by value, since this step's locals are gone
        // when the returned store runs.
        return [&to, laest, rettet]() mutable {
            return CSmtpSettingsTabel(&to.A()).GemIndstillinger(laest, rettet)
                   == fletning::Udfald::Gemt;
        };
    },
    [](CToStationer& to) {
        CMailData data = Laes(to.B());
        // B changes another field than A does, so neither change may push out the other.
        data.frommail = "b@b.dk";
        ASSERT_TRUE(CSmtpSettingsTabel(&to.B()).Save(data));
    },
    [](CToStationer& to, bool gjort) {
        EXPECT_TRUE(gjort) << to.Beskeder().Alle();
        const CMailData gemt = Laes(to.A());
        // The sender comes from B, bcc from A, and the host from the first save.
        EXPECT_EQ(gemt.frommail, "b@b.dk");
        EXPECT_EQ(gemt.bcc, "kopi@a.dk");
        EXPECT_EQ(gemt.hostaddress, "smtp.a.dk");
    },
    false,
    {
        {aendringer::Traek::NyRaekke, "SMTPSettings",
         "a second row an older copy left is deleted by design"},
    },
});

} // namespace
