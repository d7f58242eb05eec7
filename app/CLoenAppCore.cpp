#include "app/CLoenAppCore.h"

#include "employees/CTFTekstListe.h"

#include "data/Maker.h"
#include "data/SkriveFejl.h"
#include "platform/CUniqueFd.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/FuldDisk.h"

#include <filesystem>
#include <new>

#include <sys/statvfs.h>
#include <unistd.h>

namespace
{

namespace jet = platform::db::jet;

constexpr const char* kDamaged =
    "Databasen loendb.mdb er beskadiget.\n\nGendan den fra en sikkerhedskopi. Du kan også "
    "bruge \"Komprimer database\" under Opsætning, Datafiler, som genopbygger det, der kan "
    "læses; tag en kopi af loendb.mdb først.\n\nVil du åbne databasen alligevel?";

/// Free room below which a disk error at start is taken for a full disk: the engine needs
/// room for its log and shared-memory files, and what a failed write took is given back.
constexpr std::uintmax_t kNaestenFuld = 1024 * 1024;

/// What one pass of opening the database found.
struct OpenOutcome
{
    bool fileFound = true;
    bool inUse = false;
    bool failed = false;
    bool wrongFormat = false;
    bool wrongPassword = false;
};

// Why the file cannot be opened for reading and writing, and what to do, when the cause
// lies in permissions or the file system; "" when it does not.
std::string AdgangsFejl(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string folder = file.parent_path().string();
    struct statvfs fs{};
    if (::statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0)
        return platform::text::Format(
            "Mappen %s ligger på et filsystem, der kun kan læses (skrivebeskyttet).\n\nMontér "
            "det med skriveadgang, eller flyt programmappen til en disk, der kan skrives på.",
            folder.c_str());
    const auto mangler = [](const std::string& p, int mode) {
        return ::access(p.c_str(), mode) != 0;
    };
    if (mangler(path, R_OK))
        return platform::text::Format(
            "Du har ikke adgang til at læse databasefilen %s.\n\nBed den, der ejer filen (eller "
            "systemadministratoren), om at give din bruger læse- og skriveadgang til den.",
            path.c_str());
    if (mangler(path, W_OK))
        return platform::text::Format(
            "Databasefilen %s er skrivebeskyttet for din bruger.\n\nGiv din bruger "
            "skriveadgang til filen (fx med \"chmod u+w\"), eller bed den, der ejer filen, om "
            "det.",
            path.c_str());
    if (mangler(folder, W_OK | X_OK))
        return platform::text::Format(
            "Du har ikke skriveadgang til mappen %s, hvor databasen ligger. Programmet skal "
            "kunne oprette sine hjælpefiler ved siden af loendb.mdb.\n\nGiv din bruger "
            "skriveadgang til mappen, eller bed systemadministratoren om det.",
            folder.c_str());
    return {};
}

} // namespace

CLoenAppCore::CLoenAppCore() = default;

CLoenAppCore::~CLoenAppCore()
{
    Close();
}

void CLoenAppCore::ReadCommandLine(const std::string& arguments)
{
    m_commandLine = ::ReadCommandLine(arguments);
}

void CLoenAppCore::LoadSettings()
{
    // The store takes the program folder as it is now: tests point it elsewhere first.
    m_store = std::make_unique<CSettingsStore>();
    // Once start-up has brought the database up, its changes for the file are taken too.
    if (m_journal)
        m_store->UseDatabase(m_database.get());
    m_store->Load(m_settings);
}

CSettingsStore& CLoenAppCore::GetSettingsStore()
{
    if (!m_store)
        m_store = std::make_unique<CSettingsStore>();
    return *m_store;
}

void CLoenAppCore::SaveSettings()
{
    // Save tells the user itself why the settings were not saved.
    (void)GetSettingsStore().Save(m_settings);
}

