/*
 * Supplies the rules for setting up an import format: what each value kind lets the user choose,
 * which JA and NEJ texts exist, and how formats and their fields are added or removed. Indstilling
 * builds on importfil::Klasse, so the choices offered follow the way the value is later read. The
 * list positions and texts convert both ways through JaPosition, JaTekst and their NEJ
 * counterparts. Nothing is saved here; changes stay in the objects the caller passes in.
 */
#include "payentry/CImportFormatRegler.h"

#include "data/Firmaliste.h"
#include "data/Numre.h"
#include "payentry/CImportFil.h"

#include "platform/Text.h"

#include <algorithm>
#include <initializer_list>

namespace importformat
{

namespace
{

bool In(int kind, std::initializer_list<int> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

std::string Hjaelp(int kind)
{
    // The case numbers are value kinds, that is, positions in kNavne; a kind without a fixed set
    // of values gets no help text.
    switch (kind)
    {
    case 33:
        return "Mulige værdier:\n0 = Ingen afdeling\nAfdelings indeks i dropdown under Stamdata   "
               "eller   Afdelingens navn";
    case 34:
        return "Mulige værdier:\n0 = Ingen personalegruppe\nPersonalegruppens indeks i dropdown "
               "under Stamdata   eller   Personalegruppens navn";
    case 35:
        return "Mulige værdier:\n1   eller   Måned\n2   eller   14 dage\n3   eller   Uge\n4   "
               "eller   Løsarbejder";
    case 36:
        return "Mulige værdier:\n1   eller   Fastlønnet\n2   eller   Timelønnet\n3   eller   "
               "Akkordlønnet";
    case 38: return "Mulige værdier:\n1   eller   HTML\n2   eller   ren tekst";
    case 41: return "Mulige værdier:\nACF\nFerieKonto\nFeriekort";
    case 46:
    case 56:
    case 61:
        return "Mulige værdier:\n0   eller   Intet\n1   eller   PensionDanmark\n2   eller   "
               "Danica\n3   eller   Industriens\n4   eller   Nordea";
    default: return {};
    }
}

int Position(std::string& tekst, const std::vector<std::string>& valg)
{
    // Positions 0, 2 and 3 by their exact texts; anything else is the middle entry.
    for (int i : {0, 2, 3})
        if (tekst == valg[static_cast<std::size_t>(i)])
            return i;
    // The caller's text is overwritten so that it agrees with the position returned. The
    // comparison is exact: "x" is not "X" and becomes "JA" or "NEJ".
    tekst = valg[1];
    return 1;
}

} // namespace

FeltIndstilling Indstilling(int kind, const platform::CDateTime& idag)
{
    FeltIndstilling v;
    v.hjaelp = Hjaelp(kind);
    // Listed by kind because it cuts across the classes: 6 and 8 are texts, the others amounts.
    v.summer = In(kind, {6, 8, 19, 20, 22, 23, 32});
    switch (importfil::Klasse(kind))
    {
    case ImportKlasse::Dato:
        v.mode = 0;
        v.overskrifter[0] = "Datoformat";
        // Shows the given day in each format, in the index order ParseDato uses: 5 March 2024
        // appears as 050324 first and 05032024 second.
        for (const std::string& format : importfil::DatoFormater())
            v.formater.push_back(idag.Format(format.c_str()));
        break;
    case ImportKlasse::Type:
        v.mode = 1;
        v.overskrifter = {"Værdi for Tillæg før skat", "Værdi for Fradrag før skat",
                          "Værdi for Tillæg efter skat", "Værdi for Fradrag efter skat"};
        v.typeFelter = true;
        break;
    case ImportKlasse::Beloeb:
        v.mode = 2;
        v.overskrifter[0] = "Format for beløb";
        v.formater = importfil::BeloebFormater();
        break;
    case ImportKlasse::JaNej:
        v.mode = 3;
        v.overskrifter[0] = "Værdi for JA";
        v.overskrifter[1] = "Værdi for NEJ";
        v.jaNej = true;
        break;
    default: break;
    }
    return v;
}

std::string FeltLinje(int nr, int kind)
{
    return platform::text::Format("%d %s", nr, importfil::VaerdiNavn(kind).c_str());
}

const std::vector<std::string>& JaValg()
{
    // Position relies on this order, with the fallback at 1, and importfil::ErJa compares with the
    // exact text "Standardværdi".
    static const std::vector<std::string> valg = {"1", "JA", "X", "Standardværdi"};
    return valg;
}

const std::vector<std::string>& NejValg()
{
    static const std::vector<std::string> valg = {"0", "NEJ", "X", "Standardværdi"};
    return valg;
}

int JaPosition(std::string& ja)
{
    return Position(ja, JaValg());
}

int NejPosition(std::string& nej)
{
    return Position(nej, NejValg());
}

std::string JaTekst(int position)
{
    // A position outside the list, such as -1, gives the same fallback as Position.
    return position >= 0 && position < 4 ? JaValg()[static_cast<std::size_t>(position)] : "JA";
}

std::string NejTekst(int position)
{
    return position >= 0 && position < 4 ? NejValg()[static_cast<std::size_t>(position)]
                                         : "NEJ";
}

int NytNummer(const CSettingsListe<CImportLoenSettings>& formater)
{
    // Takes the lowest free number, so gaps are reused: with 1, 2 and 4 taken the result is 3.
    int nr = 1;
    while (std::any_of(formater.begin(), formater.end(),
                       [nr](const auto& f) { return f->iFormatNr == nr; }))
        ++nr;
    return nr;
}

std::size_t NytFormat(CSettingsListe<CImportLoenSettings>& formater)
{
    auto format = std::make_unique<CImportLoenSettings>();
    format->iFormatNr = NytNummer(formater);
    format->sFormatNavn = kNytNavn;
    formater.push_back(std::move(format));
    return formater.size() - 1;
}

bool SetFieldCount(CImportLoenSettings& format, int antal)
{
    if (antal < 0 || static_cast<std::size_t>(antal) == format.felter.size())
        return false;
    // Only shrinks, dropping fields from the end. Growing with resize would add null pointers,
    // which importfil dereferences, so the loop below creates real fields: from 3 to 5 it adds
    // two.
    format.felter.resize(std::min(format.felter.size(), static_cast<std::size_t>(antal)));
    while (format.felter.size() < static_cast<std::size_t>(antal))
        format.felter.push_back(std::make_unique<CImportLoenFeltSettings>());
    return true;
}

std::vector<std::pair<std::string, std::string>> Firmaer(CLoenDatabase* db)
{
    std::vector<std::pair<std::string, std::string>> firmaer;
    // A list that could not be read looks the same to the caller as one without firms. The first
    // text of a pair is the unformatted number.
    for (const FirmaNavn& firma : LaesFirmaliste(db).value_or(std::vector<FirmaNavn>()))
        firmaer.emplace_back(firma.seNr, numre::FormatSeNr(firma.seNr) + "  " + firma.navn);
    return firmaer;
}

} // namespace importformat
