/*
 * Holds the rules behind the switchboard, its command line and its main frame to fixed answers, by
 * passing plain values to the rule functions and comparing what comes back. Open views are given
 * as pairs of view number and company number, and the rules that pick views answer with positions
 * in that list. Where many inputs share one check they stand in a table of cases, and SCOPED_TRACE
 * puts the failing case into the message. The tests share no state and can run in any order.
 */
#include "app/CommandLine.h"
#include "app/MainFrameRules.h"
#include "data/SwitchboardRules.h"

#include <gtest/gtest.h>

using namespace switchboard;

TEST(SwitchboardRules, ExclusionsInTheirOrder)
{
    // Vectors compare element by element, so the order is part of the rule: the same four numbers
    // sorted would fail.
    EXPECT_EQ(Exclusions(4), (std::vector<int>{18, 19, 16, 13}));
    EXPECT_EQ(Exclusions(16), (std::vector<int>{4, 19}));
    EXPECT_EQ(Exclusions(18), (std::vector<int>{4}));
    EXPECT_EQ(Exclusions(19), (std::vector<int>{4, 16}));
    EXPECT_TRUE(Exclusions(3).empty());
    // Valid numbers have gaps: 6 is refused although views on both sides of it, such as 4 and 16,
    // are in use.
    EXPECT_FALSE(IsViewNumber(6));
    EXPECT_FALSE(IsViewNumber(26));
    EXPECT_FALSE(IsViewNumber(0));
}

TEST(SwitchboardRules, ViewSeNrAndCurrentCompany)
{
    const std::vector<OpenView> listOnly{{1, ""}};
    // View 1 carries no company, so the second argument comes back as the current one.
    EXPECT_EQ(CurrentSeNr(listOnly, "11111111"), "11111111");
    // The income report keeps no company the switchboard reads.
    const std::vector<OpenView> listAndReport{{1, ""}, {16, "22222222"}};
    EXPECT_EQ(CurrentSeNr(listAndReport, "11111111"), "11111111");
    const std::vector<OpenView> menuAndWork{{2, "33333333"}, {3, "44444444"}};
    // The flag decides between two views that both have a company: false takes view 3's, true
    // takes view 2's. CurrentSeNr below agrees with true.
    EXPECT_EQ(ViewSeNr(menuAndWork, false), "44444444");
    EXPECT_EQ(ViewSeNr(menuAndWork, true), "33333333");
    EXPECT_EQ(CurrentSeNr(menuAndWork, "11111111"), "33333333");
    // The second argument is no general fallback: a view 3 without a company, or no open view,
    // gives an empty number.
    EXPECT_EQ(CurrentSeNr({{3, ""}}, "11111111"), "");
    EXPECT_EQ(CurrentSeNr({}, "11111111"), "");
}

TEST(SwitchboardRules, QueryClose)
{
    // View 1 or 2 alone refuses to close, while 3 or 19 alone closes by way of the main menu. With
    // view 1 open beside view 3 there is nothing to bring back first.
    EXPECT_EQ(QueryClose({{1, ""}}), CloseAnswer::Refuse);
    EXPECT_EQ(QueryClose({{2, "1"}}), CloseAnswer::Refuse);
    EXPECT_EQ(QueryClose({{3, "1"}}), CloseAnswer::AllowAfterMainMenu);
    EXPECT_EQ(QueryClose({{19, "1"}}), CloseAnswer::AllowAfterMainMenu);
    EXPECT_EQ(QueryClose({{1, ""}, {3, "1"}}), CloseAnswer::Allow);
}

