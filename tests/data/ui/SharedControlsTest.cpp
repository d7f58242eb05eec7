/*
 * Tests three small shared controls: the link with its colours and error texts, the wait note, and
 * the question asked when a file exists. The link and the question hang on a frame from SetUp that
 * is not shown. Opening a link goes through the shell runner, which ScriptOpen replaces so that
 * the test picks the exit status and the address lands in m_opened. The question is answered by a
 * wxExpectModal specialisation in place of a user.
 */
#include "ui/WxTesting.h"

#include "common/TestSupport.h"
#include "data/ui/CFilFindesDlg.h"
#include "data/ui/CGemmerVindue.h"
#include "data/ui/CHyperLink.h"

#include "platform/shell/Shell.h"

#include <chrono>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

using platform::ui::Answer;

namespace
{

class SharedControlsTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override { m_frame = new wxFrame(nullptr, wxID_ANY, "test"); }
    void TearDown() override
    {
        // The scripted runner captures the fixture, so it is removed before the fixture goes.
        platform::shell::SetRunner({});
        m_frame->Destroy();
        testsupport::ProgramFolderTest::TearDown();
    }

    /// Lets xdg-open answer with the status and records what it was asked to open.
    void ScriptOpen(int status)
    {
        platform::shell::SetRunner([this, status](const std::vector<std::string>& argv) {
            // The first argument is the opening program and the second the address; at throws if
            // there is no second.
            m_opened.push_back(argv.at(1));
            return status;
        });
    }

    wxFrame* m_frame = nullptr;
    std::vector<std::string> m_opened;
};

int ShownNotes()
{
    int n = 0;
    // Looks through all top-level windows rather than asking CGemmerVindue, so a note left behind
    // counts too. A destroyed window can stay in the list until wxWidgets deletes it, hence the
    // test for IsShown.
    for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<CGemmerDlg*>(w) && w->IsShown())
            ++n;
    return n;
}

} // namespace

TEST_F(SharedControlsTest, LinkTakesAddressOrLabelFromTheOther)
{
    CHyperLink noAddress(m_frame, wxID_ANY, "https://example.org/a");
    EXPECT_EQ(noAddress.GetLink(), "https://example.org/a");
    CHyperLink noLabel(m_frame, wxID_ANY, "", "https://example.org/b");
    EXPECT_EQ(noLabel.GetLabel().utf8_string(), "https://example.org/b");
    EXPECT_EQ(noLabel.GetToolTipText().utf8_string(), "https://example.org/b");
    EXPECT_TRUE(noLabel.GetFont().GetUnderlined());
    noLabel.ShowUnderline(false);
    EXPECT_FALSE(noLabel.GetFont().GetUnderlined());
}

