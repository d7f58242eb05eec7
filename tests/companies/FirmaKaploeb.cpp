// The company commands' races: each acts on the company or employee the user chose, read
// again under the write lock (tests/app/Aendringer.h runs them).
#include "app/Aendringer.h"
#include "companies/Omnummerering.h"

#include "platform/MessageHook.h"

#include <gtest/gtest.h>

#include <memory>
#include "companies/CAfdelinger.h"
#include "companies/CArkiv.h"
#include "companies/CDosImport.h"
#include "companies/CFirmaListe.h"
#include "companies/CFirmaOplysninger.h"
#include "data/CSettings.h"
#include "data/CSettingsStore.h"
#include "companies/KestrupMappe.h"
#include "platform/db/Aendring.h"

using aendringer::CToStationer;

namespace
{

const std::string kSe = "11111111";
// Two cases below expect a message with these digits written out, "(medarbejder 0101801235)", so a
// change here must be made there too.
const std::string kCpr = "0101801235";

// Gives the archived flag as text: "-1" archived, "0" in use, and "" when no company has the name,
// which the case of a deleted company relies on.
std::string Ophoert(CLoenDatabase& db, const std::string& navn)
{
    return aendringer::Vaerdi(db, "select ophoert from Virksomhedsdata where navn = ?", {navn});
}

// B makes an employee in the company.
void NyAnsat(CToStationer& to)
{
    // The other workstation's move in the two races where a company shown without employees gets
    // one. The name "Anden" is how a check recognises this employee.
    aendringer::Koer(to.B(), "insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, "
                             "feriekort, navn) values (?, ?, -1, 0, 0, ?)",
                     {kCpr, kSe, "Anden"});
}

// The company with its employee in department 1, of the departments A's settings hold.
void FirmaMedAfdelinger(CToStationer& to,
                        const std::vector<std::pair<int, std::string>>& afdelinger)
{
    // The rows go to the database and the departments to A's settings in memory; SletAfdeling
    // later saves those to the shared file. The two are tied together by the SE number and the
    // department number alone.
    aendringer::Firma(to, kSe, "Anker");
    aendringer::Ansat(to, kSe, kCpr);
    auto firma = std::make_unique<CFirmaSettings>(kSe);
    for (const auto& [nr, navn] : afdelinger)
        firma->afdelinger.push_back(std::make_unique<CAfdSettings>(nr, navn));
    to.Indstillinger().firmaer.push_back(std::move(firma));
    // No condition is needed, as the race has just this one employee so far.
    aendringer::Koer(to.A(), "update Medarbejdere set afdeling = 1");
}

// A department's deletion moves whoever is in it when it is stored: an employee moved out of
// it elsewhere is no longer one it writes.
const std::vector<aendringer::Fritagelse> kAfdelingFlytter = {
    {aendringer::Traek::SammeFelt, "Medarbejdere",
     "moves the employees still in the deleted department"},
};

// A's department dialog deletes the department at pos; the write is its "Luk vinduet".
std::function<bool()> SletAfdeling(CToStationer& to, std::size_t pos)
{
    // A's settings as A's program read them from the shared folder.
    auto lager = std::make_shared<CSettingsStore>(to.Mappe());
    // Puts the departments in the shared file before the race, since the other workstation's
    // dialog and the final checks read them from there.
    EXPECT_TRUE(lager->Save(to.Indstillinger()));
    // Held by shared_ptr because the write is returned as a std::function, which needs something
    // it can copy, and because the dialog must outlive this function.
    auto afd = std::make_shared<CAfdelinger>(&to.A(), to.Indstillinger(), *lager, kSe,
                                             CAfdelinger::Slags::Afdeling);
    // pos is a place in the list and not a department number. With {1, "Afd 1"}, {2, "Afd 2"}
    // place 0 is number 1; with {0, "Kontor"}, {1, "Lager"} place 1 is number 1. Both races so
    // delete the department their employee is in.
    afd->Slet(pos);
    // The store is captured too, as the dialog was built on it and uses it no later than this
    // call.
    return [afd, lager] { return afd->Gem() == lagring::Udfald::Gemt; };
}

// The archived company as the archive lists it to A.
ArkivLinje Arkiveret(CToStationer& to, const std::string& navn)
{
    // Called in a race's look, before the other workstation's change, so that the command later
    // acts on what the user saw then and not on the row as it has become.
    for (const ArkivLinje& firma : CArkiv(&to.A()).Firmaer())
        if (firma.navn == navn)
            return firma;
    // A missing company is reported as a test failure, and an empty line is returned so that the
    // caller still has something to go on with.
    ADD_FAILURE() << navn;
    return {};
}

// The terminated employee as the archive lists it to A.
ArkivLinje Ophoert(CToStationer& to, const std::string& cprNr)
{
    // Shares its name with the function that reads the archived flag; the first argument decides,
    // a CToStationer here and a database there.
    for (const ArkivLinje& ansat : CArkiv(&to.A()).Ophoerte(kSe, 0))
        if (ansat.nr == cprNr)
            return ansat;
    ADD_FAILURE() << cprNr;
    return {};
}

// The company's row as the list shows it to A.
FirmaRaekke Vist(CToStationer& to, const std::string& navn)
{
    // The counterpart of Arkiveret for the company list: a copy of the row as A saw it before the
    // race, including its count of employees.
    for (const FirmaRaekke& firma : CFirmaListe(&to.A()).Hent(1))
        if (firma.navn == navn)
            return firma;
    ADD_FAILURE() << navn;
    return {};
}

// The array exists so that each Registrer call runs when the program starts. A race gives the
// method raced, what the other does, a set-up (nullptr for none), A's look, the other's change and
// the check; some add a flag and exemptions. The look returns the write, so all it captured is
// from before the other's change. Constants used directly as arguments, such as kAfdelingFlytter,
// must stay above the array, as they are initialised from top to bottom.
const bool registreret[] = {
    aendringer::Registrer({
        "companies/CArkiv.cpp CArkiv::FlytFirmaTilbage",
        "deletes the archived company",
        [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden", true); },
        [](CToStationer& to) {
            // Captured by value, since this local is gone by the time the write runs.
            const ArkivLinje vist = Arkiveret(to, "Smeden");
            return [&to, vist] {
                return CArkiv(&to.A()).FlytFirmaTilbage(vist) == Raekkeudfald::Gjort;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Virksomhedsdata where navn = ?", {"Smeden"});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            // Empty, and not "0": the deleted company was not brought back by the write.
            EXPECT_EQ(Ophoert(to.A(), "Smeden"), "");
        },
    }),
    aendringer::Registrer({
        "companies/CArkiv.cpp CArkiv::FlytFirmaTilbage",
        "exchanges the SE numbers of Bageren, shown, and Slagteren, both archived",
        [](CToStationer& to) {
            // Both are archived, so a write that went by the number alone would succeed, but take
            // Slagteren out of the archive instead of Bageren.
            aendringer::Firma(to, omnummerering::kBageren, "Bageren", true);
            aendringer::Firma(to, omnummerering::kSlagteren, "Slagteren", true);
        },
        [](CToStationer& to) {
            const ArkivLinje vist = Arkiveret(to, "Bageren");
            return [&to, vist] {
                return CArkiv(&to.A()).FlytFirmaTilbage(vist) == Raekkeudfald::Gjort;
            };
        },
        omnummerering::Byt,
        [](CToStationer& to, bool gjort) {
            // Slagteren, now under Bageren's old number, stays in the archive.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Ophoert(to.A(), "Slagteren"), "-1");
            // The company the user did choose stays archived as well: the command is refused, not
            // redirected to its new number.
            EXPECT_EQ(Ophoert(to.A(), "Bageren"), "-1");
        },
    }),
    aendringer::Registrer({
        "companies/CArkiv.cpp CArkiv::FlytMedarbejderTilbage",
        "deletes the archived employee",
        [](CToStationer& to) {
            // The company is in use and the employee has stopped, so it is the employee that the
            // archive lists.
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr, true);
        },
        [](CToStationer& to) {
            const ArkivLinje vist = Ophoert(to, kCpr);
            return [&to, vist] {
                return CArkiv(&to.A()).FlytMedarbejderTilbage(kSe, vist) == Raekkeudfald::Gjort;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "delete from Medarbejdere where cpr_nr = ?", {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            // Zero rows: moving back must not make the deleted employee anew.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere"), "0");
        },
    }),
    aendringer::Registrer({
        "companies/CFirmaListe.cpp CFirmaListe::NytFirma",
        "makes a new company first",
        nullptr,
        [](CToStationer& to) { return [&to] { return CFirmaListe(&to.A()).NytFirma().has_value(); }; },
        [](CToStationer& to) { EXPECT_TRUE(CFirmaListe(&to.B()).NytFirma().has_value()); },
        [](CToStationer& to, bool gjort) {
            // Two companies, two names: the other's kept, this one's the next free name.
            EXPECT_TRUE(gjort);
            // Each name is counted by itself, so two companies with the same name fail one check
            // or the other.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Virksomhedsdata where "
                                                 "navn = 'Nyt firma 1'"),
                      "1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Virksomhedsdata where "
                                                 "navn = 'Nyt firma 2'"),
                      "1");
        },
    }),
    aendringer::Registrer({
        "companies/CFirmaOplysninger.cpp CFirmaOplysninger::Gem",
        "gives another company the new SE number first",
        [](CToStationer& to) {
            // The employee belongs to Anker, so that a merge of the two companies would show in
            // the employee's number as well.
            aendringer::Firma(to, kSe, "Anker");
            aendringer::Firma(to, "22222222", "Bager");
            aendringer::Ansat(to, kSe, kCpr);
        },
        [](CToStationer& to) {
            auto dlg = std::make_shared<CFirmaOplysninger>(&to.A(), &to.Indstillinger(),
                                                           nullptr, kSe, "Anker");
            // Loaded while "12345674" is still free. The clash arises after this, so it can be
            // found only by looking again when storing.
            EXPECT_TRUE(dlg->Load());
            FirmaFelter felter = dlg->GetFelter();
            felter.seNr = "12345674";
            return [dlg, felter] { return dlg->Ok(felter); };
        },
        [](CToStationer& to) {
            // Bager goes from "22222222" to the very number A has typed but not stored yet.
            aendringer::Koer(to.B(), "update Virksomhedsdata set se_nr = ? where navn = ?",
                             {"12345674", "Bager"});
        },
        [](CToStationer& to, bool gjort) {
            // Nothing merged: each company keeps its number and its employees.
            EXPECT_FALSE(gjort);
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "SE-nummeret bliver allerede brugt"));
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select se_nr from Virksomhedsdata where navn = ?",
                                         {"Anker"}),
                      kSe);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select se_nr from Virksomhedsdata where navn = ?",
                                         {"Bager"}),
                      "12345674");
            // The employee has no part in the clash, but would have been moved along with Anker
            // had the change gone halfway.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select se_nr from Medarbejdere where cpr_nr = ?",
                                         {kCpr}),
                      kSe);
        },
        false,
        // Every row under the company's number is its own once its row is the one shown (one
        // company per number): an employee made meanwhile goes with it, as one left behind
        // would belong to no company.
        {{aendringer::Traek::CprFlyttet, "",
          "no race: a new SE number moves every employee of the company shown"},
         {aendringer::Traek::SammeFelt, "Virksomhedsdata",
          "a field the user left is written only in the form the dialog stores it; what the "
          "other stored there since is kept, and only a field both changed is refused"}},
    }),
    aendringer::Registrer({
        "companies/CFirmaOplysninger.cpp CFirmaOplysninger::Gem",
        "exchanges the SE numbers of Bageren, shown, and Slagteren",
        [](CToStationer& to) {
            omnummerering::ToFirmaer(to);
            // The employee is Slagteren's. After the exchange it is under the number A's dialog
            // loaded, where a change that went by number alone would take it along.
            aendringer::Ansat(to, omnummerering::kSlagteren, kCpr);
        },
        [](CToStationer& to) {
            auto dlg = std::make_shared<CFirmaOplysninger>(
                &to.A(), &to.Indstillinger(), nullptr, omnummerering::kBageren, "Bageren");
            EXPECT_TRUE(dlg->Load());
            FirmaFelter felter = dlg->GetFelter();
            felter.seNr = "12345674";
            return [dlg, felter] { return dlg->Ok(felter); };
        },
        omnummerering::Byt,
        [](CToStationer& to, bool gjort) {
            // Slagteren, now under Bageren's old number, keeps it and its employee.
            EXPECT_FALSE(gjort);
            // These are the numbers as the exchange left them. A's "12345674" is found on neither
            // company.
            EXPECT_EQ(omnummerering::Felt(to.A(), "Slagteren", "se_nr"), omnummerering::kBageren);
            EXPECT_EQ(omnummerering::Felt(to.A(), "Bageren", "se_nr"), omnummerering::kSlagteren);
            // The exchange moved the employee along with Slagteren, from kSlagteren to kBageren,
            // and A's refused store left it there.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select se_nr from Medarbejdere"),
                      omnummerering::kBageren);
            // No company has both the number and the name the dialog was opened with any more, and
            // that is what the user is told.
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "findes ikke længere"))
                << to.Beskeder().Alle();
        },
        false,
        {{aendringer::Traek::CprFlyttet, "",
          "no race: a new SE number moves every employee of the company shown"},
         {aendringer::Traek::SammeFelt, "Virksomhedsdata",
          "a field the user left is written only in the form the dialog stores it; what the "
          "other stored there since is kept, and only a field both changed is refused"}},
    }),
    aendringer::Registrer({
        "companies/CAfdelinger.cpp CAfdelinger::Gem",
        "puts another employee in the department being deleted",
        [](CToStationer& to) { FirmaMedAfdelinger(to, {{1, "Afd 1"}, {2, "Afd 2"}}); },
        [](CToStationer& to) { return SletAfdeling(to, 0); },
        [](CToStationer& to) {
            // The newcomer goes straight into department 1 and the settings file is left alone, so
            // nothing but the employees' table can reveal this change.
            aendringer::Koer(to.B(), "insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, "
                                     "feriekort, navn, afdeling) values (?, ?, -1, 0, 0, ?, 1)",
                             {"0202802345", kSe, "Anden"});
        },
        [](CToStationer& to, bool gjort) {
            // The other's employee came after the dialog's look: nothing is deleted, both
            // stay in the department, and A is told.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere where "
                                                 "afdeling = 1"),
                      "2");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "anden arbejdsstation"))
                << to.Beskeder().Alle();
            // Read afresh from the shared file, as A's settings in memory would not show whether
            // the deletion reached it.
            testsupport::CStandardSettings fil;
            ASSERT_EQ(CSettingsStore(to.Mappe()).Load(fil), CSettingsStore::ReadResult::Read);
            // Stops here if the company has no entry, as the next line follows the pointer.
            ASSERT_NE(fil.FindFirma(kSe), nullptr);
            EXPECT_EQ(fil.FindFirma(kSe)->GetAfdelingNavn(1), "Afd 1");
        },
        false,
        kAfdelingFlytter,
    }),
    // Departments live in the settings file, and no other race's change touches them: the
    // other workstation's renumbering is raced here alone.
    aendringer::Registrer({
        "companies/CAfdelinger.cpp CAfdelinger::Gem",
        "deletes the department being deleted, makes another under its number and puts the "
        "employee in it",
        [](CToStationer& to) { FirmaMedAfdelinger(to, {{0, "Kontor"}, {1, "Lager"}}); },
        [](CToStationer& to) { return SletAfdeling(to, 1); },
        [](CToStationer& to) {
            // The other workstation's dialog, on its settings as the file holds them: "Lager"
            // deleted and stored, "Værksted" made under the freed number, then its data sheet
            // puts the employee in it.
            testsupport::CStandardSettings b;
            // The other workstation works on its own copy of the settings, loaded from the file
            // that A's look has saved, just as a second program would.
            CSettingsStore lager(to.Mappe());
            ASSERT_EQ(lager.Load(b), CSettingsStore::ReadResult::Read);
            // This dialog must store its deletion first: number 1 is free for a new department
            // only when "Lager" is gone.
            CAfdelinger slet(&to.B(), b, lager, kSe, CAfdelinger::Slags::Afdeling);
            slet.Slet(1);
            ASSERT_EQ(slet.Gem(), lagring::Udfald::Gemt);
            CAfdelinger ny(&to.B(), b, lager, kSe, CAfdelinger::Slags::Afdeling);
            const std::size_t pos = ny.Ny();
            // The race depends on the number being used again. With any other number, A's deletion
            // would not meet "Værksted" at all.
            ASSERT_EQ(ny.GetNummer(pos), 1);
            ny.Omdoeb(pos, "Værksted");
            ASSERT_EQ(ny.Gem(), lagring::Udfald::Gemt);
            // Puts the employee back under number 1. The row then holds the same department number
            // as when A looked, and the name in the settings file is what tells the two
            // departments apart.
            aendringer::Koer(to.B(), "update Medarbejdere set afdeling = 1 where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            // The employee stays in "Værksted", which stays in the file; A is told.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select afdeling from Medarbejdere where "
                                                 "cpr_nr = ?",
                                         {kCpr}),
                      "1");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "ikke slettet"))
                << to.Beskeder().Alle();
            testsupport::CStandardSettings fil;
            ASSERT_EQ(CSettingsStore(to.Mappe()).Load(fil), CSettingsStore::ReadResult::Read);
            ASSERT_NE(fil.FindFirma(kSe), nullptr);
            // The name is what shows whether A's deletion hit: number 1 must still exist and be
            // the other's department, not "Lager" come back.
            EXPECT_EQ(fil.FindFirma(kSe)->GetAfdelingNavn(1), "Værksted");
        },
        false,
        kAfdelingFlytter,
    }),
    aendringer::Registrer({
        "companies/CDosImport.cpp CDosImport::ImportFirma",
        "stores another company and an employee of it",
        [](CToStationer& to) {
            // The old program's folder is laid out under the race's own shared folder, with one
            // company and one employee to import.
            const auto kestrup = to.Mappe() / "kestrup";
            kestruptest::WriteFolder(kestrup, 8000, {kSe});
            kestruptest::WriteCompany(kestrup, kSe, "Bager", {kCpr});
            kestruptest::WriteEmployee(kestrup, kSe, kCpr, 4730);
        },
        [](CToStationer& to) {
            // The whole import, reading included, is in the write, so the other workstation's rows
            // are already stored when it begins.
            return [&to] {
                // As the company list runs it: the run, then its closing text.
                CDosImport import(&to.A(), &to.Indstillinger());
                const bool koert = import.Run(to.Mappe() / "kestrup");
                // Asked for after Run, as the closing text tells how the run went. It is shown as
                // a message so that a failed check can print it with the rest.
                const CDosImport::Afslutning afslutning = import.GetAfslutning();
                platform::ui::Message(afslutning.tekst);
                // Both must hold: a run that finished but closes with an error counts as not done.
                return koert && !afslutning.fejl;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "insert into Virksomhedsdata (se_nr, navn, ophoert) values "
                                     "(?, ?, 0)",
                             {"22222222", "Smeden"});
            aendringer::Koer(to.B(), "insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, "
                                     "feriekort, navn) values (?, ?, -1, 0, 0, ?)",
                             {"0202802345", "22222222", "Anden"});
        },
        [](CToStationer& to, bool gjort) {
            // The imported company is whole; the other's company and employee are kept.
            EXPECT_TRUE(gjort) << to.Beskeder().Alle();
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select navn from Virksomhedsdata where "
                                                 "se_nr = ?",
                                         {kSe}),
                      "Bager");
            // Counted under the imported number alone; the other workstation's employee is under
            // "22222222" and has its own check below.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere where "
                                                 "se_nr = ?",
                                         {kSe}),
                      "1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select navn from Medarbejdere where "
                                                 "se_nr = ?",
                                         {"22222222"}),
                      "Anden");
        },
        false,
        {
            {aendringer::Traek::NyRaekke, "", "the import replaces the company's rows whole"},
            {aendringer::Traek::BarnFirma, "", "the import replaces the company's rows whole"},
        },
    }),
    aendringer::Registrer({
        "companies/CFirmaListe.cpp CFirmaListe::Arkiver",
        "archives the company and makes another of the same number and name active",
        [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden"); },
        [](CToStationer& to) {
            const FirmaRaekke vist = Vist(to, "Smeden");
            return [&to, vist] { return CFirmaListe(&to.A()).Arkiver(vist) == FirmaUdfald::Gjort; };
        },
        [](CToStationer& to) {
            // Must come before the insert: it goes by name, and would otherwise archive the second
            // Smeden too, leaving no company in use for the check to find.
            aendringer::Koer(to.B(), "update Virksomhedsdata set ophoert = -1 where navn = ?",
                             {"Smeden"});
            aendringer::Koer(to.B(), "insert into Virksomhedsdata (se_nr, navn, ophoert) values "
                                     "(?, ?, 0)",
                             {"22222222", "Smeden"});
        },
        [](CToStationer& to, bool gjort) {
            // Archived already: nothing done twice, the other company of the name untouched,
            // and that is told.
            EXPECT_FALSE(gjort);
            // The one left in use is the newcomer. A command that looked the company up by name
            // would have archived it and made this 0.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Virksomhedsdata where "
                                                 "ophoert = 0"),
                      "1");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "er ændret, efter listen"));
        },
    }),
    aendringer::Registrer({
        "companies/CFirmaListe.cpp CFirmaListe::Slet",
        "deletes the company and gives its number to another company",
        [](CToStationer& to) {
            // Smeden has no employees and Bager has one, so a deletion that hit the wrong company
            // would be seen in both tables.
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Firma(to, "22222222", "Bager");
            aendringer::Ansat(to, "22222222", kCpr);
        },
        [](CToStationer& to) {
            const FirmaRaekke vist = Vist(to, "Smeden");
            return [&to, vist] {
                return CFirmaListe(&to.A()).Slet(vist, &to.Indstillinger()) == FirmaUdfald::Gjort;
            };
        },
        [](CToStationer& to) {
            // The order frees the number before it is given away: Smeden's row goes, Bager takes
            // "11111111", and then the employee follows. The last statement needs no condition, as
            // the only employee is Bager's.
            aendringer::Koer(to.B(), "delete from Virksomhedsdata where navn = ?", {"Smeden"});
            aendringer::Koer(to.B(), "update Virksomhedsdata set se_nr = ? where navn = ?",
                             {kSe, "Bager"});
            aendringer::Koer(to.B(), "update Medarbejdere set se_nr = ?", {kSe});
        },
        [](CToStationer& to, bool gjort) {
            // The company now under the number is not the one the user saw: it stays with
            // its employee, and no "er slettet" is said of it.
            EXPECT_FALSE(gjort);
            // The number A's row holds now leads to Bager, which shows that the number alone does
            // not identify the company the user chose.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select navn from Virksomhedsdata where "
                                                 "se_nr = ?",
                                         {kSe}),
                      "Bager");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere"), "1");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "findes ikke længere"));
        },
    }),
    aendringer::Registrer({
        "companies/CFirmaListe.cpp CFirmaListe::Slet",
        "makes an employee in the company the list shows with none",
        [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden"); },
        [](CToStationer& to) {
            const FirmaRaekke vist = Vist(to, "Smeden");
            // The race is about a user who was shown an empty company, so the list must really say
            // 0 before the other adds an employee.
            EXPECT_EQ(vist.medarbejdere, 0);
            return [&to, vist] {
                return CFirmaListe(&to.A()).Slet(vist, &to.Indstillinger()) == FirmaUdfald::Gjort;
            };
        },
        NyAnsat,
        [](CToStationer& to, bool gjort) {
            // The company stays with the employee the user never saw, and that is told.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Virksomhedsdata"), "1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select navn from Medarbejdere where se_nr = ?",
                                         {kSe}),
                      "Anden");
            // The message names the employee that stands in the way, by the number NyAnsat stored.
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "(medarbejder 0101801235)"))
                << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "companies/CFirmaListe.cpp CFirmaListe::Slet",
        "makes a new company under the placeholder number while Afbryd takes back this one's",
        nullptr,
        [](CToStationer& to) {
            // "Ny", then "Afbryd" in its dialog.
            const auto ny = CFirmaListe(&to.A()).NytFirma();
            EXPECT_TRUE(ny.has_value());
            // ny is an optional, and testing it before use makes a failed NytFirma a refused write
            // instead of a read of an empty value.
            return [&to, ny] {
                return ny && CFirmaListe(&to.A()).Slet(*ny, &to.Indstillinger())
                                 == FirmaUdfald::Gjort;
            };
        },
        [](CToStationer& to) { EXPECT_TRUE(CFirmaListe(&to.B()).NytFirma().has_value()); },
        [](CToStationer& to, bool gjort) {
            // Only this window's new company goes; the other's is kept.
            EXPECT_TRUE(gjort);
            // group_concat joins the names of all rows, so this one comparison shows both that
            // "Nyt firma 1" is gone and that nothing but the other's company is left.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select group_concat(navn) from "
                                                 "Virksomhedsdata"),
                      "Nyt firma 2");
        },
    }),
    aendringer::Registrer({
        "companies/CFirmaListe.cpp CFirmaListe::Slet",
        "changes the new company this window made",
        nullptr,
        [](CToStationer& to) {
            // The new company is made in the look, so the write holds the row as NytFirma returned
            // it, before the other workstation renames it.
            const auto ny = CFirmaListe(&to.A()).NytFirma();
            EXPECT_TRUE(ny.has_value());
            return [&to, ny] {
                return ny && CFirmaListe(&to.A()).Slet(*ny, &to.Indstillinger())
                                 == FirmaUdfald::Gjort;
            };
        },
        [](CToStationer& to) {
            // Renames the only company there is, the one A has just made.
            aendringer::Koer(to.B(), "update Virksomhedsdata set navn = ?", {"Bageren"});
        },
        [](CToStationer& to, bool gjort) {
            // Another workstation's work on it is not thrown away without a word.
            EXPECT_FALSE(gjort);
            // With the case above, this sets the limit for taking back a new company: it is
            // deleted as long as its row is untouched, and kept once someone else has worked on
            // it.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select navn from Virksomhedsdata"), "Bageren");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "er ændret, efter listen"));
        },
    }),
    aendringer::Registrer({
        "companies/CArkiv.cpp CArkiv::SletFirma",
        "takes the archived company back into use",
        [](CToStationer& to) {
            // The archived company still has an employee who has not stopped, so a deletion would
            // take more than the company row.
            aendringer::Firma(to, kSe, "Smeden", true);
            aendringer::Ansat(to, kSe, kCpr);
        },
        [](CToStationer& to) {
            const ArkivLinje vist = Arkiveret(to, "Smeden");
            return [&to, vist] {
                return CArkiv(&to.A()).SletFirma(vist, &to.Indstillinger())
                       == ArkivSletning::Slettet;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Virksomhedsdata set ophoert = 0 where navn = ?",
                             {"Smeden"});
        },
        [](CToStationer& to, bool gjort) {
            // A company in use again is not deleted, nor its employee.
            EXPECT_FALSE(gjort);
            // "0" is what the other stored: the refused deletion did not put the company back in
            // the archive either.
            EXPECT_EQ(Ophoert(to.A(), "Smeden"), "0");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere"), "1");
        },
    }),
    aendringer::Registrer({
        "companies/CArkiv.cpp CArkiv::SletFirma",
        "exchanges the SE numbers of Bageren, shown, and Slagteren, both archived",
        [](CToStationer& to) {
            aendringer::Firma(to, omnummerering::kBageren, "Bageren", true);
            aendringer::Firma(to, omnummerering::kSlagteren, "Slagteren", true);
            // The employee is Slagteren's and follows it to Bageren's old number, the one held by
            // the line A has chosen.
            aendringer::Ansat(to, omnummerering::kSlagteren, kCpr);
        },
        [](CToStationer& to) {
            const ArkivLinje vist = Arkiveret(to, "Bageren");
            return [&to, vist] {
                return CArkiv(&to.A()).SletFirma(vist, &to.Indstillinger())
                       == ArkivSletning::Slettet;
            };
        },
        omnummerering::Byt,
        [](CToStationer& to, bool gjort) {
            // Slagteren, now under Bageren's old number, stays with its employee.
            EXPECT_FALSE(gjort);
            // Both companies remain: neither the one chosen nor the one now under its number is
            // deleted.
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Virksomhedsdata"), "2");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere"), "1");
        },
    }),
    aendringer::Registrer({
        "companies/CArkiv.cpp CArkiv::SletFirma",
        "makes an employee in the archived company shown with none",
        [](CToStationer& to) { aendringer::Firma(to, kSe, "Smeden", true); },
        [](CToStationer& to) {
            const ArkivLinje vist = Arkiveret(to, "Smeden");
            return [&to, vist] {
                return CArkiv(&to.A()).SletFirma(vist, &to.Indstillinger())
                       == ArkivSletning::Slettet;
            };
        },
        NyAnsat,
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            // Still archived. The refusal concerns the employee that came along, and does not take
            // the company back into use.
            EXPECT_EQ(Ophoert(to.A(), "Smeden"), "-1");
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere"), "1");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "(medarbejder 0101801235)"))
                << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "companies/CArkiv.cpp CArkiv::SletMedarbejder",
        "takes the archived employee back into use",
        [](CToStationer& to) {
            aendringer::Firma(to, kSe, "Smeden");
            aendringer::Ansat(to, kSe, kCpr, true);
        },
        [](CToStationer& to) {
            // The line is read while the employee is still stopped; the other's update then makes
            // it out of date.
            const ArkivLinje vist = Ophoert(to, kCpr);
            return [&to, vist] {
                return CArkiv(&to.A()).SletMedarbejder(kSe, vist) == ArkivSletning::Slettet;
            };
        },
        [](CToStationer& to) {
            aendringer::Koer(to.B(), "update Medarbejdere set stoppet = 0 where cpr_nr = ?",
                             {kCpr});
        },
        [](CToStationer& to, bool gjort) {
            EXPECT_FALSE(gjort);
            // The employee is in use again, and the row must survive the command chosen while it
            // was archived.
            EXPECT_NE(aendringer::Vaerdi(to.A(), "select count(*) from Medarbejdere"), "0");
        },
    }),
};

