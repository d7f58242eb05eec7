/*
 * Builds the employee report from a small fixed payroll and checks it as CSV text, CSV file,
 * printed page and PDF. SetUp stores one company, two employees and a selection in m_valg; a test
 * adjusts that selection, and may add rows, before it makes the CSelvudRapport that folds an
 * employee's periods into one line. The field numbers in the selection decide the columns and
 * their order. CSV text is UTF-8 in memory and is converted to the Windows code page for the file.
 */
#include "companies/CSelvudRapport.h"

#include "data/CFirmaSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Text.h"
#include "print/CRecordingDevice.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using platform::CDateTime;

constexpr const char* kSe = "12345678";

class SelvudRapportTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The printed page shows today's date, so the clock is fixed; the print test expects it as
        // 2/5-24.
        platform::clock::Set(CDateTime(2024, 5, 2));
        CFirmaData firma;
        firma.se_nr = kSe;
        firma.navn = "Firma A/S";
        EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
        // Søren has three periods in the year, Anne one and a row of another year.
        AddRow("0101801235", "Søren \"Bager\"", 1, 1000.25, 0, 1);
        // March is saved before February. A report that took the row saved last for the last
        // period would show 3.000,10 where 2.000,50 is right.
        AddRow("0101801235", "Søren \"Bager\"", 3, 2000.50, 0, 1);
        AddRow("0101801235", "Søren \"Bager\"", 2, 3000.10, 5, 1);
        AddRow("0202902345", "Anne", 2, 500, 0, 2);
        AddRow("0202902345", "Anne", 12, 900, 0, 2, 2023);
        m_valg.seNr = kSe;
        m_valg.periode.basis = 1;
        m_valg.periode.art = 3;
        m_valg.periode.aar = "2024";
        m_valg.periodeTekst = "Slutdatoer i 2024";
    }

    // The period ends on the last day of the month, so month 2 of 2024 gives 29 February. A failed
    // ASSERT leaves only this helper; the calling test runs on.
    void AddRow(const std::string& cpr, const std::string& navn, int month, double udbetaling,
                double aConto, int afdeling, int year = 2024)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(
            kSe, cpr, false, CDateTime(year, month, CDateTime::DaysInMonth(year, month)));
        m.navn = navn;
        m.udbetaling = udbetaling;
        m.a_conto = aConto;
        m.afdeling = afdeling;
        CMedarbejdereTabel tabel(&m_db);
        ASSERT_TRUE(tabel.Save(m, true)) << tabel.GetSaveError();
    }

    // Each call makes a new report, so a test can change m_valg between calls.
    std::string Csv()
    {
        CSelvudRapport rapport(&m_db, &m_firma, m_valg);
        return rapport.BuildCsv();
    }

    SelvudValg m_valg;
    CFirmaSettings m_firma{kSe};
};

TEST_F(SelvudRapportTest, ExportHasOneLinePerEmployeeFoldedOverHisPeriods)
{
    // The headings below stand in the order of these numbers. Søren's sum is 1000.25 + 2000.50 +
    // 3000.10 = 6000.85, while field 124 takes the last period alone, March. Names and dates are
    // quoted, counts and amounts are not.
    m_valg.felter = {2, 5, 6, 7, 67, 124};
    EXPECT_EQ(Csv(), "\"navn\";\"antal lønperioder\";\"startdato 1. løn\";"
                     "\"slutdato sidste løn\";\"sum udbetalt løn\";\"udbetalt løn\"\r\n"
                     "\"Søren \"\"Bager\"\"\";3;\"1/1-24\";\"31/3-24\";6.000,85;2.000,50\r\n"
                     "\"Anne\";1;\"1/2-24\";\"29/2-24\";500,00;500,00\r\n");
}

TEST_F(SelvudRapportTest, FilterAndDepartmentsChooseTheEmployees)
{
    m_valg.felter = {2};
    // Søren is the only employee with an a_conto, 5 in February, and the only one this filter
    // keeps.
    m_valg.filter = 1;
    EXPECT_EQ(Csv(), "\"navn\"\r\n\"Søren \"\"Bager\"\"\"\r\n");
    m_valg.filter = 0;
    m_valg.afdelinger = {2};
    EXPECT_EQ(Csv(), "\"navn\"\r\n\"Anne\"\r\n");
    m_valg.afdelinger.clear();
    m_valg.felter.clear();
    // Without fields the heading and the two employees still give a line each, hence three bare
    // line ends.
    EXPECT_EQ(Csv(), "\r\n\r\n\r\n");
}

TEST_F(SelvudRapportTest, ExportFileIsWrittenInTheWindowsCodePage)
{
    m_valg.felter = {2};
    m_valg.filter = 1;
    CSelvudRapport rapport(&m_db, &m_firma, m_valg);
    const auto path = m_folder.File("ud.csv");
    ASSERT_TRUE(rapport.EksporterCsv(path));
    // value_or turns a file that could not be read into an ordinary mismatch instead of an access
    // to an empty optional.
    EXPECT_EQ(platform::file::ReadAll(path).value_or(""),
              platform::text::ToCp1252("\"navn\"\r\n\"Søren \"\"Bager\"\"\"\r\n").bytes);
    EXPECT_FALSE(rapport.EksporterCsv(m_folder.File("mangler/ud.csv")));
}