TEST_F(SharedControlsTest, LinkColoursFollowHoverAndVisit)
{
    CHyperLink link(m_frame, wxID_ANY, "Hjemmeside", "https://example.org");
    EXPECT_EQ(link.GetForegroundColour(), CHyperLink::kLinkColour);
    link.SetHovering(true);
    EXPECT_EQ(link.GetForegroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    // Hover is ended first, so the colour tested after the click is the visited one.
    link.SetHovering(false);

    ScriptOpen(0);
    link.OnClicked();
    EXPECT_EQ(m_opened, std::vector<std::string>{"https://example.org"});
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ(link.GetForegroundColour(), CHyperLink::kVisitedColour);
}

TEST_F(SharedControlsTest, FailedOpenShowsTheErrorAndStaysUnvisited)
{
    CHyperLink link(m_frame, wxID_ANY, "https://example.org");
    ScriptOpen(3); // no browser set up
    m_messages.Expect("Unable to open hyperlink:\n\nThere is no application associated");
    link.OnClicked();
    EXPECT_FALSE(link.IsVisited());

    EXPECT_EQ(CHyperLink::GetOpenErrorText(26),
              "Unable to open hyperlink:\n\nA sharing violation occurred. ");
    // A code without a text of its own is shown by its number.
    EXPECT_EQ(CHyperLink::GetOpenErrorText(1),
              "Unable to open hyperlink:\n\nUnknown Error (1) occurred.");
}

// In the last check a text of 31 in a control of 10 has 21 too many; 10 go to each side, so x is
// -10 and the width 10 + 20 = 30.
TEST_F(SharedControlsTest, FittingKeepsTheEdgeTheAlignmentNames)
{
    struct FitCase
    {
        long style;
        wxRect want;
    };
    const wxRect rect(10, 20, 100, 30);
    const wxSize text(40, 12);
    // With x 10, width 100 and a text 40 wide, right gives 10 + 100 - 40 = 70 and centre 10 + 60 /
    // 2 = 40. The top stays at 20 in each case.
    const FitCase cases[] = {
        {0, wxRect(10, 20, 40, 12)},
        {wxALIGN_RIGHT, wxRect(70, 20, 40, 12)},
        {wxALIGN_CENTRE_HORIZONTAL, wxRect(40, 20, 40, 12)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(CHyperLink::FitRect(rect, text, c.style), c.want);
    }
    // A text wider than the control grows it outwards about the centre.
    EXPECT_EQ(CHyperLink::FitRect(wxRect(0, 0, 10, 5), wxSize(31, 5), wxALIGN_CENTRE_HORIZONTAL),
              wxRect(-10, 0, 30, 5));
}

TEST_F(SharedControlsTest, WaitNoteShowsOneNoteAndCloses)
{
    {
        CGemmerVindue vindue;
        vindue.Show("Gemmer...");
        vindue.Show("Sender mail...");
        EXPECT_EQ(ShownNotes(), 1);
        ASSERT_NE(vindue.GetNote(), nullptr);
        EXPECT_EQ(vindue.GetNote()->GetTekst(), "Sender mail...");
        EXPECT_EQ(vindue.GetNote()->GetTitle().utf8_string(), "Sender mail...");
        vindue.Close(0);
        EXPECT_EQ(vindue.GetNote(), nullptr);
        EXPECT_EQ(ShownNotes(), 0);

        // Nothing open: no wait.
        const auto start = std::chrono::steady_clock::now();
        vindue.Close(5000);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

        vindue.Show("Gemmer...");
    }
    // The owner's end closes its note.
    EXPECT_EQ(ShownNotes(), 0);
}

/// Presses one button of the file-exists question.
template <>
class wxExpectModal<CFilFindesDlg> : public wxExpectModalBase<CFilFindesDlg>
{
public:
    explicit wxExpectModal(int id) : m_id(id) {}

protected:
    int OnInvoked(CFilFindesDlg* dlg) const override
    {
        // The handler is called directly, since under the test hook no modal loop runs to deliver
        // a click.
        wxCommandEvent event(wxEVT_BUTTON, m_id);
        if (m_id == CFilFindesDlg::ID_OVERSKRIV)
            dlg->OnOverskriv(event);
        else if (m_id == CFilFindesDlg::ID_TILFOEJ)
            dlg->OnTilfoej(event);
        else
            return wxID_CANCEL;
        // The handler has set this code. Cancel has already returned without running a handler, so
        // the flag keeps its value.
        return dlg->GetReturnCode();
    }

private:
    int m_id;
};

TEST_F(SharedControlsTest, FileExistsQuestionSetsTheFlag)
{
    struct Case
    {
        int button;
        bool flagBefore;
        int wantRc;
        bool wantFlag;
    };
    // The first two start with the opposite of the wanted flag, so a handler that did nothing
    // would fail. Cancel is tried from both values to show that it changes neither.
    const Case cases[] = {
        {CFilFindesDlg::ID_OVERSKRIV, false, wxID_OK, true},
        {CFilFindesDlg::ID_TILFOEJ, true, wxID_OK, false},
        {wxID_CANCEL, true, wxID_CANCEL, true},
        {wxID_CANCEL, false, wxID_CANCEL, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        bool flag = c.flagBefore;
        // The dialog writes its answer through this pointer, so flag must outlive it.
        CFilFindesDlg dlg(&flag, m_frame);
        EXPECT_EQ(dlg.GetTitle().utf8_string(), "Filen findes allerede");
        int rc = 0;
        wxTEST_DIALOG(rc = dlg.ShowModal(), wxExpectModal<CFilFindesDlg>(c.button));
        EXPECT_EQ(rc, c.wantRc);
        EXPECT_EQ(flag, c.wantFlag);
    }
}
