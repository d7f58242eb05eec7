#pragma once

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
    /// The first six digits with the seventh form no date (month 13, 30 February).
    UgyldigDato,
    /// A sound date, but the modulus-11 check fails: allowed for numbers issued since
    /// 2007, so the user confirms it.
    Modulus11
};

struct CprVurdering
{
    /// The ten digits (whatever the typed spacing), also when refused.
    std::string cpr;
    CprFejl fejl = CprFejl::Ingen;
};

/// Reads a typed CPR number ("dd mm yy-xxxx" or any other spacing) and judges it.
CprVurdering VurderCprNummer(const std::string& tekst);

/// The message of a refused (or doubtful) CPR number.
std::string CprFejlTekst(const CprVurdering& vurdering);

/// The digits of a typed CPR number when they are ten and form a birth date (the
/// modulus-11 check is not required); otherwise nothing.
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
