#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "app/ui/CLoenView.h"
#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "pay/ui/CDataView.h"

#include <wx/button.h>
#include <wx/settings.h>

namespace
{

const std::string kSe = "12345678";

/// A press of the left button on a window as GTK hands it over, at time t (the X server's
/// milliseconds); true when it reached the window.
bool Press(wxWindow* window, long t,
           const wxEventTypeTag<wxMouseEvent>& type = wxEVT_LEFT_DOWN)
{
    bool reached = false;
    const auto seen = [&reached](wxMouseEvent& event) {
        reached = true;
        event.Skip();
    };
    window->Bind(type, seen);
    wxMouseEvent press(type);
    press.SetEventObject(window);
    press.SetId(window->GetId());
    press.SetTimestamp(t);
    window->GetEventHandler()->ProcessEvent(press);
    window->Unbind(type, seen);
    return reached;
}

class DobbeltklikTest : public AppFixture
{
};

TEST_F(DobbeltklikTest, TheSecondPressOfADoubleClickStaysOutOfTheScreenTheFirstOpened)
{
    AddCompany(kSe, "Smedien ApS");
    AddMarchAndApril(kSe, "0101800001", "Anna", 0, 30);
    m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
    m_app.GetActiveDoc()->SetSeNr(kSe);
    m_app.OpenView(2);
    auto* menu = dynamic_cast<CLoenView*>(m_app.IsViewOpen(2));
    ASSERT_NE(menu, nullptr);
    wxButton* loen = menu->GetButton(CLoenView::ID_LOEN);
    // What the first press on "Løn" opens, under the pointer.
    m_app.OpenView(4);
    auto* view = dynamic_cast<CDataView*>(m_app.IsViewOpen(4));
    ASSERT_NE(view, nullptr);
    wxButton* afslut = view->GetButton(CDataView::ID_AFSLUT);
    const long dobbeltklik = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    ASSERT_GT(dobbeltklik, 0);

    struct Case
    {
        const char* what;
        wxWindow* second;
        long after;
        wxEventTypeTag<wxMouseEvent> type;
        bool reaches;
    };
    const Case cases[] = {
        {"the second press, in the opened screen", afslut, 120, wxEVT_LEFT_DOWN, false},
        {"its double click", afslut, 120, wxEVT_LEFT_DCLICK, false},
        {"at the end of the double-click time", afslut, dobbeltklik, wxEVT_LEFT_DOWN, false},
        {"a press after it", afslut, dobbeltklik + 1, wxEVT_LEFT_DOWN, true},
        {"a double click within one screen", loen, 120, wxEVT_LEFT_DOWN, true},
    };
    long t = 5'000'000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        t += 10'000;
        ASSERT_TRUE(Press(loen, t));
        EXPECT_EQ(Press(c.second, t + c.after, c.type), c.reaches);
    }
    // A press the program makes carries no time: it always reaches its window.
    ASSERT_TRUE(Press(loen, t + 10'000));
    EXPECT_TRUE(Press(afslut, 0));
}

} // namespace
