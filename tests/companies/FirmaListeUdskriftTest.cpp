/*
 * Renders the company list through CUdskrift into a string and compares it with the expected
 * 80-column text, for two companies and for none.
 */
#include "companies/CFirmaListe.h"
#include "platform/Clock.h"
#include "print/CUdskrift.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{

std::string Print(const std::vector<FirmaRaekke>& rows, int& pages)
{
    std::ostringstream out;
    CUdskrift u(nullptr, false, 80);
    u.SetTextFile(&out);
    int page = 1;
    CFirmaListe::Udskriv(u, rows, page, 1);
    pages = page;
    return out.str();
}

} // namespace

TEST(FirmaListeUdskrift, TextForm)
{
    // The heading prints the current date, so the clock is pinned to make the text repeatable.
    platform::clock::Set(platform::CDateTime(2024, 3, 5));
    int pages = 0;
    const std::string rule(80, '-');
    // Padding fills each line to 80 columns: 16 before the name, 7 for "Bageren", 56 spaces, then
    // "3".
    EXPECT_EQ(Print({{"12345678", "Bageren", 3}, {"00000000", "Nyt firma 1", 0}}, pages),
              "Virksomheder i Mirvandtal" + std::string(35, ' ') + "udskrevet 05-03-2024\n\n\n"
                  + "SE-nr.          Virksomhed" + std::string(35, ' ') + "Aktive medarbejdere\n"
                  + rule + "\n" + "12 34 56 78     Bageren" + std::string(56, ' ') + "3\n"
                  + "00 00 00 00     Nyt firma 1" + std::string(52, ' ') + "0\n" + rule + "\n"
                  + "2 virksomheder" + std::string(65, ' ') + "3\n");
    EXPECT_EQ(pages, 1);

    const std::string empty = Print({}, pages);
    EXPECT_NE(empty.find("SE-nr.          Virksomhed"), std::string::npos);
    // Two adjacent rules show that no row was printed between them.
    EXPECT_NE(empty.find(rule + "\n" + rule + "\n0 virksomheder"), std::string::npos);
    EXPECT_EQ(empty.substr(empty.size() - 2), "0\n");
    // EXPECT failures don't leave the test, so this still runs after a mismatch.
    platform::clock::Reset();
}
