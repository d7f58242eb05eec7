/*
 * Turns voucher lines into delimited text and writes them to the file named in the format
 * settings. WriteFile filters the lines and calls FormatLine for each one it keeps. FormatLine
 * builds the line field by field: FieldText picks the raw value, FormatAmount renders amounts,
 * then the value is converted, enclosed and joined. Nothing is written until every line has been
 * formatted, so a refused line leaves the file as it was. The class keeps no state between calls.
 */
#include "bookkeeping/CBogfEksportFormat.h"

#include "data/FilBesked.h"
#include "data/SkriveFejl.h"
#include "data/CBeloebFormat.h"

#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Tekstfelt.h"
#include "platform/Text.h"

#include <algorithm>

using platform::text::Format;

namespace
{
// Numbered from 0 in the same order as the names in GetVaerdiNavne, since FindVaerdi returns a
// position in that list and FieldText switches on it. Inserting or moving an entry in just one of
// the two makes fields export the wrong value.
enum Vaerdi
{
    kBetegnelse,
    kKontonummer,
    kDato,
    kMarkering,
    kBeloeb,
    kBeloebMinus,
    kKredit,
    kKreditMinus,
    kDebet,
    kSeNr,
    kFirmanavn,
    kAfdelingsnavn
};

void Fejl(const std::string& text)
{
    platform::ui::Message(text, platform::ui::Buttons::Ok, platform::ui::Icon::Error, "Fejl");
}

// Amounts are stored without regard to side, and line.debit decides the sign or the zero. A credit
// line of 100 gives 100 for kBeloeb, -100 for kBeloebMinus, 100 for kKredit, -100 for kKreditMinus
// and 0 for kDebet.
std::string FieldText(const CBogfEksportFeltSettings& felt, const CBogfLinie& line,
                      const CBogfEksportFormat::Kontekst& k)
{
    const double a = line.amount;
    switch (felt.iVaerdi)
    {
    case kBetegnelse:
        return platform::text::Trim(line.label);
    case kKontonummer:
        return line.account;
    case kDato:
        // The fallback equals the first entry of GetDatoFormater, which SetFieldValue also gives a
        // new date field.
        return k.dato.Format(felt.sDatoFormat.empty() ? "%d%m%y" : felt.sDatoFormat.c_str());
    case kMarkering:
        return line.debit ? felt.sDebetTekst : felt.sKreditTekst;
    case kBeloeb:
        return CBogfEksportFormat::FormatAmount(felt, a);
    case kBeloebMinus:
        return CBogfEksportFormat::FormatAmount(felt, line.debit ? a : -a);
    case kKredit:
        return CBogfEksportFormat::FormatAmount(felt, line.debit ? 0.0 : a);
    case kKreditMinus:
        return CBogfEksportFormat::FormatAmount(felt, line.debit ? 0.0 : -a);
    case kDebet:
        return CBogfEksportFormat::FormatAmount(felt, line.debit ? a : 0.0);
    case kSeNr:
        return k.seNr;
    case kFirmanavn:
        return k.firmanavn;
    case kAfdelingsnavn:
        return k.afdelingsnavn;
    // Any other value, such as -1, marks a constant field: its own text is repeated on every line.
    default:
        return felt.sTekst;
    }
}
} // namespace

// The position in this list is the value number kept in iVaerdi. The static list is built once, so
// the returned reference stays valid.
const std::vector<std::string>& CBogfEksportFormat::GetVaerdiNavne()
{
    static const std::vector<std::string> navne = {
        "<Betegnelse/Kontonavn>",
        "<Kontonummer>",
        "<Dato>",
        "<Kredit-Debet markering>",
        "<Beløb (kredit/debet)>",
        "<Beløb (kredit som minusbeløb/debet)>",
        "<Kreditbeløb>",
        "<Kreditbeløb som minusbeløb>",
        "<Debetbeløb>",
        "<SE-nr>",
        "<Firmanavn>",
        "<Afdelingsnavn>"};
    return navne;
}

const std::vector<std::string>& CBogfEksportFormat::GetDatoFormater()
{
    static const std::vector<std::string> formater = {
        "%d%m%y",   "%d%m%Y",   "%d-%m-%y",  "%d-%m-%Y",  "%d/%m/%y",   "%d/%m/%Y",
        "%d.%m.%y", "%d.%m.%Y", "%d/%m %y", "%d/%m %Y", "%d. %b %Y", "%d. %B %Y"};
    return formater;
}

int CBogfEksportFormat::FindVaerdi(const std::string& name)
{
    const auto& navne = GetVaerdiNavne();
    for (std::size_t i = 0; i < navne.size(); ++i)
        if (platform::text::EqualsNoCase(navne[i], name))
            return static_cast<int>(i);
    return -1;
}

// Assigning 0.0 to an amount that equals 0.0 drops the sign of a negative zero, because -0.0 ==
// 0.0. The string checks further down catch small negative amounts that only become zero when
// shown with two decimals.
std::string CBogfEksportFormat::FormatAmount(const CBogfEksportFeltSettings& felt, double amount)
{
    // Never "-0,00".
    if (amount == 0.0)
        amount = 0.0;
    switch (felt.iTalFormat)
    {
    case 0:
    {
        // Written without thousands separators, so 41527 becomes "41527,00". In a comma-separated
        // format that decimal comma makes FormatLine refuse the field unless it is enclosed.
        std::string s = Format("%.2f", RoundBeloeb(amount));
        std::replace(s.begin(), s.end(), '.', ',');
        return s == "-0,00" ? "0,00" : s;
    }
    case 1:
    {
        const std::string s = Format("%.2f", RoundBeloeb(amount));
        return s == "-0.00" ? "0.00" : s;
    }
    case 2:
        return CBeloebFormat().Format(amount);
    default:
        // An unknown number format leaves the field empty, but its separator is still written.
        return {};
    }
}

