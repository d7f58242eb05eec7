/*
 * Covers two statistics views opened for the active company. The annual totals view lists
 * employees with a period in the year shown and keeps track of which are chosen. The marked days
 * view must close itself when its list cannot be read.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "app/ui/CommandIds.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "statistics/ui/CMaerkeView.h"
#include "statistics/ui/CStatView.h"

#include "platform/Clock.h"

#include <wx/listbox.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{

class StatistikViewsTest : public AppFixture
{
protected:
    void TearDown() override
    {
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    // Stores one March period in the given year; that year decides where the annual list shows the
    // employee.
    void Raekke(const std::string& cpr, const std::string& navn, int aar)
    {
        CMedarbejderData r;
        r.se_nr = "11111111";
        r.cpr_nr = cpr;
        r.navn = navn;
        r.startdato = CDateTime(aar, 3, 1);
        r.slutdato = CDateTime(aar, 3, 31);
        r.nyeste = true;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(r, true));
    }
};

TEST_F(StatistikViewsTest, AnnualTotalsListTheYearsEmployees)
{
    platform::clock::Set(CDateTime(2024, 5, 1, 9, 0, 0));
    AddCompany("11111111", "Anders");
    // Bent is stored before Anna but listed after her, so the view sorts and does not follow the
    // order of storage. Carl has only a 2019 row and stays out of 2024.
    Raekke("0202802222", "Bent", 2024);
    Raekke("0101801111", "Anna", 2024);
    Raekke("0303803333", "Carl", 2019);
    m_app.GetActiveDoc()->SetSeNr("11111111");
    Command(ID_AARSTOTAL);
    auto* view = dynamic_cast<CStatView*>(m_app.IsViewOpen(15));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "Årstotal pr. medarbejder - 11 11 11 11   Anders");
    ASSERT_EQ(view->GetListe()->GetCount(), 2u);
    EXPECT_EQ(view->GetListe()->GetString(0).utf8_string(), "01 01 80-1111  Anna");
    // The view opens with its first entry chosen.
    EXPECT_EQ(view->Valgte(), std::vector<std::string>{"0101801111"});
    // Works as a switch: with one of two chosen it selects both, and with both chosen it clears
    // the selection.
    view->OnSelectAll();
    EXPECT_EQ(view->Valgte().size(), 2u);
    view->OnSelectAll();
    EXPECT_TRUE(view->Valgte().empty());
    view->Print(false); // nothing chosen: nothing happens

    // ChangeValue sends no event, so the handler is called by hand. Only Carl's row lies in 2019.
    view->GetAar()->ChangeValue("2019");
    view->OnYearEdited();
    EXPECT_EQ(view->GetYear(), 2019);
    ASSERT_EQ(view->GetListe()->GetCount(), 1u);
}

TEST_F(StatistikViewsTest, MarkedDaysViewClosesWhenTheListCannotBeRead)
{
    AddCompany("11111111", "Anders");
    m_app.GetActiveDoc()->SetSeNr("11111111");
    m_app.OpenView(10);
    auto* view = dynamic_cast<CMaerkeView*>(m_app.IsViewOpen(10));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "Mærkedage - 11 11 11 11   Anders");
    EXPECT_EQ(view->Valgt(), MaerkeListe::Anciennitet);
    view->Vaelg(MaerkeListe::RundeFoedselsdage);
    EXPECT_EQ(view->Valgt(), MaerkeListe::RundeFoedselsdage);

    // A table the list's statement cannot read.
    auto& db = m_app.GetDatabase()->GetDatabase();
    // The table is made again under the same name with a single column, so it exists but lacks the
    // columns the list asks for.
    db.Execute("drop table Medarbejdere", {});
    db.Execute("create table Medarbejdere (x int)", {});
    m_messages.Expect("Medarbejdere");
    EXPECT_FALSE(view->Print(true));
    // Lets pending events run, after which the view is gone; the pointer must not be used from
    // here on.
    Pump();
    EXPECT_EQ(m_app.IsViewOpen(10), nullptr);
}

} // namespace
