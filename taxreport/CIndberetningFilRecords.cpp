/*
 * Builds the lines of the report file, one method per record type, as fixed-width text. A record
 * method checks its values, reports problems through Fejl, and hands a finished body to Linje,
 * which puts the running number and type in front and appends the line to fil. A refused record
 * thus uses no number and leaves the file text untouched. Most of them read m_medarbejder, and
 * some m_extra, m_rapport or m_sektionsIdent, so these must be set before the call. Record 9999
 * carries its own running number and has to be written last.
 */
#include "taxreport/CIndberetningFil.h"

#include "data/CBeloebFormat.h"
#include "data/CSettings.h"
#include "data/Numre.h"
#include "data/Tekster.h"

#include "platform/Tekstfelt.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

using platform::CDateTime;
namespace text = platform::text;

namespace
{
bool IsZeroDate(const CDateTime& d)
{
    return d.GetOleDate() == 0.0;
}

/// "%Y%m%d", or "00000000" for no date. A four-digit year is written digit by digit: the
/// file has a date in nearly every record.
std::string Dato8(const CDateTime& d)
{
    if (IsZeroDate(d))
        return "00000000";
    // Years outside four digits take the general formatter, as the loop below fills exactly four
    // positions.
    const int aar = d.GetYear();
    if (aar < 1000 || aar > 9999)
        return d.Format("%Y%m%d");
    const int md = d.GetMonth();
    const int dag = d.GetDay();
    std::string s(8, '0');
    // Fills the year from its last digit backwards: 2024 puts 4, 2, 0, 2 into positions 3 to 0, so
    // 5 March 2024 becomes "20240305".
    for (int i = 3, a = aar; i >= 0; --i, a /= 10)
        s[static_cast<std::size_t>(i)] = static_cast<char>('0' + a % 10);
    s[4] = static_cast<char>('0' + md / 10);
    s[5] = static_cast<char>('0' + md % 10);
    s[6] = static_cast<char>('0' + dag / 10);
    s[7] = static_cast<char>('0' + dag % 10);
    return s;
}

// Checks length and digits only, not whether the number holds a real date.
bool IsTenDigits(const std::string& cpr)
{
    return cpr.size() == 10 && tekster::IsDigits(cpr);
}
} // namespace

// The field is one position wider than n, to make room for the sign placed after the digits: n =
// 16 asks for 17 positions. No value comes back when the number does not fit, and callers must
// then drop the record.
std::optional<std::string> CIndberetningFil::FormatTalfelt(double value, int n, int d)
{
    return text::Talfelt(value, static_cast<std::size_t>(std::max(n, 0)) + 1,
                         {.decimaler = d, .fortegn = text::Fortegn::Efter});
}

std::string CIndberetningFil::FormatLoebenummer(int value, int n)
{
    // As "%0*d": the sign first, zeros after it up to the width.
    char buffer[16];
    // An int of 32 bits needs at most 11 characters with its sign, so the buffer suffices and the
    // error code is not consulted.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    const bool negativ = value < 0;
    std::string cifre(buffer + (negativ ? 1 : 0), end);
    const std::size_t bredde = static_cast<std::size_t>(std::max(n, 0)) - (negativ ? 1 : 0);
    // The sign counts towards the width: -5 in width 4 gives "-005", and 42 in width 7 gives
    // "0000042". With n = 0 and a negative value the unsigned width has wrapped to a huge number,
    // which the test on n keeps out of the padding. A number longer than the width is not cut, so
    // callers must keep it within range.
    if (n > 0 && cifre.size() < bredde)
        cifre.insert(0, bredde - cifre.size(), '0');
    return negativ ? "-" + cifre : cifre;
}

// Without a value the number does not fit the field; WriteRecord2101 turns that into a message for
// the user.
std::optional<std::string> CIndberetningFil::FormatRegNr(const std::string& value)
{
    return numre::NummerIFelt(value, 4);
}

std::optional<std::string> CIndberetningFil::FormatKontoNr(const std::string& value)
{
    return numre::NummerIFelt(value, 10);
}

namespace
{
/// What the record's texts may not hold.
constexpr std::string_view kForbudte = "'\"<>&;";

/// A text field of record 8001, without the characters the record may not hold.
std::string Rent(const std::string& tekst, std::size_t bredde)
{
    return text::Tekstfelt(tekst, bredde, {.forbudte = kForbudte});
}
} // namespace

