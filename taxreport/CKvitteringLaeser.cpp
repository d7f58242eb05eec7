/*
 * Turns the bytes of a receipt file into display lines and OCR payment records, by fixed byte
 * offsets in records whose first four characters give the type. Laes rejects input that is too
 * large or holds a NUL byte, lets SplitLinjer cut it into lines and picks the kind of receipt from
 * the first line's type and length. The later lines go through Passer, which checks type and
 * length before the helpers read fields with Felt. Unknown record types are passed over in
 * silence, while known ones that are too short are counted in oversprungne. Nothing is kept
 * between calls.
 */
#include "taxreport/CKvitteringLaeser.h"

#include "data/CBeloebFormat.h"

#include "platform/Text.h"

namespace kvittering
{
namespace
{
namespace text = platform::text;

/// Field at offset and length, as UTF-8; the caller checked the line's length.
std::string Felt(std::string_view line, std::size_t offset, std::size_t length)
{
    // Cut first and converted after: the offsets count Windows-1252 bytes, and a letter such as ø
    // takes two bytes in UTF-8, so converting the whole line first would shift the fields behind
    // it. An offset beyond the end of the line makes substr throw.
    return text::FromCp1252(line.substr(offset, length));
}

// Groups eight digits in pairs, "12345678" to "12 34 56 78". Shorter text gives an empty string,
// and characters after the eighth are dropped.
std::string SeVisning(const std::string& se)
{
    if (se.size() < 8)
        return {};
    return se.substr(0, 2) + " " + se.substr(2, 2) + " " + se.substr(4, 2) + " " +
           se.substr(6, 2);
}

// Ten characters are grouped as "1234567890" to "12 34 56-7890"; text of another length comes back
// unchanged.
std::string CprVisning(const std::string& cpr)
{
    if (cpr.size() != 10)
        return cpr;
    return cpr.substr(0, 2) + " " + cpr.substr(2, 2) + " " + cpr.substr(4, 2) + "-" +
           cpr.substr(6);
}

/// The lines of offsets 4 to 61 shared by records "0001" and "0101".
void Hoved(std::string_view l, std::vector<std::string>& out)
{
    out.push_back("    Hovedindberetnings id: " + Felt(l, 4, 16));
    // The time stamp lies as year, month, day, hour, minute and second from offset 20, so
    // "20240305143000" is shown as "05/03 2024 kl. 14:30:00".
    out.push_back("    Kvittering for indberettet fil dannet " + Felt(l, 26, 2) + "/" +
                  Felt(l, 24, 2) + " " + Felt(l, 20, 4) + " kl. " + Felt(l, 28, 2) + ":" +
                  Felt(l, 30, 2) + ":" + Felt(l, 32, 2));
    out.push_back("    Indberetters SE-nummer: " + SeVisning(Felt(l, 34, 8)));
    out.push_back("    EDB-system: " + Felt(l, 42, 20));
}

// The sign is the byte right after the digits: 16 digits at offset 10 take their sign from offset
// 26. It is put in front as it stands, a plus included.
std::string Beloeb6(std::string_view l, std::size_t offset, std::size_t length)
{
    CBeloebFormat format;
    return Felt(l, offset + length, 1) + format.FormatImplied6(Felt(l, offset, length));
}

bool ErType(std::string_view l, const char* type)
{
    return l.substr(0, 4) == type;
}

/// True when the line is of the type; counts it as skipped when it is too short.
bool Passer(std::string_view l, const char* type, std::size_t minimum, int& oversprungne)
{
    // A line of another type is not counted, so a chain of Passer calls on the same line counts a
    // short one once, under its own type.
    if (!ErType(l, type))
        return false;
    if (l.size() < minimum)
    {
        ++oversprungne;
        return false;
    }
    return true;
}

// Records "0002" and "0003" share one layout, so the flag changes just the labels. The last field
// ends at byte 353, inside the 361 the caller demands.
void FejlEllerAdvis(std::string_view l, bool fejl, std::vector<std::string>& out)
{
    out.push_back(fejl ? "Fejl:" : "Advisering:");
    out.push_back("    Linienummer: " + Felt(l, 4, 7));
    out.push_back("    Feltnr: " + Felt(l, 11, 2));
    out.push_back("    Indberetningsid: " + Felt(l, 13, 16));
    out.push_back("    SE-nummer: " + SeVisning(Felt(l, 29, 8)));
    out.push_back(std::string(fejl ? "    Fejlnummer: " : "    Advis-nummer: ") + Felt(l, 37, 6));
    out.push_back(std::string(fejl ? "    Fejltekst: " : "    Advis-tekst: ") + Felt(l, 43, 300));
    out.push_back("    CPR-nr: " + CprVisning(Felt(l, 343, 10)));
}

void Tilsvar(std::string_view l, bool bLet, std::vector<std::string>& out)
{
    out.push_back("Beregnede tilsvar:");
    out.push_back("    Indberetnings-id: " + Felt(l, 4, 16));
    out.push_back("    Reference-id: " + Felt(l, 20, 16));
    out.push_back("    Tilsvarstype: " + Felt(l, 36, 30));
    if (l[66] == 'I')
        out.push_back("    Art: Indberetning");
    else if (l[66] == 'T')
        out.push_back("    Art: Tilbageførsel");
    out.push_back("    Tilsvarssum: " + Beloeb6(l, 67, 16));
    out.push_back("    Basismåned: " + Felt(l, 88, 2) + "-" + Felt(l, 84, 4));
    out.push_back("    Betalingsdato " + Felt(l, 96, 2) + "/" + Felt(l, 94, 2) + " " +
                  Felt(l, 90, 4));
    if (bLet)
    {
        out.push_back("    Regnr.: " + Felt(l, 98, 4));
        out.push_back("    Kontonr: " + Felt(l, 102, 10));
        out.push_back("    Betalingsmetode: " + Felt(l, 120, 34));
    }
}

OcrLinje Ocr(std::string_view l)
{
    CBeloebFormat format;
    OcrLinje ocr;
    ocr.kortart = Felt(l, 4, 2);
    ocr.betalingsident = Felt(l, 6, 15);
    ocr.kreditornr = Felt(l, 21, 8);
    const std::string sign = Felt(l, 42, 1);
    // A plus is dropped here, unlike in Beloeb6, so a positive amount starts with its digits;
    // another sign stays in front and survives into KopiBeloeb.
    ocr.beloeb = (sign == "+" ? std::string() : sign) + format.FormatImplied2(Felt(l, 29, 13));
    ocr.periode = Felt(l, 47, 2) + "-" + Felt(l, 43, 4);
    ocr.betalingsdato = Felt(l, 55, 2) + "/" + Felt(l, 53, 2) + " " + Felt(l, 49, 4);
    return ocr;
}
} // namespace

// Drops the points and keeps the rest, the sign included: "-1.234,50" becomes "-1234,50".
std::string OcrLinje::KopiBeloeb() const
{
    std::string out;
    for (char c : beloeb)
        if (c != '.')
            out += c;
    return out;
}

// The views point into the caller's bytes, so they are valid just as long as that buffer. An empty
// line in the middle is kept, but a final LF starts no extra line: "a\r\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string_view> SplitLinjer(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < bytes.size())
    {
        std::size_t end = bytes.find('\n', pos);
        // Worked out before end is replaced: npos + 1 would wrap to 0 and the loop would start
        // over for ever.
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        pos = next;
    }
    return lines;
}

