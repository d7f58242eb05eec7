#pragma once

#include "platform/DateTime.h"

#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
class CUdskrift;

/// One rate of a competence or training fund: kroner per hour performed.
struct CKompetenceSats
{
    int ordning = 0;
    int overenskomst = 0;
    double sats = 0.0;
};

/// One computed employee of the competence-fund calculation.
struct CKompetenceResultat
{
    /// Display form ("010180-1234").
    std::string cprNr;
    std::string medarbNr;
    std::string navn;
    double timer = 0.0;
    double sats = 0.0;
    double beloeb = 0.0;
};

/// An employee paid in the half-year, as the list shows him.
struct CKompetenceMedarbejder
{
    std::string cprNr;
    std::string medarbNr;
    std::string navn;
};

/// The competence and training funds of the collective agreements: the built-in schemes,
/// agreements and rates per half-year, and the hours and amounts owed by a company.
namespace kompetence
{

/// Yearly and half-yearly hours of a full-time employee (single precision, as the rates).
inline const double kAarsTimer = static_cast<double>(1680.1f);
inline const double kHalvaarsTimer = static_cast<double>(840.05f);

/// The three schemes in the order of the scheme list.
const std::vector<std::string>& Ordninger();
/// Scheme code of list index 0, 1, 2 (1, 2, 9); index 0's for anything else.
int OrdningKode(int index);
/// The agreement texts of a scheme code, in list order.
const std::vector<std::string>& Overenskomster(int kode);
/// The agreement number of a text: its first five characters when they are digits and the
/// text has at least six; 0 otherwise and always for scheme 9.
int OverenskomstNr(const std::string& tekst, int kode);

/// The period table of a year and half-year (0 to 6).
int TabelIndex(int aar, int halvaar);
/// The entries of period table i.
const std::vector<CKompetenceSats>& Tabel(int i);
/// The rate of a scheme and agreement for a half-year; none when the table has no entry.
std::optional<double> FindSats(int kode, int overenskomst, int aar, int halvaar);
/// The rate field's text; for a year after 2016 it says whose rates they are.
std::string SatsTekst(double sats, int aar);

/// True when the row's ATP hours lie below the top band of its pay period.
bool IsDeltid(const CMedarbejderData& m);
/// The largest of antal_timer, atp_aud_timer and lontimer.
double GetMaxTimer(const CMedarbejderData& m);
/// The hours performed by the rows of one employee in a half-year (not yet rounded).
double Timer(const std::vector<CMedarbejderData>& rows);
/// "fuldtid" near full time, otherwise the whole hours.
std::string TimerTekst(double timer);

/// First and last day of the half-year (1 or 2).
void PeriodeDatoer(int aar, int halvaar, platform::CDateTime& foerste, platform::CDateTime& sidste);

/// What the printout shows above the list.
struct Udskriftshoved
{
    std::string portalVaert;
    int aar = 0;
    int halvaar = 1;
    std::string ordning;
    std::string overenskomst;
    std::string sats;
};

/// The documentation of the calculation; nothing when the company is not found.
void Udskriv(CUdskrift& u, int& page, int toOutput, CLoenDatabase* db, const std::string& seNr,
             const Udskriftshoved& hoved, const std::vector<CKompetenceResultat>& resultater);

/// The employees of the company paid in the half-year, by CPR number, each once with the
/// values of the first row.
std::vector<CKompetenceMedarbejder> Medarbejdere(CLoenDatabase* db, const std::string& seNr,
                                                 int aar, int halvaar);
/// The hours and amount of one employee at a rate per hour.
CKompetenceResultat Beregn(CLoenDatabase* db, const std::string& seNr, const std::string& cprNr,
                           int aar, int halvaar, double sats);

/// The settings key of the funds' reporting portal, and its address when none is set.
inline constexpr const char* kPortalNoegle = "EXTRA_KOMPETENCEFOND_URL";
inline constexpr const char* kPortalStandard = "https://www.kompetencefonde.dk";
/// The portal's address: the setting, or the standard one.
std::string PortalAdresse(CLoenDatabase* db);
/// The host name of an address ("www.x.dk" of "https://www.x.dk/a").
std::string Vaert(const std::string& adresse);

} // namespace kompetence
