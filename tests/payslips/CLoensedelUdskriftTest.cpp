/*
 * Fills a payroll row, lets CLoensedelUdskrift lay it out as text or as a PDF, and compares the
 * outcome with the Danish wording and figures expected on the payslip. Tests change the row, the
 * company or the settings before the draw, since those are what the layout is made from. The
 * holiday ledger and counter tests first store rows in the database under the same keys as the
 * payslip. DrawLoensedel gives back the number of pages, or kIkkeLaest or kIkkeGemt when it fails.
 * PDFs are checked by reading them back with PdfToText or pdfimages, and some tests keep one job
 * through several draws to show that nothing carries over.
 */
#include "payslips/CLoensedelUdskrift.h"

#include "payslips/LoensedelTestSupport.h"

#include "platform/db/StepFailure.h"
#include "platform/image/CImage.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using platform::CDateTime;
using testsupport::LoensedelTest;

using Payslip = LoensedelTest;

// Expected parts usually carry a newline in front and behind, which ties the match to a whole
// line. Without them "500,00" would also be found inside "1.500,00".
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The expected text has single blanks between columns, so these checks concern words and order,
// not padding. The row keeps phone, SE and CPR numbers as bare digits, and the layout groups them:
// 86123456 becomes 86 12 34 56.
TEST_F(Payslip, TextHeaderNamesCompanyEmployeeAndPeriod)
{
    CMedarbejderData m = Row();
    m.medarbnr = "17";
    m.stilling = "Smed";
    m.afdeling = 3;
    m_firma.telefon = "86123456";
    const std::string t = Tekst(m);
    SCOPED_TRACE(t);
    // rfind with start position 0 can match at the very beginning and nowhere else, so this is a
    // "starts with" test: nothing may stand before the SE number.
    EXPECT_EQ(t.rfind("SE-nr: 12 34 56 78 LØNAFREGNING\n", 0), 0u);
    EXPECT_TRUE(Has(t, "Smedien ApS\nHavnevej 1\n8000 Aarhus C\nTlf. 86 12 34 56\n"));
    EXPECT_TRUE(Has(t, "\nJens Hansen\nBygade 2\n8200 Aarhus N\n"));
    EXPECT_TRUE(Has(t, "Medarb.nr: 17 Stilling: Smed\nAfdeling:\n"));
    EXPECT_TRUE(Has(t, "CPR-nr 01 01 80-1235 Lønperiode: onsdag 1/3 2023 - fredag 31/3 2023"));
}

TEST_F(Payslip, FirstPayLineHasNoPlusAndLaterOnesDo)
{
    CMedarbejderData m = Row();
    // With no fixed salary Bonus becomes the first pay line, and that is why it is printed without
    // a plus. The lines added after it show theirs.
    m.fast_lon = 0;
    // After the text come quantity, rate and amount; the last argument marks a line as an amount
    // only. The number before the text decides the sign: 1 gives a pay line with plus, 2 a
    // deduction with minus.
    AddLine(m, 1, "Bonus", 0, 0, 1000, true);
    AddLine(m, 1, "Tillæg", 0, 0, 500, true);
    AddLine(m, 1, "Overtid", 2, 100, 0, true);
    AddLine(m, 1, "Vagt", 7.5, 100, 750);
    AddLine(m, 1, "Weekend", 8, 100, 800);
    AddLine(m, 2, "Kantine", 0, 0, 300, true);
    const std::string t = Tekst(m);
    SCOPED_TRACE(t);
    EXPECT_TRUE(Has(t, "\nBonus 1.000,00\n"));
    EXPECT_TRUE(Has(t, "\nTillæg + 500,00\n"));
    // Only an amount, yet both the amount is 0 and a quantity is given: a quantity line.
    EXPECT_TRUE(Has(t, "\nOvertid 2 á 100,00 + 0,00\n"));
    // A whole quantity is printed without decimals (8), a broken one with two (7,50).
    EXPECT_TRUE(Has(t, "\nVagt 7,50 á 100,00 + 750,00\n"));
    EXPECT_TRUE(Has(t, "\nWeekend 8 á 100,00 + 800,00\n"));
    EXPECT_TRUE(Has(t, "\nKantine - 300,00\n"));
}

TEST_F(Payslip, BenefitsArePayAndDeductedAfterTaxInTheYearsWords)
{
    struct Case
    {
        int year;
        const char* benefit;
        const char* pension;
    };
    // The two wordings change in different years: the benefit between 2011 and 2012, the pension
    // between 2012 and 2013. The middle row therefore shows that one can be new while the other is
    // still old.
    const Case cases[] = {{2011, "Værdi af multimedie", "Kapitalpension"},
                          {2012, "Værdi af fri telefon m.m.", "Kapitalpension"},
                          {2013, "Værdi af fri telefon m.m.", "Pensionsordning"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.year);
        CMedarbejderData m = Row();
        m.startdato = CDateTime(c.year, 3, 1);
        // The end date and the payout date move together with the start date, so the period lies
        // wholly within the year whose wording is tested.
        m.slutdato = m.dispdato = CDateTime(c.year, 3, 31);
        m.kostlogi = 1100;
        m.fribil = 4200;
        m.multimedie = 250;
        m.sundhed = 175.50;
        m.kapital_egen = 400;
        const std::string t = Tekst(m);
        SCOPED_TRACE(t);
        // Each benefit is a pay line and a deduction after tax.
        const std::pair<std::string, std::string> goder[] = {{"Kost og logi", "1.100,00"},
                                                             {"Værdi af fri bil", "4.200,00"},
                                                             {c.benefit, "250,00"},
                                                             {"Sundhedsforsikring", "175,50"}};
        for (const auto& [tekst, beloeb] : goder)
        {
            // The same amount comes once with plus and once with minus, so the benefit is taxed as
            // pay without raising the money paid out.
            EXPECT_TRUE(Has(t, "\n" + tekst + " + " + beloeb + "\n")) << tekst;
            EXPECT_TRUE(Has(t, "\n" + tekst + " - " + beloeb + "\n")) << tekst;
        }
        EXPECT_TRUE(Has(t, std::string("\n") + c.pension + " - 400,00\n"));
    }
}

