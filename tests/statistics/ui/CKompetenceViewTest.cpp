/*
 * Checks the competence fund view from opening to total: the clock picks the half-year, the chosen
 * agreement gives the rate, and CalculateTotal multiplies it by the hours of the employees still
 * included. Selections made from code send no event, so the test calls ShowSats and
 * FillOverenskomster itself.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "app/ui/CommandIds.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "statistics/ui/CKompetenceView.h"

#include "platform/Clock.h"

#include <wx/choice.h>
#include <wx/hyperlink.h>
#include <wx/listctrl.h>

using platform::CDateTime;

namespace
{

class KompetenceViewTest : public AppFixture
{
protected:
    void TearDown() override
    {
        platform::clock::Reset();
        AppFixture::TearDown();
    }
};

TEST_F(KompetenceViewTest, HalfYearRateIncludedEmployeesAndTotal)
{
    // September 2015 makes the view open on the 1st half-year of 2015, where the March rows below
    // belong.
    platform::clock::Set(CDateTime(2015, 9, 10, 9, 0, 0));
    AddCompany("11111111", "Anders");
    for (const auto& [cpr, navn] : {std::pair{"0101801111", "Anna"}, {"0202802222", "Bent"}})
    {
        CMedarbejderData r;
        r.se_nr = "11111111";
        r.cpr_nr = cpr;
        r.navn = navn;
        r.startdato = CDateTime(2015, 3, 1);
        r.slutdato = CDateTime(2015, 3, 31);
        r.afloen_form = 1;
        r.antal_timer = 312.5;
        r.nyeste = true;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(r, true));
    }
    m_app.GetActiveDoc()->SetSeNr("11111111");
    Command(ID_KOMPETENCE);
    auto* view = dynamic_cast<CKompetenceView*>(m_app.IsViewOpen(23));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "Kompetencefonde - 11 11 11 11   Anders");
    EXPECT_EQ(view->GetPortal()->GetURL().utf8_string(), CKompetenceView::kPortalStandard);
    // In September the view opens on the 1st half-year.
    EXPECT_EQ(view->GetHalvaar()->GetSelection(), 0);
    ASSERT_EQ(view->GetListe()->GetItemCount(), 2);

    // No agreement chosen under "Kompetencefonde": no rate.
    m_messages.Expect("Der blev ikke fundet en sats.");
    EXPECT_FALSE(view->CalculateTotal());
    m_messages.Expect("Der blev ikke fundet beløb på nogen medarbejdere.");
    // The calculation above failed and left no amounts, so printing gives a message instead.
    view->Print(true);

    view->GetOverenskomst()->SetSelection(6); // 10060
    view->ShowSats();
    EXPECT_EQ(view->Text(CKompetenceView::ID_SATS),
              "0,58 kr./præsteret time (977,50 kr./år/fuldtidsbeskæftiget)");
    // Takes Bent out of the calculation, which leaves one result for the two listed employees.
    view->GetListe()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    view->SetInkluderet(false);
    ASSERT_TRUE(view->CalculateTotal());
    ASSERT_EQ(view->Resultater().size(), 1u);
    // The hours are shown without decimals but calculated in full: 312.5 x 0.58 = 181.25, whereas
    // 312 would give 180.96.
    EXPECT_EQ(view->GetListe()->GetItemText(0, 3).utf8_string(), "312");
    EXPECT_EQ(view->GetListe()->GetItemText(0, 4).utf8_string(), "181,25");
    EXPECT_EQ(view->Text(CKompetenceView::ID_TOTAL), "181,25");

    // Another scheme empties the results.
    view->GetOrdning()->SetSelection(2);
    // Changing the scheme refills the agreements, so amounts from the former agreement must not
    // stay on show.
    view->FillOverenskomster();
    EXPECT_TRUE(view->Resultater().empty());
    EXPECT_EQ(view->Text(CKompetenceView::ID_TOTAL), "");
    EXPECT_EQ(view->GetListe()->GetItemText(0, 4).utf8_string(), "");
}

} // namespace
