/*
 * Tests the dialog logic for an employee's yearly totals against a real database. Aabn reads the
 * periods, Vaerdier hands out the totals for editing, and Gem stores them; VaelgAar stores the
 * current year before it moves to another. A shown total is the sum of the year's periods plus a
 * stored correction, so an edit is saved as the difference from that sum. The later tests make a
 * read or a write fail and check that no wrong difference reaches the rows.
 */
#include "payslips/CAarstotaler.h"

#include "common/DbTest.h"
#include "common/TestSupport.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "platform/db/StepFailure.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{

using platform::CDateTime;

class Aarstotaler : public testsupport::DbTest
{
protected:
    static constexpr const char* kSe = "12345678";
    static constexpr const char* kCpr = "0101801235";

    CMedarbejderData Row(const CDateTime& slut, bool nyeste) const
    {
        CMedarbejderData m;
        m.se_nr = kSe;
        m.cpr_nr = kCpr;
        m.navn = "Jens Hansen";
        m.nyeste = nyeste;
        // An empty date has the OLE value 0 and leaves the row without a period. Otherwise the
        // period runs from the first of the month to slut.
        if (slut.GetOleDate() != 0)
        {
            m.startdato = CDateTime(slut.GetYear(), slut.GetMonth(), 1);
            m.slutdato = m.dispdato = slut;
        }
        return m;
    }

    void Store(const CMedarbejderData& m, bool add)
    {
        CMedarbejdereTabel tabel(&m_db);
        // ASSERT_TRUE leaves only this function, so after a failed save the calling test carries
        // on.
        ASSERT_TRUE(tabel.Save(m, add));
    }

    /// A closed December 2022 paying 100 and the current January 2023 paying 200.
    void StoreDecemberAndJanuary()
    {
        CMedarbejderData old = Row(CDateTime(2022, 12, 31), false);
        old.udbetaling = 100;
        Store(old, true);
        CMedarbejderData cur = Row(CDateTime(2023, 1, 31), true);
        cur.udbetaling = 200;
        Store(cur, false);
    }

    // Positions in the list that Vaerdier returns; they must follow its order.
    static constexpr std::size_t kUdbetalt = 0; // "Udbetalt løn"
    static constexpr std::size_t kUbeskattetSh = 16;
};

TEST_F(Aarstotaler, NewEmployeeFloorIsReportedNotSilent)
{
    CMedarbejderData m = Row(CDateTime(), true);
    m.udbetaling = 1500;
    Store(m, false);

    CAarstotaler t(&m_db, kCpr, kSe);
    t.Aabn();
    EXPECT_FALSE(t.HarPerioder());
    EXPECT_TRUE(t.GetAarListe().empty());
    EXPECT_DOUBLE_EQ(t.Vaerdier()[kUdbetalt], 1500);
    // The period alone pays 1500, so a total of 1000 would need a correction of -500. It is
    // refused with the lowest possible total in the message, and the correction stays 0.
    t.Vaerdier()[kUdbetalt] = 1000;
    t.Vaerdier()[kUbeskattetSh] = -200;
    m_messages.Expect("Udbetalt løn: 1.500,00");
    t.Gem();

    // A second object reads everything from the database again, so it shows what was stored and
    // not what was typed.
    CAarstotaler again(&m_db, kCpr, kSe);
    again.Aabn();
    EXPECT_DOUBLE_EQ(again.Vaerdier()[kUdbetalt], 1500);
    EXPECT_DOUBLE_EQ(again.GetRecord().udbetaling_til_dato_sidste_periode, 0);
    // Untaxed SH has no floor.
    EXPECT_DOUBLE_EQ(again.GetRecord().sh_til_dato_sidste_periode, -200);
}

