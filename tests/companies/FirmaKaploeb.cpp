// The company commands' races: each acts on the company or employee the user chose, read
// again under the write lock (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"

#include <gtest/gtest.h>
#include "companies/CArkiv.h"
#include "companies/CFirmaListe.h"

using aendringer::CToStationer;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";

std::string Ophoert(CLoenDatabase& db, const std::string& navn)
{
    return aendringer::Vaerdi(db, "select ophoert from Virksomhedsdata where navn = ?", {navn});
}

const bool registreret[] = {
    aendringer::Registrer({
        "companies/CArkiv.cpp CArkiv::FlytFirmaTilbage",
        "deletes the archived company",
        [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden", true); },
        [](CToStationer& to) {
            return [&to] {
                return CArkiv(&to.A()).FlytFirmaTilbage(kSe, "Smeden") == Raekkeudfald::Gjort;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Virksomhedsdata where navn = ?", {"Smeden"});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Ophoert(to.A(), "Smeden"), "");
        },
    }),
    aendringer::Registrer({
        "companies/CArkiv.cpp CArkiv::FlytMedarbejderTilbage",
        "deletes the archived employee",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr, true);
        },
        [](CToStationer& to) {
            return [&to] {
                return CArkiv(&to.A()).FlytMedarbejderTilbage(kSe, kCpr) == Raekkeudfald::Gjort;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Medarbejdere where cpr_nr = ?", {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere"), "0");
        },
    }),
    aendringer::Registrer({
        "companies/CFirmaListe.cpp CFirmaListe::Arkiver",
        "archives the company and makes another of the same number and name active",
        [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden"); },
        [](CToStationer& to) {
            return [&to] {
                return CFirmaListe(&to.A()).Arkiver(kSe, "Smeden") == Raekkeudfald::Gjort;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Virksomhedsdata set ophoert = -1 where navn = ?",
                             {"Smeden"});
        },
        [](CToStationer& to, bool gjort) {
            // Archived already: nothing to do, and nothing done twice.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Ophoert(to.A(), "Smeden"), "-1");
        },
    }),
};

} // namespace
