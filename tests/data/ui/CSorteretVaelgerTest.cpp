/*
 * Fills a sorted choice control and checks the Danish order of its entries, where new ones are
 * inserted and which entry a search finds.
 */
#include "ui/WxTesting.h"

#include "data/ui/CSorteretVaelger.h"
#include "data/ui/WxText.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace
{

std::vector<std::string> Entries(const CSorteretVaelger& vaelger)
{
    std::vector<std::string> entries;
    for (unsigned i = 0; i < vaelger.GetCount(); ++i)
        entries.push_back(vaelger.GetString(i).utf8_string());
    return entries;
}

class SorteretVaelgerTest : public ::testing::Test
{
protected:
    // The frame owns the control a test makes with new, and destroying the frame destroys the
    // control as well.
    void SetUp() override { m_frame = new wxFrame(nullptr, wxID_ANY, "test"); }
    void TearDown() override { m_frame->Destroy(); }
    wxFrame* m_frame = nullptr;
};

TEST_F(SorteretVaelgerTest, KeepsDanishOrderAndFindsEntries)
{
    auto* vaelger = new CSorteretVaelger(m_frame, wxID_ANY);
    vaelger->Fill({"Åse", "bent", "Ærø", "Anna", "Øster", "Zacho", " 2 medarbejdere:", "anna"});
    // Case ignored, æ, ø, å after z; equal names but for case in a fixed order.
    EXPECT_EQ(Entries(*vaelger),
              (std::vector<std::string>{" 2 medarbejdere:", "Anna", "anna", "bent", "Zacho",
                                        "Ærø", "Øster", "Åse"}));
    EXPECT_EQ(vaelger->InsertSorted(U("Carl")), 4);
    // Carl has moved Zacho to 5 and Ærø to 6, so Ødis lands at 7, just before Øster.
    EXPECT_EQ(vaelger->InsertSorted(U("Ødis")), 7);
    EXPECT_EQ(vaelger->InsertSorted(U("Abe")), 1);

    struct Find
    {
        const char* text;
        bool exact;
        int want;
    };
    // The positions count the three insertions: Abe 1, Anna 2, anna 3, bent 4, and Åse last at 10.
    // With exact the case must match too, and Ø alone does not find Øster.
    const Find cases[] = {{"anna", true, 3},  {"Anna", true, 2},  {"ANNA", false, 2},
                          {"ANNA", true, wxNOT_FOUND}, {"Åse", true, 10}, {"åse", false, 10},
                          {"Bo", false, wxNOT_FOUND},  {"Ø", true, wxNOT_FOUND},
                          {"Zz", false, wxNOT_FOUND},  {"Åsen", false, wxNOT_FOUND}};
    for (const Find& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vaelger->FindString(U(c.text), c.exact), c.want);
    }
    vaelger->SetSelection(4);
    EXPECT_EQ(vaelger->GetStringSelection().utf8_string(), "bent");
}

} // namespace
