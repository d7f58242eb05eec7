#include "employees/CprIndtastning.h"

#include "data/CVaerktoej.h"

#include "platform/Text.h"

namespace cprindtastning
{

CprVurdering VurderCprNummer(const std::string& tekst)
{
    CprVurdering v;
    v.cpr = tekst;
    CVaerktoej::RemoveNonDigits(v.cpr);
    if (v.cpr.size() != 10)
        v.fejl = CprFejl::IkkeTiCifre;
    else if (CVaerktoej::GetFoedselFraCpr(v.cpr).GetOleDate() == 0.0)
        v.fejl = CprFejl::UgyldigDato;
    else if (!CVaerktoej::CheckCprModulus11(v.cpr))
        v.fejl = CprFejl::Modulus11;
    return v;
}

std::string CprFejlTekst(const CprVurdering& v)
{
    switch (v.fejl)
    {
    case CprFejl::IkkeTiCifre:
        return platform::text::Format("CPR-nummeret skal have 10 cifre; der er %zu.\n\n"
                                      "Prøv igen!",
                                      v.cpr.size());
    case CprFejl::UgyldigDato:
        return platform::text::Format("CPR-nummeret %s er ugyldigt: de første seks cifre er "
                                      "ikke en fødselsdato (ddmmåå).\n\nPrøv igen!",
                                      CVaerktoej::FormatCprNr(v.cpr).c_str());
    case CprFejl::Modulus11:
        return platform::text::Format(
            "CPR-nummeret %s opfylder ikke modulus 11-kontrollen.\n\nDet gælder en del "
            "CPR-numre, der er udstedt siden 2007, men det kan også være en tastefejl. "
            "Kontrollér nummeret.\n\nEr nummeret rigtigt?",
            CVaerktoej::FormatCprNr(v.cpr).c_str());
    default: return {};
    }
}

std::optional<std::string> LaesCprNummer(const std::string& tekst)
{
    const CprVurdering v = VurderCprNummer(tekst);
    if (v.fejl != CprFejl::Ingen && v.fejl != CprFejl::Modulus11)
        return std::nullopt;
    return v.cpr;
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
