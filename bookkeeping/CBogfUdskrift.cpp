/*
 * Builds the voucher's wording and pages in two stages. MakeData gathers what is to be shown into
 * a plain Data, and Skriv lays that Data out on whatever CUdskrift it is given; GemPdf is the
 * caller that supplies a PDF writer. HeaderText and DepartmentNames turn the selection into Danish
 * phrases, with singular or plural wording by the number of departments. A missing company travels
 * as a flag in Data and comes back as false from Skriv.
 */
#include "bookkeeping/CBogfUdskrift.h"

#include "data/CFirmaSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/Datoer.h"
#include "data/Numre.h"
#include "print/CUdskrift.h"
#include "platform/Text.h"

using platform::text::Format;

namespace bogfudskrift
{
namespace
{

// The separator depends on whether anything has been written yet, not on the position: "A", "B"
// gives "A, B", while empty parts at the start leave no comma behind.
std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

// Gives one entry for each department id, an empty one when there are no settings, so the count
// still decides correctly between "Afdeling" and "Afdelinger".
std::vector<std::string> DepartmentNames(const CUdvaelgelse& u, const CFirmaSettings* firma)
{
    std::vector<std::string> names;
    for (int id : u.departments)
        names.push_back(firma ? firma->GetAfdelingNavn(id) : std::string());
    return names;
}

} // namespace

std::string HeaderText(const CUdvaelgelse& u, const CFirmaSettings* firma, bool withDepartment)
{
    // Only these two columns are named in the sentence; for another column the text speaks of the
    // pay slips without saying which date is meant.
    const bool basis = u.dateColumn == CUdvaelgelse::kSlutdato ||
                       u.dateColumn == CUdvaelgelse::kDispdato;
    const char* ord = u.dateColumn == CUdvaelgelse::kDispdato ? "dispositionsdato" : "slutdato";
    std::string text;
    switch (u.kind)
    {
    case CUdvaelgelse::kInterval:
    {
        const std::string fra = u.fromDate.Format("%#d/%#m %Y");
        const std::string til = u.toDate.Format("%#d/%#m %Y");
        text = basis ? Format("Bogføringsbilag for lønafregninger med %s mellem %s og %s", ord,
                              fra.c_str(), til.c_str())
                     : Format("Bogføringsbilag for lønafregninger mellem %s og %s", fra.c_str(),
                              til.c_str());
        break;
    }
    case CUdvaelgelse::kMaaned:
    {
        // The selection counts months from 1 and the name lookup from 0: month 3 asks for index 2.
        const std::string maaned = datoer::GetMaanedNavn(u.month - 1);
        text = basis ? Format("Bogføringsbilag for lønafregninger med %s i %s %d", ord,
                              maaned.c_str(), u.year)
                     : Format("Bogføringsbilag for lønafregninger i %s %d", maaned.c_str(),
                              u.year);
        break;
    }
    case CUdvaelgelse::kDatoer:
    {
        std::vector<std::string> datoer;
        for (const platform::CDateTime& d : u.dates)
            datoer.push_back(d.Format("%#d/%#m-%y"));
        // The "en" after %s is the Danish definite ending, so "slutdato" becomes "slutdatoen".
        text = basis ? Format("Bogføringsbilag for lønafregninger hvor %sen er en af følgende: ",
                              ord)
                     : std::string("Bogføringsbilag for lønafregninger fra disse datoer: ");
        text += Join(datoer);
        break;
    }
    default: break;
    }
    // An empty department list adds no phrase even when the limit is switched on, so names below
    // holds at least one entry and front() has something to return.
    if (withDepartment && u.useDepartments && !u.departments.empty())
    {
        const std::vector<std::string> names = DepartmentNames(u, firma);
        text += names.size() == 1
                    ? Format(" og hvor afdelingen er %s", names.front().c_str())
                    : " og hvor afdelingen er en af følgende: " + Join(names);
    }
    return text;
}

Data MakeData(const CBogfBilag& bilag, CLoenDatabase* db, const CFirmaSettings* firma,
              bool visAlle)
{
    Data d;
    // The department phrase is left out here because Skriv prints the departments on a line of
    // their own.
    d.header = HeaderText(bilag.Udvaelgelse(), firma, false);
    CFirmaData f;
    d.firmaFundet = CVirksomhedsdataTabel(db).ReadBySeNr(bilag.GetSeNr(), &f);
    d.firmanavn = f.navn;
    d.seNr = bilag.GetSeNr();
    d.afdelingsfilter = bilag.Udvaelgelse().useDepartments;
    d.afdelinger = DepartmentNames(bilag.Udvaelgelse(), firma);
    d.linjer = visAlle ? bilag.AllLines() : bilag.LinesWithAmounts();
    return d;
}

bool Skriv(CUdskrift& u, int& page, int toOutput, const Data& data)
{
    const int w = u.GetPrintableWidth();
    u.SetTabStops({w});
    u.PrintLine(data.header, page, toOutput, 0, -1, true);
    // The rest of the page needs the company's name, so the layout stops here and the caller must
    // treat the output as unusable.
    if (!data.firmaFundet)
        return false;
    u.SetTabStops({static_cast<int>(w * 0.7)});
    u.PrintLine(Format("%s\tSE-nr: %s", data.firmanavn.c_str(),
                       numre::FormatSeNr(data.seNr).c_str()),
                page, toOutput);
    if (data.afdelingsfilter)
    {
        u.SetTabStops({w});
        u.PrintLine(data.afdelinger.size() == 1 ? "Afdeling: " + data.afdelinger.front()
                                                : "Afdelinger: " + Join(data.afdelinger),
                    page, toOutput, 0, -1, true);
    }
    u.LineFeed(1, page);
    // A sample amount sets the width of the credit column, and the debit column ends where that
    // begins. With w = 1000 and a = 120, debit texts get d = 880 as their limit and credit texts
    // use the default.
    const int a = u.GetTextWidth(" 23.456.789,00");
    const int d = w - a;
    u.SetTabStops({static_cast<int>(w * 0.58)});
    u.PrintLine("Betegnelse\tKontonummer\tDebet", page, toOutput, 0, d);
    u.PrintLine("\t\tKredit", page, toOutput);
    u.PrintRule(page, toOutput);
    CBeloebFormat beloeb;
    double debet = 0.0;
    double kredit = 0.0;
    // Each side is summed on its own from the amounts as they stand; the two totals are printed
    // but not compared.
    for (const CBogfLinie& l : data.linjer)
    {
        const std::string text = Format("%s\t%s\t%s", l.label.c_str(), l.account.c_str(),
                                        beloeb.Format(l.amount).c_str());
        if (l.debit)
        {
            debet += l.amount;
            u.PrintLine(text, page, toOutput, 0, d);
            // A debit line needs its own line feed. The heading and the totals have none after
            // their debit half, because the credit half follows for the same row.
            u.LineFeed(1, page);
        }
        else
        {
            kredit += l.amount;
            u.PrintLine(text, page, toOutput);
        }
    }
    u.PrintRule(page, toOutput);
    u.PrintLine("Ialt\t\t" + beloeb.Format(debet), page, toOutput, 0, d);
    u.PrintLine("\t\t" + beloeb.Format(kredit), page, toOutput);
    u.ReleaseFonts();
    return true;
}

bool GemPdf(const std::filesystem::path& path, const Data& data, const UdskriftSettings& print,
            const PdfSettings& pdf)
{
    CPdfUdskrift writer(210, 297, false, print, pdf);
    int page = 1;
    // When the company is missing this returns before SaveToFile, so no file is written at the
    // path.
    if (!Skriv(writer, page, -1, data))
        return false;
    return writer.SaveToFile(path);
}

std::string KontoFraTekst(const std::string& text)
{
    std::string s = text;
    // A text of blanks only gives npos here, which erases everything and makes the result empty.
    s.erase(0, s.find_first_not_of(' '));
    const std::size_t blank = s.find(' ');
    // Position 19 is the last cut point, so a first word of 20 or more characters leaves the text
    // whole. "  1010 Bank" is "1010 Bank" by now, has its blank at 4 and becomes "1010".
    if (blank != std::string::npos && blank >= 1 && blank <= 19)
        s.erase(blank);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

} // namespace bogfudskrift
