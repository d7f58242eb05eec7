/*
 * Turns pay rows into the bytes of pension files: one semicolon-separated format and five
 * fixed-width ones. Both writers take the same path for a row: pick the schemes that belong to the
 * format, skip the row when there are none, let FormatField make the amount and percent fields,
 * and append the text. kOrdninger ties the members of a scheme together, so selecting and summing
 * are loops over that table. The first row that cannot be written stops the whole file with a text
 * in fejl, and the output strings are handed over only after the last row.
 */
#include "payments/PensionsFiler.h"

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/Numre.h"
#include "data/Tekster.h"
#include "platform/Tekstfelt.h"
#include "platform/Text.h"
#include "print/PensionBeloeb.h"

#include <cmath>

namespace text = platform::text;
using platform::CDateTime;

namespace pension
{

namespace
{

// One scheme described by member pointers, so the same loop can read its amount, percentages,
// report format and company text from a row and set its flag in Ordninger.
struct Ordning
{
    double CMedarbejderData::*beloeb;
    double CMedarbejderData::*egenPct;
    double CMedarbejderData::*firmaPct;
    int CMedarbejderData::*format;
    std::string CMedarbejderData::*selskab;
    bool Ordninger::*valgt;
    /// The pension type of the scheme's transfers.
    int type;
};

// A scheme missing here would be neither selected by the two OrdningerMed functions nor summed by
// FormatField. The last number goes to GetPensionBeloeb and must belong to the scheme of its own
// entry, or the transfers of one scheme are taken from the amount of another.
const Ordning kOrdninger[] = {
    {&CMedarbejderData::kapitalpension, &CMedarbejderData::kapital_egen_pct,
     &CMedarbejderData::kapital_firma_pct, &CMedarbejderData::kapital_indberet_format,
     &CMedarbejderData::kapital_bank, &Ordninger::pensionsordning, 1},
    {&CMedarbejderData::amp, &CMedarbejderData::amp_egen_pct, &CMedarbejderData::amp_firma_pct,
     &CMedarbejderData::amp_indberet_format, &CMedarbejderData::amp_bank, &Ordninger::amp, 2},
    {&CMedarbejderData::pens, &CMedarbejderData::pens_egen_pct,
     &CMedarbejderData::pens_firma_pct, &CMedarbejderData::pens_indberet_format,
     &CMedarbejderData::pens_bank, &Ordninger::anden, 3},
};

/// A value in hundredths as digits ("%.2f" without its point), '0' in front to the width;
/// none when it does not fit. A negative value keeps its minus inside the field, also one
/// that rounds to 0 (as every signed field of the program writes it).
bool Hundrededele(double x, std::size_t width, std::string& out)
{
    // A sum that is 0 (-0, or -1e-14 of its parts' noise) is no negative value.
    std::string s = text::Format("%.2f", text::Negativ(x) ? x : std::fabs(x));
    // Rounding is left to "%.2f" before the point goes: 1234.5 becomes "1234.50", then "123450",
    // and at width 8 "00123450".
    std::erase(s, '.');
    // The minus takes up a character, so 8 characters reach up to 999999.99 but only down to
    // -99999.99.
    if (s.size() > width)
        return false;
    // The zeros go in front of a minus too: -12.50 at width 8 becomes "000-1250".
    out = std::string(width - s.size(), '0') + s;
    return true;
}

std::string Dato(const CDateTime& d)
{
    // OLE date 0 counts as no date and is written as eight zeros, which keeps the field's width.
    return d.GetOleDate() != 0 ? d.Format("%Y%m%d") : "00000000";
}

bool HarDato(const CDateTime& d)
{
    // Also asks IsValid, which Dato does not, so code that chooses between dates tests here first.
    return d.IsValid() && d.GetOleDate() != 0;
}

bool Inden(const CDateTime& d, const CMedarbejderData& m)
{
    // Both end days of the row's period count as inside. Only days are compared, so a time of day
    // cannot push the last day out.
    return HarDato(d) && !(d.DateOnly() < m.startdato.DateOnly())
           && !(m.slutdato.DateOnly() < d.DateOnly());
}

/// A PensionDanmark amount: leading zeros gone, a comma before the last two digits.
std::string DanmarkBeloeb(std::string felt)
{
    // Expects a padded field from Hundrededele: "00123450" ends as "1234,50" and "000-1250" as
    // "-12,50".
    tekster::StripLeadingZeros(felt);
    if (felt == "0")
        return felt;
    const bool minus = !felt.empty() && felt.front() == '-';
    std::string digits = minus ? felt.substr(1) : felt;
    // Three digits are needed to have one in front of the comma: "5" becomes "005" and then
    // "0,05".
    if (digits.size() < 3)
        digits = std::string(3 - digits.size(), '0') + digits;
    return (minus ? "-" : "") + digits.substr(0, digits.size() - 2) + ","
           + digits.substr(digits.size() - 2);
}

/// A field of the semicolon-separated file in its code page, with its separator.
std::string Csv(const std::string& tekst)
{
    return text::CsvFieldCp1252(tekst) + ";";
}

std::string Cp1252(const std::string& s)
{
    return text::ToCp1252(s).bytes;
}

} // namespace

std::string Felt5(const std::string& t)
{
    // The cut keeps the number of zeros below from going under 0: "123" becomes "00123" and
    // "1234567" becomes "12345".
    const std::string s = text::Length(t) > 5 ? text::Left(t, 5) : t;
    return std::string(5 - text::Length(s), '0') + s;
}

Ordninger OrdningerMedFormat(const CMedarbejderData& m, int format)
{
    Ordninger o;
    for (const Ordning& s : kOrdninger)
        o.*s.valgt = m.*s.format == format;
    return o;
}

Ordninger OrdningerMedTekst(const CMedarbejderData& m, const std::string& ord)
{
    Ordninger o;
    for (const Ordning& s : kOrdninger)
        o.*s.valgt = text::ToUpper(m.*s.selskab).find(text::ToUpper(ord)) != std::string::npos;
    return o;
}

bool FormatField(const CMedarbejderData& m, const Ordninger& valgt, Felter& felter,
                 std::string& fejl)
{
    // The chosen schemes are added into one set of fields. With 1000.00 in all, of which 200.00 is
    // transfers, beloeb becomes "00080000" and overfoert "00020000".
    double beloeb = 0;
    double overfoert = 0;
    double procent = 0;
    for (const Ordning& s : kOrdninger)
    {
        if (!(valgt.*s.valgt))
            continue;
        beloeb += m.*s.beloeb;
        overfoert += pension::GetPensionBeloeb(m, s.type);
        // A scheme without an amount must not add its rates to the percent of the others. Rates of
        // 4 and 8 on a scheme with an amount give "1200".
        if (m.*s.beloeb != 0)
            procent += m.*s.egenPct + m.*s.firmaPct;
    }
    if (!Hundrededele(beloeb - overfoert, 8, felter.beloeb)
        || !Hundrededele(overfoert, 8, felter.overfoert))
    {
        // Either field may be the one that did not fit, so the message shows the value furthest
        // from 0.
        const double stoerst = std::fabs(beloeb - overfoert) > std::fabs(overfoert)
                                   ? beloeb - overfoert
                                   : overfoert;
        fejl = text::Format("Pensionsbeløbet %s for %s %s er for stort til filen (højst "
                            "999.999,99 kr.).",
                            CBeloebFormat().Format(stoerst).c_str(),
                            numre::FormatCprNr(m.cpr_nr).c_str(), m.navn.c_str());
        return false;
    }
    if (!Hundrededele(procent, 4, felter.procent))
    {
        fejl = text::Format("Pensionsprocenten %s for %s %s er for stor til filen (højst "
                            "99,99 %%).",
                            CBeloebFormat().Format(procent).c_str(),
                            numre::FormatCprNr(m.cpr_nr).c_str(), m.navn.c_str());
        return false;
    }
    return true;
}

bool PensionDanmarkFil(const std::vector<CMedarbejderData>& rows, const std::string& ovkode,
                       std::string& fil, std::string& fejl, std::size_t* antal)
{
    // After a refusal this holds the number of lines made before the refused row, while fil is
    // unchanged.
    if (antal != nullptr)
        *antal = 0;
    std::string out = Cp1252("\"CPR\";\"Navn\";\"Startdato\";\"Slutdato\";\"Beløb\";\"Ekstra\";"
                             "\"Procent\";\"Kode\";\"Fleksjob\"\r\n");
    // The code is cut to 5 characters before its zeros are stripped, so "00123" and "123" both end
    // as "123".
    std::string kode = Felt5(ovkode);
    tekster::StripLeadingZeros(kode);
    for (const CMedarbejderData& m : rows)
    {
        const Ordninger valgt = OrdningerMedFormat(m, 1);
        if (!valgt.Nogen())
            continue;
        Felter f;
        if (!FormatField(m, valgt, f, fejl))
            return false;
        out += Csv(m.cpr_nr) + Csv(m.navn) + Csv(Dato(m.startdato)) + Csv(Dato(m.slutdato))
               + Csv(DanmarkBeloeb(f.beloeb)) + Csv(DanmarkBeloeb(f.overfoert))
               + Csv(DanmarkBeloeb(f.procent)) + Csv(kode) + "\"\"\r\n";
        if (antal != nullptr)
            ++*antal;
    }
    fil = std::move(out);
    return true;
}

double Loengrundlag(const CMedarbejderData& m, const std::vector<CTillaegFradragData>& linjer)
{
    double base = m.ferie_lon - m.dagpenge + m.feriepenge + m.sh;
    // Code 1 lines are taken out when bPens is false, code 2 lines when it is true; other lines
    // leave the base alone. From 30000, a code 1 line of 1000 without bPens and a code 2 line of
    // 500 with it give 28500. Each total is rounded before it is subtracted.
    for (const CTillaegFradragData& l : linjer)
        if ((l.kode == 1 && !l.bPens) || (l.kode == 2 && l.bPens))
            base -= RoundBeloeb(l.total);
    return base;
}

bool FastBreddeFil(Format format, const std::vector<Raekke>& rows, const std::string& seNr,
                   const std::string& kundenr, const std::string& ovkode,
                   const CDateTime& dannet, FastBreddeFiler& filer, std::string& fejl)
{
    // What sets the formats' records apart. ident must be 5 characters, because the fields have no
    // separators and are found by position alone.
    struct Skrivning
    {
        const char* ident;
        bool startdatoSomPeriode;
        bool lang; // fields 15 and 16
        const char* supplement;
    };
    const Skrivning w = [&]() -> Skrivning
    {
        switch (format)
        {
        case Format::Danica: return {"DAN01", true, true, "+SUP"};
        case Format::Nordea: return {"NOR01", true, true, "+SUP"};
        case Format::Hts: return {"HTS01", false, false, "+SUP"};
        case Format::Skandia: return {"SKA01", false, false, "+SUP"};
        case Format::IndustriensPension: return {"IP 01", false, false, "+EPB"};
        }
        return {"", false, false, ""};
    }();
    // Every field of a record in the file's code page at its width; the record is never
    // converted as a whole.
    const text::Feltform nuller{.fyld = '0', .hoejre = true};
    std::string kunde = text::Tekstfelt(kundenr, 5, nuller);
    // These two formats carry a fixed number here, whatever kundenr holds.
    if (format == Format::Danica || format == Format::IndustriensPension)
        kunde = format == Format::Danica ? "00000" : "99999";
    const std::string aftale =
        format == Format::Danica ? "     " : text::Tekstfelt(ovkode, 5, nuller);
    // Checked once before the loop: the number goes unpadded into each record, where another
    // length would shift the fields after it.
    if (seNr.size() != 8 || !tekster::IsDigits(seNr))
    {
        fejl = text::Format("SE-nummeret %s har ikke 8 cifre.", seNr.c_str());
        return false;
    }

    // Collected in locals, so a refusal at a later row leaves the two files in filer as they were;
    // only filer.antal has changed by then.
    std::string fil;
    std::string frivillig;
    filer.antal = 0;
    for (const Raekke& r : rows)
    {
        const CMedarbejderData& m = *r.m;
        Ordninger valgt;
        switch (format)
        {
        case Format::Danica: valgt = OrdningerMedFormat(m, 2); break;
        case Format::Nordea: valgt = OrdningerMedFormat(m, 4); break;
        case Format::Hts: valgt = OrdningerMedTekst(m, "HTS"); break;
        case Format::Skandia: valgt = OrdningerMedTekst(m, "SKANDIA"); break;
        case Format::IndustriensPension: valgt = OrdningerMedFormat(m, 3); break;
        }
        if (!valgt.Nogen())
            continue;
        const std::string hvem =
            numre::FormatCprNr(m.cpr_nr) + " " + m.navn;
        // Reached only by rows that belong in the file, so a bad number on a skipped row does not
        // stop it.
        if (m.cpr_nr.size() != 10 || !tekster::IsDigits(m.cpr_nr))
        {
            fejl = "CPR-nummeret for " + hvem + " har ikke 10 cifre.";
            return false;
        }
        Felter f;
        if (!FormatField(m, valgt, f, fejl))
            return false;
        // Looks at the finished fields rather than the values, so a negative value written as
        // "-000" is refused as well.
        if (f.beloeb.find('-') != std::string::npos || f.overfoert.find('-') != std::string::npos)
        {
            fejl = "Pensionsbeløbet for " + hvem + " er negativt og kan ikke indberettes.";
            return false;
        }

        std::string dato = "00000000";
        std::string kode;
        if (format == Format::Danica)
        {
            // An end date counts here wherever it lies, also outside the row's period, unlike in
            // the other formats. Without one the hiring date is used, and 19000101 when that is
            // not set either.
            if (HarDato(m.ophoerdato))
            {
                dato = Dato(m.ophoerdato);
                kode = "01";
            }
            else
            {
                dato = HarDato(m.ansatdato) ? Dato(m.ansatdato) : "19000101";
                kode = "00";
            }
        }
        else if (format == Format::Nordea)
        {
            kode = "  ";
            if (Inden(m.ansatdato, m))
            {
                dato = Dato(m.ansatdato);
                kode = "00";
            }
            // Tested last so that it wins when both dates fall in the period. With neither, the
            // code stays blank and the date all zeros.
            if (Inden(m.ophoerdato, m))
            {
                dato = Dato(m.ophoerdato);
                kode = "01";
            }
        }
        else if (Inden(m.ophoerdato, m))
        {
            dato = Dato(m.ophoerdato);
        }

        const std::string navn = text::Tekstfelt(m.navn, 34);
        const std::string cpr = text::Tekstfelt(m.cpr_nr, 10);
        std::string grundlag;
        if (w.lang)
        {
            const double loen = Loengrundlag(m, r.linjer);
            std::string s;
            if (!Hundrededele(loen, 12, s))
            {
                fejl = "Lønnen til pensionsgrundlaget for " + hvem + " (" +
                       CBeloebFormat().Format(loen) + ") har mere end 12 cifre.";
                return false;
            }
            // Two characters of code and 12 of pay base: "00" and 28500.00 give "00000002850000".
            grundlag = kode + s;
        }
        // foer and efter are shared by both records of a row. foer is 5+5+8+8+10+34+8+8 = 86
        // characters, so the amount starts at the same place in each line.
        const std::string foer = std::string(w.ident) + kunde + dannet.Format("%Y%m%d") + seNr
                                 + cpr + navn + Dato(m.startdato) + Dato(m.slutdato);
        const std::string efter = Dato(w.startdatoSomPeriode ? m.startdato : m.slutdato) + aftale
                                  + dato + grundlag + "\r\n";
        fil += foer + f.beloeb + "+OBL" + f.procent + efter;
        ++filer.antal;
        // The "+OBL" record is written even when its amount is 0, this one only when there are
        // transfers. Its percent is "0000", as the first record already carries the percent, and
        // the row is still counted once.
        if (f.overfoert != "00000000")
        {
            const std::string sup = foer + f.overfoert + w.supplement + "0000" + efter;
            (format == Format::IndustriensPension ? frivillig : fil) += sup;
        }
    }
    filer.fil = std::move(fil);
    filer.frivillig = std::move(frivillig);
    return true;
}

} // namespace pension
