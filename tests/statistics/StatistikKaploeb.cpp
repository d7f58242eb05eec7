// The statistics changes' races: each acts on the rows its screen read, read again under the
// write lock (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"

#include "data/Blik.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereTabel.h"
#include "pay/CLoenVisning.h"
#include "statistics/CDABarsel.h"
#include "statistics/CStatistikSide.h"
#include "statistics/CStatistikTabel.h"
#include "statistics/CStatRefresh.h"
#include "statistics/CStatTabeller.h"


#include <gtest/gtest.h>

#include <memory>
#include <string>

using aendringer::CToStationer;
using platform::CDateTime;

namespace
{

// Shared by the setup, both workstations' screens and the queries, so every step below works on
// this one company.
const std::string kSe = "11111111";
const std::string kCpr = "0101801235";
// Sorts after kCpr, which the queries ordered by cpr_nr rely on: in an expected "2,0" the 2 is
// kCpr's scheme and the 0 is this employee's.
const std::string kAnden = "0202802345";

// The employee's January period with a statistics row in force from its first day.
void JanuarMedStatistik(CToStationer& to)
{
    // The company and the employee must exist before the row, since Side later finds the current
    // period through kSe and kCpr.
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Ansat(to, kSe, kCpr);
    CStatistikData raekke;
    raekke.se_nr = kSe;
    raekke.cpr_nr = kCpr;
    raekke.dato = CDateTime(2026, 1, 1);
    raekke.vilkaar = 1;
    raekke.disco08 = "512010";
    // Differs from what A's page will store: its choice 1 becomes 3 in the row, so a 3 found
    // afterwards proves that A's store went through.
    raekke.jobstatus = 9;
    // Save answers -1 when nothing was stored. The weekly hours are left unset here, so B's 30 is
    // a real change to the row.
    ASSERT_NE(CStatistikTabel(&to.A()).Save(raekke, true), -1);
}

// The statistics page of a workstation, loaded with the current period as the data sheet
// shows it.
struct Side
{
    // Opens the page as a user would: the period is read first because both CountPeriods and Load
    // work from it. All members are constructed before this body runs, so periode and felter are
    // ready to be filled.
    explicit Side(CLoenDatabase& db) : side(&db)
    {
        EXPECT_TRUE(CMedarbejdereTabel(&db).ReadCurrent(kSe, kCpr, periode));
        side.Load(periode, true, side.CountPeriods(periode), felter);
    }
    CStatistikSide side;
    CMedarbejderData periode;
    CStatistikSideFelter felter;
};

// B stores other weekly hours on the same row through its own page.
void AndenTimetal(CToStationer& to)
{
    // Loaded when B's step runs, so B sees the row as it is stored at that moment and changes
    // nothing but the hours on it.
    Side b(to.B());
    b.felter.normaluge = "30";
    EXPECT_TRUE(b.side.Save(b.periode, b.felter));
}

// A's job status and B's weekly hours are both on the one row of the period.
void BeggeGemt(CToStationer& to, bool gjort)
{
    // The result is what A's store returned. A merge of two different fields must succeed
    // silently, hence no message may have been shown either.
    EXPECT_TRUE(gjort) << to.Beskeder().Alle();
    EXPECT_TRUE(to.Beskeder().Vist().empty()) << to.Beskeder().Alle();
    // Reads as one row, job status 3 and 30.0 hours. A count of 2 would mean that one store had
    // added a row instead of changing the shared one; any other status or hours would mean that
    // one user's value was lost.
    EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) || ':' || jobstatus || ':' || normaluge "
                                         "from Statistik where cpr_nr = ?",
                                 {kCpr}),
              "1:3:30.0");
}

// The DA-Barsel list of the company's first quarter of 2026, as the view shows it.
std::shared_ptr<CDABarsel> DABarsel(CToStationer& to, std::size_t raekker = 1)
{
    // Held by a shared pointer because the store that a test returns keeps using the list after
    // the function that loaded it has ended.
    auto liste = std::make_shared<CDABarsel>(&to.A(), to.Indstillinger());
    liste->LoadCompanies(kSe);
    // An EXPECT, since ASSERT cannot be used in a function that returns a value. The count guards
    // the row indexes the callers pass to SetOrdning.
    EXPECT_EQ(liste->Rows().size(), raekker);
    return liste;
}

// The row of the number in the DA-Barsel list.
int Raekke(const CDABarsel& liste, const std::string& cpr)
{
    // Finds the position by number, so the caller need not assume how the list is sorted. The
    // position is what SetOrdning takes.
    for (std::size_t i = 0; i < liste.Rows().size(); ++i)
        if (liste.Rows()[i].cprNr == cpr)
            return static_cast<int>(i);
    ADD_FAILURE() << "no row of " << cpr;
    return -1;
}

