#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Rules of the company data: number checks, the name of a new company and the way the
/// dialog's fields are stored.
namespace firmaregler
{

/// A refused input: the message and the caption of its box.
struct Fejl
{
    std::string tekst;
    std::string overskrift;
};

enum class Nummer
{
    Se,
    Cvr
};

/// Removes every blank (numbers are shown as digit pairs separated by blanks).
std::string RemoveBlanks(std::string_view text);

/// Checks an SE or CVR number (blanks already removed): the placeholder, the length of
/// 8 characters and digits only, in that order. Nothing when the number is sound.
std::optional<Fejl> CheckNummer(const std::string& nummer, Nummer art);

/// The modulus-11 check of an SE or CVR number of 8 digits (weights 2, 7, 6, 5, 4, 3, 2, 1).
bool Modulus11(const std::string& nummer);
/// The question asked when a typed SE or CVR number fails the modulus-11 check.
std::string Modulus11Spoergsmaal(const std::string& nummer, Nummer art);
/// The warning about a company's stored SE and CVR numbers when one of them has 8 digits
/// and fails the modulus-11 check; nothing when both pass (or are no 8-digit numbers,
/// which the dialog's OK refuses with its own message).
std::optional<std::string> GemteNumreAdvarsel(const std::string& seNr, const std::string& cvrNr);

/// "Nyt firma %d" with the smallest n from 1 that no existing name has.
std::string NytFirmaNavn(const std::vector<std::string>& navne);

/// The telephone number without blanks and '-', at most 8 characters.
std::string CleanTelefon(std::string_view text);

/// The stored MO code of the combo text: a leading number alone, else the text;
/// at most 10 characters.
std::string MoKodeFromText(std::string_view text);

/// Code, one blank and town; the town alone without a code. At most 50 characters.
std::string JoinPostnrBy(const std::string& postnr, const std::string& by);

/// The entries of the MO-code list; entry 0 is empty.
inline constexpr std::array<const char*, 12> kMoKoder = {
    "",
    "2401  AI-BOA",
    "4103  Dansk Byggeri",
    "2151  Dansk Erhverv",
    "1000  DI",
    "1101  Dansk Mode & Textil",
    "5201  Danske Mediers Arbejdsgiverforening",
    "4401  Danske Malermestre",
    "9101  Foreningen af Danske Virksomheder i Grønland",
    "5101  Grafisk Arbejdsgiverforening",
    "8101  Sammenslutningen af Mindre Arbejdsgiverforeninger i Danmark, SAMA",
    "4303  TEKNIQ Installatørernes Organisation"};

/// Index of the MO-list entry whose code equals the stored code exactly, or -1.
int FindMoEntry(const std::string& moKode);

} // namespace firmaregler
