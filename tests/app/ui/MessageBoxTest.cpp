/*
 * Opens message boxes and print previews and checks their size, position, buttons and default
 * button without a user. CShownBoxes is called by wx as a dialog is about to run modally; it
 * measures the dialog, appends a record and returns an answer in the user's place. The tests then
 * read the records by index, so the order of the Show calls matters. Previews are not caught by
 * that hook and are looked up among wx's top-level windows instead.
 */
#include "ui/WxTesting.h"

#include "app/ui/BoxFixture.h"
#include "pay/AfslutPeriode.h"
#include "print/ui/CUdskriftPrintout.h"

#include <algorithm>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/print.h>

namespace
{

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

/// What a shown message box looked like; each is answered with Nej (or OK).
struct CShownBoxes : wxModalDialogHook
{
    struct Box
    {
        std::string text;
        wxRect rect;
        bool buttonsInside = true;
        int buttons = 0;
        // Stays wxID_NONE when the dialog has no default item, so a missing default fails a
        // comparison with Ja or Nej.
        int defaultId = wxID_NONE;
    };

    int Enter(wxDialog* dlg) override
    {
        Box box;
        if (auto* msg = dynamic_cast<wxMessageDialogBase*>(dlg))
            box.text = msg->GetMessage().utf8_string();
        box.rect = dlg->GetScreenRect();
        // A rectangle made from a size alone starts at 0,0, which matches GetRect of a button,
        // given relative to its parent and not to the screen.
        const wxRect inside(dlg->GetClientSize());
        for (int id : {wxID_YES, wxID_NO, wxID_OK, wxID_CANCEL})
            if (wxWindow* button = dlg->FindWindow(id))
            {
                ++box.buttons;
                // One button outside is enough to make this false for the whole box.
                box.buttonsInside = box.buttonsInside && inside.Contains(button->GetRect());
            }
        if (wxWindow* standard = dlg->GetDefaultItem())
            box.defaultId = standard->GetId();
        boxes.push_back(box);
        // A result other than wxID_NONE makes wx skip the modal loop and hand this id to the
        // caller; with wxID_NONE the test would wait for a user.
        return dlg->FindWindow(wxID_NO) ? wxID_NO : wxID_OK;
    }
    void Exit(wxDialog*) override {}

