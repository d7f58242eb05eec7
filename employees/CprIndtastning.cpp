#include "employees/CprIndtastning.h"

#include "data/CVaerktoej.h"

#include "platform/Text.h"

namespace cprindtastning
{

std::optional<std::string> LaesCprNummer(const std::string& tekst)
{
    std::string cpr = tekst;
    CVaerktoej::RemoveNonDigits(cpr);
    if (cpr.size() != 10 || !CVaerktoej::CheckCprModulus11(cpr))
        return std::nullopt;
    return cpr;
}

IdFejl LaesIdNummer(const std::string& tekst, std::string& nummer)
{
    nummer = platform::text::Trim(tekst);
    if (platform::text::Length(nummer) > 10)
        nummer = platform::text::Left(nummer, 10);
    if (!CVaerktoej::IsDigits(nummer))
        return IdFejl::IkkeHeltal;
    if (nummer.empty())
        return IdFejl::Tomt;
    return IdFejl::Ingen;
}

const char* IdFejlTekst(IdFejl fejl)
{
    switch (fejl)
    {
    case IdFejl::IkkeHeltal: return "Identifikationsnummeret skal bestå af heltal (0 til 9)";
    case IdFejl::Tomt: return "Identifikationsnummeret må ikke være tomt";
    default: return "";
    }
}

} // namespace cprindtastning
