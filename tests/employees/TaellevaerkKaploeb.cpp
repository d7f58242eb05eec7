// The counter page's and the tax-card page's changes with two workstations on one file: each
// runs under the look the page read its rows with, and a store shows the values as stored.
#include "app/Aendringer.h"
#include "employees/Taellerfixtur.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CSkattekortSide.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaellevaerkSide.h"
#include "employees/CTaellevaerkTabel.h"

#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

using aendringer::CToStationer;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";

CMedarbejderData Medarbejder(CToStationer& to)
{
    CMedarbejderData record;
    EXPECT_TRUE(CMedarbejdereTabel(&to.A()).ReadCurrent(kSe, kCpr, record));
    return record;
}

void AnsatMedTaeller(CToStationer& to)
{
    taellerfixtur::AnsatMedTaeller(to, kSe, kCpr);
}

std::shared_ptr<CTaellevaerkSide> TaellerSide(CToStationer& to, CLoenDatabase& db)
{
    auto side = std::make_shared<CTaellevaerkSide>(&db);
    side->FillList(kSe);
    side->Load(Medarbejder(to), true);
    EXPECT_EQ(side->GetCount(), 1);
    return side;
}

// The page shows the counter; "Slet" counts its values at the click and deletes it.
std::function<bool()> SletVist(CToStationer& to)
{
    auto side = TaellerSide(to, to.A());
    return [side] {
        (void)side->CountValues(0);
        return side->Delete(0);
    };
}

std::string Vaerdi(CToStationer& to, const std::string& kolonne)
{
    return aendringer::Vaerdi(to.A(), "select " + kolonne + " from Tael where cpr_nr = ?", {kCpr});
}

// The employee with a main card valid in the period.
void AnsatMedKort(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Ansat(to, kSe, kCpr);
    CSkattekortData kort;
    kort.cpr_nr = kCpr;
    kort.se_nr = kSe;
    kort.dato = platform::CDateTime(2026, 1, 1);
    kort.type = 2;
    kort.traekpct = 38;
    kort.md = 4000;
    ASSERT_TRUE(CSkattekortTabel(&to.A()).WriteCard(kort, true));
}

const bool registreret[] = {
    // A card of the shown date added elsewhere after the page read its cards is not deleted
    // with the card the user chose.
    aendringer::Registrer({
        "employees/CSkattekortSide.cpp CSkattekortSide::DeleteSelected",
        "adds a card of the same date after the page showed its cards",
        AnsatMedKort,
        [](CToStationer& to) {
            auto side = std::make_shared<CSkattekortSide>(&to.A());
            side->Load(Medarbejder(to));
            EXPECT_TRUE(side->IsStoredSelected());
            return [side] { return side->DeleteSelected(); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "insert into Skattekort (cpr_nr, se_nr, dato, type, "
                                     "traekpct, md) select cpr_nr, se_nr, dato, 3, 40, 0 "
                                     "from Skattekort",
                             {});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Skattekort"), "2");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "ændret fra en anden arbejdsstation"))
                << to.Beskeder().Alle();
        },
    }),
    // The delete counts the values at the click; what it deletes is judged by the page's
    // look, so an adjustment stored elsewhere after the page showed it is kept.
    aendringer::Registrer({
        "employees/CTaellevaerkSide.cpp CTaellevaerkSide::Delete",
        "stores an adjustment of the counter after the page showed it",
        AnsatMedTaeller,
        SletVist,
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Tael set opned = 7, ialt = 7 where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Taellevaerk"), "1");
            EXPECT_EQ(Vaerdi(to, "opned"), "7");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "anden arbejdsstation"))
                << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "employees/CTaellevaerkSide.cpp CTaellevaerkSide::Delete",
        "adds a value of the counter for another employee after the page showed it",
        AnsatMedTaeller,
        SletVist,
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "insert into Tael (refid, se_nr, cpr_nr, slut, opned, ialt) "
                                     "select refid, se_nr, '0202802345', slut, 4, 4 from Tael",
                             {});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Tael"), "2");
        },
    }),
    aendringer::Registrer({
        "employees/CTaellevaerkSide.cpp CTaellevaerkSide::Stop",
        "stores an adjustment of the counter after the page showed it",
        AnsatMedTaeller,
        [](CToStationer& to) {
            auto side = TaellerSide(to, to.A());
            return [side] { return side->Stop(0); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Tael set opned = 7, ialt = 7 where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Taeladm"), "0");
            EXPECT_EQ(Vaerdi(to, "opned"), "7");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "anden arbejdsstation"))
                << to.Beskeder().Alle();
        },
    }),
};