TEST_F(Payslip, PensionLineOnlyAboveTwoOere)
{
    CMedarbejderData m = Row();
    // The limit itself still counts as nothing: 0.02 prints no line, 0.03 does. This keeps small
    // rounding remainders off the payslip.
    m.pens_egen = 0.02;
    EXPECT_FALSE(Has(Tekst(m), "Anden pensionsordning"));
    m.pens_egen = 0.03;
    EXPECT_TRUE(Has(Tekst(m), "\nAnden pensionsordning - 0,03\n"));
    // A free-choice transfer to the same scheme is not the employee's own contribution.
    m.pens_egen = 500;
    m.fv_til_pens_ordning = 3;
    // The transfer equals the whole of pens_egen, so of the 500 nothing is left as the employee's
    // own contribution and the amount appears under the transfer's wording instead.
    m.fv_til_pens_periode = 500;
    const std::string t = Tekst(m);
    EXPECT_FALSE(Has(t, "Anden pensionsordning"));
    EXPECT_TRUE(Has(t, "\nFritValg overført til pension (egen del) 500,00\n"));
}

TEST_F(Payslip, WithholdingBasisWithoutDeductionIsPaddedAndUnderlined)
{
    CMedarbejderData m = Row();
    m.traekgrundlag = 23000;
    m.traekprocent = 38;
    m.a_skat = 8740;
    // Drawn into a stream of its own because the padding is what is tested here. The last check
    // runs the same text through Squash, which reduces the runs of blanks, and can then compare
    // plain words.
    std::ostringstream out;
    CLoensedelUdskrift job(&m_db);
    job.SetTekstFil(&out);
    int page = 1;
    job.DrawLoensedel(nullptr, false, page, 1, m, nullptr, Kilder(), "");
    const std::string t = out.str();
    SCOPED_TRACE(t);
    const std::string line = "Trækgrundlag                              23.000\n";
    const auto at = t.find(line);
    // Must stop the test when the line is missing: npos plus the line's length would wrap round to
    // a small number, and the next check would compare an unrelated piece of text.
    ASSERT_NE(at, std::string::npos);
    // The rule stands under the figure only.
    EXPECT_EQ(t.substr(at + line.size(), 48),
              std::string(42, ' ') + "------");
    EXPECT_TRUE(Has(testsupport::Squash(t), "\nA-skat ( 38% af 23.000) - 8.740,00\n"));
}

TEST_F(Payslip, TaxPercentRoundsHalfUp)
{
    // The three values together pin the rule. Rounding half to even would also turn 37.5 into 38
    // but would give 38 for 38.5, and rounding up throughout would give 39 for 38.4.
    for (const auto& [procent, tekst] : {std::pair{37.5, "( 38% af"}, std::pair{38.5, "( 39% af"},
                                         std::pair{38.4, "( 38% af"}})
    {
        SCOPED_TRACE(procent);
        CMedarbejderData m = Row();
        m.traekgrundlag = 10000;
        m.traekprocent = procent;
        m.a_skat = 100;
        std::ostringstream out;
        CLoensedelUdskrift job(&m_db);
        job.SetTekstFil(&out);
        int page = 1;
        job.DrawLoensedel(nullptr, false, page, 1, m, nullptr, Kilder(), "");
        EXPECT_TRUE(Has(testsupport::Squash(out.str()), std::string("A-skat ") + tekst))
            << out.str();
    }
}

TEST_F(Payslip, JubileeGratuityAndSeveranceEachShowTheirOwnTaxablePart)
{
    // 10.000 + 10.000 with nothing before: 8.000 tax-free, taken by the gratuity first.
    CMedarbejderData m = Row();
    m.jubigrat = 10000;
    m.fratraed_godtg = 10000;
    std::ostringstream out;
    CLoensedelUdskrift job(&m_db);
    job.SetTekstFil(&out);
    int page = 1;
    job.DrawLoensedel(nullptr, false, page, 1, m, nullptr, Kilder(), "");
    const std::string t = testsupport::Squash(out.str());
    SCOPED_TRACE(t);
    // The gratuity of 10,000 uses up the 8,000 and leaves 2,000 taxable. Nothing is then left for
    // the severance pay, which stays taxable with its full 10,000 and gets no tax-free line.
    EXPECT_TRUE(Has(t, "\nJubilæumsgratiale + 2.000,00\n"));
    EXPECT_TRUE(Has(t, "\nFratrædelsesgodtgørelse + 10.000,00\n"));
    EXPECT_TRUE(Has(t, "\nSkattefrit jubilæumsgratiale + 8.000,00\n"));
    EXPECT_FALSE(Has(t, "Skattefri fratrædelsesgodtgørelse"));
}

TEST_F(Payslip, PayoutLineByAccount)
{
    CMedarbejderData m = Row();
    // An account number of nothing but zeros counts as no account, so the line speaks of a payout
    // and names no account.
    m.bankkonti = "0000000";
    EXPECT_TRUE(Has(Tekst(m), "\nTil udbetaling fredag 31/3 15.000,00\n"));
    m.reg_nr = "123";
    m.bankkonti = "4567890";
    EXPECT_TRUE(Has(Tekst(m), "\nTil disposition på konto 123 4567890 fredag 31/3 15.000,00\n"));
    // A negative result cannot be paid out: the 250 is carried to the next period as a deduction
    // and the payout line shows 0,00. It also loses its date and account, although the account is
    // still set on the row.
    m.udbetaling = -250;
    const std::string t = Tekst(m);
    EXPECT_TRUE(Has(t, "\n-250,00\nFradrag efter skat overført til næste lønperiode 250,00\n"));
    EXPECT_TRUE(Has(t, "\nTil udbetaling 0,00\n"));
}

TEST_F(Payslip, FreeBenefitFields)
{
    CMedarbejderData m = Row();
    // The field number selects which amount the text is printed with: 53 takes the 120 from
    // felt53, while 54 prints nothing even though its text is filled in.
    m.gode1felt = 54;
    m.gode1text = "Gode 54";
    m.felt53 = 120;
    m.gode2felt = 53;
    m.gode2text = "Frugtordning";
    const std::string t = Tekst(m);
    EXPECT_FALSE(Has(t, "Gode 54"));
    EXPECT_TRUE(Has(t, "\nFrugtordning 120,00\n"));
}

