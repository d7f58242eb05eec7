#pragma once

#include "print/CPdfUdskrift.h"
#include "print/UdskriftSettings.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
class CUdskrift;

/// One set of the company's eleven pay totals, in the order of Labels().
struct CTotalRaekke
{
    static constexpr int kAntal = 11;
    static const std::array<const char*, kAntal>& Labels();

    void Clear() { beloeb.fill(0.0); }
    /// Adds a pay row's period amounts.
    void AddLoenseddel(const CMedarbejderData& m);
    /// Adds a pay row's year-to-date amounts.
    void AddTilDato(const CMedarbejderData& m);

    std::array<double, kAntal> beloeb{};
};

/// One calendar year: index 0 the whole year, 1 to 12 the months.
struct CTotalAar
{
    int aar = 0;
    std::array<CTotalRaekke, 13> raekker{};
};

/// The company totals of view 11: years computed per date basis and kept for the life of
/// the object, so that moving between months never reads the database again.
class CTotaler
{
public:
    /// Date bases.
    enum class Grundlag
    {
        Slutdato,
        Dispdato,
        Blandet ///< the disposition date for rows dated by it, otherwise the end date
    };

    CTotaler(CLoenDatabase* db, std::string seNr);

    /// The year for the basis, computed on first use.
    const CTotalAar& GetAar(Grundlag grundlag, int aar);
    /// Computes a year from the pay rows (all zero when they cannot be read).
    CTotalAar CollectTotals(Grundlag grundlag, int aar);

    /// What the printout shows.
    struct Udskrift
    {
        std::string dato;
        bool firmaFundet = false;
        std::string seNr;
        std::string firmanavn;
        std::string maaned;
        int aar = 0;
        CTotalRaekke maanedTotal;
        CTotalRaekke aarTotal;
    };
    /// Lays the printout out; false when the company is missing.
    static bool Skriv(CUdskrift& u, int& page, int toOutput, const Udskrift& data);
    static bool GemPdf(const std::filesystem::path& path, const Udskrift& data,
                       const UdskriftSettings& print = {}, const PdfSettings& pdf = {});
    Udskrift MakeUdskrift(Grundlag grundlag, int aar, int maaned);

private:
    CLoenDatabase* m_db;
    std::string m_seNr;
    std::array<std::vector<CTotalAar>, 3> m_aar;
};
