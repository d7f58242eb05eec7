// The e-conomic dialog's race: its store (COekonomiskTabel::GemForbindelse, which the dialog
// calls) lays the user's change over the connection row as it stands under the write lock
// (tests/app/Aendringer.h runs it).
#include "app/Aendringer.h"

#include "bookkeeping/COekonomiskTabel.h"

#include <gtest/gtest.h>

using aendringer::CToStationer;

namespace
{

// A failed load is only a non-fatal expectation: the caller goes on with whatever stands in data,
// and its own comparisons then report the difference as well.
COekonomiskData Laes(CLoenDatabase& db)
{
    COekonomiskData data;
    EXPECT_TRUE(COekonomiskTabel(&db).Load(data));
    return data;
}

// Initialising this constant is what enters the case in the registry, so no test names it.
const bool registreret = aendringer::Registrer({
    "bookkeeping/COekonomiskTabel.cpp COekonomiskTabel::GemForbindelse",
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
        fletning::Laest<COekonomiskData> laest;
        EXPECT_TRUE(COekonomiskTabel(&to.A()).Load(laest));
        COekonomiskData rettet = laest.raekke;
        rettet.brugerid = "ny";
        // The closure owns copies of the row as read and of the edited row, so a store run after
        // B's change still starts from the old reading, with journal 1.
        return [&to, laest, rettet]() mutable {
            return COekonomiskTabel(&to.A()).GemForbindelse(laest, rettet)
                   == fletning::Udfald::Gemt;
        };
    },
    [](CToStationer& to) {
        // B loads before it saves, so its write changes the journal and carries user and agreement
        // number over as they were.
        COekonomiskData data = Laes(to.B());
        data.kladdenr = 2;
        data.kladdenavn = "Kladde 2";
        ASSERT_TRUE(COekonomiskTabel(&to.B()).Save(data));
    },
    [](CToStationer& to, bool gjort) {
        EXPECT_TRUE(gjort) << to.Beskeder().Alle();
        const COekonomiskData gemt = Laes(to.A());
        EXPECT_EQ(gemt.brugerid, "ny");
        // A's old copy holds 1 here; writing that row back whole would lose B's 2.
        EXPECT_EQ(gemt.kladdenr, 2);
        EXPECT_EQ(gemt.kladdenavn, "Kladde 2");
        EXPECT_EQ(gemt.aftalenr, 1234);
    },
    false,
    {
        {aendringer::Traek::NyRaekke, "oekonomisk",
         "a second row an older copy left is deleted by design"},
    },
});

} // namespace
