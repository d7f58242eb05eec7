/*
 * Holds the bank formats that have a writer, three Nets deliveries and the income report to one
 * rule: an account number that does not fit its field gives an error quoting the number, and no
 * bytes. Each writer is wrapped as a function from Konti to Skrevet, so one loop can drive them
 * all. The loop first runs a writer with the standard accounts, then with one field spoilt at a
 * time. A second test covers the digit limit of Jyske Netbank's old format and the function that
 * joins registration and account number.
 */
#include "data/MedarbejdereTestSupport.h"

#include "companies/CFirmaData.h"
#include "data/CMedarbejderData.h"
#include "data/CSettings.h"
#include "data/Numre.h"
#include "payments/BankFiler.h"
#include "payments/NetsOverfoersel.h"
#include "taxreport/CIndberetningFil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using platform::CDateTime;
namespace bf = bankfiler;

namespace
{

/// The accounts a writer is given: the one paid from and the one paid to. The widest
/// numbers that fit, except the account paid from, which Jyske Netbank's old format takes
/// only as 11 digits together with the registration number.
struct Konti
{
    std::string fraReg = "1234";
    std::string fraKonto = "0001234567";
    std::string tilReg = "9999";
    std::string tilKonto = "9999999999";
};

/// What a writer made: the bytes of its file, or none and why.
struct Skrevet
{
    std::string bytes;
    std::string fejl;
};

struct Skriver
{
    std::string navn;
    /// False for a writer that has no account paid from (the income report).
    bool medFra;
    std::function<Skrevet(const Konti&)> skriv;
};

using KontonumreIFilerTest = testsupport::DatabaseTest;

} // namespace

TEST_F(KontonumreIFilerTest, ANumberWithoutRoomInItsFieldMakesNoFileInAnyWriter)
{
    std::vector<Skriver> skrivere;
    // Each wrapper keeps a reference to f and is called after this loop has ended, so the
    // descriptions must outlive it.
    for (const bf::Beskrivelse& f : bf::Formater())
        if (f.skriv)
            skrivere.push_back({f.navn, true, [&f](const Konti& k) {
                const CBankLinje linje{CBankLinje::Slags::Loen, "Søren", "0101801234",
                                       k.tilReg, k.tilKonto, CDateTime(2025, 4, 4),
                                       CDateTime(2025, 4, 7), 100.0};
                const bf::Filer filer =
                    f.skriv({linje}, {k.fraReg, k.fraKonto, false, CDateTime(2025, 4, 1)});
                // Both parts are joined, so bytes left in either of them make a refused file count
                // as written.
                return Skrevet{filer.data + filer.def, filer.fejl};
            }});

    // Nets: net pay, pension and PensionDanmark's information, each with the company's account.
    const auto nets = [](bool NetsValg::*pass) {
        // The flag comes as a member pointer, so one builder serves three deliveries; with nullptr
        // no flag is set and only net pay is asked for.
        return [pass](const Konti& k) {
            CMedarbejderData r;
            r.se_nr = "12345678";
            r.cpr_nr = "0101801234";
            r.navn = "Søren";
            r.dispdato = CDateTime(2025, 4, 7);
            r.udbetaling = 100.0;
            r.reg_nr = k.tilReg;
            r.bankkonti = k.tilKonto;
            // The pension goes to the same account as the pay, so a bad number is in the row
            // whichever delivery is asked for. Format 1 is what brings it into PensionDanmark's
            // information.
            r.kapitalpension = 50.0;
            r.kapital_bank = "PensionDanmark";
            r.kapital_indberet_format = 1;
            r.kapital_reg_nr = k.tilReg;
            r.kapital_bankkonti = k.tilKonto;
            CFirmaData firma;
            firma.se_nr = "12345678";
            firma.regnr = k.fraReg;
            firma.konto = k.fraKonto;
            NetsValg valg{CDateTime(2025, 4, 1), CDateTime(2025, 4, 30), "87654321", {"12345678"}};
            if (pass != nullptr)
                valg.*pass = true;
            const NetsLeverance ud = BygNetsLeverance({r}, {{"12345678", firma}}, valg);
            // Bytes are passed on only when there is no error, so for Nets the empty result
            // follows from fejl being set.
            return Skrevet{ud.fejl.empty() ? ud.fil : std::string(), ud.fejl};
        };
    };
    skrivere.push_back({"Nets løn", true, nets(nullptr)});
    skrivere.push_back({"Nets pension", true, nets(&NetsValg::medPension)});
    skrivere.push_back({"Nets PensionDanmark", true, nets(&NetsValg::pensionDanmark)});

    // The income report's employee record carries the employee's account.
    CSettings settings;
    skrivere.push_back({"eIndkomst", false, [&](const Konti& k) {
        // A new object for each call, so GetFejl holds the errors of this record alone.
        CIndberetningFil fil(&m_db, &settings);
        fil.Medarbejder().se_nr = "12345678";
        fil.Medarbejder().cpr_nr = "0101801235";
        fil.Medarbejder().reg_nr = k.tilReg;
        fil.Medarbejder().bankkonti = k.tilKonto;
        CFirmaData firma;
        firma.se_nr = "12345678";
        std::string out;
        const bool skrevet = fil.WriteRecord2101(out, firma, {}, true, ' ');
        std::string fejl;
        for (const std::string& f : fil.GetFejl())
            fejl += f;
        return Skrevet{skrevet ? out : std::string(), fejl};
    }});

    // Gives the standard accounts with one field replaced, so a refusal can only be due to that
    // field.
    const auto med = [](std::string Konti::*felt, const char* tal) {
        Konti k;
        k.*felt = tal;
        return k;
    };
    const struct
    {
        const char* hvad;
        Konti konti;
        std::string tal;
        bool fra;
    } cases[] = {
        {"reg.nr. 5 cifre", med(&Konti::tilReg, "12345"), "12345", false},
        {"konto 11 cifre", med(&Konti::tilKonto, "12345678901"), "12345678901", false},
        {"konto med bogstav", med(&Konti::tilKonto, "98765A"), "98765A", false},
        {"fra reg.nr. 5 cifre", med(&Konti::fraReg, "12345"), "12345", true},
        {"fra konto 11 cifre", med(&Konti::fraKonto, "12345678901"), "12345678901", true},
    };
    for (const Skriver& s : skrivere)
    {
        SCOPED_TRACE(s.navn);
        // Without this run, a writer that refused everything would pass the cases below.
        const Skrevet hel = s.skriv(Konti());
        EXPECT_EQ(hel.fejl, "");
        EXPECT_NE(hel.bytes, "");
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.hvad);
            if (c.fra && !s.medFra)
                continue;
            const Skrevet ud = s.skriv(c.konti);
            EXPECT_EQ(ud.bytes, "");
            // The quotation marks are part of the search, so 12345 is not taken as found inside
            // 12345678901.
            EXPECT_NE(ud.fejl.find("\"" + c.tal + "\""), std::string::npos) << ud.fejl;
        }
    }
}

