/*
 * Checks the column table kColumns of the employee record from three sides: sampled positions with
 * their database types, the lookup by name with the marking of packed columns, and the roles each
 * column declares for the lists built from it. The tests only read the table and share no state,
 * so their order does not matter. The last one also compares the declared places with the rows
 * that aendringsfelter::Felter() returns.
 */
#include "data/MedarbejdereColumns.h"
#include "pay/AendringsFelter.h"
#include "print/CSelvudKatalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

using medarbejdere::kColumns;
namespace db = platform::db;

TEST(MedarbejdereColumns, AllColumnsInTableOrder)
{
    // The size is asserted first because the loop below indexes kColumns directly; the highest
    // sampled position, 246, is the last valid one of 247.
    ASSERT_EQ(kColumns.size(), 247u);
    const struct
    {
        std::size_t pos;
        const char* name;
        short type;
        long size;
        long attribute;
    } checks[] = {
        {0, "cpr_nr", db::dbText, 10, db::dbVariableField},
        {2, "nyeste", db::dbBoolean, 1, db::dbVariableField},
        {3, "ansatdato", db::dbDate, 8, db::dbFixedField},
        {22, "afloen_periode", db::dbByte, 1, db::dbFixedField},
        {48, "_14dage_fradrag", db::dbDouble, 8, db::dbFixedField},
        {137, "ndagp_til_dato", db::dbInteger, 2, db::dbFixedField},
        {163, "besked", db::dbMemo, 0, db::dbVariableField},
        {165, "glAtp", db::dbDouble, 8, db::dbFixedField},
        {166, "eukm", db::dbDouble, 8, db::dbFixedField},
        {245, "sammensat_felt1", db::dbText, 255, db::dbVariableField},
        {246, "stBedBeloeb", db::dbDouble, 8, db::dbFixedField},
    };
    for (const auto& c : checks)
    {
        SCOPED_TRACE(c.name);
        const tabelkolonner::Kolonne<CMedarbejderData>& column = kColumns[c.pos];
        EXPECT_EQ(std::string(column.field.name), c.name);
        EXPECT_EQ(column.field.type, c.type);
        EXPECT_EQ(column.field.size, c.size);
        EXPECT_EQ(column.field.attributes, c.attribute);
    }
    // The constant must point at the same column as position 166 in the samples, so glAtp at 165
    // is the last column before it.
    EXPECT_EQ(std::string(kColumns[medarbejdere::kFirstLaterColumn].field.name), "eukm");

    std::set<std::string> names;
    for (const tabelkolonner::Kolonne<CMedarbejderData>& column : kColumns)
        names.insert(column.field.name);
    // A set keeps equal names once, so one duplicate would give 246 names against 247 columns.
    // Names that differ only in case count as different.
    EXPECT_EQ(names.size(), kColumns.size());
}

TEST(MedarbejdereColumns, PackedColumnsAreMarked)
{
    std::set<std::string> packed;
    for (const tabelkolonner::Kolonne<CMedarbejderData>& column : kColumns)
        if (medarbejdere::IsPacked(column))
            packed.insert(column.field.name);
    // Comparing whole sets fails both when a listed column stops being packed and when a column
    // outside the list becomes packed.
    EXPECT_EQ(packed, (std::set<std::string>{"pens_bank", "kapital_bank", "amp_bank",
                          "fritlf_sundhed_beregn", "kostlogi_fribil_beregn", "fv_til_pens",
                          "sh_til_pens", "sammensat_felt1"}));
    ASSERT_TRUE(medarbejdere::FindColumn("a_skat"));
    // Equality here needs the same kind of member and the same member pointer, so a column bound
    // to a neighbouring double fails too.
    EXPECT_EQ(medarbejdere::FindColumn("a_skat")->member,
        tabelkolonner::Member<CMedarbejderData>(&CMedarbejderData::a_skat));
    // The record has a member of this name, but the lookup must find no column for it.
    EXPECT_FALSE(medarbejdere::FindColumn("a_skat_til_dato"));
}

