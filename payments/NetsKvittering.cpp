/*
 * Turns a fixed-width receipt into Danish text, one record at a time. The entry function at the
 * end cuts the bytes into lines, checks each prefix and wraps the line in a view that reads fields
 * by 1-based position. A dispatcher then picks the wording from the three-digit record type, with
 * helpers for the longer records and those that share a layout, and appends it to one growing
 * string. Nothing is kept between records except that string, so the text follows file order. A
 * single rejected line discards everything gathered so far.
 */
#include "payments/NetsKvittering.h"

#include "data/CBeloebFormat.h"
#include "platform/Text.h"

#include <cctype>
#include <vector>

namespace text = platform::text;

namespace
{

// Returned in place of the explanation, so a caller can tell failure from success only by the text
// itself.
constexpr const char* kUlaeselig =
    "Kvitteringen kan ikke læses, eller overholder ikke formatet. Er filen fra Nets?";

/// One receipt line with 1-based field access; fields past the end are shorter or empty.
class Linje
{
public:
    // Keeps a view and no copy: the bytes passed in must outlive this object.
    explicit Linje(std::string_view s) : m_s(s) {}

    // Both ends are inclusive and 1-based, so F(6, 7) is the two bytes at offsets 5 and 6. The cut
    // is made on the raw bytes before conversion, because a converted letter such as "ø" may take
    // more than one byte and would shift later positions. From must be at least 1.
    std::string F(std::size_t from, std::size_t to) const
    {
        // substr throws when its start lies beyond the end, so a field wholly past the line
        // returns early. One that is only partly there is shortened by substr itself.
        if (from > m_s.size())
            return {};
        return text::FromCp1252(m_s.substr(from - 1, to - from + 1));
    }

    // The zero character past the end matches none of the codes compared with it, so a short line
    // just loses the optional sentence. Pos must be at least 1.
    char At(std::size_t pos) const { return pos <= m_s.size() ? m_s[pos - 1] : '\0'; }

    // Reads the leading digits of a field: "000012" gives 12 and "12  " gives 12, while an empty
    // field or one that starts with a blank gives 0.
    long Tal(std::size_t from, std::size_t to) const
    {
        long v = 0;
        for (char c : F(from, to))
        {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                break;
            v = v * 10 + (c - '0');
        }
        return v;
    }

    /// An SE or CVR number in pairs ("12 34 56 78"); "" when shorter than 8.
    std::string Se(std::size_t from) const
    {
        // Length and Mid work on the converted text, so the check for 8 and the pairs are counted
        // there and not in the file's bytes.
        const std::string se = F(from, from + 7);
        if (text::Length(se) < 8)
            return {};
        return text::Mid(se, 0, 2) + " " + text::Mid(se, 2, 2) + " " + text::Mid(se, 4, 2) +
               " " + text::Mid(se, 6, 2);
    }

    // The field is stored as year, month, day with two digits each and is printed in the reverse
    // order: "240315" becomes "15/03-2024". The century is fixed at 20.
    std::string Dato(std::size_t from) const
    {
        const std::string d = F(from, from + 5);
        // The guard keeps substr from throwing on a cut-off date; the missing parts are then left
        // blank.
        const auto part = [&d](std::size_t i) { return i < d.size() ? d.substr(i, 2) : ""; };
        return part(4) + "/" + part(2) + "-20" + part(0);
    }

    // The field has no decimal sign, its last two digits are øre: "000000012345" is read as 12345
    // and formatted as 123.45. Reading stops at the first character that is not a digit, and an
    // empty field gives zero.
    std::string Beloeb(std::size_t from, std::size_t to) const
    {
        // Whole øre as a decimal number, so that long fields keep their value.
        double oere = 0.0;
        for (char c : F(from, to))
        {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                break;
            oere = oere * 10.0 + (c - '0');
        }
        CBeloebFormat format;
        return format.Format(oere * 0.01);
    }

