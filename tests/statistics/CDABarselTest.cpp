/*
 * Checks the quarterly DA-Barsel report: which employees and amounts belong to a quarter, how
 * schemes are stored, and what the file and the printout contain. The usual path is Row to store
 * pay rows, LoadCompanies, Quarter to choose the period, and then Rows, SetOrdning, FileText,
 * WriteFile or Udskriv. Amounts come from the rows of the chosen quarter, while the scheme comes
 * from the employee's current row, which often lies in a later period. The fixture stops the
 * clock, so file stamps and print dates are known beforehand. The last test calls the rate
 * calculation directly and needs no database.
 */
#include "statistics/CDABarsel.h"

#include "data/CSettings.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "print/CRecordingDevice.h"
#include "print/CUdskrift.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/db/Aendring.h"

#include <filesystem>
#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kSeA;
using testsupport::kSeB;

namespace
{

// Just two of the monthly rates are set here, so the paid rows in these tests have 160 or 20
// hours, which hit index 0 and index 3. A test that needs another rate changes m_settings before
// it makes its CDABarsel.
class DABarselTest : public testsupport::DatabaseTest
{
protected:
    DABarselTest()
    {
        // Monthly bands: 117 hours or more 4,56; under 39 hours 1,00.
        m_settings.daBarsel_fra = CDateTime(2000, 1, 1);
        m_settings.daBarsel_satser[0] = 4.56;
        m_settings.daBarsel_satser[3] = 1.0;
        Firma(kSeA, "Alfa");
        Firma(kSeB, "Beta");
        // This moment comes back in the file stamp 20250110123005000000 and in the print date
        // 10/1-25.
        platform::clock::Set(CDateTime(2025, 1, 10, 12, 30, 5));
    }
    // The clock is set through a free function and not through a member, so the fixed time must be
    // taken back here or it would outlive the fixture.
    ~DABarselTest() override { platform::clock::Reset(); }

    void Firma(const std::string& se, const std::string& navn)
    {
        CFirmaData f;
        f.se_nr = se;
        f.navn = navn;
        EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(f, true), 1);
    }
    /// A pay row of a monthly-paid employee; atp_aud_timer picks the band.
    void Row(const std::string& se, const std::string& cpr, const std::string& navn,
             const CDateTime& start, const CDateTime& slut, double atp, double timer,
             bool nyeste = false, int dabarsel = 0, const std::string& nr = "1",
             const CDateTime& foedsel = CDateTime(1980, 1, 1))
    {
        CMedarbejderData m;
        m.se_nr = se;
        m.cpr_nr = cpr;
        m.navn = navn;
        m.medarbnr = nr;
        m.foedsel = foedsel;
        m.startdato = start;
        m.slutdato = m.dispdato = slut;
        m.atp = atp;
        m.atp_aud_timer = timer;
        m.nyeste = nyeste;
        m.dabarsel = dabarsel;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    }
    // ChooseQuarter takes a position in Quarters(), not a quarter number, so the position is
    // looked up first. The index counts from 0: (2024, 3) is October to December 2024. A quarter
    // that is not in the list fails the test.
    void Quarter(CDABarsel& d, int aar, int index)
    {
        for (std::size_t i = 0; i < d.Quarters().size(); ++i)
            if (d.Quarters()[i].aar == aar && d.Quarters()[i].index == index)
                return d.ChooseQuarter(static_cast<int>(i));
        FAIL() << "no quarter " << aar << " " << index;
    }
    /// Ti (scheme 1) and Ni (scheme 2), paid in the first quarter of 2024, with d on it.
    void ToIKvartalet(CDABarsel& d)
    {
        // The January rows carry scheme 0 and the amounts; the April rows are the current ones and
        // carry schemes 1 and 2. A scheme seen in the first quarter must therefore come from the
        // current row.
        const CDateTime s(2024, 1, 1), e(2024, 1, 31);
        const CDateTime april(2024, 4, 1), aprilSlut(2024, 4, 30);
        Row(kSeA, "0101800010", "Ti", s, e, 99, 160, false, 0, "10");
        Row(kSeA, "0101800009", "Ni", s, e, 99, 160, false, 0, "9");
        Row(kSeA, "0101800010", "Ti", april, aprilSlut, 0, 0, true, 1);
        Row(kSeA, "0101800009", "Ni", april, aprilSlut, 0, 0, true, 2);
        d.LoadCompanies(kSeA);
        Quarter(d, 2024, 0);
    }
    // ListOrder holds positions in Rows(). Sorting changes the former and leaves the latter alone,
    // so the order on display has to be read through it.
    static std::vector<std::string> Cprs(const CDABarsel& d)
    {
        std::vector<std::string> cprs;
        for (int i : d.ListOrder())
            cprs.push_back(d.Rows()[static_cast<std::size_t>(i)].cprNr);
        return cprs;
    }

