#include "data/MedarbejderServices.h"
#include "app/CLoenAppCore.h"
#include "app/Tabelregistrering.h"

#include "common/FolderFaults.h"
#include "common/ServiceStandIns.h"
#include "common/SqlTrin.h"
#include "common/TabelRegistrering.h"
#include "common/TestSupport.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CIndstillingsJournal.h"
#include "data/CMedarbejderData.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/CGemtFerieregnskabTabel.h"
#include "holiday/CFerienedskrivTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/RaekkeBeskeder.h"
#include "data/TabelRegister.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoRecordset.h"

#include <sqlite3.h>
#include <algorithm>

#include "companies/CDosImport.h"
#include "companies/CFirmaOplysninger.h"
#include "companies/KestrupMappe.h"
#include "data/CSettings.h"
#include "data/CSettingsStore.h"

#include <atomic>
#include <csignal>
#include <functional>
#include <future>
#include <deque>
#include <poll.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <optional>
#include <fstream>

namespace
{

/// Scripted start-up dialogs: passwords to type (nothing left means Cancel) and the
/// messages shown.
class CScriptedStartup : public IStartupDialogs
{
public:
    bool AskPassword(std::string& password) override
    {
        ++asked;
        if (passwords.empty())
            return false;
        password = passwords.front();
        passwords.pop_front();
        return true;
    }
    void ShowStartupError(const std::string& message) override { errors.push_back(message); }

    std::deque<std::string> passwords;
    std::vector<std::string> errors;
    int asked = 0;
};

/// The tables of the program's database in the order they were created.
std::vector<std::string> CreatedTables(CLoenAppCore& core)
{
    sqlite3* handle = core.GetDatabase()->GetDatabase().Handle();
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::string> created;
    if (sqlite3_prepare_v2(handle,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                           "NOT LIKE 'sqlite%' AND name NOT LIKE 'MSys%' ORDER BY rowid",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return created;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        created.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return created;
}

class StartupTest : public testsupport::ProgramFolderTest
{
protected:
    // The services a test installs are taken back at its end.
    testsupport::CSavedServices m_services;

    std::string DbPath() const { return m_folder.File("loendb.mdb").string(); }

    /// Makes the database with these companies (SE number, archived).
    void MakeDatabase(const std::vector<std::pair<std::string, bool>>& firmaer,
                      const std::string& password = {})
    {
        // The test's own set-up.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        CLoenDatabase db;
        db.Create(DbPath());
        {
            CVirksomhedsdataTabel tabel(&db);
            tabel.CreateTable();
            for (const auto& [seNr, ophoert] : firmaer)
            {
                CFirmaData firma;
                firma.se_nr = seNr;
                firma.navn = "Firma " + seNr;
                firma.ophoert = ophoert;
                ASSERT_EQ(tabel.Write(firma, true), 1);
            }
        }
        if (!password.empty())
        {
            ASSERT_EQ(db.ChangePassword(DbPath(), "", password), 0);
        }
        db.CloseAll();
    }

    /// Start-up up to the first screen.
    /// A fresh database with the company and a settings file whose entry for it fill
    /// completes, as a start and a save leave them.
    void FreshCompany(const std::string& seNr, const std::function<void(CFirmaSettings&)>& fill)
    {
        std::filesystem::remove(DbPath());
        std::filesystem::remove(m_folder.File("settings.dat"));
        MakeDatabase({{seNr, false}});
        CLoenAppCore core;
        Start(core);
        CFirmaSettings* firma = core.GetSettings().FindFirma(seNr);
        ASSERT_NE(firma, nullptr);
        fill(*firma);
        core.SaveSettings();
    }

    int Start(CLoenAppCore& core, const std::string& commandLine = {})
    {
        core.ReadCommandLine(commandLine);
        core.LoadSettings();
        EXPECT_TRUE(core.OpenDatabase(m_dialogs));
        core.BringUpTables();
        core.SyncCompanySettings();
        return core.ChooseFirstScreen();
    }

    CScriptedStartup m_dialogs;
};

TEST_F(StartupTest, EmptyFolderCreatesTheDatabaseAndWritesNoSettings)
{
    CLoenAppCore core;
    EXPECT_EQ(Start(core), 1);
    EXPECT_TRUE(std::filesystem::exists(DbPath()));
    auto& engine = core.GetDatabase()->GetDatabase();
    for (const char* table :
         {"Virksomhedsdata", "Medarbejdere", "Tillaeg_fradrag", "Postnr", "Taellevaerk",
          "Taeladm", "Tael", "Skattekort", "TF_Stock", "SMTPSettings", "MedarbejdereExtra",
          "SettingsExtra", "EgenUdskrift", "EgenUdskriftFelter", "Ferieregnskab",
          "GemtFerieregnskab", "Ferienedskriv", "EFeriekort"})
        EXPECT_TRUE(engine.TableExists(table)) << table;
    EXPECT_GT(CVirksomhedsdataTabel(core.GetDatabase()).GetDefinition()->GetRecordCount("Postnr"),
              1000);
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("settings.dat")));
    EXPECT_TRUE(m_dialogs.errors.empty());
    EXPECT_EQ(m_dialogs.asked, 0);
}

TEST_F(StartupTest, EveryTableStartUpMakesIsNamedInTheUsersWordsWhenAnotherChangedIt)
{
    CLoenAppCore core;
    Start(core);
    const std::vector<std::string> tabeller = core.GetDatabase()->GetDatabase().GetTableNames();
    ASSERT_GT(tabeller.size(), 25u);
    for (const std::string& tabel : tabeller)
    {
        const data::tabelregister::Tabel* registreret = data::tabelregister::Find(tabel);
        ASSERT_NE(registreret, nullptr) << tabel;
        ASSERT_NE(registreret->brugernavn, nullptr) << tabel << " is named by its table in a refusal";
        EXPECT_EQ(AndresAendringerTekst({{tabel, "", ""}}), registreret->brugernavn);
    }
    EXPECT_EQ(AndresAendringerTekst({{"Statrec", "", ""}, {"Satser", "", ""}, {"Statrec", "1", ""}}),
              "statistikkens registreringer, satserne");
}

TEST_F(StartupTest, CompanySettingsForEveryCompanyButThePlaceholderWithOneSave)
{
    MakeDatabase({{"00000000", false}, {"11111111", false}, {"22222222", true}});
    CLoenAppCore core;
    EXPECT_EQ(Start(core), 1);
    const CSettings& settings = core.GetSettings();
    EXPECT_EQ(settings.firmaer.size(), 2u);
    EXPECT_TRUE(settings.FindFirma("11111111"));
    EXPECT_TRUE(settings.FindFirma("22222222"));
    EXPECT_FALSE(settings.FindFirma("00000000"));
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("settings.dat")));

    // The next start finds them all and writes nothing.
    std::filesystem::remove(m_folder.File("settings.dat"));
    core.SyncCompanySettings();
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("settings.dat")));
    core.RefreshCompanyFlags();
    EXPECT_TRUE(core.HasRealCompany());
    EXPECT_TRUE(core.HasPlaceholderCompany());
    EXPECT_EQ(core.GetFirstRealSeNr(), "11111111");
}