TEST_F(Payslip, HolidayPayByScheme)
{
    CMedarbejderData m = Row();
    m.feriepenge = 3125;
    m.bogf_ferie = 1800;
    CMedarbejdereExtraData extra;
    extra.feriepengeUdbetaler = "egen";
    // The payer stays "egen" for the first two draws and only the end date moves. At the end of
    // September 2019 the gross amount from feriepenge is shown; one month earlier the net amount
    // from bogf_ferie goes to FerieKonto despite the same payer.
    m.slutdato = CDateTime(2019, 9, 30);
    std::string t = Tekst(m, &extra);
    EXPECT_TRUE(Has(t, "\nFeriepenge for perioden (brutto / ubeskattet) 3.125,00\n"));
    EXPECT_FALSE(Has(t, "Feriepenge netto"));
    m.slutdato = CDateTime(2019, 8, 31);
    EXPECT_TRUE(Has(Tekst(m, &extra), "\nFeriepenge netto (afregnes via FerieKonto) 1.800,00\n"));
    m.slutdato = CDateTime(2020, 3, 31);
    // The holiday card is chosen for both 2020 dates, yet in March the money goes to
    // Lønmodtagernes Feriemidler. The card is named for September, so the period decides before
    // the choice does.
    m.feriekort = true;
    t = Tekst(m);
    // The labour market contribution is listed even at 0,00. The lines print the stored amounts
    // and are not recomputed from one another: here 3.125,00 less 0,00 stands above a net of
    // 1.800,00.
    EXPECT_TRUE(Has(t, "\nFeriepenge 3.125,00\n- Arbejdsmarkedsbidrag (8%) 0,00\n"));
    EXPECT_TRUE(Has(t, "Feriepenge netto (opspares i Lønmodtagernes Feriemidler) 1.800,00"));
    m.slutdato = CDateTime(2020, 9, 30);
    EXPECT_TRUE(Has(Tekst(m), "Feriepenge netto (afregnes via feriekort) 1.800,00"));

    // Booked for the fund: every amount withheld on its own line, the basic deduction
    // named beside the tax.
    m.slutdato = CDateTime(2019, 3, 31);
    m.feriekort = false;
    // These amounts do add up: 3,125 - 250 - 1,075 = 1,800. The basic deduction of 650 is merely
    // named beside the tax and is not subtracted, and at 0 the parenthesis disappears.
    m.bogf_ambi_ferie = 250;
    m.ferie_grundfradrag = 650;
    m.bogf_ferie_a_skat = 1075;
    t = Tekst(m);
    EXPECT_TRUE(Has(t, "\nFeriepenge 3.125,00\n- Arbejdsmarkedsbidrag (8%) 250,00\n"
                       "- A-skat (fradrag: 650) 1.075,00\n"
                       "Feriepenge netto (afregnes via FerieKonto) 1.800,00\n"))
        << t;
    m.ferie_grundfradrag = 0;
    EXPECT_TRUE(Has(Tekst(m), "\n- Arbejdsmarkedsbidrag (8%) 250,00\n- A-skat 1.075,00\n"));
}

TEST_F(Payslip, YearToDateBlockByChoices)
{
    CMedarbejderData m = Row();
    m.ferie_lon_til_dato = 75000;
    m.a_indkomst_til_dato = 75000;
    m.atp_til_dato = 284.0;
    m.timer_til_dato = 481;
    m.sundhed_til_dato = 1755.50;
    // The pointers lead into m_settings itself, so this switches off the optional items before the
    // first draw. Pay, taxable income, tax and labour market contribution still appear, also with
    // the amount 0,00.
    for (int* v : m_settings.AarTilDatoValg())
        *v = 0;
    std::string t = Tekst(m);
    SCOPED_TRACE(t);
    EXPECT_TRUE(Has(t, "Året til dato\nLøn 75.000,00 A-indkomst 75.000,00\n"
                       "A-skat 0,00 Arbejdsmarkedsbidrag 0,00\n"));
    EXPECT_FALSE(Has(t, "ATP 852"));
    EXPECT_FALSE(Has(t, "Arbejdstimer"));
    EXPECT_FALSE(Has(t, "Sundhedsforsikring"));

    // Health insurance follows the choice for free phone.
    m_settings.iBundPkt_fritlf_multimedie = 1;
    EXPECT_TRUE(Has(Tekst(m), "Sundhedsforsikring 1.755,50"));
    // Switched off again so that the following draws depend on their own choice alone.
    m_settings.iBundPkt_fritlf_multimedie = 0;

    // ATP to date shows the employee's and the employer's share: three times the own.
    m_settings.iBundPkt_atp = 2;
    EXPECT_TRUE(Has(Tekst(m), "\nATP 852,00\n"));
    // This company setting brings the hours onto the payslip although their choice among the
    // year-to-date items is still 0.
    m_firma.visaltidtimer = true;
    EXPECT_TRUE(Has(Tekst(m), "Arbejdstimer 481,00"));
}

