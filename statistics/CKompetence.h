#pragma once

#include "platform/DateTime.h"

#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
class CUdskrift;

/// One rate of a competence or training fund: scheme code (1, 2 or 9), agreement number
/// (0 for scheme 9) and kroner per hour performed.
struct CKompetenceSats
{
    int ordning = 0;
    int overenskomst = 0;
    double sats = 0.0;
};

/// One computed employee of the competence-fund view.
struct CKompetenceResultat
{
    std::string cprNr; ///< display form
    std::string medarbNr;
    std::string navn;
    double timer = 0.0;
    double sats = 0.0;
    double beloeb = 0.0;
};

/// An employee paid in the half-year, as the view lists it.
struct CKompetenceMedarbejder
{
    std::string cprNr;
    std::string medarbNr;
    std::string navn;
};

/// The built-in data of the competence and training funds and the calculation of what a
/// company owes them for a half-year.
class CKompetence
{
public:
    /// The yearly and half-yearly hours of a full-time employee (single-precision values).
    static constexpr double kAarsTimer = static_cast<double>(1680.1f);
    static constexpr double kHalvaarTimer = static_cast<double>(840.05f);

    /// The fund schemes in the view's order, and the scheme code of an index.
    static const std::vector<std::string>& Ordninger();
    static int OrdningKode(int index);
    /// The agreement texts of a scheme code.
    static const std::vector<std::string>& Overenskomster(int kode);
    /// The seven period tables.
    static const std::vector<std::vector<CKompetenceSats>>& Tabeller();
    /// The period table of a year and half-year (1 or 2).
    static int TabelIndex(int aar, int halvaar);
    /// The rate of the scheme and agreement in the period; nullptr when there is none.
    static const CKompetenceSats* Find(int aar, int halvaar, int kode, int overenskomst);
    /// The agreement number of an agreement text: its first five characters when they are
    /// digits and the text has at least six, otherwise 0.
    static int OverenskomstNr(const std::string& text);
    /// "0,60 kr./præsteret time (1.005,00 kr./år/fuldtidsbeskæftiget)", with a note when
    /// the rates are the newest known (from the 2nd half of 2016).
    static std::string SatsTekst(int aar, int halvaar, double sats);

    /// True when the row's ATP hours lie below the top band of its pay period.
    static bool IsDeltid(const CMedarbejderData& m);
    /// The largest of the row's hours, ATP hours and pay hours.
    static double GetMaxTimer(const CMedarbejderData& m);
    /// The hours performed in a half-year by the rows of one employee, capped at the
    /// half-year's hours and rounded to øre.
    static double Timer(const std::vector<CMedarbejderData>& rows);
    /// "fuldtid" near the half-year's hours, else the whole hours.
    static std::string TimerTekst(double timer);

    CKompetence(CLoenDatabase* database, const std::string& seNr);

    /// The half-year's first and last day.
    static platform::CDateTime Foerste(int aar, int halvaar);
    static platform::CDateTime Sidste(int aar, int halvaar);
    /// The employees paid in the half-year, in CPR order, with their first row's number
    /// and name.
    std::vector<CKompetenceMedarbejder> LaesMedarbejdere(int aar, int halvaar) const;
    /// The result of one employee with the rate per hour.
    CKompetenceResultat Beregn(const std::string& cprNr, int aar, int halvaar,
                               double sats) const;

    /// What the printout shows besides the results.
    struct Udskrift
    {
        std::string portal;
        int aar = 0;
        int halvaar = 1;
        std::string ordning;
        std::string overenskomst;
        std::string sats;
        platform::CDateTime idag;
    };
    /// Draws the documentation (page -1: measuring only).
    void Skriv(CUdskrift& u, int& page, int toOutput, const Udskrift& d,
               const std::vector<CKompetenceResultat>& resultater) const;

private:
    CLoenDatabase* m_database;
    std::string m_seNr;
};