    testsupport::CFakeServices m_services;
    CSettings m_settings;
};

TEST_F(DABarselTest, AgeFilterTakesEmployeesBetween18And67InTheQuarter)
{
    struct Case
    {
        const char* name;
        CDateTime foedsel;
        int aar, kvartal;
        bool taken;
    };
    // The limits are tested at both ends. Someone born 15 February 2006 turns 18 before 31 March
    // 2024 and is taken, but is still 17 on 31 December 2023. Someone born 1 October 1958 is 66
    // throughout the third quarter of 2025 and is taken, but is 67 when the fourth begins and is
    // left out.
    const Case cases[] = {
        {"turns 18 in Q1 2024", CDateTime(2006, 2, 15), 2024, 0, true},
        {"18 only after Q4 2023", CDateTime(2006, 2, 15), 2023, 3, false},
        {"67 after Q3 2025 began", CDateTime(1958, 10, 1), 2025, 2, true},
        {"67 on the first day of Q4 2025", CDateTime(1958, 10, 1), 2025, 3, false},
    };
    for (const Case& c : cases)
    {
        const CDateTime first(c.aar, 3 * c.kvartal + 1, 1);
        const CDateTime last(c.aar, 3 * c.kvartal + 3,
                             CDateTime::DaysInMonth(c.aar, 3 * c.kvartal + 3));
        // The four rows share one CPR number and lie in different quarters, so the name is what
        // tells the cases apart.
        Row(kSeA, "0101010001", c.name, first, last, 99, 160, false, 0, "1", c.foedsel);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDABarsel d(&m_db, m_settings);
        d.LoadCompanies(kSeA);
        Quarter(d, c.aar, c.kvartal);
        bool found = false;
        for (const CDABarselRaekke& r : d.Rows())
            found = found || r.navn == c.name;
        EXPECT_EQ(found, c.taken);
        // With the filter off the quarter has a row in all four cases, which shows that it was the
        // age, and not missing data, that left the employee out.
        d.SetAgeFilter(false);
        EXPECT_FALSE(d.Rows().empty());
    }
}

TEST_F(DABarselTest, RowsAreSummedPerEmployeeByEndDateAfterRoundingEach)
{
    // 25 September to 8 October counts in the fourth quarter only. Each row's
    // contribution of 4,565 rounds to 4,57 before the two are added.
    m_settings.daBarsel_satser[0] = 4.565;
    Row(kSeA, "0101800001", "Anna", CDateTime(2024, 9, 25), CDateTime(2024, 10, 8), 33.35, 160);
    Row(kSeA, "0101800001", "Anna B", CDateTime(2024, 10, 9), CDateTime(2024, 10, 31), 33.35,
        160);
    Row(kSeA, "0101800002", "Bo", CDateTime(2024, 9, 1), CDateTime(2024, 9, 30), 99, 160);
    CDABarsel d(&m_db, m_settings);
    d.LoadCompanies(kSeA);
    ASSERT_EQ(d.Quarters().size(), 2u);
    // The newest quarter comes first.
    EXPECT_EQ(d.Quarters()[0].index, 3);
    ASSERT_EQ(d.Rows().size(), 1u);
    const CDABarselRaekke& r = d.Rows()[0];
    // The name is taken from the later of the two rows.
    EXPECT_EQ(r.navn, "Anna B");
    // A row's atp counts three times: 2 × 33,35 × 3 = 200,10.
    EXPECT_DOUBLE_EQ(r.atp, 200.1);
    // Adding first and rounding afterwards would give 9,13.
    EXPECT_DOUBLE_EQ(r.bidrag, 9.14);
    EXPECT_EQ(r.ordning, 0) << "no current row: shown as not enrolled";

    Quarter(d, 2024, 2);
    ASSERT_EQ(d.Rows().size(), 1u);
    EXPECT_EQ(d.Rows()[0].navn, "Bo");
}