// Works byte by byte. The forbidden characters are all ASCII, so in UTF-8 text no part of a
// multi-byte letter can match one of them.
void CIndberetningFil::CleanTekst(std::string& tekst)
{
    std::string out;
    for (char c : tekst)
        if (kForbudte.find(c) == std::string_view::npos)
            out += c;
    tekst = out;
}

// The only place where m_recordNummer advances, so numbers follow the order of the lines without
// gaps. All checks must be done before the call, since nothing is taken back here. It returns true
// so that record methods can return its result as their own.
bool CIndberetningFil::Linje(std::string& fil, const std::string& type, const std::string& body)
{
    fil += FormatLoebenummer(m_recordNummer++, 7);
    fil += type;
    fil += body;
    fil += "\r\n";
    return true;
}

void CIndberetningFil::Fejl(const std::string& tekst)
{
    m_fejl.push_back(tekst);
}

// The employer number is a parameter because record 2101 names the company it was given, while the
// CPR number and name come from the current employee.
std::string CIndberetningFil::MedarbejderLinje(const std::string& seNr) const
{
    return numre::FormatSeNr(seNr) + " - " + numre::FormatCprNr(m_medarbejder.cpr_nr) +
           "  " + m_medarbejder.navn;
}

// m_bLet selects which pair of settings supplies the reporter's number and the flag for several
// companies, and also the closing letter of the record.
bool CIndberetningFil::WriteRecord1000(std::string& fil)
{
    const std::string& seNr = m_bLet ? m_settings->sLetSeNr : m_settings->sEindkomstSeNr;
    const bool flere =
        m_bLet ? m_settings->bLetFlereFirmaer : m_settings->bEindkomstFlereFirmaer;
    if (seNr.empty())
    {
        Fejl("Fejl: Indberetters SE-nr skal angives under Opsætning");
        return false;
    }
    if (seNr.size() != 8 || !tekster::IsDigits(seNr))
    {
        Fejl("Indberetters SE-nr skal bestå af otte cifre: " + seNr);
        return false;
    }
    // The reporter's own SE number stands in for the CVR number unless the company is found with a
    // CVR number of exactly eight digits.
    std::string cvr = seNr;
    CFirmaData firma;
    if (m_virksomheder.ReadBySeNr(seNr, &firma) && firma.cvr_nr.size() == 8 &&
        tekster::IsDigits(firma.cvr_nr))
        cvr = firma.cvr_nr;
    if (m_rapport.indberetHovedIdent.size() > 12)
    {
        Fejl("Hovedidentifikationen " + m_rapport.indberetHovedIdent + " er for lang.");
        return false;
    }
    std::string body = Dato8(m_rapport.datosend);
    // Six zeros replace a missing time, so date and time fill 14 positions either way and the
    // fields after them keep their places.
    body += IsZeroDate(m_rapport.datosend) ? std::string("000000")
                                           : m_rapport.datosend.Format("%H%M%S");
    body += seNr + cvr + (flere ? "02" : "01") + "000000";
    body += text::Tekstfelt("Mirvandtal", 20) + text::Tekstfelt("2025v1", 20);
    body += text::Tekstfelt(m_rapport.indberetHovedIdent, 12);
    body += "00012.0";
    body += "P";
    body += std::string(32, ' ');
    body += m_bLet ? "L" : "E";
    return Linje(fil, "1000", body);
}

bool CIndberetningFil::WriteRecord2001(std::string& fil, const std::string& seNr, bool afmeldt)
{
    if (seNr.size() != 8 || !tekster::IsDigits(seNr))
    {
        Fejl("SE-nummeret " + seNr + " skal bestå af otte cifre.");
        return false;
    }
    // The blank written when afmeldt is false holds the position of the "A", so the currency code
    // starts at the same place in both cases.
    return Linje(fil, "2001", std::string(16, ' ') + seNr + (afmeldt ? "A" : " ") + "DKK");
}

