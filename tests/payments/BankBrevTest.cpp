/*
 * Prints the letter asking a bank to transfer wages to a recording device and compares its text,
 * row by row, with the expected wording. Brev() and Linje() build the input, and Rows() turns the
 * recorded items back into readable rows. One test pins the whole letter on plain paper; the other
 * changes the same data and checks the rows that should differ.
 */
#include "payments/BankBrev.h"

#include "print/CRecordingDevice.h"
#include "print/CUdskrift.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using platform::CDateTime;

namespace
{

/// The letter's rows from the top, each as its texts from left to right joined by " | ".
std::vector<std::string> Rows(const BankBrevData& data, int* pages = nullptr)
{
    CRecordingDevice device;
    CUdskrift u(&device, false, 80);
    int page = 1;
    SkrivBankBrev(u, page, 1, data);
    if (pages)
        *pages = page;
    // Keyed by page and then height, so rows come out from the top even if drawn in another order.
    // Texts at the same height keep the order in which they were drawn; their x is not consulted.
    std::map<std::pair<int, int>, std::vector<std::string>> byY;
    int side = 0;
    int lastY = -1;
    for (const RecordedItem& item : device.Items())
    {
        // Empty texts are skipped too, so a blank cell adds neither a row nor a separator.
        if (item.kind != RecordedItem::Kind::Text || item.text.empty())
            continue;
        // A jump upwards of more than 1000 means a new page: after y 2500, y 300 starts one but y
        // 2400 does not. Without the page number, rows of two pages would be mixed.
        if (item.y < lastY - 1000)
            ++side;
        lastY = item.y;
        byY[{side, item.y}].push_back(item.text);
    }
    std::vector<std::string> rows;
    for (const auto& [key, texts] : byY)
    {
        std::string row;
        for (const std::string& text : texts)
            row += (row.empty() ? "" : " | ") + text;
        rows.push_back(row);
    }
    return rows;
}

CBankLinje Linje(const char* navn, const char* reg, const char* konto, double beloeb,
                 CBankLinje::Slags slags = CBankLinje::Slags::Loen)
{
    CBankLinje l;
    l.slags = slags;
    l.navn = navn;
    l.regNr = reg;
    l.konto = konto;
    l.disp = CDateTime(2023, 4, 10);
    // Differs from disp on purpose of the check: the letter must show 10/04, so printing this date
    // instead would fail.
    l.overfoersel = CDateTime(2023, 4, 5);
    l.beloeb = beloeb;
    return l;
}

BankBrevData Brev()
{
    BankBrevData d;
    d.seNr = "12345678";
    d.firma.navn = "Bageriet ApS";
    d.firma.adresse1 = "Torvet 1";
    d.firma.postnr_by = "8000 Aarhus C";
    d.firma.telefon = "87654321";
    d.firma.bank = "Jyske Bank";
    d.firma.bank_vej = "Vestergade 8";
    d.firma.bank_by = "8600 Silkeborg";
    // Kept as text, so the leading zeros must reach the letter unchanged.
    d.firma.regnr = "0012";
    d.firma.konto = "0001234567";
    d.firma.underskrift = "Søren Ærø";
    d.idag = CDateTime(2023, 4, 3);
    // The envelope window of the default print settings.
    d.xRude = 32;
    d.yRude = 55;
    // 18400 + 1234567.5 gives the total 1.252.967,50 and covers both one and two thousands
    // separators.
    d.linjer = {Linje("Anna Hansen", "1234", "0000123456", 18400),
                Linje("Bent Ø", "5678", "0000654321", 1234567.5)};
    return d;
}

TEST(BankBrevTest, PlainPaperLetterWithSenderBankLinesTotalAndSignature)
{
    const std::vector<std::string> expected = {
        "SE-nr: 12 34 56 78 | 03/04 2023",
        "Bageriet ApS",
        "Torvet 1",
        "8000 Aarhus C",
        "Tlf. 87 65 43 21",
        "Jyske Bank",
        "Vestergade 8",
        "8600 Silkeborg",
        // The request wraps at the printable width.
        "Følgende lønbeløb bedes overført fra regnr 0012 kontonr 0001234567 til de respektive",
        "lønkonti:",
        "Navn | Reg.nr. | Konto | Disp.dato | Beløb",
        "Anna Hansen | 1234 | 0000123456 | 10/04 2023 | 18.400,00",
        "Bent Ø | 5678 | 0000654321 | 10/04 2023 | 1.234.567,50",
        "Ialt | 1.252.967,50",
        "Med venlig hilsen",
        "Søren Ærø"};
    EXPECT_EQ(Rows(Brev()), expected);
}

TEST(BankBrevTest, LetterheadPensionRequestAndNoSignature)
{
    BankBrevData d = Brev();
    d.brevhoved = 40;
    d.medPension = true;
    // An empty signature drops the greeting as well, which is why the total is expected as the
    // last row.
    d.firma.underskrift.clear();
    d.firma.adresse2 = "Baghuset";
    d.linjer.push_back(Linje("Anna Hansen", "9999", "0000000042", 1500,
                             CBankLinje::Slags::Pension));
    const std::vector<std::string> rows = Rows(d);
    // On the company's own letterhead the sender block is left out.
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0], "Jyske Bank");
    // The bank's name and address fill rows 0 to 2, so the request starts at row 3. Joining its
    // two rows leaves the exact point of the line break open.
    EXPECT_EQ(rows[3] + " " + rows[4],
              "Følgende løn- og pensionsbeløb bedes overført fra regnr 0012 kontonr 0001234567 "
              "til de respektive konti:");
    // The pension line counts towards the same total: 1252967.5 + 1500 = 1254467.5.
    EXPECT_EQ(rows.back(), "Ialt | 1.254.467,50");
    EXPECT_EQ(rows[rows.size() - 2], "Anna Hansen | 9999 | 0000000042 | 10/04 2023 | 1.500,00");
}

} // namespace
