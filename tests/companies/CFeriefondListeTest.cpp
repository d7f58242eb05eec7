/*
 * Checks how combo box positions and fund codes map onto each other, when an "acf" second argument
 * adds an entry at position 2 and moves the funds after it down by one.
 */
#include "companies/CFeriefondListe.h"

#include <gtest/gtest.h>

TEST(CFeriefondListe, EntriesAndCodes)
{
    const CFeriefondListe liste;
    ASSERT_EQ(liste.navne.size(), 17u);
    // Two entries come before the 17 funds, which makes 19; "acf" makes it 20, with 19 as the last
    // position.
    EXPECT_EQ(liste.ComboEntries("egen").size(), 19u);
    const auto medAcf = liste.ComboEntries("acf");
    ASSERT_EQ(medAcf.size(), 20u);
    EXPECT_EQ(medAcf[2], "ACF (UDGÅET november 2018)");
    EXPECT_EQ(medAcf[3], "3F Feriekasse");

    EXPECT_EQ(liste.PositionOf("", "egen"), 0);
    EXPECT_EQ(liste.PositionOf("33088566", "egen"), 0);
    EXPECT_EQ(liste.PositionOf("egen", "egen"), 1);
    EXPECT_EQ(liste.PositionOf("31378028", ""), 2);
    EXPECT_EQ(liste.PositionOf("31378028", "acf"), 3);
    EXPECT_EQ(liste.PositionOf("acf", "acf"), 2);
    EXPECT_EQ(liste.PositionOf("12345678", ""), -1);

    EXPECT_EQ(liste.KodeAt(0, ""), "33088566");
    EXPECT_EQ(liste.KodeAt(1, ""), "egen");
    EXPECT_EQ(liste.KodeAt(2, "acf"), "acf");
    EXPECT_EQ(liste.KodeAt(2, ""), "31378028");
    EXPECT_EQ(liste.KodeAt(19, "acf"), "29190909");
    EXPECT_EQ(liste.KodeAt(-1, ""), "");

    EXPECT_EQ(liste.GetOrdningTekst("29190909"), "Region Syddanmark");
    EXPECT_EQ(liste.GetOrdningTekst("EGEN"), "");
    EXPECT_EQ(liste.GetOrdningTekst(""), "FerieKonto");
}
