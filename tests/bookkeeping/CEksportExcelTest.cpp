/*
 * Exports pay data to a workbook and reads the file back to check it as a spreadsheet program
 * would see it. The tests save employee and supplement rows in a database, let the fixture's Write
 * export the year 2025, and parse the sheet with unzip and libxml2. Text cells hold only an index,
 * so the reader loads the shared strings before the rows. Other tests cover an empty period, a
 * failing read and texts too long for a cell. Expected messages must be registered before the
 * export runs.
 */
#include "bookkeeping/CEksportExcel.h"

#include "data/CFirmaSettings.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "employees/CTillaegFradragTabel.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>

using platform::CDateTime;
using testsupport::kSeA;

namespace
{

/// What unzip prints of one member of the workbook.
std::string Member(const std::filesystem::path& file, const std::string& member)
{
    std::string out;
    // The quotes let the path hold blanks, though not a single quote. Error output is dropped, so
    // a missing file or member simply gives an empty text.
    const std::string command = "unzip -p '" + file.string() + "' " + member + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t n;
    // Appending by the count read keeps the bytes as they are, and a pipe that could not be opened
    // skips the loop.
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    if (pipe)
        pclose(pipe);
    return out;
}

struct Cell
{
    // For a string cell this is the text itself, already looked up; for a number it is the digits
    // as written in the file.
    std::string text;
    // Tells text from numbers, which the content alone cannot: "=SUM(A1)" must be a string, an
    // amount must not.
    bool string = false;
};

// Finds direct children only, so nested levels are walked by repeated calls. A null parent gives
// an empty list, which spares the callers a check.
std::vector<xmlNode*> Elements(xmlNode* parent, const char* name)
{
    std::vector<xmlNode*> found;
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST name) == 0)
            found.push_back(n);
    return found;
}

std::string Content(xmlNode* n)
{
    // libxml2 allocates this copy and joins the text of all nodes below, so a shared string is
    // read whole without stepping into its child elements. The caller must free it.
    xmlChar* c = xmlNodeGetContent(n);
    std::string s = c ? reinterpret_cast<char*>(c) : "";
    xmlFree(c);
    return s;
}

/// The first sheet's rows, read back with libxml2.
std::vector<std::vector<Cell>> Sheet(const std::filesystem::path& file)
{
    // Position in this list is the index that string cells refer to, so the order in the file must
    // be kept.
    std::vector<std::string> shared;
    const std::string strings = Member(file, "xl/sharedStrings.xml");
    if (xmlDoc* doc = xmlReadMemory(strings.data(), static_cast<int>(strings.size()), nullptr,
                                    nullptr, XML_PARSE_NONET))
    {
        for (xmlNode* si : Elements(xmlDocGetRootElement(doc), "si"))
            shared.push_back(Content(si));
        xmlFreeDoc(doc);
    }
    std::vector<std::vector<Cell>> rows;
    const std::string sheet = Member(file, "xl/worksheets/sheet1.xml");
    xmlDoc* doc = xmlReadMemory(sheet.data(), static_cast<int>(sheet.size()), nullptr, nullptr,
                                XML_PARSE_NONET);
    // EXPECT and a return are used because the ASSERT macros cannot stand in a function that
    // returns a value.
    EXPECT_NE(doc, nullptr);
    if (!doc)
        return rows;
    for (xmlNode* data : Elements(xmlDocGetRootElement(doc), "sheetData"))
        for (xmlNode* row : Elements(data, "row"))
        {
            rows.emplace_back();
            for (xmlNode* c : Elements(row, "c"))
            {
                xmlChar* t = xmlGetProp(c, BAD_CAST "t");
                // Type "s" means that the value is an index into the shared strings; without it
                // the value is the number itself.
                const bool isString = t && xmlStrcmp(t, BAD_CAST "s") == 0;
                xmlFree(t);
                const auto v = Elements(c, "v");
                const std::string value = v.empty() ? "" : Content(v[0]);
                // The column from the cell's reference: an empty text leaves no cell.
                xmlChar* r = xmlGetProp(c, BAD_CAST "r");
                // Takes a single column letter: A gives 0 and F gives 5, which covers the six
                // columns of this sheet.
                const std::size_t column = r ? static_cast<std::size_t>(r[0] - 'A') : 0;
                xmlFree(r);
                // Skipped columns become empty cells, so later ones keep their place: cells in A
                // and C give three entries with an empty one between. The maximum keeps a row from
                // shrinking.
                rows.back().resize(std::max(rows.back().size(), column + 1));
                // An index beyond the shared strings throws here instead of reading outside the
                // list.
                rows.back()[column] = {
                    isString ? shared.at(static_cast<std::size_t>(std::stoi(value))) : value,
                    isString};
            }
        }
    xmlFreeDoc(doc);
    return rows;
}