// What the other station stores and when, against the page's user who typed 5 over the
// adjustment of 3.
struct Tilfaelde
{
    const char* hvad;
    bool egen;
    const char* sql;
    bool gemt;
    const char* opned;
    const char* kommentar;
    const char* besked;
};

// The page stores the fields its user changed over the value as it stands: this
// workstation's own store from another screen never refuses it, and in a field both changed
// the user's typing wins; another workstation's change of another field is kept, of the same
// field refused with both values.
TEST(TaellevaerkSideGem, LaysTheUsersFieldsOverTheValueAsItStands)
{
    const Tilfaelde tilfaelde[] = {
        {"this workstation's other page stored the adjustment", true,
         "update Tael set opned = 7, ialt = 7", true, "5", "", nullptr},
        {"this workstation's other page stored the comment", true,
         "update Tael set kommentar = 'Fra B'", true, "5", "Fra B", nullptr},
        {"the other workstation stored the comment", false, "update Tael set kommentar = 'Fra B'",
         true, "5", "Fra B", nullptr},
        {"the other workstation stored the adjustment and the comment", false,
         "update Tael set opned = 7, ialt = 7, kommentar = 'Fra B'", false, "7", "Fra B",
         "Tælleværket «Kilometer», feltet «+/- op-/nedskrivning»: du har skrevet 5,00; gemt er "
         "nu 7,00"},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        CToStationer to;
        {
            const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
            AnsatMedTaeller(to);
        }
        auto side = TaellerSide(to, to.A());
        side->SetAdjustment(0, 5);
        aendringer::Koer(t.egen ? to.A() : to.B(), t.sql);
        to.Beskeder().Nye();
        EXPECT_EQ(side->Save(), t.gemt) << to.Beskeder().Alle();
        EXPECT_EQ(Vaerdi(to, "opned"), t.opned);
        EXPECT_EQ(Vaerdi(to, "kommentar"), t.kommentar);
        const std::vector<std::string> beskeder = to.Beskeder().Nye();
        if (t.besked == nullptr)
        {
            EXPECT_TRUE(beskeder.empty()) << to.Beskeder().Alle();
            continue;
        }
        EXPECT_TRUE(aendringer::Viser(beskeder, t.besked)) << to.Beskeder().Alle();
        // The typing stays on the page over what the other stored in the fields the user
        // left, and the next store lays it over that.
        EXPECT_EQ(side->GetRows()[0].opned, 5);
        EXPECT_EQ(side->GetRows()[0].kommentar, "Fra B");
        EXPECT_EQ(side->Status(0), 5);
        EXPECT_TRUE(side->Save()) << to.Beskeder().Alle();
        EXPECT_EQ(Vaerdi(to, "opned"), "5");
        EXPECT_EQ(Vaerdi(to, "ialt"), "5");
        EXPECT_EQ(Vaerdi(to, "kommentar"), "Fra B");
    }
}

// An adjustment taken back to nothing deletes the period's value row: one another
// workstation stored a comment in since the page's look is not deleted unseen. The typing
// stays, the comment is shown, and the next store deletes the row as the user now decides.
TEST(TaellevaerkSideGem, AValueRowAnotherWroteIsNotDeletedUnseen)
{
    CToStationer to;
    {
        const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
        AnsatMedTaeller(to);
    }
    auto side = TaellerSide(to, to.A());
    side->SetAdjustment(0, 0);
    aendringer::Koer(to.B(), "update Tael set kommentar = 'Fra B'");
    to.Beskeder().Nye();
    EXPECT_FALSE(side->Save());
    const std::vector<std::string> beskeder = to.Beskeder().Nye();
    ASSERT_EQ(beskeder.size(), 1u) << to.Beskeder().Alle();
    EXPECT_TRUE(aendringer::Viser(beskeder, "En anden arbejdsstation har ændret tællere"))
        << to.Beskeder().Alle();
    EXPECT_TRUE(aendringer::Viser(beskeder, "står stadig på skærmen")) << to.Beskeder().Alle();
    EXPECT_EQ(Vaerdi(to, "kommentar"), "Fra B");
    EXPECT_EQ(side->GetRows()[0].opned, 0);
    EXPECT_EQ(side->GetRows()[0].kommentar, "Fra B");
    EXPECT_TRUE(side->Save()) << to.Beskeder().Alle();
    EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Tael"), "0");
}

