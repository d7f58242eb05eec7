#pragma once

#include "platform/DateTime.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CImportLoenSettings;
class CImportLoenFeltSettings;

/// How a value kind of the pay-data import is read.
enum class ImportKlasse
{
    Ingen,
    /// SE and CPR number: digits only.
    Noegle,
    /// The text as it stands.
    Tekst,
    /// The text without blanks at both ends.
    TrimmetTekst,
    Dato,
    /// The addition/deduction type 1-4.
    Type,
    Beloeb,
    JaNej
};

/// One non-empty line of an import file: the raw text of each field of the format.
struct ImportLinie
{
    /// Slot i holds field i; two more slots take the SE and CPR number a format lacks.
    std::vector<std::string> felter;
    /// Physical line number in the file, from 1.
    int linjeNr = 0;
    bool done = false;
};

/// The value kinds of the pay-data import and the reading of an import file.
namespace importfil
{

/// Kinds run from -1 ("Ingen værdi / Spring over") to 81.
inline constexpr int kAntalVaerdier = 82;
/// "Ingen værdi / Spring over" followed by the 82 value names, in kind order.
const std::vector<std::string>& VaerdiNavne();
/// The name of a kind, "Ingen værdi / Spring over" for -1 or an unknown kind.
const std::string& VaerdiNavn(int kind);
ImportKlasse Klasse(int kind);
/// Keys, period dates and the addition/deduction line's fields: not master data of the
/// employee.
bool ErLinjeFelt(int kind);
/// The ten date formats ("%d%m%y" ...) and the three amount formats, in index order.
const std::vector<std::string>& DatoFormater();
const std::vector<std::string>& BeloebFormater();

/// Splits a line at the format's separator with each field's enclosure: the number of
/// fields found; the wanted field's bytes from start up to end, start npos when it never
/// began. The field's text is exactly the bytes written between its separators or
/// enclosing characters.
int SplitLine(const std::string& line, const CImportLoenSettings& format, int wanted,
              std::size_t& start, std::size_t& end);
/// The text of the wanted field; empty when it never began.
std::string FieldText(const std::string& line, const CImportLoenSettings& format, int wanted);

/// Reads the file as lines of the format: a file in UTF-8 (with or without a byte-order
/// mark) as it is, any other decoded from the DOS code page (or Windows-1252 for a Windows
/// file) into UTF-8; CR removed, empty lines skipped but counted. False with
/// the Danish message when it cannot be read or a line has fewer fields than the format
/// (naming an enclosed field written without its enclosing character, or one never
/// closed).
[[nodiscard]] bool LaesFil(const std::string& path, const CImportLoenSettings& format,
             std::vector<ImportLinie>& linjer, std::string& fejl);
/// The same on text already in memory (the file's bytes).
[[nodiscard]] bool LaesTekst(const std::string& bytes, const CImportLoenSettings& format,
               std::vector<ImportLinie>& linjer, std::string& fejl);

/// Position of the first field of the kind, -1 when none.
int FindFelt(const CImportLoenSettings& format, int kind);

/// A text value prepared by its class (a text to store composed: e and U+0301 as é); empty
/// when the format has no such field.
std::string TekstVaerdi(const ImportLinie& linje, const CImportLoenSettings& format, int kind);
/// A date by the field's date format: the zero date when absent or too short, an invalid
/// date when the parts form none.
platform::CDateTime DatoVaerdi(const ImportLinie& linje, const CImportLoenSettings& format,
                               int kind);
/// An amount by the field's amount format before any limit; nothing when absent.
std::optional<double> RaatBeloeb(const ImportLinie& linje, const CImportLoenSettings& format,
                                 int kind);
/// The value of a type, amount or yes/no kind; 0 when absent. An amount beyond
/// ±1,000,000 gives 0. A yes/no field with an empty JA or NEJ text gets "JA" or "NEJ".
double TalVaerdi(const ImportLinie& linje, CImportLoenSettings& format, int kind);

/// Reads a date text by one of the ten date formats.
platform::CDateTime ParseDato(const std::string& text, int datoFormat);
/// Reads an amount text by one of the three amount formats.
/// True when the text is an amount in the amount format (0 "1234,56", 1 "1.234,56",
/// 2 "1234.56") or blank; "1a5000" or "15000.50" in format 1 are not.
bool ErBeloeb(const std::string& text, int beloebFormat);
double ParseBeloeb(const std::string& text, int beloebFormat);
/// The decimals an amount text of the format is written with ("1,005": 3).
std::size_t Decimaler(const std::string& text, int beloebFormat);
/// The yes/no rule on a value with the field's JA and NEJ texts.
bool ErJa(const std::string& value, const std::string& ja, const std::string& nej);
/// The type rule: 2, 3 or 4 for the field's second to fourth texts, else 1.
int TypeVaerdi(const std::string& value, const CImportLoenFeltSettings& felt);

} // namespace importfil
