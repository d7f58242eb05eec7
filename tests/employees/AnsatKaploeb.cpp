// The employee list's commands' races: each acts on the employee the list shows, read again
// under the write lock (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"

#include <gtest/gtest.h>
#include "data/CMedarbejderTabeller.h"
#include "employees/CAnsatListe.h"

using aendringer::CToStationer;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";
const std::string kNy = "0202802345";

void FirmaMedAnsat(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Ansat(to, kSe, kCpr);
}

std::string Antal(CLoenDatabase& db, const std::string& cpr)
{
    return aendringer::Vaerdi(db, "select count(*) from Medarbejdere where cpr_nr = ?", {cpr});
}

const bool registreret[] = {
    aendringer::Registrer({
        "data/CMedarbejderTabeller.cpp CMedarbejderTabeller::ChangeCprNr",
        "takes the new CPR number for another employee",
        FirmaMedAnsat,
        [](CToStationer& to) {
            return [&to] {
                return CMedarbejderTabeller(&to.A()).ChangeCprNr(kSe, kCpr, kNy)
                       == Raekkeudfald::Gjort;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, "
                                     "feriekort, navn) values (?, ?, -1, 0, 0, ?)",
                             {kNy, kSe, "Anden"});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "Cpr-nummeret er allerede brugt"));
            EXPECT_EQ(Antal(to.A(), kCpr), "1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select navn from Medarbejdere where cpr_nr = ?",
                                         {kNy}),
                      "Anden");
        },
    }),
    aendringer::Registrer({
        "employees/CAnsatListe.cpp CAnsatListe::FlytTilOphoerte",
        "deletes the employee",
        FirmaMedAnsat,
        [](CToStationer& to) {
            return [&to] {
                return CAnsatListe(&to.A(), kSe).FlytTilOphoerte(kCpr) == Raekkeudfald::Gjort;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Medarbejdere where cpr_nr = ?", {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Antal(to.A(), kCpr), "0");
        },
    }),
    aendringer::Registrer({
        "employees/CAnsatListe.cpp CAnsatListe::SletMedarbejder",
        "deletes the employee first",
        FirmaMedAnsat,
        [](CToStationer& to) {
            return [&to] {
                return CAnsatListe(&to.A(), kSe).SletMedarbejder(kCpr) == Raekkeudfald::Gjort;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Medarbejdere where cpr_nr = ?", {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Antal(to.A(), kCpr), "0");
        },
    }),
};

} // namespace
