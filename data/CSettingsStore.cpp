#include "data/CSettingsStore.h"

#include "data/CIndstillingsJournal.h"
#include "data/SettingsFletning.h"
#include "data/SkriveFejl.h"

#include "platform/CArchive.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace
{

constexpr const char* kReplaceDamaged =
    "Filen med indstillinger (settings.dat) kunne ikke læses fejlfrit, da programmet "
    "startede.\nSkal den erstattes med de nuværende indstillinger?";
constexpr const char* kJournalIkkeSkrevet =
    "Indstillingerne kunne ikke gemmes i filen settings.dat.\nÆndringen er gemt i databasen "
    "og skrives i filen, næste gang indstillingerne gemmes, senest når programmet startes "
    "igen.";
constexpr const char* kWriteFailed =
    "Indstillingerne kunne ikke gemmes i filen settings.dat.\nÆndringerne gælder kun, "
    "indtil programmet lukkes.";

constexpr const char* kUnreadable =
    "Filen med indstillinger (settings.dat) kunne ikke læses.\nProgrammet bruger "
    "standardindstillingerne, og filen erstattes ikke uden at du bliver spurgt.";
/// The rates CSettings::RepairRates looks at, each by its name in the rates dialogs.
std::vector<std::pair<std::string, double*>> Satser(CSettings& s)
{
    std::vector<std::pair<std::string, double*>> satser = {
        {"Feriepenge procent", &s.feriepenge_pct},
        {"Søgnehelligdags procent", &s.sh_pct},
        {"Arbejdsmarkedsbidrags procent", &s.amb_pct},
        {"Sats før 20.000 km", &s.sats_f_20},
        {"Sats efter 20.000 km", &s.sats_e_20},
        {"Sats for cykel, EU-knallert", &s.sats_EU},
        {"Gammel sats før 20.000 km", &s.sats_f_20_gl},
        {"Gammel sats efter 20.000 km", &s.sats_e_20_gl},
        {"Gammel sats for cykel, EU-knallert", &s.sats_EU_gl}};
    const auto tabel = [&](const std::string& navn, CSatsTabel& t) {
        for (std::size_t i = 0; i < t.size(); ++i)
            satser.emplace_back(navn + " nr. " + std::to_string(i + 1), &t[i]);
    };
    tabel("DA-Barsel sats", s.daBarsel_satser);
    tabel("Gammel DA-Barsel sats", s.daBarsel_satser_gl);
    for (std::size_t k = 0; k < s.atp_satser.size(); ++k)
    {
        const std::string klasse(1, static_cast<char>('A' + k));
        tabel("ATP sats klasse " + klasse, s.atp_satser[k]);
        tabel("Gammel ATP sats klasse " + klasse, s.atp_satser_gl[k]);
    }
    return satser;
}

/// Repairs the settings' rates (CSettings::RepairRates); the message naming those that
/// were no number their field takes, one a line, or nothing when every one was.
std::optional<std::string> RepairRates(CSettings& settings)
{
    const auto satser = Satser(settings);
    std::vector<double> foer;
    for (const auto& [navn, sats] : satser)
        foer.push_back(*sats);
    if (!settings.RepairRates())
        return std::nullopt;
    std::string tekst = "Følgende satser i filen med indstillinger (settings.dat) var ugyldige "
                        "og er sat til standardværdien:";
    for (std::size_t i = 0; i < satser.size(); ++i)
        // A value repaired is one that changed (a NaN differs from every value).
        if (!(foer[i] == *satser[i].second))
            tekst += "\n" + satser[i].first;
    return tekst + "\nKontroller satserne under Satser.";
}

template <class T>
std::string EntryBytes(const T& entry)
{
    platform::CArchive ar;
    // Storing does not change the entry; Serialize serves both directions.
    const_cast<T&>(entry).Serialize(ar);
    return ar.Bytes();
}

/// The company entries of fra, in its order, taken into settings: an entry settings hold
/// under the number takes the content in its place, as a screen keeps a pointer to it.
void TagFirmaer(CSettings& settings, CSettings& fra)
{
    CSettingsListe<CFirmaSettings> firmaer;
    for (auto& ny : fra.firmaer)
    {
        const auto plads =
            std::find_if(settings.firmaer.begin(), settings.firmaer.end(),
                         [&ny](const auto& f) { return f && f->sSeNr == ny->sSeNr; });
        if (plads == settings.firmaer.end())
        {
            firmaer.push_back(std::move(ny));
            continue;
        }
        platform::CArchive ar(EntryBytes(*ny));
        (*plads)->Serialize(ar);
        firmaer.push_back(std::move(*plads));
    }
    settings.firmaer = std::move(firmaer);
}

} // namespace

CSettingsStore::CSettingsStore() : m_folder(platform::ProgramFolder())
{
}