// Two reads are made to fail, one before the layout begins and one in the middle of it, each for
// text and for PDF. In all four runs the result must be kIkkeLaest, with two messages and no PDF
// file left behind.
TEST_F(Payslip, WhatCannotBeReadMakesNoPayslip)
{
    const CMedarbejderData m = Row();
    // The table's own message, then what it means for the payslip.
    struct Case
    {
        const char* table;
        const char* boundValue;
        const char* tabelBesked;
        const char* besked;
    };
    // The messages are given as fragments. The second field picks the statement by a value bound
    // to it, the CPR number for the pay lines and the SE number for the counters.
    const Case cases[] = {
        {"Tillaeg_fradrag", kCpr, "Tabellen Tillaeg_fradrag kunne ikke læses. Disken",
         "kan ikke dannes, da periodens tillæg og fradrag ikke kan læses"},
        // Read while the payslip is laid out.
        {"Taellevaerk", kSe, "Tabellen Taellevaerk kunne ikke læses. Disken",
         "Lønafregningen for Jens Hansen kan ikke dannes, da ikke alt på den kunne læses."},
    };
    for (const Case& c : cases)
    {
        for (const bool pdf : {false, true})
        {
            SCOPED_TRACE(std::string(c.table) + (pdf ? " pdf" : " tekst"));
            // The expected messages are announced before the draw, and AllShown afterwards tells
            // whether both of them came.
            m_messages.Expect(c.tabelBesked);
            m_messages.Expect(c.besked);
            std::ostringstream out;
            CLoensedelUdskrift job(&m_db);
            const auto fil = m_folder.File(std::string(c.table) + ".pdf");
            if (pdf)
                job.SetPdfPath(fil.string());
            else
                job.SetTekstFil(&out);
            int page = 1;
            {
                // The planned failure lasts as long as this object, so the inner block ends it
                // before the remaining checks are made.
                platform::db::CPlannedStepFailure fejl({c.table, c.boundValue, SQLITE_IOERR});
                EXPECT_EQ(job.DrawLoensedel(nullptr, pdf, page, 1, m, nullptr, Kilder(), ""),
                          CLoensedelUdskrift::kIkkeLaest);
                // Proves that the planned failure was met. If the statement no longer matched the
                // table and bound value, the test would otherwise say nothing about a failed read.
                EXPECT_GT(platform::db::FailedSteps(), 0);
            }
            EXPECT_TRUE(m_messages.AllShown());
            EXPECT_FALSE(std::filesystem::exists(fil));
            // Without its lines nothing at all is laid out.
            if (c.table == std::string("Tillaeg_fradrag"))
            {
                EXPECT_TRUE(out.str().empty());
            }
        }
    }
}

} // namespace

