#pragma once

#include "payments/CBankLinje.h"

#include <filesystem>
#include <span>
#include <string>
#include <utility>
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

/// The files of a format: the data file and, for a format that has one, the field
/// definitions the bank reads it with; or, when a registration or account number does not
/// fit its field, no files and why (a Danish text naming the number).
struct Filer
{
    std::string data;
    std::string def;
    std::string fejl;
};

using Skriver = Filer (*)(const std::vector<CBankLinje>& linjer, const Afsender& afsender);

/// One output of the pay-transfer view: how it is stored, offered, named and written.
struct Beskrivelse
{
    /// The number the company's `bankeksport` stores.
    Format format;
    /// Short name (the stored copies the tests compare with).
    const char* navn;
    /// The view's radio button: its id and text.
    int id;
    const char* valg;
    /// The records, CR LF after each; null for the letter, which is printed instead.
    Skriver skriv = nullptr;
    /// The save dialog's proposal: extension ("" for none) and filter.
    const char* endelse = "";
    const char* filter = "Alle filer (*.*)|*.*";
    /// A format with field definitions: the extension its data file gets when the chosen
    /// name has none, and that of the definitions file beside it. Null for one file.
    const char* dataEndelse = nullptr;
    const char* defEndelse = nullptr;
    /// What the user is told after the files were written, and when they could not be.
    const char* dannet = "Filen er dannet.";
    const char* fejl = "Der opstod en fejl ved dannelse af filen!";
};

/// Every output of the pay-transfer view, in the order of their stored numbers.
std::span<const Beskrivelse> Formater();
/// The output of a format.
const Beskrivelse& Beskriv(Format format);
/// The output a stored `bankeksport` names; null when it names none.
const Beskrivelse* FindLagret(int bankeksport);

/// The bytes of the data file of one format (of Jyske Netbank's two files, the data);
/// nothing for the letter, or when the format refuses a number. Lines are written as given: the caller leaves out what must not
/// go.
std::string Skriv(Format format, const std::vector<CBankLinje>& linjer, const Afsender& afsender);

/// The files of a format for the chosen name: the data file and, for a format with field
/// definitions, their file (empty otherwise). Jyske Netbank: "maj" gives maj.dat and maj.def,
/// "maj.DAT" maj.DAT and maj.def; a name with an extension of its own is the data file as
/// the user gave it, "maj.txt" maj.txt and maj.def.
std::pair<std::filesystem::path, std::filesystem::path>
Filnavne(const Beskrivelse& format, const std::filesystem::path& valgt);

} // namespace bankfiler
