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
#include <string_view>
#include <map>
#include <set>

using aendringer::CToStationer;
using aendringer::Kaploeb;
using aendringer::Viser;

namespace
{
/// What both workstations find, written under the test's own name.
void Forbered(const Kaploeb& k, CToStationer& to)
{
    const platform::db::CAendring forbered("forbered");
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
        EXPECT_TRUE(post.art == "kapløb" || post.art == "grundlag" || post.art == "opstart")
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
            EXPECT_EQ(it->second->art, "kapløb") << k.skriver;
        }
        raced.insert(k.skriver);
    }
    for (const aendringer::Post& post : poster)
    {
        if (post.art == "kapløb")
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
            const platform::db::CAendring anden("den anden arbejdsstation");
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

/// What the table's own moves find, by race key and move, each with its reason: "no race:"
/// where the move is none for that change by design (not run); "open:" a finding not fixed
/// yet. A finding listed here that no longer shows fails, so that the list is emptied as the
/// fixes come in.
struct Ventet
{
    const char* skriver;
    Traek traek;
    const char* grund;
};
const Ventet kVentede[] = {
    {"employees/CAnsatListe.cpp CAnsatListe::FlytTilOphoerte", Traek::SammeFelt,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"employees/CAnsatListe.cpp CAnsatListe::FlytTilOphoerte", Traek::AndetFelt,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"employees/CAnsatListe.cpp CAnsatListe::FlytTilOphoerte", Traek::SeFlyttet,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"employees/CAnsatListe.cpp CAnsatListe::FlytTilOphoerte", Traek::CprFlyttet,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"employees/CAnsatListe.cpp CAnsatListe::SletMedarbejder", Traek::SammeFelt,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"employees/CAnsatListe.cpp CAnsatListe::SletMedarbejder", Traek::AndetFelt,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"employees/CAnsatListe.cpp CAnsatListe::SletMedarbejder", Traek::SeFlyttet,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"employees/CAnsatListe.cpp CAnsatListe::SletMedarbejder", Traek::CprFlyttet,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"employees/BeskedTilFlere.cpp besked::ApplyToEmployees", Traek::SammeFelt,
     "open: appends its text to the message stored, another workstation's text kept before it"},
    {"employees/BeskedTilFlere.cpp besked::ApplyToEmployees", Traek::SeFlyttet,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"holiday/CEFeriekortKoersel.cpp CEFeriekortKoersel::Filnavn", Traek::SammeFelt,
     "open: a field changed elsewhere written over, or refused untold"},
    {"holiday/CEFeriekortKoersel.cpp CEFeriekortKoersel::Filnavn", Traek::SeFlyttet,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"holiday/CFerieKontoBeloeb.cpp CFerieKontoBeloeb::SaveCompanyText", Traek::SammeFelt,
     "open: a field changed elsewhere written over, or refused untold"},
    {"holiday/CFerieKontoBeloeb.cpp CFerieKontoBeloeb::SaveCompanyText", Traek::SeFlyttet,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"payments/CBankOverfoersel.cpp GemBankValg", Traek::SammeFelt,
     "open: a field changed elsewhere written over, or refused untold"},
    {"payments/CBankOverfoersel.cpp GemBankValg", Traek::SeFlyttet,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"payments/CPensionListe.cpp CPensionListe::Eksporter", Traek::SammeFelt,
     "open: a field changed elsewhere written over, or refused untold"},
    {"payments/CPensionListe.cpp CPensionListe::Eksporter", Traek::SeFlyttet,
     "open: refused as shown, told by its window, not by the change the race runs"},
    {"statistics/CDABarsel.cpp CDABarsel::SetOrdning", Traek::SammeFelt,
     "open: a field changed elsewhere written over, or refused untold"},
    {"data/CMedarbejdereTabel.cpp CMedarbejdereTabel::Save", Traek::SeFlyttet,
     "open: stores by key, onto the row that has it now"},
    {"data/CMedarbejdereTabel.cpp CMedarbejdereTabel::Save", Traek::CprFlyttet,
     "open: stores by key, onto the row that has it now"},
    {"data/CSletLoensedler.cpp CSletLoensedler::Run", Traek::SammeFelt,
     "no race: deletes every row wholly before the cut-off"},
    {"data/CSletLoensedler.cpp CSletLoensedler::Run", Traek::NyRaekke,
     "no race: deletes every row wholly before the cut-off"},
    {"data/CSletLoensedler.cpp CSletLoensedler::Run", Traek::SeFlyttet,
     "no race: deletes every row wholly before the cut-off"},
    {"data/CSletLoensedler.cpp CSletLoensedler::Run", Traek::CprFlyttet,
     "no race: deletes every row wholly before the cut-off"},
    {"print/CSmtpSettingsTabel.cpp CSmtpSettingsTabel::GemIndstillinger", Traek::NyRaekke,
     "no race: a second row an older copy left is deleted by design"},
    {"print/CEgenUdskriftTabel.cpp SaveRow", Traek::SammeFelt,
     "open: a name changed elsewhere is written over"},
    {"print/CEgenUdskriftTabel.cpp CEgenUdskriftFelterTabel::DeleteField", Traek::SammeFelt,
     "open: a field changed elsewhere is not refused"},
    {"print/CEgenUdskriftTabel.cpp SletEgenUdskrift", Traek::SammeFelt,
     "open: deletes rows changed or added elsewhere"},
    {"print/CEgenUdskriftTabel.cpp SletEgenUdskrift", Traek::NyRaekke,
     "open: deletes rows changed or added elsewhere"},
    {"companies/CArkiv.cpp CArkiv::FlytFirmaTilbage", Traek::SeFlyttet,
     "open: acts by key, on the row that has it now"},
    {"companies/CArkiv.cpp CArkiv::FlytMedarbejderTilbage", Traek::SeFlyttet,
     "open: acts by key, on the row that has it now"},
    {"companies/CArkiv.cpp CArkiv::FlytMedarbejderTilbage", Traek::CprFlyttet,
     "open: acts by key, on the row that has it now"},
    {"companies/CFirmaOplysninger.cpp CFirmaOplysninger::Gem", Traek::SeFlyttet,
     "open: renumbers every row under the old number"},
    {"companies/CFirmaOplysninger.cpp CFirmaOplysninger::Gem", Traek::CprFlyttet,
     "open: renumbers every row under the old number"},
    {"companies/CAfdelinger.cpp CAfdelinger::FlytRaekker", Traek::SammeFelt,
     "no race: moves the employees still in the deleted department"},
    {"companies/CAfdelinger.cpp CAfdelinger::FlytRaekker", Traek::SeFlyttet,
     "no race: moves every employee of the number in the department"},
    {"companies/CAfdelinger.cpp CAfdelinger::FlytRaekker", Traek::CprFlyttet,
     "no race: moves every employee of the number in the department"},
    {"companies/CDosImport.cpp CDosImport::ImportFirma", Traek::NyRaekke,
     "no race: the import replaces the company's rows whole"},
    {"companies/CArkiv.cpp CArkiv::SletFirma", Traek::SammeFelt,
     "open: deletes rows changed or added elsewhere"},
    {"companies/CArkiv.cpp CArkiv::SletFirma", Traek::NyRaekke,
     "open: deletes rows changed or added elsewhere"},
    {"companies/CArkiv.cpp CArkiv::SletFirma", Traek::SeFlyttet,
     "open: deletes rows changed or added elsewhere"},
    {"companies/CArkiv.cpp CArkiv::SletFirma", Traek::CprFlyttet,
     "open: deletes rows changed or added elsewhere"},
    {"companies/CArkiv.cpp CArkiv::SletMedarbejder", Traek::SammeFelt,
     "open: deletes rows changed elsewhere"},
    {"companies/CArkiv.cpp CArkiv::SletMedarbejder", Traek::SeFlyttet,
     "open: deletes rows changed elsewhere"},
    {"companies/CArkiv.cpp CArkiv::SletMedarbejder", Traek::CprFlyttet,
     "open: deletes rows changed elsewhere"},
    {"data/CMedarbejderTabeller.cpp CMedarbejderTabeller::ChangeCprNr", Traek::SammeFelt,
     "no race: the birth date follows the new CPR number"},
    {"data/CMedarbejderTabeller.cpp CMedarbejderTabeller::ChangeCprNr", Traek::SeFlyttet,
     "open: acts by key, on the row that has it now"},
    {"data/CMedarbejderTabeller.cpp CMedarbejderTabeller::ChangeCprNr", Traek::CprFlyttet,
     "open: acts by key, on the row that has it now"},
    {"employees/CAnsatListe.cpp CAnsatListe::OpretMedarbejder", Traek::NyRaekke,
     "open: an extra row added elsewhere is replaced"},
    {"employees/CSkattekortSide.cpp CSkattekortSide::SkrivSomVist", Traek::SeFlyttet,
     "open: writes by key, onto the row that has it now"},
    {"employees/CSkattekortSide.cpp CSkattekortSide::SkrivSomVist", Traek::CprFlyttet,
     "open: writes by key, onto the row that has it now"},
    {"employees/CTFLinjeListe.cpp CTFLinjeListe::Save", Traek::CprFlyttet,
     "open: writes the CPR number it read over a renumbered line"},
    {"employees/CTaellevaerkSide.cpp CTaellevaerkSide::Delete", Traek::SammeFelt,
     "open: deletes rows changed or added elsewhere"},
    {"employees/CTaellevaerkSide.cpp CTaellevaerkSide::Delete", Traek::NyRaekke,
     "open: deletes rows changed or added elsewhere"},
    {"employees/CTaellevaerkSide.cpp CTaellevaerkSide::Delete", Traek::SeFlyttet,
     "open: deletes rows changed or added elsewhere"},
    {"employees/CTaellevaerkSide.cpp CTaellevaerkSide::Delete", Traek::CprFlyttet,
     "open: deletes rows changed or added elsewhere"},
    {"employees/CTaellevaerkSide.cpp CTaellevaerkSide::Start", Traek::SammeFelt,
     "open: a row changed elsewhere is not refused; acts by key"},
    {"employees/CTaellevaerkSide.cpp CTaellevaerkSide::Start", Traek::SeFlyttet,
     "open: a row changed elsewhere is not refused; acts by key"},
    {"employees/CTaellevaerkSide.cpp CTaellevaerkSide::Start", Traek::CprFlyttet,
     "open: a row changed elsewhere is not refused; acts by key"},
    {"employees/CTfStockTabel.cpp CTfStockTabel::Delete", Traek::SammeFelt,
     "open: deletes a line changed elsewhere"},
    {"employees/CTfStockTabel.cpp CTfStockTabel::Delete", Traek::SeFlyttet,
     "open: deletes a line changed elsewhere"},
    {"pay/CNyLoenperiode.cpp CNyLoenperiode::StartEn", Traek::SammeFelt,
     "no race: the pay record's amounts are computed again"},
    {"pay/CPeriodeKontrol.cpp CPeriodeKontrol::ClosePeriod", Traek::SammeFelt,
     "no race: the pay record's amounts are computed again"},
    {"payslips/CAarstotaler.cpp CAarstotaler::Gem", Traek::SammeFelt,
     "no race: the pay record's amounts are computed again"},
    {"payentry/CImportSkriv.cpp CImportKoersel::Skriv", Traek::SammeFelt,
     "no race: the pay record's amounts are computed again"},
    {"payentry/CImportSkriv.cpp CImportKoersel::Skriv", Traek::NyRaekke,
     "open: imports by key; rows added elsewhere replaced"},
    {"payentry/CImportSkriv.cpp CImportKoersel::Skriv", Traek::CprFlyttet,
     "open: imports by key; rows added elsewhere replaced"},
    {"payentry/CSletImport.cpp CSletImport::Slet", Traek::SammeFelt,
     "no race: the pay record's amounts are computed again"},
    {"payentry/CSletImport.cpp CSletImport::Slet", Traek::SeFlyttet,
     "open: deletes lines changed elsewhere"},
    {"payentry/CSletImport.cpp CSletImport::Slet", Traek::CprFlyttet,
     "open: deletes lines changed elsewhere"},
    {"holiday/CFerieDataNedskriv.cpp CFerieData::RedigerGammel", Traek::SammeFelt,
     "open: amounts changed elsewhere written over; a refusal not told"},
    {"holiday/CFerieDataNedskriv.cpp CFerieData::RedigerGammel", Traek::NyRaekke,
     "open: amounts changed elsewhere written over; a refusal not told"},
    {"holiday/CFerieDataNedskriv.cpp CFerieData::RedigerGammel", Traek::SeFlyttet,
     "open: amounts changed elsewhere written over; a refusal not told"},
    {"holiday/CFerieDataNedskriv.cpp CFerieData::RedigerGammel", Traek::CprFlyttet,
     "open: amounts changed elsewhere written over; a refusal not told"},
    {"holiday/CFerieDataNedskriv.cpp CFerieData::WritePayout", Traek::SammeFelt,
     "open: a payout changed elsewhere written over; a refusal not told"},
    {"holiday/CFerieDataNedskriv.cpp CFerieData::WritePayout", Traek::NyRaekke,
     "open: a payout changed elsewhere written over; a refusal not told"},
    {"holiday/CFerieDataNedskriv.cpp CFerieData::WritePayout", Traek::SeFlyttet,
     "open: a payout changed elsewhere written over; a refusal not told"},
    {"holiday/CFerieDataNedskriv.cpp CFerieData::WritePayout", Traek::CprFlyttet,
     "open: a payout changed elsewhere written over; a refusal not told"},
    {"taxreport/CHentSkattekort.cpp CHentSkattekort::Ok", Traek::SammeFelt,
     "open: a request changed elsewhere written over"},
    {"taxreport/CLetRegler.cpp CLetRegler::SletRapport", Traek::SammeFelt,
     "open: deletes a report changed elsewhere"},
    {"taxreport/CSkattekortImport.cpp CSkattekortImport::GemKort", Traek::SammeFelt,
     "no race: the pay record's amounts are computed again"},
    {"taxreport/CSkattekortImport.cpp CSkattekortImport::GemKort", Traek::SeFlyttet,
     "open: stores by key, onto the row that has it now"},
    {"taxreport/CSkattekortImport.cpp CSkattekortImport::GemKort", Traek::CprFlyttet,
     "open: stores by key, onto the row that has it now"},
    {"taxreport/CIndberetningFil.cpp CIndberetningFil::GenerateFil", Traek::SammeFelt,
     "no race: the report is stamped with what its file holds"},
    {"bookkeeping/COekonomiskTabel.cpp COekonomiskTabel::GemForbindelse", Traek::SammeFelt,
     "open: the login is stored encoded; unchecked"},
    {"bookkeeping/COekonomiskTabel.cpp COekonomiskTabel::GemForbindelse", Traek::AndetFelt,
     "open: the login is stored encoded; unchecked"},
    {"bookkeeping/COekonomiskTabel.cpp COekonomiskTabel::GemForbindelse", Traek::NyRaekke,
     "no race: a second row an older copy left is deleted by design"},

};

const Ventet* Venter(const std::string& skriver, Traek traek)
{
    for (const Ventet& v : kVentede)
        if (skriver == v.skriver && traek == v.traek)
            return &v;
    return nullptr;
}

bool IntetKaploeb(const Ventet* v)
{
    return v != nullptr && std::string_view(v->grund).starts_with("no race:");
}

bool Fritaget(const Kaploeb& k, const aendringer::traek::Plan& plan)
{
    for (const aendringer::Fritagelse& f : k.fritaget)
        if (f.traek == plan.traek && (f.tabel.empty() || f.tabel == plan.tabel))
            return true;
    return false;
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
    traek::Spor spor;
    traek::Billede foer;
    traek::Billede efter;
    {
        CToStationer to;
        Forbered(k, to);
        const std::function<bool()> skriv = k.kig(to);
        foer = traek::Tag(to.Mappe() / "loendb.mdb");
        if (!skriv())
            GTEST_SKIP() << "the change does nothing without the other workstation";
        efter = traek::Tag(to.Mappe() / "loendb.mdb");
        spor = traek::Forskel(foer, efter);
    }
    std::set<Traek> fundne;
    std::string fund;
    for (const traek::Plan& plan : traek::Planer(spor, foer))
    {
        if (Fritaget(k, plan) || IntetKaploeb(Venter(k.skriver, plan.traek)))
            continue;
        CToStationer to;
        Forbered(k, to);
        const std::function<bool()> skriv = k.kig(to);
        to.Beskeder().Nye();
        const traek::Anvendt anvendt = traek::Anvend(to, plan, spor, foer, efter);
        if (anvendt.tom())
            continue;
        const traek::Billede foerA = traek::Tag(to.Mappe() / "loendb.mdb");
        const bool gjort = skriv();
        const bool fortalt = !to.Beskeder().Nye().empty();
        const std::string her =
            traek::Tjek(anvendt, foerA, traek::Tag(to.Mappe() / "loendb.mdb"), gjort, fortalt);
        if (her.empty())
            continue;
        fundne.insert(plan.traek);
        if (!Venter(k.skriver, plan.traek))
            fund += std::string(traek::Navn(plan.traek)) + " (" + plan.tabel + "):\n" + her;
    }
    EXPECT_EQ(fund, "");
    // A change raced more than once is checked for a listed finding by each race alone.
    const auto loeb = std::count_if(aendringer::Alle().begin(), aendringer::Alle().end(),
                                    [&](const Kaploeb& a) { return a.skriver == k.skriver; });
    for (const Ventet& v : kVentede)
    {
        if (k.skriver == v.skriver && loeb == 1 && !IntetKaploeb(&v) && !fundne.count(v.traek))
            ADD_FAILURE() << traek::Navn(v.traek) << " is found no more (" << v.grund
                          << "): take it off the list of expected findings";
    }
}

INSTANTIATE_TEST_SUITE_P(Alle, AendringerTraek, ::testing::ValuesIn(Numre()), TestNavn);
