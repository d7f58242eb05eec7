// Keys through the X server: run alone on the display (RUN_SERIAL), so that no other test's
// window takes them.
#include "ui/WxTesting.h"

#include "app/ui/BoxFixture.h"
#include "print/ui/CUdskriftPrintout.h"
#include "ui/TastPaaDialog.h"

#include <string>
#include <wx/button.h>
#include <wx/print.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace
{

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Default;
using platform::ui::Icon;

// Handles events for at least 100 ms, 20 rounds of 5 ms, since clicks and keys sent through the X
// server arrive some time after the call that sends them.
void Settle()
{
    for (int i = 0; i < 20; ++i)
    {
        wxYield();
        wxMilliSleep(5);
    }
}

using EscapeSerialTest = BoxFixture<CTastPaaDialog>;

// Opens one real box after another and expects the answer that does no harm. Escape means Nej for
// an ordinary question, but Ja where Ja stops the work ("Afbryd?"), Annuller where there is such a
// button, and Ok for a plain message.
TEST_F(EscapeSerialTest, EscapeGivesEachBoxItsSafeAnswer)
{
    std::string lang = "Følgende medarbejdere har ikke nogen ophørsdato.\n\n";
    // Eighty lines make the text long. The number ends in 10 + i, so the lines run from 0101800110
    // to 0101800189.
    for (int i = 0; i < 80; ++i)
        lang += "01018001" + std::to_string(10 + i) + "  Medarbejder " + std::to_string(i) + "\n";
    struct Case
    {
        const char* what;
        std::string text;
        Buttons buttons;
        Default standard;
        Answer escape;
    };
    const Case cases[] = {
        {"a Ja/Nej question", "Fortsæt med at ændre nuværende lønperiodes datoer ?",
         Buttons::YesNo, Default::First, Answer::No},
        {"a delete question", "Slet medarbejderen: 01 01 80-0001 Anna?", Buttons::YesNo,
         Default::No, Answer::No},
        {"a question whose Ja stops", "PDF-filen /tmp/x.pdf kan ikke gemmes.\n\nAfbryd?",
         Buttons::YesNo, Default::Yes, Answer::Yes},
        {"a long list", lang + "\nFortsæt?", Buttons::YesNo, Default::No, Answer::No},
        {"a long list whose Ja stops", lang + "\nAfbryd?", Buttons::YesNo, Default::Yes,
         Answer::Yes},
        {"a question with Annuller", "Skal ændringerne for Anna gemmes ?", Buttons::YesNoCancel,
         Default::First, Answer::Cancel},
        {"a message", "Perioden er afsluttet.", Buttons::Ok, Default::First, Answer::Ok},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Remembered per case, so that a box left open is reported under its own case and not
        // again in the following ones.
        const int leftOpen = m_boxes.leftOpen;
        Answer answer = Answer::Cancel;
        switch (c.standard)
        {
        case Default::First: answer = m_hook.Show(c.text, "Advarsel!", c.buttons, Icon::Warning);
            break;
        case Default::No:
            answer = m_hook.ShowDefaultNo(c.text, "Advarsel!", c.buttons, Icon::Warning);
            break;
        case Default::Yes:
            answer = m_hook.ShowDefaultYes(c.text, "Fejl", c.buttons, Icon::Error);
            break;
        }
        EXPECT_EQ(m_boxes.leftOpen, leftOpen) << "Escape left the box open";
        EXPECT_EQ(answer, c.escape);
        // Lets late events of the closed box pass before the next one opens and waits for its own
        // Escape.
        Settle();
    }
}

TEST_F(EscapeSerialTest, EscapeClosesThePrintPreviewAButtonOpened)
{
    const UdskriftDocument document = [](CUdskrift& writer, int& page, int toOutput) {
        writer.PrintLine("Linje", page, toOutput);
    };
    auto* vis = new wxButton(m_frame, wxID_ANY, "Vis");
    vis->Bind(wxEVT_BUTTON, [this, document](wxCommandEvent&) {
        ShowUdskriftPreview(m_frame, "Udskrift", document, UdskriftSettings{}, false);
    });
    m_frame->Raise();
    Settle();
    // Destroy only marks a frame and deletes it later, so a preview already on its way out counts
    // as closed. Looked up anew on each call, because an earlier pointer may be dead by then.
    const auto preview = [] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* p = dynamic_cast<wxPreviewFrame*>(w); p != nullptr && !p->IsBeingDeleted())
                return p;
        return static_cast<wxPreviewFrame*>(nullptr);
    };
    wxUIActionSimulator sim;
    const wxRect r = vis->GetScreenRect();
    // The simulator works in screen coordinates, so the pointer goes to the middle of the button's
    // screen rectangle before the click.
    sim.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
    Settle();
    sim.MouseClick();
    // Half a second or more for the click to arrive and the preview to open.
    for (int i = 0; i < 5; ++i)
        Settle();
    ASSERT_NE(preview(), nullptr);

    sim.Char(WXK_ESCAPE);
    for (int i = 0; i < 5; ++i)
        Settle();
    Pump();
    wxPreviewFrame* open = preview();
    EXPECT_EQ(open, nullptr);
    // Reached only when Escape failed. The leftover preview is removed here so that it does not
    // stay on the display after the test, which is why the check above does not stop it.
    if (open != nullptr)
        open->Destroy();
    Pump();
}

} // namespace
