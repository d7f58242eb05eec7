/*
 * Chooses the Danish message shown before and after a transfer to e-conomic. The two Kontrol
 * functions look at the entered values and return the first obstacle, or nothing when the work may
 * begin. HentningFejlede and EksportResultat turn the result text of a finished call into a
 * message with a title. The functions keep no state and show nothing themselves.
 */
#include "bookkeeping/EconomicBeskeder.h"

#include "platform/Text.h"

#include <algorithm>

namespace economicbeskeder
{

// These pointers are const, which would normally make them local to this file; the extern
// declarations in the header give them external linkage.
const char* const kAdministratorLogin =
    "Fra 30. juni 2018 understøttes administrator-login ikke længere. Vælg i stedet "
    "Virksomhed under Aftaletype øverst.";
const char* const kIngenForbindelse =
    "Forbindelse til web-service mislykkedes. Har computeren forbindelse til internet? Prøv "
    "igen om 10 minutter. Hvis fejlen fortsætter, så kontakt Mirvand";
const char* const kApiSlaaetFra =
    "API er ikke slået til i e-conomic. API er nødvendigt for kommunikation mellem e-conomic "
    "og andre systemer, f.eks. Mirvandtal.\n\n"
    "Følg denne vejledning:\nStart e-conomic.\nVælg Alle indstillinger.\nVælg Abonnement.\n"
    "Vælg Apps.\n"
    "Tilvælg API. (Modulet er gratis)\nPrøv derefter \"Hent kassekladder\" igen.";

namespace
{

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return platform::text::EqualsNoCase(a, b);
}

} // namespace

// The user type is tested before the token, so someone with another login type is told to switch
// rather than to fill in an ID.
std::optional<Besked> KontrolHentning(const COekonomiskData& data)
{
    if (data.brugertype != 1)
        return Besked{kAdministratorLogin, "Information"};
    if (data.token.empty())
        return Besked{"Udfyld først Adgangs-ID.", "Fejl"};
    return std::nullopt;
}

std::optional<Besked> KontrolEksport(const COekonomiskData& data,
                                     const std::vector<CBogfLinie>& lines)
{
    // An export needs everything a fetch needs, so those checks run first and give the same
    // messages.
    if (auto b = KontrolHentning(data))
        return b;
    if (data.kladdenr == 0)
        return Besked{"Vælg først en kassekladde.", "Fejl"};
    if (lines.empty())
        return Besked{"Bogføringsbilaget indeholder ingen beløb.", "Fejl"};
    // One complete line is enough: account, label and a non-zero amount, negative included.
    // Incomplete lines beside it do not stop the export here.
    const bool anyPosting = std::any_of(lines.begin(), lines.end(), [](const CBogfLinie& l) {
        return !l.account.empty() && !l.label.empty() && l.amount != 0.0;
    });
    if (!anyPosting)
        return Besked{"Bogføringsbilaget indeholder ingen posteringer. Der mangler kontonumre "
                      "eller beløb.",
                      "Fejl"};
    return std::nullopt;
}

Besked HentningFejlede(const std::string& error)
{
    if (SameIgnoringCase(error, "Ingen forbindelse"))
        return {kIngenForbindelse, "Fejl"};
    if (SameIgnoringCase(error, "Fejlede på trin 3") ||
        SameIgnoringCase(error, "Fejlede på trin 4"))
        return {"Login i e-conomic mislykkedes. Er adgangs-ID eller aftalenummer, bruger-ID og "
                "kodeord udfyldt korrekt?",
                "Fejl"};
    // Unrecognised codes are shown unchanged; an empty one is replaced so that the message does
    // not end in a blank.
    return {"Hentning af kassekladder fejlede med følgende kode:\n" +
                (error.empty() ? std::string("ukendt fejl") : error),
            "Fejl"};
}

Besked EksportResultat(const std::string& result)
{
    // Success is matched exactly, while the connection error ignores case. Any other text is
    // reported as a failure.
    if (result == "succes")
        return {"Posteringerne er oprettet i kladden i e-conomic", "Posteringer er overført!"};
    if (SameIgnoringCase(result, "Ingen forbindelse"))
        return {kIngenForbindelse, "Fejl"};
    return {"Oprettelse af posteringer fejlede med følgende kode:\n" + result, "Fejl"};
}

bool ApiSlaaetFra(const std::vector<int>& numbers, const std::vector<std::string>& names)
{
    // Both lists are tested for content before front(), which is undefined on an empty vector.
    // Number and name must both match.
    return !numbers.empty() && numbers.front() == -10 && !names.empty() &&
           names.front() == "Fejl: Tryk her for forklaring...";
}

} // namespace economicbeskeder