TEST(KontonumreIFiler, JyskeNetbanksAccountPaidFromIsElevenDigitsOrNoFile)
{
    const std::vector<CBankLinje> linjer = {{CBankLinje::Slags::Loen, "Søren", "0101801234",
                                             "7", "98765", CDateTime(2025, 4, 4),
                                             CDateTime(2025, 4, 7), 100.0}};
    const auto skriv = [&linjer](bf::Format format, const char* regnr, const char* konto) {
        return bf::Beskriv(format).skriv(linjer, {regnr, konto, false, CDateTime(2025, 4, 1)});
    };
    // 1234 and 1234567 fill the 11 digits; one significant digit more would have been cut.
    EXPECT_NE(skriv(bf::Format::JyskeNetbank, "1234", "0001234567").data.find("\"12341234567\""),
              std::string::npos);
    // Without its leading zeros the account is 12345678, so 4 + 8 = 12 digits, one over the limit.
    const bf::Filer afvist = skriv(bf::Format::JyskeNetbank, "1234", "0012345678");
    EXPECT_EQ(afvist.data + afvist.def, "");
    EXPECT_EQ(afvist.fejl,
              "Kontoen, der hæves fra (reg.nr. 1234, konto 0012345678), passer ikke til "
              "formatet Jyske Netbank Erhverv (gl. format): reg.nr. og kontonummer må højst "
              "have 11 cifre tilsammen uden foranstillede nuller. Vælg i stedet formatet til "
              "Sydbank, NordJyske, Bankdata, Jyske Netbank Erhverv Plus. Der er ikke dannet "
              "nogen fil.");
    // The newer format takes the same account whole.
    EXPECT_NE(skriv(bf::Format::Bankdata, "1234", "0012345678").data.find("\"012340012345678\""),
              std::string::npos);

    // The result has 11 digits: the registration number loses its leading zeros and the account
    // fills the rest. 400 leaves eight places, 01234567; 9570 leaves seven, 0000012. Blanks around
    // a number are ignored, while 12 significant account digits or a letter give no result.
    EXPECT_EQ(numre::JoinRegKontoNr("0400", "0001234567"), "40001234567");
    EXPECT_EQ(numre::JoinRegKontoNr(" 9570 ", "12"), "95700000012");
    EXPECT_EQ(numre::JoinRegKontoNr("1234", "123456789012"), std::nullopt);
    EXPECT_EQ(numre::JoinRegKontoNr("12a4", "1"), std::nullopt);
}
