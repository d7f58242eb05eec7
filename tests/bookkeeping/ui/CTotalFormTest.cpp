/*
 * Opens the company totals as a view of the running program, steps between months and saves the
 * result as PDF. One employee record for January 2025 is the only source of amounts, so each
 * figure can be traced to it.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "bookkeeping/ui/CTotalForm.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "platform/Clock.h"

#include <wx/radiobut.h>

using platform::CDateTime;

class TotalFormTest : public AppFixture
{
};

TEST_F(TotalFormTest, ShowsMonthAndYearAndMovesBetweenMonths)
{
    // Sets the month the view opens on, January 2025.
    platform::clock::Set(CDateTime(2025, 1, 15));
    AddCompany("12345678", "Bageren");
    CMedarbejderData m;
    m.se_nr = "12345678";
    m.cpr_nr = "0101801235";
    m.startdato = CDateTime(2025, 1, 1);
    m.slutdato = CDateTime(2025, 1, 31);
    m.dispdato = CDateTime(2025, 1, 31);
    m.atp = 99.0;
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(m, true));
    m_app.GetActiveDoc()->SetSeNr("12345678");
    m_app.OpenView(11);
    auto* view = dynamic_cast<CTotalForm*>(m_app.IsViewOpen(11));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "Total for virksomhed - 12 34 56 78   Bageren");
    // Without amounts by one date the basis is mixed and its choice hidden.
    EXPECT_TRUE(view->GetBasis(CTotaler::Grundlag::Blandet)->GetValue());
    EXPECT_FALSE(view->GetBasis(CTotaler::Grundlag::Dispdato)->IsShown());
    EXPECT_EQ(view->GetMonthHeading(), "januar");
    // The record's ATP of 99.00 shows as three times that, 297.00, for the month (false) and the
    // year (true).
    EXPECT_EQ(view->GetValue(8, false), "297,00");
    EXPECT_EQ(view->GetValue(8, true), "297,00");
    view->OnPrevious();
    EXPECT_EQ(view->GetMonthHeading(), "december");
    // December belongs to 2024, which has no records, so the year's total drops to zero too.
    EXPECT_EQ(view->GetValue(8, false), "0,00");
    EXPECT_EQ(view->GetValue(8, true), "0,00");
    // Once back to January, once more to February, where the year still counts January.
    view->OnNext();
    view->OnNext();
    EXPECT_EQ(view->GetMonthHeading(), "februar");
    EXPECT_EQ(view->GetValue(8, true), "297,00");

    const auto path = m_folder.File("total.pdf");
    m_messages.Expect("PDF'en blev gemt.");
    view->SaveAsPdfTo(path);
    EXPECT_NE(testsupport::PdfToText(path).find("Hele 2025"), std::string::npos);
}
