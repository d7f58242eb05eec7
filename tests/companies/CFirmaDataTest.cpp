/*
 * Pins the defaults of a new company record, which fields its comparison looks at, and how
 * GetMofoKode picks between da_kode and mo_kode.
 */
#include "companies/CFirmaData.h"

#include <gtest/gtest.h>

TEST(CFirmaData, Defaults)
{
    const CFirmaData f;
    EXPECT_EQ(f.feriepengeUdbetaler, "33088566");
    EXPECT_TRUE(f.bankansitegn);
    EXPECT_TRUE(f.pensionAfFerie);
    EXPECT_FALSE(f.feriekort || f.bankpens || f.pbs || f.pbsdata || f.ophoert
                 || f.visaltidtimer);
    EXPECT_EQ(f.bankeksport, 0);
    EXPECT_TRUE(f.navn.empty() && f.se_nr.empty() && f.cvr_nr.empty());
}

TEST(CFirmaData, IsEqualIgnoresTheColumnsTheDialogDoesNotEdit)
{
    const CFirmaData a;
    CFirmaData b;
    // All nine ignored fields differ at once, so a single one entering the comparison would turn
    // the result false.
    b.feriekundenr = "123456";
    b.underskrift = "Søren";
    b.hts_kundenr = "1";
    b.hts_ovkode = "2";
    b.bankpens = true;
    b.bankeksport = 5;
    b.bankansitegn = false;
    b.ophoert = true;
    b.eferiekort_filnavn = "x.xml";
    EXPECT_TRUE(a.IsEqual(b));

    CFirmaData c;
    c.navn = "a";
    EXPECT_FALSE(a.IsEqual(c));
    CFirmaData d;
    d.pensionAfFerie = false;
    EXPECT_FALSE(a.IsEqual(d));
    CFirmaData e;
    e.mailadr = "x";
    EXPECT_FALSE(a.IsEqual(e));
    CFirmaData g;
    g.navn = "A";
    c.navn = "a";
    EXPECT_FALSE(g.IsEqual(c)) << "texts compare case-sensitively";
}

TEST(CFirmaData, GetMofoKode)
{
    // 1201 is translated to 8103 and three codes come back unchanged; 1000 and an empty da_kode
    // fall back to mo_kode.
    const std::pair<const char*, const char*> cases[] = {
        {"1201", "8103"}, {"4701", "4701"}, {"4601", "4601"}, {"8105", "8105"},
        {"1000", "MO"},   {"", "MO"}};
    for (const auto& [da, want] : cases)
    {
        SCOPED_TRACE(da);
        CFirmaData f;
        f.da_kode = da;
        f.mo_kode = "MO";
        EXPECT_EQ(f.GetMofoKode(), want);
    }
}