// What another station stores in the company row while the user of Firma oplysninger types
// a new name and telephone number.
struct FirmaTilfaelde
{
    const char* hvad;
    // True when the change comes from another screen of A's own station, false when it comes from
    // B. The same statement is accepted from the one and refused from the other.
    bool egen;
    const char* sql;
    // What Ok must return; telefon is then the number the row must hold afterwards, and a besked
    // of nullptr means that no message at all may be shown.
    bool gemt;
    const char* telefon;
    const char* besked;
};

// The company dialog stores the fields its user changed over the row as it stands: a field
// only the other changed is kept, one this workstation's own screen stored takes the typing,
// and one another workstation changed too is refused by its label with both values, while
// every field the user typed stays on screen and the next OK stores it over the stored row.
TEST(FirmaOplysningerGem, RefusesOnlyTheFieldBothChangedAndKeepsTheTyping)
{
    // The user always types "87654321". In the first case nobody else touched the telephone, in
    // the second the own station's "11223344" gives way to the typing, and in the third the
    // other's "11223344" stands and Ok is refused.
    const FirmaTilfaelde tilfaelde[] = {
        {"the other workstation stored the address", false,
         "update Virksomhedsdata set adresse1 = 'Havnen 2'", true, "87654321", nullptr},
        {"this workstation's other screen stored the telephone", true,
         "update Virksomhedsdata set telefon = '11223344'", true, "87654321", nullptr},
        {"the other workstation stored the telephone", false,
         "update Virksomhedsdata set telefon = '11223344', adresse1 = 'Havnen 2'", false,
         "11223344", "Telefon: du har skrevet \"87654321\"; gemt er nu \"11223344\""},
    };
    for (const FirmaTilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        CToStationer to;
        {
            // The set-up is a change of its own, and the block ends it before the dialog loads, so
            // it is not mixed up with the changes under test.
            const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
            aendringer::Firma(to, kSe, "Anker");
        }
        CFirmaOplysninger dlg(&to.A(), &to.Indstillinger(), nullptr, kSe, "Anker");
        // What is loaded here is what the store later compares with, so it must come before the
        // other's statement.
        ASSERT_TRUE(dlg.Load());
        FirmaFelter felter = dlg.GetFelter();
        felter.navn = "Anker & Søn";
        felter.telefon = "87654321";
        aendringer::Koer(t.egen ? to.A() : to.B(), t.sql);
        // Empties the list of new messages, so that the next call returns just those that Ok gave.
        to.Beskeder().Nye();
        EXPECT_EQ(dlg.Ok(felter), t.gemt) << to.Beskeder().Alle();
        const auto felt = [&to](const std::string& kolonne) {
            return aendringer::Vaerdi(to.A(), "select " + kolonne + " from Virksomhedsdata");
        };
        EXPECT_EQ(felt("telefon"), t.telefon);
        const std::vector<std::string> beskeder = to.Beskeder().Nye();
        if (t.besked == nullptr)
        {
            EXPECT_TRUE(beskeder.empty()) << to.Beskeder().Alle();
            EXPECT_EQ(felt("navn"), "Anker & Søn");
            continue;
        }
        // The refusal covers the whole row: the name, which nobody else changed, is not stored
        // either.
        EXPECT_EQ(felt("navn"), "Anker");
        EXPECT_TRUE(aendringer::Viser(beskeder, t.besked)) << to.Beskeder().Alle();
        // The other's new address is no conflict, since the user left that field alone, so the
        // message must not mention it.
        EXPECT_FALSE(aendringer::Viser(beskeder, "Adresse")) << to.Beskeder().Alle();
        // Every field the user typed stays; the others show what is stored now.
        ASSERT_TRUE(dlg.AendretAndetSted());
        // A mix of both sides: name and telephone as typed, and the address as the other stored
        // it. Handing it back to Ok is therefore enough to settle the conflict without losing the
        // other's address.
        const FirmaFelter& bevaret = dlg.BevaredeFelter();
        EXPECT_EQ(bevaret.navn, "Anker & Søn");
        EXPECT_EQ(bevaret.telefon, "87654321");
        EXPECT_EQ(bevaret.adresse1, "Havnen 2");
        // OK again stores the typing over what the other stored, and keeps the rest.
        EXPECT_TRUE(dlg.Ok(bevaret)) << to.Beskeder().Alle();
        EXPECT_EQ(felt("navn"), "Anker & Søn");
        EXPECT_EQ(felt("telefon"), "87654321");
        EXPECT_EQ(felt("adresse1"), "Havnen 2");
    }
}

} // namespace