bool CLoenAppCore::OpenDatabase(IStartupDialogs& dialogs)
{
    // SQLite is the one engine, so the choice between two engine versions and its marker
    // file fall away; the messages follow the newer engine's.
    const std::string path = platform::ProgramFile(kDatabaseName).string();
    if (!CheckMissingDatabase(path))
        return false;
    RemoveCompactionLeftovers(path);
    m_database = std::make_unique<CLoenDatabase>();
    bool askPassword = false;
    OpenOutcome outcome;
    for (;;)
    {
        outcome = {};
        std::string typed;
        if (!m_settings.sDbKodeord.empty() || askPassword)
        {
            if (!dialogs.AskPassword(typed))
                return false;
            askPassword = false;
        }
        try
        {
            m_database->Open(path, false, typed);
            if (typed != m_settings.sDbKodeord)
            {
                m_settings.sDbKodeord = typed;
                SaveSettings();
            }
        }
        catch (const platform::db::CDaoException& e)
        {
            outcome.failed = true;
            switch (e.GetJetError())
            {
            case jet::kFileNotFound: outcome.fileFound = false; break;
            case jet::kOpenedExclusively: outcome.inUse = true; break;
            case jet::kUnrecognisedFormat: outcome.wrongFormat = true; break;
            case jet::kWrongPassword:
                if (typed.empty())
                    askPassword = true;
                else
                    outcome.wrongPassword = true;
                break;
            default:
            {
                // The engine's own text is English: the user gets the number, and the
                // cause when it lies in permissions or the file system.
                std::string besked = platform::text::Format(
                    "Fejl ved opstart! Databasen kunne ikke åbnes (fejl %d).", e.GetJetError());
                if (const std::string aarsag = AdgangsFejl(path); !aarsag.empty())
                    besked += "\n\n" + aarsag;
                else if (e.GetJetError() == jet::kDiskError &&
                         platform::db::NearlyFullFolder(path, kNaestenFuld))
                    besked += "\n\n" + skrivefejl::FuldDisk(path);
                dialogs.ShowStartupError(besked);
                break;
            }
            }
        }
        catch (const std::bad_alloc&)
        {
            dialogs.ShowStartupError(
                "Programmet kunne ikke starte på grund af hukommelsesproblemer");
            return false;
        }
        catch (const std::exception&)
        {
            outcome.failed = true;
        }
        if (!(outcome.failed && askPassword))
            break;
    }
    if (outcome.inUse)
    {
        dialogs.ShowStartupError(
            "Programmet kan ikke startes da databasen LOENDB.MDB allerede bruges!");
        return false;
    }
    if (!outcome.failed)
    {
        RemoveOldCloseMark(path);
        return CheckIntegrity(path);
    }
    if (outcome.wrongFormat)
    {
        dialogs.ShowStartupError(
            std::string("Programmet kan ikke starte p.gr.a. forkert databaseversion. Filen "
                        "loendb.mdb er ikke en database fra Mirvandtal, eller den er "
                        "beskadiget. Kontakt Mirvand på tlf. ") +
            maker::kSupportPhone + " eller " + maker::kSupportEmail);
        return false;
    }
    if (outcome.wrongPassword)
    {
        dialogs.ShowStartupError(
            "Kodeordet er forkert. Prøv igen ved at starte Mirvandtal igen.");
        return false;
    }
    if (outcome.fileFound)
    {
        dialogs.ShowStartupError("Programmet kan ikke startes!");
        return false;
    }
    try
    {
        m_database->Create(path);
    }
    catch (const std::exception&)
    {
        dialogs.ShowStartupError(
            "Programmet kunne ikke starte da løndatabasen ikke kunne dannes.");
        return false;
    }
    return true;
}

bool CLoenAppCore::CheckMissingDatabase(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    const bool missing = !fs::exists(status);
    const bool empty = fs::is_regular_file(status) && fs::file_size(path, ec) == 0 && !ec;
    if (!missing && !empty)
        return true;
    const std::string kept = path + CLoenDatabase::kIndenKompSuffix;
    const bool hasKept = fs::is_regular_file(kept, ec) && fs::file_size(kept, ec) > 0;
    const std::string what = missing ? "Databasen loendb.mdb findes ikke"
                                     : "Databasen loendb.mdb er tom";
    if (hasKept &&
        platform::ui::AskYesNo(what + ", men den tidligere udgave fra før sidste komprimering "
                                      "(loendb.mdbIndenKomp) findes.\n\nSkal den tages i brug "
                                      "igen?"))
    {
        // A copy: the kept file stays as it is, whatever happens to the restored one.
        std::string tmp;
        const platform::file::CUniqueFd fd(platform::file::CreateTemporaryFor(path, tmp, 0600));
        if (fd.IsOpen())
            fs::copy_file(kept, tmp, fs::copy_options::overwrite_existing, ec);
        if (fd.IsOpen() && !ec)
            fs::rename(tmp, path, ec);
        if (!fd.IsOpen() || ec)
        {
            if (fd.IsOpen())
                fs::remove(tmp, ec);
            platform::ui::Error("Den tidligere udgave kunne ikke tages i brug. Programmet "
                                "afsluttes.");
            return false;
        }
        return true;
    }
    if ((hasKept || !m_settings.firmaer.empty()) &&
        !platform::ui::AskYesNo(what + ", selv om der er oprettet virksomheder.\n\nSkal "
                                       "der oprettes en ny, tom database?\nSvar Nej, hvis du "
                                       "vil lægge en sikkerhedskopi af loendb.mdb tilbage "
                                       "først.",
                                platform::ui::Default::No))
        return false;
    // An empty file is no database: it makes way for the new one.
    if (empty)
        fs::remove(path, ec);
    return true;
}

