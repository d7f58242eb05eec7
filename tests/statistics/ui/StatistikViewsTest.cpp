/*
 * Drives three statistics views through the running application against a database holding one
 * company and a few pay rows. The fixture selects the company in the active document and stops the
 * clock in September 2015. Each test stores its rows before it opens a view, since the views read
 * the database. The views are then worked through their own methods and controls, and the lists,
 * titles and totals they show are compared.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "data/ui/CommandIds.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "statistics/ui/CKompetenceView.h"
#include "statistics/ui/CMaerkeView.h"
#include "statistics/ui/CStatView.h"

#include "platform/Clock.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

namespace
{

using platform::CDateTime;

class StatistikViewsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AddCompany("11111111", "Alfa");
        m_app.GetActiveDoc()->SetSeNr("11111111");
        platform::clock::Set(CDateTime(2015, 9, 10, 9, 0, 0));
    }
    void TearDown() override
    {
        // The clock is set for the whole program, so the fixed time would otherwise follow into
        // later tests.
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    // Stores one calendar month of 2015 as a new row. The hours go into both lontimer and
    // atp_aud_timer.
    void Row(const std::string& cpr, const std::string& navn, int month, double timer)
    {
        CMedarbejderData m;
        m.se_nr = "11111111";
        m.cpr_nr = cpr;
        m.navn = navn;
        m.afloen_form = 1;
        m.startdato = CDateTime(2015, month, 1);
        m.slutdato = m.dispdato = CDateTime(2015, month, CDateTime::DaysInMonth(2015, month));
        m.lontimer = timer;
        m.atp_aud_timer = timer;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(m, true));
    }
    // Gives null both when view n is not open and when it is of another type, so one check by the
    // caller covers both.
    template <class TView>
    TView* Open(int n)
    {
        m_app.OpenView(n);
        return dynamic_cast<TView*>(m_app.IsViewOpen(n));
    }
};

TEST_F(StatistikViewsTest, CompetenceFundsFromTheMenuToTheTotal)
{
    Row("0101800001", "Anna", 3, 312.5);
    Row("0202800002", "Bo", 4, 100);
    Command(ID_KOMPETENCEFONDE);
    auto* view = dynamic_cast<CKompetenceView*>(m_app.IsViewOpen(23));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "Kompetencefonde - 11 11 11 11   Alfa");
    // In September the view opens on the first half of the year.
    EXPECT_EQ(view->GetHalvaarChoice()->GetSelection(), 0);
    wxListCtrl* list = view->GetList();
    ASSERT_EQ(list->GetItemCount(), 2);

    m_messages.Expect("Der blev ikke fundet en sats");
    view->CalculateTotal();
    EXPECT_TRUE(view->GetResults().empty());

    view->GetOverenskomst()->SetSelection(6); // 10060
    view->ShowSats();
    EXPECT_EQ(view->GetSatsText()->GetValue().utf8_string(),
              "0,58 kr./præsteret time (977,50 kr./år/fuldtidsbeskæftiget)");
    // Bo, at index 1, is selected and left out, so the calculation gives one result, Anna's.
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    view->SetInkluderet(false);
    EXPECT_FALSE(view->IsInkluderet(1));
    view->CalculateTotal();
    ASSERT_EQ(view->GetResults().size(), 1u);
    // 312,5 hours at 0,58.
    EXPECT_EQ(list->GetItemText(0, 3).utf8_string(), "312");
    EXPECT_EQ(view->GetTotal()->GetValue().utf8_string(), "181,25");

    view->GetOrdning()->SetSelection(2);
    view->FillOverenskomster();
    EXPECT_EQ(view->GetOverenskomst()->GetSelection(), 0);
    EXPECT_TRUE(view->GetTotal()->GetValue().empty()) << "a change clears the results";
    m_messages.Expect("Der blev ikke fundet beløb");
    view->Print(true);
}

TEST_F(StatistikViewsTest, AnnualTotalsListAndMarkedDaysOpen)
{
    Row("0101800001", "Anna", 3, 10);
    // The same CPR number as the row before, under a later name: the list must show one line, with
    // the name from June.
    Row("0101800001", "Anna Ny", 6, 10);
    Command(ID_AARSTOTAL);
    auto* stat = dynamic_cast<CStatView*>(m_app.IsViewOpen(15));
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->GetAar(), 2015);
    ASSERT_EQ(stat->GetList()->GetCount(), 1u);
    EXPECT_EQ(stat->GetList()->GetString(0).utf8_string(), "01 01 80-0001  Anna Ny");
    EXPECT_EQ(stat->SelectedCprNumre(), std::vector<std::string>{"0101800001"});
    stat->OnSelectAll();
    EXPECT_TRUE(stat->SelectedCprNumre().empty());
    stat->LoadEmployees(2019);
    EXPECT_EQ(stat->GetList()->GetCount(), 0u);

    auto* maerke = Open<CMaerkeView>(10);
    ASSERT_NE(maerke, nullptr);
    EXPECT_EQ(maerke->GetTitle(), "Mærkedage - 11 11 11 11   Alfa");
    maerke->SetListe(maerkedage::kJubilaeer);
    EXPECT_EQ(maerke->GetListe(), maerkedage::kJubilaeer);
}

} // namespace
