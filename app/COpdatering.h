#pragma once

#include "app/COpdateringIndeks.h"
#include "platform/net/HttpHent.h"

#include <filesystem>
#include <optional>
#include <string>

class CLoenDatabase;

/// What the update shows the user: the question about a new version and the progress of
/// the transfer. This default asks through the message hook and shows no progress; the
/// program shows its own windows.
class COpdateringVisning
{
public:
    virtual ~COpdateringVisning() = default;
    /// Shows the news text and asks whether to update; true for yes.
    virtual bool Spoerg(const std::string& nyheder);
    /// Shows the progress window with this text, or changes its text.
    virtual void VisFremskridt(const std::string& /*tekst*/) {}
    /// Closes the progress window.
    virtual void LukFremskridt() {}
};

/// The automatic update at start-up: reads the update server's index over HTTPS, tells
/// the user about a newer version and, on consent, fetches the data files it lists. The
/// program never replaces or runs its own program file: each data file must carry a valid
/// Ed25519 signature, and the new program itself is installed by the user.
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
        /// The update folder on the server, "https://..." ending in '/'; any other scheme
        /// is refused.
        std::string mappeUrl;
        /// The 32-byte Ed25519 public key that data files are signed with; any other
        /// size: no data file is accepted.
        std::string publicKey;
        /// Where data files are written.
        std::filesystem::path programMappe;
        /// Time-outs, size limit and, in tests, the authority to trust.
        platform::net::HttpGraenser graenser;
    };

    /// The program's own configuration: the update folder of the setting "EXTRA_UPDATE_URL"
    /// (a '/' is added when missing), the program folder and the public key of the setting
    /// "EXTRA_UPDATE_PUBLIC_KEY" (64 hex digits) of the database. Without a folder no
    /// request is made; without a valid key no data file is accepted.
    static Konfig StandardKonfig(CLoenDatabase* database);

    /// visning null: the default (message hook, no progress).
    explicit COpdatering(Konfig konfig, COpdateringVisning* visning = nullptr);

    /// The server's index, or nothing when it cannot be fetched or is invalid.
    std::optional<COpdateringIndeks> HentIndeks() const;
    /// At the end of an ordinary start: when a newer version is offered, shows the news and
    /// asks; on yes fetches the listed data files and tells the user how to install the new
    /// version. A failed transfer is reported and the question is asked again.
    void TjekVedStart();
    /// Fetches each listed file and its signature (the name followed by ".sig") and writes
    /// it when the signature is good, showing the progress. False, after the first
    /// failure, when any is missing or badly signed.
    [[nodiscard]] bool HentDatafiler(const COpdateringIndeks& indeks);
    /// A start with "/VERSION": removes the old update's local files and tells the user
    /// whether the server's version is the program's own.
    void RapporterEfterOpdatering() const;

private:
    bool Sikker() const;

    Konfig m_konfig;
    COpdateringVisning m_standardVisning;
    COpdateringVisning* m_visning;
};