TEST_F(DABarselTest, SortingAndSchemesOfTheCurrentRowsOnly)
{
    const CDateTime s(2024, 1, 1), e(2024, 1, 31);
    Row(kSeA, "0101800010", "Ti", s, e, 99, 160, false, 0, "10");
    Row(kSeA, "0101800009", "Ni", s, e, 99, 160, false, 0, "9");
    Row(kSeB, "0101800001", "Et", s, e, 99, 160, false, 0, "1");
    // The current rows of the following period.
    Row(kSeA, "0101800010", "Ti", CDateTime(2024, 4, 1), CDateTime(2024, 4, 30), 0, 0, true, 1);
    Row(kSeA, "0101800009", "Ni", CDateTime(2024, 4, 1), CDateTime(2024, 4, 30), 0, 0, true, 2);

    CDABarsel d(&m_db, m_settings);
    d.LoadCompanies(kSeA);
    // One flag for each company; with both set, Beta's employee joins the two from Alfa.
    d.SelectCompanies({true, true});
    ASSERT_EQ(d.Quarters().size(), 2u);
    Quarter(d, 2024, 0);
    ASSERT_EQ(d.Rows().size(), 3u);
    // Rows() has Ti before Ni, the opposite of the sorted lists below, so the positions used with
    // SetOrdning are easy to mix up with those on display.
    EXPECT_EQ(d.Rows()[0].ordning, 1);
    EXPECT_EQ(d.Rows()[1].ordning, 2);

    // Sorting works within a company. Et has the lowest CPR number of the three but stays last,
    // because Beta comes after Alfa.
    EXPECT_EQ(Cprs(d), (std::vector<std::string>{"0101800009", "0101800010", "0101800001"}));
    d.SetSortKey(CDABarsel::kSortMedarbNr);
    EXPECT_EQ(Cprs(d), (std::vector<std::string>{"0101800009", "0101800010", "0101800001"}))
        << "9 before 10";
    d.SetSortKey(CDABarsel::kSortNavn);
    EXPECT_EQ(Cprs(d), (std::vector<std::string>{"0101800009", "0101800010", "0101800001"}));
    // A negative key turns the order round inside Alfa, while the companies keep their places.
    d.SetSortKey(-2);
    EXPECT_EQ(Cprs(d), (std::vector<std::string>{"0101800010", "0101800009", "0101800001"}));

    EXPECT_TRUE(d.SetOrdning({0, 1}, 2));
    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData current;
    ASSERT_TRUE(tabel.ReadCurrent(kSeA, "0101800010", current));
    EXPECT_EQ(current.dabarsel, 2);
    // nyeste = 0 picks the January row, which the change must not have touched.
    ASSERT_TRUE(tabel.ReadBySql(tabel.TableSql("select * from %s where cpr_nr = ? and nyeste = 0"),
                                {"0101800010"}, current));
    EXPECT_EQ(current.dabarsel, 0) << "closed rows keep their scheme";
    // Fills the rows again, so the scheme seen afterwards is the stored one and not just what
    // SetOrdning left in memory.
    d.FillEmployees();
    EXPECT_EQ(d.Rows()[0].ordning, 2);
}

