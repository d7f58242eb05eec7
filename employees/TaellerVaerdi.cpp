#include "employees/TaellerVaerdi.h"

#include "data/CBeloebFormat.h"
#include "data/CUdtryk.h"
#include "platform/Text.h"

#include <algorithm>

namespace text = platform::text;

namespace taeller
{

bool TaellerTekstMatcher(const std::string& linjeTekst, int beting, const std::string& txt)
{
    const std::string line = text::ToLower(linjeTekst);
    const std::string wanted = text::ToLower(txt);
    if (beting == 0)
        return line.compare(0, wanted.size(), wanted) == 0;
    if (beting == 1)
        return line.find(wanted) != std::string::npos;
    return false;
}

double EvaluateFormel(const std::string& formel, const std::string& egetNavn,
                      const std::vector<std::string>& navne, const std::vector<double>& vaerdier,
                      bool* gyldig)
{
    if (gyldig)
        *gyldig = true;
    std::string f = text::ToLower(formel);
    const std::string own = "[" + text::ToLower(egetNavn) + "]";
    const std::size_t count = std::min(navne.size(), vaerdier.size());
    // Replace one token at a time and start again from the first name, until none of the
    // listed names (other than the counter's own) is left. Every round removes a '['.
    for (bool replaced = true; replaced;)
    {
        replaced = false;
        for (std::size_t i = 0; i < count && !replaced; ++i)
        {
            const std::string token = "[" + text::ToLower(navne[i]) + "]";
            const std::size_t at = f.find(token);
            if (token == own || at == std::string::npos)
                continue;
            f.replace(at, token.size(), text::Format("%.2f", vaerdier[i]));
            replaced = true;
        }
    }
    if (f.find_first_of("[]") != std::string::npos)
        return 0.0;
    std::replace(f.begin(), f.end(), ',', '.');
    CUdtryk udtryk;
    udtryk.SetUdtryk(f);
    udtryk.Reset();
    udtryk.Evaluate();
    if (gyldig)
        *gyldig = udtryk.IsValid();
    return RoundBeloeb(udtryk.GetValue());
}

} // namespace taeller
