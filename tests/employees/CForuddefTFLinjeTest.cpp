// The predefined-line dialog's line with two workstations on one file: the line and its look
// are read in one step, and each store gives back the line as stored with its new look.
#include "app/Aendringer.h"

#include "employees/CForuddefTFLinje.h"
#include "employees/CTfStockTabel.h"

#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

#include <string>

using aendringer::CToStationer;

namespace
{

const std::string kSe = "11111111";

// The company with one predefined line, "B"/"Bonus"; its id.
int FirmaMedLinje(CToStationer& to)
{
    const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
    aendringer::Firma(to, kSe, "Smeden");
    CTfStockData linie;
    linie.se_nr = kSe;
    linie.key = "B";
    linie.text = "Bonus";
    linie.kode = 1;
    return CTfStockTabel(&to.A()).Insert(linie);
}

std::string Linje(CToStationer& to)
{
    return aendringer::Vaerdi(to.A(), "select key || '/' || text from TF_Stock");
}

} // namespace

// The generic case for a screen that stores more than once: store, another workstation
// changes a field the user did not touch (before or after the first store), store again:
// the other's value is kept, and the dialog shows it.
TEST(ForuddefTFLinje, AStoreAgainKeepsWhatAnotherStoredInAnotherField)
{
    for (const bool foerFoersteGem : {true, false})
    {
        SCOPED_TRACE(foerFoersteGem ? "before the first store" : "after the first store");
        CToStationer to;
        const int id = FirmaMedLinje(to);
        ASSERT_GT(id, 0);
        CTfStockTabel tabel(&to.A());
        CForuddefTFLinje linje(tabel);
        ASSERT_TRUE(linje.Laes(id));

        CTfStockData rettet = linje.Vist();
        rettet.text = "Tantieme";
        if (foerFoersteGem)
            aendringer::Koer(to.B(), "update TF_Stock set key = 'K'");
        ASSERT_EQ(linje.Gem(rettet), Raekkeudfald::Gjort) << to.Beskeder().Alle();
        if (!foerFoersteGem)
            aendringer::Koer(to.B(), "update TF_Stock set key = 'K'");
        EXPECT_EQ(linje.Vist().text, "Tantieme");
        // The line as stored: the other's key, read with the store's look, when it was there.
        EXPECT_EQ(linje.Vist().key, foerFoersteGem ? "K" : "B");

        rettet = linje.Vist();
        rettet.text = "Tantieme 2";
        EXPECT_EQ(linje.Gem(rettet), Raekkeudfald::Gjort) << to.Beskeder().Alle();
        EXPECT_EQ(Linje(to), "K/Tantieme 2");
        EXPECT_EQ(linje.Vist().key, "K");
        EXPECT_TRUE(to.Beskeder().Vist().empty()) << to.Beskeder().Alle();
    }
}

// A field both changed is refused with both values; the dialog then shows the line as stored
// with the look it was read under, so that the user's next store is not refused again.
TEST(ForuddefTFLinje, ARefusedStoreShowsTheLineAsStoredAndTheNextStoreGoesThrough)
{
    CToStationer to;
    const int id = FirmaMedLinje(to);
    CTfStockTabel tabel(&to.A());
    CForuddefTFLinje linje(tabel);
    ASSERT_TRUE(linje.Laes(id));
    CTfStockData rettet = linje.Vist();
    rettet.text = "Tantieme";
    aendringer::Koer(to.B(), "update TF_Stock set text = 'Fra B'");
    EXPECT_EQ(linje.Gem(rettet), Raekkeudfald::Fejlet);
    EXPECT_TRUE(aendringer::Viser(to.Beskeder().Nye(), "ændret fra en anden arbejdsstation"))
        << to.Beskeder().Alle();
    EXPECT_EQ(linje.Vist().text, "Fra B");
    EXPECT_EQ(Linje(to), "B/Fra B");

    rettet = linje.Vist();
    rettet.text = "Tantieme";
    EXPECT_EQ(linje.Gem(rettet), Raekkeudfald::Gjort) << to.Beskeder().Alle();
    EXPECT_EQ(Linje(to), "B/Tantieme");
}

// "Slet" after a store runs under the look the store gave back: what another workstation
// stored before that store, and which the dialog has shown since, does not refuse it; a
// change after the look does, with the line kept.
TEST(ForuddefTFLinje, DeleteAfterAStoreJudgesTheLineByTheLookOfTheStore)
{
    for (const bool efterGem : {false, true})
    {
        SCOPED_TRACE(efterGem ? "changed after the store" : "changed before the store");
        CToStationer to;
        const int id = FirmaMedLinje(to);
        CTfStockTabel tabel(&to.A());
        CForuddefTFLinje linje(tabel);
        ASSERT_TRUE(linje.Laes(id));
        CTfStockData rettet = linje.Vist();
        rettet.text = "Tantieme";
        if (!efterGem)
            aendringer::Koer(to.B(), "update TF_Stock set key = 'K'");
        ASSERT_EQ(linje.Gem(rettet), Raekkeudfald::Gjort) << to.Beskeder().Alle();
        if (efterGem)
            aendringer::Koer(to.B(), "update TF_Stock set key = 'K'");
        to.Beskeder().Nye();
        EXPECT_EQ(linje.Slet(), efterGem ? Raekkeudfald::Fejlet : Raekkeudfald::Gjort);
        EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from TF_Stock"),
                  efterGem ? "1" : "0");
        EXPECT_EQ(aendringer::Viser(to.Beskeder().Nye(), "anden arbejdsstation"), efterGem)
            << to.Beskeder().Alle();
        EXPECT_EQ(linje.Valgt(), efterGem);
    }
}
