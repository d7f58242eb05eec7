/*
 * Exports a marked company for the web version through the company list's own handler, with the
 * file dialog answered by the test.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "companies/ui/CVirView.h"

#include <sys/stat.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>

class WebEksportButtonTest : public AppFixture
{
};

TEST_F(WebEksportButtonTest, MarkedCompanyIsWrittenForTheWebVersion)
{
    AddCompany("12345678", "Bageren");
    m_app.GetCore().SyncCompanySettings();
    m_app.OpenView(1);
    auto* view = dynamic_cast<CVirView*>(m_app.IsViewOpen(1));
    ASSERT_NE(view, nullptr);
    view->GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Called directly so that the view takes over the marked row before its number is checked.
    view->OnSelectionChanged();
    ASSERT_EQ(view->GetSelectedSeNr(), "12345678");

    const auto path = m_folder.File("web.xml");
    m_messages.Expect("Eksporten er foretaget, og filen kan nu indlæses i web-versionen!");
    wxTEST_DIALOG(view->OnWebEksport(), wxExpectModal<wxFileDialog>(path.string()));
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the owner may read and write the exported file; the mask removes the file type bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    m_app.GetSettings().ClearLists();
}
