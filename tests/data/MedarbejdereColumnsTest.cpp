#include "data/MedarbejdereColumns.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
