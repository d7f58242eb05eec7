#pragma once

#include "payments/CBankLinje.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bankfiler
{

/// The outputs of the pay-transfer view, numbered as the company's `bankeksport` stores
/// them.
enum class Format
{
    Brev = 0,
    ErhvervsGiro = 1,
    BusinessOnline = 2,
    UnitelGammel = 3,
    JyskeNetbank = 4,
    Sdc = 5,
    Bankdata = 6,
    Unitel = 7,
    Bec = 8
};

/// What every file needs besides the lines.
struct Afsender
{
    /// The company's debit account, padded to 4 and 10 characters.
    std::string regnr;
    std::string konto;
    /// "DOS (OEM)" chosen: the formats that honour it write code page 850.
    bool oem = false;
    /// Today, for the formats that carry the date of making.
    platform::CDateTime idag;
};

/// The bytes of the file of one format (not Jyske Netbank, which has two files), CR LF
/// after every record. Lines are written as given: the caller leaves out what must not go.
std::string Skriv(Format format, const std::vector<CBankLinje>& linjer, const Afsender& afsender);

/// Jyske Netbank Erhverv: the data file and the field-definition file.
struct JyskeFiler
{
    std::string data;
    std::string def;
};
JyskeFiler SkrivJyske(const std::vector<CBankLinje>& linjer, const Afsender& afsender);

/// The two file names of Jyske Netbank for the chosen name: "maj" gives maj.dat and maj.def,
/// "maj.DAT" maj.DAT and maj.def; a name with an extension of its own is the data file as
/// the user gave it, "maj.txt" maj.txt and maj.def.
std::pair<std::filesystem::path, std::filesystem::path>
JyskeFilnavne(const std::filesystem::path& valgt);

/// The save dialog's proposal of a format: extension (".csv"; "" for none) and filter.
struct GemForslag
{
    const char* endelse;
    const char* filter;
};
GemForslag Forslag(Format format);

} // namespace bankfiler