// Each element is initialised by a call to Registrer, so the races are registered when the program
// starts and the stored bools serve no other purpose. An entry names the change and what B does,
// then gives the setup, A's step, B's step and the check. A's step loads the screen and returns
// the store as a callable; that split leaves room for B's change between A's reading and A's
// writing.
const bool registreret[] = {
    aendringer::Registrer({
        "pay/CLoenVisning.cpp CLoenVisning::GemSider",
        "stores other weekly hours on the statistics row the page shows",
        JanuarMedStatistik,
        [](CToStationer& to) {
            // Loaded before B's step, so this page still holds the hours as they were when B
            // stores 30.
            auto a = std::make_shared<Side>(to.A());
            a->felter.jobstatus = 1;
            // The page is captured as a shared pointer and stays alive until the store runs; the
            // stations are captured by reference and must outlive it.
            return [&to, a] {
                CLoenVisning visning(&to.A(), to.Indstillinger());
                // GemSider is given the page's Skriv to call. On failure the function leaves
                // before Gemt, so the page is not told that its fields were stored.
                if (!visning.GemSider([a] { return a->side.Skriv(a->periode, a->felter); }))
                    return false;
                a->side.Gemt(a->periode, a->felter);
                return true;
            };
        },
        AndenTimetal,
        BeggeGemt,
    }),
    aendringer::Registrer({
        "statistics/CStatistikSide.cpp CStatistikSide::Save",
        "stores other weekly hours on the same statistics row",
        JanuarMedStatistik,
        [](CToStationer& to) {
            auto a = std::make_shared<Side>(to.A());
            a->felter.jobstatus = 1;
            // The same race as the one before, but through the page's own Save instead of
            // CLoenVisning, with the same row expected at the end.
            return [a] { return a->side.Save(a->periode, a->felter); };
        },
        AndenTimetal,
        BeggeGemt,
    }),
    aendringer::Registrer({
        "statistics/CStatistikSide.cpp CStatistikSide::Save",
        "stores other weekly hours than the page's user typed on the same statistics row",
        JanuarMedStatistik,
        [](CToStationer& to) {
            auto a = std::make_shared<Side>(to.A());
            // A and B now change the same field, 35 against 30, so there is no merge that keeps
            // both values and A's store has to give way.
            a->felter.normaluge = "35";
            return [a] { return a->side.Save(a->periode, a->felter); };
        },
        AndenTimetal,
        [](CToStationer& to, bool gjort) {
            // Refused by the field's label; B's hours stay, and nothing of A's is stored.
            EXPECT_FALSE(gjort);
            // Looks for the text among the messages shown. The label tells the user which field
            // was hit, and a refusal without it would fail here.
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(),
                                          "Feltet «Antal normaltimer pr. uge» er ændret fra en "
                                          "anden arbejdsstation"))
                << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) || ':' || normaluge from "
                                                 "Statistik where cpr_nr = ?",
                                         {kCpr}),
                      "1:30.0");
        },
    }),
    aendringer::Registrer({
        "statistics/CDABarsel.cpp CDABarsel::SetOrdning",
        "chooses another scheme for both employees shown",
        [](CToStationer& to) {
            // Two employees, because the point is a change of several rows where just one of them
            // was touched by B.
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr);
            aendringer::Ansat(to, kSe, kAnden);
        },
        [](CToStationer& to) {
            std::shared_ptr<CDABarsel> liste = DABarsel(to, 2);
            // Both positions go into one call with scheme 1, which makes them a single change that
            // is stored whole or not at all.
            return [liste] { return liste->SetOrdning({0, 1}, 1); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Medarbejdere set dabarsel = 2 where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            // One change: the other's scheme kept, and neither employee takes the user's.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "Ordningen er ikke gemt"))
                << to.Beskeder().Alle();
            // The inner select sorts before the values are joined. "2,0" is B's 2 on the first
            // employee and an untouched 0 on the second; "2,1" would mean that half of A's change
            // was stored.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select group_concat(dabarsel) from (select "
                                                 "dabarsel from Medarbejdere order by cpr_nr)"),
                      "2,0");
        },
    }),
    aendringer::Registrer({
        "statistics/CDABarsel.cpp CDABarsel::SetOrdning",
        "deletes the employee the list shows",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr);
        },
        [](CToStationer& to) {
            std::shared_ptr<CDABarsel> liste = DABarsel(to);
            // Position 0 is the list's single row, as DABarsel has checked with its default count
            // of 1.
            return [liste] { return liste->SetOrdning({0}, 1); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Medarbejdere where cpr_nr = ?", {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "ikke længere findes"))
                << to.Beskeder().Alle();
            // Zero rows show that the refused store did not bring the deleted employee back.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere"), "0");
        },
    }),
    aendringer::Registrer({
        "statistics/CDABarsel.cpp CDABarsel::SetOrdning",
        "swaps the CPR numbers of the employee shown and another with its CPR change",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr);
            aendringer::Ansat(to, kSe, kAnden);
            // The names follow the persons through the swap, since the numbers alone could not
            // tell afterwards who received a scheme.
            aendringer::Koer(to.A(), "update Medarbejdere set navn = 'Jens' where cpr_nr = ?",
                             {kCpr});
            aendringer::Koer(to.A(), "update Medarbejdere set navn = 'Peter' where cpr_nr = ?",
                             {kAnden});
        },
        [](CToStationer& to) {
            std::shared_ptr<CDABarsel> liste = DABarsel(to, 2);
            const int jens = Raekke(*liste, kCpr);
            // The position is resolved before B's swap, so it stands for Jens as the user saw him,
            // not for whoever holds the number later.
            return [liste, jens] { return liste->SetOrdning({jens}, 1); };
        },
        [](CToStationer& to) {
            // A free third number is needed for the swap. Jens goes to 0303803456, Peter takes
            // 0101801235, and Jens then takes 0202802345; without the stop in between, two
            // employees would meet on one number.
            const std::string mellem = "0303803456";
            CMedarbejderTabeller b(&to.B());
            ASSERT_EQ(b.ChangeCprNr(kSe, kCpr, mellem), Raekkeudfald::Gjort);
            ASSERT_EQ(b.ChangeCprNr(kSe, kAnden, kCpr), Raekkeudfald::Gjort);
            ASSERT_EQ(b.ChangeCprNr(kSe, mellem, kAnden), Raekkeudfald::Gjort);
        },
        [](CToStationer& to, bool gjort) {
            // Peter, now under the number shown, does not take Jens's scheme.
            EXPECT_FALSE(gjort);
            // The message must give the number and name from the list the user chose in, although
            // that number is now Peter's.
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "01 01 80-1235  Jens"))
                << to.Beskeder().Alle();
            // Ordered by number, Peter comes first after the swap. Both schemes are still 0, so
            // the choice reached neither the person nor the number.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select group_concat(navn || '/' || dabarsel) "
                                                 "from (select navn, dabarsel from Medarbejdere "
                                                 "order by cpr_nr)"),
                      "Peter/0,Jens/0");
        },
    }),
    aendringer::Registrer({
        "statistics/CStatTabeller.cpp CStatinfoTabel::DeleteRun",
        "registers a value in the run the user chose to delete, told it had none",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Koer(to.A(), "insert into Statinfo (se_nr, type, aar, kvt, modtager, "
                                     "brugdato) values (?, 0, 2026, 0, 0, 0)",
                             {kSe});
        },
        [](CToStationer& to) {
            // The list counted no registrations, so the user was not asked about any; the
            // run goes to the delete under the list's look.
            const int id = std::stoi(aendringer::Vaerdi(to.A(), "select id from Statinfo"));
            // Must be taken here, before B's step. A look taken inside the returned callable would
            // already include B's registration, and the delete would find nothing changed.
            const platform::db::Stand look = blik::Laes(to.A().GetDatabase());
            return [&to, id, look] { return CStatinfoTabel(&to.A()).DeleteRun(id, false, look); };
        },
        [](CToStationer& to) {
            // Selecting from Statinfo gives the registration the id of the one run, so it belongs
            // to the run being deleted.
            aendringer::Koer(to.B(), "insert into Statrec (statid, statcprid, felt, beloeb, udtr, "
                                     "korr, ialt) select id, 1, 1, 0, 10, 0, 10 from Statinfo");
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "fra en anden arbejdsstation"));
            // The run and its new registration must both survive; losing either would mean that a
            // part of the delete was carried out.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Statinfo"), "1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Statrec"), "1");
        },
    }),
    aendringer::Registrer({
        "statistics/CStatRefresh.cpp RefreshRun",
        "deletes the run the user chose to update",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr);
            aendringer::Koer(to.A(), "insert into Statinfo (se_nr, type, aar, kvt, modtager, "
                                     "brugdato) values (?, 0, 2026, 0, 0, 0)",
                             {kSe});
        },
        [](CToStationer& to) {
            // A copy in memory, read while the run exists. RefreshRun receives these values after
            // B has deleted the row, so it has to discover that for itself.
            auto run = std::make_shared<CStatinfoData>();
            EXPECT_TRUE(CStatinfoTabel(&to.A()).FindById(
                std::stoi(aendringer::Vaerdi(to.A(), "select id from Statinfo")), *run));
            return [&to, run] { return RefreshRun(&to.A(), *run); };
        },
        [](CToStationer& to) { aendringer::Koer(to.B(), "delete from Statinfo"); },
        [](CToStationer& to, bool gjort) {
            // No spells of a run that is gone.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "findes ikke længere"));
            // Rows written here would belong to a run id that no longer exists.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from statcpr"), "0");
        },
    }),
};

} // namespace
