/*
 * Edits a list of export formats through a helper that works directly on the vector it is given,
 * so the test can read each change back from that vector. It covers numbering and deletion of
 * formats, then resizing and setting the fields of one.
 */
#include "bookkeeping/CBogfEksportFormatListe.h"

#include <gtest/gtest.h>

namespace
{

TEST(BogfEksportFormatListe, FormatsAndFields)
{
    std::vector<CBogfEksportSettings> formats;
    CBogfEksportFormatListe liste(formats);
    EXPECT_EQ(liste.NewFormat(), 0);
    EXPECT_EQ(liste.NewFormat(), 1);
    EXPECT_EQ(formats[1].iFormatNr, 2);
    EXPECT_EQ(formats[1].sFormatNavn, "Nyt eksportformat");
    // The first free number is taken again.
    EXPECT_EQ(liste.DeleteFormat(0), 0);
    EXPECT_EQ(formats[liste.NewFormat()].iFormatNr, 1);
    // Format 2 moved to index 0 when the one before it was deleted; numbers stay, positions don't.
    EXPECT_EQ(liste.FindFormat(2), 0);

    CBogfEksportSettings& f = formats[0];
    EXPECT_TRUE(CBogfEksportFormatListe::SetFieldCount(f, 5));
    // False means nothing changed: the count is already 5, and -1 is refused.
    EXPECT_FALSE(CBogfEksportFormatListe::SetFieldCount(f, 5));
    EXPECT_FALSE(CBogfEksportFormatListe::SetFieldCount(f, -1));
    CBogfEksportFormatListe::SetFieldValue(*f.felter[3], "Konto");
    // Shrinking to 3 drops the field holding "Konto", so growing again gives an empty one.
    EXPECT_TRUE(CBogfEksportFormatListe::SetFieldCount(f, 3));
    EXPECT_TRUE(CBogfEksportFormatListe::SetFieldCount(f, 6));
    EXPECT_EQ(f.felter.size(), 6u);
    EXPECT_EQ(CBogfEksportFormatListe::FieldLabel(*f.felter[3], 4), "4 Ingen værdi");
    EXPECT_EQ(f.felter[5]->iOmslut, 1);

    // A value name in other letters' case is the value; a date field gets a format.
    CBogfEksportFormatListe::SetFieldValue(*f.felter[0], "<dato>");
    EXPECT_EQ(f.felter[0]->iVaerdi, 2);
    EXPECT_EQ(f.felter[0]->sDatoFormat, "%d%m%y");
    EXPECT_EQ(CBogfEksportFormatListe::FieldLabel(*f.felter[0], 1), "1 <Dato>");
    CBogfEksportFormatListe::SetFieldValue(*f.felter[1], "Løn");
    EXPECT_EQ(f.felter[1]->iVaerdi, -1);
    EXPECT_EQ(CBogfEksportFormatListe::FieldLabel(*f.felter[1], 2), "2 Løn");

    EXPECT_EQ(liste.DeleteFormat(0), 0);
    // The list is empty now, so index 0 is out of range.
    EXPECT_EQ(liste.DeleteFormat(0), -1);
    EXPECT_TRUE(formats.empty());
}

} // namespace
