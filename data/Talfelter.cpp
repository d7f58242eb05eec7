#include "data/Talfelter.h"

#include "data/CBeloebFormat.h"

#include "platform/Text.h"

namespace text = platform::text;

std::string CTalfelter::Felt(double tal, std::size_t bredde, const text::Talform& form,
                             double kroner, std::string_view hvem)
{
    const auto felt = text::Talfelt(tal, bredde, form);
    // A negative amount in a field without a sign: the digits would fit, the sign does not.
    if (!felt && m_fejl.empty() && form.fortegn == text::Fortegn::Ingen && tal < 0
        && text::Talfelt(-tal, bredde, form))
        m_fejl = text::Format("Beløbet %s for %s kan ikke stå i filen: feltet kan ikke rumme et "
                              "negativt beløb. Der er ikke dannet nogen fil.",
                              CBeloebFormat().Format(kroner).c_str(),
                              text::ControlToBlank(hvem).c_str());
    return Felt(felt, bredde, kroner, hvem);
}

std::string CTalfelter::Felt(const std::optional<std::string>& felt, std::size_t bredde,
                             double kroner, std::string_view hvem)
{
    if (felt)
        return *felt;
    if (m_fejl.empty())
        m_fejl = text::Format("Beløbet %s for %s kan ikke stå i filen: feltet har plads til %zu "
                              "tegn. Der er ikke dannet nogen fil.",
                              CBeloebFormat().Format(kroner).c_str(),
                              text::ControlToBlank(hvem).c_str(), bredde);
    return std::string(bredde, '0');
}

std::string CTalfelter::Oere(double kroner, std::size_t bredde, std::string_view hvem)
{
    return Felt(kroner * 100.0, bredde, {}, kroner, hvem);
}
