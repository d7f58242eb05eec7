// Every change of stored data that another workstation can race with, raced and failed in
// one table (tests/app/Aendringer.h). The list of changes (tests/app/aendringsliste.tsv)
// holds every function that writes the database, scripts/check-changes keeps it whole, and
// each change a user makes has its race in the table.
#include "app/Aendringer.h"
#include "app/Traek.h"

#include "common/Aendringsregister.h"

#include "platform/db/Aendring.h"
#include "platform/db/StepFailure.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

using aendringer::CToStationer;
using aendringer::Kaploeb;
using aendringer::Viser;

namespace
{
/// What both workstations find, written under the test's own name.
void Forbered(const Kaploeb& k, CToStationer& to)
{
    const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
    if (k.forbered)
        k.forbered(to);
}
} // namespace

TEST(Aendringer, EveryListedChangeIsRacedAndEveryRaceIsListed)
{
    std::map<std::string, const aendringer::Post*> liste;
    const std::vector<aendringer::Post> poster = aendringer::Liste();
    ASSERT_FALSE(poster.empty());
    for (const aendringer::Post& post : poster)
    {
        EXPECT_TRUE(post.art == "kapløb" || post.art == "kørsel" || post.art == "grundlag"
                    || post.art == "opstart")
            << post.Noegle() << ": art " << post.art;
        EXPECT_FALSE(post.afhaengerAf.empty()) << post.Noegle();
        EXPECT_FALSE(post.tjek.empty()) << post.Noegle();
        EXPECT_TRUE(liste.emplace(post.Noegle(), &post).second) << "twice: " << post.Noegle();
    }
    std::set<std::string> raced;
    for (const Kaploeb& k : aendringer::Alle())
    {
        const auto it = liste.find(k.skriver);
        EXPECT_TRUE(it != liste.end()) << "not in the list: " << k.skriver;
        if (it != liste.end())
        {
            EXPECT_TRUE(it->second->art == "kapløb" || it->second->art == "kørsel") << k.skriver;
        }
        raced.insert(k.skriver);
    }
    for (const aendringer::Post& post : poster)
    {
        if (post.art == "kapløb" || post.art == "kørsel")
        {
            EXPECT_TRUE(raced.count(post.Noegle())) << "no race: " << post.Noegle();
        }
    }
}

TEST(Aendringer, EachChangeKeepsWhatAnotherWorkstationStoredMeanwhile)
{
    for (const Kaploeb& k : aendringer::Alle())
    {
        SCOPED_TRACE(k.skriver + ": " + k.anden);
        CToStationer to;
        Forbered(k, to);
        const std::function<bool()> skriv = k.kig(to);
        to.Beskeder().Nye();
        if (k.imens)
        {
            const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
            k.imens(to);
        }
        testsupport::NyeSkrivere();
        const bool gjort = skriv();
        // The race ran the listed change itself (the function its window calls), not a copy
        // of it: every write of the step ran under its name.
        const std::set<std::string> skrivere = testsupport::NyeSkrivere();
        for (const std::string& skriver : skrivere)
        {
            EXPECT_EQ(skriver, k.skriver) << "the race's write ran outside its listed change";
        }
        k.tjek(to, gjort);
    }
}