CSettingsStore::CSettingsStore(std::filesystem::path folder) : m_folder(std::move(folder))
{
}

void CSettingsStore::RemoveInterruptedSaves() const
{
    // A save writes a temporary file marked as the program's own and renames it; one that
    // was killed before the rename leaves its temporary file, which nobody else will ever
    // remove. Every save holds the lock while its file exists, so with the lock held any
    // such file is left over; where the file system has no locks, only files far older than
    // a save are. The user's own copies ("settings.dat.bak") carry no mark and stay.
    const platform::file::CLockFile lock(m_folder / kLockName, kCleanupWait);
    if (!lock.Held() && !lock.Unsupported())
        return;
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec))
    {
        const std::string name = entry.path().filename().string();
        std::error_code typeEc;
        if (platform::file::TemporaryTarget(name) != std::string_view(kFileName) ||
            !entry.is_regular_file(typeEc))
            continue;
        std::error_code timeEc;
        const auto written = entry.last_write_time(timeEc);
        if (!lock.Held() && (timeEc || now - written < kLeftOverAge))
            continue;
        std::error_code removeEc;
        std::filesystem::remove(entry.path(), removeEc);
    }
}

CSettingsStore::ReadResult CSettingsStore::Load(CSettings& settings)
{
    RemoveInterruptedSaves();
    std::error_code ec;
    const auto path = FilePath();
    m_noegle = Noegle();
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    const auto bytes = exists ? platform::file::ReadAll(path) : std::nullopt;
    if (!bytes)
    {
        settings.SetDefaults();
        m_damaged = exists;
        m_base = exists ? std::string() : Bytes(settings);
        if (exists)
            platform::ui::Error(kUnreadable);
        return exists ? ReadResult::Failed : ReadResult::Missing;
    }
    platform::CArchive ar(*bytes);
    try
    {
        settings.Serialize(ar);
    }
    catch (const platform::CArchiveException&)
    {
        m_damaged = true;
        return ReadResult::Failed;
    }
    m_damaged = false;
    m_base = Bytes(settings);
    if (const auto repaired = RepairRates(settings))
    {
        platform::ui::Warning(*repaired);
        // Save tells the user itself; the repaired rates hold in memory meanwhile.
        (void)Save(settings);
    }
    else if (!settings.sDbKodeord.empty())
    {
        // A file of an earlier program holds the database password in clear: written
        // again at once, the field is empty. Save tells the user itself when it cannot.
        (void)Save(settings);
    }
    return ReadResult::Read;
}

CFirmaSettings& CSettingsStore::FindEllerHentFirma(CSettings& settings, const std::string& seNr,
                                                   bool& tilfoejet) const
{
    tilfoejet = false;
    if (CFirmaSettings* firma = settings.FindFirma(seNr))
        return *firma;
    tilfoejet = true;
    // Read without a word: a file that cannot be read gives an empty entry, as at start-up.
    std::error_code ec;
    const auto bytes = std::filesystem::exists(FilePath(), ec) ? platform::file::ReadAll(FilePath())
                                                               : std::nullopt;
    std::unique_ptr<CFirmaSettings> entry;
    if (bytes && !bytes->empty())
    {
        CSettings disk;
        try
        {
            platform::CArchive ar(*bytes);
            disk.Serialize(ar);
            for (auto& firma : disk.firmaer)
                if (firma->sSeNr == seNr)
                    entry = std::move(firma);
        }
        catch (const platform::CArchiveException&)
        {
            entry.reset();
        }
    }
    if (!entry)
        entry = std::make_unique<CFirmaSettings>(seNr);
    settings.firmaer.push_back(std::move(entry));
    return *settings.firmaer.back();
}

std::string CSettingsStore::Bytes(const CSettings& settings)
{
    platform::CArchive ar;
    // Storing does not change the object; Serialize serves both directions.
    const_cast<CSettings&>(settings).Serialize(ar);
    return ar.Bytes();
}

std::vector<CIndstillingsJournal::Raekke> CSettingsStore::Journal() const
{
    if (m_database == nullptr)
        return {};
    if (auto raekker = CIndstillingsJournal(m_database).Ventende())
        return std::move(*raekker);
    return {};
}

void CSettingsStore::TagCommitsInd(CSettings& settings)
{
    if (settings.journalTaget.empty())
        return;
    CSettings base;
    if (!m_base.empty() && settingsfletning::Laes(m_base, base))
    {
        for (const auto& tag : settings.journalTaget)
            tag(base);
        m_base = Bytes(base);
    }
    settings.journalTaget.clear();
}

