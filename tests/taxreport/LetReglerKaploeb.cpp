// The income-reporting screen's races: each acts on the report it showed, read again under
// the write lock (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"

#include "taxreport/CLetRegler.h"

#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

#include <memory>

using aendringer::CToStationer;
using platform::CDateTime;

namespace
{

// The companies differ in number so that a check on LetloenSEdata can tell which station's tick
// was stored.
const std::string kSe1 = "11111111";
const std::string kSe2 = "22222222";

// The screen of a workstation, as Init shows it: the newest report.
std::shared_ptr<CLetRegler> Skaerm(CToStationer& to, CLoenDatabase& db)
{
    // Each call makes a new screen with its own picture of the report. The checks use this to see
    // what is stored now, not what an older screen still shows. It is shared so that A's action
    // can keep it alive.
    auto regler = std::make_shared<CLetRegler>(&db, &to.Indstillinger(), false, kSe1, [] {});
    regler->Init();
    return regler;
}

// Two companies and a report of neither.
void Rapport(CToStationer& to)
{
    aendringer::Firma(to, kSe1, "Smeden");
    aendringer::Firma(to, kSe2, "Bageren");
    // The companies must be stored before the screen opens, since its list is what the cases pick
    // rows from. No company is ticked, so LetloenSEdata has no rows for this report.
    const auto regler = Skaerm(to, to.A());
    ASSERT_TRUE(regler->NyRapport());
    ASSERT_EQ(regler->GemRapport(), lagring::Udfald::Gemt);
}

// The row of the company in the shown list.
int Raekke(const CLetRegler& regler, const std::string& seNr)
{
    // Marker and Afmeld take row numbers, not SE numbers, so the number is looked up in the very
    // screen it will be used on.
    for (std::size_t i = 0; i < regler.GetFirmaer().size(); ++i)
        if (regler.GetFirmaer()[i].seNr == seNr)
            return static_cast<int>(i);
    // An ASSERT cannot be used in a function that returns a value; this marks the test as failed
    // and names the company.
    ADD_FAILURE() << "no row of " << seNr;
    return -1;
}

// Only fills in the screen's fields; nothing is stored until GemRapport. Month mode is switched
// off so that the two dates themselves count, as 1 to 20 March is not a whole month.
void Periode(CLetRegler& regler, const CDateTime& fra, const CDateTime& til)
{
    regler.felter.maaned = false;
    regler.felter.fra = fra;
    regler.felter.til = til;
}

// Reads through A's connection, so B's changes are seen only once they are really stored.
std::string Gemt(CToStationer& to, const std::string& sql)
{
    return aendringer::Vaerdi(to.A(), sql);
}

// Registered before main, like the other races: setup, A's preparation returning its action, B's
// change, and the check of A's result. A's screen is opened in the preparation, so it shows the
// report from before B's change.
const bool registreret[] = {
    aendringer::Registrer({
        "taxreport/CLetRegler.cpp CLetRegler::GemRapport",
        "changes the report's period too",
        Rapport,
        [](CToStationer& to) {
            auto regler = Skaerm(to, to.A());
            // Both stations change the same two dates, A to March and B to May. They cannot be
            // merged, so the one that stored first wins and the other is refused.
            Periode(*regler, CDateTime(2026, 3, 1), CDateTime(2026, 3, 20));
            return [regler] { return regler->GemRapport() == lagring::Udfald::Gemt; };
        },
        [](CToStationer& to) {
            auto regler = Skaerm(to, to.B());
            Periode(*regler, CDateTime(2026, 5, 1), CDateTime(2026, 5, 20));
            ASSERT_EQ(regler->GemRapport(), lagring::Udfald::Gemt);
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            const std::vector<std::string> vist = to.Beskeder().Vist();
            // One message only: the refusal must not be followed by a second one about the same
            // store.
            EXPECT_EQ(vist.size(), 1u) << to.Beskeder().Alle();
            EXPECT_TRUE(aendringer::Viser(
                vist, "Periodens start- og slutdato er ændret fra en anden arbejdsstation"));
            // A newly opened screen shows May, so nothing of A's March period was written.
            EXPECT_EQ(Skaerm(to, to.A())->GetVist().start, CDateTime(2026, 5, 1));
        },
    }),
    aendringer::Registrer({
        "taxreport/CLetRegler.cpp CLetRegler::GemRapport",
        "ticks the other company",
        Rapport,
        [](CToStationer& to) {
            auto regler = Skaerm(to, to.A());
            // A ticks one company and B the other. These are separate rows, so both stores must
            // succeed.
            regler->Marker({Raekke(*regler, kSe1)}, true);
            return [regler] { return regler->GemRapport() == lagring::Udfald::Gemt; };
        },
        [](CToStationer& to) {
            auto regler = Skaerm(to, to.B());
            regler->Marker({Raekke(*regler, kSe2)}, true);
            ASSERT_EQ(regler->GemRapport(), lagring::Udfald::Gemt);
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            // The inner select sorts first, which fixes the order in the joined text: 11111111
            // 22222222.
            EXPECT_EQ(Gemt(to, "select group_concat(senr, ' ') from (select senr from "
                               "LetloenSEdata order by senr)"),
                      kSe1 + " " + kSe2);
        },
    }),
    aendringer::Registrer({
        "taxreport/CLetRegler.cpp CLetRegler::GemRapport",
        "stamps the company the user unticks with the report's file ident",
        [](CToStationer& to) {
            Rapport(to);
            // The tick has to be stored first, or there would be no row for A to untick and B to
            // stamp.
            auto regler = Skaerm(to, to.A());
            regler->Marker({Raekke(*regler, kSe1)}, true);
            ASSERT_EQ(regler->GemRapport(), lagring::Udfald::Gemt);
        },
        [](CToStationer& to) {
            auto regler = Skaerm(to, to.A());
            // The untick would delete the company's row. A saw it without an ident, so the row B
            // has stamped since is no longer the one A decided about.
            regler->Marker({Raekke(*regler, kSe1)}, false);
            return [regler] { return regler->GemRapport() == lagring::Udfald::Gemt; };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update LetloenSEdata set ident = 'B1'");
        },
        [](CToStationer& to, bool gjort) {
            // The row B stamped stays; the screen shows the report as stored.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "Intet er gemt; den vises nu"))
                << to.Beskeder().Alle();
            EXPECT_EQ(Gemt(to, "select senr || ':' || ident from LetloenSEdata"), kSe1 + ":B1");
        },
        false,
        // A company's row of the report moved to another SE number is that company's: the
        // untick of the company shown leaves it.
        {{aendringer::Traek::SammeFelt, "LetloenSEdata", "a row moved to another company is "
                                                         "that company's"}},
    }),
    aendringer::Registrer({
        "taxreport/CLetRegler.cpp CLetRegler::Afmeld",
        "deletes the report",
        Rapport,
        [](CToStationer& to) {
            auto regler = Skaerm(to, to.A());
            // Looked up while the report still exists; the action itself only uses the number.
            const int raekke = Raekke(*regler, kSe1);
            return [regler, raekke] { return regler->Afmeld({raekke}, true); };
        },
        [](CToStationer& to) {
            const std::string id = aendringer::Vaerdi(to.B(), "select max(id) from Letloendata");
            // The rows that refer to the report go first and the report last, so that none of them
            // is left pointing at a missing report along the way.
            for (const char* sql : {"delete from LetloenCPRdata where refid = ?",
                                    "delete from LetloenSEdata where refid = ?",
                                    "delete from Letloendata where id = ?"})
                aendringer::Koer(to.B(), sql, {std::stoi(id)});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(),
                                          "Indberetningen findes ikke længere i registret"))
                << to.Beskeder().Alle();
            // Afmeld must not have written requests for the deleted report; such rows would belong
            // to no report.
            EXPECT_EQ(Gemt(to, "select count(*) from LetloenCPRdata"), "0");
        },
    }),
    aendringer::Registrer({
        "taxreport/CLetRegler.cpp CLetRegler::NyRapport",
        "makes a newer report first",
        [](CToStationer& to) {
            Rapport(to);
            const auto regler = Skaerm(to, to.A());
            // Gives the report a company, so that the check can see whether a new report takes it
            // over.
            regler->Marker({Raekke(*regler, kSe1)}, true);
            ASSERT_EQ(regler->GemRapport(), lagring::Udfald::Gemt);
        },
        [](CToStationer& to) {
            auto regler = Skaerm(to, to.A());
            return [regler] { return regler->NyRapport(); };
        },
        [](CToStationer& to) { ASSERT_TRUE(Skaerm(to, to.B())->NyRapport()); },
        [](CToStationer& to, bool gjort) {
            // B's report alone follows the one A showed; A's screen shows B's.
            EXPECT_FALSE(gjort);
            const std::vector<std::string> vist = to.Beskeder().Vist();
            EXPECT_EQ(vist.size(), 1u) << to.Beskeder().Alle();
            EXPECT_TRUE(aendringer::Viser(vist, "Den nyeste indberetning er ændret"));
            EXPECT_EQ(Gemt(to, "select count(*) from Letloendata"), "2");
            // One company row for each of the two reports: B's new report took over the ticked
            // company. A third row would mean that A's refused attempt had left something behind.
            EXPECT_EQ(Gemt(to, "select count(*) from LetloenSEdata"), "2");
        },
    }),
    aendringer::Registrer({
        "taxreport/CLetRegler.cpp CLetRegler::NyRapport",
        "deletes the newest report shown",
        [](CToStationer& to) {
            Rapport(to);
            // Makes a second report, so that one is left when B deletes the newest. A's screen
            // opens on the second.
            ASSERT_TRUE(Skaerm(to, to.A())->NyRapport());
        },
        [](CToStationer& to) {
            auto regler = Skaerm(to, to.A());
            return [regler] { return regler->NyRapport(); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Letloendata where id = (select max(id) from "
                                     "Letloendata)");
        },
        [](CToStationer& to, bool gjort) {
            // No report follows one the user no longer has.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "Den nyeste indberetning er "
                                                                "ændret"))
                << to.Beskeder().Alle();
            // Only the first report is left. A new one from A would have made it two again.
            EXPECT_EQ(Gemt(to, "select count(*) from Letloendata"), "1");
        },
    }),
    aendringer::Registrer({
        "taxreport/CLetRegler.cpp CLetRegler::NyRapport",
        "ticks the other company on the report shown",
        [](CToStationer& to) {
            Rapport(to);
            const auto regler = Skaerm(to, to.A());
            regler->Marker({Raekke(*regler, kSe1)}, true);
            ASSERT_EQ(regler->GemRapport(), lagring::Udfald::Gemt);
        },
        [](CToStationer& to) {
            auto regler = Skaerm(to, to.A());
            return [regler] { return regler->NyRapport(); };
        },
        [](CToStationer& to) {
            // Adds the row straight to the report A is showing, without a screen on B. A's screen
            // still has only the first company ticked.
            aendringer::Koer(to.B(), "insert into LetloenSEdata (refid, senr) select max(id), ? "
                                     "from Letloendata",
                             {kSe2});
        },
        [](CToStationer& to, bool gjort) {
            // The new report with its companies as A's screen ticked them, whole.
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(Gemt(to, "select count(*) from Letloendata"), "2");
            // The new report has the first company alone: it follows the ticks A saw, not the row
            // B added to the old report.
            EXPECT_EQ(Gemt(to, "select group_concat(senr) from LetloenSEdata where refid = "
                               "(select max(id) from Letloendata)"),
                      kSe1);
        },
    }),
};

} // namespace