TEST_F(DABarselTest, SchemeOfAnEmployeeDeletedElsewhereIsNamedAndTheOthersStored)
{
    CDABarsel d(&m_db, m_settings);
    ToIKvartalet(d);
    ASSERT_EQ(d.Rows().size(), 2u);
    {
        // A second connection removes Ni's current row after d has loaded it, as another user
        // could. True is stored as -1, hence the condition; the closed January row stays.
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            anden.GetDatabase().Execute("delete from Medarbejdere where cpr_nr = ? and nyeste = -1",
                                        {"0101800009"});
        }
        anden.CloseAll();
    }
    m_messages.Expect("Ordningen er ikke gemt for disse medarbejdere, som ikke længere findes");
    // The missing row does not stop the run: Ti is stored and Ni is named in the message, but the
    // result is still false, because not everything was saved.
    EXPECT_FALSE(d.SetOrdning({0, 1}, 0));
    ASSERT_TRUE(m_messages.AllShown());
    EXPECT_NE(m_messages.Shown().back().find("01 01 80-0009  Ni"), std::string::npos);
    // Memory follows the database for each employee: Ti shows the new scheme, Ni the one from
    // before.
    EXPECT_EQ(d.Rows()[0].ordning, 0);
    EXPECT_EQ(d.Rows()[1].ordning, 2) << "not shown as stored";
    CMedarbejderData current;
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, "0101800010", current));
    EXPECT_EQ(current.dabarsel, 0);
}

TEST_F(DABarselTest, SchemeThatCannotBeStoredIsReportedAndNotShown)
{
    CDABarsel d(&m_db, m_settings);
    ToIKvartalet(d);
    ASSERT_EQ(d.Rows().size(), 2u);

    // Unlike a deleted row, a failed write ends the run at once. Two employees were to be changed,
    // yet one message is shown.
    testsupport::FailOn(m_db, "Medarbejdere", "UPDATE");
    m_messages.Expect("Tabellen Medarbejdere kunne ikke skrives");
    EXPECT_FALSE(d.SetOrdning({0, 1}, 0));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 1u) << "the first failure stops the run";
    EXPECT_EQ(d.Rows()[0].ordning, 1);
    EXPECT_EQ(d.Rows()[1].ordning, 2);
    // The schemes are the same after a new fill, so neither the rows in memory nor those in the
    // table were changed.
    d.FillEmployees();
    EXPECT_EQ(d.Rows()[0].ordning, 1);
    EXPECT_EQ(d.Rows()[1].ordning, 2);
}

