/*
 * Turns the failure state that a database or file write leaves behind into Danish text, and runs
 * the question whether to try again. The database remembers its last block, duplicate key and
 * refusal; CSkrivning notes the counters before a change, so a later difference ties a failure to
 * that change. ForsoegIgen clears the block, runs the attempt and lets SpoergVedBlokering decide
 * how to go on. File failures are explained afterwards by probing the folder, not from the write's
 * own error.
 */
#include "data/SkriveFejl.h"

#include "data/CLoenDatabase.h"
#include "data/RaekkeBeskeder.h"
#include "data/CMedarbejdereTabel.h"

#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/FuldDisk.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace skrivefejl
{

using Block = platform::db::CDaoDatabase::WriteBlock;
namespace fs = std::filesystem;
using platform::text::Format;

std::string FuldDisk(const std::string& dbPath)
{
    const fs::path dbFolder = fs::path(dbPath).parent_path();
    const fs::path folder = platform::db::FullFolder(dbPath);
    // A bare file name has an empty parent path, which would differ from any named folder, so it
    // gets the database text below.
    if (!dbFolder.empty() && folder != dbFolder)
        return Format("Disken med mappen til midlertidige filer (%s) er fuld, ikke disken "
                      "med databasen. Frigør plads på den disk, eller sæt miljøvariablen "
                      "TMPDIR til en mappe på en disk med plads, og prøv igen.",
                      folder.c_str());
    return Format("Disken med databasen er fuld (mappen %s). Frigør plads på disken, og "
                  "prøv igen.",
                  folder.c_str());
}

std::string Aarsag(const platform::db::CDaoDatabase& database)
{
    switch (database.GetWriteBlock())
    {
    case Block::Locked:
        return "En anden arbejdsstation skriver i databasen lige nu og holder den låst. Vent, "
               "til den er færdig, og prøv igen.";
    case Block::DiskFull:
        return FuldDisk(database.GetName());
    case Block::ReadOnly:
        return "Databasefilen kan kun læses: filen eller dens mappe er skrivebeskyttet, eller "
               "filsystemet er monteret skrivebeskyttet. Giv skriveadgang, og prøv igen.";
    case Block::DiskError:
        return "Disken med databasen meldte en fejl ved skrivning. Kontrollér disken eller "
               "netværksforbindelsen, og prøv igen.";
    case Block::None:
        break;
    }
    // Fejlaarsag, CSkrivning::Aarsag and SpoergVedBlokering read the empty text as no block.
    return {};
}

std::string Fejlaarsag(const platform::db::CDaoDatabase& database)
{
    const std::string blokering = Aarsag(database);
    // A block's text goes before the engine's own words; with neither block nor failure, blokering
    // is returned empty.
    if (!blokering.empty() || !database.FailedSinceClear())
        return blokering;
    return laesefejl::Aarsag(database);
}

std::string AfvisningsAarsag(const platform::db::CDaoDatabase& database)
{
    const std::vector<platform::db::AndenAendring>& raekker = database.LastRefusal();
    std::vector<std::string> hvem;
    for (const platform::db::AndenAendring& r : raekker)
    {
        // cpr goes before se, and an empty value or "*" names nobody: cpr "*" with se "123" gives
        // "SE-nr. 123", and "*" in both adds nothing.
        std::string navn = !r.cpr.empty() && r.cpr != "*" ? "medarbejder " + r.cpr
                           : !r.se.empty() && r.se != "*" ? "SE-nr. " + r.se
                                                          : std::string();
        if (!navn.empty() && std::find(hvem.begin(), hvem.end(), navn) == hvem.end())
            hvem.push_back(std::move(navn));
    }
    std::string tekst = "En anden arbejdsstation har ændret " + AndresAendringerTekst(raekker);
    // One name gives " (a)", two give " (a, b)", and none leaves the sentence without parentheses.
    for (std::size_t i = 0; i < hvem.size(); ++i)
        tekst += (i == 0 ? " (" : ", ") + hvem[i] + (i + 1 == hvem.size() ? ")" : "");
    return tekst + ", efter at du så det. Intet er gemt: læs det gemte igen, og gentag "
                   "ændringen.";
}

std::string DubletAarsag(const platform::db::CDaoDatabase& database)
{
    // The indexes whose refusal says something the user can act on, by index name.
    if (database.LastDuplicateIndex() == CMedarbejdereTabel::kAktuelIndeks)
        return CMedarbejdereTabel::kAktuelBrugt;
    return {};
}

namespace
{
// IsOpen is tested first, so a closed database's handle is not passed to SQLite. Autocommit is
// nonzero only outside a transaction.
platform::db::CDaoDatabase& Glemt(platform::db::CDaoDatabase& database)
{
    // Inside a transaction a block met earlier is the running change's own.
    if (database.IsOpen() && sqlite3_get_autocommit(database.Handle()) != 0)
        database.ClearWriteBlock();
    return database;
}
} // namespace

// Members are initialised in declaration order, so Glemt has cleared the old block before m_fejl
// and the two counters take their starting point.
CSkrivning::CSkrivning(platform::db::CDaoDatabase& database)
    : m_database(Glemt(database)), m_fejl(database),
      m_dubletter(database.DuplicateKeyCount()), m_afvisninger(database.RefusalCount())
{
}

bool CSkrivning::Afvist() const
{
    return m_database.RefusalCount() != m_afvisninger;
}

std::string CSkrivning::Aarsag() const
{
    // A refusal is answered first, before engine failures and duplicate keys are looked at.
    if (m_database.RefusalCount() != m_afvisninger)
        return AfvisningsAarsag(m_database);
    if (!m_fejl.Fejlet())
        return m_database.DuplicateKeyCount() != m_dubletter ? DubletAarsag(m_database)
                                                             : std::string();
    // The qualification is needed: inside the class, plain Aarsag finds the member, which takes no
    // argument.
    const std::string blokering = skrivefejl::Aarsag(m_database);
    return blokering.empty() ? laesefejl::Aarsag(m_database) : blokering;
}

std::string CSkrivning::Tekst(const std::string& fejl) const
{
    const std::string aarsag = Aarsag();
    return aarsag.empty() ? fejl : fejl + "\n\n" + aarsag;
}

std::string TabelTekst(const std::string& tabel, const std::string& aarsag)
{
    const std::string fejl = Format("Tabellen %s kunne ikke skrives.", tabel.c_str());
    return aarsag.empty() ? fejl : fejl + "\n\n" + aarsag;
}

std::string TabelTekst(const CSkrivning& skrivning, const std::string& tabel)
{
    return TabelTekst(tabel, skrivning.Aarsag());
}

std::string FilAarsag(const fs::path& file, std::uintmax_t bytes)
{
    // A file name without a folder is probed in the current directory.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    // With ec given, a failed lookup returns false instead of throwing, and is reported as a
    // missing folder.
    if (!fs::is_directory(folder, ec))
        return Format("Mappen %s findes ikke.", folder.c_str());
    // Creating an entry in a folder takes both write and search permission on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
    {
        // errno is read straight after access, before another call can change it; values other
        // than EROFS get the permission text.
        if (errno == EROFS)
            return Format("Mappen %s ligger på et drev, der kun kan læses.", folder.c_str());
        return Format("Du har ikke skriveadgang til mappen %s.", folder.c_str());
    }
    // Unknown free space is not reported as a full disk. A file of 100000 bytes needs 165536 free;
    // exactly that many is enough.
    if (const auto free = platform::db::FreeBytes(folder); free && *free < bytes + kMargin)
        return Format("Disken med mappen %s er fuld. Frigør plads på disken, og prøv igen.",
                      folder.c_str());
    return {};
}

std::string NyFilAarsag(const fs::path& file, std::uintmax_t bytes)
{
    fs::path folder = file.parent_path();
    std::error_code ec;
    // Climbs until a folder exists, a relative path runs out, or the root, its own parent, is
    // reached. With only /data present, /data/a/b goes to /data/a and then /data.
    while (!folder.empty() && !fs::is_directory(folder, ec) && folder != folder.parent_path())
        folder = folder.parent_path();
    return FilAarsag(folder / file.filename(), bytes);
}

std::string MedFilAarsag(const std::string& fejl, const fs::path& file, std::uintmax_t bytes)
{
    const std::string aarsag = FilAarsag(file, bytes);
    return aarsag.empty() ? fejl : fejl + "\n\n" + aarsag;
}

std::optional<std::string> SkrivFil(const fs::path& file, std::string_view bytes,
                                    const std::string& fejl)
{
    if (platform::file::WriteAllReplacing(file, bytes))
        return std::nullopt;
    // The cause is looked up after the failure, so one that has passed meanwhile leaves fejl
    // alone.
    return MedFilAarsag(fejl, file, bytes.size());
}

Valg SpoergVedBlokering(CLoenDatabase& database, const std::string& fejl)
{
    const std::string aarsag = Aarsag(database.GetDatabase());
    if (aarsag.empty())
        return Valg::IkkeBlokeret;
    return platform::ui::Message(fejl + "\n\n" + aarsag + "\n\nPrøv igen?",
                                 platform::ui::Buttons::YesNo, platform::ui::Icon::Warning)
                   == platform::ui::Answer::Yes
               ? Valg::ProevIgen
               : Valg::Stop;
}

void Nulstil(CLoenDatabase& database)
{
    database.GetDatabase().ClearWriteBlock();
}

// forsoeg may run many times, with no limit but the user's answer, so a failed run must leave
// nothing that disturbs the next.
Udfald ForsoegIgen(CLoenDatabase& database, const std::string& fejl,
                   const std::function<bool()>& forsoeg)
{
    for (;;)
    {
        // Without this, a block from the previous round could be taken for the cause of a new,
        // unrelated failure.
        Nulstil(database);
        if (forsoeg())
            return Udfald::Gjort;
        switch (SpoergVedBlokering(database, fejl))
        {
        case Valg::ProevIgen:
            // Continues the for loop, not the switch, and so starts a new attempt.
            continue;
        case Valg::Stop:
            return Udfald::Afbrudt;
        case Valg::IkkeBlokeret:
            return Udfald::Fejlet;
        }
    }
}

} // namespace skrivefejl
