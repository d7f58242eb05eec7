#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Reads a receipt file from Skat: bytes in, the lines to show and the OCR payment lines
/// out. Pure: no files, no database, no windows.
namespace kvittering
{

/// Files above this size are not receipts.
inline constexpr std::size_t kMaksStoerrelse = 10 * 1024 * 1024;

struct OcrLinje
{
    std::string kortart;
    std::string betalingsident;
    std::string kreditornr;
    /// Amount text with thousands points, preceded by the sign unless it is "+".
    std::string beloeb;
    std::string periode;
    std::string betalingsdato;

    /// The amount as it is pasted into a net bank: without thousands points.
    std::string KopiBeloeb() const;
};

struct Resultat
{
    /// False when the bytes are not a text file (NUL bytes, too large); fejl says why.
    bool laest = false;
    std::string fejl;
    /// -1 not a receipt, 0 errors and notices, 1 the same for a payroll service bureau,
    /// 2 receipt with amounts.
    int art = -1;
    std::string titel;
    /// Text of the label above the list ("STATUS: ..." for kinds 0 and 1).
    std::string overskrift;
    std::vector<std::string> linjer;
    std::vector<OcrLinje> ocr;
    /// Known lines too short to be read.
    int oversprungne = 0;
};

/// Lines end in CR LF or LF; characters are Windows-1252 and come out as UTF-8.
/// bLet shows the LetLøn-only fields.
Resultat Laes(std::string_view bytes, bool bLet);

/// Splits text into lines on LF, removing one CR before each LF.
std::vector<std::string_view> SplitLinjer(std::string_view bytes);

} // namespace kvittering
