// A screen that stores what it shows goes on from this workstation's own store of the same
// value from another screen: the user's value is stored over it and nothing is told, also
// after another workstation changed the same rows before the screen read them. The other
// workstation's store of that value after the screen read it is refused and told.
#include "app/Aendringer.h"
#include "pay/PeriodeDialoger.h"
#include "pay/ToStationerPerioder.h"

#include "bookkeeping/COekonomiskTabel.h"
#include "data/Fletning.h"
#include "holiday/CEFeriekortRedigering.h"
#include "holiday/CEFeriekortTabel.h"
#include "pay/AfslutPeriode.h"
#include "payments/CSatsRedigering.h"
#include "payments/CSatserTabel.h"
#include "print/CEgenUdskriftTabel.h"
#include "print/CSmtpSettingsTabel.h"
#include "statistics/CStatTabeller.h"
#include "statistics/CStatistikListe.h"
#include "statistics/CStatistikSide.h"
#include "statistics/CStatistikTabel.h"
#include "taxreport/CLetRegler.h"

#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using aendringer::CToStationer;
using platform::CDateTime;

namespace
{

using namespace toperioder;

// A second employee, made by the own store in the "Afslut lønperiode" case. The number must differ
// from kCpr, as that case counts two employees' rows at the end.
const std::string kEgenAnsat = "0202802345";

// Reads on workstation A's connection, so the checks also show that A sees what B has stored.
std::string Vaerdi(CToStationer& to, const std::string& sql)
{
    return aendringer::Vaerdi(to.A(), sql);
}

// The mail settings window as it opens, with the sender's address typed.
std::function<bool()> SmtpSkaerm(CLoenDatabase& db, const std::string& frommail)
{
    // laest keeps the row together with what was noted when it was read, and goes back whole with
    // the store. Handing over just the row would lose that.
    auto laest = std::make_shared<fletning::Laest<CMailData>>();
    EXPECT_TRUE(CSmtpSettingsTabel(&db).Load(*laest));
    return [&db, laest, frommail] {
        // The copy is made from the row as read, so the sender's address is the one difference
        // between the two. bcc is passed on as the screen saw it.
        CMailData rettet = laest->raekke;
        rettet.frommail = frommail;
        return CSmtpSettingsTabel(&db).GemIndstillinger(*laest, rettet)
               == fletning::Udfald::Gemt;
    };
}

// The e-conomic window as it opens, with another journal chosen.
std::function<bool()> EconomicSkaerm(CLoenDatabase& db, int kladde)
{
    auto laest = std::make_shared<fletning::Laest<COekonomiskData>>();
    EXPECT_TRUE(COekonomiskTabel(&db).Load(*laest));
    return [&db, laest, kladde] {
        COekonomiskData rettet = laest->raekke;
        // Number and name of the journal change together: 3 goes with "Kladde 3". B's store in
        // this case changes the number alone, and that has to be enough for a refusal.
        rettet.kladdenr = kladde;
        rettet.kladdenavn = "Kladde " + std::to_string(kladde);
        return COekonomiskTabel(&db).GemForbindelse(*laest, rettet) == fletning::Udfald::Gemt;
    };
}

// The ATP rates dialog as it opens, with class A's first rate of the newest set typed.
std::function<bool()> SatsSkaerm(CToStationer& to, double sats)
{
    // The rates are read first, and the dialog then takes its copy of the register from the
    // settings. Keep this order, so that the dialog does not show older rates than the stand it is
    // stored with.
    auto blik = std::make_shared<platform::db::Stand>(LaesSatser(&to.A(), to.Indstillinger()));
    auto r = std::make_shared<CSatsRedigering>(to.Indstillinger().satsRegister, true);
    (*r->Ny(kSatsAtpA))[0] = sats;
    // The store gets the rates as shown, the stand from the opening and the rates as typed. The
    // typed value goes in before this command is returned, so the own store comes after the
    // typing.
    return [&to, r, blik] {
        return GemSatser(&to.A(), to.Indstillinger(), r->Vist(), *blik, r->Resultat())
               == SatsGemning::Gemt;
    };
}

// Gives the id of the one printout that the case prepares; the query has no condition and relies
// on there being no other.
std::int32_t Udskrift(CLoenDatabase& db)
{
    return static_cast<std::int32_t>(
        std::stol(aendringer::Vaerdi(db, "select id from EgenUdskrift")));
}

// The printout designer's "Omdøb" of the printout as it reads it.
std::function<bool()> Omdoeb(CLoenDatabase& db, const std::string& navn)
{
    CEgenUdskriftData vist;
    EXPECT_TRUE(CEgenUdskriftTabel(&db).ReadById(Udskrift(db), vist));
    // vist is captured as a copy and stays as read. SkrivOver gets it beside the renamed row.
    return [&db, vist, navn] {
        CEgenUdskriftData row = vist;
        row.navn = navn;
        return CEgenUdskriftTabel(&db).SkrivOver(vist, row) == Raekkeudfald::Gjort;
    };
}

// The statistics page of the employee's January, with the weekly hours typed.
std::function<bool()> StatistikSide(CLoenDatabase& db, const std::string& normaluge)
{
    // Keeps the page, the period and the fields together, so that one shared pointer holds them
    // until the command runs. The page needs the database when it is made, hence the constructor.
    struct Side
    {
        explicit Side(CLoenDatabase& d) : side(&d) {}
        CStatistikSide side;
        CMedarbejderData periode;
        CStatistikSideFelter felter;
    };
    auto s = std::make_shared<Side>(db);
    EXPECT_TRUE(CMedarbejdereTabel(&db).ReadCurrent(kSe, kCpr, s->periode));
    // Load fills felter from the database, so the hours are typed after it; set before, they would
    // be overwritten.
    s->side.Load(s->periode, true, s->side.CountPeriods(s->periode), s->felter);
    s->felter.normaluge = normaluge;
    return [s] { return s->side.Save(s->periode, s->felter); };
}

// The statistics runs dialog on its first run, with the remark typed.
std::function<bool()> StatistikKoersel(CLoenDatabase& db, int aar)
{
    struct Liste
    {
        explicit Liste(CLoenDatabase& d) : liste(&d, kSe) {}
        CStatistikListe liste;
        CStatinfoData run;
    };
    // The list and the run live on together, because StoreRun is called on the same list that
    // loaded the run.
    auto l = std::make_shared<Liste>(db);
    l->liste.LoadRuns();
    EXPECT_TRUE(l->liste.LoadRun(0, l->run));
    // The year is the value typed here. bemaerk stays as loaded, so B's earlier remark can be
    // looked for after the store.
    l->run.aar = aar;
    return [l] { return l->liste.StoreRun(0, l->run); };
}

// The income report's screen on the newest report, with the period typed.
std::function<bool()> Indberetning(CToStationer& to, CLoenDatabase& db, int dag)
{
    auto regler = std::make_shared<CLetRegler>(&db, &to.Indstillinger(), false, kSe, [] {});
    regler->Init();
    // With maaned off, the period is given by the two dates below: dag = 20 means 1 to 20 March
    // 2026.
    regler->felter.maaned = false;
    regler->felter.fra = CDateTime(2026, 3, 1);
    regler->felter.til = CDateTime(2026, 3, dag);
    return [regler] { return regler->GemRapport() == lagring::Udfald::Gemt; };
}

// The eFeriekort dialog of 2024, with the days typed.
std::function<bool()> Feriekort(CToStationer& to, CLoenDatabase& db, double dage)
{
    auto kort = std::make_shared<CEFeriekortRedigering>(&db, to.Indstillinger(), kCpr, kSe, 2024);
    kort->Aabn();
    // The amount 2500 is the same in the own store and in the command, so the two differ in the
    // days alone.
    return [kort, dage] { return kort->Gem(dage, 2500); };
}

// "Afslut lønperiode" of every employee on the one open period the dialog lists; true when
// it closed every employee in January.
std::function<bool()> AfslutAlle(CToStationer& to)
{
    const std::vector<afslutperiode::AabenPeriode> perioder =
        afslutperiode::LaesAabnePerioder(&to.A(), kSe);
    // The command closes the first period of the list, so there must be exactly one for it to be
    // the right one. An empty list is counted as nothing closed, without calling front().
    EXPECT_EQ(perioder.size(), 1u);
    return [&to, perioder] {
        testsupport::CIngenDialoger dialoger;
        const int lukket = perioder.empty() ? 0
                                            : afslutperiode::Afslut(&to.A(), to.Indstillinger(),
                                                                    kSe, perioder.front(),
                                                                    dialoger);
        // Closing somebody is not enough: no employee's newest row may still have an end date. An
        // employee made after the dialog read its list would otherwise be left in January
        // unnoticed.
        return lukket > 0
               && aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere where nyeste = "
                                             "-1 and slutdato <> 0")
                      == "0";
    };
}

