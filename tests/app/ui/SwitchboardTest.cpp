#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "data/ui/CChildFrame.h"
#include "app/ui/CLoenApp.h"
#include "app/ui/CMainFrame.h"
#include "data/ui/CView.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/CommandIds.h"
#include "common/TestSupport.h"

#include <algorithm>
#include <map>
#include <wx/menu.h>

namespace
{

std::vector<int> g_closed;

/// A view that records when its frame closes on its own.
class CRecordingView : public CView
{
public:
    using CView::CView;

private:
    lagring::Udfald DoStore(lagring::Lukning /*lukning*/) override
    {
        g_closed.push_back(GetViewNumber());
        return lagring::Udfald::Gemt;
    }
};

/// Puts recording views in place of the registered ones and a fresh main window up.
class SwitchboardTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        FreshSettings(m_app);
        g_closed.clear();
        for (int n : kNumbers)
        {
            m_saved[n] = FindViewFactory(n);
            RegisterView<CRecordingView>(n);
        }
        // View 7 stands for a screen not built: the placeholder.
        m_saved[7] = FindViewFactory(7);
        RegisterViewFactory(7, nullptr);
        m_frame = m_app.CreateMainFrame();
        m_frame->Show();
    }

    void TearDown() override
    {
        *m_app.GetActiveDoc() = CLoenDoc();
        m_frame->Destroy();
        Pump();
        for (const auto& [n, factory] : m_saved)
            RegisterViewFactory(n, factory);
        m_app.SetRealCompany(false);
        m_app.SetPlaceholderCompany(false);
        ProgramFolderTest::TearDown();
    }

    static void Pump() { PumpEvents(); }

    std::vector<int> OpenNumbers() const
    {
        std::vector<int> numbers;
        for (CView* v : m_app.GetViews())
            numbers.push_back(v->GetViewNumber());
        return numbers;
    }

    static constexpr int kNumbers[] = {1, 2, 3, 4, 13, 16, 18, 19};
    CLoenApp& m_app = CLoenApp::Get();
    CMainFrame* m_frame = nullptr;
    std::map<int, ViewFactory> m_saved;
};

TEST_F(SwitchboardTest, CreatingPayDataClosesItsExclusionsInOrder)
{
    // 16 and 19 exclude each other, so each run has one of them open.
    struct Case
    {
        std::vector<int> open;
        std::vector<int> closed;
    };
    const Case cases[] = {{{13, 16, 18}, {18, 16, 13}}, {{13, 18, 19}, {18, 19, 13}}};
    for (const auto& c : cases)
    {
        m_app.OpenView(1);
        for (int n : c.open)
            m_app.OpenView(n);
        // Opening an open view only brings it to the front.
        m_app.OpenView(13);
        std::vector<int> expected{1};
        expected.insert(expected.end(), c.open.begin(), c.open.end());
        EXPECT_EQ(OpenNumbers(), expected);
        g_closed.clear();

        m_app.CreateView(4);
        EXPECT_EQ(g_closed, c.closed);
        Pump();
        EXPECT_EQ(OpenNumbers(), (std::vector<int>{1, 4}));
        EXPECT_TRUE(m_app.CloseView(4));
        Pump();
    }
    // Created again while open: a second pay-data frame.
    m_app.OpenView(4);
    m_app.CreateView(4);
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{1, 4, 4}));
}

TEST_F(SwitchboardTest, LastScreenStaysAndLastWorkScreenGivesWayToTheMainMenu)
{
    CLoenDoc& doc = *m_app.GetActiveDoc();
    m_app.OpenView(1);
    EXPECT_FALSE(m_app.CloseView(1));
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{1}));

    doc.SetSeNr("12345678");
    m_app.OpenView(3);
    EXPECT_TRUE(m_app.CloseView(1));
    Pump();
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{3}));

    doc.SetSeNr({});
    EXPECT_TRUE(m_app.CloseView(3));
    Pump();
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{2}));
    EXPECT_EQ(doc.GetSeNr(), "12345678");
    EXPECT_EQ(m_app.GetCurrentSeNr(), "12345678");
}

TEST_F(SwitchboardTest, NewSeNumberClosesThatCompanysViewsNewDataKeepsThem)
{
    CLoenDoc& doc = *m_app.GetActiveDoc();
    m_app.OpenView(1);
    doc.SetSeNr("11111111");
    m_app.OpenView(3);
    doc.SetSeNr("22222222");
    m_app.OpenView(13);
    m_app.OpenView(16);
    // Saved company data under the same number: the work goes on in the open screens.
    m_app.OnCompanyChanged("11111111");
    Pump();
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{1, 3, 13, 16}));
    m_app.OnCompanySeNrChanged("11111111", "33333333");
    Pump();
    EXPECT_EQ(OpenNumbers(), (std::vector<int>{1, 13}));
}

