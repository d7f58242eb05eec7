// The password dialog's race (tests/app/Aendringer.h runs it): the change needs the file to
// itself, so another workstation opening the program between the look and the write makes
// it refuse, told, with the old password kept.
#include "app/Aendringer.h"

#include "app/CSikkerhed.h"

#include <gtest/gtest.h>

using aendringer::CToStationer;

namespace
{

std::string Fil(CToStationer& to)
{
    return (to.Mappe() / "loendb.mdb").string();
}

const bool registreret = aendringer::Registrer({
    "app/CSikkerhed.cpp CSikkerhed::Anvend",
    "opens the program",
    {},
    [](CToStationer& to) {
        // The user is alone with the file when the dialog opens.
        to.B().CloseAll();
        return [&to] { return CSikkerhed("").Anvend(to.A(), "Hemmelig1"); };
    },
    [](CToStationer& to) { to.B().Open(Fil(to), false, ""); },
    [](CToStationer& to, bool gjort) {
        EXPECT_FALSE(gjort);
        ASSERT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
        EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "Alle andre brugere skal lukke"));
        // The old password still opens the file, on both workstations.
        EXPECT_TRUE(to.A().IsOpen());
        CLoenDatabase igen;
        EXPECT_NO_THROW(igen.Open(Fil(to), false, ""));
        igen.CloseAll();
    },
});

} // namespace
