/*
 * Turns the current employee's open holiday years into readable text for the user and into holiday
 * records for the file, when a salaried employee has left. CheckFerieFunktionaer describes the
 * figures and can ask the user whether to take them; WriteFeriepengeFunktionaer writes them and
 * adds the accepted ones to the totals. Both take their years from LaesAar, so the text and the
 * records rest on the same selection. The methods work on m_medarbejder and m_extra, which must be
 * filled first. Failed reads of pay rows end up in m_laesefejl, so a plain false or a zero sum is
 * no proof that reading succeeded.
 */
#include "taxreport/CIndberetningFil.h"

#include "holiday/CFerieVaerktoej.h"
#include "taxreport/CFerieKilde.h"

#include "data/Numre.h"
#include "employees/CFerieAar.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <algorithm>

using platform::CDateTime;
namespace text = platform::text;

namespace
{
struct Aarsfigur
{
    int aar;
    IFerieKilde::Saldo saldo;
};

// Keeps just the years with a positive amount: a balance of 0 or below is dropped even if it still
// has days. An empty result therefore means that nothing is payable, not that the employee has no
// open years.
std::vector<Aarsfigur> LaesAar(CLoenDatabase* database, const CMedarbejderData& m)
{
    std::vector<Aarsfigur> figurer;
    const auto kilde = taxreport::GetFerieKilde(database);
    for (int aar : kilde->ListAabneOptjeningsaar(m.slutdato))
    {
        const IFerieKilde::Saldo saldo = kilde->GetSaldo(m.se_nr, m.cpr_nr, aar);
        if (saldo.godtg > 0)
            figurer.push_back({aar, saldo});
    }
    return figurer;
}

// No is the default button, and an answer other than Yes counts as no, so holiday pay is included
// after a question only by an explicit choice.
bool Spoerg(const std::string& tekst)
{
    return platform::ui::Message(tekst, platform::ui::Buttons::YesNo,
                                 platform::ui::Icon::Warning, {}, platform::ui::Default::No) == platform::ui::Answer::Yes;
}
} // namespace

// An OLE date of 0.0 stands for no leaving date. WasFratraadtSidstePeriode repeats these three
// conditions on the previous period's rows, so a change here must be made there too, or the two
// periods are judged by different rules.
bool CIndberetningFil::ErOphoertFunktionaer() const
{
    return m_medarbejder.ophoerdato.GetOleDate() != 0.0 && m_medarbejder.afloen_form == 0 &&
           m_extra.feriepengeUdbetaler != "acf";
}