// A store shows the report as stored: a period another workstation stored while the screen
// showed the report (before the user's store or after it) is shown with the user's file
// name, and the next store, a company ticked, keeps it.
TEST(LetReglerGem, AStoreShowsTheReportAsStoredAndTheNextKeepsWhatAnotherStored)
{
    for (const bool foer : {true, false})
    {
        SCOPED_TRACE(foer ? "the other stores before the user's store"
                          : "the other stores after the user's store");
        // New stations for each round, so the second round does not start with what the first one
        // stored.
        CToStationer to;
        {
            // Covers the setup only. The block ends it before A's screen opens, so the stores that
            // follow are not part of it.
            const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
            Rapport(to);
        }
        // Opened before B stores in both rounds, so A's screen starts out with the old period
        // either way.
        auto a = Skaerm(to, to.A());
        const auto anden = [&] {
            // B works through a screen of its own and closes it again; what remains is the stored
            // period of 1 to 20 May.
            auto b = Skaerm(to, to.B());
            Periode(*b, CDateTime(2026, 5, 1), CDateTime(2026, 5, 20));
            ASSERT_EQ(b->GemRapport(), lagring::Udfald::Gemt);
        };
        if (foer)
            anden();
        // A changes just the extra file name. That does not clash with B's new period, so the
        // store succeeds even when B was first.
        a->felter.gemOgsaa = true;
        a->felter.ekstraFilnavn = "kopi.txt";
        ASSERT_EQ(a->GemRapport(), lagring::Udfald::Gemt) << to.Beskeder().Alle();
        if (foer)
        {
            // After the store A's fields show B's dates: the screen has taken over the report as
            // stored, not merely kept what it showed.
            EXPECT_EQ(a->felter.fra, CDateTime(2026, 5, 1));
            EXPECT_EQ(a->felter.til, CDateTime(2026, 5, 20));
        }
        else
            anden();
        // In the second round A still shows the old period here. The store must write only the
        // tick; writing all the shown fields would undo B's period.
        a->Marker({Raekke(*a, kSe1)}, true);
        ASSERT_EQ(a->GemRapport(), lagring::Udfald::Gemt) << to.Beskeder().Alle();
        // Neither store had anything to refuse, so the user is told nothing.
        EXPECT_TRUE(to.Beskeder().Vist().empty()) << to.Beskeder().Alle();
        // Read through a new screen, since A's own could show values that were never stored. All
        // three changes must be there: B's period, A's file name and A's ticked company.
        const CLetloendataData gemt = Skaerm(to, to.A())->GetVist();
        EXPECT_EQ(gemt.start, CDateTime(2026, 5, 1));
        EXPECT_EQ(gemt.slut, CDateTime(2026, 5, 20));
        EXPECT_EQ(gemt.filnavn, "kopi.txt");
        EXPECT_EQ(Gemt(to, "select group_concat(senr) from LetloenSEdata"), kSe1);
    }
}