TEST(SwitchboardRules, CompanyViewsCloseByCompanyOrAlways)
{
    const std::vector<OpenView> views{{1, ""},  {2, "A"},  {3, "A"},  {4, "B"},
                                      {16, "B"}, {17, "B"}, {19, "A"}, {25, "B"}};
    // The answers are positions, not view numbers. Positions 4, 5 and 7 (views 16, 17 and 25) are
    // included although they belong to B, while view 4 of B at position 3 is left out. The flag
    // adds only position 1, view 2.
    EXPECT_EQ(CompanyViews(views, "A", false), (std::vector<std::size_t>{2, 4, 5, 6, 7}));
    EXPECT_EQ(CompanyViews(views, "A", true), (std::vector<std::size_t>{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(AllButCompanyList(views).size(), 7u);
    EXPECT_EQ(WorkViews(views).size(), 6u);
    // A number that is not open adds nothing: 7 is skipped, and views 4 and 17 stand at positions
    // 3 and 5.
    EXPECT_EQ(ViewsNumbered(views, {4, 7, 17}), (std::vector<std::size_t>{3, 5}));
}

TEST(CommandLine, Cases)
{
    struct Case
    {
        const char* line;
        bool afterUpdate;
        const char* seNr;
    };
    // The switch is read in either case, with or without a space after it, but only once: a second
    // one is left as text that is no number. A number counts only with exactly eight digits.
    const Case cases[] = {
        {"", false, ""},
        {"12345678", false, "12345678"},
        {"   12345678  ", false, "12345678"},
        {"/version", true, ""},
        {"/version 12345678", true, "12345678"},
        {"/VERSION12345678", true, "12345678"},
        {"1234567", false, ""},
        {"123456789", false, ""},
        {"1234567a", false, ""},
        {"/VERSION /VERSION", true, ""},
        {"/VERSION/version12345678", true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        const CommandLine result = ReadCommandLine(c.line);
        EXPECT_EQ(result.afterUpdate, c.afterUpdate);
        EXPECT_EQ(result.seNr, c.seNr);
    }
}

TEST(MainFrameRules, EnablingFollowsTheCompany)
{
    using mainframe::IsEnabled;
    using mainframe::UpdateRule;
    // No current company: U1 follows the real-company flag.
    EXPECT_FALSE(IsEnabled(UpdateRule::U1, "", false, true));
    EXPECT_TRUE(IsEnabled(UpdateRule::U1, "", true, false));
    // Only the placeholder company is current.
    EXPECT_FALSE(IsEnabled(UpdateRule::U1, "00000000", true, true));
    EXPECT_TRUE(IsEnabled(UpdateRule::U2, "00000000", false, true));
    // A real company number enables U1 even with both flags off, and U3 needs no company at all.
    EXPECT_TRUE(IsEnabled(UpdateRule::U1, "12345678", false, false));
    EXPECT_FALSE(IsEnabled(UpdateRule::U2, "", false, false));
    EXPECT_TRUE(IsEnabled(UpdateRule::U3, "", false, false));
}

TEST(MainFrameRules, InitialRect)
{
    // A placement without a stored size gets five sixths of the screen, centred: 1200 gives 1000
    // with 200 left over, so x is 100; 900 gives 750, so y is 75.
    mainframe::WindowPlacement p;
    auto r = mainframe::InitialRect(p, 1200, 900);
    EXPECT_EQ(r.width, 1000);
    EXPECT_EQ(r.height, 750);
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 75);
    p.x = 5;
    p.y = 6;
    p.bredde = 700;
    p.hoejde = 500;
    r = mainframe::InitialRect(p, 1200, 900);
    EXPECT_EQ(r.x, 5);
    EXPECT_EQ(r.width, 700);
    // A maximised window ignores the stored 700 and gets the default width.
    p.maksimeret = true;
    EXPECT_EQ(mainframe::InitialRect(p, 1200, 900).width, 1000);
}

TEST(MainFrameRules, PlacementOffEveryScreenIsFittedToThePrimary)
{
    using mainframe::WindowRect;
    const std::vector<WindowRect> screens = {{0, 0, 1200, 900}, {1200, 0, 800, 600}};
    struct Case
    {
        const char* name;
        int x, y, bredde, hoejde;
        WindowRect want;
    };
    // A rectangle is moved before it is cut. At y 700 with height 500 it ends at 1200, 300 below
    // the screen, so y becomes 400. Only a size larger than the screen is reduced.
    const Case cases[] = {
        {"on the second screen", 1300, 10, 500, 400, {1300, 10, 500, 400}},
        {"partly below the primary", 200, 700, 700, 500, {200, 400, 700, 500}},
        {"from a screen that is gone", 5000, 4000, 700, 500, {500, 400, 700, 500}},
        {"negative and too large", -3000, -20, 3000, 2000, {0, 0, 1200, 900}},
        {"no size", 40, 40, -5, 0, {100, 75, 1000, 750}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mainframe::WindowPlacement p;
        p.x = c.x;
        p.y = c.y;
        p.bredde = c.bredde;
        p.hoejde = c.hoejde;
        const WindowRect r = mainframe::InitialRect(p, screens);
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.width, c.want.width);
        EXPECT_EQ(r.height, c.want.height);
    }
}

TEST(MainFrameRules, AWindowPartlyOffItsScreenIsFittedOntoIt)
{
    using mainframe::WindowRect;
    const std::vector<WindowRect> screens = {{0, 0, 1200, 900}, {1200, 0, 800, 600}};
    struct Case
    {
        const char* name;
        WindowRect shown;
        WindowRect want;
    };
    // The screen with the largest overlap wins: x 900 to 1300 has 300 px on the primary and 100 on
    // the second, so it moves left to 800. From 1100 to 1500 the shares are reversed and it moves
    // right to 1200.
    const Case cases[] = {
        {"whole on the primary", {0, 0, 1200, 900}, {0, 0, 1200, 900}},
        {"whole on the second", {1200, 100, 800, 500}, {1200, 100, 800, 500}},
        {"stored partly below", {200, 700, 700, 500}, {200, 400, 700, 500}},
        // A frame 15 px taller than asked at the bottom edge (a title bar added after the
        // window was sized): moved up by as much.
        {"grown at the bottom edge", {200, 400, 700, 515}, {200, 385, 700, 515}},
        {"partly below the second", {1300, 400, 500, 300}, {1300, 300, 500, 300}},
        {"mostly on the primary", {900, 100, 400, 300}, {800, 100, 400, 300}},
        {"mostly on the second", {1100, 100, 400, 300}, {1200, 100, 400, 300}},
        {"taller than its screen", {1300, 50, 500, 700}, {1300, 0, 500, 600}},
        {"on no screen", {5000, 4000, 700, 500}, {500, 400, 700, 500}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const WindowRect r = mainframe::FitOnScreen(c.shown, screens);
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.width, c.want.width);
        EXPECT_EQ(r.height, c.want.height);
    }
}

TEST(MainFrameRules, PlacementStoredOnlyWhenChangedAndNotMinimised)
{
    mainframe::WindowPlacement stored;
    mainframe::WindowPlacement now = stored;
    EXPECT_FALSE(mainframe::ShouldStorePlacement(stored, now, false));
    // One changed flag is enough to store, with the position untouched, but the minimised flag
    // below overrides it.
    now.visVaerktoejslinje = false;
    EXPECT_TRUE(mainframe::ShouldStorePlacement(stored, now, false));
    EXPECT_FALSE(mainframe::ShouldStorePlacement(stored, now, true));
    now = stored;
    now.x = 12;
    EXPECT_TRUE(mainframe::ShouldStorePlacement(stored, now, false));
}
