/*
 * Draws documents with CPdfUdskrift, saves them in the fixture's folder and reads them back with
 * poppler's command line tools, so the checks rest on the finished PDF and not just on the
 * writer's own state. A check sets up the writer, prints with a page counter that the print calls
 * move on, saves, and only then runs a tool on the file. The helpers turn tool output into page
 * counts, picture pages and placed words. Later checks hand one document from writer to writer
 * through TakeDocument, to show that nothing of an earlier PDF leaks into the next. Messages to
 * the user are announced to m_messages before the call that shows them. The poppler tools and the
 * Liberation fonts must be installed.
 */
#include "print/CPdfUdskrift.h"

#include "common/TestSupport.h"
#include "platform/Text.h"
#include "platform/image/CImage.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

namespace
{

using testsupport::ProgramFolderTest;

/// Runs a poppler tool on a file; gives its output and exit status.
std::string RunTool(const std::string& command, const std::filesystem::path& file,
                int* status = nullptr)
{
    // pdftotext writes to a text file beside the PDF unless its last argument is "-", which sends
    // the text to stdout where popen can read it. The match is on the start of the command, so
    // options may follow the name.
    const bool toStdout = command.rfind("pdftotext", 0) == 0;
    // The quotes keep a path with blanks as one argument. Error output is dropped, so a refused
    // password shows in the exit status.
    const std::string line =
        command + " '" + file.string() + "'" + (toStdout ? " -" : "") + " 2>/dev/null";
    FILE* pipe = popen(line.c_str(), "r");
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    // pclose waits for the tool and gives a wait status, from which WEXITSTATUS takes the exit
    // code. A tool that is not installed gives 127 and empty output.
    const int rc = pclose(pipe);
    if (status != nullptr)
        *status = WEXITSTATUS(rc);
    return out;
}

// Takes the number after "Pages:" in pdfinfo's output: 6 is the length of that label, and stoi
// skips the padding. When pdfinfo cannot read the file the label is absent and the result is -1,
// which equals no page count expected here.
int PageCount(const std::filesystem::path& file)
{
    const std::string info = RunTool("pdfinfo", file);
    const auto pos = info.find("Pages:");
    return pos == std::string::npos ? -1 : std::stoi(info.substr(pos + 6));
}

/// The page of each image that pdfimages lists.
std::vector<int> ImagePages(const std::filesystem::path& file)
{
    std::istringstream in(RunTool("pdfimages -list", file));
    std::vector<int> pages;
    for (std::string line; std::getline(in, line);)
    {
        // The page number is the first column of a row. The heading lines and rows of another
        // type, such as smask, fail the test for " image ", so a picture with a soft mask counts
        // once. A page with two pictures is listed twice.
        int page = 0;
        if (line.find(" image ") != std::string::npos && std::istringstream(line) >> page)
            pages.push_back(page);
    }
    return pages;
}

UdskriftSettings Margins10()
{
    UdskriftSettings s;
    s.topmargin = s.bundmargin = s.venstremargin = s.hoejremargin = 10;
    return s;
}

class CPdfUdskriftTest : public ProgramFolderTest
{
protected:
    // Saving under a name again replaces the earlier file. A loop that reuses a name must
    // therefore assert the save before it reads, or it would check the file of the round before.
    std::filesystem::path Pdf(const std::string& name) { return m_folder.File(name); }
};

TEST_F(CPdfUdskriftTest, PageSizes)
{
    struct Case
    {
        int width;
        int height;
        std::string size;
        double pointsPerMm;
    };
    // The scale is 842 / 297 (about 2.8350) for all but landscape A4, which has 595 / 210 (about
    // 2.8333); A3 uses the first too, although it is 420 mm high. The size 100 x 100 is expected
    // to come out as portrait A4, and 210 x 148 as a sheet pdfinfo gives no name.
    const Case cases[] = {
        {210, 297, "595.276 x 841.89 pts (A4)", 842.0 / 297},
        {297, 210, "841.89 x 595.276 pts (A4)", 595.0 / 210},
        {100, 100, "595.276 x 841.89 pts (A4)", 842.0 / 297},
        {297, 420, "841.89 x 1190.55 pts (A3)", 842.0 / 297},
        {210, 148, "595.276 x 419.528 pts", 842.0 / 297},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        CPdfUdskrift pdf(c.width, c.height, false, Margins10());
        EXPECT_DOUBLE_EQ(pdf.GetPointsPerMm(), c.pointsPerMm);
        int page = 1;
        pdf.PrintLine("Side", page, -1);
        ASSERT_TRUE(pdf.SaveToFile(Pdf("side.pdf")));
        EXPECT_NE(RunTool("pdfinfo", Pdf("side.pdf")).find(c.size), std::string::npos);
    }
}

TEST_F(CPdfUdskriftTest, DanishLettersAmountsAndFonts)
{
    PdfSettings settings;
    settings.fontName = "HELVETICA";
    CPdfUdskrift pdf(210, 297, false, Margins10(), settings);
    int page = 1;
    pdf.SelectBoldFont();
    pdf.PrintLine("Lønseddel for Søren Ærø Åbybro", page, -1);
    pdf.SelectNormalFont();
    // One stop is enough for three fields: it places the middle one, while the text after the last
    // tab goes to the amount column at the right.
    pdf.SetTabStops({150});
    pdf.PrintLine("Feriepenge\tæøå ÆØÅ\t1.234,56", page, -1);
    pdf.PrintRule(page, -1);
    pdf.PrintSumRule(page, -1);
    ASSERT_TRUE(pdf.SaveToFile(Pdf("tekst.pdf")));

    const std::string text = RunTool("pdftotext -layout", Pdf("tekst.pdf"));
    EXPECT_NE(text.find("Lønseddel for Søren Ærø Åbybro"), std::string::npos) << text;
    EXPECT_NE(text.find("æøå ÆØÅ"), std::string::npos) << text;
    EXPECT_NE(text.find("1.234,56"), std::string::npos) << text;
    // Helvetica's metric twin, embedded with every letter a name may hold.
    const std::string fonts = RunTool("pdffonts", Pdf("tekst.pdf"));
    EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
    // The run of blanks is pdffonts' column padding, so this one string covers type, encoding and
    // the "yes" of the embedded column. It must be changed if the tool's layout changes.
    EXPECT_NE(fonts.find("CID TrueType      Identity-H       yes"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("Type 1"), std::string::npos) << fonts;
}

TEST_F(CPdfUdskriftTest, WrappingEndsAtAnyWidth)
{
    CPdfUdskrift pdf(210, 297, false, Margins10());
    int page = 1;
    // GetY counts up from the bottom of the paper and falls as lines are printed, so the old value
    // less the new one is the height used. The first line gives the unit for the heights below.
    int y = pdf.GetY();
    pdf.PrintLine("Ærø\t1,00", page, -1);
    const int line = y - pdf.GetY();
    // No room at all: one character a line.
    y = pdf.GetY();
    // The fourth argument starts the field at the right edge, which leaves it no width. Wrapping
    // must still take a character at a time or it would never end. "Ærø" is three letters but five
    // bytes in UTF-8, so three lines also show that no letter is split.
    pdf.PrintLine("Ærø\t1,00", page, -1, pdf.GetPrintableWidth(), -1, true);
    EXPECT_EQ(y - pdf.GetY(), 3 * line);
    // A letter with its marks is one character, never a mark on a line of its own.
    y = pdf.GetY();
    // Seven code points but four letters: R, e with an acute, n, and e with an acute and a dot
    // below. Hence four lines.
    pdf.PrintLine("Re\u0301ne\u0301\u0323\t1,00", page, -1, pdf.GetPrintableWidth(), -1, true);
    EXPECT_EQ(y - pdf.GetY(), 4 * line);
    // Each piece between line breaks counts, an empty one as one line.
    y = pdf.GetY();
    // The pair "\r\n" is one break with an empty piece on either side, so two lines. Counted as
    // two breaks it would give three.
    pdf.PrintLine("\r\n\t1,00", page, -1, 0, -1, true);
    EXPECT_EQ(y - pdf.GetY(), 2 * line);
    // A page break would send y back up and make the height differences above meaningless, so all
    // of this has to stay on page one.
    EXPECT_EQ(page, 1);
}

TEST_F(CPdfUdskriftTest, LinesAndRowsWrapWithAllTheirText)
{
    CPdfUdskrift pdf(210, 297, false, Margins10());
    int page = 1;
    std::string saetning;
    for (int i = 0; i < 6; ++i)
        saetning += "Der er ingen tidligere lønperiode at sammenligne med. ";
    const std::string navn = "Bartholomæus Christoffersen-Vestergaard";
    int y = pdf.GetY();
    pdf.PrintLine("Linje", page, -1);
    const int line = y - pdf.GetY();
    y = pdf.GetY();
    // No tab and no wrap argument here: a plain line that is too long wraps by itself.
    pdf.PrintLine(saetning, page, -1);
    EXPECT_GT(y - pdf.GetY(), 2 * line);
    // A row as tall as its narrow column, a name broken within it.
    y = pdf.GetY();
    // A cell is its text, its start and its width. An eighth of the 539 printable points is about
    // 67, less than the long surname needs, so the break has to fall inside a word.
    pdf.PrintRow({{navn, 0, pdf.GetPrintableWidth() / 8}}, page, -1);
    EXPECT_GT(y - pdf.GetY(), 2 * line);
    EXPECT_EQ(page, 1);
    ASSERT_TRUE(pdf.SaveToFile(Pdf("ombrudt.pdf")));

    const std::string text = testsupport::PdfToText(Pdf("ombrudt.pdf"));
    // Both sides go through WrappedLetters, so the comparison does not depend on where the line
    // breaks fell, only on the letters and their order.
    const std::string letters = testsupport::WrappedLetters(text);
    for (const std::string& t : {saetning, navn})
        EXPECT_NE(letters.find(testsupport::WrappedLetters(t)), std::string::npos) << text;
}

/// A word pdftotext -bbox found: its text, page (from 1), bottom edge in points from the
/// paper's top, and left and right edge.
struct Ord
{
    std::string text;
    int page;
    // Measured downwards from the top, the opposite of the writer's GetY. The bottom margin is
    // therefore checked against pageHeight less the margin.
    double yMax;
    double pageHeight;
    double xMin;
    double xMax;
};

// Goes through the -bbox output line by line: a page line sets the number and height that the word
// lines after it are given. The words keep pdftotext's order, and their text is not unescaped, so
// an ampersand would stay an entity.
std::vector<Ord> Words(const std::filesystem::path& file)
{
    std::istringstream in(RunTool("pdftotext -bbox", file));
    std::vector<Ord> words;
    int page = 0;
    double height = 0;
    // The 2 skips the equals sign and the opening quote, and stod stops at the closing one. A
    // missing attribute gives 0.
    const auto attribute = [](const std::string& line, const std::string& name) {
        const auto pos = line.find(name + "=\"");
        return pos == std::string::npos ? 0.0 : std::stod(line.substr(pos + name.size() + 2));
    };
    for (std::string line; std::getline(in, line);)
    {
        if (line.find("<page ") != std::string::npos)
        {
            ++page;
            height = attribute(line, "height");
        }
        // The word's text lies between the end of the opening tag, two characters long, and the
        // closing tag. Lines without both, such as page lines, add no word.
        const auto start = line.find("\">");
        const auto end = line.find("</word>");
        if (line.find("<word ") != std::string::npos && start != std::string::npos &&
            end != std::string::npos)
            words.push_back({line.substr(start + 2, end - start - 2), page,
                             attribute(line, "yMax"), height, attribute(line, "xMin"),
                             attribute(line, "xMax")});
    }
    return words;
}

// The words are numbered, so one that is lost, repeated or moved at a page break shows at once.
// The first round sends them through a wrapped field of PrintLine, the second through PrintRow,
// since both must carry a block across pages.
TEST_F(CPdfUdskriftTest, ABlockTallerThanAPageGoesOnOverTheNextPagesWithEveryLine)
{
    std::string lang;
    for (int i = 1; i <= 1100; ++i)
        lang += "ord" + std::to_string(i) + " ";
    for (bool row : {false, true})
    {
        SCOPED_TRACE(row);
        CPdfUdskrift pdf(210, 297, false, Margins10());
        int page = 1;
        // Starts the block 300 points above the paper's bottom, so it meets its first page break
        // soon and not at the top of a fresh page.
        pdf.SetY(300);
        pdf.PrintLine("Start\t1,00", page, -1);
        if (row)
        {
            pdf.PrintRow({{lang, 0, pdf.GetPrintableWidth() / 2}}, page, -1);
        }
        else
        {
            // The payslip's message: a wrapped first field before an empty last one.
            pdf.SetTabStops({pdf.GetPrintableWidth()});
            pdf.PrintLine(lang + "\t", page, -1, 0, -1, true);
            // Tab stops stay in force until they are changed. Clearing them lays out the closing
            // line like the first one.
            pdf.SetTabStops(0, nullptr);
        }
        pdf.PrintLine("Efter\t2,00", page, -1);
        ASSERT_TRUE(pdf.SaveToFile(Pdf("lang.pdf")));
        EXPECT_GE(page, 2);
        EXPECT_EQ(PageCount(Pdf("lang.pdf")), page);

        const std::vector<Ord> words = Words(Pdf("lang.pdf"));
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words.front().text, "Start");
        EXPECT_EQ(words.back().text, "2,00");
        // The line after the block must stand on the page the counter names. This ties the
        // caller's counter to the real pages after several breaks inside one call.
        EXPECT_EQ(words.back().page, page);
        int next = 1;
        for (const Ord& word : words)
        {
            SCOPED_TRACE(word.text);
            // Nothing below the 10 mm bottom margin.
            EXPECT_LE(word.yMax, word.pageHeight - 28);
            if (word.text.rfind("ord", 0) == 0)
            {
                EXPECT_EQ(word.text, "ord" + std::to_string(next));
                ++next;
            }
        }
        // After 1100 words next stands at 1101. Without this check a cut-off end would pass, as
        // the loop would simply meet fewer words.
        EXPECT_EQ(next, 1101);
    }
}

/// Names with the letters of Polish, Czech, Hungarian, Romanian and Danish names.
const std::vector<std::string> kNavne = {"Łukasz Wiśniewski", "Ștefan Bălan",
                                         "Ćwikła-Dvořák Őry", "Søren Ærø Åbybro"};

// The names are spread over the title document's plain, bold, tabbed, wrapped and column text,
// because each of these ways of printing must find the letters. It is repeated for the three
// families, each of which brings its own font files.
TEST_F(CPdfUdskriftTest, EveryLetterOfANamePrintsInEveryFamilyAndEveryKindOfLine)
{
    for (const char* family : {"TIMES_ROMAN", "HELVETICA", "COURIER"})
    {
        SCOPED_TRACE(family);
        PdfSettings settings;
        settings.fontName = family;
        CPdfUdskrift pdf(210, 297, true, Margins10(), settings);
        int page = 1;
        pdf.PrintPayslipTitle();
        pdf.PrintLine(kNavne[0], page, -1);
        pdf.SelectBoldFont();
        pdf.PrintLine(kNavne[1] + "\t1,00", page, -1);
        pdf.SelectNormalFont();
        pdf.SetTabStops({150});
        pdf.PrintLine("Navn\t" + kNavne[2] + "\t2,00", page, -1);
        pdf.SetTabStops(0, nullptr);
        // Wrapped: in a field, and in a narrow column that breaks the words.
        pdf.PrintLine(kNavne[3] + " " + kNavne[0] + " " + kNavne[1] + "\t3,00", page, -1,
                      pdf.GetAmountColumnX() - 120, -1, true);
        // A column of 40 points is narrower than the names, so words are broken in the middle and
        // not just at blanks.
        pdf.PrintRow({{kNavne[2] + " " + kNavne[1], 0, 40}}, page, -1);
        ASSERT_TRUE(pdf.SaveToFile(Pdf("navne.pdf")));

        const std::string text = RunTool("pdftotext", Pdf("navne.pdf"));
        // These three names are each printed once on an unwrapped line and must be found whole.
        // The fourth is printed wrapped only, so it is looked for by its letters further down.
        for (int i : {0, 1, 2})
            EXPECT_NE(text.find(kNavne[i]), std::string::npos) << kNavne[i] << "\n" << text;
        const std::string letters = testsupport::WrappedLetters(text);
        for (const std::string& wrapped :
             {kNavne[3] + kNavne[0] + kNavne[1], kNavne[2] + kNavne[1]})
            EXPECT_NE(letters.find(testsupport::WrappedLetters(wrapped)), std::string::npos)
                << text;
        // Nothing printed here contains a question mark, so one in the text would be a letter that
        // was replaced.
        EXPECT_EQ(text.find('?'), std::string::npos) << text;
        EXPECT_NE(text.find("LØNAFREGNING"), std::string::npos) << text;
    }
}

TEST_F(CPdfUdskriftTest, LetterWidthsAreThoseOfTheFontDrawnSoAmountsLineUp)
{
    CPdfUdskrift pdf(210, 297, false, Margins10());
    int page = 1;
    // The family keeps the widths of the standard font: room for the widest amount as
    // before.
    EXPECT_EQ(pdf.GetAmountColumnX(), 539 - 88);
    // The right edge is the left margin plus the printable width: 28 + 539 = 567 points, where 539
    // is 595 less two margins of 28. The amounts are set to end there, which works out only if the
    // widths used for placing match the font drawn.
    const double right = 28 + pdf.GetPrintableWidth();
    pdf.SetTabStops({120});
    std::vector<std::pair<std::string, int>> widths;
    for (const std::string& navn : kNavne)
    {
        const std::string first = navn.substr(0, navn.find(' '));
        // Measured while the normal font is selected, the same one that draws the name on the next
        // line. A measurement after SelectBoldFont would give another width.
        widths.emplace_back(first, pdf.GetTextWidth(first));
        pdf.PrintLine(navn + "\t" + navn + "\t123.456,78", page, -1);
        pdf.SelectBoldFont();
        // The empty middle field must not shift the amount, and the bold digits must end at the
        // same edge as the normal ones.
        pdf.PrintLine("ŁŚĆŐĂȘ\t\t-9,05", page, -1);
        pdf.SelectNormalFont();
    }
    ASSERT_TRUE(pdf.SaveToFile(Pdf("bredder.pdf")));

    int amounts = 0;
    for (const Ord& word : Words(Pdf("bredder.pdf")))
    {
        SCOPED_TRACE(word.text);
        if (word.text == "123.456,78" || word.text == "-9,05")
        {
            ++amounts;
            EXPECT_NEAR(word.xMax, right, 1.0);
        }
        for (const auto& [navn, width] : widths)
        {
            // The name stands twice on its line, at the left margin and at the stop at 120. An
            // xMin below 100 picks the first. The tolerance of one point covers widths kept as
            // whole numbers.
            if (word.text == navn && word.xMin < 100)
            {
                EXPECT_NEAR(word.xMax - word.xMin, width, 1.0);
            }
        }
    }
    // Four rounds with two amounts each. The count guards against a loop that passes because it
    // matched no word.
    EXPECT_EQ(amounts, 8);
}

TEST_F(CPdfUdskriftTest, SymbolsWithoutALetterInTheFontLeaveTheLineWhole)
{
    // The font has neither the snowman nor the smiley: the snowman is drawn blank and kept
    // in the text, the smiley (beyond the font's 16-bit codes) becomes a blank.
    CPdfUdskrift pdf(210, 297, false, Margins10());
    int page = 1;
    pdf.PrintLine("Sofie 😀 Hansen\t1,00", page, -1);
    pdf.PrintLine("Bonus ☃ og mere\t2,00", page, -1);
    pdf.PrintLine("Ünal Øster", page, -1);
    ASSERT_TRUE(pdf.SaveToFile(Pdf("symboler.pdf")));
    // Starts as a failure, so that the check passes only if the call reports success itself.
    int status = 1;
    const std::string text = testsupport::PdfToText(Pdf("symboler.pdf"), "", false, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(PageCount(Pdf("symboler.pdf")), 1);
    std::vector<std::string> words;
    for (const Ord& word : Words(Pdf("symboler.pdf")))
        words.push_back(word.text);
    // Sorting compares bytes, which makes the expected order fixed: ASCII words first, capitals
    // before small letters, then Ø (C3 98) before Ü (C3 9C), and the snowman (E2) last. The smiley
    // is not in the list, while the words on both sides of it are.
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"1,00", "2,00", "Bonus", "Hansen", "Sofie", "mere",
                                               "og", "Øster", "Ünal", "☃"}))
        << text;
}

