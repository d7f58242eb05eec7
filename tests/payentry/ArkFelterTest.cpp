/*
 * Checks how a field code decides a cell's text, its read-only state and the member it is stored
 * in, and how the grid's unlock cell comes and goes. The field functions get plain data records,
 * with null for the record a code does not need, so neither a window nor a database takes part.
 * The grid test builds its cells by hand, and its steps depend on the state the earlier ones
 * leave.
 */
#include "payentry/ArkFelter.h"
#include "payentry/CArkGitter.h"

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "employees/CTillaegFradragData.h"

#include <gtest/gtest.h>

namespace
{

TEST(ArkFelter, NormalisedTextByFieldCode)
{
    struct Case
    {
        int code;
        std::string in;
        std::string want;
    };
    // Code 7 rounds to a whole number (37,5 gives 38), while code 9 cuts the decimals off
    // (1.234,99 gives 1.234).
    const Case cases[] = {
        {7, "37,5", "38"},        {7, "37,4", "37"},          {9, "1.234,99", "1.234"},
        {8, "abc", "0,00"},       {18, "25000", "25.000,00"}, {35, "-0,00", "0,00"},
        {31, " tekst ", " tekst "}, {3, "a@b.dk", "a@b.dk"},
        // A text the field refuses stays as typed, not rounded to another number.
        {18, "32,500", "32,500"}, {19, "100,001", "100,001"}, {35, "-0,001", "-0,001"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(arkfelt::NormaliserTekst(c.code, c.in), c.want);
    }
}

TEST(ArkFelter, ShownTextAndReadOnlyFollowTheData)
{
    CMedarbejderData m;
    m.cpr_nr = "0101801235";
    m.traekprocent = 37.9;
    m.egen_sh_pct = 0;
    m.brugtimer = true;
    bool ro = false;
    EXPECT_EQ(arkfelt::VisTekst(0, &m, nullptr, ro), "01 01 80-1235");
    // Showing cuts where typing rounds: the stored 37.9 appears as 37, not 38.
    EXPECT_EQ(arkfelt::VisTekst(7, &m, nullptr, ro), "37");
    EXPECT_EQ(arkfelt::VisTekst(81, &m, nullptr, ro), "0");
    EXPECT_EQ(arkfelt::VisTekst(14, &m, nullptr, ro), "0,00");
    EXPECT_TRUE(ro);
    // Cleared because the true left by code 14 would otherwise satisfy the check of code 22.
    ro = false;
    arkfelt::VisTekst(22, &m, nullptr, ro);
    EXPECT_TRUE(ro);

    CTillaegFradragData kun;
    kun.kode = 2;
    kun.total = 50;
    kun.bKunTotal = false; // the box shows the mode, not the stored flag
    EXPECT_EQ(arkfelt::VisTekst(arkfelt::kKunBeloeb, nullptr, &kun, ro), "1");
    arkfelt::VisTekst(arkfelt::kLinjeAntal, nullptr, &kun, ro);
    EXPECT_TRUE(ro);
    arkfelt::VisTekst(arkfelt::kLinjeTotal, nullptr, &kun, ro);
    // The flag was true before this call, so the call must also clear it, not just set it.
    EXPECT_FALSE(ro);
    arkfelt::VisTekst(38, nullptr, &kun, ro); // SH: kode 1 and 2
    EXPECT_FALSE(ro);
    arkfelt::VisTekst(36, nullptr, &kun, ro); // pension: kode 1 only
    EXPECT_TRUE(ro);
}

TEST(ArkFelter, OwnPercentagesAndMileageRatesEachInTheirColumn)
{
    using D = CMedarbejderData;
    struct Case
    {
        int code;
        double D::*member;
        const char* listeTekst;
    };
    const Case cases[] = {
        {13, &D::egen_ferie_pct, "Skattekort: Individuel feriepengeprocent"},
        {14, &D::egen_sh_pct, "Skattekort: Individuel SH procent"},
        {15, &D::egen_inden20k, "Skattekort: Individuel kørselssats før 20.000 km"},
        {16, &D::egen_efter20k, "Skattekort: Individuel kørselssats efter 20.000 km"},
    };
    // Four different values: a column that reads or writes another's member shows it.
    CMedarbejderData m;
    m.egen_ferie_pct = 10.25;
    m.egen_sh_pct = 2.75;
    m.egen_inden20k = 3.44;
    m.egen_efter20k = 1.98;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(arkfelt::ListeTekst(c.code), c.listeTekst);
        bool ro = false;
        CBeloebFormat f;
        EXPECT_EQ(arkfelt::VisTekst(c.code, &m, nullptr, ro), f.Format(m.*c.member));
        EXPECT_FALSE(ro);
        // A fresh copy for each case keeps m as the reference: after code 13 is stored,
        // egen_ferie_pct is 7.35 and the others still hold 2.75, 3.44 and 1.98.
        CMedarbejderData gemt = m;
        arkfelt::GemVaerdi(c.code, "7,35", false, &gemt, nullptr);
        for (const Case& other : cases)
            EXPECT_DOUBLE_EQ(gemt.*other.member, other.code == c.code ? 7.35 : m.*other.member)
                << other.code;
    }
}

TEST(ArkGitter, UnlockCellMovesInAndOutOfRowZeroOnly)
{
    CArkGitter grid;
    grid.AddRow();
    grid.AddCell(10, arkfelt::kLaasOp, arkfelt::kButton);
    // The unlock cell was the only one, so row 0 remains but is empty.
    grid.RemoveUnlockCell();
    // Row 0 without columns gets no unlock cell.
    grid.InsertUnlockCell();
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    grid.AddCell(11, 18, arkfelt::kEdit);
    grid.InsertUnlockCell();
    // Inserting again must change nothing: the row keeps two cells, not three.
    grid.InsertUnlockCell();
    EXPECT_EQ(grid.Row(0).cells.size(), 2u);
    EXPECT_EQ(grid.GetCell(0, 0)->GetFieldCode(), arkfelt::kLaasOp);
    // The unlock cell goes in front and moves cell 11 from column 0 to 1, where its id still finds
    // it.
    EXPECT_EQ(grid.FindCell(11), grid.GetCell(0, 1));
    EXPECT_EQ(grid.GetCell(0, 2), nullptr);
    grid.Clear();
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetUnlockCell(), nullptr);
}

} // namespace
