/*
 * Builds two yearly files of employees' pay totals: records of fixed width in ExportTastSelv and
 * lines split by semicolons in ExportS74. Both gather the whole text in memory, reading each
 * employee with ReadEmployeeYear, and write it only when every read has succeeded, so a failed
 * read leaves no half-filled file. The two take largely the same figures but round them
 * differently: exact halves go down in the first and away from zero in the second.
 */
#include "taxreport/CAarsopgoerelse.h"

#include "data/SkriveFejl.h"
#include "taxreport/CIndberetningFil.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejdereTabel.h"
#include "data/FilBesked.h"
#include "data/Numre.h"
#include "statistics/Godtgoerelse.h"

#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Tekstfelt.h"
#include "platform/Text.h"

#include <cmath>

using platform::CDateTime;
namespace text = platform::text;
namespace ui = platform::ui;

namespace
{
std::string T(const std::string& s, std::size_t n)
{
    return text::Tekstfelt(s, n);
}

bool IAaret(const CDateTime& d, int aar)
{
    // A date value of 0.0 counts as not set, though it could be read as a real day in 1899.
    return d.GetOleDate() != 0.0 && d.IsValid() && d.GetYear() == aar;
}

std::string Adresse(const std::string& a1, const std::string& a2)
{
    if (a2.empty())
        return a1;
    return a1.empty() ? a2 : a1 + ", " + a2;
}

std::string AtpBogstav(int atpsats)
{
    // 0 to 3 give A to D, so 2 is "C". Other values give a blank, which keeps the field one
    // character wide.
    return atpsats >= 0 && atpsats <= 3 ? std::string(1, static_cast<char>('A' + atpsats)) : " ";
}

/// ATP to date times three, rounded up to whole kroner (øre noise of the product removed
/// first, so 1134.00 stays 3402).
double AtpGange3(const CMedarbejderData& m)
{
    // 100.10 times three is 300.30 and becomes 301.
    return std::ceil(RoundBeloeb(m.atp_til_dato * 3));
}

constexpr const char* kFilFejl = "Der opstod en fejl ved dannelse af filen!";

void FilFejl(const std::string& tekst = kFilFejl)
{
    ui::Message(tekst, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
}

// Zero as an amount field: seven digits and the sign last, eight characters like the amounts from
// FormatTastSelvBeloeb. It also fills the amount fields that get no figure.
const std::string kNul = "0000000+";
} // namespace

std::optional<std::string> CAarsopgoerelse::FormatTastSelvBeloeb(double beloeb)
{
    // Halves go down in the size of the amount, whatever its sign; the sign is the
    // amount's own, as every signed field of the program writes it: -0,40 and -0,004 are
    // 0 kroner with their minus.
    return text::Talfelt(R(std::fabs(beloeb)), text::Negativ(beloeb), 8,
                         {.fortegn = text::Fortegn::Efter});
}

std::string CAarsopgoerelse::TastSelvRecord(const CMedarbejderData& m, std::string& fejl) const
{
    // Every part has a fixed width, and together they must give 468 characters: 26 here (4 + 8 +
    // 10 + 4), 120 for name and address, 11 for the employment dates and 311 for the rest. A part
    // added, dropped or resized shifts all fields after it.
    std::string r = "5871" + T(m.se_nr, 8)
                    + text::Tekstfelt(m.cpr_nr, 10, {.fyld = '0', .hoejre = true}) + "    ";
    r += T(m.navn, 40) + T(Adresse(m.adresse1, m.adresse2), 40) + T(m.postnr_by, 40);
    const bool ansat = IAaret(m.ansatdato, m_aar);
    const bool ophoer = IAaret(m.ophoerdato, m_aar);
    // Someone who neither started nor left in the year gets "x" and no dates. Otherwise a missing
    // end is filled with the year's own: started 15 March and still employed gives "1503" and
    // "3112". Both branches are 11 characters.
    if (!ansat && !ophoer)
        r += "x" + std::string(10, ' ');
    else
        r += " " + (ansat ? m.ansatdato.Format("%d%m") : std::string("0101")) +
             (ophoer ? m.ophoerdato.Format("%d%m") : std::string("3112")) + "  ";
    // An amount that does not fit is replaced by kNul to keep the width, and the first one in the
    // whole file is described in fejl. ExportTastSelv tests fejl before it writes.
    auto beloeb = [&](double x) {
        const auto felt = FormatTastSelvBeloeb(x);
        if (!felt && fejl.empty())
            fejl = numre::FormatSeNr(m.se_nr) + " - " + numre::FormatCprNr(m.cpr_nr) +
                   "  " + m.navn + ", beløbet " + CBeloebFormat().Format(x);
        return felt.value_or(kNul);
    };
    // ejambi_til_dato is subtracted because it has its own field right after this one and would
    // otherwise be counted twice.
    r += beloeb(godtgoerelse::GetAIndkomstTilDatoExclGodtgoerelse(m) - m.ejambi_til_dato);
    // The order of this list is the order of the fields in the record.
    for (double x : {m.ejambi_til_dato, m.a_skat_til_dato, m.ambi_til_dato, m.fribil_til_dato,
                     m.fritlf_til_dato, m.kostlogi_til_dato, m.b_indkomst_til_dato,
                     m.b_indk_ejam_til_dato})
        r += beloeb(x);
    r += kNul + " " + AtpBogstav(m.atpsats);
    // The file's own amount rule (halves down), on the product freed of øre noise first.
    r += beloeb(RoundBeloeb(m.atp_til_dato * 3)) + beloeb(m.koersel_til_dato);
    r += kNul + kNul + kNul + kNul + std::string(70, ' ');
    r += m.dagpenge != 0 ? "003" : "   ";
    r += beloeb(m.jubigrat_til_dato + m.fratraed_godtg_til_dato) + kNul + kNul;
    r += m.udland ? "X" : " ";
    r += kNul + kNul + std::string(8, ' ') + kNul;
    r += m.barbejdvaek ? "x" : " ";
    // Two blanks stand in when there is no country to give, so that the fields after it keep their
    // places.
    r += m.udland && m.landkode.size() >= 2 ? T(m.landkode, 2) : "  ";
    r += kNul + kNul + "000+" + std::string(28, ' ');
    return r;
}

bool CAarsopgoerelse::ExportTastSelv(const std::filesystem::path& path,
                                     const std::string& indberetterSe,
                                     const std::vector<std::string>& firmaer) const
{
    CVirksomhedsdataTabel virksomheder(m_database);
    CFirmaData indberetter;
    if (!virksomheder.ReadBySeNr(indberetterSe, &indberetter))
    {
        ui::Message("Virksomheden, der står for indberetningen, kunne ikke læses. Filen er ikke "
                    "dannet.",
                    ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
    std::string adresse = indberetter.adresse1;
    auto tilfoej = [&adresse](const std::string& del) {
        adresse += (adresse.empty() ? "" : ", ") + del;
    };
    // The second address line is added only if the postcode and town still fit in the 40
    // characters. Lengths 15, 8 and 10 give 39 with the 6, and it goes in; one character more
    // gives 40, and it is left out.
    if (!indberetter.adresse2.empty() &&
        text::Length(indberetter.adresse1) + text::Length(indberetter.adresse2) +
                text::Length(indberetter.postnr_by) + 6 <
            40)
        tilfoej(indberetter.adresse2);
    if (!indberetter.postnr_by.empty())
        tilfoej(indberetter.postnr_by);
    // 4 + 8 + 10 + 40 + 40 + 20 + 9 + 4 + 10 + 323 is 468 characters, the same as the other record
    // kinds, before the line end.
    std::string fil = "0001" + T(indberetterSe, 8) + "0311001600" + T(indberetter.navn, 40) +
                      T(adresse, 40) + T(indberetter.telefon, 20) + std::string(9, ' ') +
                      text::Format("%.4d", m_aar) + T("Mirvandtal", 10) +
                      std::string(323, ' ') + "\r\n";
    // Starts at 1 for the opening record just built.
    int antal = 1;
    std::string fejl;
    for (const std::string& seNr : firmaer)
    {
        CFirmaData firma;
        if (!virksomheder.ReadBySeNr(seNr, &firma))
        {
            FilFejl();
            return false;
        }
        fil += "5870" + T(firma.se_nr, 8) + T(firma.navn, 40) +
               T(Adresse(firma.adresse1, firma.adresse2), 40) + T(firma.postnr_by, 40) +
               T(firma.telefon, 20) + std::string(316, ' ') + "\r\n";
        ++antal;
        const auto cprNumre = CprNumre(seNr);
        // No value means that the employees could not be read. An empty list is no error: the
        // company then has its 5870 record alone.
        if (!cprNumre)
        {
            ui::Message(CMedarbejdereTabel::kLaesefejlIngenFil, ui::Buttons::Ok, ui::Icon::Error,
                        "Fejl");
            return false;
        }
        for (const std::string& cpr : *cprNumre)
        {
            CMedarbejderData m;
            if (!ReadEmployeeYear(cpr, m, seNr))
            {
                FilFejl();
                return false;
            }
            fil += TastSelvRecord(m, fejl) + "\r\n";
            ++antal;
        }
    }
    if (!fejl.empty())
    {
        // A larger amount would lengthen the 468-character record.
        ui::Message("Filen er ikke dannet: et beløb er på 10.000.000 kr. eller mere og kan ikke "
                    "stå i TastSelv-filen.\nMedarbejder: " + fejl,
                    ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
    // The closing record counts itself: one company with two employees gives 1 + 1 + 2 = 4 before
    // it, and 5 is written.
    fil += "9998" + T(indberetterSe, 8) + text::Format("%.9d", antal + 1) +
           std::string(447, ' ') + "\r\n";
    // SkrivFil gives back the text to show when the write failed, and no value when it succeeded.
    if (const auto ikkeSkrevet = skrivefejl::SkrivFil(path, fil, kFilFejl))
    {
        FilFejl(*ikkeSkrevet);
        return false;
    }
    ui::Message("Filen er dannet.", ui::Buttons::Ok, ui::Icon::Information, "Information");
    return true;
}

namespace
{
/// A text as the Windows-1252 file holds it, every ";", ",", "'", '"' and control character
/// a blank, so that no text shifts the fields or splits the line.
std::string Rens(const std::string& tekst)
{
    return text::Felttekst(tekst, {.forbudte = ";,'\"", .forbudtSomBlank = true});
}

/// Whole kroner, exact halves away from zero.
std::string Kroner(double x)
{
    const double v = std::round(RoundBeloeb(x));
    // Rounding -0.40 gives a negative zero, which "%.0f" would write as "-0"; it is replaced by a
    // plain 0.
    return text::Format("%.0f", v == 0 ? 0.0 : v);
}
} // namespace

std::string CAarsopgoerelse::S74Linje(const CFirmaData& firma, const CMedarbejderData& m) const
{
    // The index is the field's number in the line, so f[0] is not used. Fields 1 to 51 are all
    // written, and those not set below stand empty between their semicolons, which keeps the later
    // ones in place.
    std::vector<std::string> f(52);
    f[1] = text::PadLeft(firma.se_nr, 8);
    f[2] = text::PadLeft(m.cpr_nr, 10, '0');
    // Cut after Rens, when one byte is one character; cutting earlier could split a letter held in
    // several bytes.
    f[3] = Rens(m.navn).substr(0, 40);
    f[5] = Rens(m.adresse1);
    f[6] = m.udland ? std::string() : Rens(m.adresse2);
    // At home "8000 Aarhus C" is split into "8000" and "Aarhus C". Abroad the next field holds the
    // whole text with the country code in front.
    f[7] = Rens(text::Left(m.postnr_by, 4));
    if (!m.udland)
        f[8] = Rens(text::TrimLeft(text::Mid(m.postnr_by, 4)));
    else
        f[8] = Rens((m.landkode.empty() ? std::string("DK") : m.landkode) + " " + m.postnr_by);
    const bool ansat = IAaret(m.ansatdato, m_aar);
    const bool ophoer = IAaret(m.ophoerdato, m_aar);
    if (!ansat && !ophoer)
        f[10] = "x";
    else
    {
        f[11] = ansat ? m.ansatdato.Format("%d%m") : "0101";
        f[12] = ophoer ? m.ophoerdato.Format("%d%m") : "3112";
    }
    f[15] = Kroner(godtgoerelse::GetAIndkomstTilDatoExclGodtgoerelse(m) - m.ejambi_til_dato);
    f[16] = Kroner(m.ejambi_til_dato);
    f[17] = Kroner(m.a_skat_til_dato);
    f[18] = Kroner(m.ambi_til_dato);
    f[19] = Kroner(m.fribil_til_dato);
    f[20] = Kroner(m.fritlf_til_dato);
    f[21] = Kroner(m.kostlogi_til_dato);
    f[22] = Kroner(m.b_indkomst_til_dato);
    f[23] = Kroner(m.b_indk_ejam_til_dato);
    // Without the test a value outside 0 to 3 would give a blank from AtpBogstav; here the field
    // is to be empty.
    f[26] = m.atpsats >= 0 && m.atpsats <= 3 ? AtpBogstav(m.atpsats) : std::string();
    // Rounded up, unlike in TastSelvRecord: 300.30 is 301 here and 300 there.
    f[27] = text::Format("%.0f", AtpGange3(m));
    f[28] = Kroner(m.koersel_til_dato);
    f[39] = m.dagpenge != 0 ? "03" : "";
    f[40] = Kroner(m.jubigrat_til_dato + m.fratraed_godtg_til_dato);
    f[43] = m.udland ? "X" : " ";
    f[47] = m.barbejdvaek ? "x" : " ";
    f[48] = m.udland && m.landkode.size() >= 2 ? Rens(m.landkode.substr(0, 2)) : "";
    std::string linje = f[1];
    for (int i = 2; i <= 51; ++i)
        linje += ";" + f[i];
    return linje;
}

bool CAarsopgoerelse::ExportS74(const std::filesystem::path& path,
                                const std::vector<std::string>& cpr) const
{
    if (!FandtNoget(cpr.size(), "Der er ikke valgt nogen medarbejdere."))
        return false;
    CVirksomhedsdataTabel virksomheder(m_database);
    CFirmaData firma;
    if (!virksomheder.ReadBySeNr(m_seNr, &firma))
    {
        ui::Message("Virksomheden kunne ikke læses. Filen er ikke dannet.", ui::Buttons::Ok,
                    ui::Icon::Error, "Fejl");
        return false;
    }
    std::string fil;
    for (const std::string& nr : cpr)
    {
        CMedarbejderData m;
        // One employee that cannot be read ends the export before anything is written.
        if (!ReadEmployeeYear(nr, m, m_seNr))
        {
            FilFejl();
            return false;
        }
        fil += S74Linje(firma, m) + "\r\n";
    }
    if (const auto ikkeSkrevet = skrivefejl::SkrivFil(path, fil, kFilFejl))
    {
        FilFejl(*ikkeSkrevet);
        return false;
    }
    ui::Message("Filen er dannet.", ui::Buttons::Ok, ui::Icon::Information, "Information");
    return true;
}
