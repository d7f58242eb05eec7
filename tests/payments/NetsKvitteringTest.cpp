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
        if (s.size() < static_cast<std::size_t>(pos - 1 + v.size()))
            s.resize(pos - 1 + v.size(), ' ');
        s.replace(pos - 1, v.size(), v);
    }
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
    const std::string ud = ForklarNetsKvittering(kvittering);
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
    ASSERT_GE(ud.size(), slut.size());
    EXPECT_EQ(ud.substr(ud.size() - slut.size()), slut);

    // Lower-case "os" is read too.
    std::string lille = L("999", {{10, "12345678"}, {18, "250407"}});
    lille[0] = 'o';
    lille[1] = 's';
    EXPECT_NE(ForklarNetsKvittering(lille), kUlaeselig);
}

TEST(NetsKvittering, AnyBadLineMakesTheWholeReceiptUnreadable)
{
    const std::string god = L("100", {{26, "12345678"}, {34, "250407"}});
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
        EXPECT_EQ(ForklarNetsKvittering(c), kUlaeselig);
    }
}
