// A change that writes both the database and settings.dat, through the functions the
// departments dialog calls: killed or failing at any step, the next start finds it made in
// both or in neither, and a failure is told once.
#include "app/Aendringer.h"

#include "app/CLoenAppCore.h"
#include "common/SqlTrin.h"
#include "common/TestSupport.h"
#include "companies/CAfdelinger.h"
#include "data/CBase64.h"
#include "data/CIndstillingsJournal.h"
#include "data/CSettingsStore.h"
#include "platform/CArchive.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using aendringer::CToStationer;
using testsupport::CSqlTrin;

namespace
{

const std::string kSe = "11111111";
const std::string kCpr = "0101801235";

class CStart : public IStartupDialogs
{
public:
    bool AskPassword(std::string&) override { return false; }
    void ShowStartupError(const std::string& message) override { ADD_FAILURE() << message; }
};

enum class Handling
{
    Slet,
    Omdoeb,
    Ny
};

const char* Navn(Handling h)
{
    return h == Handling::Slet ? "Slet" : h == Handling::Omdoeb ? "Skift navn" : "Ny";
}

/// The company with "Kontor" (0) and "Lager" (1), an account mapping of "Lager" and an
/// employee in it, in the database and the settings file.
void Forbered(CToStationer& to)
{
    aendringer::Firma(to, kSe, "Anker");
    aendringer::Ansat(to, kSe, kCpr);
    aendringer::Koer(to.A(), "update Medarbejdere set afdeling = 1");
    auto firma = std::make_unique<CFirmaSettings>(kSe);
    firma->afdelinger.push_back(std::make_unique<CAfdSettings>(0, "Kontor"));
    firma->afdelinger.push_back(std::make_unique<CAfdSettings>(1, "Lager"));
    firma->bogfafdkntnumre.push_back(std::make_unique<CBogfSettings>(0, "", "atp", "7", 1));
    to.Indstillinger().firmaer.push_back(std::move(firma));
    ASSERT_TRUE(CSettingsStore(to.Mappe()).Save(to.Indstillinger()));
}

/// The departments dialog of the workstation on db: the user's edit, then foerGem, then
/// "&Luk vinduet".
lagring::Udfald Gem(CLoenDatabase& db, CSettings& settings, CSettingsStore& lager, Handling h,
                    const std::function<void()>& foerGem = {})
{
    CAfdelinger afd(&db, settings, lager, kSe, CAfdelinger::Slags::Afdeling);
    switch (h)
    {
    case Handling::Slet: afd.Slet(1); break;
    case Handling::Omdoeb: afd.Omdoeb(1, "Lagerhal"); break;
    case Handling::Ny: afd.Ny(); break;
    }
    if (foerGem)
        foerGem();
    return afd.Gem();
}

std::vector<std::string> Afdelinger(const CSettings& s)
{
    std::vector<std::string> navne;
    if (const CFirmaSettings* firma = s.FindFirma(kSe))
        for (const auto& afd : firma->afdelinger)
            navne.push_back(std::to_string(afd->id) + " " + afd->navn);
    return navne;
}

/// What a store finds: the departments, the account mappings of "Lager" and the
/// employee's department.
struct Tilstand
{
    std::vector<std::string> afdelinger;
    std::size_t lagerKonti = 0;
    std::string ansat;