TEST_F(StartupTest, FirstScreen)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, bool>> firmaer;
        std::string startSeNr;
        std::string commandLine;
        int screen;
        std::string startAfter;
    };
    const Case cases[] = {
        {"one active", {{"11111111", false}, {"22222222", true}}, "", "", 2, ""},
        {"two active", {{"11111111", false}, {"22222222", false}}, "", "", 1, ""},
        {"start company", {{"11111111", false}, {"22222222", false}}, "22222222", "", 2,
         "22222222"},
        {"start company gone", {{"11111111", false}, {"22222222", false}}, "33333333", "", 1,
         ""},
        {"start company of 7", {{"11111111", false}, {"22222222", false}}, "1111111", "", 1, ""},
        {"command line", {{"11111111", false}, {"22222222", false}}, "", "/version 22222222",
         2, ""},
        {"command line gone", {{"11111111", false}, {"22222222", false}}, "", "33333333", 1,
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(DbPath());
        std::filesystem::remove(m_folder.File("settings.dat"));
        MakeDatabase(c.firmaer);
        CLoenAppCore core;
        core.LoadSettings();
        core.GetSettings().sStartSeNr = c.startSeNr;
        core.ReadCommandLine(c.commandLine);
        ASSERT_TRUE(core.OpenDatabase(m_dialogs));
        core.BringUpTables();
        EXPECT_EQ(core.ChooseFirstScreen(), c.screen);
        EXPECT_EQ(core.GetSettings().sStartSeNr, c.startAfter);
        if (c.commandLine == "33333333")
        {
            EXPECT_EQ(core.GetCommandLine().seNr, "");
        }
    }
}

TEST_F(StartupTest, PasswordLoop)
{
    MakeDatabase({{"11111111", false}}, "Hemmelig1");
    {
        // An empty answer asks again; the right one opens.
        m_dialogs.passwords = {"", "Hemmelig1"};
        CLoenAppCore core;
        core.LoadSettings();
        EXPECT_TRUE(core.OpenDatabase(m_dialogs));
        EXPECT_EQ(m_dialogs.asked, 2);
        EXPECT_TRUE(m_dialogs.errors.empty());
    }
    {
        m_dialogs.asked = 0;
        m_dialogs.passwords = {"forkert"};
        CLoenAppCore core;
        core.LoadSettings();
        EXPECT_FALSE(core.OpenDatabase(m_dialogs));
        ASSERT_EQ(m_dialogs.errors.size(), 1u);
        EXPECT_EQ(m_dialogs.errors[0],
                  "Kodeordet er forkert. Prøv igen ved at starte Mirvandtal igen.");
    }
    {
        // Cancel ends start-up without a message.
        m_dialogs.errors.clear();
        m_dialogs.passwords.clear();
        CLoenAppCore core;
        core.LoadSettings();
        EXPECT_FALSE(core.OpenDatabase(m_dialogs));
        EXPECT_TRUE(m_dialogs.errors.empty());
    }
}

TEST_F(StartupTest, AFileThatIsNoDatabase)
{
    {
        std::ofstream out(DbPath());
        out << "Dette er ingen database, men en helt almindelig tekstfil med lidt tekst.";
    }
    CLoenAppCore core;
    core.LoadSettings();
    EXPECT_FALSE(core.OpenDatabase(m_dialogs));
    ASSERT_EQ(m_dialogs.errors.size(), 1u);
    EXPECT_NE(m_dialogs.errors[0].find("forkert databaseversion"), std::string::npos);
}

TEST_F(StartupTest, ADatabaseWithoutPermissionsNamesTheCauseAndWhatToDo)
{
    MakeDatabase({{"12345678", false}});
    namespace fs = std::filesystem;
    fs::permissions(m_folder.Path(), fs::perms(0755));
    struct Case
    {
        const char* name;
        fs::perms file;
        fs::perms folder;
        const char* cause;
    };
    const Case cases[] = {
        {"unreadable file", fs::perms(0600), fs::perms(0755), "ikke adgang til at læse"},
        {"read-only file", fs::perms(0644), fs::perms(0777), "skrivebeskyttet for din bruger"},
        {"read-only folder", fs::perms(0666), fs::perms(0755), "skriveadgang til mappen"},
    };
    // The child's exit when the user cannot reach the test's folder at all.
    constexpr int kUtilgaengelig = 4;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::permissions(DbPath(), c.file);
        fs::permissions(m_folder.Path(), c.folder);
        // As a user the permissions apply to (root passes every check).
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::close(pipeFds[0]);
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(2);
            // A folder on the way to the temporary folder that the user may not pass
            // (a private TMPDIR of root's) would fail the start for another cause.
            if (::access(m_folder.Path().c_str(), X_OK) != 0)
                ::_exit(kUtilgaengelig);
            CScriptedStartup dialogs;
            CLoenAppCore core;
            const bool opened = core.OpenDatabase(dialogs);
            std::string text = dialogs.errors.empty() ? std::string() : dialogs.errors.front();
            if (::write(pipeFds[1], text.data(), text.size()) < 0)
                ::_exit(3);
            ::_exit(opened ? 1 : 0);
        }
        ::close(pipeFds[1]);
        std::string shown;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            shown.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kUtilgaengelig)
            GTEST_SKIP() << "The user the test switches to (65534) cannot reach the temporary "
                            "folder "
                         << m_folder.Path() << "; run the suite with TMPDIR set to a folder "
                         << "every user may pass through.";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_NE(shown.find("kunne ikke åbnes"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.cause), std::string::npos) << shown;
    }
    fs::permissions(m_folder.Path(), fs::perms(0700));
    fs::permissions(DbPath(), fs::perms(0600));
}

TEST_F(StartupTest, AStartOnAFullDiskNamesTheDisk)
{
    // The program folder is a small disk of its own.
    testsupport::CSmallDisk disk(m_folder.Path(), 2 * 1024 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "a file system of its own needs root";
    MakeDatabase({{"12345678", false}});
    disk.Fill();
    CLoenAppCore core;
    core.LoadSettings();
    EXPECT_FALSE(core.OpenDatabase(m_dialogs));
    ASSERT_FALSE(m_dialogs.errors.empty());
    EXPECT_NE(m_dialogs.errors[0].find("Disken med databasen er fuld (mappen " +
                                       m_folder.Path().string() + ")"),
              std::string::npos)
        << m_dialogs.errors[0];
    disk.Free();
}

} // namespace

