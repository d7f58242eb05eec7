#include "data/MedarbejdereColumns.h"
#include "pay/AendringsFelter.h"
#include "print/CSelvudKatalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

using medarbejdere::FieldAttribute;
using medarbejdere::FieldType;
using medarbejdere::kColumns;

TEST(MedarbejdereColumns, AllColumnsInTableOrder)
{
    ASSERT_EQ(kColumns.size(), 247u);
    const struct
    {
        std::size_t pos;
        const char* name;
        FieldType type;
        int size;
        FieldAttribute attribute;
    } checks[] = {
        {0, "cpr_nr", FieldType::Text, 10, FieldAttribute::Variable},
        {2, "nyeste", FieldType::Boolean, 1, FieldAttribute::Variable},
        {3, "ansatdato", FieldType::Date, 8, FieldAttribute::Fixed},
        {22, "afloen_periode", FieldType::Byte, 1, FieldAttribute::Fixed},
        {48, "_14dage_fradrag", FieldType::Double, 8, FieldAttribute::Fixed},
        {137, "ndagp_til_dato", FieldType::Integer, 2, FieldAttribute::Fixed},
        {163, "besked", FieldType::Memo, 0, FieldAttribute::Variable},
        {165, "glAtp", FieldType::Double, 8, FieldAttribute::Fixed},
        {166, "eukm", FieldType::Double, 8, FieldAttribute::Fixed},
        {245, "sammensat_felt1", FieldType::Text, 255, FieldAttribute::Variable},
        {246, "stBedBeloeb", FieldType::Double, 8, FieldAttribute::Fixed},
    };
    for (const auto& c : checks)
    {
        SCOPED_TRACE(c.name);
        const medarbejdere::Column& column = kColumns[c.pos];
        EXPECT_EQ(std::string(column.name), c.name);
        EXPECT_EQ(column.type, c.type);
        EXPECT_EQ(column.size, c.size);
        EXPECT_EQ(column.attribute, c.attribute);
    }
    EXPECT_EQ(std::string(kColumns[medarbejdere::kFirstLaterColumn].name), "eukm");

    std::set<std::string> names;
    for (const medarbejdere::Column& column : kColumns)
        names.insert(column.name);
    EXPECT_EQ(names.size(), kColumns.size());
}

TEST(MedarbejdereColumns, PackedColumnsAreMarked)
{
    std::set<std::string> packed;
    for (const medarbejdere::Column& column : kColumns)
        if (column.IsPacked())
            packed.insert(column.name);
    EXPECT_EQ(packed, (std::set<std::string>{"pens_bank", "kapital_bank", "amp_bank",
                          "fritlf_sundhed_beregn", "kostlogi_fribil_beregn", "fv_til_pens",
                          "sh_til_pens", "sammensat_felt1"}));
    ASSERT_TRUE(medarbejdere::FindColumn("a_skat"));
    EXPECT_EQ(medarbejdere::FindColumn("a_skat")->member,
        medarbejdere::Member(&CMedarbejderData::a_skat));
    EXPECT_FALSE(medarbejdere::FindColumn("a_skat_til_dato"));
}

// Every column says what it is in each list built from the pay record, and what it says
// holds: the lists the change list, the web export, the printout catalogue and the roll-over
// are built from. A new column that says nothing fails here.
TEST(MedarbejdereColumns, EveryColumnIsListedOrLeftOutOfEveryList)
{
    using medarbejdere::Optagelse;
    using medarbejdere::Overfoersel;
    std::set<int> aendringsPladser;
    std::set<std::string> webNavne;
    std::set<int> katalogFelter;
    for (const medarbejdere::Column& column : kColumns)
    {
        SCOPED_TRACE(column.name);
        const medarbejdere::Roller& r = column.roller;
        EXPECT_NE(r.aendring.optagelse, Optagelse::Uoplyst) << "change list";
        EXPECT_NE(r.web.optagelse, Optagelse::Uoplyst) << "web export";
        EXPECT_NE(r.katalog.optagelse, Optagelse::Uoplyst) << "printout catalogue";
        EXPECT_NE(r.overfoer.regel, Overfoersel::Uoplyst) << "roll-over";

        // A packed column's members are listed by the list; only a packed column says so.
        const bool struktur = std::holds_alternative<std::monostate>(column.member);
        EXPECT_EQ(r.aendring.optagelse == Optagelse::Pakket, struktur);
        if (r.aendring.optagelse == Optagelse::Med)
        {
            EXPECT_TRUE(r.aendring.caption != nullptr && *r.aendring.caption != '\0');
            EXPECT_TRUE(aendringsPladser.insert(r.aendring.plads).second) << "place taken";
        }
        if (r.web.optagelse == Optagelse::Med)
        {
            ASSERT_NE(r.web.navn, nullptr);
            EXPECT_TRUE(webNavne.insert(r.web.navn).second) << "element name taken";
            EXPECT_FALSE(struktur);
            if (r.web.tilDato != nullptr)
            {
                EXPECT_TRUE(std::string(r.web.navn).ends_with("_til_dato_sidste_periode"));
            }
        }
        if (r.katalog.optagelse == Optagelse::Med)
        {
            EXPECT_TRUE(r.katalog.sumFelt >= 0 || r.katalog.felt >= 0);
            for (int felt : {r.katalog.sumFelt, r.katalog.felt})
                if (felt >= 0)
                {
                    EXPECT_LT(felt, CSelvudKatalog::kFeltAntal);
                    EXPECT_TRUE(katalogFelter.insert(felt).second) << "field taken " << felt;
                }
        }
        if (r.overfoer.regel == Overfoersel::Summeres)
        {
            EXPECT_TRUE(std::holds_alternative<double CMedarbejderData::*>(column.member));
            EXPECT_NE(r.overfoer.sum, nullptr);
            EXPECT_NE(r.overfoer.beloeb, nullptr);
        }
        if (r.overfoer.regel == Overfoersel::Nulstilles)
        {
            EXPECT_FALSE(struktur);
        }
    }
    // The change list's places are its rows: the columns' and its own fill them without gap.
    const auto felter = aendringsfelter::Felter();
    ASSERT_EQ(felter.size(), CAendringsliste::FieldCaptions().size());
    for (std::size_t i = 0; i < felter.size(); ++i)
        if (felter[i].kolonne != nullptr)
            EXPECT_EQ(felter[i].kolonne->roller.aendring.plads, static_cast<int>(i));
        else
            EXPECT_NE(felter[i].laes, nullptr) << felter[i].caption;
}
