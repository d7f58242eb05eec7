/*
 * Pins the contents of the country list that a default-built CLandeListe holds: its size, sample
 * entries at both ends and in the middle, distinct codes, and the lookup from code to index.
 */
#include "data/CLandeListe.h"

#include <gtest/gtest.h>
#include <set>

TEST(CLandeListe, FixedOrderAndCodes)
{
    const CLandeListe lande;
    ASSERT_EQ(lande.GetCount(), 250);
    EXPECT_EQ(lande.GetLand(0).GetKode(), "AF");
    EXPECT_EQ(lande.GetLand(0).GetNavn(), "AFGHANISTAN");
    EXPECT_EQ(lande.GetLand(49).GetNavn(), "DANMARK");
    EXPECT_EQ(lande.GetLand(49).GetKode(), "DK");
    EXPECT_EQ(lande.GetLand(249).GetNavn(), "Ålands Øerne");
    EXPECT_EQ(lande.GetLand(249).GetKode(), "AX");

    // A set drops duplicates, so it reaches 250 only if no two countries share a code.
    std::set<std::string> codes;
    for (int i = 0; i < lande.GetCount(); ++i)
        codes.insert(lande.GetLand(i).GetKode());
    EXPECT_EQ(codes.size(), 250u);
}

TEST(CLandeListe, FindByCode)
{
    const CLandeListe lande;
    struct Case
    {
        const char* kode;
        const char* navn;
    };
    const Case found[] = {
        {"SH", "ST. HELENA"},           {"XK", "KOSOVO"},
        {"GB", "ENGLAND/NORDIRLAND"},   {"DO", "DOMINICADO DOMINIKANSKE REP., DEN"},
        {"SX", "ST. MARTIN HOLLANDSK"}, {"UM", "USA'S BESID. I STILLEHAVET"}};
    for (const auto& c : found)
    {
        SCOPED_TRACE(c.kode);
        const int i = lande.FindKode(c.kode);
        // Stops here on -1, before it is used as an index.
        ASSERT_GE(i, 0);
        EXPECT_EQ(lande.GetLand(i).GetNavn(), c.navn);
    }
    // The match is exact: "dk" misses although "DK" is entry 49.
    for (const char* missing : {"", "dk", "DNK", "ZZ"})
        EXPECT_EQ(lande.FindKode(missing), -1) << missing;
}