TEST_F(CPdfUdskriftTest, FontSizeAndNameSettings)
{
    struct Case
    {
        std::string size;
        double want;
    };
    // The dialog stores an amount text: "10,50" is ten and a half points.
    const Case cases[] = {{"", 12},   {"0", 12},         {"51", 12},
                          {"50", 50}, {"abc", 12},       {"10,50", 10.5},
                          {"9,5", 9.5}, {"12,00", 12}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        PdfSettings settings;
        settings.fontSize = c.size;
        EXPECT_DOUBLE_EQ(CPdfUdskrift(210, 297, false, {}, settings).GetFontSize(), c.want);
    }
    for (const char* name : {"", "TIMES_ROMAN", "Wingdings"})
    {
        SCOPED_TRACE(name);
        PdfSettings settings;
        settings.fontName = name;
        CPdfUdskrift pdf(210, 297, false, {}, settings);
        int page = 1;
        pdf.PrintLine("Tekst", page, -1);
        ASSERT_TRUE(pdf.SaveToFile(Pdf("font.pdf")));
        // The plus sign ends the subset tag before the font's name, and the blank after it rules
        // out names that go on, such as the bold cut. An empty or unknown font name must end up
        // with the same face as TIMES_ROMAN.
        EXPECT_NE(RunTool("pdffonts", Pdf("font.pdf")).find("+LiberationSerif "),
                  std::string::npos);
    }
}