    std::vector<Box> boxes;
};

using MessageBoxTest = BoxFixture<CShownBoxes>;

TEST_F(MessageBoxTest, LongTextsAreWrappedSoThatEveryBoxFits1024x768WithItsButtons)
{
    std::string long600;
    while (long600.size() < 600)
        long600 += "Lønperioden for medarbejderen kan ikke afsluttes før lønsedlen er dannet. ";
    // size() counts bytes and ø takes two, so a sentence is 77 bytes and the loop stops at 616.
    // The cut to 600 falls after "lønse", between whole characters; a changed sentence must not be
    // cut inside an ø, which would leave invalid UTF-8.
    long600.resize(600);
    const std::string texts[] = {
        "Benyt kun denne funktion hvis start-/slut- eller dispositionsdatoen for den nuværende "
        "periode skal ændres. Hvis det er en ny lønperiode, der skal dannes, så vælges 'Start "
        "ny lønperiode'. Fortsæt med at ændre nuværende lønperiodes datoer ?",
        "P-nummer (produktionsenhedsnummer) for 12 34 56 78 - 01 01 80-0001 Anna skal enten "
        "være tomt eller et gyldigt 10-cifret P-nummer. Indberetningen bliver formentlig "
        "afvist af Skat. P-nummer kan ændres i Løn-vinduet under eIndkomst-fanebladet.",
        "Statistikken kunne ikke dannes! 01 01 80-0001  Anna mangler statistikoplysninger. De "
        "indføjes i Løn-vinduet under Statistik-fanebladet. Husk at indføje dem fra starten "
        "af året.",
        long600,
        // A path has no spaces to break at.
        "Filen findes allerede:\n/home/bruger/Dokumenter/Mirvandtal/Statistik/"
        "DAB.12345678.20240315090000000000.txt/en/meget/lang/sti/uden/mellemrum/nogen/steder\n"
        "Vil du erstatte den?",
    };
    for (const std::string& text : texts)
        m_hook.Show(text, "Advarsel!", Buttons::YesNo, Icon::Warning);
    // More lines than a screen holds: a list of 80 employees.
    std::string liste = "Følgende medarbejdere har ikke nogen ophørsdato.\n\n";
    for (int i = 0; i < 80; ++i)
        liste += "0101800" + std::to_string(100 + i) + "  Medarbejder " + std::to_string(i) + "\n";
    m_hook.Show(liste + "\nFortsæt?", "Advarsel!", Buttons::YesNo, Icon::Warning);
    // The warning before a period is closed, as the program asks it.
    platform::ui::SetMessageHook(&m_hook);
    // This function asks through the installed hook, so m_hook is installed just for the call. The
    // box is answered Nej, which must come back as false.
    EXPECT_FALSE(afslutperiode::AdvarOmUdskrift("0101800001", "Anna"));
    platform::ui::SetMessageHook(&m_messages);

    // Five texts, the employee list and the period warning make 7. An ASSERT, since boxes[3] is
    // read further down.
    ASSERT_EQ(m_boxes.boxes.size(), std::size(texts) + 2);
    const wxRect screen = wxDisplay(0u).GetClientArea();
    for (const auto& box : m_boxes.boxes)
    {
        SCOPED_TRACE(box.text);
        EXPECT_LE(box.rect.width, 1024);
        EXPECT_LE(box.rect.height, 768);
        EXPECT_TRUE(screen.Contains(box.rect));
        EXPECT_EQ(box.buttons, 2);
        EXPECT_TRUE(box.buttonsInside);
    }
    // Wrapping moves no word: the box says what was asked.
    wxString shown = wxString::FromUTF8(m_boxes.boxes[3].text);
    // long600 holds no line break of its own, so turning each break back into a space must give
    // the original text.
    shown.Replace("\n", " ");
    EXPECT_EQ(shown.utf8_string(), long600);
}

TEST_F(MessageBoxTest, DeletingOrDoubtfulQuestionsHaveNejAsTheDefault)
{
    m_hook.Show("Gem?", "Mirvandtal", Buttons::YesNo, Icon::Question);
    m_hook.ShowDefaultNo("Slet virksomheden: 11 11 11 11 Smeden?", "Advarsel!", Buttons::YesNo,
                         Icon::Warning);
    // Three buttons here, to show that Nej is also the default where Annuller is offered.
    m_hook.ShowDefaultNo("Slet medarbejderen?", "Advarsel!", Buttons::YesNoCancel,
                         Icon::Question);
    ASSERT_EQ(m_boxes.boxes.size(), 3u);
    EXPECT_EQ(m_boxes.boxes[0].defaultId, wxID_YES);
    EXPECT_EQ(m_boxes.boxes[1].defaultId, wxID_NO);
    EXPECT_EQ(m_boxes.boxes[2].defaultId, wxID_NO);
}

TEST_F(MessageBoxTest, BoxesAndPreviewsOpenCentredOnTheMainWindowAndInsideTheScreen)
{
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // The main window near the right edge of the screen.
    m_frame->SetSize(screen.GetRight() - 500, screen.y + 100, 480, 400);
    PumpEvents();
    const wxPoint centre = m_frame->GetScreenRect().GetPosition()
                           + wxPoint(m_frame->GetSize().x / 2, m_frame->GetSize().y / 2);

    m_hook.Show("Skal ændringerne gemmes?", "Gem ændringer", Buttons::YesNo, Icon::Question);
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    const wxRect box = m_boxes.boxes[0].rect;
    EXPECT_TRUE(screen.Contains(box));
    // Only the vertical centre is compared. The window's middle lies about 260 px from the right
    // edge, so a box wider than about 520 px has to be shifted sideways to stay on the screen. The
    // 2 px allow for halving odd sizes.
    EXPECT_NEAR(box.y + box.height / 2, centre.y, 2);

    const UdskriftDocument document = [](CUdskrift& writer, int& page, int toOutput) {
        writer.PrintLine("Linje", page, toOutput);
    };
    std::vector<wxPreviewFrame*> previews;
    for (int i = 0; i < 3; ++i)
    {
        ShowUdskriftPreview(m_frame, "Udskrift", document, UdskriftSettings{}, false);
        PumpEvents();
        // The new preview is the one not yet in the list, which keeps previews in opening order.
        // Earlier ones stay open, so a later one placed beside them would show up as a different
        // rectangle.
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* preview = dynamic_cast<wxPreviewFrame*>(w);
                preview && std::find(previews.begin(), previews.end(), preview) == previews.end())
                previews.push_back(preview);
    }
    // Each preview, the later ones too, wholly on the screen, where the first one opened.
    ASSERT_EQ(previews.size(), 3u);
    const wxRect first = previews[0]->GetScreenRect();
    for (wxPreviewFrame* preview : previews)
    {
        const wxRect r = preview->GetScreenRect();
        EXPECT_TRUE(screen.Contains(r)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        EXPECT_EQ(r, first);
        preview->Destroy();
    }
    // Destroy only marks a frame for deletion; wx deletes it while handling later events.
    PumpEvents();
}

} // namespace
