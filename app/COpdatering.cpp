/*
 * Finds out whether a newer version is offered and, if the user agrees, fetches the data files
 * that belong to it. TjekVedStart drives the sequence: HentIndeks fetches and parses the index,
 * the visning puts the question, and HentDatafiler passes each file with its signature to
 * GemSigneretFil, which does the checking and writing. Folder address, key, target folder and
 * limits all come from the one Konfig given at construction. RapporterEfterOpdatering is a
 * separate entry that reads the same index but compares it for equality with the program's own
 * version.
 */
#include "app/COpdatering.h"

#include "data/CSettingsExtraTabel.h"
#include "data/Maker.h"
#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"

#include <system_error>

namespace
{

// Turns pairs of hex digits into bytes, in either letter case: "4aF0" gives 4*16+10 = 74 and
// 15*16+0 = 240. An odd length or a single bad digit discards the whole result, so the caller gets
// a complete value or an empty string, never a shortened one.
std::string FraHex(std::string_view hex)
{
    std::string bytes;
    if (hex.size() % 2 != 0)
        return {};
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        const int hi = nibble(hex[i]);
        const int lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return {};
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return bytes;
}

// 64 MiB, or 67,108,864 bytes. HentDatafiler applies it to the data files alone; the index and the
// signatures keep the configured limit.
constexpr std::size_t kMaxDatafil = 64 * 1024 * 1024;

/// Closes the progress window however the transfer ends.
struct FremskridtVagt
{
    // Held by reference, so the visning must outlive the guard.
    COpdateringVisning& visning;
    ~FremskridtVagt() { visning.LukFremskridt(); }
};

} // namespace

bool COpdateringVisning::Spoerg(const std::string& nyheder)
{
    const std::string spoergsmaal =
        "En ny opdatering af Mirvandtal er klar!\n\n" + nyheder + "\nØnsker du at opdatere?";
    return platform::ui::Message(spoergsmaal, platform::ui::Buttons::YesNo,
                                 platform::ui::Icon::Question,
                                 "Ny opdatering") == platform::ui::Answer::Yes;
}

// A null database leaves address and key empty, which switches off both the requests and the
// acceptance of files; the program folder is filled in regardless.
COpdatering::Konfig COpdatering::StandardKonfig(CLoenDatabase* database)
{
    Konfig konfig;
    std::string hex;
    if (database)
    {
        CSettingsExtraTabel tabel(database);
        // A value that is missing stays empty. One that cannot be read leaves both empty:
        // then no update is asked for and no data file accepted.
        std::string url;
        // GetValue returns false both for a missing value and for a failed read. ReadFailed tells
        // them apart and is asked before the next GetValue runs.
        const bool keyRead =
            tabel.GetValue(CSettingsExtraTabel::kUpdatePublicKey, hex) || !tabel.ReadFailed();
        const bool urlRead =
            tabel.GetValue(CSettingsExtraTabel::kUpdateUrl, url) || !tabel.ReadFailed();
        if (!keyRead || !urlRead)
        {
            hex.clear();
            url.clear();
        }
        // Trimming comes first: a trailing blank would hide an existing '/', and a value of blanks
        // alone must become empty rather than "/".
        url = platform::text::Trim(url);
        if (!url.empty() && url.back() != '/')
            url += '/';
        konfig.mappeUrl = url;
    }
    // Only a whole key counts; anything else accepts no data file.
    if (hex.size() == 64)
        konfig.publicKey = FraHex(hex);
    konfig.programMappe = platform::ProgramFolder();
    return konfig;
}

// A visning passed in is not owned and must outlive this object. Without one, m_visning points at
// the object's own member, so the other methods need no null test.
COpdatering::COpdatering(Konfig konfig, COpdateringVisning* visning)
    : m_konfig(std::move(konfig)), m_visning(visning ? visning : &m_standardVisning)
{
}

bool COpdatering::Sikker() const
{
    // The index decides what is fetched and the data files land in the program folder:
    // both only from a server whose certificate was checked.
    return m_konfig.mappeUrl.rfind("https://", 0) == 0;
}

std::optional<COpdateringIndeks> COpdatering::HentIndeks() const
{
    // No update folder configured (or not HTTPS): nothing is asked of any server.
    if (!Sikker())
        return std::nullopt;
    // The name is joined straight onto the folder, which relies on mappeUrl ending in '/'.
    const auto tekst =
        platform::net::HttpHent(m_konfig.mappeUrl + kNavn + ".txt", m_konfig.graenser);
    if (!tekst)
        return std::nullopt;
    return COpdateringIndeks::Parse(*tekst);
}

