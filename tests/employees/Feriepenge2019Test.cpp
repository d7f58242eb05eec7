/*
 * Checks that the 2019-20 holiday pay gathers the right additions and deductions from the database
 * before it calculates. The lines are written first, and the method reading them is then compared
 * with the overload that is handed the sums directly.
 */
#include "data/MedarbejdereTestSupport.h"

#include "data/CSettings.h"
#include "data/CMedarbejdereExtraData.h"
#include "employees/CTillaegFradragTabel.h"
#include "holiday/CFerieVaerktoej.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

using Feriepenge2019Test = testsupport::DatabaseTest;

TEST_F(Feriepenge2019Test, HolidayEntitledLinesOfThePeriodAreSummed)
{
    const CDateTime start(2019, 9, 1);
    const CDateTime slut(2019, 9, 30);
    CTillaegFradragTabel tabel(&m_db);
    // Only the first two lines count, giving 1000 for kode 1 and 200 for kode 2. The others each
    // break one condition: not holiday-entitled, another kode, or a period ending in October.
    const struct
    {
        int kode;
        double total;
        bool ferieberettiget;
        CDateTime slut;
    } lines[] = {{1, 1000.0, true, slut},           {2, 200.0, true, slut},
                 {1, 5000.0, false, slut},          {3, 700.0, true, slut},
                 {1, 9999.0, true, CDateTime(2019, 10, 31)}};
    for (const auto& l : lines)
    {
        CTillaegFradragData line;
        line.InitForPeriod(kSeA, kCpr, start, l.slut, l.ferieberettiget, false, false, false,
                           false);
        line.kode = l.kode;
        line.total = l.total;
        ASSERT_TRUE(tabel.WriteRow(line, true));
    }

    CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, kCpr, true, slut);
    m.fast_lon = 30000;
    CMedarbejdereExtraData extra;
    extra.betalteFerieDage = 2;
    CSettings settings;
    settings.feriepenge_pct = 12.5;
    CFerieVaerktoej vaerktoej(&m_db);
    EXPECT_DOUBLE_EQ(vaerktoej.GetFeriepenge2019_20(m, extra, settings),
                     CFerieVaerktoej::GetFeriepenge2019_20(m, 1000, 200, 2, settings));
    // A fixed amount catches an error common to both overloads. It equals 12.5 percent of
    // 27843.20, which is 30000 + 1000 - 200 = 30800 less 4.8 percent for each of the two days.
    EXPECT_DOUBLE_EQ(vaerktoej.GetFeriepenge2019_20(m, extra, settings), 3480.40);
}