// Every column says what it is in each list built from the pay record, and what it says
// holds: the lists the change list, the web export, the printout catalogue and the roll-over
// are built from. A new column that says nothing fails here.
TEST(MedarbejdereColumns, EveryColumnIsListedOrLeftOutOfEveryList)
{
    using tabelkolonner::Optagelse;
    using tabelkolonner::Overfoersel;
    // These sets live across the whole loop, so a place, name or field number used by two
    // different columns is caught at the second one.
    std::set<int> aendringsPladser;
    std::set<std::string> webNavne;
    std::set<int> katalogFelter;
    for (const tabelkolonner::Kolonne<CMedarbejderData>& column : kColumns)
    {
        SCOPED_TRACE(column.field.name);
        const tabelkolonner::Roller<CMedarbejderData>& r = column.roller;
        EXPECT_NE(r.aendring.optagelse, Optagelse::Uoplyst) << "change list";
        EXPECT_NE(r.web.optagelse, Optagelse::Uoplyst) << "web export";
        EXPECT_NE(r.katalog.optagelse, Optagelse::Uoplyst) << "printout catalogue";
        EXPECT_NE(r.overfoer.regel, Overfoersel::Uoplyst) << "roll-over";

        // A packed column's members are listed by the list; only a packed column says so.
        const bool struktur = std::holds_alternative<std::monostate>(column.member);
        // Comparing the two truth values checks both directions: a column without a member of its
        // own must say Pakket, and a column with one must not.
        EXPECT_EQ(r.aendring.optagelse == Optagelse::Pakket, struktur);
        if (r.aendring.optagelse == Optagelse::Med)
        {
            // The null test comes first, so the first character is only read when there is a
            // caption.
            EXPECT_TRUE(r.aendring.caption != nullptr && *r.aendring.caption != '\0');
            EXPECT_TRUE(aendringsPladser.insert(r.aendring.plads).second) << "place taken";
        }
        if (r.web.optagelse == Optagelse::Med)
        {
            // This asserts because a null name cannot go into the strings below; a failure ends
            // the whole test, so later columns are not checked in that run.
            ASSERT_NE(r.web.navn, nullptr);
            EXPECT_TRUE(webNavne.insert(r.web.navn).second) << "element name taken";
            EXPECT_FALSE(struktur);
            // The check goes one way only: a column with tilDato needs the ending, but a name with
            // that ending and no tilDato passes.
            if (r.web.tilDato != nullptr)
            {
                EXPECT_TRUE(std::string(r.web.navn).ends_with("_til_dato_sidste_periode"));
            }
        }
        if (r.katalog.optagelse == Optagelse::Med)
        {
            // A negative number means that the field is not used; a listed column needs at least
            // one of the two.
            EXPECT_TRUE(r.katalog.sumFelt >= 0 || r.katalog.felt >= 0);
            // Both numbers go into the same set, so a column's sum field may not equal its own
            // plain field or one of another column.
            for (int felt : {r.katalog.sumFelt, r.katalog.felt})
                if (felt >= 0)
                {
                    EXPECT_LT(felt, CSelvudKatalog::kFeltAntal);
                    EXPECT_TRUE(katalogFelter.insert(felt).second) << "field taken " << felt;
                }
        }
        if (r.overfoer.regel == Overfoersel::Summeres)
        {
            // Summing works on a double member only, and needs to know both where the sum is and
            // which amount goes into it.
            EXPECT_TRUE(std::holds_alternative<double CMedarbejderData::*>(column.member));
            EXPECT_NE(r.overfoer.sum, nullptr);
            EXPECT_NE(r.overfoer.beloeb, nullptr);
        }
        if (r.overfoer.regel == Overfoersel::Nulstilles)
        {
            // A packed column has no single member that could be reset.
            EXPECT_FALSE(struktur);
        }
    }
    // The change list's places are its rows: the columns' and its own fill them without gap.
    const auto felter = aendringsfelter::Felter();
    // Equal sizes are required before the rows are compared. In the loop, a row made from a column
    // must sit at that column's declared place, for instance row 5 at place 5; a row without a
    // column must bring its own reader.
    ASSERT_EQ(felter.size(), CAendringsliste::FieldCaptions().size());
    for (std::size_t i = 0; i < felter.size(); ++i)
        if (felter[i].kolonne != nullptr)
            EXPECT_EQ(felter[i].kolonne->roller.aendring.plads, static_cast<int>(i));
        else
            EXPECT_NE(felter[i].laes, nullptr) << felter[i].caption;
}
