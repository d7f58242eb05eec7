/*
 * Decides, from view numbers and SE numbers alone, which views must close, which company is
 * current and what closing a frame leads to. Nothing is kept between calls: each function scans
 * the list it is given from front to back, so the order of the views matters. The functions that
 * pick views return ascending positions in that same list, which no longer fit once a view is
 * removed from it.
 */
#include "data/SwitchboardRules.h"

#include <algorithm>

namespace switchboard
{

bool IsViewNumber(int n)
{
    return n >= kFirstView && n <= kLastView && n != 6;
}

const std::vector<int>& Exclusions(int n)
{
    // Static, so the returned references stay valid after the call.
    static const std::vector<int> none;
    static const std::vector<int> payData{18, 19, 16, 13};
    static const std::vector<int> incomeReport{4, 19};
    static const std::vector<int> daBarsel{4};
    static const std::vector<int> payEntry{4, 16};
    switch (n)
    {
    // Exclusion need not be mutual: creating 4 closes 13, but 13 has no case here, so creating 13
    // leaves 4 open.
    case 4: return payData;
    case 16: return incomeReport;
    case 18: return daBarsel;
    case 19: return payEntry;
    default: return none;
    }
}

bool HasSeNr(int n, bool includeMainMenu)
{
    if (n == kMainMenu)
        return includeMainMenu;
    return IsViewNumber(n) && n != kCompanyList && n != kIncomeReport;
}

std::string ViewSeNr(const std::vector<OpenView>& views, bool includeMainMenu)
{
    for (const auto& v : views)
    {
        // The first view that keeps a company decides, even when its number is empty.
        if (HasSeNr(v.number, includeMainMenu))
            return v.seNr;
    }
    return {};
}

std::string CurrentSeNr(const std::vector<OpenView>& views, const std::string& markedSeNr)
{
    // An empty number from the first company-keeping view ends that search. With {2, ""} before
    // {7, "123"} the result is not "123" but the marked company, and that only if a company list
    // is open.
    std::string seNr = ViewSeNr(views, true);
    if (!seNr.empty())
        return seNr;
    const bool listOpen = std::any_of(views.begin(), views.end(),
                                      [](const OpenView& v) { return v.number == kCompanyList; });
    return listOpen ? markedSeNr : std::string();
}

CloseAnswer QueryClose(const std::vector<OpenView>& views)
{
    // Each open frame weighs one; the two panes of the pay-entry sheet are one frame.
    if (views.size() > 1)
        return CloseAnswer::Allow;
    // With at most one view left, a lone 1 or 2 gives Refuse, while a lone 7, and also an empty
    // list, gives AllowAfterMainMenu.
    const bool listOrMenu = std::any_of(views.begin(), views.end(), [](const OpenView& v) {
        return v.number == kCompanyList || v.number == kMainMenu;
    });
    return listOrMenu ? CloseAnswer::Refuse : CloseAnswer::AllowAfterMainMenu;
}

std::vector<std::size_t> CompanyViews(const std::vector<OpenView>& views,
                                      const std::string& seNr, bool includeMainMenu)
{
    std::vector<std::size_t> picked;
    for (std::size_t i = 0; i < views.size(); ++i)
    {
        const int n = views[i].number;
        switch (n)
        {
        // The main menu goes by the flag alone; its own SE number is not compared.
        case kMainMenu:
            if (includeMainMenu)
                picked.push_back(i);
            break;
        case 3: case 4: case 5: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
        case 14: case 15: case 19:
            if (views[i].seNr == seNr)
                picked.push_back(i);
            break;
        case 16: case 17: case 18: case 20: case 21: case 22: case 23: case 24: case 25:
            // These must not outlive a change of company, whichever company they show.
            picked.push_back(i);
            break;
        // The company list, 6 and numbers outside 1 to 25 are left open.
        default:
            break;
        }
    }
    return picked;
}

std::vector<std::size_t> AllButCompanyList(const std::vector<OpenView>& views)
{
    std::vector<std::size_t> picked;
    for (std::size_t i = 0; i < views.size(); ++i)
        if (views[i].number != kCompanyList)
            picked.push_back(i);
    return picked;
}

std::vector<std::size_t> WorkViews(const std::vector<OpenView>& views)
{
    std::vector<std::size_t> picked;
    for (std::size_t i = 0; i < views.size(); ++i)
        if (views[i].number != kCompanyList && views[i].number != kMainMenu)
            picked.push_back(i);
    return picked;
}

std::vector<std::size_t> ViewsNumbered(const std::vector<OpenView>& views,
                                       const std::vector<int>& numbers)
{
    std::vector<std::size_t> picked;
    for (std::size_t i = 0; i < views.size(); ++i)
        if (std::find(numbers.begin(), numbers.end(), views[i].number) != numbers.end())
            picked.push_back(i);
    return picked;
}

} // namespace switchboard
