// The payslip screens' changes raced (tests/app/Aendringer.h runs them): the year totals
// corrected while another workstation writes the same period's row.
#include "app/Aendringer.h"

#include <gtest/gtest.h>
#include "payslips/CAarstotaler.h"
#include "payslips/CLoensedelKoersel.h"
#include "data/SkriveFejl.h"
#include "data/CMedarbejdereTabel.h"
#include "platform/db/Aendring.h"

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

// January's payslip not yet handed out.
void UdskrevetJanuar(CToStationer& to)
{
    Forbered(to);
    aendringer::Koer(to.A(), "update Medarbejdere set bset = 0");
}

// The employee's rows in the company: current or not, and the printed mark, by end date.
std::string Markeret(CToStationer& to)
{
    return aendringer::Vaerdi(to.A(),
                              "select group_concat(nyeste || ':' || bset, ' ') from (select "
                              "nyeste, bset from Medarbejdere where cpr_nr = ? and se_nr = ? "
                              "order by slutdato)",
                              {kCpr, kSe});
}

// A print run has read the employee's period and made the payslip; then it marks it, as
// every payslip output does (a failure that meets every write told and offered again).
std::function<bool()> MaerkJanuar(CToStationer& to)
{
    auto m = std::make_shared<CMedarbejderData>();
    EXPECT_TRUE(CMedarbejdereTabel(&to.A()).ReadLatest(kSe, kCpr, *m));
    const auto raekke = CLoensedelKoersel::LaesRaekke(&to.A(), kSe, *m);
    EXPECT_TRUE(raekke.has_value());
    return [&to, m, raekke] {
        return CLoensedelKoersel::Udlever(&to.A(), kSe, *m, raekke,
                                          "Lønsedlen kunne ikke markeres som udleveret.");
    };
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
        false,
        {aendringer::Genberegnet()},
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
        false,
        {aendringer::Genberegnet()},
    }),
    aendringer::Registrer({
        "payslips/CLoensedelKoersel.cpp CLoensedelKoersel::MaerkUdleveret",
        "closes the period and starts the next while the payslip is saved",
        UdskrevetJanuar,
        MaerkJanuar,
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Medarbejdere set nyeste = 0 where cpr_nr = ?", {kCpr});
            aendringer::Koer(to.B(), "insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, "
                                     "feriekort, navn, bset, startdato, slutdato) values "
                                     "(?, ?, -1, 0, 0, ?, 0, ?, ?)",
                             {kCpr, kSe, "Søren", platform::CDateTime(2026, 2, 1),
                              platform::CDateTime(2026, 2, 28)});
        },
        [](CToStationer& to, bool gjort) {
            // January changed after the payslip was made: neither period is marked; told.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Markeret(to), "0:0 -1:0");
            EXPECT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "ændret fra en anden"));
        },
    }),
    aendringer::Registrer({
        "payslips/CLoensedelKoersel.cpp CLoensedelKoersel::MaerkUdleveret",
        "removes January and starts it again (same dates) with other pay",
        UdskrevetJanuar,
        MaerkJanuar,
        [](CToStationer& to) {
            const std::string jan = aendringer::Vaerdi(
                to.B(), "select slutdato from Medarbejdere where cpr_nr = ?", {kCpr});
            aendringer::Koer(to.B(), "delete from Medarbejdere where cpr_nr = ?", {kCpr});
            aendringer::Koer(to.B(), "insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, "
                                     "feriekort, navn, bset, fast_lon, startdato, slutdato) "
                                     "values (?, ?, -1, 0, 0, ?, 0, 31000, ?, ?)",
                             {kCpr, kSe, "Søren", platform::CDateTime(2026, 1, 1),
                              platform::CDateTime(2026, 1, 31)});
            EXPECT_EQ(aendringer::Vaerdi(to.B(), "select slutdato from Medarbejdere", {}), jan);
        },
        [](CToStationer& to, bool gjort) {
            // The new January is not the period printed: it stays unmarked; told.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Markeret(to), "-1:0");
            EXPECT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "payslips/CLoensedelKoersel.cpp CLoensedelKoersel::MaerkUdleveret",
        "stores the same employee's mail address in another company",
        [](CToStationer& to) {
            UdskrevetJanuar(to);
            aendringer::Firma(to, "22222222", "Bageren");
            aendringer::Ansat(to, "22222222", kCpr);
            aendringer::Koer(to.A(), "update Medarbejdere set bset = 0");
        },
        MaerkJanuar,
        [](CToStationer& to) {
            aendringer::Koer(to.B(),
                             "update Medarbejdere set mailadr = 'a@b.dk' where se_nr = '22222222'");
        },
        [](CToStationer& to, bool gjort) {
            // The printed period is marked, and only it.
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(Markeret(to), "-1:-1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select bset from Medarbejdere where se_nr = ?",
                                         {std::string("22222222")}),
                      "0");
        },
    }),
    aendringer::Registrer({
        "payslips/CLoensedelKoersel.cpp CLoensedelKoersel::MaerkUdleveret",
        "stores the mail address on the undated current row between periods",
        [](CToStationer& to) {
            // January closed and the next period not started: the current row has no dates,
            // and the payslip printed is January's.
            UdskrevetJanuar(to);
            aendringer::Koer(to.A(), "update Medarbejdere set nyeste = 0 where cpr_nr = ?",
                             {kCpr});
            aendringer::Koer(to.A(), "insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, "
                                     "feriekort, navn, bset, startdato, slutdato) values "
                                     "(?, ?, -1, 0, 0, ?, 0, ?, ?)",
                             {kCpr, kSe, "Søren", platform::CDateTime(),
                              platform::CDateTime()});
        },
        MaerkJanuar,
        [](CToStationer& to) {
            aendringer::Koer(to.B(),
                             "update Medarbejdere set mailadr = 'a@b.dk' where nyeste = -1");
        },
        [](CToStationer& to, bool gjort) {
            // January is marked, not the current row (first by its end date).
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(Markeret(to), "-1:0 0:-1");
            EXPECT_EQ(Kolonne(to, "mailadr"), "a@b.dk");
        },
    }),
};

} // namespace