TEST_F(StartupTest, InstallsTheCalculationAndTaxCardServices)
{
    CLoenAppCore core;
    Start(core);
    // Start-up up to the first screen installs none.
    auto before = data::services::SetLoenBeregningFactory({});
    ASSERT_FALSE(before);
    core.InstallServices();
    EXPECT_TRUE(data::services::MakeLoenBeregning(*core.GetDatabase()));
    EXPECT_TRUE(data::services::MakeSkattekortOpslag(*core.GetDatabase()));
    EXPECT_TRUE(data::services::MakeFerieAarRegler());
}

namespace
{

/// After the connection's first COMMIT (no tabel), or at the start of its first transaction
/// or delete after a statement on the named table, before that takes a lock.
testsupport::CSqlTrin::Hvor Punkt(const char* tabel = nullptr)
{
    if (tabel == nullptr)
        return testsupport::CSqlTrin::Med({"COMMIT"});
    auto laest = std::make_shared<bool>(false);
    std::string navn(tabel);
    std::transform(navn.begin(), navn.end(), navn.begin(), ::toupper);
    return [laest, navn](const std::string& sql) {
        if (*laest && (sql.starts_with("BEGIN") || sql.starts_with("SAVEPOINT")
                       || sql.starts_with("DELETE")))
            return true;
        *laest = *laest || sql.find(navn) != std::string::npos;
        return false;
    };
}

} // namespace

namespace
{

/// The application's side of a re-key in a child process that kills itself at one step:
/// before or after the save of the settings file that follows the commit.
class CKillingApp : public IFirmaNotifikation
{
public:
    CKillingApp(CLoenAppCore& core, int killAt) : m_core(core), m_killAt(killAt) {}
    void SaveSettings() override
    {
        if (m_killAt == 2 * m_calls)
            std::raise(SIGKILL);
        m_core.SaveSettings();
        if (m_killAt == 2 * m_calls + 1)
            std::raise(SIGKILL);
        ++m_calls;
    }
    void OnCompanySeNrChanged(const std::string&, const std::string&) override {}
    void OnCompanyChanged(const std::string&) override {}

private:
    CLoenAppCore& m_core;
    int m_killAt;
    int m_calls = 0;
};

} // namespace

TEST_F(StartupTest, AReKeyKilledAtAnyStepLeavesTheSettingsUnderTheDatabasesNumber)
{
    // -1: as the transaction begins; 0: after the commit, before the save; 1: after the
    // save; 2: not killed.
    for (int killAt = -1; killAt <= 2; ++killAt)
    {
        SCOPED_TRACE(killAt);
        FreshCompany("11111111", [](CFirmaSettings& firma) {
            firma.afdelinger.push_back(std::make_unique<CAfdSettings>(1, "Kontor"));
            firma.persgrupper.push_back(std::make_unique<CPersGrpSettings>(1, "Timeløn"));
        });
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            CLoenAppCore core;
            core.LoadSettings();
            CScriptedStartup dialogs;
            if (!core.OpenDatabase(dialogs))
                _exit(2);
            CKillingApp app(core, killAt);
            CFirmaOplysninger dlg(core.GetDatabase(), &core.GetSettings(), &app, "11111111");
            if (!dlg.Load())
                _exit(3);
            std::optional<testsupport::CSqlTrin> foerCommit;
            if (killAt < 0)
                foerCommit.emplace(core.GetDatabase()->GetDatabase().Handle(),
                                   Punkt("Virksomhedsdata"), false, [] { std::raise(SIGKILL); });
            FirmaFelter felter = dlg.GetFelter();
            // A number that passes the modulus-11 check, so that nothing is asked.
            felter.seNr = "22222228";
            felter.navn = "Flyttet";
            _exit(dlg.Ok(felter) ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (killAt < 2)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        CLoenAppCore core;
        Start(core);
        const std::string seNr = core.GetFirstRealSeNr();
        EXPECT_EQ(seNr, killAt >= 0 ? "22222228" : "11111111");
        const std::string other = seNr == "11111111" ? "22222228" : "11111111";
        const CFirmaSettings* firma = core.GetSettings().FindFirma(seNr);
        ASSERT_NE(firma, nullptr);
        ASSERT_EQ(firma->afdelinger.size(), 1u);
        EXPECT_EQ(firma->afdelinger[0]->navn, "Kontor");
        ASSERT_EQ(firma->persgrupper.size(), 1u);
        EXPECT_EQ(core.GetSettings().FindFirma(other), nullptr);
        EXPECT_EQ(core.GetSettings().firmaer.size(), 1u);
    }
}

TEST_F(StartupTest, ADamagedDatabaseIsReportedBeforeItIsOpened)
{
    MakeDatabase({{"11111111", false}});
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        CLoenDatabase db;
        db.Open(DbPath(), false, "");
        auto& engine = db.GetDatabase();
        engine.Execute("create table Fyld (id integer primary key, tekst text)");
        for (int i = 0; i < 400; ++i)
            engine.Execute("insert into Fyld (tekst) values (?)", {std::string(200, 'x')});
        db.CloseAll();
    }
    {
        CLoenAppCore core;
        core.LoadSettings();
        ASSERT_TRUE(core.OpenDatabase(m_dialogs));
        core.Close();
    }
    {
        // Garbage over the middle of the file after a clean close: the first page (the
        // schema) stays readable, and the file keeps its size and time.
        const auto size = std::filesystem::file_size(DbPath());
        const auto time = std::filesystem::last_write_time(DbPath());
        {
            std::fstream f(DbPath(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(size / 2));
            f << std::string(3000, '\x5a');
        }
        std::filesystem::last_write_time(DbPath(), time);
        ASSERT_EQ(std::filesystem::file_size(DbPath()), size);
    }
    {
        CLoenAppCore core;
        core.LoadSettings();
        m_messages.Expect("beskadiget", platform::ui::Answer::No);
        EXPECT_FALSE(core.OpenDatabase(m_dialogs));
        EXPECT_TRUE(m_messages.AllShown());
    }
    for (int start = 0; start < 2; ++start)
    {
        // Opened anyway, the file is asked about again at every start.
        CLoenAppCore core;
        core.LoadSettings();
        m_messages.Expect("Komprimer database", platform::ui::Answer::Yes);
        EXPECT_TRUE(core.OpenDatabase(m_dialogs));
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_TRUE(m_dialogs.errors.empty());
        core.Close();
    }
}

namespace
{

/// Fills the company database with about 40 MB, so that its integrity check takes a good
/// while longer than a write.
void Fill(const std::string& path)
{
    const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
    CLoenDatabase db;
    db.Open(path, false, "");
    auto& engine = db.GetDatabase();
    engine.Execute("create table Fyld (id integer primary key, tekst blob)");
    {
        platform::db::CTransaction transaction(engine);
        for (int i = 0; i < 10000; ++i)
            engine.Run("insert into Fyld (tekst) values (randomblob(4000))");
        transaction.Commit();
    }
    db.CloseAll();
}

/// Garbage over the middle of the file: the first page (the schema) stays readable.
void Damage(const std::string& path)
{
    const auto size = std::filesystem::file_size(path);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size / 2));
    f << std::string(3000, '\x5a');
}

