/*
 * Checks and normalises what is typed about a company before it is stored. CheckNummer gives a
 * refusal to show, while a failed Modulus11 only leads to a question or a warning, so such a
 * number can still be used. The remaining functions bring names, telephone numbers, MO codes and
 * towns into their stored form. They keep no state, and the texts they return are left for the
 * caller to show.
 */
#include "companies/FirmaRegler.h"

#include "companies/CFirmaData.h"
#include "data/FeltArt.h"
#include "data/Numre.h"
#include "platform/Text.h"

#include <algorithm>

namespace firmaregler
{

std::string RemoveBlanks(std::string_view text)
{
    std::string out;
    for (const char c : text)
    {
        if (c != ' ')
        {
            out += c;
        }
    }
    return out;
}

std::optional<Fejl> CheckNummer(const std::string& nummer, Nummer art)
{
    const bool se = art == Nummer::Se;
    const std::string navn = se ? "SE" : "CVR";
    const std::string overskrift = se ? "Fejl i SE-nr" : "Fejl i CVR-nr";
    // The placeholder is tested before the format, so that it gets the message asking for a number
    // and the caption "Advarsel" instead of a format error.
    if (nummer == kPlaceholderSeNr)
    {
        return Fejl{"Der skal angives et " + navn
                        + "-nr inden man kan gå videre med oprettelsen af medarbejdere!",
                    "Advarsel"};
    }
    // The same check as the number's field makes where it is typed.
    if (const auto fejl = CFeltArt::SeCvrFejl(navn, nummer))
    {
        return Fejl{*fejl, overskrift};
    }
    return std::nullopt;
}

bool Modulus11(const std::string& nummer)
{
    static const int vaegte[8] = {2, 7, 6, 5, 4, 3, 2, 1};
    // The length must be settled first, as the loop below reads exactly eight characters.
    if (nummer.size() != 8)
    {
        return false;
    }
    int sum = 0;
    for (std::size_t i = 0; i < 8; ++i)
    {
        if (nummer[i] < '0' || nummer[i] > '9')
        {
            return false;
        }
        // Each digit counts by the weight of its place: 12345674 gives 2+14+18+20+20+18+14+4 =
        // 110, which 11 divides, so it passes; with 5 as the last digit the sum is 111 and it
        // fails.
        sum += vaegte[i] * (nummer[i] - '0');
    }
    return sum % 11 == 0;
}

std::string Modulus11Spoergsmaal(const std::string& nummer, Nummer art)
{
    const char* navn = art == Nummer::Se ? "SE" : "CVR";
    return platform::text::Format("%s-nummeret %s opfylder ikke modulus 11-kontrollen og er "
                                  "sandsynligvis tastet forkert. Nummeret indberettes til "
                                  "Skat.\n\nSkal nummeret bruges alligevel?",
                                  navn, nummer.c_str());
}

std::optional<std::string> GemteNumreAdvarsel(const std::string& seNr, const std::string& cvrNr)
{
    // Modulus11 is also false for a wrong length or a non-digit, so both are ruled out here;
    // otherwise an empty number would be reported as a modulus error.
    const auto fejler = [](const std::string& nummer) {
        return nummer.size() == 8 && !Modulus11(nummer)
               && nummer.find_first_not_of("0123456789") == std::string::npos;
    };
    std::vector<std::string> navne;
    if (fejler(seNr))
        navne.push_back("SE-nummeret " + numre::FormatSeNr(seNr));
    // A company with the same number in both fields is warned about once, under its SE number.
    if (cvrNr != seNr && fejler(cvrNr))
        navne.push_back("CVR-nummeret " + numre::FormatSeNr(cvrNr));
    if (navne.empty())
        return std::nullopt;
    if (navne.size() == 1)
        return navne[0] + " opfylder ikke modulus 11-kontrollen og er sandsynligvis forkert. "
                          "Nummeret indberettes til Skat.\n\nKontrollér nummeret, og ret det "
                          "her, hvis det er forkert.";
    return navne[0] + " og " + navne[1]
           + " opfylder ikke modulus 11-kontrollen og er sandsynligvis forkerte. Numrene "
             "indberettes til Skat.\n\nKontrollér numrene, og ret dem her, hvis de er "
             "forkerte.";
}

std::string NytFirmaNavn(const std::vector<std::string>& navne)
{
    // The loop ends because the list is finite. A gap is filled first: with "Nyt firma 1" and "Nyt
    // firma 3" taken, the result is "Nyt firma 2".
    for (int n = 1;; ++n)
    {
        std::string navn = platform::text::Format("Nyt firma %d", n);
        if (std::find(navne.begin(), navne.end(), navn) == navne.end())
        {
            return navn;
        }
    }
}

std::string CleanTelefon(std::string_view text)
{
    std::string out;
    for (const char c : text)
    {
        if (c != ' ' && c != '-')
        {
            out += c;
        }
    }
    // Cut only after the separators are gone, so they take no room: "12 34-56 78" keeps its eight
    // digits.
    return platform::text::Left(out, 8);
}

std::string MoKodeFromText(std::string_view text)
{
    std::string kode = platform::text::TrimLeft(text);
    if (!kode.empty() && kode[0] >= '0' && kode[0] <= '9')
    {
        const auto end = kode.find_first_not_of("0123456789");
        // A text of digits alone has no end to cut at, and resizing to npos would throw.
        if (end != std::string::npos)
        {
            kode.resize(end);
        }
    }
    return platform::text::Left(kode, 10);
}

std::string JoinPostnrBy(const std::string& postnr, const std::string& by)
{
    // The limit covers both forms, so a long town loses its end while the code in front is kept.
    return platform::text::Left(postnr.empty() ? by : postnr + " " + by, 50);
}

int FindMoEntry(const std::string& moKode)
{
    // Starting at 1 skips the empty entry, so an empty stored code gives -1 and not index 0.
    for (std::size_t i = 1; i < kMoKoder.size(); ++i)
    {
        // The entry is reduced in the same way as the stored text was: "2401  AI-BOA" becomes
        // "2401" and matches the code "2401".
        if (moKode == MoKodeFromText(kMoKoder[i]))
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace firmaregler
