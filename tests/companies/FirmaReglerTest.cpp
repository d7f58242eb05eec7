/*
 * Pins down the company rules by calling free functions with fixed inputs and comparing the
 * results, with no database or dialog. Number checks return an empty optional when there is
 * nothing to report, so the tests look at presence before text. Form and check digit are tested
 * apart: a number can pass the first and fail the second.
 */
#include "companies/FirmaRegler.h"

#include <gtest/gtest.h>

using namespace firmaregler;

TEST(FirmaRegler, CheckNummer)
{
    struct Case
    {
        const char* in;
        Nummer art;
        const char* tekst;
        const char* overskrift;
    };
    // Eight zeros count as a number not yet given and get the "Advarsel" heading, while an empty
    // string is too short. "1234567æ" has eight characters but nine bytes in UTF-8, and must be
    // reported for its character, not its length.
    const Case cases[] = {
        {"00000000", Nummer::Se,
         "Der skal angives et SE-nr inden man kan gå videre med oprettelsen af medarbejdere!",
         "Advarsel"},
        {"1234567", Nummer::Se, "SE-nummeret er for kort. Det skal være på 8 tegn.",
         "Fejl i SE-nr"},
        {"123456789", Nummer::Se, "SE-nummeret er for langt. Det skal være på 8 tegn.",
         "Fejl i SE-nr"},
        {"1234567a", Nummer::Se, "SE-nummeret er ugyldigt. Det indeholder andre tegn end tal.",
         "Fejl i SE-nr"},
        {"1234567æ", Nummer::Se, "SE-nummeret er ugyldigt. Det indeholder andre tegn end tal.",
         "Fejl i SE-nr"},
        {"00000000", Nummer::Cvr,
         "Der skal angives et CVR-nr inden man kan gå videre med oprettelsen af medarbejdere!",
         "Advarsel"},
        {"", Nummer::Cvr, "CVR-nummeret er for kort. Det skal være på 8 tegn.",
         "Fejl i CVR-nr"},
        {"123456789", Nummer::Cvr, "CVR-nummeret er for langt. Det skal være på 8 tegn.",
         "Fejl i CVR-nr"},
        {"12-45678", Nummer::Cvr,
         "CVR-nummeret er ugyldigt. Det indeholder andre tegn end tal.", "Fejl i CVR-nr"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        const auto fejl = CheckNummer(c.in, c.art);
        // Stops here on an empty result, since the next lines dereference it.
        ASSERT_TRUE(fejl.has_value());
        EXPECT_EQ(fejl->tekst, c.tekst);
        EXPECT_EQ(fejl->overskrift, c.overskrift);
    }
    // 12345678 passes although it fails modulus 11 below: this check covers form only.
    EXPECT_FALSE(CheckNummer("12345678", Nummer::Se));
    EXPECT_EQ(RemoveBlanks("12 34 56 78"), "12345678");
}

TEST(FirmaRegler, NytFirmaNavn)
{
    EXPECT_EQ(NytFirmaNavn({}), "Nyt firma 1");
    // The lowest free number is taken, so 1 and 3 in use give 2. The comparison is case-sensitive:
    // "nyt firma 1" does not occupy 1.
    EXPECT_EQ(NytFirmaNavn({"Nyt firma 1", "Nyt firma 3"}), "Nyt firma 2");
    EXPECT_EQ(NytFirmaNavn({"nyt firma 1", "Nyt firma 2"}), "Nyt firma 1");
}

TEST(FirmaRegler, StoredFieldForms)
{
    // Blanks and hyphens go before the cut to eight characters, so ten digits lose their last two;
    // a leading plus is kept.
    EXPECT_EQ(CleanTelefon("12 34-56 78 90"), "12345678");
    EXPECT_EQ(CleanTelefon("+45 1234"), "+451234");
    // Leading digits are the code, after any blanks. Text without them is kept as it is, and both
    // forms end at ten characters.
    EXPECT_EQ(MoKodeFromText("2401  AI-BOA"), "2401");
    EXPECT_EQ(MoKodeFromText("  123abc"), "123");
    EXPECT_EQ(MoKodeFromText("Egen organisation"), "Egen organ");
    EXPECT_EQ(MoKodeFromText("12345678901"), "1234567890");
    EXPECT_EQ(JoinPostnrBy("8000", "Aarhus C"), "8000 Aarhus C");
    EXPECT_EQ(JoinPostnrBy("", "Aarhus C"), "Aarhus C");
    // The lookup wants the bare code and gives its index, or -1.
    EXPECT_EQ(FindMoEntry("2401"), 1);
    EXPECT_EQ(FindMoEntry("4303"), 11);
    EXPECT_EQ(FindMoEntry("2401  AI-BOA"), -1);
    EXPECT_EQ(FindMoEntry(""), -1);
}

TEST(FirmaRegler, SeAndCvrModulus11)
{
    // With the CVR weights 2 7 6 5 4 3 2 1, 12345674 sums to 110, a multiple of 11, but 12345678
    // to 114. 10150871 is 10150817 with its last two digits swapped.
    const std::pair<const char*, bool> cases[] = {
        {"33088566", true},  {"10150817", true},  {"25313763", true}, {"12345674", true},
        {"12345678", false}, {"33088565", false}, {"10150871", false}, {"1234567", false},
        {"123456789", false}, {"1234567a", false}, {"", false}};
    for (const auto& [nummer, ok] : cases)
    {
        SCOPED_TRACE(nummer);
        EXPECT_EQ(Modulus11(nummer), ok);
    }
    EXPECT_NE(Modulus11Spoergsmaal("12345678", Nummer::Cvr).find("CVR-nummeret 12345678"),
              std::string::npos);
}

TEST(FirmaRegler, StoredNumbersThatFailModulus11AreNamedInOneWarning)
{
    struct Case
    {
        const char* se;
        const char* cvr;
        const char* naevnt; // what the warning names; nullptr: no warning
    };
    const Case cases[] = {
        {"33088566", "33088566", nullptr},
        {"00000000", "00000000", nullptr},      // the new company's placeholder
        {"33088566", "", nullptr},              // no 8 digits: OK says what is wrong
        {"1234567", "1234567a", nullptr},
        {"12345678", "12345678", "SE-nummeret 12 34 56 78 opfylder"},
        {"33088566", "10150871", "CVR-nummeret 10 15 08 71 opfylder"},
        {"12345678", "10150871", "SE-nummeret 12 34 56 78 og CVR-nummeret 10 15 08 71"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.se) + "/" + c.cvr);
        const auto advarsel = GemteNumreAdvarsel(c.se, c.cvr);
        // Guards both ways: a missing warning and an unwanted one each fail here.
        ASSERT_EQ(advarsel.has_value(), c.naevnt != nullptr);
        if (advarsel)
        {
            EXPECT_NE(advarsel->find(c.naevnt), std::string::npos) << *advarsel;
            EXPECT_NE(advarsel->find("modulus 11"), std::string::npos);
        }
    }
    // The same number as SE and CVR is named once.
    EXPECT_EQ(GemteNumreAdvarsel("12345678", "12345678")->find("CVR"), std::string::npos);
}