void CLoenAppCore::CheckIntegrityInBackground(std::function<void()> whenChecked)
{
    m_checkInBackground = true;
    m_whenChecked = std::move(whenChecked);
}

bool CLoenAppCore::CheckIntegrity(const std::string& path)
{
    // Every start: damage that keeps the file's size and time shows only in its pages.
    auto& engine = m_database->GetDatabase();
    // Beside the rollback journal (network file systems) a reader holds back every
    // commit, also those of other copies: there the check runs before the start goes on.
    if (!m_checkInBackground || !engine.UsesWal())
    {
        if (engine.QuickCheck() || platform::ui::AskYesNo(kDamaged, platform::ui::Default::No))
            return true;
        m_database->CloseAll();
        return false;
    }
    m_declined = false;
    m_check.Start(path, m_whenChecked);
    m_gateSet = true;
    engine.SetWriteGate([this] {
        // A write while the check runs waits for its result.
        m_check.Wait();
        return TakeIntegrityResult() == CheckOutcome::Continue;
    });
    return true;
}

CLoenAppCore::CheckOutcome CLoenAppCore::TakeIntegrityResult()
{
    using Result = platform::db::CBackgroundQuickCheck::Result;
    if (m_declined)
        return CheckOutcome::Quit;
    if (!m_gateSet || !m_database)
        return CheckOutcome::Continue;
    // While the question is shown, nothing is written and nothing is asked again.
    if (m_asking)
        return CheckOutcome::Pending;
    switch (m_check.Peek())
    {
    case Result::Sound: break;
    case Result::Damaged:
    {
        m_asking = true;
        const bool anyway = platform::ui::AskYesNo(kDamaged, platform::ui::Default::No);
        m_asking = false;
        if (!anyway)
        {
            // Writes stay refused until the program has ended.
            m_declined = true;
            return CheckOutcome::Quit;
        }
        break;
    }
    default: return CheckOutcome::Pending;
    }
    m_database->GetDatabase().SetWriteGate({});
    m_gateSet = false;
    // The result is taken: the check's own connection is closed, so that nothing of it
    // holds the file (compaction needs the file to itself).
    m_check.Stop();
    return CheckOutcome::Continue;
}

CTFTekstHistorik& CLoenAppCore::GetTFTekster()
{
    if (!m_tfTekster)
        m_tfTekster = std::make_unique<CTFTekstHistorik>(m_database.get());
    return *m_tfTekster;
}

void CLoenAppCore::ReloadTFTekster(int kode)
{
    GetTFTekster().Reload(kode);
}

void CLoenAppCore::Close()
{
    m_journal = false;
    if (m_store)
        m_store->UseDatabase(nullptr);
    // The text lists read through the database that closes now.
    m_tfTekster.reset();
    // The check reads through a connection of its own; it ends before the file closes.
    m_check.Stop();
    if (m_database)
    {
        m_database->GetDatabase().SetWriteGate({});
        m_database->CloseAll();
    }
    m_gateSet = false;
    m_declined = false;
    m_database.reset();
}

void CLoenAppCore::RemoveCompactionLeftovers(const std::string& path)
{
    // A compaction killed or failed before its copy took the file's name left the copy (the
    // whole of the data) and perhaps the engine's journal of it; the database is as before.
    const std::vector<std::string> removed = CLoenDatabase::RemoveCompactionLeftovers(path);
    if (removed.empty())
        return;
    std::string names;
    for (const std::string& name : removed)
        names += (names.empty() ? "" : ", ") + name;
    platform::ui::Message("En komprimering af databasen blev ikke gjort færdig. Det, den "
                          "efterlod ved siden af databasen (" + names + "), er slettet nu.\n\n"
                          "Databasen loendb.mdb selv er ikke berørt.",
                          platform::ui::Buttons::Ok, platform::ui::Icon::Information);
}

void CLoenAppCore::RemoveOldCloseMark(const std::string& path)
{
    // Earlier versions left this mark at a clean close to skip the check at the next start.
    std::error_code error;
    std::filesystem::remove(path + "Lukket", error);
}
