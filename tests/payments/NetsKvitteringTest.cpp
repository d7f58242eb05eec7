/*
 * Checks how a Nets receipt is turned into a Danish explanation. L builds receipt lines with
 * fields at fixed positions, the tests join them and hand the whole text to ForklarNetsKvittering,
 * and the answer is compared with the expected passages or with the one message for an unreadable
 * receipt. The tests cover the course of a delivery and how its text ends, the refusal of a whole
 * receipt for one bad line, and the position of the fields in the records.
 */
#include "payments/NetsKvittering.h"

#include <gtest/gtest.h>

namespace
{

const std::string kUlaeselig =
    "Kvitteringen kan ikke læses, eller overholder ikke formatet. Er filen fra Nets?";

/// A receipt line: "OS", the type, then the fields placed at their 1-based positions.
std::string L(const char* type, std::initializer_list<std::pair<int, const char*>> felter)
{
    std::string s = std::string("OS") + type;
    for (const auto& [pos, value] : felter)
    {
        const std::string v = value;
        // The line grows only when a field reaches past its end. A field of 8 characters at
        // position 26 needs 25 + 8 = 33 characters; the gap before it is filled with blanks.
        if (s.size() < static_cast<std::size_t>(pos - 1 + v.size()))
            s.resize(pos - 1 + v.size(), ' ');
        s.replace(pos - 1, v.size(), v);
    }
    // 80 is the least length, not a limit: the address record has 18 characters from position 106
    // and so stays 123 long.
    if (s.size() < 80)
        s.resize(80, ' ');
    return s + "\r\n";
}

} // namespace

TEST(NetsKvittering, ExplainsTheRecordsAndEndsWithoutALineBreak)
{
    const std::string kvittering =
        L("100", {{26, "12345678"}, {34, "250407"}}) +
        L("200", {{6, "87654321"}, {14, "0000"}}) +
        L("300", {{6, "07"}, {8, "2"}}) +
        L("350", {{6, "01"}, {8, "90"}, {10, "A"}, {11, "250404"}, {17, "0000000002"},
                  {27, "000000050150"}, {39, "0000000000"}, {49, "000000000000"}, {61, "8"},
                  {62, "1234"}, {66, "0001234567"}}) +
        L("350", {{6, "05"}}) +
        L("999", {{10, "12345678"}, {18, "250407"}});
    // The second 350 line has only its code and blanks. It must not make the receipt unreadable,
    // as the text of the 999 record after it is checked below.
    const std::string ud = ForklarNetsKvittering(kvittering);
    // Each passage is searched for on its own, so this loop does not check their order. The amount
    // 000000050150 is in øre and must come out as 501,50.
    for (const char* del :
         {"Leverance start:\nDataleverandørs (Nets) CVR-nummer: 12 34 56 78\n"
          "Leverancens kørselsdato: 07/04-2025\n\n",
          "Modtageren er dataleverandør\n\n",
          "Sektionen indeholder overførselskvittering\n"
          "Oprindelig modtager af listen: dataleverandør\n\n",
          "Overførselsart: Pension\nAlmindelig overførsel\nBogføringsdato: 04/04-2025\n",
          "Totalt beløb for overførte og godkendte records i sektionen: 501,50\n",
          "Beløbet er debiteret\nBetalingsafsenders regnr.: 1234  konto: 0001234567\n\n"})
    {
        SCOPED_TRACE(del);
        EXPECT_NE(ud.find(del), std::string::npos);
    }
    const std::string slut = "Leverance slut:\nDataleverandørs (Nets) CVR-nummer: 12 34 56 78\n"
                             "Leverancens kørselsdato: 07/04-2025";
    // Stops the test if the text is too short, since the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(ud.size(), slut.size());
    EXPECT_EQ(ud.substr(ud.size() - slut.size()), slut);

    // Lower-case "os" is read too.
    std::string lille = L("999", {{10, "12345678"}, {18, "250407"}});
    lille[0] = 'o';
    lille[1] = 's';
    // Only readability is checked here; any explanation other than the error message passes.
    EXPECT_NE(ForklarNetsKvittering(lille), kUlaeselig);
}

TEST(NetsKvittering, AnyBadLineMakesTheWholeReceiptUnreadable)
{
    const std::string god = L("100", {{26, "12345678"}, {34, "250407"}});
    // Apart from the empty text, each case starts with a good line, so it is the later line that
    // must bring the whole receipt down. The last one has a known type and enough length, and only
    // its first two letters are wrong.
    const std::string cases[] = {
        "",
        god + "\r\n" + god,      // an empty line in the middle
        god + "OS10\r\n",        // six characters or fewer
        god + L("123", {}),      // unknown type
        god + "XX100" + std::string(40, ' ') + "\r\n",
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c);
        // The whole answer is compared, so nothing explained from the good line may be left in
        // front of the message.
        EXPECT_EQ(ForklarNetsKvittering(c), kUlaeselig);
    }
}

