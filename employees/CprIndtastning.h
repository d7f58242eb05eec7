#pragma once

#include <optional>
#include <string>

/// What the new-employee dialogs accept as a number.
namespace cprindtastning
{

/// The digits of a typed CPR number ("dd mm yy-xxxx" or any other spacing) when they are
/// exactly ten and pass the CPR check; otherwise nothing.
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
