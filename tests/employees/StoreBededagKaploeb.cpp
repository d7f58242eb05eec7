// The Store bededag dialog's race: "Indsæt tillæg" (CStoreBededagBeregner::IndsaetTillaeg,
// which the dialog calls) adds the line to the employee's current row as the dialog read it
// when it opened (tests/app/Aendringer.h runs it).
#include "app/Aendringer.h"

#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "data/VistAnsat.h"
#include "employees/CStoreBededagBeregner.h"

#include <gtest/gtest.h>

using aendringer::CToStationer;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";

const bool registreret = aendringer::Registrer({
    "employees/CStoreBededagBeregner.cpp CStoreBededagBeregner::IndsaetTillaeg",
    "closes the employee's January period and starts February's",
    [](CToStationer& to) {
        aendringer::Firma(to, kSe, "Smeden");
        aendringer::Ansat(to, kSe, kCpr);
    },
    [](CToStationer& to) {
        const auto raekke = LaesVistAnsat(&to.A(), kSe, kCpr);
        EXPECT_TRUE(raekke.has_value());
        const VistAnsat vist{kCpr, "", raekke.value_or(platform::db::VistRaekke{})};
        return [&to, vist] {
            return CStoreBededagBeregner(&to.A()).IndsaetTillaeg(kSe, vist, 2026, 1, 2026, 1);
        };
    },
    [](CToStationer& to) {
        aendringer::Koer(to.B(), "update Medarbejdere set nyeste = 0 where cpr_nr = ?", {kCpr});
        CMedarbejderData m = testsupport::MakeMedarbejder(kSe, kCpr, true);
        m.startdato = platform::CDateTime(2026, 2, 1);
        m.slutdato = platform::CDateTime(2026, 2, 28);
        m.dispdato = m.slutdato;
        ASSERT_TRUE(CMedarbejdereTabel(&to.B()).Save(m, true));
    },
    [](CToStationer& to, bool gjort) {
        // The dialog was opened on January's row: no line goes to February's unseen.
        EXPECT_FALSE(gjort);
        EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Tillaeg_fradrag"), "0");
        EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "ændret fra en anden arbejdsstation"))
            << to.Beskeder().Alle();
        EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere"), "2");
    },
});

} // namespace
