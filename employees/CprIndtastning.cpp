/*
 * Grades typed CPR and identification numbers and words the messages about them. VurderCprNummer
 * turns a text into a verdict that holds its digits, the birth date and the first check that
 * failed; the other CPR functions work from that verdict, to choose between a refusal and a
 * question and to phrase either. LaesCprNummer lets the doubtful verdicts through without a word,
 * so a caller that wants the user's confirmation has to use SkalBekraeftes and CprFejlTekst
 * itself. Nothing is kept between calls.
 */
#include "employees/CprIndtastning.h"

#include "data/Numre.h"
#include "data/SkaermDato.h"
#include "data/Tekster.h"

#include "platform/Clock.h"
#include "platform/Text.h"

namespace cprindtastning
{

CprVurdering VurderCprNummer(const std::string& tekst)
{
    CprVurdering v;
    v.cpr = tekst;
    tekster::RemoveNonDigits(v.cpr);
    // Ten digits, or six digits, a hyphen and four, with blanks anywhere: "0101801235abc"
    // is no CPR number.
    std::string form = tekst;
    std::erase_if(form, [](char c) { return c == ' ' || c == '\t'; });
    // With the blanks gone, a hyphen is accepted only at index 6 of exactly 11 characters and only
    // once: "010180-1235" fits, "0101-801235" does not.
    const std::size_t bindestreg = form.find('-');
    const bool bindestregRigtigt =
        bindestreg == std::string::npos
        || (bindestreg == 6 && form.size() == 11 && form.find('-', 7) == std::string::npos);
    // The order decides which fault is reported. Stray characters come before the digit count, so
    // "0101801235abc" gives AndreTegn although it holds ten digits. The birth date is read only
    // once there are ten digits, and an OLE date of 0 means that they gave none.
    if (form.find_first_not_of("0123456789-") != std::string::npos)
        v.fejl = CprFejl::AndreTegn;
    else if (v.cpr.size() != 10)
        v.fejl = CprFejl::IkkeTiCifre;
    else if (!bindestregRigtigt)
        v.fejl = CprFejl::AndreTegn;
    else if (v.foedsel = numre::GetFoedselFraCpr(v.cpr); v.foedsel.GetOleDate() == 0.0)
        v.fejl = CprFejl::UgyldigDato;
    else if (v.foedsel > platform::clock::Today())
        v.fejl = CprFejl::FremtidigFoedsel;
    else if (!numre::CheckCprModulus11(v.cpr))
        v.fejl = CprFejl::Modulus11;
    return v;
}

bool SkalBekraeftes(const CprVurdering& v)
{
    return v.fejl == CprFejl::FremtidigFoedsel || v.fejl == CprFejl::Modulus11;
}

std::string CprFejlTekst(const CprVurdering& v)
{
    const std::string nummer = numre::FormatCprNr(v.cpr);
    switch (v.fejl)
    {
    case CprFejl::IkkeTiCifre:
        return platform::text::Format("CPR-nummeret skal have 10 cifre; der er %zu.\n\n"
                                      "Prøv igen!",
                                      v.cpr.size());
    case CprFejl::AndreTegn:
        return "CPR-nummeret må kun bestå af 10 cifre, eventuelt med en bindestreg efter de "
               "første seks (ddmmåå-xxxx).\n\nPrøv igen!";
    case CprFejl::UgyldigDato:
        return platform::text::Format("CPR-nummeret %s er ugyldigt: de første seks cifre er "
                                      "ikke en fødselsdato (ddmmåå).\n\nPrøv igen!",
                                      nummer.c_str());
    case CprFejl::FremtidigFoedsel:
        // VurderCprNummer stops at the future date and never reaches the modulus check, so the
        // check is run here and one question covers both doubts.
        return platform::text::Format(
            "CPR-nummeret %s giver fødselsdatoen %s, som ligger efter dags dato. Det er "
            "sandsynligvis en tastefejl. %sKontrollér nummeret.\n\nEr nummeret rigtigt?",
            nummer.c_str(), SkaermDato(v.foedsel).c_str(),
            numre::CheckCprModulus11(v.cpr)
                ? ""
                : "Nummeret opfylder heller ikke modulus 11-kontrollen. ");
    case CprFejl::Modulus11:
        return platform::text::Format(
            "CPR-nummeret %s opfylder ikke modulus 11-kontrollen.\n\nDet gælder en del "
            "CPR-numre, der er udstedt siden 2007, men det kan også være en tastefejl. "
            "Kontrollér nummeret.\n\nEr nummeret rigtigt?",
            nummer.c_str());
    default: return {};
    }
}

std::optional<std::string> LaesCprNummer(const std::string& tekst)
{
    const CprVurdering v = VurderCprNummer(tekst);
    if (v.fejl != CprFejl::Ingen && !SkalBekraeftes(v))
        return std::nullopt;
    return v.cpr;
}

IdFejl LaesIdNummer(const std::string& tekst, std::string& nummer)
{
    // nummer is filled before the tests, so the caller gets the trimmed and cut text back on a
    // refusal too. Because the cut comes first, "1234567890AB" is accepted as "1234567890".
    nummer = platform::text::Trim(tekst);
    if (platform::text::Length(nummer) > 10)
        nummer = platform::text::Left(nummer, 10);
    if (!tekster::IsDigits(nummer))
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