namespace
{

using testsupport::PdfToText;

TEST_F(Payslip, PdfNameHidesLastFourCprDigitsAndCleansTheName)
{
    CMedarbejderData m = Row();
    // Quotation marks, a slash and a trailing blank test the cleaning: the first two are dropped,
    // blanks between words become underscores and the one at the end vanishes, giving
    // Jens_Smed_HansenLund.
    m.navn = "Jens \"Smed\" Hansen/Lund ";
    m.dispdato = CDateTime(2023, 3, 31);
    CLoensedelUdskrift job(&m_db);
    const std::string folder = m_folder.File("pdf").string();
    // BuildPdfPath also creates the folders, one for the SE number and below it one for the payout
    // date, so the file can be saved without further steps.
    ASSERT_TRUE(job.BuildPdfPath(folder, m));
    const std::filesystem::path path = job.GetPdfPath();
    EXPECT_EQ(path.parent_path(), std::filesystem::path(folder) / "12345678" / "31_03_2023");
    EXPECT_TRUE(std::filesystem::is_directory(path.parent_path()));
    const std::string name = path.filename().string();
    // What follows the birth date is left open here. It must not contain the last four digits, and
    // a second job must arrive at the same name, so it cannot depend on chance or on the clock.
    EXPECT_EQ(name.rfind("12345678_31_03_2023_Jens_Smed_HansenLund_010180_", 0), 0u) << name;
    EXPECT_EQ(name.find("1235"), std::string::npos) << name;
    // The same employee gets the same name every time.
    CLoensedelUdskrift again(&m_db);
    ASSERT_TRUE(again.BuildPdfPath(folder, m));
    EXPECT_EQ(again.GetPdfPath(), job.GetPdfPath());

    // With nine digits there is no complete CPR number whose ending must be hidden, and the digits
    // stand in the name as they are.
    m.cpr_nr = "010180123";
    ASSERT_TRUE(job.BuildPdfPath(folder, m));
    EXPECT_TRUE(job.GetPdfPath().ends_with("_010180123.pdf")) << job.GetPdfPath();
    // A name made of path signs must not move the file: its folder is still the one for the date.
    // An SE number with such signs is refused altogether, as it would itself become a folder name.
    m.navn = "../..";
    ASSERT_TRUE(job.BuildPdfPath(folder, m));
    EXPECT_EQ(std::filesystem::path(job.GetPdfPath()).parent_path().filename(), "31_03_2023");
    m.se_nr = "1234/../";
    EXPECT_FALSE(job.BuildPdfPath(folder, m));
}

TEST_F(Payslip, PdfPasswordAndUnprotectedFile)
{
    CMedarbejderData m = Row();
    // A new job for each draw, so the cases share no state. The last argument of DrawLoensedel is
    // the password choice; an empty one leaves the file open.
    const auto draw = [&](const std::string& kodeord, const std::filesystem::path& path)
    {
        CLoensedelUdskrift job(&m_db);
        job.SetPdfPath(path.string());
        int page = 0;
        return job.DrawLoensedel(nullptr, true, page, 1, m, nullptr, Kilder(), kodeord);
    };
    const auto plain = m_folder.File("plain.pdf");
    EXPECT_EQ(draw("", plain), 1);
    const std::string t = PdfToText(plain);
    EXPECT_NE(t.find("LØNAFREGNING"), std::string::npos);
    EXPECT_NE(t.find("Jens Hansen"), std::string::npos);

    const auto locked = m_folder.File("locked.pdf");
    // CPRNR6 makes the first six digits of the CPR number the password: 010180 opens the file,
    // while no password and the last four digits, 1235, are both turned away with a status other
    // than 0.
    EXPECT_EQ(draw("CPRNR6", locked), 1);
    int status = 0;
    PdfToText(locked, "", false, &status);
    EXPECT_NE(status, 0);
    PdfToText(locked, "1235", false, &status);
    EXPECT_NE(status, 0);
    EXPECT_NE(PdfToText(locked, "010180", false, &status).find("Jens Hansen"), std::string::npos);
    EXPECT_EQ(status, 0);

    // A "folder" that is a file cannot be written into, whoever runs the test.
    EXPECT_EQ(draw("", plain / "x.pdf"), CLoensedelUdskrift::kIkkeGemt);
}

TEST_F(Payslip, PdfPrintsEveryLetterOfNamesAndLineTexts)
{
    // One job of a run, as the run makes its payslips one after another.
    CLoensedelUdskrift job(&m_db);
    struct Navn
    {
        const char* cpr;
        const char* navn;
        /// What the text gives back: the smiley, which no font of the family has, is a
        /// blank.
        std::vector<std::string> vist;
    };
    // The first two names use letters outside Danish that must survive whole. The third is
    // compared in two halves, because the smiley between them leaves a blank whose exact form in
    // the text is not tested.
    const Navn navne[] = {{"0101801111", "Łukasz Wiśniewski", {"Łukasz Wiśniewski"}},
                          {"0101802222", "Ștefan Bălan", {"Ștefan Bălan"}},
                          {"0101803333", "Sofie 😀 Hansen", {"Sofie ", " Hansen"}}};
    for (const auto& [cpr, navn, vist] : navne)
    {
        SCOPED_TRACE(navn);
        CMedarbejderData m = Row();
        m.cpr_nr = cpr;
        m.navn = navn;
        AddLine(m, 1, "Tillæg for Łódź og Košice", 0, 0, 500, true);
        AddLine(m, 1, "Bonus ☃", 0, 0, 1000, true);
        const auto file = m_folder.File(std::string(cpr) + ".pdf");
        job.SetPdfPath(file.string());
        int page = 0;
        ASSERT_EQ(job.DrawLoensedel(nullptr, true, page, 1, m, nullptr, Kilder(), ""), 1);
        const std::string t = PdfToText(file);
        for (const std::string& del : vist)
            EXPECT_NE(t.find(del), std::string::npos) << del << "\n" << t;
        EXPECT_NE(t.find("Tillæg for Łódź og Košice"), std::string::npos) << t;
        EXPECT_NE(t.find("Bonus ☃"), std::string::npos) << t;
        // None of the names or line texts written here contains a question mark, so one in the
        // output would mean that a letter had been replaced.
        EXPECT_EQ(t.find('?'), std::string::npos) << t;
    }
}

TEST_F(Payslip, AMessageTallerThanAPageGoesOnOverTheNextPagesWithEveryWord)
{
    CMedarbejderData m = Row();
    // About 75 lines, more than a page holds.
    for (int i = 1; i <= 1200; ++i)
        m.besked += "ord" + std::to_string(i) + " ";
    const auto file = m_folder.File("lang.pdf");
    CLoensedelUdskrift job(&m_db);
    job.SetPdfPath(file.string());
    int page = 0;
    const int pages = job.DrawLoensedel(nullptr, true, page, 1, m, nullptr, Kilder(), "");
    EXPECT_GE(pages, 3);
    // The text tool ends each page with a form feed, so counting them gives the number of pages
    // independently of what DrawLoensedel returned.
    const std::string t = PdfToText(file);
    // Every word once and in order, over the pages.
    EXPECT_EQ(std::count(t.begin(), t.end(), '\f'), pages) << t;
    std::istringstream in(t);
    int next = 1;
    // The stream operator treats the form feed as white space, so a page break does not stick to a
    // word. Words from the payslip itself are passed over because they lack the prefix.
    for (std::string ord; in >> ord;)
        if (ord.rfind("ord", 0) == 0)
        {
            ASSERT_EQ(ord, "ord" + std::to_string(next)) << t;
            ++next;
        }
    // The counter stands one past the last word found, so 1201 means that all 1200 words came.
    EXPECT_EQ(next, 1201);
}

TEST_F(Payslip, OneJobMakesEachPdfAsANewJobWould)
{
    CMedarbejderData m = Row();
    // Read as binary so that the comparison below is byte for byte. It demands that nothing in the
    // PDF depends on the file name, the time or the payslips drawn earlier by the same job.
    const auto bytes = [](const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    CLoensedelUdskrift fresh(&m_db);
    fresh.SetPdfPath(m_folder.File("ny.pdf").string());
    int page = 0;
    ASSERT_EQ(fresh.DrawLoensedel(nullptr, true, page, 1, m, nullptr, Kilder(), ""), 1);

    // One job of a run: a protected payslip, one refused for want of a CPR number, one
    // that cannot be saved, then an open one.
    CLoensedelUdskrift job(&m_db);
    // Captures the one job by reference, so whatever a draw leaves behind in it, such as a
    // password or a failure, would show in the next file.
    const auto draw = [&](const std::string& kodeord, const CMedarbejderData& row,
                          const std::filesystem::path& path)
    {
        job.SetPdfPath(path.string());
        int p = 0;
        return job.DrawLoensedel(nullptr, true, p, 1, row, nullptr, Kilder(), kodeord);
    };
    EXPECT_EQ(draw("CPRNR6", m, m_folder.File("locked.pdf")), 1);
    CMedarbejderData noCpr = m;
    // Four digits are too few for a password made from the CPR number. The payslip is refused with
    // a message and no file appears, rather than being saved unprotected.
    noCpr.cpr_nr = "0101";
    m_messages.Expect("gyldigt CPR-nummer");
    EXPECT_EQ(draw("CPRNR", noCpr, m_folder.File("afvist.pdf")), CLoensedelUdskrift::kIkkeGemt);
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("afvist.pdf")));
    // ny.pdf is a file, so nothing can be saved beneath it. It must stay untouched by the attempt,
    // as it serves as the pattern in the comparison below.
    EXPECT_EQ(draw("", m, m_folder.File("ny.pdf") / "x.pdf"), CLoensedelUdskrift::kIkkeGemt);
    EXPECT_EQ(draw("", m, m_folder.File("igen.pdf")), 1);

    EXPECT_EQ(bytes(m_folder.File("igen.pdf")), bytes(m_folder.File("ny.pdf")));
    int status = 0;
    // Opens without a password, so the protection of the first payslip did not pass on to the last
    // one, and the checks after it show that the first is still locked.
    EXPECT_NE(PdfToText(m_folder.File("igen.pdf"), "", false, &status).find("Jens Hansen"),
              std::string::npos);
    EXPECT_EQ(status, 0);
    PdfToText(m_folder.File("locked.pdf"), "", false, &status);
    EXPECT_NE(status, 0);
    EXPECT_NE(PdfToText(m_folder.File("locked.pdf"), "010180", false, &status).find("Jens"),
              std::string::npos);
    EXPECT_EQ(status, 0);
}

