/*
 * Checks the holiday pay report for salaried employees over the year September 2019 to August
 * 2020. Pay rows are written to a test database, Collect gathers them for one employer and one
 * month index, and Linjer gives one line per employee with the month's and the year's amount. Draw
 * prints the collected lines, so it has to follow Collect. The index passed to Collect is a
 * position in the list from Maaneder.
 */
#include "holiday/CFerie9999Rapport.h"

#include "data/CSettings.h"
#include "print/CUdskrift.h"

#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using platform::CDateTime;
using testsupport::kSeA;

namespace
{

class Ferie9999RapportTest : public testsupport::DatabaseTest
{
protected:
    Ferie9999RapportTest() : m_medarbejdere(&m_db)
    {
        m_medarbejdere.CreateTable();
        CMedarbejdereExtraTabel(&m_db).CreateTable();
        m_settings.SetDefaults();
    }

    // The same pay goes into fast_lon and ferie_lon, so the expected holiday pay does not depend
    // on which of them is read. Every row gets number 7; employees differ by CPR number alone.
    void AddRow(const std::string& cpr, const CDateTime& slut, int afloenForm,
                double loen = 30000)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, cpr, false, slut);
        m.afloen_form = afloenForm;
        m.medarbnr = "7";
        m.fast_lon = loen;
        m.ferie_lon = loen;
        ASSERT_TRUE(m_medarbejdere.Save(m, true));
    }

    CMedarbejdereTabel m_medarbejdere;
    CSettings m_settings;
};

TEST_F(Ferie9999RapportTest, MonthEntriesAndRows)
{
    const auto maaneder = CFerie9999Rapport::Maaneder();
    ASSERT_EQ(maaneder.size(), 12u);
    EXPECT_EQ(maaneder[0], "09  2019  (september)");
    EXPECT_EQ(maaneder[11], "08  2020  (august)");
    // Dates outside the twelve months are held at the nearest end: May 2023 gives the last index,
    // May 2018 the first. January 2020 is the fifth month, index 4.
    EXPECT_EQ(CFerie9999Rapport::MaanedIndex(CDateTime(2023, 5, 1)), 11);
    EXPECT_EQ(CFerie9999Rapport::MaanedIndex(CDateTime(2018, 5, 1)), 0);
    EXPECT_EQ(CFerie9999Rapport::MaanedIndex(CDateTime(2020, 1, 10)), 4);

    // The first employee's November row has another pay form and must not count, so the year is
    // twice the month. The second has pay in January only: nothing in the month, something in the
    // year. September 2020 lies after the last month, so the third employee gets no line.
    AddRow("0101801235", CDateTime(2019, 9, 30), 0);
    AddRow("0101801235", CDateTime(2019, 10, 31), 0);
    AddRow("0101801235", CDateTime(2019, 11, 30), 1);
    AddRow("0202802345", CDateTime(2020, 1, 31), 0);
    AddRow("0303803456", CDateTime(2020, 9, 30), 0);

    CFerie9999Rapport rapport(&m_db, m_settings);
    // Index 1 is October 2019, the month the printed text is searched for below.
    rapport.Collect(kSeA, 1);
    const auto& l = rapport.Linjer();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].cpr_nr, "0101801235");
    EXPECT_GT(l[0].maaned, 0.0);
    EXPECT_DOUBLE_EQ(l[0].aar, 2 * l[0].maaned);
    EXPECT_EQ(l[1].maaned, 0.0);
    EXPECT_GT(l[1].aar, 0.0);

    std::ostringstream text;
    CUdskrift writer(nullptr, false, 80);
    writer.SetTextFile(&text);
    int page = 1;
    rapport.Draw(writer, page, 1);
    for (const char* want : {"Bruttoferiepenge for fortsættende funktionærer 2019/20",
                             "10.2019", "09.2019 - 08.2020", "01.01.80", "Ialt 2 medarbejdere"})
        EXPECT_NE(text.str().find(want), std::string::npos) << want << "\n" << text.str();
}

TEST_F(Ferie9999RapportTest, EveryMonthColumnOfTheYearTakesItsOwnMonth)
{
    // One salaried employee paid 1,000 kr more each month from September 2019; holiday pay
    // 12.5 % of each month's pay in its column, the year 125 x (1 + ... + 12) = 9,750.
    struct Case
    {
        const char* maaned;
        CDateTime slut;
        double loen, beloeb;
    };
    // Kept in the order of Maaneder, because the loop below uses the position in this array as the
    // month index.
    const Case cases[] = {
        {"09  2019  (september)", CDateTime(2019, 9, 30), 1000, 125},
        {"10  2019  (oktober)", CDateTime(2019, 10, 31), 2000, 250},
        {"11  2019  (november)", CDateTime(2019, 11, 30), 3000, 375},
        {"12  2019  (december)", CDateTime(2019, 12, 31), 4000, 500},
        {"01  2020  (januar)", CDateTime(2020, 1, 31), 5000, 625},
        {"02  2020  (februar)", CDateTime(2020, 2, 29), 6000, 750},
        {"03  2020  (marts)", CDateTime(2020, 3, 31), 7000, 875},
        {"04  2020  (april)", CDateTime(2020, 4, 30), 8000, 1000},
        {"05  2020  (maj)", CDateTime(2020, 5, 31), 9000, 1125},
        {"06  2020  (juni)", CDateTime(2020, 6, 30), 10000, 1250},
        {"07  2020  (juli)", CDateTime(2020, 7, 31), 11000, 1375},
        {"08  2020  (august)", CDateTime(2020, 8, 31), 12000, 1500},
    };
    for (const Case& c : cases)
        AddRow("0101801235", c.slut, 0, c.loen);
    const auto maaneder = CFerie9999Rapport::Maaneder();
    ASSERT_EQ(maaneder.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.maaned);
        EXPECT_EQ(maaneder[i], c.maaned);
        CFerie9999Rapport rapport(&m_db, m_settings);
        rapport.Collect(kSeA, static_cast<int>(i));
        const auto& l = rapport.Linjer();
        // Twelve rows with one CPR number must end as one line. The month changes with the index
        // while the year stays 125 × 78 = 9.750.
        ASSERT_EQ(l.size(), 1u);
        EXPECT_DOUBLE_EQ(l[0].maaned, c.beloeb);
        EXPECT_DOUBLE_EQ(l[0].aar, 9750);
    }
}

} // namespace