    bool operator==(const Tilstand&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tilstand& t)
{
    for (const std::string& a : t.afdelinger)
        os << a << "; ";
    return os << t.lagerKonti << " mapping(s), employee in " << t.ansat;
}

Tilstand Af(const CSettings& s, const std::string& ansat)
{
    const CFirmaSettings* firma = s.FindFirma(kSe);
    return {Afdelinger(s), firma != nullptr ? firma->bogfafdkntnumre.size() : 0, ansat};
}

/// The change made, or not.
Tilstand Forventet(Handling h, bool gjort)
{
    if (!gjort)
        return {{"0 Kontor", "1 Lager"}, 1, "1"};
    switch (h)
    {
    case Handling::Slet: return {{"0 Kontor"}, 0, "-1"};
    case Handling::Omdoeb: return {{"0 Kontor", "1 Lagerhal"}, 1, "1"};
    case Handling::Ny: return {{"0 Kontor", "1 Lager", "2 Ny afdeling"}, 1, "1"};
    }
    return {};
}

/// The next start of the program on the folder: what its settings hold, what the file
/// holds after it, and whether the database still holds changes for the file.
struct Start
{
    Tilstand hukommelse;
    Tilstand fil;
    std::string raekker;
};

Start NaesteStart(CToStationer& to)
{
    CLoenAppCore core;
    CStart dialogs;
    core.LoadSettings();
    EXPECT_TRUE(core.OpenDatabase(dialogs));
    core.BringUpTables();
    core.SyncCompanySettings();
    const std::string ansat = aendringer::Vaerdi(
        *core.GetDatabase(), "select afdeling from Medarbejdere where cpr_nr = ?", {kCpr});
    Start start;
    start.hukommelse = Af(core.GetSettings(), ansat);
    start.raekker = aendringer::Vaerdi(*core.GetDatabase(),
                                       "select count(*) from Indstillingsjournal");
    core.Close();
    CSettings fil;
    EXPECT_EQ(CSettingsStore(to.Mappe()).Load(fil), CSettingsStore::ReadResult::Read);
    start.fil = Af(fil, ansat);
    return start;
}

TEST(IndstillingsJournalTest, AKilledChangeIsFoundMadeInBothOrInNeitherAtTheNextStart)
{
    struct Trin
    {
        const char* hvor;
        /// The statement at whose start (or end, with efter) the program is killed.
        std::vector<std::string> dele;
        bool efter;
        /// The change reaches the database's commit.
        bool gjort;
    };
    const Trin trin[] = {
        {"with the transaction begun", {"BEGIN IMMEDIATE"}, true, false},
        {"writing the change for the file", {"INSERT", "INDSTILLINGSJOURNAL"}, false, false},
        {"committed, the file not written", {"COMMIT"}, true, true},
        {"the file written, the rows not yet removed", {"DELETE", "INDSTILLINGSJOURNAL"}, false,
         true},
    };
    for (const Handling h : {Handling::Slet, Handling::Omdoeb, Handling::Ny})
        for (const Trin& t : trin)
        {
            SCOPED_TRACE(std::string(Navn(h)) + ", killed " + t.hvor);
            CToStationer to;
            Forbered(to);
            const pid_t barn = ::fork();
            ASSERT_GE(barn, 0);
            if (barn == 0)
            {
                // A program of its own on the folder.
                CLoenDatabase db;
                db.Open((to.Mappe() / "loendb.mdb").string(), false, "");
                CSettings settings;
                CSettingsStore lager(to.Mappe());
                lager.Load(settings);
                lager.UseDatabase(&db);
                std::optional<CSqlTrin> draeb;
                (void)Gem(db, settings, lager, h, [&] {
                    draeb.emplace(db.GetDatabase().Handle(), CSqlTrin::Med(t.dele), t.efter,
                                  [] { std::raise(SIGKILL); });
                });
                ::_exit(3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(barn, &status, 0), barn);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            const Start start = NaesteStart(to);
            EXPECT_EQ(start.fil, Forventet(h, t.gjort));
            EXPECT_EQ(start.hukommelse, Forventet(h, t.gjort));
            EXPECT_EQ(start.raekker, "0");
        }
}

TEST(IndstillingsJournalTest, AFailedWriteIsToldOnceAndTheNextStartFindsBothOrNeither)
{
    struct Fejl
    {
        const char* hvor;
        /// The engine fails this statement.
        const char* sql;
        /// The settings file cannot be written (a full disk) from the commit on.
        bool fuldDisk;
        bool gjort;
        const char* besked;
    };
    const Fejl fejl[] = {
        {"moving the employees", "update Medarbejdere", false, false, "intet er gemt"},
        {"committing", "COMMIT", false, false, "intet er gemt"},
        {"the disk full after the commit", nullptr, true, true, "gemt i databasen"},
    };
    for (const Handling h : {Handling::Slet, Handling::Omdoeb, Handling::Ny})
        for (const Fejl& f : fejl)
        {
            // Nothing to move without a deletion.
            if (h != Handling::Slet && f.sql != nullptr
                && std::string(f.sql) == "update Medarbejdere")
                continue;
            SCOPED_TRACE(std::string(Navn(h)) + ", failing " + f.hvor);
            CToStationer to;
            Forbered(to);
            CSettingsStore lager(to.Mappe());
            CSettings& settings = to.Indstillinger();
            lager.Load(settings);
            to.Beskeder().Nye();
            std::optional<testsupport::CFejlendeSql> fejlende;
            std::optional<testsupport::CFileSizeLimit> fuld;
            std::optional<CSqlTrin> efterCommit;
            // Once the dialog has read what it shows: the store's statements fail.
            const lagring::Udfald udfald = Gem(to.A(), settings, lager, h, [&] {
                if (f.sql != nullptr)
                    fejlende.emplace(to.A().GetDatabase().Handle(), f.sql);
                if (f.fuldDisk)
                    efterCommit.emplace(to.A().GetDatabase().Handle(), CSqlTrin::Med({"COMMIT"}),
                                        true, [&fuld] { fuld.emplace(0); });
            });
            fuld.reset();
            fejlende.reset();
            efterCommit.reset();
            EXPECT_EQ(udfald, f.gjort ? lagring::Udfald::Gemt : lagring::Udfald::Fejlet);
            const std::vector<std::string> vist = to.Beskeder().Nye();
            ASSERT_EQ(vist.size(), 1u) << to.Beskeder().Alle();
            EXPECT_NE(vist[0].find(f.besked), std::string::npos) << vist[0];
            // The running program shows what the database holds.
            const std::string ansat = aendringer::Vaerdi(
                to.A(), "select afdeling from Medarbejdere where cpr_nr = ?", {kCpr});
            EXPECT_EQ(Af(settings, ansat), Forventet(h, f.gjort));

            const Start start = NaesteStart(to);
            EXPECT_EQ(start.fil, Forventet(h, f.gjort));
            EXPECT_EQ(start.hukommelse, Forventet(h, f.gjort));
            EXPECT_EQ(start.raekker, "0");
        }
}

TEST(IndstillingsJournalTest, WhatAnEarlierVersionsImportLeftForTheFileReachesItAtTheStart)
{
    // An earlier version kept a DOS import's settings in a table of their own until the
    // settings file held them; a run killed before it did left a row there.
    CToStationer to;
    Forbered(to);
    CFirmaSettings importeret("22222222");
    importeret.afdelinger.push_back(std::make_unique<CAfdSettings>(0, "Smedje"));
    platform::CArchive ar;
    importeret.Serialize(ar);
    const CBase64 base64;
    aendringer::Koer(to.A(), "create table KestrupIndstillinger (se_nr text, firma text, "
                             "firma_foer text, satser text, satser_foer text)");
    aendringer::Koer(to.A(), "insert into KestrupIndstillinger values (?, ?, '', '', '')",
                     {"22222222", base64.Encode(ar.Bytes())});
    NaesteStart(to);
    CSettings fil;
    ASSERT_EQ(CSettingsStore(to.Mappe()).Load(fil), CSettingsStore::ReadResult::Read);
    ASSERT_NE(fil.FindFirma("22222222"), nullptr);
    ASSERT_EQ(fil.FindFirma("22222222")->afdelinger.size(), 1u);
    EXPECT_EQ(fil.FindFirma("22222222")->afdelinger[0]->navn, "Smedje");
    EXPECT_EQ(Afdelinger(fil), (std::vector<std::string>{"0 Kontor", "1 Lager"}));
    EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from KestrupIndstillinger"), "0");
    EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from Indstillingsjournal"), "0");
}

} // namespace
