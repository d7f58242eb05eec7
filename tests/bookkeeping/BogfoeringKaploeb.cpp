// The e-conomic dialog's race: its store lays the user's change over the connection row as
// it stands under the write lock (tests/app/Aendringer.h runs it).
#include "app/Aendringer.h"

#include "bookkeeping/COekonomiskTabel.h"
#include "data/SkriveFejl.h"

#include "platform/MessageHook.h"

#include <gtest/gtest.h>

using aendringer::CToStationer;

namespace
{

COekonomiskData Laes(CLoenDatabase& db)
{
    COekonomiskData data;
    EXPECT_TRUE(COekonomiskTabel(&db).Load(data));
    return data;
}

// The dialog's store (CEconomicDlg::SaveValues): the core call and what the dialog tells of
// its outcome.
bool GemForbindelse(CLoenDatabase& db, const COekonomiskData& laest,
                    const COekonomiskData& rettet)
{
    const skrivefejl::CSkrivning skrivning(db.GetDatabase());
    std::string modstrid;
    COekonomiskData gemt = rettet;
    switch (COekonomiskTabel(&db).GemAendring(laest, gemt, modstrid))
    {
    case fletning::Udfald::Gemt: return true;
    case fletning::Udfald::Modstrid:
        platform::ui::Warning(fletning::ModstridTekst(modstrid));
        return false;
    case fletning::Udfald::Fejlet: break;
    }
    platform::ui::Error(
        skrivning.Tekst("Oplysningerne om forbindelsen til e-conomic kunne ikke gemmes."));
    return false;
}

const bool registreret = aendringer::Registrer({
    "bookkeeping/ui/CEconomicDlg.cpp CEconomicDlg::SaveValues",
    "chooses another journal",
    [](CToStationer& to) {
        COekonomiskData data;
        data.aftalenr = 1234;
        data.brugerid = "bruger";
        data.kladdenr = 1;
        data.kladdenavn = "Løn";
        ASSERT_TRUE(COekonomiskTabel(&to.A()).Save(data));
    },
    [](CToStationer& to) {
        const COekonomiskData laest = Laes(to.A());
        COekonomiskData rettet = laest;
        rettet.brugerid = "ny";
        return [&to, laest, rettet] { return GemForbindelse(to.A(), laest, rettet); };
    },
    [](CToStationer& to) {
        COekonomiskData data = Laes(to.B());
        data.kladdenr = 2;
        data.kladdenavn = "Kladde 2";
        ASSERT_TRUE(COekonomiskTabel(&to.B()).Save(data));
    },
    [](CToStationer& to, bool gjort) {
        EXPECT_TRUE(gjort) << to.Beskeder().Alle();
        const COekonomiskData gemt = Laes(to.A());
        EXPECT_EQ(gemt.brugerid, "ny");
        EXPECT_EQ(gemt.kladdenr, 2);
        EXPECT_EQ(gemt.kladdenavn, "Kladde 2");
        EXPECT_EQ(gemt.aftalenr, 1234);
    },
});

} // namespace