// Problems are gathered before the method gives up, so the user sees all faults in this record at
// once. The dates are adjusted rather than refused.
bool CIndberetningFil::WriteRecord2101(std::string& fil, const CFirmaData& firma,
                                       const CDateTime& kortDato, bool hovedkort, char mark)
{
    const CMedarbejderData& m = m_medarbejder;
    bool ok = true;
    if (!IsTenDigits(m.cpr_nr))
    {
        Fejl(MedarbejderLinje(firma.se_nr) + ": CPR-nummeret skal bestå af 10 cifre.");
        ok = false;
    }
    const auto regNr = FormatRegNr(m.reg_nr);
    const auto konto = FormatKontoNr(m.bankkonti);
    if (!regNr)
    {
        Fejl(MedarbejderLinje(firma.se_nr) + ": Reg.nr. \"" + text::ControlToBlank(m.reg_nr)
             + "\" må højst have 4 cifre.");
        ok = false;
    }
    if (!konto)
    {
        Fejl(MedarbejderLinje(firma.se_nr) + ": Kontonummeret \""
             + text::ControlToBlank(m.bankkonti) + "\" må højst have 10 cifre.");
        ok = false;
    }
    // Text without leading digits, including an empty code, reads as 0 and is written as "00000".
    // The range check also keeps the later conversion to int and the five-position field within
    // bounds.
    const long daKode = std::strtol(firma.da_kode.c_str(), nullptr, 10);
    if (daKode < 0 || daKode > 99999)
    {
        Fejl(firma.se_nr + ": DA-koden må højst have 5 cifre.");
        ok = false;
    }
    if (!ok)
        return false;

    // A missing date, or one in 1900 or earlier, is replaced and the employee is counted and
    // listed. This comes after the checks, so a refused record adds nothing to that list.
    CDateTime ansat = m.ansatdato;
    if (IsZeroDate(ansat) || ansat.GetYear() <= 1900)
    {
        ansat = FallbackDato();
        ++m_antalUdenAnsatdato;
        m_udenAnsatdatoTekst += "\n" + MedarbejderLinje(firma.se_nr);
    }
    // The card may not start before the employment: hired 1 March with a card from 15 January
    // gives 1 March. Only the dates are compared, so a time of day cannot trigger the change.
    CDateTime kort = IsZeroDate(kortDato) ? FallbackDato() : kortDato;
    if (kort.DateOnly() < ansat.DateOnly())
        kort = ansat;

    const std::string visning = numre::FormatCprNr(m.cpr_nr);
    std::string body = m.cpr_nr + "00000000" + text::Tekstfelt(visning, 15);
    body += Dato8(ansat) + Dato8(m.ophoerdato) + "00000";
    body += FormatLoebenummer(static_cast<int>(daKode), 5);
    body += *regNr + *konto;
    body += hovedkort ? "1" : "2";
    body += Dato8(kort);
    body += text::Tekstfelt(visning, 50);
    body += mark;
    return Linje(fil, "2101", body);
}

bool CIndberetningFil::WriteRecord3101(std::string& fil, const std::string& kode)
{
    std::string body = "I" + text::Tekstfelt(m_sektionsIdent, 16) + std::string(16, ' ');
    body += Dato8(m_rapport.start) + Dato8(m_rapport.slut);
    // The flag depends on the code alone: "0000" sets "N", other codes leave the position blank.
    body += kode == "0000" ? "N" : " ";
    // Sixteen zeros and a plus fill the same 17 positions as an amount from FormatTalfelt with n =
    // 16.
    body += text::Tekstfelt(kode, 4) + std::string(16, '0') + "+";
    return Linje(fil, "3101", body);
}

bool CIndberetningFil::WriteRecord4101(std::string& fil, const std::string& tidligereIdent)
{
    return Linje(fil, "4101",
                 text::Tekstfelt(m_sektionsIdent, 16) + text::Tekstfelt(tidligereIdent, 16) +
                     " J0000000000");
}

bool CIndberetningFil::WriteRecord5000(std::string& fil, const CLoenperiodeGruppe& g)
{
    std::string body = " " + text::Tekstfelt(m_sektionsIdent, 16) + std::string(16, ' ');
    body += Dato8(g.start) + Dato8(g.slut) + Dato8(g.disp) + " ";
    // Compares the pay date with the start of the period: paid 28 February for a period from 1
    // March gives "F", paid on 1 March or later gives "B".
    body += g.disp.DateOnly() < g.start.DateOnly() ? "F" : "B";
    body += "000" + text::Format("%.2d", g.indkomstType);
    return Linje(fil, "5000", body);
}