// Fields are written in the order of format.felter, and the first field that cannot be written
// unambiguously stops the line. The pointers in felter must not be null, as they are dereferenced
// unchecked.
bool CBogfEksportFormat::FormatLine(const CBogfEksportSettings& format, const CBogfLinie& line,
                                    const Kontekst& kontekst, std::string& out,
                                    std::string& error)
{
    const char separator = format.bKomma ? ',' : ';';
    std::string text;
    for (std::size_t i = 0; i < format.felter.size(); ++i)
    {
        const CBogfEksportFeltSettings& felt = *format.felter[i];
        // One line a post: a line end inside a name would split it. In the file's code page
        // before it is enclosed, so that a quote it writes as an ASCII one is doubled too.
        std::string value = platform::text::Felttekst(
            FieldText(felt, line, kontekst),
            {.tabel = format.bAnsi ? platform::text::TegnTabel::Windows1252
                                   : platform::text::TegnTabel::Dos});
        const char omslut = felt.iOmslut == 1 ? '"' : felt.iOmslut == 2 ? '\'' : '\0';
        if (omslut)
        {
            // An enclosing character inside the value is doubled, so the field stays whole.
            std::string doubled;
            // With a double quote as enclosing character, A "B" is written as "A ""B""".
            for (char c : value)
            {
                doubled += c;
                if (c == omslut)
                    doubled += c;
            }
            value = std::string(1, omslut) + doubled + omslut;
        }
        else if (const std::size_t tegn = value.find_first_of(std::string{separator, '"'});
                 tegn != std::string::npos)
        {
            // A reader of the file would split the field at the separator, or take a quote
            // for the start or end of an enclosed field.
            const auto& navne = GetVaerdiNavne();
            // Constant fields have no name in the list, so the message identifies them by number
            // alone.
            const std::string navn =
                felt.iVaerdi >= 0 && static_cast<std::size_t>(felt.iVaerdi) < navne.size()
                    ? " " + navne[static_cast<std::size_t>(felt.iVaerdi)]
                    : std::string();
            const std::string hvad = value[tegn] == '"' ? std::string("et anførselstegn (\")")
                                                        : Format("feltseparatoren (%c)", separator);
            error = Format("Linien \"%s\" kan ikke eksporteres, da felt %d%s indeholder %s. "
                           "Vælg et omslutningstegn for feltet.",
                           line.label.c_str(), static_cast<int>(i + 1), navn.c_str(),
                           hvad.c_str());
            return false;
        }
        if (i > 0)
            text += separator;
        text += value;
    }
    // Set only on success; a refused line leaves the caller's out untouched.
    out = std::move(text);
    return true;
}

CBogfLinie CBogfEksportFormat::SampleLine(const std::vector<CBogfLinie>& lines)
{
    for (const CBogfLinie& l : lines)
        if (!l.debit && l.amount != 0.0)
            return l;
    for (const CBogfLinie& l : lines)
        if (l.amount != 0.0)
            return l;
    // With no amounts at all, an invented credit line still gives the sample something to show.
    CBogfLinie sample;
    sample.label = "A-skat";
    sample.account = "765123";
    sample.debit = false;
    sample.amount = 41527.0;
    return sample;
}

bool CBogfEksportFormat::WriteFile(const CBogfEksportSettings& format,
                                   const std::vector<CBogfLinie>& lines,
                                   const std::vector<platform::CDateTime>& dates,
                                   const Kontekst& kontekst, bool append)
{
    if (format.sFil.empty())
    {
        Fejl("Der er ikke angivet noget filnavn!\nAngiv hvilken fil, der skal eksporteres til.");
        return false;
    }
    if (format.felter.empty())
    {
        Fejl("Filen kan ikke dannes, da der ikke er angivet nogen felter, der skal "
             "eksporteres.\nDefiner hvilke felter, der skal eksporteres.");
        return false;
    }
    std::string bytes;
    if (append)
    {
        // The old content is read first because the file is later written whole, old and new lines
        // together. If reading fails, the export stops instead of replacing the file with the new
        // lines alone.
        const auto old = platform::file::ReadAll(format.sFil);
        if (!old)
        {
            Fejl("Der opstod en fejl ved dannelse af filen!");
            return false;
        }
        bytes = *old;
    }
    std::size_t antal = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const CBogfLinie& line = lines[i];
        // Skipped lines still advance i, so dates must run parallel to the unfiltered lines.
        if (line.amount == 0.0 || (!format.bAlleBeloeb && line.account.empty()))
            continue;
        // A fresh copy for each line, so a line beyond the end of dates falls back to the caller's
        // date and not to the previous line's.
        Kontekst k = kontekst;
        if (i < dates.size())
            k.dato = dates[i];
        std::string out;
        std::string error;
        if (!FormatLine(format, line, k, out, error))
        {
            Fejl(error);
            return false;
        }
        bytes += out + "\r\n";
        ++antal;
    }
    // Only new lines are counted, so an append that adds nothing ends here, whatever the file
    // already holds.
    if (!FandtNoget(antal, format.bAlleBeloeb ? "Der er ingen beløb at eksportere."
                                              : "Der er ingen beløb med konto at eksportere."))
        return false;
    // SkrivFil hands back an error text on failure and nothing on success.
    if (const auto fejl = skrivefejl::SkrivFil(format.sFil, bytes,
                                               "Der opstod en fejl ved dannelse af filen!"))
    {
        Fejl(*fejl);
        return false;
    }
    platform::ui::Message("Filen er dannet!", platform::ui::Buttons::Ok,
                          platform::ui::Icon::Information, "Succes");
    return true;
}