TEST_F(SelvudRapportTest, ExportQuotesByTheRfcAndKeepsFormulasOut)
{
    // CR, LF and \x01 each become a space, so the name stays on one line. The apostrophe in front
    // makes a spreadsheet take the field as text. The amount -250,50 also starts with a minus but
    // is a number and gets no apostrophe.
    AddRow("0303803456", "=1+2\r\nx\x01", 2, -250.5, 0, 1);
    AddRow("0404804567", "@SUM(A1)", 2, 10, 0, 1);
    // A quote the Windows code page writes as an ASCII one is doubled like one.
    AddRow("0505805678", "Ole \u201fBager\u201f", 2, 20, 0, 1);
    // What the file holds decides: a hyphen the code page writes as "-", a combining mark
    // it has no byte for before "=".
    AddRow("0606806789", "\u2010SUM(A1)", 2, 30, 0, 1);
    AddRow("0707807890", "\u0301=SUM(A1)", 2, 40, 0, 1);
    AddRow("0808808901", "\u0301\u0301+1", 2, 50, 0, 1);
    m_valg.felter = {2, 124};
    const std::string csv = Csv();
    EXPECT_NE(csv.find("\"'=1+2  x \";-250,50\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\"'@SUM(A1)\";10,00\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\"Ole \"\"Bager\"\"\";20,00\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\"'-SUM(A1)\";30,00\r\n"), std::string::npos) << csv;
    // The heading, Søren, Anne and the six added here make nine lines. A line break let through
    // from a name would raise the count.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 9);
    // No name field, as written in the code page, begins a formula.
    const std::string fil = platform::text::ToCp1252(csv).bytes;
    // A match is a line end followed by an opening quote, so pos + 3 is the first character of a
    // name. The heading has no line end before it and is not looked at.
    for (std::size_t pos = 0; (pos = fil.find("\r\n\"", pos)) != std::string::npos; ++pos)
        EXPECT_EQ(std::string("=+-@").find(fil[pos + 3]), std::string::npos)
            << fil.substr(pos + 2, 20);
}

TEST_F(SelvudRapportTest, AReadErrorMidwayWritesNoExport)
{
    CMedarbejderData m = testsupport::MakeMedarbejder(kSe, "0303803456", true,
                                                      CDateTime(2024, 4, 30));
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    // Made after the save and alive to the end of the test, so it is the export that meets the
    // error.
    testsupport::CLaesefejlFor fejl("0303803456");
    m_valg.felter = {2};
    CSelvudRapport rapport(&m_db, &m_firma, m_valg);
    const auto path = m_folder.File("ud.csv");
    // Søren and Anne can still be read, but a file with only their lines would look complete, so
    // none may be left behind.
    EXPECT_FALSE(rapport.EksporterCsv(path));
    EXPECT_TRUE(rapport.HarLaesefejl());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SelvudRapportTest, PrintedReportRightAlignsAmountsAndTotalsThem)
{
    m_valg.felter = {124};
    CRecordingDevice dc;
    UdskriftSettings settings;
    CUdskrift writer(&dc, true, 80, settings);
    int page = 1;
    CSelvudRapport rapport(&m_db, &m_firma, m_valg);
    ASSERT_TRUE(rapport.Udskriv(writer, page, 1));
    EXPECT_EQ(rapport.GetAntalMedarbejdere(), 2);

    // Compares the whole text and gives nullptr when nothing matches, so a result is tested before
    // its position is used.
    auto find = [&](const std::string& text) -> const RecordedItem* {
        for (const auto& item : dc.Items())
            if (item.text == text)
                return &item;
        return nullptr;
    };
    const int right = dc.HorzRes();
    const RecordedItem* heading = find("udbetalt løn");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->x, 0);
    // Søren's March, Anne's February and their total, 2000.50 + 500 = 2500.50. Each starts at a
    // different x, but start plus width must meet the right edge.
    for (const char* amount : {"2.000,50", "500,00", "2.500,50"})
    {
        const RecordedItem* item = find(amount);
        ASSERT_NE(item, nullptr) << amount;
        EXPECT_EQ(item->x + dc.TextWidth(amount), right) << amount;
    }
    EXPECT_NE(find("Periode: Slutdatoer i 2024"), nullptr);
    EXPECT_NE(find("Udskrevet 2/5-24"), nullptr);
    EXPECT_NE(find("12 34 56 78  Firma A/S"), nullptr);
    EXPECT_NE(find("Antal medarbejdere på udskriften: 2"), nullptr);
}

TEST_F(SelvudRapportTest, PdfIsSavedEvenWithoutEmployeesButNotWithoutFields)
{
    m_valg.felter = {0, 2, 67};
    m_valg.periode.aar = "1999";
    CSelvudRapport rapport(&m_db, &m_firma, m_valg);
    const auto path = m_folder.File("ud.pdf");
    ASSERT_TRUE(rapport.GemPdf(path, false, {}, {}));
    std::string text;
    // The "-" makes pdftotext write to its standard output, which is read in blocks until fread
    // gives 0. The single quotes keep a path with spaces in one piece.
    FILE* pipe = popen(("pdftotext '" + path.string() + "' - 2>/dev/null").c_str(), "r");
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    pclose(pipe);
    EXPECT_NE(text.find("sum udbetalt løn"), std::string::npos) << text;
    // No row falls in 1999: the column heading is still printed, the line with the employee count
    // is not.
    EXPECT_EQ(text.find("Antal medarbejdere"), std::string::npos);

    m_valg.felter.clear();
    CSelvudRapport tom(&m_db, &m_firma, m_valg);
    EXPECT_FALSE(tom.GemPdf(m_folder.File("tom.pdf"), true, {}, {}));
}

} // namespace