// Returns true only when the text got at least one year's figure. False covers several cases: the
// employee has not left, is already in tekst, was left out, could not be read, or has no amount.
// In the last case a block is still added to tekst.
bool CIndberetningFil::CheckFerieFunktionaer(std::string& tekst, bool spoerg)
{
    if (!ErOphoertFunktionaer())
        return false;
    const CMedarbejderData& m = m_medarbejder;
    const std::string se = numre::FormatSeNr(m.se_nr);
    const std::string cpr = numre::FormatCprNr(m.cpr_nr);
    // Also the key for spotting duplicates: the text collected so far is searched for it, so an
    // employee met twice gets one block. The block below must begin with exactly this string for
    // the search to find it.
    const std::string hoved = "Ophørt funktionær: " + se + " - " + cpr + "  ";
    if (tekst.find(hoved) != std::string::npos)
        return false;
    // The two lists are parallel: entry i in both describes one employee at one employer. They
    // must grow together, since the loop takes its bound from the first and indexes the second
    // with it.
    for (std::size_t i = 0; i < m_udeladteCpr.size(); ++i)
        if (m_udeladteCpr[i] == m.cpr_nr && m_udeladteSe[i] == m.se_nr)
            return false;
    if (spoerg)
    {
        // Remembers the refusal, so a later call for the same employee stops at the list above
        // without asking again. It returns false so that the question branches can return its
        // result directly.
        auto udelad = [&] {
            m_udeladteCpr.push_back(m.cpr_nr);
            m_udeladteSe.push_back(m.se_nr);
            return false;
        };
        // Nothing is asked about an employee whose last period could not be read: the
        // file is refused.
        const std::optional<bool> fratraadt = WasFratraadtSidstePeriode();
        if (!fratraadt)
            return false;
        // The two questions are independent: a yes here still leads on to the next one when the
        // leaving date was set in a later period. A no to either leaves the employee out.
        if (*fratraadt &&
            !Spoerg(text::Format("%s - %s  %s var allerede registreret som fratrådt funktionær "
                                 "i sidste lønperiode, så måske er der allerede indberettet "
                                 "feriepenge for vedkommende?\nSkal medarbejderens feriepenge "
                                 "medtages i filen?",
                                 se.c_str(), cpr.c_str(), m.navn.c_str())))
            return udelad();
        if (!bOphoerIPerioden &&
            !Spoerg(text::Format("%s - %s  %s er funktionær og har en ophørsdato, men den er "
                                 "først sat i en senere periode.\nSkal medarbejderens "
                                 "feriepenge medtages i filen?",
                                 se.c_str(), cpr.c_str(), m.navn.c_str())))
            return udelad();
    }
    std::string blok = hoved + m.navn + "\nOphørsdato: " + m.ophoerdato.Format("%d-%m-%Y") + "\n";
    const auto figurer = LaesAar(m_database, m);
    for (const Aarsfigur& f : figurer)
    {
        blok += "Feriepenge for optjeningsåret " + CFerieAar::FormatAar(f.aar) + ": " +
                m_beloebFormat.Format(f.saldo.godtg) + (f.saldo.brutto ? " (brutto)" : " (netto)") +
                " fordelt på " + m_beloebFormat.FormatNoZeroDecimals(f.saldo.dage) +
                " feriedage.\n";
    }
    // The missing amount is explained to the user in the text, while the return value still tells
    // the caller that there is nothing to report.
    if (figurer.empty())
        blok += "Der blev ikke fundet nogen feriepenge for " + m.navn +
                ".\nEr det ikke en fejl?\nDer skal indberettes feriepenge når en funktionær "
                "stopper.\nFerieregnskabet, som indeholder feriepenge for funktionærer, sættes "
                "op i hovedmenuen under Kartotek - Ferieregnskab.\n";
    tekst += blok + "\n";
    return !figurer.empty();
}

// Tests neither ErOphoertFunktionaer nor the lists of left-out employees; whoever calls it decides
// that the employee belongs in the file.
void CIndberetningFil::WriteFeriepengeFunktionaer(std::string& fil, CLetloendataData& totaler,
                                                  bool interaktiv)
{
    const CMedarbejderData& m = m_medarbejder;
    const bool egen = m_extra.feriepengeUdbetaler == "egen";
    const std::string hvem = numre::FormatSeNr(m.se_nr) + " - " +
                             numre::FormatCprNr(m.cpr_nr) + "  " + m.navn;
    // The kind named is the one that is missing, so it is the opposite of what the balance holds.
    // Without interaktiv the year is passed over with no message.
    auto advar = [&](const char* kind) {
        if (interaktiv)
            platform::ui::Warning(std::string("Der opstod en fejl. ") + kind +
                                  "-ferie-tallene mangler. Kontakt venligst Mirvand.\n"
                                  "Medarbejder: " + hvem);
    };
    // The register's totals hold what the file reports, so only figures given a record.
    const auto skriv = [&](bool (CIndberetningFil::*record)(std::string&, int, double, double),
                           const Aarsfigur& f) {
        // The record is passed as a member pointer, so both record types share the rule that a
        // refused record leaves feriep and feriedage unchanged.
        if (!(this->*record)(fil, f.aar, f.saldo.godtg, f.saldo.dage))
            return;
        totaler.feriep += f.saldo.godtg;
        totaler.feriedage += f.saldo.dage;
    };
    for (const Aarsfigur& f : LaesAar(m_database, m))
    {
        const bool brutto = f.saldo.brutto;
        // Years up to 2019, and all years when the payer is not "egen", go into record 6102 and
        // need a net figure; later years with "egen" go into 6202 and need a gross one. With
        // "egen", a net 2018 gives 6102, a gross 2021 gives 6202, and a net 2021 gives only the
        // warning. Year 9999 is skipped for "egen".
        if (f.aar <= 2019 || !egen)
        {
            if (f.aar == 9999 && egen)
                continue;
            if (brutto)
                advar("Netto");
            else
                skriv(&CIndberetningFil::WriteRecord6102, f);
        }
        else if (f.aar == 9999)
            continue;
        else if (brutto)
            skriv(&CIndberetningFil::WriteRecord6202, f);
        else
            advar("Brutto");
    }
}

