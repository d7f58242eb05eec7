#include "data/Talfelter.h"

#include "data/CBeloebFormat.h"

#include "platform/Text.h"

#include <cmath>

namespace text = platform::text;

namespace
{
struct Navne
{
    /// The value as the refusal begins with it.
    const char* hvad;
    /// The same value, negative.
    const char* negativ;
};

Navne NavneFor(CTalfelter::Indhold indhold)
{
    switch (indhold)
    {
    case CTalfelter::Indhold::Procentsats: return {"Procentsatsen", "en negativ procentsats"};
    case CTalfelter::Indhold::Antal: return {"Antallet", "et negativt antal"};
    case CTalfelter::Indhold::Beloeb: break;
    }
    return {"Beløbet", "et negativt beløb"};
}
} // namespace

std::string CTalfelter::Felt(double tal, std::size_t bredde, const text::Talform& form,
                             double kroner, std::string_view hvem, Indhold indhold,
                             std::string_view navn)
{
    // The sign is the value's own: one that rounds to 0 (tal 0, kroner below 0) keeps its
    // minus where the field has a sign.
    const bool negativ = text::Negativ(tal) || (tal == 0 && text::Negativ(kroner));
    const auto felt = text::Talfelt(std::fabs(tal), negativ, bredde, form);
    // A negative value in a field without a sign: the digits would fit, the sign does not.
    // That holds also where the field's unit rounds it to 0 (-0,40 in whole kroner); only
    // øre noise of a sum (less than half an øre) is written as 0.
    if ((!felt || std::fabs(kroner) >= 0.005) && text::KunPositiv(form.fortegn) && negativ
        && text::Talfelt(std::fabs(tal), bredde, form))
        Afvis(indhold, kroner, hvem, navn,
              text::Format("feltet kan ikke rumme %s", NavneFor(indhold).negativ));
    return Felt(felt, bredde, kroner, hvem, indhold, navn);
}

std::string CTalfelter::Felt(const std::optional<std::string>& felt, std::size_t bredde,
                             double kroner, std::string_view hvem, Indhold indhold,
                             std::string_view navn)
{
    if (felt)
        return *felt;
    Afvis(indhold, kroner, hvem, navn, text::Format("feltet har plads til %zu tegn", bredde));
    return std::string(bredde, '0');
}

std::string CTalfelter::Oere(double kroner, std::size_t bredde, std::string_view hvem,
                             std::string_view navn)
{
    return Felt(kroner * 100.0, bredde, {}, kroner, hvem, Indhold::Beloeb, navn);
}

void CTalfelter::Afvis(Indhold indhold, double kroner, std::string_view hvem,
                       std::string_view navn, const std::string& aarsag)
{
    if (!m_fejl.empty())
        return;
    const std::string felt =
        navn.empty() ? std::string() : " i feltet \"" + std::string(navn) + "\"";
    m_fejl = text::Format("%s %s%s for %s kan ikke stå i filen: %s. Der er ikke dannet nogen "
                          "fil.",
                          NavneFor(indhold).hvad, CBeloebFormat().Format(kroner).c_str(),
                          felt.c_str(), text::ControlToBlank(hvem).c_str(), aarsag.c_str());
}