// The year totals judge a total by the columns it is computed from: a total the user changed
// (A tax, typed 1000 over 0) is refused only when another workstation changed one of its
// columns after the look; this workstation's own store of it takes the user's total, whatever
// else the other changed in the row, and what the other stored is kept.
TEST(AarstotalerGem, ATotalIsAnothersOnlyWhenAnotherChangedOneOfItsColumns)
{
    struct Tilfaelde
    {
        const char* hvad;
        const char* egen;
        const char* anden;
        const char* andensKolonne;
        bool gemt;
        /// The receiving column afterwards (typed 1000: 500 stored here + 1000 - 500).
        double sidstePeriode;
    };
    const Tilfaelde tilfaelde[] = {
        {"this workstation's own store moved the total, the other moved it again",
         "update Medarbejdere set a_skat_til_dato_sidste_periode = 500",
         "update Medarbejdere set a_skat_til_dato_sidste_periode = 700",
         "a_skat_til_dato_sidste_periode", false, 700.0},
        {"the other workstation changed another total", nullptr,
         "update Medarbejdere set b_indkomst_til_dato_sidste_periode = 200",
         "b_indkomst_til_dato_sidste_periode", true, 1000.0},
        {"this workstation's own store moved the total, the other renamed the employee",
         "update Medarbejdere set a_skat_til_dato_sidste_periode = 500",
         "update Medarbejdere set navn = 'Bent'", "navn", true, 1000.0},
        {"this workstation's own store moved the total, the other changed another total",
         "update Medarbejdere set a_skat_til_dato_sidste_periode = 500",
         "update Medarbejdere set b_indkomst_til_dato_sidste_periode = 200",
         "b_indkomst_til_dato_sidste_periode", true, 1000.0},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        CToStationer to;
        {
            const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
            Forbered(to);
        }
        const std::function<bool()> gem = RetASkat(to);
        if (t.egen != nullptr)
            aendringer::Koer(to.A(), t.egen);
        aendringer::Koer(to.B(), t.anden);
        const std::string andens = Kolonne(to, t.andensKolonne);
        to.Beskeder().Nye();
        EXPECT_EQ(gem(), t.gemt) << to.Beskeder().Alle();
        EXPECT_EQ(std::stod(Kolonne(to, "a_skat_til_dato_sidste_periode")), t.sidstePeriode);
        EXPECT_EQ(Kolonne(to, t.andensKolonne), andens);
        const std::vector<std::string> beskeder = to.Beskeder().Nye();
        if (t.gemt)
        {
            EXPECT_TRUE(beskeder.empty()) << to.Beskeder().Alle();
        }
        else
        {
            EXPECT_TRUE(aendringer::Viser(beskeder, "ændret fra en anden arbejdsstation"))
                << to.Beskeder().Alle();
        }
    }
}
