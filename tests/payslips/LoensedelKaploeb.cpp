// The payslip screens' changes raced (tests/app/Aendringer.h runs them): the year totals
// corrected while another workstation writes the same period's row.
#include "app/Aendringer.h"

#include <gtest/gtest.h>
#include "payslips/CAarstotaler.h"
#include "payslips/CLoensedelKoersel.h"
#include "data/SkriveFejl.h"
#include "data/CMedarbejdereTabel.h"

#include <memory>

using aendringer::CToStationer;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";
// The total "A-skat".
constexpr std::size_t kASkat = 6;

std::string Kolonne(CToStationer& to, const std::string& kolonne)
{
    return aendringer::Vaerdi(to.A(), "select " + kolonne
                                          + " from Medarbejdere where cpr_nr = ? and nyeste = -1",
                              {kCpr});
}

// The user raises the A tax total by 1000; the write says it went through when the totals
// shown afterwards (read back from the row) are the ones entered.
std::function<bool()> RetASkat(CToStationer& to)
{
    auto totaler = std::make_shared<CAarstotaler>(&to.A(), kCpr, kSe);
    totaler->Aabn();
    EXPECT_TRUE(totaler->HarPerioder());
    const double indtastet = totaler->Vaerdier()[kASkat] + 1000;
    totaler->Vaerdier()[kASkat] = indtastet;
    return [totaler, indtastet] {
        totaler->Gem();
        return totaler->Vaerdier()[kASkat] == indtastet;
    };
}

void Forbered(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Ansat(to, kSe, kCpr);
}

const bool registreret[] = {
    aendringer::Registrer({
        "payslips/CAarstotaler.cpp CAarstotaler::Gem",
        "renames the employee in the same row",
        Forbered,
        RetASkat,
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Medarbejdere set navn = 'Bent' where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            // Both kept: the total corrected on the row as it is now.
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(Kolonne(to, "navn"), "Bent");
            EXPECT_EQ(std::stod(Kolonne(to, "a_skat_til_dato_sidste_periode")), 1000.0);
        },
    }),
    aendringer::Registrer({
        "payslips/CAarstotaler.cpp CAarstotaler::Gem",
        "corrects the same total",
        Forbered,
        RetASkat,
        [](CToStationer& to) {
            aendringer::Koer(to.B(),
                             "update Medarbejdere set a_skat_til_dato_sidste_periode = 500 "
                             "where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(std::stod(Kolonne(to, "a_skat_til_dato_sidste_periode")), 500.0);
            ASSERT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "ændret fra en anden"));
        },
    }),
    aendringer::Registrer({
        "payslips/CLoensedelKoersel.cpp CLoensedelKoersel::MaerkUdleveret",
        "closes the period and starts the next while the payslip is saved",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr);
            aendringer::Koer(to.A(), "update Medarbejdere set bset = 0");
        },
        [](CToStationer& to) {
            // The run has read the employee's period and saved the payslip as PDF.
            auto m = std::make_shared<CMedarbejderData>();
            EXPECT_TRUE(CMedarbejdereTabel(&to.A()).ReadCurrent(kSe, kCpr, *m));
            // As the run marks it: a failure that meets every write is told and offered again.
            return [&to, m] {
                const std::string fejl = "Lønsedlen er gemt som PDF, men kunne ikke markeres.";
                return skrivefejl::ForsoegIgen(to.A(), fejl, [&] {
                           return CLoensedelKoersel::MaerkUdleveret(&to.A(), kSe, *m, fejl);
                       })
                       == skrivefejl::Udfald::Gjort;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Medarbejdere set nyeste = 0 where cpr_nr = ?", {kCpr});
            aendringer::Koer(to.B(), "insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, "
                                     "feriekort, navn, bset, startdato, slutdato) values "
                                     "(?, ?, -1, 0, 0, ?, 0, ?, ?)",
                             {kCpr, kSe, "Søren", platform::CDateTime(2026, 2, 1),
                              platform::CDateTime(2026, 2, 28)});
        },
        [](CToStationer& to, bool gjort) {
            // January's payslip is marked, February's new period is not.
            EXPECT_TRUE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select bset from Medarbejdere where "
                                                 "cpr_nr = ? and nyeste = 0",
                                         {kCpr}),
                      "-1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select bset from Medarbejdere where "
                                                 "cpr_nr = ? and nyeste = -1",
                                         {kCpr}),
                      "0");
        },
    }),
};

} // namespace