/// The employee with two counters, Kilometer and Timer, shown on A's page.
void ToTaellere(CToStationer& to, CTaellevaerkSide& side)
{
    {
        const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
        AnsatMedTaeller(to);
        CTaellevaerkData timer;
        timer.se_nr = kSe;
        timer.navn = "Timer";
        ASSERT_GT(CTaellevaerkTabel(&to.A()).InsertRow(timer), 0);
    }
    side.FillList(kSe);
    side.Load(Medarbejder(to), true);
    ASSERT_EQ(side.GetCount(), 2);
    ASSERT_EQ(side.GetRows()[0].def.navn, "Kilometer");
}

// A delete or a start refused for another workstation's change reads the counters again and
// keeps what the user typed in the other counters.
TEST(TaellevaerkSide, ARefusedDeleteOrStartKeepsTheTypingInTheOtherCounters)
{
    struct Kommando
    {
        const char* hvad;
        bool start;
        const char* sql;
    };
    const Kommando kommandoer[] = {
        {"Slet", false, "update Taellevaerk set udpertxt = 'Fra B' where navn = 'Timer'"},
        {"Start", true, "update Taeladm set ophoer = ophoer + 1"},
    };
    for (const Kommando& k : kommandoer)
    {
        SCOPED_TRACE(k.hvad);
        CToStationer to;
        CTaellevaerkSide side(&to.A());
        ASSERT_NO_FATAL_FAILURE(ToTaellere(to, side));
        side.SetAdjustment(0, 5);
        // Started again: the page's own stop, then the other's change of its mark.
        if (k.start)
            side.Stop(1);
        aendringer::Koer(to.B(), k.sql);
        to.Beskeder().Nye();
        EXPECT_FALSE(k.start ? side.Start(1) : side.Delete(1));
        EXPECT_TRUE(aendringer::Viser(to.Beskeder().Nye(), "anden arbejdsstation"));
        ASSERT_EQ(side.GetCount(), 2);
        EXPECT_EQ(side.GetRows()[0].opned, 5);
        EXPECT_EQ(Vaerdi(to, "opned"), "3");
    }
}

// "Stop" writes the stop mark against the counter's values and marks for the employee as the
// page showed them: another workstation's change of one of them refuses it, with the user's
// typing kept; its change of anything else, and this workstation's own stores, are kept.
TEST(TaellevaerkSide, StopIsRefusedOnlyForTheCountersValuesAndMarksChangedElsewhere)
{
    struct StopTilfaelde
    {
        const char* hvad;
        bool egen;
        const char* sql;
        bool stoppet;
        const char* tjekSql;
        const char* tjek;
    };
    const StopTilfaelde tilfaelde[] = {
        {"the other workstation stored the counter's adjustment", false,
         "update Tael set opned = 7, ialt = 7", false, "select opned from Tael", "7"},
        {"the other workstation deleted the counter's value", false, "delete from Tael", false,
         "select count(*) from Tael", "0"},
        {"the other workstation stopped the counter from a later period", false,
         "insert into Taeladm (refid, se_nr, cpr_nr, ophoer) select refid, se_nr, cpr_nr, "
         "slut + 365 from Tael",
         false, "select count(*) from Taeladm", "1"},
        {"this workstation's other page stored the adjustment", true,
         "update Tael set opned = 7, ialt = 7", true, "select opned from Tael", "7"},
        {"the other workstation renamed the counter's payslip text", false,
         "update Taellevaerk set udpertxt = 'Fra B' where navn = 'Kilometer'", true,
         "select udpertxt from Taellevaerk where navn = 'Kilometer'", "Fra B"},
        {"the other workstation stored a value of another counter", false,
         "insert into Tael (refid, se_nr, cpr_nr, slut, opned, ialt) select t.id, v.se_nr, "
         "v.cpr_nr, v.slut, 4, 4 from Taellevaerk t, Tael v where t.navn = 'Timer'",
         true, "select count(*) from Tael", "2"},
    };
    for (const StopTilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        CToStationer to;
        CTaellevaerkSide side(&to.A());
        ASSERT_NO_FATAL_FAILURE(ToTaellere(to, side));
        side.SetAdjustment(0, 5);
        side.SetAdjustment(1, 2);
        aendringer::Koer(t.egen ? to.A() : to.B(), t.sql);
        to.Beskeder().Nye();
        EXPECT_EQ(side.Stop(0), t.stoppet) << to.Beskeder().Alle();
        EXPECT_EQ(aendringer::Vaerdi(to.A(), t.tjekSql), t.tjek);
        const std::vector<std::string> beskeder = to.Beskeder().Nye();
        const std::string marker = aendringer::Vaerdi(
            to.A(), "select count(*) from Taeladm a join Taellevaerk t on t.id = a.refid "
                    "where t.navn = 'Kilometer' and a.ophoer = ?",
            {Medarbejder(to).slutdato});
        EXPECT_EQ(marker, t.stoppet ? "1" : "0");
        EXPECT_EQ(side.GetRows()[0].koerer, !t.stoppet);
        // The other counter's typing stays either way.
        EXPECT_EQ(side.GetRows()[1].opned, 2);
        if (t.stoppet)
        {
            EXPECT_TRUE(beskeder.empty()) << to.Beskeder().Alle();
            continue;
        }
        EXPECT_TRUE(aendringer::Viser(beskeder, "anden arbejdsstation")) << to.Beskeder().Alle();
        // Read again, the counter is shown as stored now with the typing over it.
        if (side.GetRows()[0].koerer)
        {
            EXPECT_EQ(side.GetRows()[0].opned, 5);
        }
    }
}