// Gives three answers: true or false for the period before the current one, and no value when a
// read failed. Callers must test for the missing value before using the answer.
std::optional<bool> CIndberetningFil::WasFratraadtSidstePeriode()
{
    const CMedarbejderData& m = m_medarbejder;
    CMedarbejderData forrige;
    if (!m_medarbejdere2.ReadBySql(
            "select * from Medarbejdere where se_nr = ? and cpr_nr = ? and slutdato > 0 and "
            "slutdato < ? order by slutdato desc",
            {m.se_nr, m.cpr_nr, m.slutdato}, forrige))
    {
        // No earlier period: not left before it. One that could not be read refuses the
        // file (LaesningFejlet sets m_laesefejl) and gives no answer.
        if (LaesningFejlet())
            return std::nullopt;
        return false;
    }
    CMedarbejdereExtraData extra;
    extra.SetFromMedarbejder(forrige);
    // Without an extra row the pay row's defaults stand; a failed read refuses the file.
    if (!m_extraTabel.ReadBySql("select * from MedarbejdereExtra where se_nr = ? and "
                                "cpr_nr = ? and slutdato > 0 and slutdato < ? order by "
                                "slutdato desc",
                                {m.se_nr, m.cpr_nr, m.slutdato}, extra)
        && LaesningFejlet())
        return std::nullopt;
    return forrige.ophoerdato.GetOleDate() != 0.0 && forrige.afloen_form == 0 &&
           extra.feriepengeUdbetaler != "acf";
}

// Adds up the pay rows with slutdato from 1 September 2019 up to, but not including, the current
// period, so the caller must add the current period itself if it is wanted. After a failure the
// sums can hold just the rows read so far; m_laesefejl tells whether they are complete.
void CIndberetningFil::SumFeriepenge2019_20(double& beloeb, double& dage)
{
    beloeb = 0.0;
    dage = 0.0;
    const CMedarbejderData& m = m_medarbejder;
    CMedarbejdereTabel tabel(m_database);
    if (tabel.OpenSql("select * from Medarbejdere where se_nr = ? and cpr_nr = ? and slutdato "
                      ">= ? and slutdato < ?",
                      {m.se_nr, m.cpr_nr, CDateTime(2019, 9, 1), m.slutdato}, false) == -1)
    {
        m_laesefejl = true;
        return;
    }
    CFerieVaerktoej ferie(m_database);
    CMedarbejdereExtraData extra;
    // Moving through the rows can also throw, not just opening the query, so the whole loop is
    // covered and a break midway sets the same flag as a failed open.
    try
    {
        for (CTabelRecordset& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
        {
            CMedarbejderData row;
            tabel.ReadRow(row, nullptr);
            // Without an extra row for the period the pay row's defaults stand, not the
            // previous period's; a failed read refuses the file.
            extra.SetFromMedarbejder(row);
            if (!m_extraTabel.ReadBySlutdato(row.se_nr, row.cpr_nr, row.slutdato, extra)
                && LaesningFejlet())
                return;
            beloeb += ferie.GetFeriepenge2019_20(row, extra, *m_settings);
            dage += row.GetOptjenteFeriedagePeriode();
        }
    }
    catch (const platform::db::CDaoException&)
    {
        m_laesefejl = true;
    }
}