TEST_F(Payslip, PdfPictureFollowsItsFileThroughARun)
{
    // The width and height of each picture pdfimages lists.
    const auto pictures = [](const std::filesystem::path& pdf)
    {
        // The tool's error text is thrown away, so a file it cannot read gives an empty list. That
        // is why the final check for no picture is preceded by checks that do find one.
        FILE* pipe = popen(("pdfimages -list '" + pdf.string() + "' 2>/dev/null").c_str(), "r");
        std::string out;
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
        std::vector<std::string> sizes;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
        {
            std::istringstream fields(line);
            std::string page, num, type, width, height;
            // Keeps only the rows for pictures. The heading has the word "type" in the third
            // column, and the row of dashes is a single word, so reading five fields from it
            // fails.
            if (fields >> page >> num >> type >> width >> height && type == "image")
                sizes.push_back(width + "x" + height);
        }
        return sizes;
    };
    const auto writePicture = [&](int width, int height)
    {
        platform::image::CImage image;
        // Four bytes per pixel, all with the same value: the size alone tells the pictures apart,
        // so the content does not matter.
        image.SetPixels(width, height,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 90));
        const auto jpeg = image.EncodeJpeg();
        ASSERT_TRUE(jpeg.has_value());
        // The stream is a temporary that closes at the end of the statement, so the picture is
        // completely on disk before the next payslip is drawn.
        std::ofstream(m_folder.File("logo.jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg->data()),
                   static_cast<std::streamsize>(jpeg->size()));
    };
    CMedarbejderData m = Row();
    m_settings.sBilledfil = m_folder.File("logo.jpg").string();
    CLoensedelUdskrift job(&m_db);
    const auto draw = [&](const std::string& name)
    {
        job.SetPdfPath(m_folder.File(name).string());
        int page = 0;
        return job.DrawLoensedel(nullptr, true, page, 1, m, nullptr, Kilder(), "");
    };
    writePicture(4, 2);
    ASSERT_EQ(draw("a.pdf"), 1);
    // The second payslip of the run must hold the picture too, not just the one that first loaded
    // it.
    ASSERT_EQ(draw("b.pdf"), 1);
    EXPECT_EQ(pictures(m_folder.File("a.pdf")), std::vector<std::string>{"4x2"});
    EXPECT_EQ(pictures(m_folder.File("b.pdf")), std::vector<std::string>{"4x2"});

    // Another picture under the same name is drawn from the next payslip on.
    writePicture(6, 3);
    ASSERT_EQ(draw("c.pdf"), 1);
    EXPECT_EQ(pictures(m_folder.File("c.pdf")), std::vector<std::string>{"6x3"});
    // A picture that is gone is drawn no more.
    std::filesystem::remove(m_folder.File("logo.jpg"));
    // A missing picture file is no failure: the payslip is still made, with one page and no
    // picture.
    ASSERT_EQ(draw("d.pdf"), 1);
    EXPECT_TRUE(pictures(m_folder.File("d.pdf")).empty());
}

} // namespace

#include "holiday/CGemtFerieregnskabTabel.h"

namespace
{

// Adds a closed payslip and a way to store the ledger lines it prints. Saldo copies CPR number, SE
// number and end date from the row as the line's keys, so these must have their final values
// before it is called.
class PayslipLedger : public LoensedelTest
{
protected:
    /// A closed period of March 2024 that shows its holiday ledger, with saved balance lines.
    CMedarbejderData Closed(int afloenForm)
    {
        CMedarbejderData m = Row();
        m.nyeste = false;
        m.afloen_form = afloenForm;
        m.ferieregnskab_paa_loenafr = true;
        m.startdato = CDateTime(2024, 3, 1);
        m.slutdato = m.dispdato = CDateTime(2024, 3, 31);
        return m;
    }

    // Days and amount are what was earned for the year, and the two balances are what remains of
    // them. A test that cares only for days leaves the amounts at 0.
    void Saldo(const CMedarbejderData& m, int aar, double dage, double saldoDage,
               double godtg = 0, double saldoGodtg = 0, bool brutto = false)
    {
        CFerieSaldoLinje f;
        f.cprnr = m.cpr_nr;
        f.senr = m.se_nr;
        f.slutdato = m.slutdato;
        f.aar = aar;
        f.dage = dage;
        f.saldo_dage = saldoDage;
        f.godtg = godtg;
        f.saldo_godtg = saldoGodtg;
        f.brutto = brutto;
        CGemtFerieregnskabTabel tabel(&m_db);
        ASSERT_TRUE(tabel.WriteLine(f, true));
    }
};

TEST_F(PayslipLedger, UsedUpOlderYearIsLeftOutAndDaysAreRounded)
{
    CMedarbejderData m = Closed(0);
    // All 25 days are used, so the balance is 0 and the year is left out entirely. The year after
    // still has its 12.34 days and is printed with one decimal, 12,3.
    Saldo(m, 2022, 25, 0);
    Saldo(m, 2023, 12.34, 12.34);
    const std::string t = Tekst(m);
    SCOPED_TRACE(t);
    EXPECT_TRUE(Has(t, "\nFerieregnskab\nFerie optjent i 2023 (1.9.23-31.8.24) 12,3 dage\n"));
    EXPECT_FALSE(Has(t, "2022"));
    EXPECT_FALSE(Has(t, "Restferie"));
}

TEST_F(PayslipLedger, HourlyPaidSeeAmountsAndRemainingHoliday)
{
    CMedarbejderData m = Closed(1);
    // The earned line takes the 15 days and 9,000, the remaining line the balance of 10 days and
    // 6,000. The mark for gross stands on the earned line only, and the remaining holiday may be
    // taken until the end of 2024, four months longer.
    Saldo(m, 2023, 15, 10, 9000, 6000, true);
    const std::string t = Tekst(m);
    SCOPED_TRACE(t);
    EXPECT_TRUE(Has(t, "Ferie optjent i 2023 (1.9.23-31.8.24) (brutto) 15 dage 9.000,00\n"));
    EXPECT_TRUE(Has(t, "Restferie i 2023 (1.9.23-31.12.24) 10 dage 6.000,00\n"));
    // The new row has the same keys as the one above, so the stored lines exist for it as well. It
    // is the pay form 3 that keeps the ledger away.
    EXPECT_FALSE(Has(Tekst(Closed(3)), "Ferieregnskab"));
}

TEST_F(PayslipLedger, OldActAndFreezeYearListEveryYearEarnedWithoutRemainingLines)
{
    // March 2020 lies in the freeze year: the 2019 line is remaining holiday, the freeze
    // year has its own wording, and the old act prints no "Restferie i" lines.
    CMedarbejderData m = Closed(1);
    m.slutdato = m.dispdato = CDateTime(2020, 3, 31);
    m.startdato = CDateTime(2020, 3, 1);
    Saldo(m, 2019, 10.5, 3, 6000, 1700);
    // The year 9999 marks the line of the freeze year, which is printed as 2019/20. Balances are
    // stored for both lines but are not shown under the old rules.
    Saldo(m, 9999, 12.34, 12, 7500, 7300, true);
    std::string t = Tekst(m);
    SCOPED_TRACE(t);
    EXPECT_TRUE(Has(t, "\nFerieregnskab\nRestferie optjent i 2019 (1.1-31.8) 10,5 dage 6.000,00\n"
                       "Indefrosset ferie optjent i 2019/20 (brutto) 12,3 dage 7.500,00\n"));
    // The lines above say "Restferie optjent i", which this text does not match, so only a line
    // for remaining holiday could make the check fail.
    EXPECT_FALSE(Has(t, "Restferie i"));

    // June 2019, salaried: the current year is "Ferie", the year before "Restferie", days only.
    CMedarbejderData s = Closed(0);
    // Another CPR number gives the second employee a ledger apart from the first one's lines.
    s.cpr_nr = "0202802222";
    s.slutdato = s.dispdato = CDateTime(2019, 6, 30);
    s.startdato = CDateTime(2019, 6, 1);
    Saldo(s, 2018, 25, 5, 20000, 4000);
    Saldo(s, 2019, 12.5, 12.5, 10000, 10000);
    t = Tekst(s);
    EXPECT_TRUE(Has(t, "\nFerieregnskab\nRestferie optjent i 2018 25 dage\n"
                       "Ferie optjent i 2019 (1.1-31.8) 12,5 dage\n"))
        << t;
    // The amounts are stored, but a salaried employee sees days only. The 2018 line likewise shows
    // the 25 days earned and not the balance of 5.
    EXPECT_FALSE(Has(t, "20.000,00")) << t;
}

} // namespace