// Holds the two tables and the company settings that an export reads. Tests fill the tables, may
// change m_firma, and then call Write.
class EksportExcelTest : public testsupport::DatabaseTest
{
protected:
    EksportExcelTest() : m_medarbejdere(&m_db), m_tf(&m_db), m_firma(kSeA)
    {
        m_medarbejdere.CreateTable();
        m_tf.CreateTable();
        // The name looks like a formula on purpose; Row puts its employees in group 1, so it turns
        // up in the staff group column.
        m_firma.persgrupper.push_back(std::make_unique<CPersGrpSettings>(1, "=SUM(A1)"));
    }

    // The argument is the end of the pay period. Tests set the amounts they need afterwards, and
    // the employee's number and name if there are several.
    CMedarbejderData Row(const CDateTime& slut)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, "0101801235", false, slut);
        m.navn = "Søren";
        m.persgrp = 1;
        m.afdeling = -1;
        return m;
    }

    // Covers the whole of 2025, so the January and February rows used in the tests fall inside.
    bool Write(const std::filesystem::path& path)
    {
        return CEksportExcel(&m_db, kSeA, &m_firma)
            .WriteFile(CDateTime(2025, 1, 1), CDateTime(2025, 12, 31), path);
    }

    CMedarbejdereTabel m_medarbejdere;
    CTillaegFradragTabel m_tf;
    CFirmaSettings m_firma;
};

TEST_F(EksportExcelTest, AnEmptyPeriodWritesNoFileAndSaysSo)
{
    const auto path = m_folder.File("tom.xlsx");
    m_messages.Expect("Der er ingen lønafregninger i perioden. Der er ikke dannet nogen fil.");
    EXPECT_FALSE(Write(path));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_FALSE(std::filesystem::exists(path));
    // Nor is a temporary file left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        EXPECT_NE(entry.path().filename().string().rfind("tom.xlsx", 0), 0u) << entry.path();
    // The period may be a single day: 1 February to 1 February passes with an empty text, while an
    // end one day before the start is refused.
    EXPECT_EQ(CEksportExcel::CheckPeriod(CDateTime(2025, 2, 1), CDateTime(2025, 1, 31)),
              "Fra-dato skal ligge før til-dato");
    EXPECT_EQ(CEksportExcel::CheckPeriod(CDateTime(2025, 2, 1), CDateTime(2025, 2, 1)), "");
}