// As in record 2101, the checks all run before the method returns, so several messages can come
// from one call.
bool CIndberetningFil::WriteRecord6000(std::string& fil, const std::string& kode,
                                       int indkomstType)
{
    const CMedarbejderData& m = m_medarbejder;
    const std::string seNr = m.se_nr;
    bool ok = true;
    if (!IsTenDigits(m.cpr_nr))
    {
        Fejl(MedarbejderLinje(seNr) + ": CPR-nummeret skal bestå af 10 cifre.");
        ok = false;
    }
    // A country code that is not two characters long counts as "DK". Country and TIN are written
    // together or not at all: if the country is "DK" or the TIN is empty, both fields stay blank.
    std::string land = m.landkode.size() == 2 ? m.landkode : "DK";
    std::string tin = text::Trim(m_extra.tin);
    if (land == "DK" || tin.empty())
    {
        land = "  ";
        tin.clear();
    }
    if (text::Length(tin) > 27)
    {
        Fejl(MedarbejderLinje(seNr) + ": TIN må højst have 27 tegn.");
        ok = false;
    }
    // For income types 4 and 5 the P number is neither checked nor written; ten blanks hold its
    // place.
    const bool udenPnr = indkomstType == 4 || indkomstType == 5;
    if (!udenPnr && text::Length(m.prodenhedsnr) > 10)
    {
        Fejl(MedarbejderLinje(seNr) + ": P-nummeret må højst have 10 cifre.");
        ok = false;
    }
    if (!ok)
        return false;
    std::string body = "00000000";
    // An employee marked udland gets ten zeros here, but the CPR number must still have ten
    // digits, and its formatted form is written in the next field.
    body += m.udland ? std::string("0000000000") : m.cpr_nr;
    body += "00000000" + text::Tekstfelt(numre::FormatCprNr(m.cpr_nr), 15);
    body += text::Tekstfelt(tin, 27) + text::Tekstfelt(land, 2) + text::Tekstfelt(kode, 4);
    body += udenPnr ? std::string(10, ' ') : text::Tekstfelt(m.prodenhedsnr, 10);
    return Linje(fil, "6000", body);
}

// A zero amount gives no line and no message, so false does not by itself mean an error; the
// collected messages show the difference.
bool CIndberetningFil::WriteRecord6001(std::string& fil, int felt, double beloeb)
{
    if (beloeb == 0.0)
        return false;
    const auto tal = FormatTalfelt(beloeb, 16, 6);
    if (!tal)
    {
        Fejl(MedarbejderLinje(m_medarbejder.se_nr) +
             text::Format(": Beløbet %s i felt %d er for stort til feltet.",
                          CBeloebFormat().Format(beloeb).c_str(), felt));
        return false;
    }
    return Linje(fil, "6001", FormatLoebenummer(felt, 4) + *tal);
}

// An empty or non-numeric value is passed over without a message, while more than ten digits is
// reported. Shorter numbers are filled from the left: "1234" becomes "0000001234".
bool CIndberetningFil::WriteRecord6002(std::string& fil, int felt, const std::string& cifre)
{
    if (cifre.empty() || !tekster::IsDigits(cifre))
        return false;
    if (cifre.size() > 10)
    {
        Fejl(MedarbejderLinje(m_medarbejder.se_nr) +
             text::Format(": Nummeret i felt %d har mere end 10 cifre.", felt));
        return false;
    }
    return Linje(fil, "6002", FormatLoebenummer(felt, 4) + text::PadLeft(cifre, 10, '0'));
}

bool CIndberetningFil::WriteRecord6003(std::string& fil, int felt, bool saet)
{
    if (!saet)
        return false;
    return Linje(fil, "6003", FormatLoebenummer(felt, 4) + "X");
}

// An empty text still produces a line.
bool CIndberetningFil::WriteRecord6004(std::string& fil, int felt, const std::string& tekst)
{
    return Linje(fil, "6004", FormatLoebenummer(felt, 4) + text::Tekstfelt(tekst, 58));
}

