#pragma once

#include "data/CBogfEksportSettings.h"
#include "bookkeeping/CBogfBilag.h"

#include <filesystem>
#include <string>
#include <vector>

/// Writes voucher lines in a user-defined text format.
class CBogfEksportFormat
{
public:
    /// The names of the twelve voucher values, in value order.
    static const std::vector<std::string>& GetVaerdiNavne();
    /// The date formats offered, in order.
    static const std::vector<std::string>& GetDatoFormater();
    /// The value with that name (case ignored), else -1.
    static int FindVaerdi(const std::string& name);

    /// What the line's company, department and date fields write.
    struct Kontekst
    {
        std::string seNr;
        std::string firmanavn;
        std::string afdelingsnavn;
        platform::CDateTime dato{0.0};
    };

    static std::string FormatAmount(const CBogfEksportFeltSettings& felt, double amount);
    /// One line in the format's character set, without line end. Refused (false, with the
    /// reason in error) when a value without enclosing holds the separator.
    static bool FormatLine(const CBogfEksportSettings& format, const CBogfLinie& line,
                           const Kontekst& kontekst, std::string& out, std::string& error);
    /// The line the sample stands for: the first credit line with an amount, else the first
    /// line with an amount, else "A-skat" on account 765123.
    static CBogfLinie SampleLine(const std::vector<CBogfLinie>& lines);

    /// Writes the lines with amounts (and an account, unless the format exports all) to
    /// the format's file, replacing or extending it; each line takes its own date when
    /// dates is not empty. Tells the user the outcome; true when the file was written.
    static bool WriteFile(const CBogfEksportSettings& format, const std::vector<CBogfLinie>& lines,
                          const std::vector<platform::CDateTime>& dates,
                          const Kontekst& kontekst, bool append);
};