TEST_F(EksportExcelTest, ItemsAreSummedPerEmployeeInFirstNonZeroOrder)
{
    CMedarbejderData jan = Row(CDateTime(2025, 1, 31));
    jan.fast_lon = 1000.0;
    ASSERT_TRUE(m_medarbejdere.Save(jan, true));
    // Same employee as in January, so the two rows must be added together: 1000 + 1000 gives 2000
    // for the fixed pay, and the number of payslips is 2.
    CMedarbejderData feb = Row(CDateTime(2025, 2, 28));
    feb.fast_lon = 1000.0;
    feb.time_lon = 250.0;
    ASSERT_TRUE(m_medarbejdere.Save(feb, true));
    // Every kind of line: a deduction is a minus amount, before tax or after it.
    struct Linje
    {
        int kode;
        std::string text;
        double total;
        std::string felt;
        std::string beloeb;
    };
    // Totals are stored without a sign, and the kind decides it in the sheet: codes 2 and 4 come
    // out negative, 1 and 3 positive. The quotation marks in the canteen text must be gone from
    // the item name.
    const Linje linjer[] = {
        {1, "Weekendtillæg", 300.0, "Weekendtillæg", "300"},
        {2, "Kantine \"frokost\"", 500.0, "Kantine frokost", "-500"},
        {3, "Telefontilskud", 200.0, "Telefontilskud", "200"},
        {4, "Fagforening", 150.0, "Fagforening", "-150"},
    };
    for (const Linje& l : linjer)
    {
        CTillaegFradragData linje;
        linje.InitForPeriod(kSeA, "0101801235", feb.startdato, feb.slutdato, false, false,
                            false, false, false);
        linje.kode = l.kode;
        linje.text = l.text;
        linje.total = l.total;
        linje.bKunTotal = true;
        ASSERT_TRUE(m_tf.WriteRow(linje, true));
    }

    const auto path = m_folder.File("poster.xlsx");
    m_messages.Expect("Filen er dannet");
    ASSERT_TRUE(Write(path));
    const auto rows = Sheet(path);
    ASSERT_FALSE(rows.empty());
    std::vector<std::string> heads;
    for (const Cell& c : rows[0])
        heads.push_back(c.text);
    EXPECT_EQ(heads, (std::vector<std::string>{"Fødselsdato", "Navn", "Afdeling",
                                               "Personalegruppe", "Felt", "Beløb"}));
    // Finds a row by its item name; the loop starts at 1 to leave out the headings.
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        // The department is empty and may leave no cell, but the amount in the last column still
        // gives the row six entries.
        ASSERT_EQ(rows[i].size(), 6u);
        at[rows[i][4].text] = i;
        EXPECT_EQ(rows[i][0].text, "01.01.80");
        EXPECT_EQ(rows[i][1].text, "Søren");
        // A staff group that looks like a formula stays a string cell.
        EXPECT_EQ(rows[i][3].text, "=SUM(A1)");
        EXPECT_TRUE(rows[i][3].string);
        EXPECT_FALSE(rows[i][5].string);
    }
    // The presence check must come first: looking up a missing name in the map would add it with
    // row 0, the headings.
    ASSERT_TRUE(at.count("Antal lønafregninger"));
    EXPECT_EQ(rows[at["Antal lønafregninger"]][5].text, "2");
    EXPECT_EQ(rows[at["Fast løn"]][5].text, "2000");
    // Zero in January, so after the items that January had.
    EXPECT_GT(at["Timeløn"], at["Fast løn"]);
    for (const Linje& l : linjer)
    {
        SCOPED_TRACE(l.text);
        ASSERT_TRUE(at.count(l.felt));
        EXPECT_EQ(rows[at[l.felt]][5].text, l.beloeb);
    }
}

TEST_F(EksportExcelTest, GrossIncomeAddsBackEveryOwnPensionShare)
{
    using D = CMedarbejderData;
    struct Case
    {
        const char* navn;
        const char* cpr;
        // Pointers to members let one loop fill a different pension scheme for each employee.
        double D::*egen;
        double D::*firma;
        double D::*ialt;
        double egetBeloeb, firmaBeloeb;
        const char* aIndkomst;
    };
    // A January row as the pay calculation stores it: 30,000 fixed pay, ATP 99, and one
    // scheme's own part taken out of the A-income: 30,000 - 99 - own part. The gross income
    // is the pay before the own part: own part + ATP 99 + A-income = 30,000 for each, e.g.
    // 1,200 + 99 + 28,701 for capital pension 4 % (28,800 were the own part left out).
    const Case cases[] = {
        {"Kapital", "0101801235", &D::kapital_egen, &D::kapital_firma, &D::kapitalpension,
         1200, 2400, "28701"},
        {"Anden", "0202802346", &D::pens_egen, &D::pens_firma, &D::pens, 1500, 3000, "28401"},
        {"AMP", "0303803457", &D::amp_egen, &D::amp_firma, &D::amp, 900, 1800, "29001"},
    };
    for (const Case& c : cases)
    {
        CMedarbejderData m = Row(CDateTime(2025, 1, 31));
        m.cpr_nr = c.cpr;
        m.navn = c.navn;
        m.fast_lon = m.ferie_lon = 30000.0;
        m.atp = 99.0;
        m.*c.egen = c.egetBeloeb;
        m.*c.firma = c.firmaBeloeb;
        // The total is the employee's and the company's part together, 1,200 + 2,400 = 3,600 in
        // the first case. Only the employee's part lowers the A-income below.
        m.*c.ialt = c.egetBeloeb + c.firmaBeloeb;
        m.a_indkomst = 30000.0 - 99.0 - c.egetBeloeb;
        ASSERT_TRUE(m_medarbejdere.Save(m, true));
    }
    const auto path = m_folder.File("brutto.xlsx");
    m_messages.Expect("Filen er dannet");
    ASSERT_TRUE(Write(path));
    // Keyed by name and item, since the three employees have the same item names in one sheet.
    std::map<std::pair<std::string, std::string>, std::string> beloeb;
    for (const auto& row : Sheet(path))
        if (row.size() == 6u)
            beloeb[{row[1].text, row[4].text}] = row[5].text;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.navn);
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // braces. An item missing from the sheet reads as an empty text and fails the comparison.
        EXPECT_EQ((beloeb[{c.navn, "A-indkomst"}]), c.aIndkomst);
        EXPECT_EQ((beloeb[{c.navn, "Bruttoindkomst"}]), "30000");
        // The employee's ATP 99 is a third of the monthly contribution: 3 × 99 = 297,00
        // in all.
        EXPECT_EQ((beloeb[{c.navn, "ATP medarbejder"}]), "99");
        EXPECT_EQ((beloeb[{c.navn, "ATP ialt"}]), "297");
    }
}

