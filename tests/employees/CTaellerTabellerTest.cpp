/*
 * Tests the three tables behind the counters: their definitions, their values per employee and
 * period, and the marks that stop them. Values and stop marks point to a definition through refid,
 * and both are looked up by date, so a row can apply to later periods as well. The definitions
 * read back are also passed to the counter helper, to show that a stored definition still picks
 * the right figure from a line.
 */
#include "data/MedarbejdereTestSupport.h"
#include "platform/db/Aendring.h"

#include "employees/CTaelTabel.h"
#include "employees/CTaeladmTabel.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTillaegFradragData.h"
#include "employees/TaellerVaerdi.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::kSeB;

namespace
{
class TaellerTabellerTest : public testsupport::DatabaseTest
{
protected:
    CTaelData Value(int refid, const CDateTime& slut, double ialt)
    {
        CTaelData value;
        value.refid = refid;
        value.se_nr = kSeA;
        value.cpr_nr = kCpr;
        value.slut = slut;
        value.ialt = ialt;
        return value;
    }
};
} // namespace

TEST_F(TaellerTabellerTest, DefinitionRoundTripsAndWorksWithTheCounterHelpers)
{
    CTaellevaerkTabel tabel(&m_db);
    CTaellevaerkData d;
    d.navn = "Lørdagstimer";
    d.type = 1;
    d.tfkode = 1;
    d.beting = 1;
    d.txt = "lørdag";
    d.felt = 0;
    d.plus = true;
    d.udialt = true;
    d.udialttxt = "Timer i alt";
    ASSERT_TRUE(tabel.WriteRow(d, true));
    // The first row written gets id 1. It is set by hand because Equals compares against the
    // definition as read, id included.
    d.id = 1;
    CTaellevaerkData read;
    ASSERT_TRUE(tabel.ReadById(1, read));
    EXPECT_TRUE(read.Equals(d));

    d.navn = "Søndagstimer";
    EXPECT_TRUE(tabel.Write(d, false));
    // An update of an id that does not exist must report failure, and the row with id 1 must keep
    // its content.
    d.id = 99;
    EXPECT_FALSE(tabel.WriteRow(d, false));
    ASSERT_TRUE(tabel.ReadById(1, read));
    EXPECT_EQ(read.navn, "Søndagstimer");

    // any non-zero yes/no value reads as yes
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("update Taellevaerk set udper = 1 where id = 1");
    }
    ASSERT_TRUE(tabel.ReadById(1, read));
    EXPECT_TRUE(read.udper);

    CTillaegFradragData line;
    // kode equals the definition's tfkode and the text contains "lørdag" in another case, so the
    // line counts. With felt 0 the figure taken is antal, 7.5.
    line.kode = 1;
    line.text = "Tillæg Lørdag";
    line.antal = 7.5;
    EXPECT_EQ(taeller::GetTaellerTfVaerdi(line, read), 7.5);

    EXPECT_TRUE(tabel.DeleteById(1));
    EXPECT_FALSE(tabel.ReadById(1, read));
}

