// The statistics screens' races: each writes only what its user changed over the rows as
// they stand under the write lock (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"

#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "employees/CTillaegFradragTabel.h"
#include "platform/Clock.h"
#include "statistics/CStatEdit.h"
#include "statistics/CStatistikListe.h"
#include "statistics/CStatRefresh.h"
#include "statistics/CUdtraekStatistik.h"

#include <gtest/gtest.h>

#include <memory>

using aendringer::CToStationer;
using platform::CDateTime;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";
// Both workstations' extract dialogs are opened for this one field, so their stores meet on the
// same run and field.
constexpr int kFelt = 36;

// The run, as the list of runs shows it.
CStatinfoData Koersel(CLoenDatabase& db)
{
    const std::vector<CStatinfoData> runs =
        CStatinfoTabel(&db).ReadAll("select * from %s order by id", {});
    // The races address the run by position 0 or change Statinfo without a condition, so a second
    // run would make their results ambiguous.
    EXPECT_EQ(runs.size(), 1u);
    // EXPECT does not stop the function, so an empty list needs its own answer; front() on it
    // would be undefined.
    return runs.empty() ? CStatinfoData() : runs.front();
}

// A company's statistics run of 2024, second quarter.
void Kvartal(CToStationer& to)
{
    // The run belongs to the company, which is therefore created first.
    aendringer::Firma(to, kSe, "Smeden");
    CStatinfoData run;
    run.se_nr = kSe;
    run.type = 1;
    // Year 2024 and quarter 2 are the values A's screens remember; the races below have B replace
    // them.
    run.aar = 2024;
    run.kvt = 2;
    // Save returns the new run's id, so anything not above 0 is a failure.
    ASSERT_GT(CStatinfoTabel(&to.A()).Save(run, true), 0);
}

// The run with the spell of an employee paid in August.
void KvartalMedPeriode(CToStationer& to)
{
    // The run must be stored before the refresh at the end, which fills it from the employee's
    // periods.
    Kvartal(to);
    CMedarbejderData m = testsupport::MakeMedarbejder(kSe, kCpr, true, CDateTime(2024, 8, 31));
    // The starting value for the race in which A moves this date to 1 February 2020.
    m.ansatdato = CDateTime(2019, 1, 1);
    m.brugdisp = false;
    m.fast_lon = 30000.0;
    ASSERT_TRUE(CMedarbejdereTabel(&to.A()).Save(m, true));
    // Creates the spell that Periode and the edit form read; without it there would be nothing to
    // load at position 0.
    ASSERT_TRUE(RefreshRun(&to.A(), Koersel(to.A())));
}

CStatcprData Periode(CLoenDatabase& db)
{
    // Read from the table at each call, so B's step and the final check see the spell as stored
    // then.
    const std::vector<CStatcprData> perioder =
        CStatcprTabel(&db).ReadAll("select * from %s order by id", {});
    EXPECT_EQ(perioder.size(), 1u);
    return perioder.empty() ? CStatcprData() : perioder.front();
}

// The edit form of the run's only spell, as the form shows it.
std::shared_ptr<CStatEdit> Redigering(CLoenDatabase& db)
{
    // The form is opened first, then the employee and then the spell, each by position 0 because
    // the setup made one of each.
    auto edit = std::make_shared<CStatEdit>(&db, kSe, Koersel(db).id);
    EXPECT_EQ(edit->Open(), CStatEdit::Aabning::Aabnet);
    edit->LoadEmployee(0);
    edit->LoadSpell(0);
    return edit;
}

// The statistics list of the company, as the dialog opens it on its first run.
struct Liste
{
    explicit Liste(CLoenDatabase& db) : liste(&db, kSe)
    {
        // The runs must be listed before one can be picked by position. LoadRun copies the values
        // into run, which the tests edit without touching the list.
        liste.LoadRuns();
        EXPECT_TRUE(liste.LoadRun(0, run));
    }
    CStatistikListe liste;
    CStatinfoData run;
};