TEST(NetsKvittering, EveryFieldFromItsOwnPosition)
{
    // Every field of every record holds a value no other field holds, so a field read from
    // a shifted position shows in its line.
    auto fit = [](std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    };
    // Needed both in the record and in the expected text. The other filled texts are temporaries,
    // which last until the whole receipt has been joined, and L copies them before that.
    const std::string navn = fit("Firma Navn ApS", 32);
    const std::string kvittering =
        L("200", {{6, "13579246"}, {14, "1357"}, {18, "2468013579"}}) +
        L("210", {{6, fit("Modtager A/S", 32).c_str()}, {38, fit("Vejen 12", 32).c_str()},
                  {70, fit("   Bygning 3", 32).c_str()}, {102, "8000"},
                  {106, fit("Aarhus C", 18).c_str()}}) +
        L("310", {{6, "02"}, {8, "11223344"}, {16, "2345"}, {20, "6789012345"}, {30, "15"},
                  {32, "250312"}, {38, "000017"}, {44, "000000123456"}, {56, "250319"},
                  {62, "H"}, {63, "250321"}}) +
        L("320", {{6, "03"}, {8, "55667788"}, {16, navn.c_str()}, {48, "3456"},
                  {52, "7890123456"}, {62, "90"}, {64, "250422"}, {70, "000023"},
                  {76, "000000987654"}}) +
        L("350", {{6, "01"}, {8, "12"}, {10, "A"}, {11, "250505"}, {17, "0000000031"},
                  {27, "000000050150"}, {39, "0000000004"}, {49, "000000007788"}, {61, "7"},
                  {62, "4567"}, {66, "0001234567"}}) +
        L("350", {{6, "03"}, {8, "5678"}, {12, "9988776655"}, {22, "20"}, {24, "0000042"},
                  {31, "000000333344"}, {43, "REF1234567890"}, {56, "000000001122"},
                  {68, "K"}}) +
        L("370", {{6, "99887766"}, {14, "6789"}, {18, "1122334455"}, {28, "44332211"},
                  {36, "0000098765"}, {46, "000321"}, {52, "250630"}, {58, "29"},
                  {60, "000055"}, {66, "000000246813"}});
    const std::string ud = ForklarNetsKvittering(kvittering);
    // The two 350 records show that the code at position 6 decides the layout: with 01 the
    // transfer type stands at position 8, with 03 a registration number stands there. Types 12,
    // 15, 20 and 29 all read as Løn and 90 as Pension. The third address line loses its three
    // leading blanks, so 32 - 3 = 29 characters remain.
    const std::string dele[] = {
        "Modtager af kvittering:\nModtagers CVR-nummer: 13 57 92 46\n"
        "Modtagers regnr.: 1357  konto: 2468013579\n\n",
        "Modtagers adresse:\n" + fit("Modtager A/S", 32) + "\n" + fit("Vejen 12", 32) + "\n" +
            fit("Bygning 3", 29) + "\n8000 " + fit("Aarhus C", 18) + "\n\n",
        "Ændring af dispositionsdato:\nNedenstående overførsler er ikke gennemført på grund af "
        "manglende aftale eller overskridelse af maksimum.\n"
        "Betalingsafsenders CVR-nummer: 11 22 33 44\n"
        "Betalingsafsenders regnr.: 2345   konto: 6789012345\nOverførselsart: Løn\n"
        "Overførslernes dispositionsdato: 12/03-2025\nAntal records i sektionen: 17\n"
        "Totalt beløb i sektionen: 1.234,56\nOverførslernes nye dispositionsdato: 19/03-2025\n"
        "Hurtig overførsel\nNæste bankdato: 21/03-2025\n\n",
        "Slettemeddelelse:\nBetalingsafsenders CVR-nummer: 55 66 77 88\n"
        "Betalingsafsenders navn: " + navn + "\n"
        "Betalingsafsenders regnr.: 3456  konto: 7890123456\nOverførselsart: Pension\n"
        "Overførslernes dispositionsdato: 22/04-2025\nAntal records i sektionen: 23\n"
        "Totalt beløb i sektionen: 9.876,54\n\n",
        "Overførselsoplysninger:\nOverførselsart: Løn\nAlmindelig overførsel\n"
        "Bogføringsdato: 05/05-2025\nAntal records i sektionen: 31\n"
        "Totalt beløb for overførte og godkendte records i sektionen: 501,50\n"
        "Antal afviste records i sektionen: 4\n"
        "Totalt beløb for afviste records i sektionen: 77,88\n"
        "Det er en tilbageførsel og beløbet vil blive krediteret afsenders konto\n"
        "Betalingsafsenders regnr.: 4567  konto: 0001234567\n\n",
        "Anmærkningsoplysninger:\nBetalingsmodtagers regnr.: 5678  konto: 9988776655\n"
        "Overførselsart: Løn\n"
        "Antal records i sektionen med den tilbageførte postering: 42\n"
        "Totalt beløb i sektionen med den tilbageførte postering: 3.333,44\n"
        "Modtagers referencenummer: REF1234567890\nTilbageført beløb: 11,22\n"
        "Fejl i kontonummeret!\n\n",
        "Dobbelt indlæsning:\nBetalingsafsenders CVR-nummer: 99 88 77 66\n"
        "Betalingsafsenders regnr.: 6789  konto: 1122334455\n"
        "Dataleverandørs CVR-nummer: 44 33 22 11\n"
        "Leverancenummer - dannet af Nets: 0000098765\n"
        "Sektionsnummer - dannet af Nets: 000321\n"
        "Dispositionsdato for overførslerne: 30/06-2025\nOverførselsart: Løn\n"
        "Antal records i sektionen: 55\nTotalt beløb i sektionen: 2.468,13\n\n",
    };
    for (const std::string& del : dele)
        EXPECT_NE(ud.find(del), std::string::npos) << del << "\nin\n" << ud;
}