TEST_F(CPdfUdskriftTest, TheLineThatJustFitsAndPageNumbers)
{
    // Times 12: lines of 16 points; 10 mm margins are 28 points; the printable height is
    // 785 points, and a line breaks the page when it would end below the bottom margin.
    for (int lines : {47, 48})
    {
        SCOPED_TRACE(lines);
        CPdfUdskrift pdf(210, 297, false, Margins10());
        int page = 1;
        for (int i = 1; i <= lines; ++i)
            pdf.PrintLine("Linje", page, -1);
        // The two rounds hold the limit from both sides: 47 lines stay on one page and the 48th
        // opens the second. The file's page count must agree with the counter in both.
        EXPECT_EQ(page, lines == 47 ? 1 : 2);
        ASSERT_TRUE(pdf.SaveToFile(Pdf("linjer.pdf")));
        EXPECT_EQ(PageCount(Pdf("linjer.pdf")), page);
    }

    // With page numbers, every page shows its number once, also the last page that only
    // the document's last line opened.
    CPdfUdskrift pdf(210, 297, true, Margins10());
    int page = 1;
    // The loop stops right after the line that raised page to 3, so the last page holds that
    // single line and its number can come only at the end of the document.
    for (int i = 1; page < 3; ++i)
        pdf.PrintLine(platform::text::Format("Linje %d\t%d,00", i, i), page, -1);
    ASSERT_TRUE(pdf.SaveToFile(Pdf("numre.pdf")));
    ASSERT_EQ(PageCount(Pdf("numre.pdf")), 3);
    for (int p = 1; p <= 3; ++p)
    {
        SCOPED_TRACE(p);
        const std::string text =
            RunTool(platform::text::Format("pdftotext -f %d -l %d", p, p), Pdf("numre.pdf"));
        std::istringstream in(text);
        int numbers = 0;
        // The whole line must equal the number, so "Linje 2" and "2,00" do not count. A missing
        // number and one printed twice both fail.
        for (std::string line; std::getline(in, line);)
            numbers += line == std::to_string(p) ? 1 : 0;
        EXPECT_EQ(numbers, 1) << text;
    }
}

