#pragma once

#include "companies/CFirmaData.h"
#include "payments/Betalingsdatoer.h"
#include "platform/DateTime.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
namespace laesefejl
{
class CKoersel;
}

/// What one Nets delivery covers.
struct NetsValg
{
    platform::CDateTime fra;
    platform::CDateTime til;
    /// The data supplier's SE number (8 digits).
    std::string leverandoer;
    std::set<std::string> firmaer;
    bool medPension = false;
    bool penSam = false;
    bool pka = false;
    bool pensionDanmark = false;
};

/// A built delivery: the file's bytes (Windows code page, CR LF), the list lines of the
/// printout with their total, the amounts left out, or why nothing can be built.
struct NetsLeverance
{
    std::string fil;
    std::vector<std::string> liste;
    double listeTotal = 0.0;
    /// The rows the delivery end counts: payments, or information records reported.
    long antal = 0;
    /// Every payment record's receiver and date, for GodkendPasseredeDatoer.
    std::vector<DateretBetaling> betalinger;
    /// Pension amounts below 0 that would have been paid or told to the pension company:
    /// "navn: beløb". They are in no record and no total.
    std::vector<std::string> udeladt;
    /// Pension payments left out because their account is none (empty, blank or zeros):
    /// "navn: beløb". They are in no record and no total.
    std::vector<std::string> udenKonto;
    /// Non-empty when the delivery must not be made (a reference over 13 characters, an SE
    /// number that is not 8 digits, pay rows that could not be read at all).
    std::string fejl;
    /// Non-empty when employees are left out because their rows could not be read: a
    /// heading, them "cpr  navn" one a line, and the cause once. Each payment stands on its
    /// own, so the others are paid on time; those named must be paid another way.
    std::string ikkeMed;
};

/// Builds the delivery from the pay rows of the date range, ordered by SE number and
/// disposition date; firmaer gives each company's record. Net pay is paid when `udbetaling`
/// is above 0 and the account holds a digit 1-9; pension amounts, paid or told, only above
/// 0, and paid only to an account (VurderPension, as the bank file). The PensionDanmark
/// information takes the schemes whose report format is PensionDanmark. Every section and
/// end total is the sum of its records' amounts.
NetsLeverance BygNetsLeverance(const std::vector<CMedarbejderData>& raekker,
                               const std::map<std::string, CFirmaData>& firmaer,
                               const NetsValg& valg);

/// The pay rows disbursed from fra to til, both days included, ordered by SE number and
/// disbursement date, with the record of each of their companies in firmaer. An employee
/// whose row could not be read whole (a current row recalculated without its lines, extra
/// record or company), or whose company's record could not be read, is left out and
/// listed in koersel as not done, with the cause. False when the rows could not all be
/// read (after the table's message): they must not be used.
[[nodiscard]] bool LaesNetsRaekker(CLoenDatabase* db, const platform::CDateTime& fra,
                                   const platform::CDateTime& til,
                                   std::vector<CMedarbejderData>& raekker,
                                   std::map<std::string, CFirmaData>& firmaer,
                                   laesefejl::CKoersel& koersel);

/// Reads the rows of valg's days and builds the delivery; fejl when the rows could not be
/// read at all, ikkeMed naming those left out.
NetsLeverance DanNetsLeverance(CLoenDatabase* db, const NetsValg& valg);

/// What the list run says it did not make when the delivery holds no payment.
inline constexpr const char* kIngenNetsListe = "Der er ikke dannet nogen liste.";

/// DanNetsLeverance with the checks before its file or list is made, each told once: why
/// it cannot be made, that it holds no record (ikkeDannet says what was then not made:
/// kIngenFil or kIngenNetsListe), the amounts left out (as a warning). nullopt when nothing
/// may be made.
std::optional<NetsLeverance> SamlNetsLeverance(CLoenDatabase* db, const NetsValg& valg,
                                               const std::string& ikkeDannet);

/// PenSam's code of a pension company text: "20115", or the five digits right after
/// "PenSam"; none ("") when the text is not PenSam's.
std::string PenSamKode(const std::string& selskab);
