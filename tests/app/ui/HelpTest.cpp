#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "data/Hjaelp.h"
#include "data/ui/CommandIds.h"
#include "data/ui/Help.h"
#include "payentry/ui/CArkCanvas.h"
#include "payentry/ui/CArkView.h"

#include <set>
#include <wx/filename.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

namespace
{

/// The dialog gets F1 from the keyboard, then ends as Afbryd.
class ExpectF1 : public wxExpectModalBase<wxDialog>
{
protected:
    int OnInvoked(wxDialog* dlg) const override
    {
        wxKeyEvent f1(wxEVT_CHAR_HOOK);
        f1.m_keyCode = WXK_F1;
        f1.SetEventObject(dlg);
        dlg->ProcessWindowEvent(f1);
        return wxID_CANCEL;
    }
};

/// The help window over a dialog, closed at once; the page it opened at is kept.
class ExpectHelp : public wxExpectModalBase<wxHtmlHelpDialog>
{
public:
    explicit ExpectHelp(std::string& page) : m_page(page) {}

protected:
    int OnInvoked(wxHtmlHelpDialog* dlg) const override
    {
        wxHtmlWindow* html = dlg->GetHelpWindow()->GetHtmlWindow();
        m_page = wxFileName(html->GetOpenedPage()).GetFullName().utf8_string();
        return wxID_CANCEL;
    }

private:
    std::string& m_page;
};

class HelpTest : public AppFixture
{
protected:
    void TearDown() override
    {
        CloseHelp();
        AppFixture::TearDown();
    }

    /// A company with one current employee, its settings and the document on it.
    void CompanyWithEmployee()
    {
        AddCompany("22222222", "Med Folk");
        AddEmployee("22222222", "0202021234", false);
        m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>("22222222"));
        m_app.RefreshCompanyFlags();
        m_app.GetActiveDoc()->SetSeNr("22222222");
    }

    /// F1 in the company list, then in the pay view: each screen's own page.
    void F1InTwoScreens()
    {
        m_app.OpenView(1);
        Command(wxID_HELP);
        EXPECT_EQ(ShownHelpPage(), "virksomheder.html");
        Command(ID_LOEN);
        ASSERT_TRUE(m_app.IsViewOpen(4));
        Command(wxID_HELP);
        EXPECT_EQ(ShownHelpPage(), "loen.html");
    }
};

TEST_F(HelpTest, F1OpensThePageOfTheActiveScreen)
{
    CompanyWithEmployee();
    F1InTwoScreens();
    // The book is read as UTF-8: the Danish letters arrive whole.
    EXPECT_NE(ShownHelpText().find("Lønvinduet viser én medarbejder"), std::string::npos)
        << ShownHelpText();

    Command(ID_LOEN_INDTASTNING);
    auto* sheet = dynamic_cast<CArkView*>(m_app.IsViewOpen(19));
    ASSERT_NE(sheet, nullptr);
    // F1 typed in the sheet's grid, as the user does.
    wxKeyEvent f1(wxEVT_CHAR_HOOK);
    f1.m_keyCode = WXK_F1;
    f1.SetEventObject(sheet->GetCanvas());
    sheet->GetCanvas()->ProcessWindowEvent(f1);
    EXPECT_EQ(ShownHelpPage(), "loenindtastning.html");
}

TEST_F(HelpTest, ClosingTheMainWindowClosesTheHelpWindowFirst)
{
    const auto helpFrames = [] {
        int n = 0;
        for (wxWindow* w : wxTopLevelWindows)
            n += dynamic_cast<wxHtmlHelpFrame*>(w) != nullptr && !w->IsBeingDeleted();
        return n;
    };
    m_app.OpenView(1);
    Command(wxID_HELP);
    ASSERT_EQ(helpFrames(), 1);
    // The user closes the program with the help window open; the help frame is deleted at
    // the next idle, after its controller is gone (the memory check of this test sees a
    // write into the freed controller).
    m_frame->Close(true);
    Pump();
    EXPECT_EQ(m_app.GetMainFrame(), nullptr);
    EXPECT_EQ(helpFrames(), 0);
    EXPECT_EQ(ShownHelpPage(), "");
}

TEST_F(HelpTest, F1InADialogOfTheRegistryOpensTheDialogsPage)
{
    int context = 0;
    {
        const CHelpDialogScope running(IDD_FIRMA_OPLYSNINGER);
        context = ActiveHelpContext();
    }
    EXPECT_EQ(context, 0x20000 + IDD_FIRMA_OPLYSNINGER);
    // Outside the dialog the active screen counts again.
    m_app.OpenView(1);
    EXPECT_EQ(ActiveHelpContext(), 0x30000 + 1);
}

TEST_F(HelpTest, HelpOverADialogEndsWithItAndF1WorksInTheScreensAfterwards)
{
    CompanyWithEmployee();
    // Opsætning > PDF..., F1, the help closed, then Afbryd: as the user did.
    std::string page;
    wxTEST_DIALOG(Command(ID_PDF), ExpectF1(), ExpectHelp(page));
    EXPECT_EQ(page, "opsaetning.html#pdf");
    Pump();

    // F1 in two screens afterwards: their own pages in the screens' help window.
    F1InTwoScreens();
    // Company data is a dialog on the shared base too: F1 there opens its page.
    wxTEST_DIALOG(Command(ID_FIRMA), ExpectF1(), ExpectHelp(page));
    EXPECT_EQ(page, "virksomheder.html#firma-oplysninger");
    Pump();
    Command(wxID_HELP);
    EXPECT_EQ(ShownHelpPage(), "loen.html");
}

TEST(HelpBook, ContentsAndIndexKeepTheDanishLetters)
{
    wxHtmlHelpData book;
    ASSERT_TRUE(book.AddBook(wxString::FromUTF8(hjaelp::ProjectFile().string())));
    ASSERT_EQ(book.GetBookRecArray().size(), 1u);
    EXPECT_EQ(book.GetBookRecArray()[0].GetTitle().utf8_string(), "Hjælp til Mirvandtal");
    const auto names = [](const wxHtmlHelpDataItems& items) {
        std::set<std::string> all;
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_FALSE(items[i].name.empty()) << items[i].page.utf8_string();
            all.insert(items[i].name.utf8_string());
        }
        return all;
    };
    const std::set<std::string> contents = names(book.GetContentsArray());
    for (const char* entry : {"Hjælp til Mirvandtal", "Løn", "Løn-indtastning", "Opsætning",
                              "Bogføring", "Beløb til Skat og lønoplysningssedler"})
        EXPECT_TRUE(contents.count(entry)) << entry;
    const std::set<std::string> index = names(book.GetIndexArray());
    for (const char* entry : {"AM-bidrag", "Lønseddel", "Opsætning", "Virksomheder"})
        EXPECT_TRUE(index.count(entry)) << entry;
}

} // namespace