// Unlike an amount in record 6001, a count of zero is written.
bool CIndberetningFil::WriteRecord6005(std::string& fil, int felt, double antal)
{
    const auto tal = FormatTalfelt(antal, 8, 2);
    if (!tal)
    {
        Fejl(MedarbejderLinje(m_medarbejder.se_nr) +
             text::Format(": Antallet %s i felt %d er for stort til feltet.",
                          CBeloebFormat().Format(antal).c_str(), felt));
        return false;
    }
    return Linje(fil, "6005", FormatLoebenummer(felt, 4) + *tal);
}

namespace
{
// Shared by the two holiday records. If either the amount or the days do not fit, there is no body
// at all, so a half-filled record cannot be written.
std::optional<std::string> FerieBody(int aar, double beloeb, double dage,
                                     const CDateTime& ophoer)
{
    const auto tal = CIndberetningFil::FormatTalfelt(beloeb, 16, 6);
    const auto antal = CIndberetningFil::FormatTalfelt(dage, 4, 2);
    if (!tal || !antal)
        return std::nullopt;
    return *tal + *antal + text::Format("%.4d", aar) + Dato8(ophoer);
}
} // namespace

// A year without exactly four digits is refused without a message; 9999 is accepted. The return
// value matters to WriteFeriepengeFunktionaer, which adds to its totals only after true.
bool CIndberetningFil::WriteRecordFerie(std::string& fil, const char* type, int aar,
                                        double beloeb, double dage)
{
    if (aar < 1000 || aar > 9999)
        return false;
    const auto body = FerieBody(aar, beloeb, dage, m_medarbejder.ophoerdato);
    if (!body)
    {
        Fejl(MedarbejderLinje(m_medarbejder.se_nr) + ": Feriepengene " +
             CBeloebFormat().Format(beloeb) + " (" + CBeloebFormat().Format(dage) +
             " dage) passer ikke i feltet.");
        return false;
    }
    return Linje(fil, type, *body);
}

// Differs from record 6202 only in the type. The two must keep the same signature, because
// WriteFeriepengeFunktionaer chooses between them through one member pointer type.
bool CIndberetningFil::WriteRecord6102(std::string& fil, int aar, double beloeb, double dage)
{
    return WriteRecordFerie(fil, "6102", aar, beloeb, dage);
}

bool CIndberetningFil::WriteRecord6202(std::string& fil, int aar, double beloeb, double dage)
{
    return WriteRecordFerie(fil, "6202", aar, beloeb, dage);
}

bool CIndberetningFil::WriteRecord8001(std::string& fil)
{
    // A reference, not a copy: the name cleaned at the end is changed in m_medarbejder itself and
    // is what later messages and records see.
    CMedarbejderData& m = m_medarbejder;
    // A missing or malformed country code becomes "DK" and then, like a real "DK", "X1".
    std::string land = m.landkode.size() == 2 ? m.landkode : "DK";
    if (land == "DK")
        land = "X1";
    // Joins the two address lines with a comma only when both have content; with an empty first
    // line the second is used alone.
    std::string adresse = text::Trim(m.adresse1);
    const std::string adresse2 = text::Trim(m.adresse2);
    if (adresse.empty())
        adresse = adresse2;
    else if (!adresse2.empty())
        adresse += ", " + adresse2;
    std::string postnr;
    std::string by;
    tekster::SplitPostnrBy(m.postnr_by, postnr, by);
    // The placeholder is nine characters long, which is just what the postcode field below holds.
    for (std::string* s : {&adresse, &postnr, &by})
        if (s->empty())
            *s = "EJ OPLYST";
    // Cleaned in the field, after the conversion: a cleaning before it would let a form the
    // code page lacks (＂, ﹤, ＆) come back as the character it took out.
    std::string body = Dato8(m.foedsel) + text::Format("%d", m.koen % 10);
    body += Rent(land, 2) + Rent(m.navn, 40);
    body += Rent(adresse, 40) + Rent(postnr, 9);
    body += Rent(by, 35);
    // The working record keeps the name without those characters.
    CleanTekst(m.navn);
    return Linje(fil, "8001", body);
}

bool CIndberetningFil::WriteRecord9999(std::string& fil)
{
    // Read before Linje advances the counter, so the body repeats the number at the start of the
    // same line: with 42 next, both show "0000042". If numbering began at 1, this is the number of
    // lines including this one.
    const int n = m_recordNummer;
    return Linje(fil, "9999", FormatLoebenummer(n, 7));
}