    // Two digits choose the kind of transfer: 10 to 29 is pay, 90 is pension. Other values give an
    // empty string, so the caller can append the result without a test and no line appears.
    std::string Art(std::size_t from) const
    {
        const long art = Tal(from, from + 1);
        if (art >= 10 && art <= 29)
            return "Overførselsart: Løn\n";
        if (art == 90)
            return "Overførselsart: Pension\n";
        return {};
    }

private:
    std::string_view m_s;
};

// Prints a count parsed by the member of the same name. In Tal(l.Tal(38, 43)) the inner call reads
// "000012" as 12 and the outer one writes "12", which drops the leading zeros.
std::string Tal(long v)
{
    return std::to_string(v);
}

// Shared by the section start (300) and section end (399) records, which differ only in the
// heading passed in.
std::string Sektion(const Linje& l, const char* overskrift)
{
    std::string s = overskrift;
    const std::string kode = l.F(6, 7);
    // An unlisted code leaves the pointer null and the sentence out; the record is still accepted.
    const char* indhold = kode == "03"   ? "stopmeddelelse / slettemeddelelse"
                          : kode == "04" ? "meddelelse om ændring af dispositionsdato"
                          : kode == "07" ? "overførselskvittering"
                          : kode == "34" ? "meddelelse om dobbelt indlæsning"
                                         : nullptr;
    if (indhold)
        s += std::string("Sektionen indeholder ") + indhold + "\n";
    if (l.At(8) == '1')
        s += "Oprindelig modtager af listen: betalingsmodtager\n";
    else if (l.At(8) == '2')
        s += "Oprindelig modtager af listen: dataleverandør\n";
    return s + "\n";
}

std::string HurtigAlmindelig(char c)
{
    if (c == 'H')
        return "Hurtig overførsel\n";
    if (c == 'A')
        return "Almindelig overførsel\n";
    return {};
}

// A changed disposition date. The reason code in 6-7 selects the opening sentence and also decides
// whether the next bank date is shown.
std::string Type310(const Linje& l)
{
    std::string s = "Ændring af dispositionsdato:\n";
    const std::string grund = l.F(6, 7);
    if (grund == "01")
        s += "Nedenstående overførsler har på jeres foranledning fået ændret "
             "dispositionsdato.\n";
    else if (grund == "02")
        s += "Nedenstående overførsler er ikke gennemført på grund af manglende aftale eller "
             "overskridelse af maksimum.\n";
    else if (grund == "03")
        s += "Nedenstående overførsler har fået ændret dispositionsdato på grund af "
             "tilbageførsel.\n";
    else if (grund == "04")
        s += "Nedenstående overførsler har fået ændret dispositionsdato på grund af for sen "
             "aflevering/ikke bankdag.\n";
    s += "Betalingsafsenders CVR-nummer: " + l.Se(8) + "\n";
    // Account fields go through F and not Tal, so that their leading zeros stay visible.
    s += "Betalingsafsenders regnr.: " + l.F(16, 19) + "   konto: " + l.F(20, 29) + "\n";
    s += l.Art(30);
    s += "Overførslernes dispositionsdato: " + l.Dato(32) + "\n";
    s += "Antal records i sektionen: " + Tal(l.Tal(38, 43)) + "\n";
    s += "Totalt beløb i sektionen: " + l.Beloeb(44, 55) + "\n";
    s += "Overførslernes nye dispositionsdato: " + l.Dato(56) + "\n";
    s += HurtigAlmindelig(l.At(62));
    // Position 63 is read as a date only for reason 02, where the transfers were not carried out.
    if (grund == "02")
        s += "Næste bankdato: " + l.Dato(63) + "\n";
    return s + "\n";
}

// Positions 6-7 select one of four layouts, so the same position means different things in each
// branch. An unlisted subtype gives an empty string and adds nothing, yet the file is not rejected
// for it.
std::string Type350(const Linje& l)
{
    const std::string under = l.F(6, 7);
    std::string s;
    if (under == "01")
    {
        s = "Overførselsoplysninger:\n" + l.Art(8) + HurtigAlmindelig(l.At(10));
        s += "Bogføringsdato: " + l.Dato(11) + "\n";
        s += "Antal records i sektionen: " + Tal(l.Tal(17, 26)) + "\n";
        s += "Totalt beløb for overførte og godkendte records i sektionen: " +
             l.Beloeb(27, 38) + "\n";
        s += "Antal afviste records i sektionen: " + Tal(l.Tal(39, 48)) + "\n";
        s += "Totalt beløb for afviste records i sektionen: " + l.Beloeb(49, 60) + "\n";
        if (l.At(61) == '7')
            s += "Det er en tilbageførsel og beløbet vil blive krediteret afsenders konto\n";
        else if (l.At(61) == '8')
            s += "Beløbet er debiteret\n";
        // Ends with a blank line, as the other branches do, so that records stay apart in the
        // joined text.
        s += "Betalingsafsenders regnr.: " + l.F(62, 65) + "  konto: " + l.F(66, 75) + "\n\n";
    }
    else if (under == "02")
    {
        s = "Oplysning om maksimumbeløb:\n";
        const char c = l.At(10);
        if (c == '2')
            s += "Dispositionsforhold:  Limiteret. Betalingsafsenders pengeinstitut har angivet "
                 "et maksimumbeløb for overførsler pr. betalingsdag. Hvis overførslerne "
                 "overstiger maksimumbeløbet, så bliver overførslerne ikke gennemført.\n";
        else if (c == '3')
            s += "Dispositionsforhold:  Ulimiteret. Betalingsafsenders pengeinstitut "
                 "kontrollerer beløbet i eget system.\n";
        else if (c == '4')
            s += "Dispositionsforhold:  Limiteret. Betalingsafsenders pengeinstitut har angivet "
                 "et maksimumbeløb. Betalingerne bliver gennemført uanset overførslerne "
                 "overstiger maksimumbeløbet, men pengeinstituttet får meddelelse om "
                 "overskridelsen.\n";
        s += "Maksimumbeløb: " + l.Beloeb(11, 20) + "\n\n";
    }
    else if (under == "03")
    {
        s = "Anmærkningsoplysninger:\n";
        s += "Betalingsmodtagers regnr.: " + l.F(8, 11) + "  konto: " + l.F(12, 21) + "\n";
        s += l.Art(22);
        s += "Antal records i sektionen med den tilbageførte postering: " +
             Tal(l.Tal(24, 30)) + "\n";
        s += "Totalt beløb i sektionen med den tilbageførte postering: " + l.Beloeb(31, 42) +
             "\n";
        s += "Modtagers referencenummer: " + l.F(43, 55) + "\n";
        s += "Tilbageført beløb: " + l.Beloeb(56, 67) + "\n";
        if (l.At(68) == 'R')
            s += "Fejl i registreringsnummeret!\n";
        else if (l.At(68) == 'K')
            s += "Fejl i kontonummeret!\n";
        s += "\n";
    }
    else if (under == "04")
        s = "Anmærkning om informationsoplysninger:\nUnderstøttes ikke af Mirvandtal\n\n";
    return s;
}

/// The explanation of one record; false for a record type the receipt cannot hold.
bool Forklar(const Linje& l, const std::string& type, std::string& ud)
{
    if (type == "100")
        ud += "Leverance start:\nDataleverandørs (Nets) CVR-nummer: " + l.Se(26) +
              "\nLeverancens kørselsdato: " + l.Dato(34) + "\n\n";
    else if (type == "200")
    {
        // Starts a recipient block, which record 499 closes with its record count.
        ud += "Modtager af kvittering:\nModtagers CVR-nummer: " + l.Se(6) + "\n";
        // Four zeros as registration number mark a recipient without an account, which is then
        // named as the data supplier.
        if (l.F(14, 17) != "0000")
            ud += "Modtagers regnr.: " + l.F(14, 17) + "  konto: " + l.F(18, 27) + "\n\n";
        else
            ud += "Modtageren er dataleverandør\n\n";
    }
    else if (type == "210")
    {
        ud += "Modtagers adresse:\n" + l.F(6, 37) + "\n" + l.F(38, 69) + "\n";
        // The third address line is optional: a field of blanks trims to nothing and is skipped,
        // while the first two lines are always written.
        const std::string linje3 = text::TrimLeft(l.F(70, 101));
        if (!linje3.empty())
            ud += linje3 + "\n";
        ud += l.F(102, 105) + " " + l.F(106, 123) + "\n\n";
    }
    else if (type == "300")
        ud += Sektion(l, "Sektion start:\n");
    else if (type == "399")
        ud += Sektion(l, "Sektion slut:\n");
    else if (type == "310")
        ud += Type310(l);
    else if (type == "320")
    {
        const std::string under = l.F(6, 7);
        // Another subtype gets no heading, but its fields are still listed.
        ud += under == "01" ? "Stopmeddelelse:\n" : under == "03" ? "Slettemeddelelse:\n" : "";
        ud += "Betalingsafsenders CVR-nummer: " + l.Se(8) + "\n";
        ud += "Betalingsafsenders navn: " + l.F(16, 47) + "\n";
        ud += "Betalingsafsenders regnr.: " + l.F(48, 51) + "  konto: " + l.F(52, 61) + "\n";
        ud += l.Art(62);
        ud += "Overførslernes dispositionsdato: " + l.Dato(64) + "\n";
        ud += "Antal records i sektionen: " + Tal(l.Tal(70, 75)) + "\n";
        ud += "Totalt beløb i sektionen: " + l.Beloeb(76, 87) + "\n\n";
    }
    else if (type == "350")
        ud += Type350(l);
    else if (type == "370")
    {
        ud += "Dobbelt indlæsning:\nBetalingsafsenders CVR-nummer: " + l.Se(6) + "\n";
        ud += "Betalingsafsenders regnr.: " + l.F(14, 17) + "  konto: " + l.F(18, 27) + "\n";
        ud += "Dataleverandørs CVR-nummer: " + l.Se(28) + "\n";
        ud += "Leverancenummer - dannet af Nets: " + l.F(36, 45) + "\n";
        ud += "Sektionsnummer - dannet af Nets: " + l.F(46, 51) + "\n";
        ud += "Dispositionsdato for overførslerne: " + l.Dato(52) + "\n";
        ud += l.Art(58);
        ud += "Antal records i sektionen: " + Tal(l.Tal(60, 65)) + "\n";
        ud += "Totalt beløb i sektionen: " + l.Beloeb(66, 77) + "\n\n";
    }
    else if (type == "499")
        ud += "Modtager slut:\nDatamodtagers CVR-nummer: " + l.Se(6) +
              "\nAntal records til modtageren: " + Tal(l.Tal(17, 27)) + "\n\n";
    else if (type == "999")
        ud += "Leverance slut:\nDataleverandørs (Nets) CVR-nummer: " + l.Se(10) +
              "\nLeverancens kørselsdato: " + l.Dato(18);
    else
        return false;
    return true;
}

} // namespace

std::string ForklarNetsKvittering(std::string_view bytes)
{
    std::string ud;
    std::size_t pos = 0;
    while (pos < bytes.size())
    {
        // The last line may lack its newline; the end of the data then closes it, and pos passes
        // the size, which ends the loop. A final newline starts no extra empty line.
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view s = bytes.substr(pos, end - pos);
        pos = end + 1;
        // Removes the carriage return of a CRLF ending, so that it neither counts in the length
        // check nor ends up in the last field.
        if (!s.empty() && s.back() == '\r')
            s.remove_suffix(1);
        // At least 7 bytes are required, so the prefix, the type in 3-5 and the subtype in 6-7 can
        // be read without further checks. An empty line in the middle therefore rejects the whole
        // receipt. The prefix may be in either case.
        if (s.size() <= 6 || std::toupper(static_cast<unsigned char>(s[0])) != 'O' ||
            std::toupper(static_cast<unsigned char>(s[1])) != 'S')
            return kUlaeselig;
        const Linje linje(s);
        if (!Forklar(linje, std::string(s.substr(2, 3)), ud))
            return kUlaeselig;
    }
    // Empty when the input had no lines, or when its records were all of unlisted 350 subtypes.
    return ud.empty() ? kUlaeselig : ud;
}
