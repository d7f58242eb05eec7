#pragma once

#include "platform/DateTime.h"

#include <optional>
#include <string>

/// CPR and SE numbers, bank registration and account numbers: their display forms, the
/// CPR check and what a CPR number tells.
namespace numre
{

/// "DDMMYYXXXX" as "DD MM YY-XXXX"; any other length unchanged.
std::string FormatCprNr(const std::string& cpr);
/// "DD MM YY-XXXX" back to ten digits; any other length unchanged.
std::string UnformatCprNr(const std::string& text);
/// "DD.MM.YY" of a ten-character CPR number; any other length unchanged.
std::string GetCprFoedselsdato(const std::string& cpr);
/// The gender of a CPR number: 1 for an odd tenth digit, else 2.
int GetKoenFraCpr(const std::string& cpr);
/// The birth date of a CPR number, its century read from the seventh digit by the CPR
/// office's table. Digits that form no date give 0 (no date).
platform::CDateTime GetFoedselFraCpr(const std::string& cpr);
/// The birth year of two year digits and the seventh digit of a CPR number.
int CprAarhundrede(int yy, int syvendeCiffer);
/// Modulus-11 check of the first ten digits; numbers beginning "0101" always pass.
bool CheckCprModulus11(const std::string& cpr);

/// "12 34 56 78"; the empty text for 7 characters or fewer.
std::string FormatSeNr(const std::string& se);
/// FormatSeNr for exactly 8 characters; any other length unchanged.
std::string FormatSeNrIf8(const std::string& se);
/// Characters 1-2, 4-5, 7-8 and 10-11 joined, as far as the text has them.
std::string UnformatSeNr(const std::string& text);

/// Trimmed, '0' in front up to 4 (10) characters, then cut to 4 (10): for storing a number
/// already checked. A file takes its numbers from NummerIFelt.
std::string PadRegNr(const std::string& text);
std::string PadKontoNr(const std::string& text);

/// A registration or account number for a file's field of `bredde` digits: blanks dropped,
/// '0' in front up to the width. None when anything but digits is left or there are more
/// digits than the field holds: a number is never cut to fit.
std::optional<std::string> NummerIFelt(const std::string& tal, std::size_t bredde);
/// Registration and account number without leading zeros as one number of `bredde` digits,
/// the account part padded with '0' on the left; none when they do not fit together.
std::optional<std::string> JoinRegKontoNr(const std::string& regNr, const std::string& kontoNr,
                                          std::size_t bredde = 11);

} // namespace numre
