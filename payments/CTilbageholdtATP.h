#pragma once

#include "platform/DateTime.h"

#include <array>
#include <string>

class CLoenDatabase;
class CSettings;
class CUdskrift;

/// What the employer pays in per quarter of a year for one company: the ATP withheld in the
/// pay runs (both shares), the special pension of sickness benefit and DA-Barsel.
struct TilbageholdtATP
{
    int aar = 0;
    std::array<double, 4> atp{};
    std::array<double, 4> mpsyg{};
    std::array<double, 4> daBarsel{};
    /// The pay rows could not all be read: the sums are not to be used.
    bool laesefejl = false;
};

/// The withheld-ATP statement: the quarter sums of a company's pay rows and their printout.
class CTilbageholdtATP
{
public:
    CTilbageholdtATP(CLoenDatabase* database, const CSettings& settings);

    /// Sums every pay row (closed or current) whose end date lies in the year. A database
    /// error sets `laesefejl` and leaves every sum 0.
    TilbageholdtATP Beregn(const std::string& seNr, int aar) const;

    /// DA-Barsel began in the second half of 2005.
    static bool DaBarselIndfoert(int aar, int kvartal);
    /// The special pension of sickness benefit ended with the first half of 2004.
    static bool SaerligPension(int aar, int kvartal);
    /// "Seneste indbetalingsdato: ..." up to 2023; empty from 2024.
    static std::string Betalingsdato(int aar, int kvartal);

    /// The one-page printout (page -1: measuring only).
    static void Skriv(CUdskrift& u, int& page, int toOutput, const TilbageholdtATP& t,
                      const std::string& firmaNavn, const platform::CDateTime& idag);

private:
    CLoenDatabase* m_database;
    const CSettings& m_settings;
};
