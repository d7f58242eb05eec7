/*
 * Turns the text of a pay-data import file into rows of raw field texts, then converts single
 * fields into keys, texts, dates, amounts, type codes and yes/no numbers. LaesFil hands the bytes
 * to LaesTekst, which decodes them, cuts lines and has Opdel split each one by the format's
 * separator and enclosures. The value readers later find a field with Felt, fetch its text with
 * Slot and convert it by Klasse and the field's own settings. Slot i belongs to format.felter[i],
 * so rows must be converted with the same field list they were read with.
 */
#include "payentry/CImportFil.h"

#include "data/CImportLoenSettings.h"
#include "data/CBeloebFormat.h"
#include "data/Tekster.h"

#include "platform/FileIo.h"
#include "platform/TekstFil.h"
#include "platform/Text.h"

#include <cstdlib>

using platform::CDateTime;
using platform::text::Format;

namespace importfil
{

namespace
{

// The index is the value kind a field stores in iVaerdi, and Klasse, ErLinjeFelt and the format
// rules test these numbers directly. An entry inserted or moved here shifts the meaning of the
// kinds after it; too few entries leave null pointers that VaerdiNavne would turn into strings.
const char* const kNavne[kAntalVaerdier] = {
    "SE-nr",
    "CPR-nr",
    "Medarbejdernummer",
    "Lønperiodens startdato",
    "Lønperiodens slutdato",
    "Lønperiodens dispositionsdato",
    "Tillæg/fradrag: opslagskode",
    "Tillæg/fradrag: type",
    "Tillæg/fradrag: tekst",
    "Tillæg/fradrag: antal",
    "Tillæg/fradrag: sats",
    "Tillæg/fradrag: beløb",
    "Tillæg/fradrag: feriepenge af beløb",
    "Tillæg/fradrag: SH af beløb",
    "Tillæg/fradrag: pension af beløb",
    "Tillæg/fradrag: AMB af beløb",
    "Tillæg/fradrag: fritvalgsopsp. af beløb",
    "Tillæg/fradrag: beløb er sygedagpenge",
    "Tillæg/fradrag: antal indgår i ATP-timer",
    "Kørte kilometer",
    "ATP-timer",
    "Besked på lønafregning",
    "Fast løn",
    "Antal timer (alm. timeløn)",
    "Navn",
    "Adresse 1",
    "Adresse 2",
    "Postnr og by",
    "E-mail",
    "Telefon",
    "Regnr til lønoverførsel",
    "Kontonummer til lønoverførsel",
    "B-indkomst",
    "Afdeling",
    "Personalegruppe",
    "Aflønningsperiode",
    "Aflønningsform",
    "Stilling",
    "Mail-format",
    "Foreslå sidste arbejdsdag som dispositionsdag",
    "Bagudlønnet",
    "Feriepenge-ordning",
    "Vis ferieregnskab på lønafregning",
    "Ansættelsesdato",
    "Ophørsdato",
    "AM-Pension, pensionsselskab",
    "AM-Pension, indberetningsformat",
    "AM-Pension, vis pensionsselskab på lønafregning",
    "AM-Pension, egen procent",
    "AM-Pension, firma procent",
    "Dagpenge, antal godtgørelser i perioden",
    "Dagpenge, antal godtgørelser til dato",
    "Dagpenge i perioden",
    "Dagpenge, tekst på lønafregning",
    "Sygedagpenge",
    "Pensionsordning, pensionsselskab",
    "Pensionsordning, indberetningsformat",
    "Pensionsordning, vis pensionsselskab på lønafregning",
    "Pensionsordning, egen procent",
    "Pensionsordning, firma procent",
    "Anden pension, pensionsselskab",
    "Anden pension, indberetningsformat",
    "Anden pension, vis pensionsselskab på lønafregning",
    "Anden pension, egen procent",
    "Anden pension, firma procent",
    "Anden pension, reg.nr.",
    "Anden pension, konto.nr.",
    "Anden pension, eget beløb",
    "Anden pension, firma beløb",
    "Pensionsordning, reg.nr.",
    "Pensionsordning, konto.nr.",
    "Pensionsordning, eget beløb",
    "Pensionsordning, firma beløb",
    "AM-Pension, reg.nr.",
    "AM-Pension, konto.nr.",
    "AM-Pension, eget beløb",
    "AM-Pension, firma beløb",
    "Forhøjet trækprocent",
    "Antal månedsfradrag",
    "Antal 14 dages fradrag",
    "Antal ugefradrag",
    "Antal dagfradrag",
};

// Where day, month and year stand in a date text of each format, and its least length.
struct DatoLayout
{
    int minLaengde;
    int dag, maaned, aar, aarLaengde;
};
// Same order as DatoFormater, as one index selects from both. Separators are skipped without being
// looked at: the row for "%d/%m %y" equals the one for "%d-%m-%y", because both have the month at
// 3 and the year at 6.
constexpr DatoLayout kDatoLayout[10] = {
    {6, 0, 2, 4, 2},  {8, 0, 2, 4, 4},  {8, 0, 3, 6, 2},  {10, 0, 3, 6, 4}, {8, 0, 3, 6, 2},
    {10, 0, 3, 6, 4}, {8, 0, 3, 6, 2},  {10, 0, 3, 6, 4}, {8, 0, 3, 6, 2},  {10, 0, 3, 6, 4},
};

constexpr double kBeloebGraense = 1000000.0;

bool In(int kind, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (k == kind)
            return true;
    return false;
}

// Finds the settings of the field that carries the kind and leaves its slot number in index; null
// and -1 when the format has none. Negative kinds are turned away first, because FindFelt(-1)
// would return the first skipped field.
const CImportLoenFeltSettings* Felt(const CImportLoenSettings& format, int kind, int& index)
{
    index = kind < 0 ? -1 : FindFelt(format, kind);
    return index < 0 ? nullptr : format.felter[static_cast<std::size_t>(index)].get();
}

const std::string& Slot(const ImportLinie& linje, int index)
{
    static const std::string kTom;
    return index >= 0 && static_cast<std::size_t>(index) < linje.felter.size()
               ? linje.felter[static_cast<std::size_t>(index)]
               : kTom;
}

} // namespace

const std::vector<std::string>& VaerdiNavne()
{
    // Built once, on first use. The extra entry in front puts kind k at index k + 1, so kind 0 is
    // navne[1] and kind -1 is navne[0].
    static const std::vector<std::string> navne = [] {
        std::vector<std::string> v = {"Ingen værdi / Spring over"};
        v.insert(v.end(), std::begin(kNavne), std::end(kNavne));
        return v;
    }();
    return navne;
}

const std::string& VaerdiNavn(int kind)
{
    const auto& navne = VaerdiNavne();
    return kind >= 0 && kind < kAntalVaerdier ? navne[static_cast<std::size_t>(kind) + 1]
                                              : navne[0];
}

bool ErLinjeFelt(int kind)
{
    // Kind 2, the employee number, falls outside both the key pair and the range 3 to 18, so the
    // answer for it is false.
    return kind == 0 || kind == 1 || (kind >= 3 && kind <= 18);
}

// The lists hold positions in kNavne and the last return takes the rest, so a valid kind missing
// from them is read as an amount. Kinds 9 to 11 and 48, for example, stand in no list and become
// Beloeb.
ImportKlasse Klasse(int kind)
{
    if (kind < 0 || kind >= kAntalVaerdier)
        return ImportKlasse::Ingen;
    if (kind <= 1)
        return ImportKlasse::Noegle;
    if (In(kind, {3, 4, 5, 43, 44}))
        return ImportKlasse::Dato;
    if (kind == 7)
        return ImportKlasse::Type;
    if (In(kind, {12, 13, 14, 15, 16, 17, 18, 39, 40, 42, 47, 57, 62}))
        return ImportKlasse::JaNej;
    if (In(kind, {38, 65, 66, 69, 70, 73, 74}))
        return ImportKlasse::TrimmetTekst;
    if (In(kind, {2, 6, 8, 21, 24, 25, 26, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 41, 45, 46,
                  53, 55, 56, 60, 61}))
        return ImportKlasse::Tekst;
    return ImportKlasse::Beloeb;
}

const std::vector<std::string>& DatoFormater()
{
    static const std::vector<std::string> formater = {
        "%d%m%y",   "%d%m%Y",   "%d-%m-%y", "%d-%m-%Y", "%d/%m/%y",
        "%d/%m/%Y", "%d.%m.%y", "%d.%m.%Y", "%d/%m %y", "%d/%m %Y"};
    return formater;
}

const std::vector<std::string>& BeloebFormater()
{
    static const std::vector<std::string> formater = {"1234,56", "1.234,56", "1234.56"};
    return formater;
}

namespace
{
/// A line split by the format: the byte range of each field that began, and what kept a
/// short line short.
struct Opdeling
{
    // Half-open byte range in the line. Equal start and slut mean a field that began but is empty;
    // start npos means it never began.
    struct Felt
    {
        std::size_t start = 0;
        std::size_t slut = 0;
    };
    std::vector<Felt> felter;
    /// Fields found: the counter + 1.
    int antal = 1;
    /// The first enclosed field whose opening character never came where text stood, -1
    /// when none.
    int utilsluttet = -1;
    /// The enclosed field whose closing character never came, -1 when none.
    int aaben = -1;
};

/// Scans the line once, field by field, with each field's enclosure; in bytes, as the
/// separators and enclosing characters are ASCII and no other character holds such a
/// byte: a letter with combining marks can never move a field, and a mark after a
/// separator stays in the field it begins.
Opdeling Opdel(const std::string& line, const CImportLoenSettings& format)
{
    Opdeling o;
    const char separator = format.bKomma ? ',' : ';';
    const int n = static_cast<int>(format.felter.size());
    // A field that never begins keeps a start past the line.
    o.felter.resize(static_cast<std::size_t>(n), {std::string::npos, std::string::npos});
    // Start waits for the field's first byte or opening character, Inde is within its text, and
    // Efter is between a closing character and the next separator.
    enum class State
    {
        Start,
        Inde,
        Efter
    } state = State::Start;
    int i = 0;
    const auto begynd = [&](std::size_t pos) {
        if (i < n)
            o.felter[static_cast<std::size_t>(i)] = {pos, line.size()};
    };
    for (std::size_t pos = 0; pos < line.size(); ++pos)
    {
        const char c = line[pos];
        const int omslut = i < n ? format.felter[static_cast<std::size_t>(i)]->iOmslut : 0;
        const char tegn = omslut == 1 ? '"' : omslut == 2 ? '\'' : '\0';
        if (state == State::Start)
        {
            // Past the last field of the format no enclosure is known, so only separators are
            // counted. A line with extra fields thus gets an antal above n, which LaesTekst
            // accepts.
            if (i >= n)
            {
                if (c == separator)
                    ++i;
                continue;
            }
            if (tegn == '\0')
            {
                // The same byte goes on to the Inde test below, since it may itself be the
                // separator. In a;;b the second ';' both begins and ends the empty field at 2.
                begynd(pos);
                state = State::Inde;
            }
            else
            {
                // An enclosed field begins after its opening character; everything before
                // it, separators included, is passed over.
                if (c == tegn)
                {
                    begynd(pos + 1);
                    state = State::Inde;
                }
                else if (c != ' ' && c != '\t' && o.utilsluttet < 0)
                    o.utilsluttet = i;
                // The opening character must not reach the Inde test, where it would at once be
                // taken for the closing one.
                continue;
            }
        }
        if (state == State::Inde)
        {
            if (tegn == '\0' ? c == separator : c == tegn)
            {
                if (i < n)
                    o.felter[static_cast<std::size_t>(i)].slut = pos;
                if (tegn == '\0')
                {
                    ++i;
                    state = State::Start;
                }
                else
                {
                    state = State::Efter;
                }
            }
            continue;
        }
        if (c == separator)
        {
            ++i;
            state = State::Start;
        }
    }
    if (state == State::Inde && i < n && format.felter[static_cast<std::size_t>(i)]->iOmslut != 0)
        o.aaben = i;
    // i counts the separators that ended a field, so the field being read is added. In the line a;
    // the second field never began, yet antal is 2.
    o.antal = i + 1;
    return o;
}

/// The enclosing characters of a field, as a plural ("anførselstegn (\")") or as one.
std::string Omslutning(int omslut, bool et)
{
    if (omslut == 2)
        return et ? "en apostrof (')" : "apostroffer (')";
    return et ? "et anførselstegn (\")" : "anførselstegn (\")";
}

std::string FeltNavn(const CImportLoenSettings& format, int felt)
{
    const int kind = format.felter[static_cast<std::size_t>(felt)]->iVaerdi;
    return kind < 0 ? Format("Felt %d", felt + 1)
                    : Format("Felt %d (\"%s\")", felt + 1, VaerdiNavn(kind).c_str());
}

/// The text of field f; empty when it never began.
std::string Tekst(const Opdeling& o, const std::string& line, std::size_t f)
{
    if (f >= o.felter.size() || o.felter[f].start == std::string::npos)
        return {};
    return line.substr(o.felter[f].start, o.felter[f].slut - o.felter[f].start);
}

/// Why a line has fewer fields than the format.
std::string FaerreFelter(const Opdeling& o, const CImportLoenSettings& format, int linjeNr)
{
    if (o.utilsluttet >= 0)
        return Format("Linie %d: %s står ikke mellem %s, som import-formatet angiver, så "
                      "linien har færre felter end formatet. Ret filen, eller vælg \"Ingen "
                      "omslutningstegn\" for feltet i import-formatet.",
                      linjeNr, FeltNavn(format, o.utilsluttet).c_str(),
                      Omslutning(format.felter[static_cast<std::size_t>(o.utilsluttet)]->iOmslut,
                                 false)
                          .c_str());
    if (o.aaben >= 0)
        return Format("Linie %d: %s åbnes med %s, men lukkes ikke, så linien har færre felter "
                      "end formatet.",
                      linjeNr, FeltNavn(format, o.aaben).c_str(),
                      Omslutning(format.felter[static_cast<std::size_t>(o.aaben)]->iOmslut, true)
                          .c_str());
    return Format("Linie %d har færre felter end angivet i import-formatet.", linjeNr);
}
} // namespace

int SplitLine(const std::string& line, const CImportLoenSettings& format, int wanted,
              std::size_t& start, std::size_t& end)
{
    // The whole line is split whatever wanted is, as a field's place depends on the enclosures
    // before it. An index outside the format still gets the count.
    const Opdeling o = Opdel(line, format);
    start = std::string::npos;
    end = line.size();
    if (wanted >= 0 && static_cast<std::size_t>(wanted) < o.felter.size())
    {
        start = o.felter[static_cast<std::size_t>(wanted)].start;
        end = o.felter[static_cast<std::size_t>(wanted)].slut;
    }
    return o.antal;
}

std::string FieldText(const std::string& line, const CImportLoenSettings& format, int wanted)
{
    return wanted < 0 ? std::string() : Tekst(Opdel(line, format), line,
                                              static_cast<std::size_t>(wanted));
}

bool LaesTekst(const std::string& bytes, const CImportLoenSettings& format,
               std::vector<ImportLinie>& linjer, std::string& fejl)
{
    // The caller gets the whole file or nothing: the list is emptied here and again at the first
    // short line. The message in fejl is written only on failure, so an old text in it survives a
    // successful read.
    linjer.clear();
    const std::size_t n = format.felter.size();
    // Each character keeps its meaning: a file in UTF-8 (as editors save today) as such,
    // others from the format's code page (DOS or Windows-1252).
    const std::string tekst = platform::text::LaesTekstFil(
        bytes, format.bAnsi ? platform::text::TegnTabel::Windows1252
                            : platform::text::TegnTabel::Dos);
    int linjeNr = 0;
    std::size_t pos = 0;
    while (pos < tekst.size())
    {
        std::size_t slut = tekst.find('\n', pos);
        if (slut == std::string::npos)
            slut = tekst.size();
        std::string linje = tekst.substr(pos, slut - pos);
        pos = slut + 1;
        ++linjeNr;
        if (!linje.empty() && linje.back() == '\r')
            linje.pop_back();
        if (linje.empty())
            continue;
        const Opdeling o = Opdel(linje, format);
        if (static_cast<std::size_t>(o.antal) < n)
        {
            linjer.clear();
            fejl = FaerreFelter(o, format, linjeNr);
            return false;
        }
        ImportLinie parsed;
        parsed.linjeNr = linjeNr;
        parsed.felter.resize(n + 2);
        // Skipped fields keep an empty slot, so that slot numbers still match format.felter.
        for (std::size_t f = 0; f < n; ++f)
            if (format.felter[f]->iVaerdi != -1)
                parsed.felter[f] = Tekst(o, linje, f);
        linjer.push_back(std::move(parsed));
    }
    return true;
}

bool LaesFil(const std::string& path, const CImportLoenSettings& format,
             std::vector<ImportLinie>& linjer, std::string& fejl)
{
    const auto bytes = platform::file::ReadAll(path);
    if (!bytes)
    {
        linjer.clear();
        fejl = "Filen kunne ikke indlæses. Findes den?";
        return false;
    }
    return LaesTekst(*bytes, format, linjer, fejl);
}

int FindFelt(const CImportLoenSettings& format, int kind)
{
    // When two fields carry the same kind, the first one wins and the value readers never see the
    // later one.
    for (std::size_t i = 0; i < format.felter.size(); ++i)
        if (format.felter[i]->iVaerdi == kind)
            return static_cast<int>(i);
    return -1;
}

std::string TekstVaerdi(const ImportLinie& linje, const CImportLoenSettings& format, int kind)
{
    int index = -1;
    if (Felt(format, kind, index) == nullptr)
        return {};
    std::string value = Slot(linje, index);
    switch (Klasse(kind))
    {
    case ImportKlasse::Noegle: tekster::RemoveNonDigits(value); break;
    case ImportKlasse::Tekst:
        // A text to store holds each letter with its marks as one code point where one
        // exists, as the column's length counts code points; the employee number and the
        // lookup code are matched as they stand.
        if (kind != 2 && kind != 6)
            value = platform::text::Composed(value);
        break;
    case ImportKlasse::TrimmetTekst:
        value = platform::text::Composed(platform::text::Trim(value));
        break;
    default: break;
    }
    return value;
}

CDateTime ParseDato(const std::string& text, int datoFormat)
{
    if (datoFormat < 0 || datoFormat > 9)
        return CDateTime();
    const DatoLayout& l = kDatoLayout[datoFormat];
    // Longer text is accepted and what follows the year is ignored, so "05-03-2024 10:15" still
    // reads in format 3. Blank text ends here with the default date.
    if (static_cast<int>(platform::text::Length(text)) < l.minLaengde)
        return CDateTime();
    const auto part = [&text](int pos, int len) {
        // atoi gives 0 for a part that does not begin with a number, so letters are not caught
        // here but left for SetDate to judge.
        return std::atoi(platform::text::Mid(text, static_cast<std::size_t>(pos),
                                             static_cast<std::size_t>(len))
                             .c_str());
    };
    int aar = part(l.aar, l.aarLaengde);
    // Two-digit years are placed in the 2000s: 24 becomes 2024 and 99 becomes 2099.
    if (l.aarLaengde == 2)
        aar += 2000;
    CDateTime dato;
    if (!dato.SetDate(aar, part(l.maaned, 2), part(l.dag, 2)))
        return CDateTime::Invalid();
    return dato;
}

CDateTime DatoVaerdi(const ImportLinie& linje, const CImportLoenSettings& format, int kind)
{
    int index = -1;
    const CImportLoenFeltSettings* felt = Felt(format, kind, index);
    if (felt == nullptr || Klasse(kind) != ImportKlasse::Dato)
        return CDateTime();
    return ParseDato(Slot(linje, index), felt->iFormat);
}

double ParseBeloeb(const std::string& text, int beloebFormat)
{
    // A Danish amount the file check takes reads as that check reads it ("4 300" is 4300).
    if (beloebFormat == 1)
        if (const auto beloeb = CBeloebFormat().TryParse(text))
            return *beloeb;
    // Formats 0 and 2 come here, and format 1 only when TryParse refused the text. The loop brings
    // it to a '.' as decimal point: 1234,56 becomes 1234.56, format 1 also loses its thousands
    // points, and format 2 passes unchanged.
    std::string s;
    for (char c : text)
    {
        if (beloebFormat == 1 && c == '.')
            continue;
        s += beloebFormat != 2 && c == ',' ? '.' : c;
    }
    return CBeloebFormat().SafeAtof(s);
}

bool ErBeloeb(const std::string& text, int beloebFormat)
{
    if (beloebFormat == 1)
        return CBeloebFormat().TryParse(text).has_value();
    // A plain number: an optional '-', digits and one decimal point of the format.
    const std::string s = platform::text::Trim(text);
    const char punktum = beloebFormat == 2 ? '.' : ',';
    std::size_t i = s.empty() || s[0] != '-' ? 0 : 1;
    std::size_t cifre = 0;
    bool punktumSet = false;
    for (; i < s.size(); ++i)
    {
        if (s[i] >= '0' && s[i] <= '9')
            ++cifre;
        else if (s[i] == punktum && !punktumSet)
            punktumSet = true;
        else
            return false;
    }
    // Blank text passes, but text without a digit does not: "-" or the decimal point alone leaves
    // cifre at 0.
    return s.empty() || cifre > 0;
}

std::size_t Decimaler(const std::string& text, int beloebFormat)
{
    // Format 1 puts '.' between thousands: the decimals follow the last decimal point.
    const std::string s = platform::text::Trim(text);
    // In format 1 the text 1.234,50 has its comma at position 5 of 8 characters, which gives 2.
    // Written zeros count, and text without a decimal point gives 0.
    const std::size_t punktum = s.rfind(beloebFormat == 2 ? '.' : ',');
    return punktum == std::string::npos ? 0 : s.size() - punktum - 1;
}

std::optional<double> RaatBeloeb(const ImportLinie& linje, const CImportLoenSettings& format,
                                 int kind)
{
    int index = -1;
    const CImportLoenFeltSettings* felt = Felt(format, kind, index);
    if (felt == nullptr)
        return std::nullopt;
    // No limit is applied, so a caller can tell an amount that TalVaerdi turns into 0 from a real
    // 0.
    return ParseBeloeb(Slot(linje, index), felt->iFormat);
}

bool ErJa(const std::string& value, const std::string& ja, const std::string& nej)
{
    using platform::text::EqualsNoCase;
    // The JA text is tried first, so it wins when both texts are the same, such as X.
    if (EqualsNoCase(value, ja))
        return true;
    if (EqualsNoCase(value, nej))
        return false;
    // A value matching neither text means yes, unless NEJ alone is "Standardværdi". With the texts
    // JA and NEJ the value abc gives true; with JA and Standardværdi it gives false.
    return !(nej == "Standardværdi" && ja != "Standardværdi");
}

int TypeVaerdi(const std::string& value, const CImportLoenFeltSettings& felt)
{
    using platform::text::EqualsNoCase;
    // The field's first text is never compared; 1 is what remains when nothing matches. The tests
    // do not exclude each other, so if two of the texts are equal the later one sets the code.
    int kode = 1;
    if (EqualsNoCase(value, felt.sTekst2))
        kode = 2;
    if (EqualsNoCase(value, felt.sTekst3))
        kode = 3;
    if (EqualsNoCase(value, felt.sTekst4))
        kode = 4;
    return kode;
}

double TalVaerdi(const ImportLinie& linje, CImportLoenSettings& format, int kind)
{
    int index = -1;
    if (Felt(format, kind, index) == nullptr)
        return 0.0;
    CImportLoenFeltSettings& felt = *format.felter[static_cast<std::size_t>(index)];
    const std::string& slot = Slot(linje, index);
    switch (Klasse(kind))
    {
    case ImportKlasse::Type: return TypeVaerdi(slot, felt);
    case ImportKlasse::JaNej:
        // Filled in before the comparison, as an empty text would match an empty slot. The texts
        // stay in the caller's format, which is why it is not const.
        if (felt.sTekst1.empty())
            felt.sTekst1 = "JA";
        if (felt.sTekst2.empty())
            felt.sTekst2 = "NEJ";
        return ErJa(slot, felt.sTekst1, felt.sTekst2) ? 1.0 : 0.0;
    case ImportKlasse::Beloeb:
    {
        const double value = ParseBeloeb(slot, felt.iFormat);
        return value < -kBeloebGraense || value > kBeloebGraense ? 0.0 : value;
    }
    default: return 0.0;
    }
}

} // namespace importfil
