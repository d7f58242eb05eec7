#pragma once

#include "employees/CTillaegFradragData.h"
#include "platform/DateTime.h"

#include <cstddef>
#include <string>
#include <vector>

class CMedarbejderData;

/// The files for the pension companies made from the pay rows of the pension list: the
/// PensionDanmark file (semicolon-separated) and the five fixed-width formats. Each writer
/// turns rows into the file's bytes (Windows-1252, CR LF) or refuses with a Danish text
/// that names the employee; the caller writes the bytes.
namespace pension
{

/// The three schemes of a pay row a writer takes.
struct Ordninger
{
    bool pensionsordning = false;
    bool amp = false;
    bool anden = false;

    bool Nogen() const { return pensionsordning || amp || anden; }
};

/// The amount fields of a row: the amount less the transfers and the transfers in øre (8
/// characters), the percent in hundredths (4 characters), padded with '0' on the left.
struct Felter
{
    std::string beloeb;
    std::string overfoert;
    std::string procent;
};

/// Fills the amount fields for the chosen schemes. False, with a text naming the employee,
/// when a value does not fit its field (1.000.000,00 kroner or more, 100 % or more).
bool FormatField(const CMedarbejderData& m, const Ordninger& valgt, Felter& felter,
                 std::string& fejl);

/// A customer number or agreement code as the files carry it: cut to 5 characters, or
/// padded on the left with '0' to 5.
std::string Felt5(const std::string& text);

/// The schemes of a row whose report format (1 PensionDanmark, 2 Danica, 3 Industriens
/// Pension, 4 Nordea) is the given one.
Ordninger OrdningerMedFormat(const CMedarbejderData& m, int format);
/// The schemes whose company text contains the word, in any letter case.
Ordninger OrdningerMedTekst(const CMedarbejderData& m, const std::string& ord);

/// The PensionDanmark file: the header, then one line per row that has a scheme with
/// report format 1; antal (when given) counts those lines.
bool PensionDanmarkFil(const std::vector<CMedarbejderData>& rows, const std::string& ovkode,
                       std::string& fil, std::string& fejl, std::size_t* antal = nullptr);

enum class Format
{
    Danica,
    Nordea,
    Hts,
    Skandia,
    IndustriensPension
};

/// One pay row of a fixed-width file and its addition/deduction lines (for the pay base of
/// Danica and Nordea).
struct Raekke
{
    const CMedarbejderData* m = nullptr;
    std::vector<CTillaegFradragData> linjer;
};

struct FastBreddeFiler
{
    /// The chosen file.
    std::string fil;
    /// Industriens Pension's second file of "+EPB" records; empty when there are none.
    std::string frivillig;
    /// The pay rows that became records.
    std::size_t antal = 0;
};

/// The records of a fixed-width format, made on the date dannet. False, with a text that
/// names the employee, for a negative amount, a CPR number that is not 10 digits, an SE
/// number that is not 8 digits or a pay base of more than 12 digits.
bool FastBreddeFil(Format format, const std::vector<Raekke>& rows, const std::string& seNr,
                   const std::string& kundenr, const std::string& ovkode,
                   const platform::CDateTime& dannet, FastBreddeFiler& filer, std::string& fejl);

/// The pay base of Danica and Nordea records: pay less daily benefits plus holiday pay and
/// S&H, less the lines that do not count for pension.
double Loengrundlag(const CMedarbejderData& m, const std::vector<CTillaegFradragData>& linjer);

} // namespace pension