TEST(Aendringer, EachChangeWhoseWriteFailsChangesNothingAndNamesTheCause)
{
    struct Aarsag
    {
        int kode;
        const char* navn;
        const char* tekst;
    };
    const Aarsag aarsager[] = {
        {SQLITE_IOERR, "disk error", "meldte en fejl"},
        {SQLITE_FULL, "full disk", "er fuld"},
        {SQLITE_BUSY, "lock", "arbejdsstation"},
        {SQLITE_CORRUPT, "damaged page", "beskadiget"},
    };
    for (const Kaploeb& k : aendringer::Alle())
    {
        for (const Aarsag& aarsag : aarsager)
        {
            for (const bool commit : {false, true})
            {
                SCOPED_TRACE(k.skriver + ": " + aarsag.navn + (commit ? " at the commit"
                                                                      : " at the first write"));
                CToStationer to;
                Forbered(k, to);
                const std::function<bool()> skriv = k.kig(to);
                const std::string foer = to.Indhold();
                to.Beskeder().Nye();
                platform::db::StepFailure fejl;
                fejl.sqliteCode = aarsag.kode;
                fejl.nth = 1;
                fejl.times = 1;
                if (commit)
                    fejl.sqlPart = "commit";
                else
                    fejl.writesOnly = true;
                bool gjort = false;
                int fejlede = 0;
                {
                    platform::db::CPlannedStepFailure planlagt(fejl);
                    gjort = skriv();
                    fejlede = platform::db::FailedSteps();
                }
                if (fejlede == 0)
                {
                    // A change of one statement has no commit of its own: its write is the
                    // commit, failed above.
                    EXPECT_TRUE(commit) << "the change wrote nothing";
                    continue;
                }
                const std::vector<std::string> vist = to.Beskeder().Nye();
                EXPECT_FALSE(gjort) << "a failed write was told as done";
                if (!k.perAnsat)
                {
                    EXPECT_EQ(aendringer::Forskel(foer, to.Indhold()), "")
                        << "the failed change left a trace";
                }
                EXPECT_TRUE(Viser(vist, aarsag.tekst))
                    << "no message names the cause; shown:\n" << to.Beskeder().Alle();
            }
        }
    }
}

namespace
{

using aendringer::Traek;

bool Fritaget(const Kaploeb& k, const aendringer::traek::Plan& plan)
{
    for (const aendringer::Fritagelse& f : k.fritaget)
        if (f.traek == plan.traek && (f.tabel.empty() || f.tabel == plan.tabel))
            return true;
    return false;
}

// What a change's write does when no one else acts: the rows before and after it and what
// it inserted, updated and deleted; nothing when it does nothing.
struct Toerloeb
{
    aendringer::traek::Spor spor;
    aendringer::traek::Billede foer;
    aendringer::traek::Billede efter;
};

std::optional<Toerloeb> Toer(const Kaploeb& k)
{
    namespace traek = aendringer::traek;
    CToStationer to;
    Forbered(k, to);
    const std::function<bool()> skriv = k.kig(to);
    Toerloeb t;
    t.foer = traek::Tag(to.Mappe() / "loendb.mdb");
    if (!skriv())
        return std::nullopt;
    t.efter = traek::Tag(to.Mappe() / "loendb.mdb");
    t.spor = traek::Forskel(t.foer, t.efter);
    return t;
}

class AendringerTraek : public ::testing::TestWithParam<std::size_t>
{
};

std::vector<std::size_t> Numre()
{
    std::vector<std::size_t> numre;
    for (std::size_t i = 0; i < aendringer::Alle().size(); ++i)
        numre.push_back(i);
    return numre;
}

std::string TestNavn(const ::testing::TestParamInfo<std::size_t>& info)
{
    const Kaploeb& k = aendringer::Alle()[info.param];
    std::string navn;
    const std::string funktion = k.skriver.substr(k.skriver.find(' ') + 1);
    for (char c : funktion)
        navn += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return navn + "_" + std::to_string(info.param);
}

} // namespace

