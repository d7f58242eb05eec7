#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// The rules of the view switchboard, apart from any window: which views exclude which,
/// which company a set of open views shows, which views close on a company change.
namespace switchboard
{

inline constexpr int kCompanyList = 1;
inline constexpr int kMainMenu = 2;
inline constexpr int kPayData = 4;
inline constexpr int kIncomeReport = 16;
inline constexpr int kPayEntrySheet = 19;
inline constexpr int kFirstView = 1;
inline constexpr int kLastView = 25;

/// The placeholder company whose SE number has not been entered yet.
inline constexpr const char* kPlaceholderSeNr = "00000000";

/// One open view, in the document's order.
struct OpenView
{
    int number = 0;
    /// The company the view shows (read only for the views that keep one).
    std::string seNr;
};

/// True for 1 to 25 except 6.
bool IsViewNumber(int n);

/// The views closed before view n is created, in the order they close.
const std::vector<int>& Exclusions(int n);

/// True when the switchboard reads the SE number of view n (the main menu only on request).
bool HasSeNr(int n, bool includeMainMenu);

/// SE number of the first view that has one; "" when none.
std::string ViewSeNr(const std::vector<OpenView>& views, bool includeMainMenu);

/// The current company: the views' company, else the company marked in an open company
/// list, else "".
std::string CurrentSeNr(const std::vector<OpenView>& views, const std::string& markedSeNr);

/// What closing one frame leads to.
enum class CloseAnswer
{
    Allow,
    /// The last company list or main menu stays open.
    Refuse,
    /// The last work screen: open the main menu for its company first, then close.
    AllowAfterMainMenu
};
CloseAnswer QueryClose(const std::vector<OpenView>& views);

/// Positions of the views to close when company seNr changes.
std::vector<std::size_t> CompanyViews(const std::vector<OpenView>& views,
                                      const std::string& seNr, bool includeMainMenu);
/// Positions of every view but the company list.
std::vector<std::size_t> AllButCompanyList(const std::vector<OpenView>& views);
/// Positions of every view but the company list and the main menu.
std::vector<std::size_t> WorkViews(const std::vector<OpenView>& views);
/// Positions of the views whose number is in numbers.
std::vector<std::size_t> ViewsNumbered(const std::vector<OpenView>& views,
                                       const std::vector<int>& numbers);

} // namespace switchboard
