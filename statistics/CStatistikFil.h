#pragma once

#include "statistics/CStatTabeller.h"

#include <filesystem>
#include <optional>
#include <string>

class CLoenDatabase;

/// Writes a statistics run as an ESI file: 100-character records in Windows-1252, each
/// ended by CR LF: sender, employer, the attribute records and the field records of every
/// spell, trailer and closing record.
class CStatistikFil
{
public:
    /// "SettingsExtra" key of the maker's 8-digit vendor number in the closing record.
    static constexpr const char* kLeverandoerNrKey = "ESI_LEVERANDOERNR";
    /// The vendor number used while the setting is missing or not 8 digits.
    static constexpr const char* kStandardLeverandoerNr = "00000000";

    enum class Udfald
    {
        /// The file is complete and may be sent.
        Dannet,
        /// The file is complete, but some DISCO-08 codes are not six digits.
        ManglerDisco,
        /// An employee lacks attributes or a DISCO-08 code: no file.
        Afvist
    };

    struct Resultat
    {
        Udfald udfald = Udfald::Afvist;
        /// The message for the user.
        std::string besked;
        /// The file's bytes: the records in Windows-1252, each ended by CR LF (empty when
        /// refused).
        std::string indhold;
    };

    explicit CStatistikFil(CLoenDatabase* database);

    /// The file of the run, in memory.
    Resultat Byg(int statid);
    /// Builds the file and writes it under a temporary name, renamed into place when
    /// complete; tells the user the outcome. A refusal or a write failure leaves no file
    /// (an existing file stays as it was). True when the file was written.
    bool Write(int statid, const std::filesystem::path& file);
    /// Writes a file built by Byg, as Write does.
    bool Write(const Resultat& resultat, const std::filesystem::path& file);

    /// A type 4 value: the nearest whole number of hundredths (an exact half to the lower
    /// number), 10 digits and its sign: 1234.5 gives 0000123450+; none when it needs more.
    static std::optional<std::string> Hundrededele(double value);
    /// A type 3 decimal value: two decimals without the point in 12 characters, a '-' in
    /// front of a negative one inside them; none when it needs more.
    static std::optional<std::string> Decimal(double value);

private:
    CLoenDatabase* m_database;
};