TEST_F(CPdfUdskriftTest, ImageOnEveryPage)
{
    platform::image::CImage logo;
    // Two by two pixels of four bytes each make the 16 bytes.
    logo.SetPixels(2, 2, std::vector<std::uint8_t>(16, 200));
    // Encoded before Negative and Flip, so the JPEG round draws the original pixels and the raw
    // round the altered ones.
    const auto jpeg = logo.EncodeJpeg();
    ASSERT_TRUE(jpeg.has_value());
    logo.Negative();
    logo.Flip();

    for (bool raw : {false, true})
    {
        SCOPED_TRACE(raw);
        CPdfUdskrift pdf(210, 297, false, Margins10());
        if (raw)
            pdf.DrawImage(logo.EncodeRgba(), 10, 10, 0, 2, 2, true);
        else
            pdf.DrawImage(*jpeg, 10, 10, 30, 2, 2, false);
        int page = 1;
        // DrawImage was called once, before any line; the writer has to repeat the picture on the
        // pages these lines open. A hundred lines at 47 to the first page reach page three.
        for (int i = 0; i < 100; ++i)
            pdf.PrintLine("Linje", page, -1);
        ASSERT_EQ(page, 3);
        ASSERT_TRUE(pdf.SaveToFile(Pdf("billede.pdf")));
        EXPECT_EQ(ImagePages(Pdf("billede.pdf")), (std::vector<int>{1, 2, 3}));
    }

    // A picture libharu cannot read is not drawn and not repeated.
    CPdfUdskrift pdf(210, 297, false, Margins10());
    pdf.DrawImage({1, 2, 3, 4}, 10, 10, 0, 2, 2, false);
    int page = 1;
    for (int i = 0; i < 100; ++i)
        pdf.PrintLine("Linje", page, -1);
    // libharu holds on to an error until it is reset, so a save that succeeds also shows that the
    // unreadable picture left none behind.
    ASSERT_TRUE(pdf.SaveToFile(Pdf("uden.pdf")));
    EXPECT_TRUE(ImagePages(Pdf("uden.pdf")).empty());
}