namespace
{

TEST_F(Payslip, CountersOfThePeriodAndOfTheYear)
{
    CMedarbejderData m = Row();
    CTaellevaerkData def;
    def.se_nr = "";
    def.navn = "Overtid";
    def.type = 0;
    def.plus = true;
    def.udper = true;
    def.udialt = true;
    def.udialttxt = "Overtid i år";
    ASSERT_TRUE(m_tabeller->taellevaerk.WriteRow(def, true));
    CTaellevaerkData other = def;
    // The copy keeps the wording "Overtid i år" and differs in company, so if it were printed the
    // same text would stand twice on the payslip.
    other.navn = "Andet firma";
    other.se_nr = "99999999";
    ASSERT_TRUE(m_tabeller->taellevaerk.WriteRow(other, true));
    // Both counters get figures, so the second one is missing because of its company and not for
    // want of a value.
    for (int id : {1, 2})
    {
        CTaelData v;
        v.refid = id;
        v.se_nr = kSe;
        v.cpr_nr = kCpr;
        v.slut = m.slutdato;
        v.periode = 10;
        // The write-down is stored as a negative number and printed as a positive one: 10 - 2.50 =
        // 7.50 for the period. The total for the year, 37.50, is a figure of its own.
        v.opned = -2.5;
        v.ialt = 37.5;
        v.txt = std::string(70, 'x');
        ASSERT_TRUE(m_tabeller->tael.WriteRow(v, true));
    }
    const std::string t = Tekst(m);
    SCOPED_TRACE(t);
    // Too wide for one line: the figures follow on the next, indented.
    EXPECT_TRUE(Has(t, "\n" + std::string(70, 'x') + "\n(10,00 - nedskrivning på 2,50) 7,50\n"));
    EXPECT_TRUE(Has(t, "\nOvertid i år 37,50\n"));
    EXPECT_EQ(t.find("Overtid i år"), t.rfind("Overtid i år")); // the other company's is not
}

} // namespace

