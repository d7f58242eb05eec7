// A store made on this workstation never makes its next command refuse: every command that
// checks the rows its screen showed goes through after the workstation's own store of those
// rows from another screen, and is refused when the other workstation stored them too.
#include "app/Aendringer.h"
#include "pay/ToStationerPerioder.h"

#include "companies/CFirmaListe.h"
#include "companies/CFirmaOplysninger.h"
#include "data/CMedarbejdereTabel.h"
#include "pay/CLoenperiode.h"
#include "pay/CPeriodeDatoer.h"
#include "payslips/CLoensedelKoersel.h"
#include "statistics/CStatistikListe.h"

#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using aendringer::CToStationer;
using platform::CDateTime;

namespace
{

using namespace toperioder;

// January computed and not yet printed.
void JanuarUdskrives(CToStationer& to)
{
    Januar(to);
    aendringer::Koer(to.A(), "update Medarbejdere set bset = 0 where cpr_nr = ?", {kCpr});
}

// The employee list's "Udskriv nye lønafregninger" for the employee: its newest payslip
// marked handed out, the pay view left open.
void LoensedlenUdskrevet(CLoenDatabase& db)
{
    CMedarbejderData m;
    ASSERT_TRUE(CMedarbejdereTabel(&db).ReadLatest(kSe, kCpr, m));
    EXPECT_TRUE(CLoensedelKoersel::MaerkUdleveret(&db, kSe, m,
                                                  CLoensedelKoersel::LaesRaekke(&db, kSe, m),
                                                  "Lønsedlen er ikke markeret."));
}

// The pay view stores other pay for the period shown.
void LoennenGemt(CToStationer& to, CLoenDatabase& db, double fastLoen)
{
    CLoenVisning visning(&db, to.Indstillinger());
    const std::vector<std::string> perioder =
        visning.Perioder(kSe, kCpr).value_or(std::vector<std::string>{});
    ASSERT_FALSE(perioder.empty());
    CMedarbejderData m;
    CMedarbejdereExtraData extra;
    ASSERT_TRUE(visning.LaesPeriode(kSe, kCpr, perioder.front(), m, extra));
    const CMedarbejdereExtraData gemt = extra;
    m.fast_lon = fastLoen;
    EXPECT_TRUE(visning.Gem(m, extra, gemt, false));
}

// Firma oplysninger: a new address, Ok.
void AdressenGemt(CToStationer& to)
{
    CFirmaOplysninger firma(&to.A(), &to.Indstillinger(), nullptr, kSe);
    ASSERT_TRUE(firma.Load());
    FirmaFelter felter = firma.GetFelter();
    felter.adresse1 = "Havnegade 2";
    felter.by = "Andetsted";
    EXPECT_TRUE(firma.Ok(felter));
}

std::function<bool()> FirmaKommando(CToStationer& to, bool slet)
{
    FirmaRaekke vist;
    for (const FirmaRaekke& r : CFirmaListe(&to.A()).Hent(1))
        if (r.seNr == kSe)
            vist = r;
    EXPECT_EQ(vist.seNr, kSe);
    return [&to, vist, slet] {
        CFirmaListe liste(&to.A());
        return (slet ? liste.Slet(vist, &to.Indstillinger()) : liste.Arkiver(vist))
               == FirmaUdfald::Gjort;
    };
}

struct Kommando
{
    const char* navn;
    std::function<void(CToStationer&)> forbered;
    /// What the command's screen reads; returns the command, true when it went through.
    std::function<std::function<bool()>(CToStationer&)> kig;
    /// A store of the rows shown, from another screen of the same workstation (A).
    std::function<void(CToStationer&)> egen;
    /// The other workstation's store of the same rows.
    std::function<void(CToStationer&)> anden;
    /// Whether the command goes through after the own store: a payslip's mark does not,
    /// as the payslip no longer shows the row (told without naming another workstation).
    bool efterEgen = true;
};

TEST(EgneLagringer, NoCommandRefusesBecauseOfThisWorkstationsOwnStore)
{
    const auto rentFirma = [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden"); };
    const auto andenAdresse = [](CToStationer& to) {
        aendringer::Koer(to.B(),
                         "update Virksomhedsdata set adresse1 = 'Hjemmevej 1' where se_nr = ?",
                         {kSe});
    };
    const auto andenLoen = [](CToStationer& to) {
        aendringer::Koer(to.B(), "update Medarbejdere set fast_lon = 33000 where cpr_nr = ?",
                         {kCpr});
    };
    const auto udskrevet = [](CToStationer& to) { LoensedlenUdskrevet(to.A()); };
    // Another screen of the workstation (the data sheet) stores the employee's pay.
    const auto loenGemt = [](CToStationer& to) { LoennenGemt(to, to.A(), 31000); };
    const Kommando kommandoer[] = {
        {"the company list's \"Flyt til arkiv\"", rentFirma,
         [](CToStationer& to) { return FirmaKommando(to, false); }, AdressenGemt, andenAdresse},
        {"the company list's \"Slet\"", rentFirma,
         [](CToStationer& to) { return FirmaKommando(to, true); }, AdressenGemt, andenAdresse},
        {"the pay view's \"Fjern ny lønperiode\"", JanuarOgFebruar, FjernNyeste, loenGemt,
         andenLoen},
        {"the pay view's \"Fjern ny lønperiode\" of the only period", JanuarUdskrives, ToemEneste,
         udskrevet, andenLoen},
        {"the pay view's \"Genåben periode\"", JanuarLukket, FjernNyeste, loenGemt,
         andenLoen},
        {"the pay view's \"Ret periode\"", JanuarUdskrives,
         RetTilDen30,
         udskrevet, andenLoen},
        {"the pay view's \"Afslut lønperiode\"", JanuarUdskrives,
         AfslutVist,
         udskrevet, andenLoen},
        {"the new-period dialog's OK", JanuarUdskrives,
         [](CToStationer& to) {
             auto regler = std::make_shared<CLoenperiode>(&to.A(), to.Indstillinger(), kJan, kSe,
                                                          std::vector<std::string>{kCpr}, true);
             EXPECT_TRUE(regler->Setup());
             return [&to, regler] {
                 return regler->Ok(kFeb)
                        && aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere where "
                                                      "cpr_nr = ?",
                                              {kCpr})
                               == "2";
             };
         },
         loenGemt,
         [](CToStationer& to) {
             // A line of January: the dialog knows the pay row by its id alone.
             aendringer::Koer(to.B(), "insert into Tillaeg_fradrag (kode, cpr_nr, se_nr, "
                                      "startdato, slutdato, text, total) values (1, ?, ?, ?, ?, "
                                      "'Bonus', 10000)",
                              {kCpr, kSe, kJan.start, kJan.slut});
         }},
        {"a payslip's mark", Januar,
         [](CToStationer& to) {
             CMedarbejderData m;
             EXPECT_TRUE(CMedarbejdereTabel(&to.A()).ReadLatest(kSe, kCpr, m));
             const auto raekke = CLoensedelKoersel::LaesRaekke(&to.A(), kSe, m);
             return [&to, m, raekke] {
                 return CLoensedelKoersel::MaerkUdleveret(&to.A(), kSe, m, raekke,
                                                          "Lønsedlen er ikke markeret.");
             };
         },
         loenGemt, andenLoen, false},
        {"the statistics list's \"Slet\"",
         [](CToStationer& to) {
             aendringer::Firma(to, kSe, "Smeden");
             ASSERT_EQ(CStatistikListe(&to.A(), kSe).NewRun(), 0);
         },
         [](CToStationer& to) {
             auto liste = std::make_shared<CStatistikListe>(&to.A(), kSe);
             liste->LoadRuns();
             return [liste] { return liste->AskAndDeleteRun(0); };
         },
         [](CToStationer& to) {
             CStatistikListe anden(&to.A(), kSe);
             anden.LoadRuns();
             CStatinfoData run;
             ASSERT_TRUE(anden.LoadRun(0, run));
             run.aar -= 1;
             EXPECT_TRUE(anden.StoreRun(0, run));
         },
         [](CToStationer& to) { aendringer::Koer(to.B(), "update Statinfo set aar = aar - 2"); }},
    };
    for (const Kommando& k : kommandoer)
    {
        for (const bool andenImellem : {false, true})
        {
            SCOPED_TRACE(std::string(k.navn) + (andenImellem ? ", B stores in between" : ""));
            CToStationer to;
            {
                const platform::db::CAendring forbered("forbered");
                k.forbered(to);
            }
            const std::function<bool()> kommando = k.kig(to);
            const std::string foer = to.Indhold();
            k.egen(to);
            ASSERT_TRUE(to.Indhold() != foer) << "the own store wrote nothing";
            if (andenImellem)
            {
                const platform::db::CAendring anden("den anden arbejdsstation");
                k.anden(to);
            }
            to.Beskeder().Nye();
            const bool gjort = kommando();
            EXPECT_EQ(gjort, !andenImellem && k.efterEgen) << to.Beskeder().Alle();
            // Another workstation is named only when one acted.
            if (!andenImellem)
            {
                EXPECT_FALSE(aendringer::Viser(to.Beskeder().Nye(), "arbejdsstation"))
                    << to.Beskeder().Alle();
            }
        }
    }
}

} // namespace
