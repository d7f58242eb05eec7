/*
 * Finds what a computed pay period lacks and words it for the user. UdenSkattekort is the part
 * that asks the database; Mangler joins the reasons from the record and that answer, Linje puts
 * the employee in front, and Besked gathers the lines into one message. An empty string means
 * nothing to report at each of these steps.
 */
#include "pay/LoenAdvarsler.h"

#include "data/CMedarbejderData.h"
#include "data/Numre.h"
#include "employees/CSkattekortTabel.h"

namespace loenadvarsler
{

namespace
{

// The date the period's tax card is chosen at.
platform::CDateTime KortDato(const CMedarbejderData& m)
{
    // Mangler prints this same date, so the warning names the day the card was looked up for.
    return m.brugdisp ? m.dispdato : m.slutdato;
}

} // namespace

bool UdenSkattekort(CLoenDatabase& database, const CMedarbejderData& m)
{
    // Without A-income or a date no card is looked up, and none is reported missing.
    if (m.a_indkomst <= 0.0 || KortDato(m).GetOleDate() == 0.0)
        return false;
    CSkattekortTabel tabel(&database);
    CSkattekortData card;
    // Without the table there is no card.
    return !tabel.TableExists() || !tabel.FindValidCard(m.se_nr, m.cpr_nr, KortDato(m), card);
}

std::string Mangler(const CMedarbejderData& m, bool udenSkattekort)
{
    std::string hvorfor;
    const auto tilfoej = [&hvorfor](const std::string& tekst) {
        hvorfor += (hvorfor.empty() ? "" : ", ") + tekst;
    };
    // Below the lowest band a month or period pays little or no ATP; no hours at all
    // means the hours were never given.
    if (m.atp_beret && m.a_indkomst > 0.0 && m.atp_aud_timer <= 0.0)
        tilfoej("intet ATP (ingen ATP-timer)");
    // Only a feriepenge of exactly 0 counts as missing: with afloen_form 1 and time_lon 100, 0 is
    // reported and 0.01 is not.
    if ((m.afloen_form == 1 || m.afloen_form == 2) && m.time_lon + m.akkord_lon > 0.0
        && m.feriepenge == 0.0)
        tilfoej("ingen feriepenge af time-/akkordløn");
    if (udenSkattekort)
        tilfoej("intet skattekort gyldigt pr. " + KortDato(m).Format("%d-%m-%Y"));
    return hvorfor;
}

std::string Linje(const CMedarbejderData& m, bool udenSkattekort)
{
    const std::string hvorfor = Mangler(m, udenSkattekort);
    if (hvorfor.empty())
        return {};
    return numre::FormatCprNr(m.cpr_nr) + "  " + m.navn + ": " + hvorfor;
}

std::string Linje(CLoenDatabase& database, const CMedarbejderData& m)
{
    return Linje(m, UdenSkattekort(database, m));
}

std::string Besked(const std::vector<std::string>& linjer, const std::string& spoergsmaal)
{
    // Without lines there is no message, even when a question was given.
    if (linjer.empty())
        return {};
    std::string tekst = "Lønnen for følgende medarbejdere mangler ATP, feriepenge eller "
                        "skattekort, som reglerne kræver:\n";
    for (const std::string& linje : linjer)
        tekst += "\n" + linje;
    tekst += "\n\nKontrollér ATP-timerne og feriepengene under Løn-fanebladet og "
             "skattekortet under Skattekort-fanebladet.";
    if (!spoergsmaal.empty())
        tekst += "\n\n" + spoergsmaal;
    return tekst;
}

} // namespace loenadvarsler