TEST_F(EksportExcelTest, TextsAreCutToWhatACellHoldsAndBadCharactersBecomeBlanks)
{
    const std::string lang(40000, 'x');
    m_firma.persgrupper.clear();
    // Again number 1, so the employee from Row gets this text instead of the fixture's group name.
    m_firma.persgrupper.push_back(std::make_unique<CPersGrpSettings>(1, lang));
    CMedarbejderData jan = Row(CDateTime(2025, 1, 31));
    jan.navn = "Bo\xEF\xBF\xBEIb\xEF\xBF\xBF\r\nØ\x01";
    jan.fast_lon = 1000.0;
    ASSERT_TRUE(m_medarbejdere.Save(jan, true));
    const auto path = m_folder.File("lang.xlsx");
    m_messages.Expect("Filen er dannet");
    ASSERT_TRUE(Write(path));
    // U+FFFE and U+FFFF are no XML characters: the strings part must parse as it stands.
    const std::string strings = Member(path, "xl/sharedStrings.xml");
    // Fatal, because the two searches below would also succeed on an empty text if the strings
    // could not be read.
    ASSERT_NE(strings.find("Bo Ib"), std::string::npos);
    EXPECT_EQ(strings.find("\xEF\xBF\xBE"), std::string::npos);
    EXPECT_EQ(strings.find("\xEF\xBF\xBF"), std::string::npos);
    const auto rows = Sheet(path);
    ASSERT_GE(rows.size(), 2u);
    // One blank for each bad character: a single one between Bo and Ib, three for U+FFFF, carriage
    // return and line feed, and one for the control character at the end.
    EXPECT_EQ(rows[1][1].text, "Bo Ib   Ø ");
    // Excel allows 32,767 characters in a cell, so the 40,000 are cut to that.
    EXPECT_EQ(rows[1][3].text, std::string(32767, 'x'));

    // Cut at a whole character, never inside one.
    const std::string ae = std::string(32766, 'x') + "æ";
    EXPECT_EQ(CEksportExcel::CelleTekst(ae), std::string(32766, 'x'));
}

} // namespace

namespace
{

TEST_F(EksportExcelTest, ReadingErrorLeavesNoFile)
{
    // Saved before the handler is set, as the insert itself would otherwise be interrupted.
    ASSERT_TRUE(m_medarbejdere.Save(Row(CDateTime(2025, 1, 31)), true));
    // Every statement is interrupted, as a failing disk would end it.
    sqlite3_progress_handler(m_db.GetDatabase().Handle(), 1, [](void*) { return 1; }, nullptr);
    const auto path = m_folder.File("fejl.xlsx");
    // Both messages are expected: the table reports the failed read, and the export reports that
    // the file was not made.
    m_messages.Expect("Tabellen Medarbejdere kunne ikke læses");
    m_messages.Expect("Der opstod en fejl ved dannelse af filen!");
    const bool written = Write(path);
    // Removed before any check is made; while it is set, further statements on this connection,
    // including later cleanup, would be interrupted as well.
    sqlite3_progress_handler(m_db.GetDatabase().Handle(), 0, nullptr, nullptr);
    EXPECT_FALSE(written);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The temporary name beside the target must be gone too, not just the finished file.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

} // namespace