TEST_F(DABarselTest, FileHasItsRecordsAndOnlyEnrolledEmployees)
{
    const CDateTime s(2024, 10, 1), e(2024, 10, 31);
    // 160 hours: 4,56; 20 hours: 1,00.
    Row(kSeA, "0101800001", "Anna Ågesen", s, e, 99, 160);
    // Both have the same hours and atp, so just the scheme of their January rows decides that Bo
    // gets a record and Carl does not.
    Row(kSeA, "0101800002", "Bo", s, e, 33, 20);
    Row(kSeA, "0101800003", "Carl", s, e, 33, 20);
    const CDateTime ns(2025, 1, 1), ne(2025, 1, 31);
    Row(kSeA, "0101800001", "Anna Ågesen", ns, ne, 0, 0, true, 1);
    Row(kSeA, "0101800002", "Bo", ns, ne, 0, 0, true, 2);
    Row(kSeA, "0101800003", "Carl", ns, ne, 0, 0, true, 0);

    CDABarsel d(&m_db, m_settings);
    d.LoadCompanies(kSeA);
    Quarter(d, 2024, 3);
    d.CountEmployees();
    // Amounts are in hundredths without a comma: Anna's 4,56 becomes 456 and her 3 × 99 = 297,00
    // becomes 29700. The name fills 34 characters, here 11 letters and 23 spaces, and Å is the
    // single byte C5. Scheme 1 ends the record with O and scheme 2 with F. Carl has no record but
    // is among the 3 counted employees, and 4,56 + 1,00 gives the closing total 556.
    const std::string want =
        "0011111111DAB     20250110123005000000\r\n"
        "0111111111120244\r\n"
        "0211111111010180000120244Anna \xC5" "gesen" + std::string(23, ' ') + "000000456000029700O\r\n"
        "021111111101018000022024" "4Bo                                000000100000009900F\r\n"
        "0311111111202440000300000002000000000556\r\n"
        "99000000010000000200000001000000000556\r\n";
    EXPECT_EQ(d.FileText(kSeA, "20250110123005000000"), want);

    m_messages.Expect("Filen er dannet");
    const std::string path = d.WriteFile(m_folder.Path(), kSeA);
    // The name is built from the company number and the clock's stamp, so one company can have
    // just one name for a given second.
    EXPECT_EQ(path, (m_folder.Path() / "DAB.11111111.20250110123005000000.txt").string());
    EXPECT_EQ(platform::file::ReadAll(path).value_or(""), want);

    // A second file in the same second is not written over without asking.
    m_messages.Expect("findes allerede", platform::ui::Answer::No);
    // The clock stands still, so the same path comes up again. Answering no gives an empty path,
    // the same result as for a failure.
    EXPECT_EQ(d.WriteFile(m_folder.Path(), kSeA), "");
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(DABarselTest, AReadErrorMidwayWritesNoFile)
{
    const CDateTime ns(2025, 1, 1), ne(2025, 1, 31);
    // These rows are both current and inside the chosen quarter, so amount and scheme come from
    // the same row.
    Row(kSeA, "0101800001", "Anna", ns, ne, 99, 160, true, 1);
    Row(kSeA, "0101800002", "Bo", ns, ne, 99, 160, true, 1);
    // Reading fails for the second employee, when the first could already have been written.
    testsupport::CLaesefejlFor fejl("0101800002");
    CDABarsel d(&m_db, m_settings);
    d.LoadCompanies(kSeA);
    Quarter(d, 2025, 0);
    m_messages.Expect("Lønrækkerne kunne ikke læses. Der er ikke dannet nogen fil.");
    EXPECT_EQ(d.WriteFile(m_folder.Path(), kSeA), "");
    // rfind with position 0 matches at the start of the name alone, so other files in the folder
    // do not disturb the check. Not even a half-written report may be left behind.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_NE(entry.path().filename().string().rfind("DAB.", 0), 0u) << entry.path();
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(DABarselTest, LongNameIsCutAndNoQuarterWritesNothing)
{
    // Control characters in the name never split the record.
    Row(kSeA, "0101800001", "x\r\n\x01" + std::string(37, 'x'), CDateTime(2024, 1, 1),
        CDateTime(2024, 1, 31), 99, 160);
    Row(kSeA, "0101800001", "x\r\n\x01", CDateTime(2024, 4, 1), CDateTime(2024, 4, 30), 0, 0,
        true, 1);
    CDABarsel d(&m_db, m_settings);
    d.LoadCompanies(kSeA);
    Quarter(d, 2024, 0);
    // An unsuccessful FileText would become an empty text here and be caught by the ASSERT below.
    const std::string text = d.FileText(kSeA, std::string(20, '0')).value_or("");
    const std::size_t at = text.find("\r\n02");
    ASSERT_NE(at, std::string::npos);
    // The length without its line break: 2 + 8 + 10 + 5 characters before the name, 34 for the
    // name and 19 after it make 78. The name has 38 letters once its three control characters are
    // gone, so four more are cut off.
    EXPECT_EQ(text.find("\r\n", at + 2) - at - 2, 78u);
    EXPECT_EQ(text.find('\x01'), std::string::npos);

    // Without a company there is no quarter to choose from, and WriteFile asks for a company
    // instead of making an empty file.
    d.SelectCompanies({false, false});
    EXPECT_FALSE(d.HasQuarter());
    m_messages.Expect("Vælg mindst én virksomhed");
    EXPECT_EQ(d.WriteFile(m_folder.Path(), kSeA), "");
}

TEST_F(DABarselTest, PrintoutListsEnrolledEmployeesWithTotals)
{
    Row(kSeA, "0101800001", "Anna", CDateTime(2024, 1, 1), CDateTime(2024, 1, 31), 99, 160);
    Row(kSeA, "0202800002", "Bo", CDateTime(2024, 1, 1), CDateTime(2024, 1, 31), 33, 20);
    // Makes Anna enrolled. Bo gets no current row and so counts as not enrolled.
    Row(kSeA, "0101800001", "Anna", CDateTime(2024, 4, 1), CDateTime(2024, 4, 30), 0, 0, true, 1);
    CDABarsel d(&m_db, m_settings);
    d.LoadCompanies(kSeA);
    Quarter(d, 2024, 0);
    d.CountEmployees();
    CRecordingDevice dc;
    CUdskrift u(&dc, false, 80);
    int page = 1;
    d.Udskriv(u, page, 1);
    // The bar after each item keeps neighbouring fields apart, so one search can check both their
    // order and their full contents.
    std::string all;
    for (const RecordedItem& item : dc.Items())
        all += item.text + "|";
    EXPECT_NE(all.find("INDBERETNING TIL DA-BARSEL|Udskrevet 10/1-25|"), std::string::npos);
    EXPECT_NE(all.find("Opkrævningskvartal:   1. kvartal 2024|"), std::string::npos);
    // Bo is counted here although he is left out of the list and the totals.
    EXPECT_NE(all.find("Antal medarbejdere i perioden:   2|"), std::string::npos);
    EXPECT_NE(all.find("01.01.80|Anna|4,56|297,00|Obligatorisk|"), std::string::npos);
    EXPECT_EQ(all.find("Bo"), std::string::npos) << "not enrolled: not printed";
    EXPECT_NE(all.find("Ialt|4,56|297,00|"), std::string::npos);
}

} // namespace

// Rate i is 100 × (i + 1) in the current table and i + 1 in the previous one, so the result itself
// tells which table and which index were used: 700 is index 6 of the current table, 1 is index 0
// of the previous one.
TEST(CDABarsel, DABarselByHourBands)
{
    CSettings s;
    for (std::size_t i = 0; i < 13; ++i)
    {
        s.daBarsel_satser[i] = 100.0 * static_cast<double>(i + 1);
        s.daBarsel_satser_gl[i] = static_cast<double>(i + 1);
    }
    // The last rate is multiplied by the hours, so it is set low enough for 10 hours to stay under
    // the ceiling.
    s.daBarsel_satser[12] = 5;
    s.daBarsel_fra = CDateTime(2023, 1, 1);
    struct Case
    {
        int periode;
        double timer, want;
    };
    // Periods 0, 1 and 2 have four rates each, starting at index 0, 4 and 8, and a lower limit
    // belongs to the band above it: 117 gives 100, 116,99 gives 200. Period 3 pays by the hour,
    // 0,5 × 5 = 2,50, but 30 × 5 = 150 is held down to 100. Period 4 gives nothing.
    const Case cases[] = {
        {0, 160.33, 100}, {0, 117, 100}, {0, 116.99, 200}, {0, 39, 300}, {0, 38.9, 400},
        {1, 54, 500},     {1, 20, 700},  {1, 0, 800},      {2, 27, 900}, {2, 9, 1100},
        {2, 8, 1200},     {3, 0.5, 2.5}, {3, 10, 50},      {3, 30, 100}, {4, 160, 0},
    };
    CMedarbejderData m;
    m.startdato = CDateTime(2023, 3, 1);
    m.slutdato = CDateTime(2023, 3, 31);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.periode << " " << c.timer);
        m.afloen_periode = c.periode;
        m.atp_aud_timer = c.timer;
        EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, s), c.want);
    }

    // Before the current rates apply the previous ones count, except for the pay runs of
    // the first half of 2010 when the current rates date from 1 October 2010.
    m.afloen_periode = 0;
    m.atp_aud_timer = 160;
    m.slutdato = CDateTime(2022, 12, 31);
    EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, s), 1);
    s.daBarsel_fra = CDateTime(2010, 10, 1);
    m.slutdato = CDateTime(2010, 7, 31);
    // With brugdisp set, dispdato decides in place of slutdato: 30 June falls in the first half of
    // 2010 although the period ends in July. Moving dispdato to 31 July brings the previous rate
    // back.
    m.brugdisp = true;
    m.dispdato = CDateTime(2010, 6, 30);
    EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, s), 100);
    m.dispdato = CDateTime(2010, 7, 31);
    EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, s), 1);
    m.brugdisp = false;
    m.slutdato = CDateTime(2010, 5, 31);
    EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, s), 100);
}
