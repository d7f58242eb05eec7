/*
 * Runs the statements built by CUdvaelgelse against three saved pay periods and counts the rows
 * they select. The constructor saves the rows before each test, and their dates are chosen so that
 * the end date and the disposition date fall in different months for one of them. BuildQuery
 * returns the SQL and fills the parameters, which are then opened together through
 * CMedarbejdereTabel. The date lists offered for a choice are read from the same rows.
 */
#include "employees/CUdvaelgelse.h"

#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kSeA;

namespace
{

class UdvaelgelseTest : public testsupport::DatabaseTest
{
protected:
    UdvaelgelseTest()
    {
        // Advance-paid January (afd. 3), arrears-paid January paid 5 February (afd. 7), and
        // a current advance-paid period ending 5 February (afd. 7).
        Raekke("0101010001", CDateTime(2024, 1, 1), CDateTime(2024, 1, 31),
               CDateTime(2024, 1, 31), false, 3, false);
        Raekke("0101010002", CDateTime(2024, 1, 1), CDateTime(2024, 1, 31), CDateTime(2024, 2, 5),
               true, 7, false);
        Raekke("0101010003", CDateTime(2024, 1, 6), CDateTime(2024, 2, 5), CDateTime(2024, 2, 5),
               false, 7, true);
    }
    // A function returning void, because ASSERT_TRUE returns from the function it stands in and
    // cannot be used directly in a constructor.
    void Raekke(const std::string& cpr, const CDateTime& start, const CDateTime& slut,
                const CDateTime& disp, bool brugdisp, int afdeling, bool nyeste)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, cpr, nyeste);
        m.startdato = start;
        m.slutdato = slut;
        m.dispdato = disp;
        m.brugdisp = brugdisp;
        m.afdeling = afdeling;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    }
    // Counts by walking the recordset to its end. The parameters filled by BuildQuery must go
    // along with the statement they were made for, and the table is closed again before the count
    // is returned.
    long Antal(const CUdvaelgelse& u)
    {
        platform::db::Params params;
        const std::string sql = u.BuildQuery("Medarbejdere", kSeA, params);
        EXPECT_FALSE(sql.empty());
        CMedarbejdereTabel tabel(&m_db);
        EXPECT_EQ(tabel.OpenSql(sql, params), 1);
        long n = 0;
        for (CTabelRecordset& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
            ++n;
        tabel.Close();
        return n;
    }
};

TEST_F(UdvaelgelseTest, StatementsSelectTheRunsOfEachKind)
{
    struct Case
    {
        const char* name;
        int kind, dateColumn;
        std::vector<CDateTime> dates;
        std::vector<int> afdelinger;
        long want;
    };
    // By disposition date January has only the first row, as the other two have 5 February; by end
    // date it has two. With dateColumn 0 the date 5 February finds the arrears-paid row by its
    // disposition date and the current row as well. An unknown kind selects everything, like
    // kAlle.
    const Case cases[] = {
        {"alle", CUdvaelgelse::kAlle, 2, {}, {}, 3},
        {"maaned disp", CUdvaelgelse::kMaaned, 2, {}, {}, 1},
        {"maaned slut", CUdvaelgelse::kMaaned, 1, {}, {}, 2},
        {"maaned efter afloening", CUdvaelgelse::kMaaned, 0, {}, {}, 2},
        {"interval", CUdvaelgelse::kInterval, 2, {}, {}, 3},
        {"datoer slut", CUdvaelgelse::kDatoer, 1, {{2024, 1, 31}, {2024, 2, 5}}, {}, 3},
        {"datoer efter afloening", CUdvaelgelse::kDatoer, 0, {{2024, 2, 5}}, {}, 2},
        {"afdeling", CUdvaelgelse::kAlle, 2, {}, {3}, 1},
        {"ukendt art", 9, 2, {}, {}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CUdvaelgelse u;
        // Month, interval and dates are all filled in for each case, so the count also shows that
        // only the part belonging to the kind is used.
        u.kind = c.kind;
        u.dateColumn = c.dateColumn;
        u.month = 1;
        u.year = 2024;
        u.fromDate = CDateTime(2024, 1, 20);
        u.toDate = CDateTime(2024, 2, 10);
        u.dates = c.dates;
        u.useDepartments = !c.afdelinger.empty();
        u.departments = c.afdelinger;
        EXPECT_EQ(Antal(u), c.want);
    }

    // Choosing by dates with no dates gives an empty statement rather than one selecting all rows.
    // A caller must check for it before opening anything.
    CUdvaelgelse ingen;
    ingen.kind = CUdvaelgelse::kDatoer;
    platform::db::Params params;
    EXPECT_EQ(ingen.BuildQuery("Medarbejdere", kSeA, params), "");
    EXPECT_EQ(ingen.GetYear(), -1);
    // Departments on with none chosen add no condition.
    CUdvaelgelse tom;
    tom.kind = CUdvaelgelse::kAlle;
    tom.useDepartments = true;
    EXPECT_EQ(tom.BuildQuery("Medarbejdere", kSeA, params), "select * from Medarbejdere where se_nr = ?");
}

TEST_F(UdvaelgelseTest, DateListsHoldEachPayDateOnce)
{
    CMedarbejdereTabel tabel(&m_db);
    // Joins the dates in the order received, so both a repeated date and a wrong order change the
    // text.
    const auto vis = [](const std::vector<CDateTime>& datoer) {
        std::string tekst;
        for (const CDateTime& d : datoer)
            tekst += d.Format("%d/%m ");
        return tekst;
    };
    // 5 February is both an advance-paid end date and an arrears-paid disposition date.
    EXPECT_EQ(vis(CUdvaelgelse::LoadDates(tabel, kSeA, 0, false)), "05/02 31/01 ");
    EXPECT_EQ(vis(CUdvaelgelse::LoadDates(tabel, kSeA, 2, false)), "05/02 31/01 ");
    // Only 5 February is left when the last argument is true: it is the end date of the one row
    // saved with nyeste set.
    EXPECT_EQ(vis(CUdvaelgelse::LoadDates(tabel, kSeA, 1, true)), "05/02 ");
}

} // namespace
