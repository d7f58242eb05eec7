#pragma once

#include "platform/DateTime.h"

#include <optional>
#include <string>

/// What the new-employee dialogs accept as a number.
namespace cprindtastning
{

enum class CprFejl
{
    Ingen,
    /// Not exactly ten digits.
    IkkeTiCifre,
    /// Other characters than the digits, blanks and one hyphen after the sixth digit.
    AndreTegn,
    /// The first six digits with the seventh form no date (month 13, 30 February).
    UgyldigDato,
    /// The birth date lies after today: a typing error as a rule, so the user confirms it.
    FremtidigFoedsel,
    /// A sound date, but the modulus-11 check fails: allowed for numbers issued since
    /// 2007, so the user confirms it.
    Modulus11
};

struct CprVurdering
{
    /// The digits of the text (whatever the typed spacing), also when refused.
    std::string cpr;
    CprFejl fejl = CprFejl::Ingen;
    /// The birth date, when the digits give one.
    platform::CDateTime foedsel;
};

/// Reads a typed CPR number ("ddmmyyxxxx", "ddmmyy-xxxx", "dd mm yy-xxxx") and judges it.
CprVurdering VurderCprNummer(const std::string& tekst);

/// True when the number may be used once the user has confirmed it (a birth date in the
/// future, a failed modulus-11 check); the question is CprFejlTekst.
bool SkalBekraeftes(const CprVurdering& vurdering);

/// The message of a refused number, or the question of a doubtful one.
std::string CprFejlTekst(const CprVurdering& vurdering);

/// The digits of a typed CPR number when they are ten and form a birth date (what the user
/// confirms, a future date or a failed modulus-11 check, is not required); otherwise nothing.
std::optional<std::string> LaesCprNummer(const std::string& tekst);

enum class IdFejl
{
    Ingen,
    /// "Identifikationsnummeret skal bestå af heltal (0 til 9)"
    IkkeHeltal,
    /// "Identifikationsnummeret må ikke være tomt"
    Tomt
};

/// A foreign employee's identification number: trimmed, cut to ten characters, digits
/// only and not empty. The number goes into nummer also when it is refused.
IdFejl LaesIdNummer(const std::string& tekst, std::string& nummer);

/// The message of a refused identification number.
const char* IdFejlTekst(IdFejl fejl);

} // namespace cprindtastning