namespace
{

using testsupport::LoensedelTest;
using PayslipBlocks = LoensedelTest;

// The unnamed namespaces of one source file are one and the same, so this helper needs another
// name than Has, which it otherwise equals.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(PayslipBlocks, RaisedRateSplitsTheTaxInTwoLinesThatAddUp)
{
    CMedarbejderData m = Row();
    m.traekgrundlag = 10001;
    m.traekprocent = 38;
    m.hoejtraekpct = 6;
    // ceil(10,001 x 44 %) = 4,401; the normal part ceil(10,001 x 38 %) = 3,801, rounded up
    // to whole kroner; the raised part the rest, 600.
    m.a_skat = 4401;
    const std::string t = Tekst(m);
    SCOPED_TRACE(t);
    EXPECT_TRUE(Contains(t, "\nA-skat ( 38% af 10.001) - 3.801,00\n"));
    EXPECT_TRUE(Contains(t, "\nA-skat med forhøjet trækprocent ( 6% af 10.001) - 600,00\n"));
}

TEST_F(PayslipBlocks, AmBidragCaptionNamesPensionOrAtp)
{
    struct Case
    {
        const char* name;
        double pension, atp;
        const char* caption;
    };
    // A printed pension line decides, even with ATP withheld.
    const Case cases[] = {
        {"pension and ATP", 500, 99, "Arbejdsmarkedsbidrag (8,00% af bruttoløn - pension)"},
        {"ATP only", 0, 99, "Arbejdsmarkedsbidrag (8,00% af bruttoløn - ATP)"},
        {"neither", 0, 0, "Arbejdsmarkedsbidrag (8,00% af bruttoløn)"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Row();
        m.pens_egen = c.pension;
        m.atp = c.atp;
        // The contribution is the same in the three cases, so the caption alone changes: the
        // layout prints the stored amount and does not work it out from the base it names.
        m.ambi = 1992;
        const std::string t = Tekst(m);
        EXPECT_TRUE(Contains(t, std::string("\n") + c.caption + " - 1.992,00\n")) << t;
    }
}

TEST_F(PayslipBlocks, BicycleRateBeforeAndAfterItsChangeDate)
{
    m_settings.sats_EU_gl = 0.5;
    m_settings.sats_EU = 0.63;
    struct Case
    {
        platform::CDateTime fra;
        const char* bil;
        const char* cykel;
    };
    // 50 km by bicycle: 25,00 at the previous rate, 31,50 at the current one; the car line
    // shows the rest of the whole allowance of 406,00.
    const Case cases[] = {{CDateTime(2023, 4, 1), "381,00", "25,00"},
                          {CDateTime(2023, 3, 31), "374,50", "31,50"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cykel);
        m_settings.satser_fra = c.fra;
        CMedarbejderData m = Row();
        m.kilometer = 100;
        m.eukm = 50;
        m.koersel = 406;
        const std::string t = Tekst(m);
        EXPECT_TRUE(Contains(t, std::string("\nKørselsgodtgørelse for 100 kilometer + ") + c.bil +
                                    "\n"))
            << t;
        EXPECT_TRUE(Contains(t, std::string("\nKørselsgodtg. for 50 km på cykel, EU-knallert + ") +
                                    c.cykel + "\n"))
            << t;
    }
}

TEST_F(PayslipBlocks, WageWithholdingShowsItsPercentageAndBase)
{
    CMedarbejderData m = Row();
    m.ambi = 2000;
    m.a_skat = 5000;
    m.kostlogi = 500;
    m.lonindhold_pct = 10;
    m.lonindhold = 1750;
    // Base: 25,000 - 2,000 AM - 5,000 tax - 500 board and lodging = 17,500.
    const std::string t = Tekst(m);
    SCOPED_TRACE(t);
    EXPECT_TRUE(Contains(t, "\nLønindeholdelse (10% af 17.500,00) - 1.750,00\n"));
    // The percentage is still 10, but without a withheld amount there is no line.
    m.lonindhold = 0;
    EXPECT_FALSE(Contains(Tekst(m), "Lønindeholdelse"));
}

TEST_F(PayslipBlocks, ExtraHolidayDaysNotes)
{
    struct Case
    {
        const char* name;
        double afhold, afholdSats, udbetal, udbetalSats, saldoBeloeb;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    // 5 days a year, 4 days to the good before; the new balance is 4 less what is taken
    // and paid out.
    const Case cases[] = {
        {"one day taken without a rate", 1, 0, 0, 0, 0,
         {"\nAfholdte feriefridage i denne periode 1 dag\n",
          "\nFeriefridage til gode (5 dage pr. år) 3 dage\n"},
         {"Udbetalte feriefridage"}},
        {"two paid out without a rate", 0, 0, 2, 0, 0,
         {"\nUdbetalte feriefridage i denne periode 2 dage\n",
          "\nFeriefridage til gode (5 dage pr. år) 2 dage\n"},
         {"Afholdte feriefridage"}},
        {"taken at a rate: a pay line, and the balance with its amount", 2.5, 1000, 0, 0, 4000,
         {"\nFeriefridage til gode (5 dage pr. år) 1,5 dag 1.500,00\n"},
         {"Afholdte feriefridage i denne periode"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Row();
        m.feriefridagePrAar = 5;
        m.feriefridageSaldoDage = 4;
        m.feriefridageSaldoBeloeb = c.saldoBeloeb;
        m.feriefridageAfholdDage = c.afhold;
        m.feriefridageAfholdSats = c.afholdSats;
        m.feriefridageUdbetalDage = c.udbetal;
        m.feriefridageUdbetalSats = c.udbetalSats;
        const std::string t = Tekst(m);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(Contains(t, line)) << line << "\n" << t;
        for (const std::string& part : c.absent)
            EXPECT_FALSE(Contains(t, part)) << part;
    }
    // Without days per year there is no block at all.
    CMedarbejderData m = Row();
    // There are days to the good, so it is the missing number of days per year that removes the
    // block.
    m.feriefridageSaldoDage = 4;
    EXPECT_FALSE(Contains(Tekst(m), "Feriefridage til gode"));
}

TEST_F(PayslipBlocks, StaffBenefitNotesByFieldNumber)
{
    struct Case
    {
        int felt;
        const char* line;
    };
    // Fields 50 to 53 and 55 carry an amount; 54 and any other number print nothing, and
    // neither does an amount of 0.
    const Case cases[] = {{50, "\nPersonalegode 1.250,00\n"}, {55, "\nPersonalegode 55,00\n"},
                          {54, nullptr}, {49, nullptr}, {51, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.felt);
        CMedarbejderData m = Row();
        m.felt50 = 1250;
        m.felt51 = 0;
        m.felt55 = 55;
        m.gode1felt = c.felt;
        m.gode1text = "Personalegode";
        const std::string t = Tekst(m);
        if (c.line)
            EXPECT_TRUE(Contains(t, c.line)) << t;
        else
            EXPECT_FALSE(Contains(t, "Personalegode")) << t;
    }
}

TEST_F(PayslipBlocks, ExtraHolidaySavingsInTheYearToDateBlockAndTheMessageLast)
{
    CMedarbejderData m = Row();
    m.feriefridageOpsparPct = 2;
    m.feriefridagePrAar = 5;
    m.feriepenge_til_dato = 12500;
    m.besked = "Husk julefrokosten fredag";
    // 2 % of the 12.5 % holiday pay to date: 12,500 x 2 / 12.5 = 2,000, saved for the
    // holiday year after the payslip's year.
    std::string t = Tekst(m);
    SCOPED_TRACE(t);
    EXPECT_TRUE(Contains(t, "Feriefridage 2024/25 2.000,00"));
    const auto aar = t.find("Året til dato");
    const auto besked = t.find("\nHusk julefrokosten fredag");
    ASSERT_NE(aar, std::string::npos);
    ASSERT_NE(besked, std::string::npos);
    // The message belongs below the year-to-date block, so its position in the text must be the
    // later one.
    EXPECT_GT(besked, aar);
    // An own holiday-pay percentage of 10 gives 2,500; no savings percentage, no item.
    m.egen_ferie_pct = 10;
    EXPECT_TRUE(Contains(Tekst(m), "Feriefridage 2024/25 2.500,00"));
    m.feriefridageOpsparPct = 0;
    EXPECT_FALSE(Contains(Tekst(m), "Feriefridage 2024/25"));
}

} // namespace