TEST_F(Aarstotaler, YearsOfPeriodsNewestFirstAndCorrectionsStayWithTheirYear)
{
    StoreDecemberAndJanuary();

    CAarstotaler t(&m_db, kCpr, kSe);
    t.Aabn();
    ASSERT_EQ(t.GetAarListe(), (std::vector<int>{2023, 2022}));
    EXPECT_EQ(t.GetAar(), 2023);
    EXPECT_EQ(t.TelefonCaption(), "Værdi af fri telefon m.m.");
    // January pays 200, so 5200 is stored as a correction of 5000.
    t.Vaerdier()[kUdbetalt] = 5200;
    // Moving to 2022 stores the correction of 2023 first.
    t.VaelgAar(1);
    EXPECT_EQ(t.GetAar(), 2022);
    EXPECT_DOUBLE_EQ(t.Vaerdier()[kUdbetalt], 100);

    CMedarbejderData stored;
    CMedarbejdereTabel tabel(&m_db);
    // The current row is the January one, so this reads the correction of 2023 although 2022 is
    // now on show.
    ASSERT_TRUE(tabel.ReadCurrent(kSe, kCpr, stored));
    EXPECT_DOUBLE_EQ(stored.udbetaling_til_dato_sidste_periode, 5000);
}

TEST_F(Aarstotaler, ATotalThatCouldNotBeStoredIsSaidAndTheStoredOneShown)
{
    CMedarbejderData cur = Row(CDateTime(2023, 1, 31), true);
    cur.udbetaling = 200;
    Store(cur, false);

    CAarstotaler t(&m_db, kCpr, kSe);
    t.Aabn();
    t.Vaerdier()[kUdbetalt] = 5200;
    {
        // Updates fail only while this object lives. The block ends it before the stored row is
        // read back below.
        testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "UPDATE ");
        m_messages.Expect("Årstotalerne kunne ikke gemmes. De gemte tal vises nu.");
        t.Gem();
        // Exactly one update was tried: the failed save is not repeated.
        EXPECT_EQ(fejl.Seen(), 1);
    }
    EXPECT_TRUE(m_messages.AllShown());
    // The typed 5200 is dropped for the stored total: 200 from the period and a correction of 0.
    EXPECT_DOUBLE_EQ(t.Vaerdier()[kUdbetalt], 200);
    CMedarbejderData stored;
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSe, kCpr, stored));
    EXPECT_DOUBLE_EQ(stored.udbetaling_til_dato_sidste_periode, 0);
}

TEST_F(Aarstotaler, TotalsOfARowThatCouldNotBeReadAreNotStored)
{
    StoreDecemberAndJanuary();
    // Checks that both rows are still there, the current one (nyeste is -1) and the closed one
    // (0), each with a correction of 0.
    const auto uaendret = [&] {
        EXPECT_EQ(testsupport::CountRows(m_db, "Medarbejdere"), 2);
        for (const char* where : {"nyeste = -1", "nyeste = 0"})
            EXPECT_EQ(testsupport::CountRows(m_db, "Medarbejdere",
                                std::string(where) + " and udbetaling_til_dato_sidste_periode = 0"),
                      1)
                << where;
    };
    const std::string ikkeGemt = "Årstotalerne kan ikke gemmes, da lønperioden ikke kunne læses";

    // The employee's row when the dialog opens.
    {
        CAarstotaler t(&m_db, kCpr, kSe);
        m_messages.Expect("Tabellen Medarbejdere kunne ikke læses. Disken med databasen meldte");
        {
            // Only the reads in Aabn fail. By the time Gem is called the database answers again,
            // so it is the object that must remember the failed read and refuse.
            platform::db::CPlannedStepFailure fejl({"Medarbejdere", kCpr, SQLITE_IOERR});
            t.Aabn();
        }
        t.Vaerdier()[kUdbetalt] = 5200;
        m_messages.Expect(ikkeGemt);
        t.Gem();
        EXPECT_TRUE(m_messages.AllShown());
        uaendret();
    }

    // The row of the year chosen: what is shown is still the year before.
    CAarstotaler t(&m_db, kCpr, kSe);
    t.Aabn();
    m_messages.Expect("Tabellen Medarbejdere kunne ikke læses. Disken med databasen meldte");
    {
        platform::db::CPlannedStepFailure fejl({"brugdisp", kCpr, SQLITE_IOERR});
        t.VaelgAar(1);
        // Shows that the planned failure was really hit; otherwise the test could pass without a
        // failing read.
        EXPECT_GT(platform::db::FailedSteps(), 0);
    }
    // The change to 2022 failed while the figures on show belong to 2023. A difference worked out
    // from such a mix could land on the wrong year, so neither row may change.
    t.Vaerdier()[kUdbetalt] = 5200;
    m_messages.Expect(ikkeGemt);
    t.Gem();
    EXPECT_TRUE(m_messages.AllShown());
    uaendret();
}

} // namespace