TEST_F(SwitchboardTest, ExitStoresEveryScreenOnceAndOpensNoMainMenu)
{
    // The user's close and the end the program cannot refuse alike.
    for (const bool force : {false, true})
    {
        SCOPED_TRACE(force);
        g_closed.clear();
        m_app.GetActiveDoc()->SetSeNr("12345678");
        m_app.OpenView(3);
        m_app.OpenView(13);
        // Each screen keeps what it holds, as its tab's close does; the switchboard's
        // closing of the last work screen, which opens the main menu, does not run.
        m_frame->Close(force);
        EXPECT_TRUE(m_app.GetViews().empty());
        Pump();
        std::sort(g_closed.begin(), g_closed.end());
        EXPECT_EQ(g_closed, (std::vector<int>{3, 13}));
        m_frame = m_app.CreateMainFrame();
    }
}

TEST_F(SwitchboardTest, ChildTitlesAndPlaceholder)
{
    CLoenDoc& doc = *m_app.GetActiveDoc();
    doc.SetFirmaNavn("Bager Ørn");
    m_app.OpenView(1);
    m_app.OpenView(7);
    CView* pension = m_app.IsViewOpen(7);
    ASSERT_TRUE(pension);
    auto* frame = dynamic_cast<CChildFrame*>(pension->GetParent());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Pension - Bager Ørn");
    // The placeholder keeps its title; a view whose title changes sets it again.
    doc.SetFirmaNavn("Bager Ørn og Søn");
    pension->RefreshFrameTitle();
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Pension - Bager Ørn");
    m_app.OpenView(3);
    CView* ansatte = m_app.IsViewOpen(3);
    doc.SetFirmaNavn("Bager Ørn & Søn");
    ansatte->RefreshFrameTitle();
    EXPECT_EQ(dynamic_cast<CChildFrame*>(ansatte->GetParent())->GetTitle().utf8_string(),
              "Medarbejdere - Bager Ørn & Søn");
    auto* listFrame = dynamic_cast<CChildFrame*>(m_app.IsViewOpen(1)->GetParent());
    EXPECT_EQ(listFrame->GetTitle().utf8_string(), "Virksomheder");
    m_app.OpenView(6);
    EXPECT_EQ(m_app.GetViews().size(), 3u);
}

TEST_F(SwitchboardTest, MenuEnablingFollowsTheCompanyFlags)
{
    m_app.OpenView(1);
    wxMenuBar* bar = m_frame->GetMenuBar();
    const auto enabled = [&](int id) {
        bar->UpdateMenus();
        return bar->IsEnabled(id);
    };
    // Only the placeholder company.
    m_app.SetPlaceholderCompany(true);
    EXPECT_FALSE(enabled(ID_MEDARBEJDERE));
    EXPECT_FALSE(enabled(ID_LOEN));
    EXPECT_TRUE(enabled(ID_FIRMA));
    EXPECT_TRUE(enabled(ID_HOVEDMENU));
    EXPECT_TRUE(enabled(ID_GENERELLE_SATSER));
    // A real company.
    m_app.SetRealCompany(true);
    EXPECT_TRUE(enabled(ID_MEDARBEJDERE));
    EXPECT_TRUE(enabled(ID_PENSION));
    // No company at all.
    m_app.SetRealCompany(false);
    m_app.SetPlaceholderCompany(false);
    EXPECT_FALSE(enabled(ID_HOVEDMENU));
    EXPECT_FALSE(enabled(ID_FIRMA));
    EXPECT_TRUE(enabled(ID_VIRKSOMHEDER));
}

} // namespace

TEST_F(SwitchboardTest, TheMainMenuTabComesFirstAndEveryTabHasATitle)
{
    m_app.GetActiveDoc()->SetSeNr("12345678");
    m_app.GetActiveDoc()->SetFirmaNavn("Bager Ørn");
    for (int n : {1, 3, 13, 16, 18, 2})
        m_app.OpenView(n);
    wxAuiNotebook* tabs = m_frame->GetNotebook();
    ASSERT_EQ(tabs->GetPageCount(), 6u);
    auto* first = dynamic_cast<CChildFrame*>(tabs->GetPage(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetViewNumber(), 2);
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
        EXPECT_FALSE(tabs->GetPageText(i).empty()) << i;
    // A screen opened later stays behind it.
    m_app.OpenView(7);
    EXPECT_EQ(dynamic_cast<CChildFrame*>(tabs->GetPage(0))->GetViewNumber(), 2);
}
