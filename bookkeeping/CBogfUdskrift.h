#pragma once

#include "bookkeeping/CBogfBilag.h"
#include "print/CPdfUdskrift.h"
#include "print/UdskriftSettings.h"

#include <filesystem>
#include <string>
#include <vector>

class CFirmaSettings;
class CUdskrift;

/// The header text, printout and PDF of the bookkeeping voucher.
namespace bogfudskrift
{

/// "Bogføringsbilag for lønafregninger ..." of the selection; with the department phrase
/// when withDepartment and the selection is limited to departments.
std::string HeaderText(const CUdvaelgelse& u, const CFirmaSettings* firma, bool withDepartment);

/// What the printout shows.
struct Data
{
    std::string header;
    /// False: the company was not found, nothing is printed.
    bool firmaFundet = false;
    std::string firmanavn;
    std::string seNr;
    bool afdelingsfilter = false;
    std::vector<std::string> afdelinger;
    std::vector<CBogfLinie> linjer;
};

Data MakeData(const CBogfBilag& bilag, CLoenDatabase* db, const CFirmaSettings* firma,
              bool visAlle);

/// Lays the voucher out; false when the company is missing.
bool Skriv(CUdskrift& u, int& page, int toOutput, const Data& data);

/// A4 portrait PDF; false when the company is missing or the file cannot be written.
bool GemPdf(const std::filesystem::path& path, const Data& data,
            const UdskriftSettings& print = {}, const PdfSettings& pdf = {});

/// The account of an account field's text ("1010 Bank" gives "1010"): leading blanks
/// dropped, cut before a first blank at position 1 to 19, trailing blanks dropped.
std::string KontoFraTekst(const std::string& text);

} // namespace bogfudskrift