/// The background check's report, told on its thread.
struct CheckReport
{
    std::promise<void> done;
    std::atomic<bool> told = false;
    std::function<void()> Callback()
    {
        return [this] {
            told = true;
            done.set_value();
        };
    }
};

} // namespace

TEST_F(StartupTest, ACheckInTheBackgroundHoldsTheFirstWriteUntilItsResult)
{
    // The test's own writes stand for the user's first change.
    const platform::db::CAendring skrivning("skrivning", platform::db::kUdenSkaerm);
    MakeDatabase({{"11111111", false}});
    {
        // Every table of the program, with the indexes in its own collation.
        CLoenAppCore core;
        Start(core);
    }
    Fill(DbPath());
    CLoenAppCore core;
    core.LoadSettings();
    CheckReport report;
    core.CheckIntegrityInBackground(report.Callback());
    ASSERT_TRUE(core.OpenDatabase(m_dialogs));
    // Reading goes on beside the check.
    EXPECT_EQ(core.GetFirstRealSeNr(), "11111111");
    ASSERT_FALSE(report.told) << "the check ended before the write could wait for it";
    auto& engine = core.GetDatabase()->GetDatabase();
    engine.Execute("create table Ny (x integer)");
    EXPECT_TRUE(report.told);
    EXPECT_TRUE(engine.TableExists("Ny"));
    // A sound file: nothing is asked, and the writes go on.
    EXPECT_EQ(core.TakeIntegrityResult(), CLoenAppCore::CheckOutcome::Continue);
    engine.Execute("insert into Ny (x) values (1)");
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(StartupTest, CompactionRightAfterTheStartWaitsForTheCheckAndHasTheFileToItself)
{
    MakeDatabase({{"11111111", false}});
    Fill(DbPath());
    for (const bool checkDone : {false, true})
    {
        SCOPED_TRACE(checkDone ? "the check has ended" : "the check still runs");
        CLoenAppCore core;
        core.LoadSettings();
        CheckReport report;
        core.CheckIntegrityInBackground(report.Callback());
        ASSERT_TRUE(core.OpenDatabase(m_dialogs));
        if (checkDone)
            report.done.get_future().wait();
        // The check's own connection is no other user.
        m_messages.Expect("Komprimeringen lykkedes!");
        EXPECT_TRUE(core.GetDatabase()->Compact(DbPath(), ""));
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(core.GetFirstRealSeNr(), "11111111");
    }
}

TEST_F(StartupTest, WhatAFailedCompactionLeftIsRemovedByTheNextStartThatHasTheFileAlone)
{
    MakeDatabase({{"11111111", false}});
    const std::string comp = DbPath() + "comp";
    std::ofstream(comp) << "kopi af løndata";
    std::ofstream(comp + "-journal") << "journal";
    // Another workstation has the file open: the start goes on, removes nothing, says nothing.
    {
        CLoenDatabase anden;
        anden.Open(DbPath(), false, "");
        CLoenAppCore core;
        Start(core);
        EXPECT_EQ(core.GetFirstRealSeNr(), "11111111");
        EXPECT_TRUE(std::filesystem::exists(comp));
        EXPECT_TRUE(std::filesystem::exists(comp + "-journal"));
    }
    // The next start has the file alone: it removes both and says which.
    m_messages.Expect("(loendb.mdbcomp, loendb.mdbcomp-journal), er slettet nu");
    {
        CLoenAppCore core;
        Start(core);
        EXPECT_EQ(core.GetFirstRealSeNr(), "11111111");
    }
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_FALSE(std::filesystem::exists(comp));
    EXPECT_FALSE(std::filesystem::exists(comp + "-journal"));
    // Nothing left: nothing said (any message would fail the test).
    CLoenAppCore core;
    Start(core);
    EXPECT_EQ(core.GetFirstRealSeNr(), "11111111");
}

TEST_F(StartupTest, AWorkstationStartingAgainAndAgainDuringCompactionsLosesNoStoredRow)
{
    MakeDatabase({{"11111111", false}});
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        CLoenDatabase db;
        db.Open(DbPath(), false, "");
        auto& engine = db.GetDatabase();
        engine.Execute("create table Noter (id integer primary key, n integer, tekst blob)");
        platform::db::CTransaction transaction(engine);
        for (int i = 0; i < 2000; ++i)
            engine.Run("insert into Noter (n, tekst) values (-1, randomblob(1000))");
        transaction.Commit();
    }
    // The other workstation, a process of its own: starts as the program does, stores one
    // row, closes, and starts again, telling each row whose commit it was told had worked.
    int told[2];
    int stop[2];
    ASSERT_EQ(::pipe(told), 0);
    ASSERT_EQ(::pipe(stop), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::close(told[0]);
        ::close(stop[1]);
        for (int n = 0; n < 20000; ++n)
        {
            pollfd stopped{stop[0], POLLIN, 0};
            if (::poll(&stopped, 1, 0) != 0)
                ::_exit(0);
            CScriptedStartup dialogs;
            CLoenAppCore core;
            // A start refused while the file is held alone is told, and tried again.
            if (!core.OpenDatabase(dialogs))
                continue;
            try
            {
                const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
                core.GetDatabase()->GetDatabase().Execute("insert into Noter (n) values (?)",
                                                          {static_cast<long>(n)});
            }
            catch (const platform::db::CDaoException&)
            {
                continue;
            }
            if (::write(told[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n))
                ::_exit(3);
            core.Close();
            ::usleep(2000);
        }
        ::_exit(0);
    }
    ::close(told[1]);
    ::close(stop[0]);
    std::vector<int> gemt;
    const auto laes = [&](bool ventTilEn) {
        for (int n; ::read(told[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);)
        {
            gemt.push_back(n);
            if (ventTilEn)
                return;
        }
    };
    // The compactions begin once the other has stored a row.
    laes(true);
    CLoenAppCore core;
    core.LoadSettings();
    ASSERT_TRUE(core.OpenDatabase(m_dialogs));
    int lykkedes = 0;
    for (int k = 0; k < 40; ++k)
    {
        // Refused only when the other held the file open all the while it was waited for.
        m_messages.Expect("Komprimeringen");
        lykkedes += core.GetDatabase()->Compact(DbPath(), "") ? 1 : 0;
    }
    ::close(stop[1]);
    laes(false);
    ::close(told[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_GT(lykkedes, 0);
    EXPECT_GT(gemt.size(), 1u);

    // Every row the other was told stored is in the file, and the file is sound.
    core.Close();
    CLoenDatabase db;
    db.Open(DbPath(), false, "");
    std::set<long> fundet;
    {
        platform::db::CDaoRecordset rs(&db.GetDatabase());
        rs.OpenSql("select n from Noter where n >= 0");
        for (; !rs.IsEOF(); rs.MoveNext())
            fundet.insert(rs.GetFieldValue(0).AsLong());
    }
    std::vector<int> tabt;
    for (const int n : gemt)
        if (fundet.count(n) == 0)
            tabt.push_back(n);
    EXPECT_TRUE(tabt.empty()) << tabt.size() << " of " << gemt.size() << " rows lost";
    EXPECT_EQ(testsupport::IntegrityCheck(db.GetDatabase()), "ok");
}

TEST_F(StartupTest, ADamagedFileFoundInTheBackgroundTakesNoWriteUntilOpenedAnyway)
{
    // The test's own writes stand for the user's first change.
    const platform::db::CAendring skrivning("skrivning", platform::db::kUdenSkaerm);
    MakeDatabase({{"11111111", false}});
    Fill(DbPath());
    Damage(DbPath());
    const auto refused = [](platform::db::CDaoDatabase& engine, const std::string& sql) {
        try
        {
            engine.Execute(sql);
        }
        catch (const platform::db::CDaoException& e)
        {
            return e.GetJetError() == platform::db::jet::kCorrupt;
        }
        return false;
    };
    {
        // The result taken once it has come: declined, no write passes, also inside a
        // transaction, and nothing is asked again.
        CLoenAppCore core;
        core.LoadSettings();
        CheckReport report;
        core.CheckIntegrityInBackground(report.Callback());
        ASSERT_TRUE(core.OpenDatabase(m_dialogs));
        report.done.get_future().wait();
        m_messages.Expect("beskadiget", platform::ui::Answer::No);
        EXPECT_EQ(core.TakeIntegrityResult(), CLoenAppCore::CheckOutcome::Quit);
        EXPECT_TRUE(m_messages.AllShown());
        auto& engine = core.GetDatabase()->GetDatabase();
        EXPECT_TRUE(refused(engine, "create table Ny (x integer)"));
        EXPECT_THROW(
            {
                platform::db::CTransaction transaction(engine);
                engine.Execute("insert into Virksomhedsdata (se_nr) values ('22222222')");
                transaction.Commit();
            },
            platform::db::CDaoException);
        EXPECT_EQ(core.TakeIntegrityResult(), CLoenAppCore::CheckOutcome::Quit);
        EXPECT_FALSE(engine.TableExists("Ny"));
        EXPECT_EQ(core.GetFirstRealSeNr(), "11111111");
    }
    // A write before the result waits for it and asks; opened anyway, it goes through.
    CLoenAppCore core;
    core.LoadSettings();
    CheckReport report;
    core.CheckIntegrityInBackground(report.Callback());
    ASSERT_TRUE(core.OpenDatabase(m_dialogs));
    m_messages.Expect("Vil du åbne databasen alligevel?", platform::ui::Answer::Yes);
    auto& engine = core.GetDatabase()->GetDatabase();
    engine.Execute("create table Ny (x integer)");
    EXPECT_TRUE(report.told);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_TRUE(engine.TableExists("Ny"));
    EXPECT_EQ(core.TakeIntegrityResult(), CLoenAppCore::CheckOutcome::Continue);
}

TEST_F(StartupTest, AMissingOrEmptyDatabaseIsNotReplacedWithoutAsking)
{
    MakeDatabase({{"11111111", false}});
    {
        CLoenAppCore core;
        Start(core);
    }
    ASSERT_TRUE(std::filesystem::exists(m_folder.File("settings.dat")));
    std::filesystem::remove(DbPath());
    {
        CLoenAppCore core;
        core.LoadSettings();
        m_messages.Expect("findes ikke, selv om der er oprettet virksomheder",
                          platform::ui::Answer::No);
        EXPECT_FALSE(core.OpenDatabase(m_dialogs));
        EXPECT_FALSE(std::filesystem::exists(DbPath()));
    }

    // An empty file with the copy of the last compaction beside it: the copy comes back.
    MakeDatabase({{"22222222", false}});
    std::filesystem::rename(DbPath(), DbPath() + "IndenKomp");
    std::ofstream(DbPath()).close();
    {
        CLoenAppCore core;
        core.LoadSettings();
        m_messages.Expect("loendb.mdbIndenKomp", platform::ui::Answer::Yes);
        ASSERT_TRUE(core.OpenDatabase(m_dialogs));
        EXPECT_EQ(core.GetFirstRealSeNr(), "22222222");
        EXPECT_TRUE(std::filesystem::exists(DbPath() + "IndenKomp"));
    }

    // Declining both: a new empty database after the question.
    std::filesystem::remove(DbPath());
    CLoenAppCore core;
    core.LoadSettings();
    m_messages.Expect("loendb.mdbIndenKomp", platform::ui::Answer::No);
    m_messages.Expect("ny, tom database", platform::ui::Answer::Yes);
    ASSERT_TRUE(core.OpenDatabase(m_dialogs));
    EXPECT_EQ(core.GetFirstRealSeNr(), "");
    EXPECT_EQ(std::filesystem::status(DbPath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(StartupTest, SecondBringUpChangesNothingAndHolidayYearsAnswer)
{
    CLoenAppCore core;
    Start(core);
    sqlite3* handle = core.GetDatabase()->GetDatabase().Handle();
    auto marks = [handle] {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "PRAGMA schema_version", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        const int schema = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return std::make_pair(sqlite3_total_changes(handle), schema);
    };
    // The holiday ledger tables are up to date and the conversion does not run again.
    const auto before = marks();
    CFerieregnskabTabel regnskab(core.GetDatabase());
    CGemtFerieregnskabTabel gemt(core.GetDatabase());
    CFerienedskrivTabel nedskriv(core.GetDatabase());
    nedskriv.CreateAndConvert();
    EXPECT_EQ(marks(), before);
    core.BringUpTables();
    EXPECT_EQ(marks().first, before.first);

    // Holiday of accrual year 2022 is taken at 1 June 2023: its newest pay row counts.
    core.InstallServices();
    CMedarbejdereTabel tabel(core.GetDatabase());
    for (const auto& [slut, nyeste] :
         {std::pair{platform::CDateTime(2022, 8, 31), false},
          std::pair{platform::CDateTime(2022, 10, 31), false},
          std::pair{platform::CDateTime(2023, 9, 30), true}})
    {
        CMedarbejderData m;
        m.se_nr = "11111111";
        m.cpr_nr = "0101801235";
        m.nyeste = nyeste;
        m.slutdato = slut;
        ASSERT_TRUE(tabel.Save(m, true));
    }
    CMedarbejderData found;
    EXPECT_TRUE(tabel.ReadLatestInFerieAar("11111111", "0101801235",
                                           platform::CDateTime(2023, 6, 1), found));
    EXPECT_EQ(found.slutdato, platform::CDateTime(2022, 10, 31));
}

TEST_F(StartupTest, AFreshFolderGetsTheTablesInTheFixedOrder)
{
    // The fixed bring-up order.
    const std::vector<std::string> order = {
        "Virksomhedsdata", "Medarbejdere", "Tillaeg_fradrag", "Ferieregnskab", "LetloenSEdata",
        "Letloendata", "Postnr", "Taellevaerk", "Taeladm", "Tael", "Skattekort",
        "LetloenCPRdata", "Statistik", "Statinfo", "statcpr", "Statrec", "Statudtr", "Disco",
        "Disco08", "DiscoKonv", "TF_Stock", "GemImport", "EFeriekort", "GemtFerieregnskab",
        "SMTPSettings", "oekonomisk", "MedarbejdereExtra", "SettingsExtra", "EgenUdskrift",
        "EgenUdskriftFelter", "Ferienedskriv"};
    ASSERT_EQ(order.size(), 31u);
    const std::vector<std::string> later = {"GemImportLinje", "Indstillingsjournal", "Satser"};
    CLoenAppCore core;
    Start(core);
    // Every table of the list in its place, then the ones brought up after it.
    std::vector<std::string> expected = order;
    expected.insert(expected.end(), later.begin(), later.end());
    EXPECT_EQ(CreatedTables(core), expected);
}

TEST_F(StartupTest, ATableNamedOnceInTheRegisterIsBroughtUpBeforeTheRateSets)
{
    // The register as start-up fills it, then the new subsystem's table.
    app::RegistrerTabeller();
    const testsupport::CTabelRegistrering nyTabel(
        {.navn = "NyTabel", .opstart = [](CLoenDatabase* db, CSettings&) -> std::unique_ptr<CTabel> {
             db->GetDatabase().Execute("create table NyTabel (x text)");
             return nullptr;
         }});
    CLoenAppCore core;
    Start(core);
    const std::vector<std::string> created = CreatedTables(core);
    ASSERT_GE(created.size(), 4u);
    // The new tables come in the order they were registered: this one last, before the
    // rate sets.
    EXPECT_EQ(created[created.size() - 4], "GemImportLinje");
    EXPECT_EQ(created[created.size() - 3], "Indstillingsjournal");
    EXPECT_EQ(created[created.size() - 2], "NyTabel");
    EXPECT_EQ(created.back(), "Satser");
}

namespace
{

/// The column of a table that holds the company's SE number ("se_nr" or "senr"); empty
/// when the table has none.
std::string SeKolonne(sqlite3* handle, const std::string& table)
{
    sqlite3_stmt* stmt = nullptr;
    std::string kolonne;
    if (sqlite3_prepare_v2(handle, ("PRAGMA table_info(\"" + table + "\")").c_str(), -1, &stmt,
                           nullptr)
        != SQLITE_OK)
        return kolonne;
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        std::string navn = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        std::transform(navn.begin(), navn.end(), navn.begin(), ::tolower);
        if (navn == "se_nr" || navn == "senr")
            kolonne = navn;
    }
    sqlite3_finalize(stmt);
    return kolonne;
}

long Antal(sqlite3* handle, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    long n = -1;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

} // namespace

TEST_F(StartupTest, ANewSeNumberLeavesNoRowOfAnyTableUnderTheOldOne)
{
    MakeDatabase({{"11111111", false}});
    CLoenAppCore core;
    Start(core);
    sqlite3* handle = core.GetDatabase()->GetDatabase().Handle();
    // One row under the old number in every table that holds an SE number.
    std::vector<std::pair<std::string, std::string>> tabeller;
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        for (const std::string& navn : core.GetDatabase()->GetDatabase().GetTableNames())
        {
            const std::string kolonne = SeKolonne(handle, navn);
            // The journal of settings changes keeps each change under the number it had.
            if (kolonne.empty() || navn == "Virksomhedsdata"
                || navn == CIndstillingsJournal::kTableName)
                continue;
            tabeller.emplace_back(navn, kolonne);
            // A table keyed by SE number alone must be reachable by the whole-company
            // operations.
            EXPECT_NE(data::tabelregister::Find(navn), nullptr) << navn << " is not registered";
            ASSERT_EQ(sqlite3_exec(handle,
                                   ("insert into \"" + navn + "\" (" + kolonne
                                    + ") values ('11111111')")
                                       .c_str(),
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << navn << ": " << sqlite3_errmsg(handle);
        }
    }
    // The tables the earlier fault left behind are among them.
    for (const char* navn : {"TF_Stock", "GemtFerieregnskab", "EFeriekort", "Medarbejdere"})
        EXPECT_TRUE(std::any_of(tabeller.begin(), tabeller.end(),
                                [&](const auto& t) { return t.first == navn; }))
            << navn;

    CKillingApp app(core, -1);
    CFirmaOplysninger dlg(core.GetDatabase(), &core.GetSettings(), &app, "11111111");
    ASSERT_TRUE(dlg.Load());
    FirmaFelter felter = dlg.GetFelter();
    felter.seNr = "22222228";
    ASSERT_TRUE(dlg.Ok(felter));

    for (const auto& [navn, kolonne] : tabeller)
    {
        SCOPED_TRACE(navn);
        const std::string fra = "select count(*) from \"" + navn + "\" where " + kolonne;
        EXPECT_EQ(Antal(handle, fra + " = '11111111'"), 0);
        EXPECT_EQ(Antal(handle, fra + " = '22222228'"), 1);
    }
    // Every registered table with an SE statement took part.
    for (const data::tabelregister::Tabel& t : data::tabelregister::Tabeller())
        if (t.skiftSe != nullptr)
        {
            EXPECT_TRUE(std::any_of(tabeller.begin(), tabeller.end(),
                                    [&](const auto& x) { return x.first == t.navn; }))
                << t.navn;
        }
}

namespace
{

/// A workstation's start in a child process, as the program makes it, up to its services;
/// false when the database cannot be opened.
bool StartIBarn(CLoenAppCore& core)
{
    core.LoadSettings();
    CScriptedStartup dialogs;
    if (!core.OpenDatabase(dialogs))
        return false;
    core.BringUpTables();
    core.SyncCompanySettings();
    core.InstallServices();
    return true;
}

/// Kills the process at the n-th point of a DOS import (from 0): before and after each
/// commit, and before and after the write of the settings file.
class CImportDraeber
{
public:
    CImportDraeber(sqlite3* handle, int killAt) : m_handle(handle), m_killAt(killAt)
    {
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &Trace, this);
    }
    ~CImportDraeber() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    CImportDraeber(const CImportDraeber&) = delete;
    CImportDraeber& operator=(const CImportDraeber&) = delete;

    void Punkt()
    {
        if (m_punkt++ == m_killAt)
            std::raise(SIGKILL);
    }

private:
    static int Trace(unsigned, void* self, void* stmt, void*)
    {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql != nullptr && std::string_view(sql).starts_with("COMMIT"))
            static_cast<CImportDraeber*>(self)->Punkt();
        return 0;
    }

    sqlite3* m_handle;
    int m_killAt;
    int m_punkt = 0;
};

} // namespace

TEST_F(StartupTest, ADosImportKilledAtAnyPointLeavesEachCompanyThatWentInWithItsSettings)
{
    // Three companies; the second is in the program already, with a department of its own.
    const std::filesystem::path kestrup = m_folder.File("KESTRUP");
    kestruptest::WriteFolder(kestrup, 8000, {"11111111", "22222222", "33333333"}, 9.0f);
    for (const char* seNr : {"11111111", "22222222", "33333333"})
    {
        const std::string cpr = std::string(seNr).substr(0, 6) + "1234";
        kestruptest::WriteCompany(kestrup, seNr, std::string("Kestrup ") + seNr, {cpr});
        kestruptest::WriteEmployee(kestrup, seNr, cpr, 4730);
    }
    const std::vector<std::string> kestrupAfd = {"Kontor", "Værksted", "Lager"};
    CSatsTabel kestrupAtp{};
    for (std::size_t i = 0; i < 13; ++i)
        kestrupAtp[i] = 100 + static_cast<double>(i);

    bool helt = false;
    for (int killAt = 0; !helt && killAt < 20; ++killAt)
    {
        SCOPED_TRACE(killAt);
        FreshCompany("22222222", [](CFirmaSettings& firma) {
            firma.afdelinger.push_back(std::make_unique<CAfdSettings>(1, "Gammel"));
        });
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        try
        {
            CLoenAppCore core;
            if (!StartIBarn(core))
                _exit(2);
            CImportDraeber draeber(core.GetDatabase()->GetDatabase().Handle(), killAt);
            CDosImport import(core.GetDatabase(), &core.GetSettings(), [&] {
                draeber.Punkt();
                (void)core.SaveSettings();
                draeber.Punkt();
            });
            _exit(import.Run(kestrup) && !import.GetAfslutning().fejl ? 0 : 3);
        }
        catch (...)
        {
            // The child never goes back into the test runner.
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        helt = WIFEXITED(status);
        EXPECT_TRUE(helt ? WEXITSTATUS(status) == 0
                         : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // The next start: each company the database holds from Kestrup has its departments,
        // the one it holds from before keeps its own, and the rates are the folder's as soon
        // as one company went in.
        CLoenAppCore core;
        Start(core);
        CVirksomhedsdataTabel tabel(core.GetDatabase());
        int importeret = 0;
        for (const char* seNr : {"11111111", "22222222", "33333333"})
        {
            SCOPED_TRACE(seNr);
            CFirmaData data;
            const bool findes = tabel.ReadBySeNr(seNr, &data);
            const bool fraKestrup = findes && data.navn == std::string("Kestrup ") + seNr;
            importeret += fraKestrup ? 1 : 0;
            const CFirmaSettings* firma = core.GetSettings().FindFirma(seNr);
            if (!findes)
            {
                EXPECT_EQ(firma, nullptr);
                continue;
            }
            ASSERT_NE(firma, nullptr);
            std::vector<std::string> afdelinger;
            for (const auto& afd : firma->afdelinger)
                afdelinger.push_back(afd->navn);
            EXPECT_EQ(afdelinger,
                      fraKestrup ? kestrupAfd : std::vector<std::string>{"Gammel"});
        }
        const CSettings& s = core.GetSettings();
        const DateretSats* atp =
            s.satsRegister.Find(kSatsAtpA, platform::CDateTime(2026, 11, 1));
        ASSERT_NE(atp, nullptr);
        EXPECT_DOUBLE_EQ(s.amb_pct, importeret > 0 ? 9.0 : 8.0);
        EXPECT_DOUBLE_EQ(s.sh_pct, importeret > 0 ? 4.0 : 3.5);
        EXPECT_EQ(atp->satser == kestrupAtp, importeret > 0);
        if (helt)
        {
            EXPECT_EQ(importeret, 3);
        }
        // What the database kept for the settings file is in it now, and gone.
        EXPECT_EQ(Antal(core.GetDatabase()->GetDatabase().Handle(),
                        "select count(*) from Indstillingsjournal"),
                  0);
    }
    EXPECT_TRUE(helt);
}


TEST_F(StartupTest, TheImportsSettingsLeftInTheDatabaseWaitForASavedFileAndKeepLaterRates)
{
    const std::filesystem::path kestrup = m_folder.File("KESTRUP");
    kestruptest::WriteFolder(kestrup, 8000, {"11111111"}, 9.0f);
    kestruptest::WriteCompany(kestrup, "11111111", "Kestrup", {"1111111234"});
    kestruptest::WriteEmployee(kestrup, "11111111", "1111111234", 4730);
    MakeDatabase({});
    {
        // An import whose program ends before it writes the settings file.
        CLoenAppCore core;
        Start(core);
        CDosImport import(core.GetDatabase(), &core.GetSettings(), [] {});
        ASSERT_TRUE(import.Run(kestrup));
    }
    {
        // Meanwhile another workstation sets SH to 5 %.
        CSettingsStore store;
        CSettings s;
        store.Load(s);
        s.sh_pct = 5.0;
        ASSERT_TRUE(store.Save(s));
    }
    const auto raekker = [](CLoenAppCore& core) {
        return Antal(core.GetDatabase()->GetDatabase().Handle(),
                     "select count(*) from Indstillingsjournal");
    };
    {
        // A start whose settings file cannot be written keeps the rows for the next one.
        CLoenAppCore core;
        core.LoadSettings();
        ASSERT_TRUE(core.OpenDatabase(m_dialogs));
        core.BringUpTables();
        {
            testsupport::CFileSizeLimit fuld(0);
            m_messages.Expect("kunne ikke gemmes");
            core.SyncCompanySettings();
        }
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(raekker(core), 2);   // the company's entry and the rates
    }
    // The next start takes the company's entry in; the rates the user changed after the
    // import stay as the user left them, the other rates of the import with them.
    CLoenAppCore core;
    Start(core);
    EXPECT_EQ(raekker(core), 0);
    CSettings paaDisk;
    ASSERT_EQ(CSettingsStore().Load(paaDisk), CSettingsStore::ReadResult::Read);
    for (const CSettings* s : {&core.GetSettings(), &paaDisk})
    {
        EXPECT_EQ(kestruptest::Afdelinger(*s, "11111111"),
                  (std::vector<std::string>{"Kontor", "Værksted", "Lager"}));
        EXPECT_DOUBLE_EQ(s->sh_pct, 5.0);
        EXPECT_DOUBLE_EQ(s->amb_pct, 8.0);
    }
}

TEST_F(StartupTest, AStartDuringAnImportLeavesEachImportedCompanyItsSettings)
{
    // Workstation A imports two companies while workstation B starts: B's start reads the
    // import's settings left in the database after the first company's commit and deletes
    // what it read after the second's. A then writes its settings file, or is killed first.
    const std::filesystem::path kestrup = m_folder.File("KESTRUP");
    kestruptest::WriteFolder(kestrup, 8000, {"11111111", "22222222"}, 9.0f);
    for (const char* seNr : {"11111111", "22222222"})
    {
        const std::string cpr = std::string(seNr).substr(0, 6) + "1234";
        kestruptest::WriteCompany(kestrup, seNr, std::string("Kestrup ") + seNr, {cpr});
        kestruptest::WriteEmployee(kestrup, seNr, cpr, 4730);
    }
    const std::vector<std::string> kestrupAfd = {"Kontor", "Værksted", "Lager"};
    for (const bool draebt : {false, true})
    {
        SCOPED_TRACE(draebt ? "A killed before its settings file" : "A saves its settings");
        std::filesystem::remove(DbPath());
        std::filesystem::remove(m_folder.File("settings.dat"));
        MakeDatabase({});
        {
            CLoenAppCore core;
            Start(core);
            core.SaveSettings();
        }
        int tilB[2];
        int tilA[2];
        ASSERT_EQ(::pipe(tilB), 0);
        ASSERT_EQ(::pipe(tilA), 0);
        const pid_t a = fork();
        ASSERT_GE(a, 0);
        if (a == 0)
        try
        {
            CLoenAppCore core;
            if (!StartIBarn(core))
                _exit(2);
            // After the first company's commit B starts; A goes on when B lets it.
            char c = 'x';
            testsupport::CSqlTrin efterFoerste(core.GetDatabase()->GetDatabase().Handle(), Punkt(),
                                               true, [&] {
                if (::write(tilB[1], &c, 1) != 1 || ::read(tilA[0], &c, 1) != 1)
                    _exit(5);
            });
            CDosImport import(core.GetDatabase(), &core.GetSettings(), [&] {
                if (draebt)
                    std::raise(SIGKILL);
                core.SaveSettings();
            });
            _exit(import.Run(kestrup) && !import.GetAfslutning().fejl ? 0 : 3);
        }
        catch (...)
        {
            _exit(4);
        }
        int status = 0;
        const auto slipA = [&] {
            // A imports the second company and ends before B goes on.
            if (::write(tilA[1], "g", 1) == 1)
                (void)waitpid(a, &status, 0);
        };
        {
            CLoenAppCore b;
            b.LoadSettings();
            ASSERT_TRUE(b.OpenDatabase(m_dialogs));
            b.BringUpTables();
            char c = 0;
            ASSERT_EQ(::read(tilB[0], &c, 1), 1);
            {
                testsupport::CSqlTrin foerSletning(b.GetDatabase()->GetDatabase().Handle(),
                                                   Punkt("Indstillingsjournal"), false, slipA);
                b.SyncCompanySettings();
                EXPECT_TRUE(foerSletning.Koert());
                if (!foerSletning.Koert())
                    slipA();
            }
            EXPECT_EQ(kestruptest::Afdelinger(b.GetSettings(), "11111111"), kestrupAfd);
        }
        for (int fd : {tilB[0], tilB[1], tilA[0], tilA[1]})
            ::close(fd);
        EXPECT_TRUE(draebt ? WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
                           : WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << status;
        if (!draebt)
        {
            // The file as both starts left it holds both companies whole.
            CSettings paaDisk;
            ASSERT_EQ(CSettingsStore().Load(paaDisk), CSettingsStore::ReadResult::Read);
            for (const char* seNr : {"11111111", "22222222"})
                EXPECT_EQ(kestruptest::Afdelinger(paaDisk, seNr), kestrupAfd) << seNr;
        }

        // The next start: each company has its departments and account mappings, in memory
        // and in the file, and nothing is left in the database.
        CLoenAppCore core;
        Start(core);
        CSettings paaDisk;
        ASSERT_EQ(CSettingsStore().Load(paaDisk), CSettingsStore::ReadResult::Read);
        for (const CSettings* s : {&core.GetSettings(), &paaDisk})
            for (const char* seNr : {"11111111", "22222222"})
            {
                SCOPED_TRACE(seNr);
                EXPECT_EQ(kestruptest::Afdelinger(*s, seNr), kestrupAfd);
                ASSERT_NE(s->FindFirma(seNr), nullptr);
                EXPECT_EQ(s->FindFirma(seNr)->bogfkntnumre.size(), 32u);
            }
        EXPECT_EQ(Antal(core.GetDatabase()->GetDatabase().Handle(),
                        "select count(*) from Indstillingsjournal"),
                  0);
    }
}

TEST_F(StartupTest, AStartBetweenAnImportsCommitAndItsSettingsFileListsEachDepartmentOnce)
{
    // Both workstations know the company as start-up adds it (its number alone) when A
    // imports it from Kestrup; B starts after the import's commit, before A writes its
    // settings file. Neither store counts the other's copy of the departments as new.
    const std::filesystem::path kestrup = m_folder.File("KESTRUP");
    kestruptest::WriteFolder(kestrup, 8000, {"11111111"}, 9.0f);
    kestruptest::WriteCompany(kestrup, "11111111", "Kestrup", {"1111111234"});
    kestruptest::WriteEmployee(kestrup, "11111111", "1111111234", 4730);
    MakeDatabase({{"11111111", false}});
    CLoenAppCore a;
    Start(a);
    ASSERT_NE(a.GetSettings().FindFirma("11111111"), nullptr);
    std::optional<CLoenAppCore> b;
    CDosImport import(a.GetDatabase(), &a.GetSettings(), [&] {
        b.emplace();
        Start(*b);
        a.SaveSettings();
    });
    ASSERT_TRUE(import.Run(kestrup));
    ASSERT_TRUE(b.has_value());
    // B's next save (its window at exit) changes nothing of it either.
    b->GetSettings().iVinduesX += 10;
    b->SaveSettings();
    CSettings paaDisk;
    ASSERT_EQ(CSettingsStore().Load(paaDisk), CSettingsStore::ReadResult::Read);
    const std::vector<std::string> kestrupAfd = {"Kontor", "Værksted", "Lager"};
    for (const CSettings* s : {&a.GetSettings(), &b->GetSettings(), &paaDisk})
        EXPECT_EQ(kestruptest::Afdelinger(*s, "11111111"), kestrupAfd);
    EXPECT_EQ(Antal(a.GetDatabase()->GetDatabase().Handle(),
                    "select count(*) from Indstillingsjournal"),
              0);
}
