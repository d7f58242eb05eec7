/*
 * Maps dates to holiday accrual years, and those years to periods and labels, across the change
 * from calendar years to years starting in September. A year is passed around as a plain int, with
 * 9999 for the freeze year. Because 9999 breaks the numeric order, the listing of open years
 * compares with Rank and steps with NextAar, which must agree on the sequence.
 */
#include "employees/CFerieAar.h"

#include "platform/Text.h"

using platform::CDateTime;

namespace
{
constexpr int kIndefrysning = 9999;

/// The place of a year in the sequence ..., 2018, 2019, 9999, 2020, ...
int Rank(int aar)
{
    // Doubling leaves an odd number free between neighbours: 2019 ranks 4038, 9999 ranks 4039 and
    // 2020 ranks 4040.
    if (aar == kIndefrysning)
        return 2 * 2019 + 1;
    return 2 * aar;
}

int NextAar(int aar)
{
    if (aar == 2019)
        return kIndefrysning;
    if (aar == kIndefrysning)
        return 2020;
    return aar + 1;
}
} // namespace

int CFerieAar::GetOptjeningsaar(const CDateTime& date)
{
    const int y = date.GetYear();
    const int m = date.GetMonth();
    if (y <= 2018)
        return y;
    if (y == 2019 && m <= 8)
        return 2019;
    // January to August 2019 has already returned, so the first half of the test means September
    // to December.
    if (y == 2019 || (y == 2020 && m <= 8))
        return kIndefrysning;
    // October 2021 and March 2022 both give 2021.
    return m >= 9 ? y : y - 1;
}

int CFerieAar::GetAfholdelsesaar(const CDateTime& date)
{
    const int y = date.GetYear();
    const int m = date.GetMonth();
    // Before 1 May 2020 the holiday year ran from 1 May to 30 April and took the holiday
    // earned in the calendar year before it.
    if (y < 2020 || (y == 2020 && m <= 4))
        return m >= 5 ? y - 1 : y - 2;
    // Lies between the two schemes: April 2020 still gives 2018, May to August 2020 gives 2019,
    // and September 2020 gives 2020.
    if (y == 2020 && m <= 8)
        return 2019;
    return m >= 9 ? y : y - 1;
}

void CFerieAar::ListAabneOptjeningsaar(const CDateTime& date, std::vector<int>& aar)
{
    aar.clear();
    int first = GetAfholdelsesaar(date);
    // From September 2021 the previous year's holiday may still be taken until December,
    // so two accrual years are open from September to December.
    if (date.GetYear() >= 2021 && date.GetMonth() >= 9)
        --first;
    const int last = GetOptjeningsaar(date);
    // In June 2020 this runs from 2019 to 9999 and lists both. In October 2021 first has been
    // lowered to 2020, so 2020 and 2021 are listed.
    for (int y = first; Rank(y) <= Rank(last); y = NextAar(y))
        aar.push_back(y);
}

void CFerieAar::GetOptjeningsperiode(int aar, CDateTime& first, CDateTime& last)
{
    if (aar <= 2018)
    {
        first = CDateTime(aar, 1, 1);
        last = CDateTime(aar, 12, 31);
    }
    else if (aar == 2019)
    {
        first = CDateTime(2019, 1, 1);
        last = CDateTime(2019, 8, 31);
    }
    else if (aar == kIndefrysning)
    {
        first = CDateTime(2019, 9, 1);
        last = CDateTime(2020, 8, 31);
    }
    else
    {
        first = CDateTime(aar, 9, 1);
        last = CDateTime(aar + 1, 8, 31);
    }
}

std::string CFerieAar::FormatAar(int aar)
{
    if (aar <= 2018)
        return platform::text::Format("%d", aar);
    if (aar == 2019)
        return "2019 (1.1-31.8)";
    if (aar == kIndefrysning)
        return "9999 (1.9.19-31.8.20)";
    return platform::text::Format("%d (1.9.%d-31.8.%d)", aar, aar - 2000, aar - 1999);
}

std::string CFerieAar::FormatAarKort(int aar)
{
    // The modulo and the two-digit precision keep the zeros at a century: 2099 gives "2099/00".
    if (IsNyFerielovAar(aar))
        return platform::text::Format("%d/%.2d", aar, (aar + 1) % 100);
    return FormatAar(aar);
}

std::string CFerieAar::FormatAfholdelsesperiode(int aar)
{
    if (!IsNyFerielovAar(aar))
        return {};
    // Ends four months after the accrual period does: 2021 gives "2021 (1.9.21-31.12.22)".
    return platform::text::Format("%d (1.9.%d-31.12.%d)", aar, aar - 2000, aar - 1999);
}

std::string CFerieAar::FormatAarIndefrysning(int aar)
{
    if (aar == kIndefrysning)
        return "indefrysningsåret (1.9.19-31.8.20)";
    return FormatAar(aar);
}

bool CFerieAar::IsNyFerielov(const CDateTime& date)
{
    return IsNyFerielovAar(GetOptjeningsaar(date));
}