Resultat Laes(std::string_view bytes, bool bLet)
{
    Resultat r;
    if (bytes.size() > kMaksStoerrelse)
    {
        r.fejl = "Filen er for stor til at være en kvittering fra LetLøn eller eIndkomst.";
        return r;
    }
    if (bytes.find('\0') != std::string_view::npos)
    {
        r.fejl = "Filen er ikke en tekstfil og kan ikke være en kvittering fra LetLøn eller "
                 "eIndkomst.";
        return r;
    }
    // From here laest is true even when the file turns out not to be a receipt; that outcome is
    // told by art staying -1.
    r.laest = true;
    const auto lines = SplitLinjer(bytes);
    const std::string_view first = lines.empty() ? std::string_view() : lines.front();
    // Offset 62 holds the status read below, hence at least 63 bytes. The length alone parts the
    // two kinds: 63 to 70 bytes give kind 0, 71 or more give kind 1.
    if (first.size() >= 63 && ErType(first, "0001"))
        r.art = first.size() >= 71 ? 1 : 0;
    // 87 bytes is where the last field read from this line ends, offset 81 plus 6.
    if (first.size() >= 87 && ErType(first, "0101"))
        r.art = 2;
    if (r.art == -1)
    {
        r.titel = "Kvittering ikke gyldig";
        r.overskrift = "Filen er ikke en kvittering fra LetLøn eller eIndkomst";
        r.linjer.push_back(r.overskrift);
        return r;
    }
    if (r.art != 2)
    {
        r.titel = r.art == 0 ? "Kvittering med evt. fejl og advis"
                             : "Kvittering for lønservicebureau med evt. fejl og advis";
        const char status = first[62];
        std::string besked;
        std::string statusLinje;
        if (status == 'A')
        {
            besked = "Indberetningen er afvist! Foretag en ny indberetning.";
            statusLinje = "    Status: Helt afvist fil";
        }
        else if (status == 'D')
        {
            besked = "Indberetningen er delvist afvist! Foretag en tilbageførsel og derefter "
                     "en ny indberetning.";
            statusLinje = "    Status: Delvis afvist fil";
        }
        else if (status == 'M')
        {
            besked = "Indberetningen er godkendt af Skat!";
            statusLinje = "    Status: Modtaget fil uden fejl";
        }
        // With another status letter besked and statusLinje stay empty: the heading is then just
        // "STATUS: " and no status line is added.
        r.overskrift = "STATUS: " + besked;
        r.linjer.push_back(r.overskrift);
        r.linjer.push_back("Indberetning:");
        Hoved(first, r.linjer);
        if (!statusLinje.empty())
            r.linjer.push_back(statusLinje);
        for (std::size_t i = 1; i < lines.size(); ++i)
        {
            const std::string_view l = lines[i];
            if (Passer(l, "0002", 361, r.oversprungne))
                FejlEllerAdvis(l, true, r.linjer);
            else if (Passer(l, "0003", 361, r.oversprungne))
                FejlEllerAdvis(l, false, r.linjer);
            else if (Passer(l, "0004", 12, r.oversprungne))
                r.linjer.push_back("Modtaget SE-nr: " + SeVisning(Felt(l, 4, 8)));
        }
        return r;
    }

    r.titel = "Kvittering med beløb fra LetLøn / eIndkomst";
    r.overskrift = "Indberetningskvittering + evt. OCR-linier til betaling";
    r.linjer.push_back("Indberetningskvittering:");
    Hoved(first, r.linjer);
    if (first[62] == '0')
        r.linjer.push_back("    Kreditafkortning: Nej");
    else if (first[62] == '1')
        r.linjer.push_back("    Kreditafkortning: Ja");
    if (bLet)
    {
        if (first[63] == '0')
            r.linjer.push_back("    Samlet opkrævning: Nej");
        else if (first[63] == '1')
            r.linjer.push_back("    Samlet opkrævning: Ja");
        r.linjer.push_back("LetLøn regnr.: " + Felt(first, 64, 4));
        r.linjer.push_back("LetLøn kontonr.: " + Felt(first, 68, 10));
        r.linjer.push_back("Antal medarbejdere i indberetningen: " + Felt(first, 81, 6));
    }
    // Records "0102" and "0103" become text lines in file order, while "0104" records go to r.ocr
    // and leave no text line.
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        const std::string_view l = lines[i];
        if (Passer(l, "0102", 44, r.oversprungne))
        {
            r.linjer.push_back("Summer for A-indkomst:");
            r.linjer.push_back("    Basismåned: " + Felt(l, 8, 2) + "-" + Felt(l, 4, 4));
            r.linjer.push_back("    Bidragspligtig A-indkomst: " + Beloeb6(l, 10, 16));
            r.linjer.push_back("    Bidragsfri A-indkomst: " + Beloeb6(l, 27, 16));
        }
        else if (Passer(l, "0103", 361, r.oversprungne))
            Tilsvar(l, bLet, r.linjer);
        else if (Passer(l, "0104", 56, r.oversprungne))
            r.ocr.push_back(Ocr(l));
    }
    return r;
}

} // namespace kvittering
