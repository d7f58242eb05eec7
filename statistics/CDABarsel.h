#pragma once

#include "platform/DateTime.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class CLoenDatabase;
class CSettings;
class CUdskrift;

/// One employee of the DA-Barsel report: the quarter's contribution and ATP in total, and
/// the scheme of the employee's current pay row (0 "Ingen", 1 "Obligatorisk", 2 "Frivillig").
struct CDABarselRaekke
{
    std::string seNr;
    std::string cprNr;
    std::string medarbNr;
    std::string navn;
    int ordning = 0;
    double bidrag = 0.0;
    double atp = 0.0;
};

/// A company of the report's list (in name order), whether it is chosen and how many
/// employees it paid in the quarter.
struct DABarselFirma
{
    std::string seNr;
    std::string navn;
    bool valgt = false;
    int antal = 0;
};

/// The quarterly report to DA-Barsel of one or more companies: the quarters with pay
/// periods, the employees paid in the chosen quarter with their contributions, the schemes,
/// the printed report and the report file.
class CDABarsel
{
public:
    CDABarsel(CLoenDatabase* database, const CSettings& settings);

    /// The companies still active, in name order; the current one chosen.
    void LaesFirmaer(const std::string& aktuelSeNr);
    std::vector<DABarselFirma>& Firmaer() { return m_firmaer; }
    const std::vector<DABarselFirma>& Firmaer() const { return m_firmaer; }

    /// The quarters (year, index 0-3) with pay periods of the chosen companies since 1 July
    /// 2005, newest first; none is chosen afterwards.
    void LaesKvartaler();
    const std::vector<std::pair<int, int>>& Kvartaler() const { return m_kvartaler; }
    /// Chooses a quarter of the list and reads its employees.
    void VaelgKvartal(int index, bool kunAlder);
    bool HarKvartal() const { return m_aar > 0; }
    int Aar() const { return m_aar; }
    /// 0 to 3.
    int Kvartal() const { return m_kvartal; }
    const platform::CDateTime& Foerste() const { return m_foerste; }
    const platform::CDateTime& Sidste() const { return m_sidste; }

    /// The employees of the chosen companies paid in the quarter (by end date); with
    /// kunAlder only those between 18 and 67 in the quarter.
    void LaesMedarbejdere(bool kunAlder);
    const std::vector<CDABarselRaekke>& Raekker() const { return m_raekker; }
    /// True when the employee is 18 on or before the quarter's last day and not yet 67 on
    /// its first day.
    static bool IAlder(const platform::CDateTime& foedsel, const platform::CDateTime& foerste,
                       const platform::CDateTime& sidste);

    /// The rows' indexes in list order: by company (in list order), then by the key (0 CPR
    /// number, 1 employee number as a number, 2 name; another key keeps the read order).
    std::vector<std::size_t> Orden(int sortKey) const;
    /// The employees paid in the quarter per chosen company (every age and scheme).
    void TaelMedarbejdere();
    /// Sets the scheme of the rows and stores it in their current pay rows. False when the
    /// table could not be written (its message is shown).
    bool SaetOrdning(const std::vector<std::size_t>& raekker, int ordning);

    /// The printed report, rows in the order given (page -1: measuring only).
    void Skriv(CUdskrift& u, int& page, int toOutput, const std::vector<std::size_t>& orden,
               const platform::CDateTime& idag) const;
    /// The report file's bytes (Windows-1252, CR LF) with the reporter's SE number and the
    /// 20-character time stamp.
    std::string DabFil(const std::string& indberetter, const std::string& tidsstempel) const;

    /// Writes the report file "DAB.<reporter>.<time stamp>.txt" into the folder (under a
    /// temporary name, renamed when complete) and tells the user. An existing file of that
    /// name is never replaced, and nothing is made with no company chosen. True when made.
    bool SkrivDabFil(const std::filesystem::path& mappe, const std::string& indberetter,
                     const platform::CDateTime& nu, std::filesystem::path* fil = nullptr) const;

    static const char* OrdningTekst(int ordning);

private:
    CLoenDatabase* m_database;
    const CSettings& m_settings;
    std::vector<DABarselFirma> m_firmaer;
    std::vector<std::pair<int, int>> m_kvartaler;
    std::vector<CDABarselRaekke> m_raekker;
    int m_aar = 0;
    int m_kvartal = 0;
    platform::CDateTime m_foerste;
    platform::CDateTime m_sidste;
};
