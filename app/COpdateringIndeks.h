#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The update server's index: the offered version, the size of the new program, the data
/// files it lists and the news text. Parsed line by line; an index that breaks a rule is
/// invalid as a whole, a listed file with an unsafe name is left out alone.
struct COpdateringIndeks
{
    struct Fil
    {
        std::string navn;
        bool binaer = false;
    };

    /// The program's own version: year 2025, number 1.
    static constexpr int kEgetAar = 2025;
    static constexpr int kEgetNummer = 1;
    /// The most files an index lists.
    static constexpr std::size_t kMaxFiler = 10;
    /// A program larger than this is no real offer.
    static constexpr long long kMaxStoerrelse = 1024LL * 1024 * 1024;

    int aar = 0;
    int nummer = 0;
    long long stoerrelse = 0;
    std::vector<Fil> filer;
    /// Names of listed files that were refused (not a plain file name).
    std::vector<std::string> afviste;
    std::string nyheder;

    /// The index, or nothing when the text is not a valid index.
    static std::optional<COpdateringIndeks> Parse(std::string_view text);
    /// True when the offered version is newer than the program's own.
    bool ErNyere() const;
    /// The offered version as the index's first line writes it: the year in 4 digits and
    /// the number in 2 ("202502").
    std::string Version() const;
    /// A listed file name is used only when it is 1 to 64 of A-Z, a-z, 0-9, '.', '_' and
    /// '-', and does not begin with a dot: it can name no other folder.
    static bool GyldigtFilnavn(std::string_view navn);
};

/// Checks a downloaded data file against its detached Ed25519 signature with the public
/// key and, when it is good, writes it atomically into the folder under its name. The
/// signature covers the version, the name and the content: the version line, a line feed,
/// the name, a line feed and the file's bytes, so a signed file is good only under its own
/// name and for the release it was signed for. False, and nothing written, for a bad name,
/// a bad signature or a failed write.
bool GemSigneretFil(const std::filesystem::path& mappe, std::string_view version,
                    const std::string& navn, std::string_view indhold,
                    std::string_view signatur, std::string_view publicKey);