// A "Ret periode" of a pay view on the period it shows now: its end moved to the day.
std::function<bool()> RetPeriode(CToStationer& to, int dag)
{
    // The periods are noted when the view opens. A move made by another view afterwards is not in
    // vist, which is the situation the case is about.
    const VistePerioder vist = Viste(to, to.A());
    return [&to, vist, dag] {
        // Year and month come from the period shown and the day from the caller, who has to pick
        // one that the month has: 29 or 30 for January, 27 for February.
        const CDateTime slut(vist.aktuel.slut.GetYear(), vist.aktuel.slut.GetMonth(), dag);
        const Loenperiode ny{vist.aktuel.start, slut, slut};
        return CPeriodeDatoer(&to.A(), to.Indstillinger()).Change(kSe, kCpr, vist, ny)
               == CPeriodeDatoer::Udfald::Flyttet;
    };
}

// Shorthand for statements without parameters, which is how most of the table below changes its
// rows.
void Koer(CLoenDatabase& db, const std::string& sql)
{
    aendringer::Koer(db, sql);
}

// The functions run in the order forbered, foer, kig, egen, in the second round anden, then the
// store, and gemt if it should have gone through. B's change in foer precedes the reading and must
// not count against the screen; the one in anden follows it and must.
struct Skaerm
{
    const char* navn;
    // May be null when the case needs no rows of its own, as with the ATP rates. The test checks
    // this one for null and calls the others directly.
    std::function<void(CToStationer&)> forbered;
    /// The other workstation's change of the same rows before the screen reads them.
    std::function<void(CToStationer&)> foer;
    /// What the screen reads; returns its store, true when it went through.
    std::function<std::function<bool()>(CToStationer&)> kig;
    /// Another screen of the same workstation stores the value the user changes.
    std::function<void(CToStationer&)> egen;
    /// The other workstation's store of the same value.
    std::function<void(CToStationer&)> anden;
    /// After the store that went through: the user's value, as stored.
    std::function<void(CToStationer&)> gemt;
};