namespace
{

// What the other workstation (or another screen of this one) stores in the company row
// between the list's read and the user's command on it.
struct KommandoTilfaelde
{
    const char* hvad;
    bool egen;
    // Run one after the other, each as a store of its own, so that a flag can be moved away and
    // then back.
    std::vector<std::string> sql;
    bool gjort;
    const char* besked;
};

// The archive's "Flyt tilbage" and the list's "Arkiver" write the archived flag alone: a
// field the other stored since is kept and refuses nothing, and this workstation's own store
// of the flag refuses nothing either; the flag moved there and back elsewhere is refused.
TEST(FirmaArkivering, WritesOnlyTheArchivedFlagAndKeepsTheOthersFields)
{
    struct Kommando
    {
        const char* navn;
        // The flag the company starts with; the command turns it to the opposite, so the same
        // checks serve both commands.
        bool ophoert;
        // Takes the look at the list or the archive and returns the write, so that the other's
        // statements can be run between the two.
        std::function<std::function<bool()>(CToStationer&)> kig;
        // Moves the flag away from its starting value and back. The row ends up looking untouched,
        // so a comparison of values alone would not notice that another workstation had been
        // there.
        std::vector<std::string> fraTil;
    };
    const Kommando kommandoer[] = {
        {"Flyt tilbage", true,
         [](CToStationer& to) {
             const ArkivLinje vist = Arkiveret(to, "Smeden");
             return [&to, vist] {
                 return CArkiv(&to.A()).FlytFirmaTilbage(vist) == Raekkeudfald::Gjort;
             };
         },
         {"update Virksomhedsdata set ophoert = 0", "update Virksomhedsdata set ophoert = -1"}},
        {"Arkiver", false,
         [](CToStationer& to) {
             const FirmaRaekke vist = Vist(to, "Smeden");
             return [&to, vist] {
                 return CFirmaListe(&to.A()).Arkiver(vist) == FirmaUdfald::Gjort;
             };
         },
         {"update Virksomhedsdata set ophoert = -1", "update Virksomhedsdata set ophoert = 0"}},
    };
    for (const Kommando& k : kommandoer)
    {
        // Built anew for each command, as the last two cases need that command's own fraTil. They
        // run the same statements and differ only in the station, and with it in the outcome.
        const KommandoTilfaelde tilfaelde[] = {
            {"the other workstation stored the telephone", false,
             {"update Virksomhedsdata set telefon = '11223344'"}, true, nullptr},
            {"the other workstation renamed the company", false,
             {"update Virksomhedsdata set navn = 'Smeden A/S', telefon = '11223344'"}, true,
             nullptr},
            {"this workstation's other screen moved the flag there and back", true, k.fraTil,
             true, nullptr},
            {"the other workstation moved the flag there and back", false, k.fraTil, false,
             "En anden arbejdsstation har ændret virksomhedens oplysninger"},
        };
        for (const KommandoTilfaelde& t : tilfaelde)
        {
            SCOPED_TRACE(std::string(k.navn) + ": " + t.hvad);
            CToStationer to;
            aendringer::Firma(to, kSe, "Smeden", k.ophoert);
            // The look must come before the statements below, or the command would act on a row
            // that is already up to date.
            const std::function<bool()> skriv = k.kig(to);
            for (const std::string& sql : t.sql)
                aendringer::Koer(t.egen ? to.A() : to.B(), sql);
            to.Beskeder().Nye();
            EXPECT_EQ(skriv(), t.gjort) << to.Beskeder().Alle();
            const std::vector<std::string> beskeder = to.Beskeder().Nye();
            const std::string ophoert =
                aendringer::Vaerdi(to.A(), "select ophoert from Virksomhedsdata");
            if (t.besked == nullptr)
            {
                EXPECT_TRUE(beskeder.empty()) << to.Beskeder().Alle();
                // A company that began archived ends at "0" and one in use at "-1": the command
                // has turned the flag.
                EXPECT_EQ(ophoert, k.ophoert ? "0" : "-1");
                // The own station's case moves nothing but the flag, so its telephone stays empty.
                // In the others the number the other stored must have survived the command.
                EXPECT_EQ(aendringer::Vaerdi(to.A(), "select telefon from Virksomhedsdata"),
                          t.egen ? "" : "11223344");
                continue;
            }
            // Refused, the flag is back where it began: "-1" for "Flyt tilbage" and "0" for
            // "Arkiver".
            EXPECT_EQ(ophoert, k.ophoert ? "-1" : "0");
            EXPECT_TRUE(aendringer::Viser(beskeder, t.besked)) << to.Beskeder().Alle();
            // The message must speak of the company's details in the user's words and not give the
            // table's name.
            EXPECT_FALSE(aendringer::Viser(beskeder, "Virksomhedsdata")) << to.Beskeder().Alle();
        }
    }
}

} // namespace
