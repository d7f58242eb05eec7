/*
 * Checks the column catalogue's texts and figures and the SQL that selects its rows, comparing
 * results as whole strings and without running a query. Captions, headings, filters and cell
 * values are looked up by column or filter number, and a cell is made from two records, a last row
 * and a sum record, which the tests fill by hand. The selection tests fill a SelvudPeriode or
 * SelvudValg and compare the clause together with the parameters bound for it, because the
 * question marks are matched to values by position.
 */
#include "print/CSelvudKatalog.h"

#include "data/CFirmaSettings.h"
#include "print/SelvudValg.h"

#include <gtest/gtest.h>
#include <set>

namespace
{

using platform::CDateTime;

// The set drops duplicates, so its size shows that no two columns share a caption. The loop
// demands a heading for each number below kFeltAntal while number 134 has none, which pins the
// count to exactly 134.
TEST(SelvudKatalogTest, CaptionsAreDistinctAndHeadingsFallBackToTheCaption)
{
    std::set<std::string> captions;
    for (int i = 0; i < CSelvudKatalog::kFeltAntal; ++i)
    {
        captions.insert(CSelvudKatalog::GetCaption(i));
        EXPECT_FALSE(CSelvudKatalog::GetColumnHeading(i).empty()) << i;
    }
    EXPECT_EQ(captions.size(), 134U);
    EXPECT_EQ(CSelvudKatalog::GetColumnHeading(1), "medarb.nr");
    EXPECT_EQ(CSelvudKatalog::GetColumnHeading(79), "A-skat af feriepenge");
    EXPECT_EQ(CSelvudKatalog::GetColumnHeading(123), "træk%");
    EXPECT_EQ(CSelvudKatalog::GetColumnHeading(134), "");
    EXPECT_EQ(CSelvudKatalog::GetCaption(-1), "");
    EXPECT_EQ(CSelvudKatalog::GetFilterText(32), "Alle med udbetalt løn");
}

// Mapping is exact about case while the search is not: "kapitalpension" is an older caption,
// "Kapitalpension" comes back unchanged. The search must also fold Danish letters, as "SÆRLIG
// INDKOMST" shows, and gives -1 when nothing matches.
TEST(SelvudKatalogTest, OlderCaptionsMapToThePresentOnesAndLookupIgnoresCase)
{
    EXPECT_EQ(CSelvudKatalog::FindCaption(CSelvudKatalog::MapOldCaption("sum af multimedie")), 51);
    EXPECT_EQ(CSelvudKatalog::FindCaption(CSelvudKatalog::MapOldCaption("kapitalpension")), 109);
    EXPECT_EQ(CSelvudKatalog::MapOldCaption("Kapitalpension"), "Kapitalpension");
    EXPECT_EQ(CSelvudKatalog::FindCaption("SUM AF ATP"), 36);
    EXPECT_EQ(CSelvudKatalog::FindCaption("SÆRLIG INDKOMST"), 121);
    EXPECT_EQ(CSelvudKatalog::FindCaption("findes ikke"), -1);
}

TEST(SelvudKatalogTest, ValuesComeFromTheLastRowOrTheSumRecord)
{
    CFirmaSettings firma("12345678");
    firma.afdelinger.push_back(std::make_unique<CAfdSettings>(4, "Lager"));
    CSelvudKatalog katalog;
    katalog.SetFirma("Firma A/S", &firma);
    katalog.SetRowCount(3);

    CMedarbejderData last;
    last.cpr_nr = "0102031234";
    last.se_nr = "12345678";
    last.afloen_periode = 2;
    last.afloen_form = 7;
    last.afdeling = 4;
    last.ansatdato = CDateTime(2004, 10, 1);
    last.a_indkomst = 1000;
    last.feriepenge = 234.5;
    last.mpsyg = 34.5;
    last.kapitalpension = 99;
    CMedarbejderData sum;
    sum.startdato = CDateTime(2024, 1, 1);
    sum.slutdato = CDateTime(2024, 3, 31);
    sum.kapitalpension = 1234567.891;

    // Columns 54 and 109 show the same member from different records: 54 takes the sum's
    // 1234567.891, 109 the last row's 99. Column 77 is computed from the last row, 1000 + 234.5 -
    // 34.5 = 1200. The row count of 3 comes from SetRowCount, and a number outside the catalogue,
    // 200, gives an empty text.
    const std::pair<int, const char*> cases[] = {
        {0, "01.02.03"},  {3, "12 34 56 78"},   {4, "Firma A/S"},   {5, "3"},
        {6, "1/1-24"},    {7, "31/3-24"},       {8, "1/10-04"},     {9, "--------"},
        {13, "Lager"},    {19, "uge"},          {20, ""},           {54, "1.234.567,89"},
        {109, "99,00"},   {77, "1.200,00"},     {21, "0,00"},       {200, ""},
    };
    for (const auto& [felt, want] : cases)
    {
        SCOPED_TRACE(felt);
        EXPECT_EQ(katalog.GetColumnValue(felt, last, sum), want);
    }
    // Five digits are too few to be split into a birth date, so the text is shown as it stands.
    last.cpr_nr = "12345";
    EXPECT_EQ(katalog.GetColumnValue(0, last, sum), "12345");
}

TEST(SelvudKatalogTest, FoldingSumsCompositesAndKeepsTheOuterDates)
{
    CMedarbejderData sum;
    CMedarbejderData row;
    row.startdato = CDateTime(2024, 2, 1);
    row.slutdato = CDateTime(2024, 2, 29);
    // Composite amounts are folded for each row: ambi takes 10 + 1 = 11, so two rows give 22, and
    // the first of the two sh amounts takes 5 + 7 = 12, giving 24. Days times rate is rounded per
    // row: 1.5 * 333.333 = 499.9995 becomes 500, so the sum is 1000 and not 999.999.
    row.ambi = 10;
    row.bogf_ambi_ferie = 1;
    row.sh_beskat_til_udbetaling = 5;
    row.sh_ubeskat_til_udbetaling = 7;
    row.feriefridageAfholdDage = 1.5;
    row.feriefridageAfholdSats = 333.333;
    row.udbetaling = 100;
    // The February row is folded first and the January row second, so the start date must move
    // back while the end date stays.
    for (int i = 0; i < 2; ++i)
    {
        CSelvudKatalog::AddToSums(row, sum);
        CSelvudKatalog::UpdateSumDates(row, sum);
        row.startdato = CDateTime(2024, 1, 1);
        row.slutdato = CDateTime(2024, 1, 31);
    }
    EXPECT_DOUBLE_EQ(sum.ambi, 22);
    EXPECT_DOUBLE_EQ(sum.sh_beskat_til_udbetaling, 24);
    EXPECT_DOUBLE_EQ(sum.feriefridageAfholdSats, 1000.0);
    EXPECT_DOUBLE_EQ(sum.udbetaling, 200);
    EXPECT_EQ(sum.startdato, CDateTime(2024, 1, 1));
    EXPECT_EQ(sum.slutdato, CDateTime(2024, 2, 29));
}

TEST(SelvudKatalogTest, FiltersTestTheirAmounts)
{
    CMedarbejderData row;
    EXPECT_TRUE(CSelvudKatalog::PassesFilter(0, row));
    EXPECT_FALSE(CSelvudKatalog::PassesFilter(28, row));
    EXPECT_FALSE(CSelvudKatalog::PassesFilter(13, row));
    // Filters 28 and 13 refuse the empty record and accept it once these two members are set;
    // filter 1 looks at neither.
    row.sh_ubeskat_til_udbetaling = 1;
    row.mailadr = "a@b.dk";
    EXPECT_TRUE(CSelvudKatalog::PassesFilter(28, row));
    EXPECT_TRUE(CSelvudKatalog::PassesFilter(13, row));
    EXPECT_FALSE(CSelvudKatalog::PassesFilter(1, row));
}

TEST(SelvudValgTest, PeriodClausesBindTheirLimits)
{
    SelvudPeriode p;
    p.basis = 1;
    p.art = 2;
    // Months count from 0, so 11 is December, and the upper limit must roll over into January of
    // the next year.
    p.maaned = 11;
    p.maanedAar = "2024";
    platform::db::Params params;
    EXPECT_EQ(selvud::BuildPeriodClause(p, params), "(slutdato >= ? and slutdato < ?)");
    ASSERT_EQ(params.size(), 2U);
    EXPECT_EQ(params[0].AsDate(), CDateTime(2024, 12, 1));
    EXPECT_EQ(params[1].AsDate(), CDateTime(2025, 1, 1));
    EXPECT_EQ(selvud::GetPeriodText(p), "Slutdatoer i december 2024");

    // A free range has inclusive limits, so the time of day has to go: 13:05 on 31 March is bound
    // as plain 31 March. The range is bound twice, once for each value of brugdisp, hence four
    // parameters.
    p.basis = 0;
    p.art = 1;
    p.fra = CDateTime(2024, 3, 1, 13, 5, 0);
    p.til = CDateTime(2024, 3, 31, 13, 5, 0);
    params.clear();
    EXPECT_EQ(selvud::BuildPeriodClause(p, params),
              "((brugdisp = 0 and (startdato >= ? and startdato <= ?)) or "
              "(brugdisp = -1 and (dispdato >= ? and dispdato <= ?)))");
    ASSERT_EQ(params.size(), 4U);
    EXPECT_EQ(params[3].AsDate(), CDateTime(2024, 3, 31));
    EXPECT_EQ(selvud::GetPeriodText(p), "1/3-24 - 31/3-24");

    p.basis = 2;
    p.art = 3;
    // Without a year the clause is false for each row and binds nothing, so an incomplete choice
    // selects no rows instead of the whole table.
    p.aar = "";
    params.clear();
    EXPECT_EQ(selvud::BuildPeriodClause(p, params), "(1 = 0)");
    EXPECT_TRUE(params.empty());
    p.aar = "2023";
    EXPECT_EQ(selvud::GetPeriodText(p), "Dispositionsdatoer i 2023");
}

TEST(SelvudValgTest, DepartmentsFollowThePeriodDirectly)
{
    SelvudValg valg;
    valg.seNr = "12345678";
    valg.periode.basis = 1;
    valg.periode.art = 3;
    valg.periode.aar = "2024";
    valg.afdelinger = {1, 2};
    platform::db::Params params;
    EXPECT_EQ(selvud::BuildStatement(valg, params),
              "select * from Medarbejdere where se_nr = ? and (slutdato >= ? and slutdato < ?)"
              "and (afdeling = ? or afdeling = ?) order by cpr_nr, slutdato");
    // One parameter for se_nr, two period limits and two departments. A single department needs no
    // brackets, and an empty list gives no clause.
    EXPECT_EQ(params.size(), 5U);
    params.clear();
    EXPECT_EQ(selvud::BuildAfdelingClause({3}, params), "afdeling = ?");
    EXPECT_EQ(selvud::BuildAfdelingClause({}, params), "");
}

} // namespace
