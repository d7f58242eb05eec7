// The income-report changes' races: each acts on the report and requests its screen read,
// read again under the write lock (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"
#include "taxreport/CIndberetningFil.h"

#include "data/Blik.h"

#include "employees/CSkattekortTabel.h"
#include "taxreport/CHentSkattekort.h"
#include "taxreport/CLetRegler.h"
#include "taxreport/CSkattekortImport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using aendringer::CToStationer;
using platform::CDateTime;

namespace
{

// One company and two employees. The dialog's row 0 is kCpr and row 1 is kCpr2, which the row
// numbers below rely on.
const std::string kSe = "11111111";
const std::string kCpr = "0101801235";
const std::string kCpr2 = "0202802345";

// The eIndkomst register of a workstation as the income-report screen opens it.
std::unique_ptr<CLetRegler> Register(CToStationer& to, CLoenDatabase& db)
{
    // Each call opens a new screen on the given station's own connection, so what it shows is what
    // that station can read at that moment. Init must run before the screen is used.
    auto regler = std::make_unique<CLetRegler>(&db, &to.Indstillinger(), false, kSe, [] {});
    regler->Init();
    return regler;
}

// The id of the newest report.
int Nyeste(CToStationer& to)
{
    // Needs a report to exist: over an empty table max(id) is null and there is no number to
    // convert.
    return std::stoi(aendringer::Vaerdi(to.A(), "select max(id) from Letloendata"));
}

// A company with two employees and one report, each employee with a stored request for a
// main card.
void RapportMedAnmodninger(CToStationer& to)
{
    // The order matters: the dialog reads the report and its employees when it is built, so
    // company, employees and report must be stored before it.
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Ansat(to, kSe, kCpr);
    aendringer::Ansat(to, kSe, kCpr2);
    ASSERT_TRUE(Register(to, to.A())->NyRapport());
    CHentSkattekort anmodninger(&to.A(), Nyeste(to), kSe, true);
    // Kind 0, the main card, is ticked for both rows. The later cases change it to 1 or 2, so the
    // stored number tells whose change won.
    anmodninger.SetKind({0, 1}, 0, true);
    anmodninger.SetDato({0, 1}, CDateTime(2026, 1, 1));
    ASSERT_TRUE(anmodninger.Ok());
}

// The stored kind as text, or an empty string when the employee has no request. It does not ask
// for a report id, which is enough as long as the setup makes a single report.
std::string Kind(CToStationer& to, const std::string& cpr)
{
    return aendringer::Vaerdi(to.A(), "select skattekort from LetloenCPRdata where cpr = ?",
                              {cpr});
}

// A main card of the file, from the first of January, as the import compares it.
CSkattekortData FilKort()
{
    // Company and employee must be the ones the setup stores, as the card is to reach that
    // employee's pay row. The 38 percent is what the check looks for afterwards.
    CSkattekortData kort;
    kort.se_nr = kSe;
    kort.cpr_nr = kCpr;
    kort.dato = CDateTime(2026, 1, 1);
    kort.type = 2;
    kort.traekpct = 38;
    kort.lbnr = 1;
    return kort;
}

// A's request dialog asks for a secondary card for the report's first employee, then OK.
std::function<bool()> BedOmBikortTilDenFoerste(CToStationer& to)
{
    // The dialog is built and changed now but stored only when the returned function runs, which
    // leaves room for the other station to write in between. It is shared because std::function
    // must be able to copy what it holds.
    auto a = std::make_shared<CHentSkattekort>(&to.A(), Nyeste(to), kSe, true);
    a->SetKind({0}, 1, true);
    return [a] { return a->Ok(); };
}

// Filled before main starts, so the races are registered by the time the tests run. Each entry
// names the code and the other station's change, then gives the setup, A's preparation that
// returns the action, B's change, and the check, which gets the result of A's action.
const bool registreret[] = {
    aendringer::Registrer({
        "taxreport/CHentSkattekort.cpp CHentSkattekort::Ok",
        "asks for a secondary card for the other employee of the same report",
        RapportMedAnmodninger,
        BedOmBikortTilDenFoerste,
        [](CToStationer& to) {
            // B changes row 1 while A has row 0. The two requests are separate rows in the table,
            // so neither store stands in the way of the other.
            CHentSkattekort b(&to.B(), Nyeste(to), kSe, true);
            b.SetKind({1}, 1, true);
            EXPECT_TRUE(b.Ok());
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            // Both must be 1: a store that wrote all the rows of its dialog would put the other's
            // request back to 0.
            EXPECT_EQ(Kind(to, kCpr), "1");
            EXPECT_EQ(Kind(to, kCpr2), "1");
        },
    }),
    aendringer::Registrer({
        "taxreport/CHentSkattekort.cpp CHentSkattekort::Ok",
        "asks for another kind of card for the same employee",
        RapportMedAnmodninger,
        BedOmBikortTilDenFoerste,
        [](CToStationer& to) {
            // Writes straight to the row A is changing. A read kind 0 and wants 1, but finds 2, so
            // A's store must be refused and the 2 must stay.
            aendringer::Koer(to.B(), "update LetloenCPRdata set skattekort = 2 where cpr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "anden arbejdsstation"))
                << to.Beskeder().Alle();
            EXPECT_EQ(Kind(to, kCpr), "2");
        },
    }),
    aendringer::Registrer({
        "taxreport/CHentSkattekort.cpp CHentSkattekort::Ok",
        "deletes the request the user changes",
        RapportMedAnmodninger,
        BedOmBikortTilDenFoerste,
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from LetloenCPRdata where cpr = ?", {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            // The request the other deleted is not made again.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "anden arbejdsstation"))
                << to.Beskeder().Alle();
            EXPECT_EQ(Kind(to, kCpr), "");
        },
    }),
    aendringer::Registrer({
        "taxreport/CLetRegler.cpp CLetRegler::SletRapport",
        "makes a newer report than the one shown",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            ASSERT_TRUE(Register(to, to.A())->NyRapport());
        },
        [](CToStationer& to) {
            // The unique pointer is turned into a shared one so that the returned function can be
            // copied.
            std::shared_ptr<CLetRegler> a = Register(to, to.A());
            return [a] { return a->SletRapport(); };
        },
        [](CToStationer& to) { EXPECT_TRUE(Register(to, to.B())->NyRapport()); },
        [](CToStationer& to, bool gjort) {
            // Only the newest report may go: the one shown no longer is.
            EXPECT_FALSE(gjort);
            // Both the report A showed and B's newer one must still be there.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Letloendata"), "2");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "arbejdsstation"))
                << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "taxreport/CSkattekortImport.cpp CSkattekortImport::GemKort",
        "stores other pay in the employee's current pay row",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr);
        },
        [](CToStationer& to) {
            // What the user was shown is read before B writes and is kept by value. GemKort later
            // compares with this, not with a fresh look.
            const auto viste = CSkattekortImport::LaesViste(&to.A(), {FilKort()});
            return [&to, viste] {
                // GemKort is called directly with the tick for its one card, so the chooser only
                // has to be there.
                CSkattekortImport import(&to.A(), [](auto&, auto&) { return true; });
                return import.GemKort({FilKort()}, {true}, viste);
            };
        },
        [](CToStationer& to) {
            // Changes a field of the pay row that the import does not deal with. If the import
            // wrote back the whole row as first read, the 32000 would be lost.
            aendringer::Koer(to.B(), "update Medarbejdere set fast_lon = 32000 where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select fast_lon from Medarbejdere where "
                                                 "cpr_nr = ?",
                                         {kCpr}),
                      "32000");
            // The card itself must be stored too: keeping B's pay is not enough if A's work was
            // dropped.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select traekpct from Skattekort where "
                                                 "cpr_nr = ?",
                                         {kCpr}),
                      "38");
        },
        false,
        {aendringer::Genberegnet()},
    }),
    aendringer::Registrer({
        "taxreport/CIndberetningFil.cpp CIndberetningFil::GenerateFil",
        "names the report's extra file, stored in the report's row",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr);
            ASSERT_TRUE(Register(to, to.A())->NyRapport());
        },
        [](CToStationer& to) {
            const int id = Nyeste(to);
            return [&to, id] {
                // The file is made inside the returned function, so nothing about the report
                // except its id is read beforehand.
                CIndberetningFil fil(&to.A(), &to.Indstillinger());
                return fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                                       id, to.Mappe() / "eIndkomst.txt", true, false, false,
                                       nullptr, platform::CDateTime(2026, 12, 14, 10, 11, 12));
            };
        },
        [](CToStationer& to) {
            // Has no where clause, which is enough since the setup makes one report.
            aendringer::Koer(to.B(), "update Letloendata set filnavn = ?", {"ekstra.txt"});
        },
        [](CToStationer& to, bool gjort) {
            // The file is made from the report as now stored, and the other's name is kept.
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select filnavn from Letloendata"), "ekstra.txt");
        },
        false,
        {
            {aendringer::Traek::SammeFelt, "Letloendata",
             "the report is stamped with what its file holds"},
        },
    }),
    aendringer::Registrer({
        "taxreport/CIndberetningFil.cpp CIndberetningFil::GenerateFil",
        "names the report's extra file after the screen's look, stored in the report's row",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr);
            ASSERT_TRUE(Register(to, to.A())->NyRapport());
        },
        [](CToStationer& to) {
            // The screen's look, read with (before) the report it shows.
            const platform::db::Stand blik = blik::Laes(to.A().GetDatabase());
            const int id = Nyeste(to);
            // The look is copied into the action and so stays older than B's write, unlike the
            // case above, where the state is taken at the time of writing.
            return [&to, id, blik] {
                CIndberetningFil fil(&to.A(), &to.Indstillinger());
                return fil.GenerateFil(blik, id, to.Mappe() / "eIndkomst.txt", true, false,
                                       false, nullptr, CDateTime(2026, 12, 14, 10, 11, 12));
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Letloendata set filnavn = ?", {"ekstra.txt"});
        },
        [](CToStationer& to, bool gjort) {
            // The other's name is kept: the report row it wrote after the look is not
            // written over; refused, the user is told that another workstation changed it.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select filnavn from Letloendata"), "ekstra.txt");
            if (!gjort)
            {
                // Only a refusal has to explain itself.
                EXPECT_NE(to.Beskeder().Alle().find("En anden arbejdsstation har ændret "
                                                    "indberetningen"),
                          std::string::npos)
                    << to.Beskeder().Alle();
            }
        },
        false,
        {
            {aendringer::Traek::SammeFelt, "Letloendata",
             "the report is stamped with what its file holds"},
        },
    }),
};

} // namespace