// The extract dialog of the run for the field, with the fixed source at the index ticked.
std::shared_ptr<CUdtraekStatistik> Udtraek(CLoenDatabase& db, std::size_t kilde)
{
    // Ticks a source on the screen alone; nothing is written until the caller calls Store. at()
    // throws if the position does not exist, so a shorter source list cannot go unnoticed.
    auto udtraek = std::make_shared<CUdtraekStatistik>(&db, Koersel(db), kCpr, kFelt);
    udtraek->Load();
    udtraek->Shown().at(kilde).valgt = true;
    return udtraek;
}

// The outcomes follow one pattern: edits to different values are both kept and A succeeds, while
// edits to the same value, or to a run B has changed or deleted under A's delete or store, end
// with B's state and a message to A.
const bool registreret[] = {
    aendringer::Registrer({
        "statistics/CStatEdit.cpp CStatEdit::SaveSpell",
        "changes the spell's salary form",
        KvartalMedPeriode,
        [](CToStationer& to) {
            auto edit = Redigering(to.A());
            // Spell() gives access to the form's own copy, so the new date waits there until
            // SaveSpell.
            edit->Spell().ansatdato = CDateTime(2020, 2, 1);
            return [edit] { return edit->SaveSpell(); };
        },
        [](CToStationer& to) {
            // B reads the spell anew and changes another column. Its hire date is still 2019,
            // since A has not stored yet.
            CStatcprData periode = Periode(to.B());
            periode.aflform = 1;
            ASSERT_NE(CStatcprTabel(&to.B()).Save(periode, false), -1);
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            const CStatcprData gemt = Periode(to.A());
            // A's form was loaded before aflform became 1. Writing the whole spell back would have
            // reset it, so both values together prove that just the edited date was written.
            EXPECT_EQ(gemt.aflform, 1);
            EXPECT_EQ(gemt.ansatdato, CDateTime(2020, 2, 1));
        },
    }),
    aendringer::Registrer({
        "statistics/CUdtraekStatistik.cpp CUdtraekStatistik::Store",
        "ticks another source of the run-wide extract",
        Kvartal,
        [](CToStationer& to) {
            // A ticks position 2 and B position 3, and neither dialog has seen the other's tick.
            auto udtraek = Udtraek(to.A(), 2);
            return [udtraek] { return udtraek->Store(); };
        },
        [](CToStationer& to) { ASSERT_TRUE(Udtraek(to.B(), 3)->Store()); },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            // An empty cprnr marks rows that hold for the whole run. Sorting in the inner select
            // makes the joined text independent of who stored first; a single name would mean that
            // A had replaced B's choice.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select group_concat(tekst, ', ') from (select "
                                                 "tekst from Statudtr where cprnr = '' "
                                                 "order by tekst)"),
                      "Fast løn, Timeløn");
        },
    }),
    aendringer::Registrer({
        "statistics/CStatEdit.cpp CStatEdit::SaveFieldValue",
        "stores the first correction of the same field",
        KvartalMedPeriode,
        [](CToStationer& to) {
            auto edit = Redigering(to.A());
            // The extracted value is read when the form is loaded and passed back unchanged, so
            // the correction of 100 is A's sole edit.
            const double udtr = edit->Shown().vaerdier.at(0).udtr;
            return [edit, udtr] { return edit->SaveFieldValue(0, udtr, 100.0); };
        },
        [](CToStationer& to) {
            auto edit = Redigering(to.B());
            // No registration exists for the field yet, so B's save creates the row that A's form
            // does not know about.
            ASSERT_TRUE(edit->SaveFieldValue(0, edit->Shown().vaerdier.at(0).udtr, 50.0));
        },
        [](CToStationer& to, bool gjort) {
            // One row of the field, with B's correction, shown to A.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "fra en anden arbejdsstation"))
                << to.Beskeder().Alle();
            // One row with 50.0. A count of 2 would mean that A's save had added a second
            // registration of the field, and 100.0 that it had overwritten B's.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) || ':' || max(korr) from Statrec"),
                      "1:50.0");
        },
    }),
    aendringer::Registrer({
        "statistics/CStatEdit.cpp CStatEdit::SaveFieldValue",
        "changes the stored correction of the same field",
        [](CToStationer& to) {
            KvartalMedPeriode(to);
            auto edit = Redigering(to.A());
            // Stores a first correction of 10, so A and B both start from an existing row; the
            // race before this one started from none.
            ASSERT_TRUE(edit->SaveFieldValue(0, edit->Shown().vaerdier.at(0).udtr, 10.0));
        },
        [](CToStationer& to) {
            // A's form is loaded with the 10 in it. B turns it into 50, so A's 100 would replace a
            // value A never saw.
            auto edit = Redigering(to.A());
            const double udtr = edit->Shown().vaerdier.at(0).udtr;
            return [edit, udtr] { return edit->SaveFieldValue(0, udtr, 100.0); };
        },
        [](CToStationer& to) {
            auto edit = Redigering(to.B());
            ASSERT_TRUE(edit->SaveFieldValue(0, edit->Shown().vaerdier.at(0).udtr, 50.0));
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "fra en anden arbejdsstation"))
                << to.Beskeder().Alle();
            // B's 50.0 stays in the one row; 10.0 would mean that B's step failed, and 100.0 that
            // A's was let through.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) || ':' || max(korr) "
                                                 "from Statrec"),
                      "1:50.0");
        },
    }),
    aendringer::Registrer({
        "statistics/CStatistikListe.cpp CStatistikListe::StoreRun",
        "changes the run's year and quarter",
        Kvartal,
        [](CToStationer& to) {
            auto a = std::make_shared<Liste>(to.A());
            // A edits the remark alone; year and quarter remain in A's copy as 2024 and 2.
            a->run.bemaerk = "Til DA";
            return [a] { return a->liste.StoreRun(0, a->run); };
        },
        [](CToStationer& to) { aendringer::Koer(to.B(), "update Statinfo set aar = 2025, kvt = 0"); },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            // B's year and quarter stand beside A's remark. Storing A's copy as a whole would have
            // given "2024:2:Til DA" and undone B's change.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select aar || ':' || kvt || ':' || bemaerk "
                                                 "from Statinfo"),
                      "2025:0:Til DA");
        },
    }),
    aendringer::Registrer({
        "statistics/CStatistikListe.cpp CStatistikListe::StoreRun",
        "changes the run's quarter too",
        Kvartal,
        [](CToStationer& to) {
            auto a = std::make_shared<Liste>(to.A());
            // From the same 2, A goes to 3 and B to 0, so one of them has to lose.
            a->run.kvt = 3;
            return [a] { return a->liste.StoreRun(0, a->run); };
        },
        [](CToStationer& to) { aendringer::Koer(to.B(), "update Statinfo set kvt = 0"); },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            const std::vector<std::string> vist = to.Beskeder().Vist();
            // Exactly one message: type, year and quarter are reported together and not one by
            // one.
            EXPECT_EQ(vist.size(), 1u) << to.Beskeder().Alle();
            EXPECT_TRUE(aendringer::Viser(vist, "Statistikkens type, år og kvartal er ændret"));
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select kvt from Statinfo"), "0");
        },
    }),
    aendringer::Registrer({
        "statistics/CStatistikListe.cpp CStatistikListe::StoreRun",
        "deletes the run",
        Kvartal,
        [](CToStationer& to) {
            auto a = std::make_shared<Liste>(to.A());
            // A change that would be stored without trouble if the run still existed, so the
            // refusal can only come from the missing row.
            a->run.bemaerk = "Til DA";
            return [a] { return a->liste.StoreRun(0, a->run); };
        },
        [](CToStationer& to) { aendringer::Koer(to.B(), "delete from Statinfo"); },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "findes ikke længere"))
                << to.Beskeder().Alle();
            // Still no run, so the remark did not bring it back as a new one.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Statinfo"), "0");
        },
    }),
    aendringer::Registrer({
        "statistics/CStatistikListe.cpp CStatistikListe::NewRun",
        "adds a holiday supplement line of the run's year",
        [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden"); },
        [](CToStationer& to) {
            auto liste = std::make_shared<CStatistikListe>(&to.A(), kSe);
            // Loads an empty list, so the new run gets the first position.
            liste->LoadRuns();
            // The comparison turns a result of 0 into the success flag; any other result counts as
            // not done.
            return [liste] { return liste->NewRun() == 0; };
        },
        [](CToStationer& to) {
            // The expected run covers the year before today's, so the line's year is worked out
            // from the clock. A fixed year would make the test fail as time passes.
            const int aar = platform::clock::Today().GetYear() - 1;
            CTillaegFradragData l;
            l.se_nr = kSe;
            l.cpr_nr = kCpr;
            l.kode = 1;
            l.text = "Ferietillæg 1%";
            l.total = 100.0;
            // The whole line lies within March of that year, so it falls inside the run.
            l.startdato = CDateTime(aar, 3, 1);
            l.slutdato = CDateTime(aar, 3, 31);
            ASSERT_TRUE(CTillaegFradragTabel(&to.B()).WriteRow(l, true));
        },
        [](CToStationer& to, bool gjort) {
            // The run with every default extract, the line B added included.
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Statinfo"), "1");
            // The comparison gives 1 for a match and 0 otherwise, so the sum counts the extracts
            // of field 25. "7:1" is seven extracts in all, one of them from B's line; had A worked
            // from what it read before B's step, the sum would not be 1.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) || ':' || sum(felt = 25) from "
                                                 "Statudtr where statid = (select id from "
                                                 "Statinfo)"),
                      "7:1");
        },
    }),
    aendringer::Registrer({
        "statistics/CStatTabeller.cpp CStatinfoTabel::DeleteRun",
        "changes the year of the run the list shows",
        Kvartal,
        [](CToStationer& to) {
            // The list keeps showing 2024 after B's update, and the question to the user is built
            // on what the list shows.
            auto a = std::make_shared<Liste>(to.A());
            return [a] { return a->liste.AskAndDeleteRun(0); };
        },
        [](CToStationer& to) { aendringer::Koer(to.B(), "update Statinfo set aar = 2023"); },
        [](CToStationer& to, bool gjort) {
            // The user chose "Konjunktur-statistik 2024"; B's 2023 stays.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "Intet er slettet"))
                << to.Beskeder().Alle();
            // The run is still there with B's year, so neither change was undone.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select aar from Statinfo"), "2023");
        },
    }),
    aendringer::Registrer({
        "statistics/CStatTabeller.cpp CStatinfoTabel::DeleteRun",
        "corrects a registration of the run the list shows",
        [](CToStationer& to) {
            Kvartal(to);
            // Put in during the setup, so the list already counts a registration when A loads it.
            // Its total of 10 is the extracted 10 plus a correction of 0.
            aendringer::Koer(to.A(), "insert into Statrec (statid, statcprid, felt, beloeb, "
                                     "udtr, korr, ialt) select id, 1, 1, 0, 10, 0, 10 from "
                                     "Statinfo");
        },
        [](CToStationer& to) {
            // The user is asked about the registrations and says yes.
            auto a = std::make_shared<Liste>(to.A());
            return [a] { return a->liste.AskAndDeleteRun(0); };
        },
        [](CToStationer& to) {
            // The total follows the correction, 10 + 5 = 15. The number of registrations is
            // unchanged, so a check that merely counted them would miss this.
            aendringer::Koer(to.B(), "update Statrec set korr = 5, ialt = 15");
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "Intet er slettet"))
                << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Statinfo"), "1");
            // B's 5 is kept; a yes given for the old registration does not cover the corrected
            // one.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select korr from Statrec"), "5");
        },
        false,
        // A registration moved to another run is that run's: the delete leaves it there.
        {{aendringer::Traek::SammeFelt, "Statrec", "a registration moved to another run is "
                                                   "that run's"}},
    }),
};

} // namespace
