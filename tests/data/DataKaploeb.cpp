// The data layer's own changes raced (tests/app/Aendringer.h runs them): an employee's row
// written over, the settings keys, and the deletion of old payslips.
#include "app/Aendringer.h"

#include <gtest/gtest.h>
#include "app/Opsaetning.h"
#include "data/CIndstillingsJournal.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CSettingsExtraTabel.h"
#include "data/CSletLoensedler.h"
#include "data/Datafiler.h"
#include "data/MedarbejdereTestSupport.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/db/Aendring.h"

using aendringer::CToStationer;
using platform::CDateTime;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";

std::string Navn(CLoenDatabase& db)
{
    return aendringer::Vaerdi(db, "select navn from Medarbejdere where cpr_nr = ? and nyeste = -1",
                              {kCpr});
}

std::string Noegle(CLoenDatabase& db, const char* key)
{
    return aendringer::Vaerdi(db, "select value255 from SettingsExtra where key = ?", {key});
}

// An employee whose only payslip ended before the cut-off.
void GammelAnsat(CLoenDatabase& db, const std::string& cprNr)
{
    CMedarbejderData m = testsupport::MakeMedarbejder(kSe, cprNr, true);
    m.startdato = CDateTime(2025, 6, 1);
    m.slutdato = CDateTime(2025, 6, 30);
    m.dispdato = m.slutdato;
    ASSERT_TRUE(CMedarbejdereTabel(&db).Save(m, true));
}

const CDateTime kSkaering(2026, 1, 1);

const bool registreret[] = {
    aendringer::Registrer({
        "data/CSettingsExtraTabel.cpp CSettingsExtraTabel::SetValues",
        "changes the other option of the same dialog",
        nullptr,
        [](CToStationer& to) {
            CSettingsExtraTabel extra(&to.A());
            const opsaetning::Options vist = opsaetning::ReadOptions(to.Indstillinger(), extra);
            opsaetning::Options nye = vist;
            nye.ingenDatovaelger = !vist.ingenDatovaelger;
            return [&to, vist, nye] {
                CSettingsExtraTabel tabel(&to.A());
                return opsaetning::StoreOptions(to.Indstillinger(), tabel, vist, nye);
            };
        },
        [](CToStationer& to) {
            EXPECT_TRUE(CSettingsExtraTabel(&to.B()).SetValue(CSettingsExtraTabel::kWithdraw210211,
                                                              "0"));
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_TRUE(gjort);
            EXPECT_EQ(Noegle(to.A(), CSettingsExtraTabel::kWithdraw210211), "0");
            EXPECT_EQ(Noegle(to.A(), CSettingsExtraTabel::kNoDatePicker), "1");
            EXPECT_TRUE(to.Beskeder().Vist().empty()) << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "data/CSletLoensedler.cpp CSletLoensedler::Run",
        "starts a new period for the employee whose payslips all ended before the cut-off",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            GammelAnsat(to.A(), kCpr);
        },
        [](CToStationer& to) {
            // The questions say how many go; the deletion reads them again.
            EXPECT_EQ(CSletLoensedler(&to.A()).Count(kSkaering).heleMedarbejdere, 1);
            return [&to] { return CSletLoensedler(&to.A()).Run(kSkaering, {}); };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Medarbejdere set nyeste = 0 where cpr_nr = ?", {kCpr});
            CMedarbejderData m = testsupport::MakeMedarbejder(kSe, kCpr, true);
            m.startdato = CDateTime(2026, 1, 1);
            m.slutdato = CDateTime(2026, 1, 31);
            m.dispdato = m.slutdato;
            ASSERT_TRUE(CMedarbejdereTabel(&to.B()).Save(m, true));
        },
        [](CToStationer& to, bool gjort) {
            // The closed payslip is gone, the employee and its new period stay.
            EXPECT_TRUE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere where "
                                                 "cpr_nr = ?",
                                         {kCpr}),
                      "1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select nyeste from Medarbejdere where "
                                                 "cpr_nr = ?",
                                         {kCpr}),
                      "-1");
        },
        false,
        {
            {aendringer::Traek::SammeFelt, "Medarbejdere",
             "deletes every row wholly before the cut-off"},
            {aendringer::Traek::NyRaekke, "Medarbejdere",
             "deletes every row wholly before the cut-off"},
            {aendringer::Traek::SeFlyttet, "", "deletes every row wholly before the cut-off"},
            {aendringer::Traek::CprFlyttet, "", "deletes every row wholly before the cut-off"},
            // What another workstation adds to a period before the cut-off (a line, a counter
            // value, a card of its dates, an employee with no later period) is before the
            // cut-off too: the deletion applies its rule to the rows as they stand then.
            {aendringer::Traek::BarnAnsat, "", "deletes every row wholly before the cut-off"},
            {aendringer::Traek::BarnPeriode, "", "deletes every row wholly before the cut-off"},
            {aendringer::Traek::Skattekort, "", "deletes every row wholly before the cut-off"},
            {aendringer::Traek::BarnFirma, "", "deletes every row wholly before the cut-off"},
        },
    }),
    // "Komprimer database" needs the file to itself: another workstation opening the
    // program between the question and the copy makes it refuse, the file untouched.
    aendringer::Registrer({
        "data/Datafiler.cpp datafiler::Komprimer",
        "opens the program",
        [](CToStationer& to) { aendringer::Ansat(to, kSe, kCpr); },
        [](CToStationer& to) {
            // The user is alone with the file when the dialog opens.
            to.B().CloseAll();
            return [&to] {
                return datafiler::Komprimer(to.A(), to.Mappe().string() + "/", "");
            };
        },
        [](CToStationer& to) {
            to.B().Open((to.Mappe() / "loendb.mdb").string(), false, "");
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "Alle brugere skal lukke"))
                << to.Beskeder().Alle();
            // Both workstations go on with the file as it was.
            EXPECT_TRUE(to.A().IsOpen());
            EXPECT_EQ(aendringer::Vaerdi(to.B(), "select count(*) from Medarbejdere where "
                                                 "cpr_nr = ?",
                                         {kCpr}),
                      "1");
        },
    }),
    aendringer::Registrer({
        "data/CIndstillingsJournal.cpp CIndstillingsJournal::Fjern",
        "commits a change of a department for the settings file",
        [](CToStationer& to) {
            // A department's new name committed by A, its settings file written since.
            aendringer::Firma(to, kSe, "Smeden");
            ASSERT_TRUE(tabelrows::InTransaction(&to.A(), "Indstillingsjournal", [&] {
                return CIndstillingsAendring(&to.A(), nullptr, to.Mappe() / "settings.dat")
                    .SaetNavn(CIndstillingsJournal::Stykke::Afdeling, kSe, 1, "Lager");
            }));
        },
        [](CToStationer& to) {
            // The rows the save read before it wrote the file.
            const auto raekker = CIndstillingsJournal(&to.A()).Ventende();
            EXPECT_TRUE(raekker && raekker->size() == 1u);
            return [&to, raekker] {
                return raekker && CIndstillingsJournal(&to.A()).Fjern(*raekker);
            };
        },
        [](CToStationer& to) {
            ASSERT_TRUE(tabelrows::InTransaction(&to.B(), "Indstillingsjournal", [&] {
                return CIndstillingsAendring(&to.B(), nullptr, to.Mappe() / "settings.dat")
                    .SaetNavn(CIndstillingsJournal::Stykke::Afdeling, kSe, 2, "Kontor");
            }));
        },
        [](CToStationer& to, bool gjort) {
            // B's row stays for the save that writes it.
            EXPECT_TRUE(gjort);
            const auto raekker = CIndstillingsJournal(&to.A()).Ventende();
            ASSERT_TRUE(raekker.has_value());
            ASSERT_EQ(raekker->size(), 1u);
            EXPECT_EQ(raekker->front().nr, 2);
        },
        false,
        {{aendringer::Traek::SammeFelt, "Indstillingsjournal",
          "a row changed meanwhile is another save's: it stays for the save that writes it"},
         {aendringer::Traek::SeFlyttet, "Indstillingsjournal",
          "a row changed meanwhile is another save's: it stays for the save that writes it"}},
    }),
};

} // namespace

