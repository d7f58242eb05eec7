#pragma once

#include "app/COpdateringIndeks.h"
#include "platform/net/HttpHent.h"

#include <filesystem>
#include <optional>
#include <string>

/// The automatic update at start-up: reads the update server's index, tells the user about
/// a newer version and, on consent, fetches the data files it lists. The program never
/// replaces or runs its own program file: each data file must carry a valid Ed25519
/// signature, and the new program itself is installed by the user.
class COpdatering
{
public:
    /// Names the program's files on the update server.
    static constexpr const char* kNavn = "mirvandtal";
    /// Local files that an earlier way of updating left behind.
    static constexpr const char* kGammelProgramfil = "mirvandNyVersion.dat";
    static constexpr const char* kGammelBatchfil = "installerNyVersion.bat";

    struct Konfig
    {
        /// The update folder on the server, ending in '/'.
        std::string mappeUrl;
        /// The 32-byte Ed25519 public key that data files are signed with; empty: no data
        /// file is accepted.
        std::string publicKey;
        /// Where data files are written.
        std::filesystem::path programMappe;
        platform::net::HttpGraenser graenser;
    };

    /// The program's own configuration: the maker's server and the program folder.
    static Konfig StandardKonfig();

    explicit COpdatering(Konfig konfig);

    /// The server's index, or nothing when it cannot be fetched or is invalid.
    std::optional<COpdateringIndeks> HentIndeks() const;
    /// At the end of an ordinary start: when a newer version is offered, shows the news and
    /// asks; on yes fetches the listed data files and tells the user how to install the new
    /// version. A failed transfer is reported and the question is asked again.
    void TjekVedStart();
    /// Fetches each listed file and its signature (the name followed by ".sig") and writes
    /// it when the signature is good. False, after the first failure, when any is missing
    /// or badly signed.
    bool HentDatafiler(const COpdateringIndeks& indeks) const;
    /// A start with "/VERSION": removes the old update's local files and tells the user
    /// whether the server's version is the program's own.
    void RapporterEfterOpdatering() const;

private:
    Konfig m_konfig;
};