// A store the pay view rolls back (its own part refused) leaves the page with the typing and
// the look it had: the next store still writes the user's adjustment, and keeps what the
// other workstation stored meanwhile.
TEST(TaellevaerkSideGem, AStoreRolledBackAroundItKeepsTheTyping)
{
    CToStationer to;
    {
        const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
        AnsatMedTaeller(to);
    }
    auto side = TaellerSide(to, to.A());
    side->SetAdjustment(0, 5);
    {
        // The pay view's store around the page's.
        const platform::db::CAendring loenvisning("loenvisningens lagring",
                                                  platform::db::kUdenSkaerm);
        platform::db::CTransaction omkring(to.A().GetDatabase());
        ASSERT_TRUE(side->Save()) << to.Beskeder().Alle();
        EXPECT_EQ(side->GetRows()[0].laestOpned, 3) << "shown as stored before the commit";
    }
    EXPECT_EQ(Vaerdi(to, "opned"), "3");
    aendringer::Koer(to.B(), "update Tael set kommentar = 'Fra B'");
    EXPECT_EQ(side->GetRows()[0].opned, 5);
    EXPECT_TRUE(side->Save()) << to.Beskeder().Alle();
    EXPECT_EQ(Vaerdi(to, "opned"), "5");
    EXPECT_EQ(Vaerdi(to, "kommentar"), "Fra B");
    EXPECT_EQ(side->GetRows()[0].kommentar, "Fra B");
}

// After a store the page shows the values as stored, under the look read with them: the
// other workstation's comment stored right after the commit is kept by the next store.
TEST(TaellevaerkSideGem, TheNextStoreKeepsWhatAnotherStoredRightAfterTheCommit)
{
    CToStationer to;
    {
        const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
        AnsatMedTaeller(to);
    }
    auto side = TaellerSide(to, to.A());
    side->SetAdjustment(0, 5);
    bool lagt = false;
    const auto forrige = platform::db::SetSkriveIagttager({});
    platform::db::SetSkriveIagttager([&](const platform::db::Skrivning& s) {
        if (forrige)
            forrige(s);
        if (!lagt && s.tabel == "Tael")
        {
            lagt = true;
            // The other workstation is another program: its store runs on a thread of its
            // own, outside this workstation's change.
            to.A().GetDatabase().AfterCommit([&to] {
                std::thread([&to] {
                    aendringer::Koer(to.B(), "update Tael set kommentar = 'Fra B' where "
                                             "cpr_nr = ?",
                                     {kCpr});
                }).join();
            });
        }
    });
    const bool gemt = side->Save();
    platform::db::SetSkriveIagttager(forrige);
    ASSERT_TRUE(gemt) << to.Beskeder().Alle();
    ASSERT_TRUE(lagt);
    EXPECT_EQ(side->GetRows()[0].opned, 5);
    EXPECT_EQ(Vaerdi(to, "kommentar"), "Fra B");
    side->SetAdjustment(0, 6);
    EXPECT_TRUE(side->Save()) << to.Beskeder().Alle();
    EXPECT_EQ(Vaerdi(to, "opned"), "6");
    EXPECT_EQ(Vaerdi(to, "kommentar"), "Fra B");
    EXPECT_EQ(side->GetRows()[0].kommentar, "Fra B");
}

} // namespace