TEST_F(CPdfUdskriftTest, PasswordsOpenOnlyWithTheirPassword)
{
    struct Case
    {
        std::string mode;
        std::string password;
    };
    // Three modes take their password from the CPR number: all ten digits, the first six, or the
    // last four. Any other text, as in the last case, is the password itself.
    const Case cases[] = {{"CPRNR", "0101901234"},
                          {"CPRNR6", "010190"},
                          {"CPRNR4", "1234"},
                          {"hemmelig", "hemmelig"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        CPdfUdskrift pdf(210, 297, false, Margins10());
        int page = 1;
        pdf.PrintLine("Fortrolig løn", page, -1);
        ASSERT_TRUE(pdf.SetPassword(c.mode, "0101901234"));
        ASSERT_TRUE(pdf.SaveToFile(Pdf("kode.pdf")));
        // Starts at 0, the value that would fail the next check, so the refusal has to come from
        // the tool.
        int status = 0;
        RunTool("pdftotext", Pdf("kode.pdf"), &status);
        EXPECT_NE(status, 0);
        RunTool("pdftotext -upw forkert", Pdf("kode.pdf"), &status);
        EXPECT_NE(status, 0);
        EXPECT_NE(RunTool("pdftotext -upw " + c.password, Pdf("kode.pdf"), &status)
                      .find("Fortrolig løn"),
                  std::string::npos);
        EXPECT_EQ(status, 0);
        // No fixed owner password opens the file, neither the one once built in.
        RunTool("pdftotext -opw Mv7kQ2xR9pL4", Pdf("kode.pdf"), &status);
        EXPECT_NE(status, 0);
        // 128-bit RC4, revision 3.
        std::ifstream in(Pdf("kode.pdf"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(bytes.find("/R 3"), std::string::npos);
        EXPECT_NE(bytes.find("/Length 128"), std::string::npos);
    }

    // Each document gets its own owner password: two files with the same user password
    // carry different owner keys.
    std::string ownerKeys[2];
    for (int i = 0; i < 2; ++i)
    {
        CPdfUdskrift pdf(210, 297, false, Margins10());
        int page = 1;
        pdf.PrintLine("Fortrolig løn", page, -1);
        ASSERT_TRUE(pdf.SetPassword("hemmelig", "0101901234"));
        const auto file = Pdf("ejer" + std::to_string(i) + ".pdf");
        ASSERT_TRUE(pdf.SaveToFile(file));
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const std::size_t o = bytes.find("/O ");
        ASSERT_NE(o, std::string::npos);
        // In hex a 32-byte key is 64 digits and two brackets. With the three characters of "/O "
        // that makes 69, so 70 take in the whole key. The user password is the same in both files
        // because the owner key depends on it too; a difference then comes from the owner
        // password.
        ownerKeys[i] = bytes.substr(o, 70);
    }
    EXPECT_NE(ownerKeys[0], ownerKeys[1]);

    CPdfUdskrift open(210, 297, false, Margins10());
    // An empty mode asks for no password: the call succeeds and the file opens without one.
    ASSERT_TRUE(open.SetPassword("", "0101901234"));
    ASSERT_TRUE(open.SaveToFile(Pdf("aaben.pdf")));
    int status = 1;
    RunTool("pdftotext", Pdf("aaben.pdf"), &status);
    EXPECT_EQ(status, 0);

    // Without a 10-digit CPR number a CPR password is refused and nothing is saved.
    for (const char* cpr : {"", "12345", "010190123X"})
    {
        SCOPED_TRACE(cpr);
        m_messages.Expect("gyldigt CPR-nummer");
        CPdfUdskrift pdf(210, 297, false, Margins10());
        EXPECT_FALSE(pdf.SetPassword("CPRNR4", cpr));
        // The refusal stays with the writer. A caller that overlooks the false from SetPassword
        // still cannot save the document unprotected.
        EXPECT_FALSE(pdf.SaveToFile(Pdf("afvist.pdf")));
        EXPECT_FALSE(std::filesystem::exists(Pdf("afvist.pdf")));
    }
}

TEST_F(CPdfUdskriftTest, FailedSaveLeavesNoFile)
{
    CPdfUdskrift pdf(210, 297, false, Margins10());
    int page = 1;
    pdf.PrintLine("Tekst", page, -1);
    // The folder is never made, so the save cannot even create its temporary file.
    EXPECT_FALSE(pdf.SaveToFile(m_folder.File("mangler") / "fil.pdf"));

    // The final name is a folder: the rename fails, and the temporary file goes again.
    std::filesystem::create_directory(Pdf("mappe.pdf"));
    EXPECT_FALSE(pdf.SaveToFile(Pdf("mappe.pdf")));
    // Temporary files have names that start with a dot and lie beside the target. Going through
    // the whole folder finds one whatever the rest of its name is.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();

    // A full disk: the save fails, and the older file keeps its bytes.
    std::ofstream(Pdf("ny.pdf")) << "gammel";
    for (int i = 0; i < 60; ++i)
        pdf.PrintLine("Endnu en linje, så dokumentet fylder mere end disken kan tage.", page, -1);
    {
        // The limit holds for this block alone. It has to be lifted before the good save further
        // down, which needs more than 1024 bytes.
        testsupport::CFileSizeLimit fuld(1024);
        EXPECT_FALSE(pdf.SaveToFile(Pdf("ny.pdf")));
    }
    std::ifstream gammel(Pdf("ny.pdf"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(gammel), {}), "gammel");
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find("ny.pdf."), std::string::npos);

    // A good save replaces an older file whole and keeps its mode.
    std::filesystem::permissions(Pdf("ny.pdf"), std::filesystem::perms(0640));
    // The same writer has failed three saves by now, so this also shows that a failed save leaves
    // the document fit to be saved again. Its 61 lines fill two pages.
    ASSERT_TRUE(pdf.SaveToFile(Pdf("ny.pdf")));
    EXPECT_EQ(PageCount(Pdf("ny.pdf")), 2);
    EXPECT_EQ(std::filesystem::status(Pdf("ny.pdf")).permissions(),
              std::filesystem::perms(0640));
}

// Reads a file whole and unconverted, for comparing byte by byte. One that cannot be opened gives
// an empty string, so assert the save first or two missing files would compare equal.
std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Two pages of everything a document may hold: a picture, tab stops, bold and large
/// text, rules.
void DrawSample(CPdfUdskrift& pdf, const std::vector<std::uint8_t>& jpeg)
{
    pdf.DrawImage(jpeg, 10, 10, 30, 2, 2, false);
    int page = 1;
    pdf.PrintPayslipTitle();
    pdf.SetTabStops({150, 300});
    for (int i = 0; page < 2 || i % 10 != 0; ++i)
    {
        if (i % 7 == 0)
            pdf.SelectBoldFont();
        pdf.PrintLine(platform::text::Format("Løntillæg %d	%d,00	1.559,25", i, i), page, -1);
        pdf.SelectNormalFont();
        if (i % 5 == 0)
            pdf.PrintSumRule(page, -1);
    }
}

// One document passes through five writers in turn, each with traits that could stick: letters
// used, font, paper, page numbers, picture, password, a failed save. A fresh document with the
// same drawing is the yardstick.
TEST_F(CPdfUdskriftTest, ADocumentUsedAgainWritesWhatANewOneWrites)
{
    platform::image::CImage logo;
    logo.SetPixels(2, 2, std::vector<std::uint8_t>(16, 200));
    const auto jpeg = logo.EncodeJpeg();
    ASSERT_TRUE(jpeg.has_value());

    CPdfUdskrift fresh(210, 297, false, Margins10());
    DrawSample(fresh, *jpeg);
    ASSERT_TRUE(fresh.SaveToFile(Pdf("ny.pdf")));

    // The first document of the run drew other letters of the same fonts.
    CPdfUdskrift zeroth(210, 297, false, Margins10());
    int page = 1;
    for (const std::string& navn : kNavne)
    {
        zeroth.PrintLine(navn, page, -1);
        zeroth.SelectBoldFont();
        zeroth.PrintLine(navn + "\t1,00", page, -1);
        zeroth.SelectNormalFont();
    }
    ASSERT_TRUE(zeroth.SaveToFile(Pdf("nul.pdf")));

    // The next was protected, had another font, a raw picture, and its first save failed
    // on a full disk.
    PdfSettings courier;
    courier.fontName = "COURIER";
    // TakeDocument hands the underlying document over, so the earlier writer must have finished
    // its save before this line.
    CPdfUdskrift first(297, 210, true, Margins10(), courier, zeroth.TakeDocument());
    first.DrawImage(std::vector<std::uint8_t>(16, 30), 5, 5, 0, 2, 2, true);
    page = 1;
    first.SelectBoldFont();
    for (int i = 0; i < 80; ++i)
        first.PrintLine("Fortrolig løn", page, -1);
    // A password given as plain text needs no CPR number, so the empty one is accepted here.
    ASSERT_TRUE(first.SetPassword("hemmelig", ""));
    {
        testsupport::CFileSizeLimit fuld(1024);
        EXPECT_FALSE(first.SaveToFile(Pdf("foerste.pdf")));
    }
    ASSERT_TRUE(first.SaveToFile(Pdf("foerste.pdf")));

    CPdfUdskrift second(210, 297, false, Margins10(), {}, first.TakeDocument());
    // The writer that gave its document up saves nothing more.
    EXPECT_FALSE(first.SaveToFile(Pdf("igen.pdf")));
    EXPECT_FALSE(std::filesystem::exists(Pdf("igen.pdf")));
    DrawSample(second, *jpeg);
    ASSERT_TRUE(second.SaveToFile(Pdf("genbrugt.pdf")));
    // Whole files are compared, so any trace of the earlier documents counts as a difference. It
    // holds only as long as the writer puts in nothing that varies from save to save, such as a
    // time of creation.
    EXPECT_EQ(Bytes(Pdf("genbrugt.pdf")), Bytes(Pdf("ny.pdf")));

    // A protected document after those gets its own encryption: its own password and owner
    // key, none of the first one's.
    CPdfUdskrift third(210, 297, false, Margins10(), {}, second.TakeDocument());
    page = 1;
    third.PrintLine("Anden løn", page, -1);
    ASSERT_TRUE(third.SetPassword("anden", ""));
    ASSERT_TRUE(third.SaveToFile(Pdf("tredje.pdf")));
    int status = 0;
    RunTool("pdftotext -upw hemmelig", Pdf("tredje.pdf"), &status);
    EXPECT_NE(status, 0);
    EXPECT_NE(RunTool("pdftotext -upw anden", Pdf("tredje.pdf"), &status).find("Anden løn"),
              std::string::npos);
    EXPECT_EQ(status, 0);
    const std::string before = Bytes(Pdf("foerste.pdf"));
    const std::string after = Bytes(Pdf("tredje.pdf"));
    ASSERT_NE(before.find("/O "), std::string::npos);
    ASSERT_NE(after.find("/O "), std::string::npos);
    EXPECT_NE(before.substr(before.find("/O "), 70), after.substr(after.find("/O "), 70));

    // And an open one after a protected one stays open.
    CPdfUdskrift fourth(210, 297, false, Margins10(), {}, third.TakeDocument());
    page = 1;
    fourth.PrintLine("Åben løn", page, -1);
    ASSERT_TRUE(fourth.SaveToFile(Pdf("fjerde.pdf")));
    // An unprotected PDF has no Encrypt entry at all, so its absence shows that the password of
    // the document before was fully removed.
    EXPECT_EQ(Bytes(Pdf("fjerde.pdf")).find("/Encrypt"), std::string::npos);
    EXPECT_NE(RunTool("pdftotext", Pdf("fjerde.pdf"), &status).find("Åben løn"),
              std::string::npos);
    EXPECT_EQ(status, 0);
}

TEST_F(CPdfUdskriftTest, NewFileIsTheUsersOwn)
{
    CPdfUdskrift pdf(210, 297, false, Margins10());
    int page = 1;
    pdf.PrintLine("Tekst", page, -1);
    // With this mask an ordinary new file would get 0666 less 027, which is 0640. Expecting 0600
    // shows that the mode comes from the writer and not from the mask. The mask belongs to the
    // whole process and is put back after the save.
    const mode_t mask = umask(027);
    ASSERT_TRUE(pdf.SaveToFile(Pdf("maske.pdf")));
    umask(mask);
    EXPECT_EQ(std::filesystem::status(Pdf("maske.pdf")).permissions(),
              std::filesystem::perms(0600));
}

} // namespace

// Follows a damaged font through both moments it can be met: cut before loading, where it is
// refused, and cut after loading, where the save must notice. The document is then passed on, to
// show that the run recovers with one message.
TEST_F(CPdfUdskriftTest, AFontFileThatCannotBeReadWholeIsNeverWrittenIntoAPdf)
{
    const std::filesystem::path kilde =
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
    ASSERT_TRUE(std::filesystem::exists(kilde));
    // Copies the system font into the fixture's folder, so that cutting it short does not touch
    // the installed one. copy_file throws if the target exists, so each name can be used once.
    const auto kopi = [&](const std::string& navn) {
        std::filesystem::copy_file(kilde, Pdf(navn));
        return Pdf(navn).string();
    };
    // Cut inside a table libharu embeds (name, at 342788), though it loads the rest.
    const std::uintmax_t skaaret = 345000;
    const std::string halv = kopi("halv.ttf");
    std::filesystem::resize_file(halv, skaaret);
    CPdfDokument dokument = CPdfDokument::New();
    // An empty name means the font was refused. The document stays usable: the whole copy loads
    // into it next, and FontsWhole does not hold the refused one against it.
    EXPECT_EQ(dokument.LoadTrueType(halv), "");
    const std::string hel = kopi("hel.ttf");
    EXPECT_EQ(dokument.LoadTrueType(hel), "LiberationSerif");
    EXPECT_TRUE(dokument.FontsWhole());

    // Cut after it was loaded, while the document is drawn: that PDF is not saved.
    CPdfUdskrift foer(210, 297, false, Margins10(), {}, std::move(dokument));
    int page = 1;
    foer.PrintLine("Søren Ærø", page, -1);
    // The text is already drawn with the font; what is left is writing it into the PDF. The save
    // must therefore find the damage itself and not rely on the check made at loading.
    std::filesystem::resize_file(hel, skaaret);
    EXPECT_FALSE(foer.SaveToFile(Pdf("foer.pdf")));
    EXPECT_FALSE(std::filesystem::exists(Pdf("foer.pdf")));
    // The failed save shows nothing on its own. The reason waits in GetSaveFejl for the caller to
    // pass on.
    EXPECT_TRUE(m_messages.Shown().empty());
    // The refusal names the font, for the message that tells it.
    EXPECT_NE(foer.GetSaveFejl().find("Skrifttypen " + hel + " kan ikke længere læses helt"),
              std::string::npos)
        << foer.GetSaveFejl();

    // The next one of the run is told once and made with fonts read whole, each embedded.
    m_messages.Expect("En skrifttype til PDF-filerne kan ikke længere læses helt.");
    CPdfUdskrift efter(210, 297, false, Margins10(), {}, foer.TakeDocument());
    // Checked before anything is drawn: the message comes from constructing the writer on the
    // document it took over.
    EXPECT_TRUE(m_messages.AllShown());
    efter.PrintLine("Søren Ærø", page, -1);
    ASSERT_TRUE(efter.SaveToFile(Pdf("efter.pdf")));
    EXPECT_EQ(efter.GetSaveFejl(), "");
    const std::string fonts = RunTool("pdffonts", Pdf("efter.pdf"));
    EXPECT_NE(fonts.find("Identity-H       yes"), std::string::npos) << fonts;
    // pdffonts has yes or no columns for embedded, subset and Unicode map, and a "no" in any of
    // them for any font fails here.
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << fonts;
    EXPECT_NE(RunTool("pdftotext", Pdf("efter.pdf")).find("Søren Ærø"), std::string::npos);
    CPdfUdskrift naeste(210, 297, false, Margins10(), {}, efter.TakeDocument());
    // Still the one message from before: with whole fonts in the document, another handover says
    // nothing.
    EXPECT_EQ(m_messages.Shown().size(), 1u);
}