// The employee row's store is a building block of the screens' changes, run under the look
// the screen read the row under: a rename another workstation made since is not written over,
// and no more is the row of a period another workstation closed (its new current row is
// another row); the table says why, and what the other stored stays.
TEST(MedarbejdereTabelSave, KeepsWhatAnotherWorkstationStoredInTheRowItRead)
{
    struct Case
    {
        const char* navn;
        void (*andenStation)(CToStationer&);
        const char* navnBagefter;
        int aktuelle;
    };
    const Case cases[] = {
        {"renamed",
         [](CToStationer& to) {
             aendringer::Koer(to.B(), "update Medarbejdere set navn = ? where cpr_nr = ?",
                              {"Bent", kCpr});
         },
         "Bent", 1},
        {"the period closed",
         [](CToStationer& to) {
             CMedarbejderData ny;
             ASSERT_TRUE(CMedarbejdereTabel(&to.B()).ReadCurrent(kSe, kCpr, ny));
             aendringer::Koer(to.B(), "update Medarbejdere set nyeste = 0 where cpr_nr = ?",
                              {kCpr});
             ny.startdato = CDateTime(2026, 2, 1);
             ny.slutdato = CDateTime(2026, 2, 28);
             ny.navn = "Næste periode";
             ASSERT_TRUE(CMedarbejdereTabel(&to.B()).Save(ny, true));
         },
         "Næste periode", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.navn);
        CToStationer to;
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr);
        }
        const platform::db::Stand blik = platform::db::LaesStand(to.A().GetDatabase());
        CMedarbejderData m;
        ASSERT_TRUE(CMedarbejdereTabel(&to.A()).ReadCurrent(kSe, kCpr, m));
        m.navn = "Anna";
        {
            const platform::db::CAendring anden("anden arbejdsstation", platform::db::kUdenSkaerm);
            c.andenStation(to);
        }
        CMedarbejdereTabel tabel(&to.A());
        {
            const platform::db::CAendring skaerm("skærmen", blik);
            EXPECT_FALSE(tabel.Save(m, false));
        }
        EXPECT_TRUE(tabel.IsSaveConflict());
        EXPECT_NE(tabel.GetSaveError().find("ændret fra en anden"), std::string::npos)
            << tabel.GetSaveError();
        EXPECT_EQ(Navn(to.A()), c.navnBagefter);
        EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere where cpr_nr = ?",
                                     {kCpr}),
                  std::to_string(c.aktuelle));
    }
}