TEST(EgneSkaerme, AScreenStoresOverThisWorkstationsOwnStoreAndRefusesAnothers)
{
    const auto smtp = [](CToStationer& to) {
        CMailData data;
        data.hostaddress = "smtp.a.dk";
        data.frommail = "a@a.dk";
        ASSERT_TRUE(CSmtpSettingsTabel(&to.A()).Save(data));
    };
    // The journal number tells the writers apart: 1 is prepared, 2 is the own store, 3 the user's
    // value and 4 the one from B.
    const auto economic = [](CToStationer& to) {
        COekonomiskData data;
        data.brugerid = "bruger";
        data.kladdenr = 1;
        ASSERT_TRUE(COekonomiskTabel(&to.A()).Save(data));
    };
    const auto udskrift = [](CToStationer& to) {
        ASSERT_TRUE(CEgenUdskriftTabel(&to.A()).Save({0, "Løn"}, true));
    };
    // The row is dated on the first day of January, the period the page is opened on. vilkaar
    // starts at 1, so that B's 2 can be recognised afterwards.
    const auto statistik = [](CToStationer& to) {
        Januar(to);
        CStatistikData raekke;
        raekke.se_nr = kSe;
        raekke.cpr_nr = kCpr;
        raekke.dato = kJan.start;
        raekke.vilkaar = 1;
        raekke.disco08 = "512010";
        raekke.jobstatus = 9;
        ASSERT_NE(CStatistikTabel(&to.A()).Save(raekke, true), -1);
    };
    // The years run downwards: 2024 is prepared, 2023 is the own store, 2022 the user's value and
    // 2021 the one from B.
    const auto koersel = [](CToStationer& to) {
        aendringer::Firma(to, kSe, "Smeden");
        CStatinfoData run;
        run.se_nr = kSe;
        run.type = 1;
        run.aar = 2024;
        run.kvt = 2;
        ASSERT_GT(CStatinfoTabel(&to.A()).Save(run, true), 0);
    };
    // The report is made with the screen's own rules and not by SQL, so the screen under test
    // finds a report as the program stores it.
    const auto rapport = [](CToStationer& to) {
        aendringer::Firma(to, kSe, "Smeden");
        CLetRegler regler(&to.A(), &to.Indstillinger(), false, kSe, [] {});
        regler.Init();
        ASSERT_TRUE(regler.NyRapport());
        ASSERT_EQ(regler.GemRapport(), lagring::Udfald::Gemt);
    };
    const auto feriekort = [](CToStationer& to) {
        aendringer::Firma(to, kSe, "Smeden");
        aendringer::Ansat(to, kSe, kCpr);
        CEFeriekortData kort;
        kort.cpr_nr = kCpr;
        kort.se_nr = kSe;
        kort.aar = 2024;
        kort.Feriedage_ialt = 25;
        kort.Netto_feriepenge_beloeb = 3000;
        ASSERT_TRUE(CEFeriekortTabel(&to.A()).Save(kort, true));
    };
    const auto andenLoen = [](CToStationer& to) {
        // Adding 1 changes the pay whatever it is, so this is a real change for every case that
        // uses it.
        aendringer::Koer(to.B(), "update Medarbejdere set fast_lon = fast_lon + 1 where cpr_nr = ?",
                         {kCpr});
    };
    const auto andenNavn = [](CToStationer& to) {
        aendringer::Koer(to.B(), "update Medarbejdere set navn = 'Anden' where cpr_nr = ?",
                         {kCpr});
    };
    const Skaerm skaerme[] = {
        {"the mail settings", smtp,
         [](CToStationer& to) { Koer(to.B(), "update SMTPSettings set bcc = 'b@b.dk'"); },
         [](CToStationer& to) { return SmtpSkaerm(to.A(), "ny@a.dk"); },
         [](CToStationer& to) { EXPECT_TRUE(SmtpSkaerm(to.A(), "egen@a.dk")()); },
         [](CToStationer& to) { Koer(to.B(), "update SMTPSettings set frommail = 'b@b.dk'"); },
         [](CToStationer& to) {
             // Reads two columns at once: the sender's address must be the user's, and bcc must
             // still be what B wrote before the window opened.
             EXPECT_EQ(Vaerdi(to, "select frommail || ' ' || bcc from SMTPSettings"),
                       "ny@a.dk b@b.dk");
         }},
        {"the e-conomic connection", economic,
         [](CToStationer& to) { Koer(to.B(), "update oekonomisk set kundenr = '77'"); },
         [](CToStationer& to) { return EconomicSkaerm(to.A(), 3); },
         [](CToStationer& to) { EXPECT_TRUE(EconomicSkaerm(to.A(), 2)()); },
         [](CToStationer& to) { Koer(to.B(), "update oekonomisk set kladdenr = 4"); },
         [](CToStationer& to) { EXPECT_EQ(Vaerdi(to, "select kladdenr from oekonomisk"), "3"); }},
        {"the ATP rates", nullptr,
         [](CToStationer& to) { Koer(to.B(), "update Satser set kendt_til = kendt_til"); },
         [](CToStationer& to) { return SatsSkaerm(to, 123); },
         [](CToStationer& to) { EXPECT_TRUE(SatsSkaerm(to, 111)()); },
         [](CToStationer& to) { Koer(to.B(), "update Satser set sats0 = 77 where ordning = 0"); },
         [](CToStationer& to) {
             // Both counts are needed. One row with 123 shows the user's rate, and none with 111
             // shows that it replaced the own store's rate instead of standing beside it.
             EXPECT_EQ(Vaerdi(to, "select count(*) from Satser where sats0 = 123"), "1");
             EXPECT_EQ(Vaerdi(to, "select count(*) from Satser where sats0 = 111"), "0");
         }},
        {"the printout designer's \"Omdøb\"", udskrift,
         [](CToStationer& to) { Koer(to.B(), "update EgenUdskrift set navn = 'Lønnen'"); },
         [](CToStationer& to) { return Omdoeb(to.A(), "Timer"); },
         [](CToStationer& to) { EXPECT_TRUE(Omdoeb(to.A(), "Egen")()); },
         [](CToStationer& to) { Koer(to.B(), "update EgenUdskrift set navn = 'Anden'"); },
         [](CToStationer& to) { EXPECT_EQ(Vaerdi(to, "select navn from EgenUdskrift"), "Timer"); }},
        {"the statistics page", statistik,
         [](CToStationer& to) { Koer(to.B(), "update Statistik set vilkaar = 2"); },
         [](CToStationer& to) { return StatistikSide(to.A(), "35"); },
         [](CToStationer& to) { EXPECT_TRUE(StatistikSide(to.A(), "30")()); },
         [](CToStationer& to) { Koer(to.B(), "update Statistik set normaluge = 25"); },
         [](CToStationer& to) {
             // "35" typed as text comes back as 35.0, and the 2 is the vilkaar that B set before
             // the page was read.
             EXPECT_EQ(Vaerdi(to, "select normaluge || ':' || vilkaar from Statistik"), "35.0:2");
         }},
        {"the statistics run", koersel,
         [](CToStationer& to) { Koer(to.B(), "update Statinfo set bemaerk = 'B'"); },
         [](CToStationer& to) { return StatistikKoersel(to.A(), 2022); },
         [](CToStationer& to) { EXPECT_TRUE(StatistikKoersel(to.A(), 2023)()); },
         [](CToStationer& to) { Koer(to.B(), "update Statinfo set aar = 2021"); },
         [](CToStationer& to) {
             EXPECT_EQ(Vaerdi(to, "select aar || ':' || bemaerk from Statinfo"), "2022:B");
         }},
        {"the income report", rapport,
         [](CToStationer& to) { Koer(to.B(), "update Letloendata set filnavn = 'b.txt'"); },
         [](CToStationer& to) { return Indberetning(to, to.A(), 20); },
         [](CToStationer& to) { EXPECT_TRUE(Indberetning(to, to.A(), 10)()); },
         [](CToStationer& to) {
             // The date is stored as a day number, so 5 more is five days: the own store's 10
             // March becomes 15 March, which is neither what the screen read nor the 20 March it
             // wants to store.
             Koer(to.B(), "update Letloendata set slut = slut + 5");
         },
         [](CToStationer& to) {
             // Both sides are cut to whole days before they are compared; 20 March 2026 is day
             // 46101.
             EXPECT_EQ(Vaerdi(to, "select cast(slut as integer) from Letloendata"),
                       std::to_string(static_cast<long>(CDateTime(2026, 3, 20).GetOleDate())));
         }},
        {"the eFeriekort dialog", feriekort,
         [](CToStationer& to) { Koer(to.B(), "update EFeriekort set AMbidrag_beloeb = 1"); },
         [](CToStationer& to) { return Feriekort(to, to.A(), 20); },
         [](CToStationer& to) { EXPECT_TRUE(Feriekort(to, to.A(), 22)()); },
         [](CToStationer& to) { Koer(to.B(), "update EFeriekort set Feriedage_ialt = 24"); },
         [](CToStationer& to) {
             // 25 days are prepared, the own store writes 22 and B 24, so 20 can have come from
             // the user's dialog alone.
             EXPECT_EQ(Vaerdi(to, "select Feriedage_ialt from EFeriekort"), "20");
         }},
        {"\"Afslut lønperiode\" of every employee after this workstation made one", Januar,
         andenNavn, AfslutAlle,
         [](CToStationer& to) { aendringer::Ansat(to, kSe, kEgenAnsat); }, andenLoen,
         [](CToStationer& to) {
             // Two January rows are no longer the newest: the one the dialog listed and that of
             // the employee made after it was opened.
             EXPECT_EQ(Vaerdi(to, "select count(*) from Medarbejdere where nyeste = 0"), "2");
         }},
        {"the pay view's \"Ret periode\" after another pay view moved the period", Januar,
         andenNavn, [](CToStationer& to) { return RetPeriode(to, 29); },
         [](CToStationer& to) { EXPECT_TRUE(RetPeriode(to, 30)()); }, andenLoen,
         [](CToStationer& to) {
             // The own store moved the end to the 30th. Day 46051 is 29 January 2026, the user's
             // value.
             EXPECT_EQ(Vaerdi(to, "select cast(slutdato as integer) from Medarbejdere where "
                                  "nyeste = -1"),
                       std::to_string(static_cast<long>(CDateTime(2026, 1, 29).GetOleDate())));
         }},
        {"the pay view's \"Fjern ny lønperiode\" after another pay view moved the period",
         JanuarOgFebruar, andenNavn, FjernNyeste,
         [](CToStationer& to) { EXPECT_TRUE(RetPeriode(to, 27)()); }, andenLoen,
         [](CToStationer& to) {
             // February is gone although its end had been moved to the 27th after the view read
             // it, and the January row is left.
             EXPECT_EQ(Vaerdi(to, "select count(*) from Medarbejdere"), "1");
         }},
    };
    for (const Skaerm& s : skaerme)
    {
        for (const bool andenImellem : {false, true})
        {
            SCOPED_TRACE(std::string(s.navn) + (andenImellem ? ", B stores in between" : ""));
            CToStationer to;
            {
                const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
                // The rates case comes with nullptr here, and calling an empty std::function would
                // throw.
                if (s.forbered)
                    s.forbered(to);
            }
            {
                // B's first change is closed before the screen reads, so what kig returns already
                // knows of it.
                const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
                s.foer(to);
            }
            const std::function<bool()> gem = s.kig(to);
            const std::string foer = to.Indhold();
            s.egen(to);
            // An own store that changed nothing would leave the screen with nothing to go on from,
            // and the case would pass without testing anything.
            ASSERT_NE(to.Indhold(), foer) << "the own store wrote nothing";
            if (andenImellem)
            {
                const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
                s.anden(to);
            }
            to.Beskeder().Nye();
            const bool gjort = gem();
            // Taken once and kept, as the messages are new to the first caller only. Alle below is
            // for the text of a failure.
            const std::vector<std::string> beskeder = to.Beskeder().Nye();
            EXPECT_EQ(gjort, !andenImellem) << to.Beskeder().Alle();
            // Another workstation is named only when one acted after the screen read.
            EXPECT_EQ(aendringer::Viser(beskeder, "arbejdsstation"), andenImellem)
                << to.Beskeder().Alle();
            // After a refusal the value stored is B's, so the user's value is looked for in the
            // first round alone.
            if (!andenImellem)
                s.gemt(to);
        }
    }
}

} // namespace