TEST_F(TaellerTabellerTest, ValueForPeriodIsOwnRowEarlierRowOrNothing)
{
    CTaelTabel tabel(&m_db);
    ASSERT_TRUE(tabel.WriteRow(Value(1, CDateTime(2024, 1, 31), 10.0), true));
    ASSERT_TRUE(tabel.WriteRow(Value(1, CDateTime(2024, 3, 31), 30.0), true));
    // An old value of another counter: it must not be picked up when counter 1 has nothing for
    // December 2023.
    ASSERT_TRUE(tabel.WriteRow(Value(2, CDateTime(2023, 1, 31), 99.0), true));

    struct Case
    {
        CDateTime slut;
        int result;
        double ialt;
    };
    // Result 0 is the period's own row, 1 the nearest earlier row and 2 none at all. February has
    // no row and takes January's 10; April takes March's 30, not January's.
    const Case cases[] = {{CDateTime(2024, 3, 31), 0, 30.0},
                          {CDateTime(2024, 2, 29), 1, 10.0},
                          {CDateTime(2024, 4, 30), 1, 30.0},
                          {CDateTime(2023, 12, 31), 2, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slut.Format("%d-%m-%Y"));
        CTaelData value;
        EXPECT_EQ(tabel.FindValueForPeriod(1, kSeA, kCpr, c.slut, value), c.result);
        EXPECT_EQ(value.ialt, c.ialt);
        if (c.result == 2)
        {
            // With nothing found the caller still gets a usable new value: no id, a total of 0 and
            // the end date it asked for.
            EXPECT_EQ(value.id, -1);
            EXPECT_TRUE(value.slut == c.slut);
        }
    }

    EXPECT_TRUE(tabel.DeleteByRefid(1));
    EXPECT_EQ(testsupport::CountRows(m_db, "Tael"), 1);
}

TEST_F(TaellerTabellerTest, StopMarkStopsFromItsPeriodOn)
{
    CTaeladmTabel tabel(&m_db);
    // A counter without a mark is attached, so the table holds only the exceptions.
    EXPECT_TRUE(tabel.IsAttachedAt(1, kSeA, kCpr, CDateTime(2024, 12, 31)));
    CTaeladmData mark;
    mark.refid = 1;
    mark.se_nr = kSeA;
    mark.cpr_nr = kCpr;
    mark.ophoer = CDateTime(2024, 12, 31);
    ASSERT_TRUE(tabel.WriteRow(mark, true));

    EXPECT_TRUE(tabel.IsAttachedAt(1, kSeA, kCpr, CDateTime(2024, 11, 30)));
    // The mark applies from its own date on, that day included, and to its own counter only.
    EXPECT_FALSE(tabel.IsAttachedAt(1, kSeA, kCpr, CDateTime(2024, 12, 31)));
    EXPECT_FALSE(tabel.IsAttachedAt(1, kSeA, kCpr, CDateTime(2025, 1, 31)));
    EXPECT_TRUE(tabel.IsAttachedAt(2, kSeA, kCpr, CDateTime(2025, 1, 31)));

    EXPECT_TRUE(tabel.DeleteByRefid(1));
    EXPECT_TRUE(tabel.IsAttachedAt(1, kSeA, kCpr, CDateTime(2025, 1, 31)));
}

TEST_F(TaellerTabellerTest, ACompanySeesTheSharedCountersAndItsOwnByName)
{
    CTaellevaerkTabel tabel(&m_db);
    const struct
    {
        std::string se;
        const char* navn;
    } defs[] = {{kSeA, "Søndage"}, {"", "Alle firmaers"}, {kSeB, "Andet firma"}, {kSeA, "Aftener"}};
    // The definitions are stored in no order of name, so the sorted result must come from the
    // reading. "Andet firma" belongs to kSeB and is left out.
    for (const auto& d : defs)
    {
        CTaellevaerkData def;
        def.se_nr = d.se;
        def.navn = d.navn;
        ASSERT_TRUE(tabel.WriteRow(def, true));
    }
    // One default element is already in the list, to show that ReadForCompany appends and sorts
    // only what it reads.
    std::vector<CTaellevaerkData> found(1);
    ASSERT_TRUE(tabel.ReadForCompany(kSeA, found));
    std::vector<std::string> navne;
    for (const CTaellevaerkData& d : found)
        navne.push_back(d.navn);
    // What was in the list stays first.
    EXPECT_EQ(navne, (std::vector<std::string>{"", "Aftener", "Alle firmaers", "Søndage"}));

    testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "from Taellevaerk");
    m_messages.Expect("Tabellen Taellevaerk kunne ikke læses");
    // Emptied first, so that an empty list afterwards proves that the failed read added nothing.
    found.clear();
    EXPECT_FALSE(tabel.ReadForCompany(kSeA, found));
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(m_messages.AllShown());
}
