#include "pay/LoenAdvarsler.h"

#include "data/CMedarbejderData.h"
#include "data/CVaerktoej.h"

namespace loenadvarsler
{

std::string Mangler(const CMedarbejderData& m)
{
    std::string hvorfor;
    // Below the lowest band a month or period pays little or no ATP; no hours at all
    // means the hours were never given.
    if (m.atp_beret && m.a_indkomst > 0.0 && m.atp_aud_timer <= 0.0)
        hvorfor = "intet ATP (ingen ATP-timer)";
    if ((m.afloen_form == 1 || m.afloen_form == 2) && m.time_lon + m.akkord_lon > 0.0
        && m.feriepenge == 0.0)
        hvorfor += std::string(hvorfor.empty() ? "" : ", ") + "ingen feriepenge af time-/akkordløn";
    return hvorfor;
}

std::string Linje(const CMedarbejderData& m)
{
    const std::string hvorfor = Mangler(m);
    if (hvorfor.empty())
        return {};
    return CVaerktoej::FormatCprNr(m.cpr_nr) + "  " + m.navn + ": " + hvorfor;
}

std::string Besked(const std::vector<std::string>& linjer, const std::string& spoergsmaal)
{
    if (linjer.empty())
        return {};
    std::string tekst = "Lønnen for følgende medarbejdere mangler ATP eller feriepenge, som "
                        "reglerne kræver:\n";
    for (const std::string& linje : linjer)
        tekst += "\n" + linje;
    tekst += "\n\nKontrollér ATP-timerne og feriepengene under Løn-fanebladet.";
    if (!spoergsmaal.empty())
        tekst += "\n\n" + spoergsmaal;
    return tekst;
}

} // namespace loenadvarsler