// Files are handled one at a time in index order and each is written before the next is fetched.
// After a failure the earlier files therefore stay in the program folder, and a new attempt starts
// again from the first one.
bool COpdatering::HentDatafiler(const COpdateringIndeks& indeks)
{
    if (!Sikker())
        return false;
    // A copy, so that the wider limits reach the data files but not the signature requests below,
    // which use m_konfig.graenser.
    platform::net::HttpGraenser graenser = m_konfig.graenser;
    // Raises a short time limit but never lowers a long one: 60 becomes 300, while 600 stays 600.
    graenser.totalSekunder = std::max(graenser.totalSekunder, 300L);
    graenser.maxBytes = kMaxDatafil;
    if (indeks.filer.empty())
        return true;
    // Created after the test for an empty list, so LukFremskridt is called only when there are
    // files to show progress for.
    FremskridtVagt vagt{*m_visning};
    // Part of the signed message, so it must come from the same index as the file names.
    const std::string version = indeks.Version();
    for (std::size_t i = 0; i < indeks.filer.size(); ++i)
    {
        const auto& fil = indeks.filer[i];
        m_visning->VisFremskridt("Henter fil " + std::to_string(i + 1) + " af " +
                                 std::to_string(indeks.filer.size()) + ": " + fil.navn);
        const auto indhold = platform::net::HttpHent(m_konfig.mappeUrl + fil.navn, graenser);
        if (!indhold)
            return false;
        const auto signatur =
            platform::net::HttpHent(m_konfig.mappeUrl + fil.navn + ".sig", m_konfig.graenser);
        // The test for a missing signature must stand first, since the call after it dereferences
        // signatur.
        if (!signatur || !GemSigneretFil(m_konfig.programMappe, version, fil.navn, *indhold,
                                         *signatur, m_konfig.publicKey))
            return false;
    }
    return true;
}

// Returns when there is no index, when the offer is not newer, when the user declines or when the
// transfer succeeds. Only a failed transfer goes round again, and it fetches the index anew, so
// the next question may show another version or other news.
void COpdatering::TjekVedStart()
{
    for (;;)
    {
        const auto indeks = HentIndeks();
        if (!indeks || !indeks->ErNyere())
            return;
        if (!m_visning->Spoerg(indeks->nyheder))
            return;
        if (HentDatafiler(*indeks))
        {
            // Reached only when every listed file has been written, or when the index lists none.
            platform::ui::Message(
                "Mirvandtal " + std::to_string(indeks->aar) + " version " +
                std::to_string(indeks->nummer) +
                " er klar. Programmet udskiftes ikke automatisk: luk Mirvandtal på alle "
                "computere i netværket, og installer den nye version fra " +
                maker::kWebAddress + ".");
            return;
        }
        platform::ui::Message("Overførslen af en eller flere filer mislykkedes. "
                              "Opdateringen er afbrudt.",
                              platform::ui::Buttons::Ok, platform::ui::Icon::Warning);
    }
}

void COpdatering::RapporterEfterOpdatering() const
{
    // The old files are looked for in two places: the program folder and the parent of the
    // documents folder, the latter only when a documents folder is known.
    std::vector<std::filesystem::path> mapper{m_konfig.programMappe};
    if (const auto dokumenter = platform::DocumentsFolder(); !dokumenter.empty())
        mapper.push_back(dokumenter.parent_path());
    for (const auto& mappe : mapper)
        for (const char* navn : {kGammelProgramfil, kGammelBatchfil})
        {
            // The overload with an error code does not throw on a failed removal. The result is
            // ignored because the files are usually not there.
            std::error_code ec;
            std::filesystem::remove(mappe / navn, ec);
        }

    const auto indeks = HentIndeks();
    // Year and number must both equal the program's own; no index counts as no match.
    if (indeks && indeks->aar == COpdateringIndeks::kEgetAar &&
        indeks->nummer == COpdateringIndeks::kEgetNummer)
        platform::ui::Message("Opdateringen er gennemført!\n\nMirvandtal er nu opdateret til "
                              "Mirvandtal " +
                              std::to_string(COpdateringIndeks::kEgetAar) + " version " +
                              std::to_string(COpdateringIndeks::kEgetNummer));
    else
        platform::ui::Message("Mirvandtal er IKKE opdateret. Husk at lukke Mirvandtal på alle "
                              "computere i netværket, inden der opdateres.");
}