// Every race again with the other workstation's moves made alike for every change, on the
// rows the change's write inserts, updates or deletes as a run without the other workstation
// shows them: each ends refused and told, or keeps every value the other workstation wrote
// but the fields the user changed.
TEST_P(AendringerTraek, EachChangeKeepsWhatTheOtherWorkstationChangedInItsRows)
{
    namespace traek = aendringer::traek;
    const Kaploeb& k = aendringer::Alle()[GetParam()];
    SCOPED_TRACE(k.skriver);
    const std::optional<Toerloeb> t = Toer(k);
    if (!t)
        GTEST_SKIP() << "the change does nothing without the other workstation";
    const auto& [spor, foer, efter] = *t;
    std::string fund;
    for (const traek::Plan& plan : traek::Planer(spor, foer, efter))
    {
        if (Fritaget(k, plan))
            continue;
        CToStationer to;
        Forbered(k, to);
        const std::function<bool()> skriv = k.kig(to);
        to.Beskeder().Nye();
        const traek::Anvendt anvendt = traek::Anvend(to, plan, spor, foer, efter);
        if (anvendt.tom())
            continue;
        // What the other workstation's own steps told is no message of the user's change.
        to.Beskeder().Nye();
        const traek::Billede foerA = traek::Tag(to.Mappe() / "loendb.mdb");
        const bool gjort = skriv();
        const bool fortalt = !to.Beskeder().Nye().empty();
        const std::string her =
            traek::Tjek(anvendt, foerA, traek::Tag(to.Mappe() / "loendb.mdb"), gjort, fortalt);
        if (her.empty())
            continue;
        fund += std::string(traek::Navn(plan.traek)) + " (" + plan.tabel + "):\n" + her;
    }
    EXPECT_EQ(fund, "");
}

// The same moves made by another screen of the user's own workstation: the change goes
// through as if no one had acted, and no message speaks of another workstation. A moved key
// and a copy under the same key are left out: the program's own screens make neither (a key
// is moved by one command that moves everything under it), and a row shown may then be
// gone by the user's own hand.
TEST_P(AendringerTraek, NoChangeIsRefusedBecauseOfThisWorkstationsOwnStoreOfItsRows)
{
    namespace traek = aendringer::traek;
    // Changes whose own test of being done fails once their rows changed, whoever changed
    // them, with the move (every move when none) and why; none says another workstation.
    struct IkkeGjort
    {
        const char* skriver;
        std::optional<Traek> traek;
        const char* grund;
    };
    static const IkkeGjort kIkkeGjort[] = {
        {"payslips/CLoensedelKoersel.cpp CLoensedelKoersel::MaerkUdleveret", std::nullopt,
         "the payslip printed no longer shows the row its mark would name: not marked"},
        {"payslips/CAarstotaler.cpp CAarstotaler::Gem", Traek::Skattekort,
         "stored; the A-tax total shown is computed again with the tax card as it now is"},
    };
    const Kaploeb& k = aendringer::Alle()[GetParam()];
    const auto ikkeGjort = [&k](Traek traek) {
        for (const IkkeGjort& i : kIkkeGjort)
            if (k.skriver == i.skriver && (!i.traek || *i.traek == traek))
                return true;
        return false;
    };
    SCOPED_TRACE(k.skriver);
    const std::optional<Toerloeb> t = Toer(k);
    if (!t)
        GTEST_SKIP() << "the change does nothing without the other workstation";
    const auto& [spor, foer, efter] = *t;
    std::string fund;
    for (const traek::Plan& plan : traek::Planer(spor, foer, efter))
    {
        if (plan.traek == Traek::SeFlyttet || plan.traek == Traek::CprFlyttet
            || plan.traek == Traek::NyRaekke)
            continue;
        CToStationer to;
        Forbered(k, to);
        const std::function<bool()> skriv = k.kig(to);
        to.BErA();
        if (traek::Anvend(to, plan, spor, foer, efter).tom())
            continue;
        to.Beskeder().Nye();
        const bool gjort = skriv();
        std::string andre;
        for (const std::string& besked : to.Beskeder().Nye())
            if (besked.find("arbejdsstation") != std::string::npos)
                andre += "\n  " + besked;
        if ((gjort || ikkeGjort(plan.traek)) && andre.empty())
            continue;
        fund += std::string(traek::Navn(plan.traek)) + " (" + plan.tabel + "): "
                + (gjort ? "done" : "refused") + andre + "\n";
    }
    EXPECT_EQ(fund, "");
}

INSTANTIATE_TEST_SUITE_P(Alle, AendringerTraek, ::testing::ValuesIn(Numre()), TestNavn);