CSettingsStore::FilNoegle CSettingsStore::Noegle() const
{
    struct stat st{};
    if (::stat(FilePath().c_str(), &st) != 0)
        return {};
    return {static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
            static_cast<long long>(st.st_size), static_cast<unsigned long long>(st.st_ino)};
}

bool CSettingsStore::Save(CSettings& settings)
{
    if (m_damaged && !platform::ui::AskYesNo(kReplaceDamaged, platform::ui::Default::No))
        return false;
    TagCommitsInd(settings);
    // Another copy of the program may have written the file since this one read it: under
    // the lock, only what this copy changed goes over what is there now.
    const platform::file::CLockFile lock(m_folder / kLockName, kLockWait);
    // The changes of the database's transactions in commit order, read under the lock, so
    // that no other save takes them into the file between this read and this write; those
    // the file holds already (removed by no save yet) are not taken again.
    const std::vector<CIndstillingsJournal::Raekke> raekker = Journal();
    if (m_vedJournalLaest)
        m_vedJournalLaest();
    // This copy's settings and what it last read take them too, so that the merge below
    // counts them as nobody's change of this copy's.
    CIndstillingsJournal::TagInd(settings, raekker);
    CSettings base;
    if (!raekker.empty() && !m_base.empty() && settingsfletning::Laes(m_base, base))
    {
        CIndstillingsJournal::TagInd(base, raekker);
        m_base = Bytes(base);
    }
    const std::string ours = Bytes(settings);
    std::string bytes = ours;
    if (!m_damaged && !m_base.empty())
    {
        std::error_code ec;
        auto disk = std::filesystem::exists(FilePath(), ec) ? platform::file::ReadAll(FilePath())
                                                            : std::nullopt;
        CSettings nu;
        if (disk && !disk->empty() && !raekker.empty() && settingsfletning::Laes(*disk, nu))
        {
            CIndstillingsJournal::TagInd(nu, raekker);
            disk = Bytes(nu);
        }
        if (disk && !disk->empty())
            if (auto merged = settingsfletning::Flet(*disk, m_base, ours))
                bytes = std::move(merged->bytes);
    }
    if (const auto fejl = skrivefejl::SkrivFil(FilePath(), bytes,
                                               raekker.empty() ? kWriteFailed
                                                               : kJournalIkkeSkrevet))
    {
        platform::ui::Error(*fejl);
        return false;
    }
    m_noegle = Noegle();
    // The company entries as written: what other copies stored reaches this copy's
    // screens, and the next save counts none of it as this copy's change.
    CSettings skrevet;
    if (settingsfletning::Laes(bytes, skrevet))
    {
        TagFirmaer(settings, skrevet);
        settings.iJournalPos = skrevet.iJournalPos;
    }
    m_base = Bytes(settings);
    m_damaged = false;
    // The file holds them now; a row left by a failed removal (told) is never taken again.
    std::vector<CIndstillingsJournal::Raekke> holdt;
    for (const auto& r : raekker)
        if (r.id <= settings.iJournalPos)
            holdt.push_back(r);
    if (!holdt.empty())
        (void)CIndstillingsJournal(m_database).Fjern(holdt);
    return true;
}

bool CSettingsStore::Opdater(CSettings& settings)
{
    if (m_damaged || m_base.empty())
        return false;
    const std::vector<CIndstillingsJournal::Raekke> raekker = Journal();
    const bool nyeRaekker = std::any_of(raekker.begin(), raekker.end(), [&](const auto& r) {
        return r.id > settings.iJournalPos;
    });
    const FilNoegle noegle = Noegle();
    if (noegle == m_noegle && !nyeRaekker && settings.journalTaget.empty())
        return false;
    TagCommitsInd(settings);
    std::error_code ec;
    const auto disk = std::filesystem::exists(FilePath(), ec) ? platform::file::ReadAll(FilePath())
                                                              : std::nullopt;
    CSettings nu;
    CSettings base;
    if (!disk || disk->empty() || !settingsfletning::Laes(*disk, nu)
        || !settingsfletning::Laes(m_base, base))
        return false;
    CIndstillingsJournal::TagInd(nu, raekker);
    CIndstillingsJournal::TagInd(settings, raekker);
    CIndstillingsJournal::TagInd(base, raekker);
    // As a save would merge them, without writing: this copy's unsaved changes stay.
    const auto flettet = settingsfletning::Flet(Bytes(nu), Bytes(base), Bytes(settings));
    CSettings resultat;
    if (!flettet || !settingsfletning::Laes(flettet->bytes, resultat))
        return false;
    TagFirmaer(settings, resultat);
    settings.iJournalPos = nu.iJournalPos;
    // What this store has read now: the file's company entries; the rest as before.
    TagFirmaer(base, nu);
    base.iJournalPos = nu.iJournalPos;
    m_base = Bytes(base);
    m_noegle = noegle;
    return true;
}
