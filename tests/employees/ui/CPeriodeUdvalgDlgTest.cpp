/*
 * Tests the two dialogs that fill a CUdvaelgelse, the selection of employees by department, period
 * or date. The controls are worked by code, and TransferDataToWindow and TransferDataFromWindow
 * stand for opening the dialog and pressing OK. The selection is then checked directly or through
 * the query it builds. The period dialog edits a working copy until OK, whereas the date dialog
 * empties the caller's dates as soon as it is constructed.
 */
#include "ui/WxTesting.h"

#include "data/CFirmaSettings.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "common/DbTest.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/ui/CPeriodeUdvalgDlg.h"
#include "employees/ui/CVaelgDatoerDlg.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{

const std::string kSe = "12345678";

class PeriodeUdvalgDlgTest : public testsupport::StartetDbTest
{
protected:
    void SetUp() override
    {
        StartetDbTest::SetUp();
        // The company number must equal the kSe given to the dialogs. Its departments are 3 and 7,
        // at list positions 0 and 1, so a mix-up of position and number would show.
        m_settings.firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
        m_settings.firmaer[0]->afdelinger.push_back(std::make_unique<CAfdSettings>(3, "Lager"));
        m_settings.firmaer[0]->afdelinger.push_back(std::make_unique<CAfdSettings>(7, "Butik"));
    }
    // Gives null both when the id is missing and when the control has another type than T.
    template <class T>
    static T* Find(wxWindow& dlg, int id)
    {
        return dynamic_cast<T*>(dlg.FindWindow(id));
    }

    CSettings m_settings;
};

TEST_F(PeriodeUdvalgDlgTest, DepartmentsOnlySelectsTheWholeCompanyOfTheDepartments)
{
    CUdvaelgelse udvaelgelse;
    CPeriodeUdvalgDlg dlg(kSe, udvaelgelse, false, "kun afdeling", &m_db, m_settings);
    dlg.TransferDataToWindow();
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Udvælg medarbejdere");
    EXPECT_TRUE(Find<wxCheckBox>(dlg, CPeriodeUdvalgDlg::ID_MEDTAG_AFDELINGER)->GetValue());
    EXPECT_FALSE(Find<wxChoice>(dlg, CPeriodeUdvalgDlg::ID_PERIODEVALG)->IsEnabled());
    // Position 1 is Butik, so the query must carry department number 7 and not 1. Its parameters
    // follow the question marks: company first, then department.
    Find<wxListBox>(dlg, CPeriodeUdvalgDlg::ID_AFDELINGER)->SetSelection(1);
    ASSERT_TRUE(dlg.TransferDataFromWindow());

    platform::db::Params params;
    EXPECT_EQ(udvaelgelse.BuildQuery("Medarbejdere", kSe, params),
              "select * from Medarbejdere where se_nr = ? AND (afdeling = ?)");
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[1].AsLong(), 7);
}

TEST_F(PeriodeUdvalgDlgTest, BadDateTextKeepsTheDialogOpenAndCancelKeepsTheSelection)
{
    // Stored before the dialog is constructed; the test then enters its dates as text, which
    // allows a day such as 32.
    CSettingsExtraTabel(&m_db).SetValue(CSettingsExtraTabel::kNoDatePicker, "1");
    CUdvaelgelse udvaelgelse;
    CPeriodeUdvalgDlg dlg(kSe, udvaelgelse, false, "Pensionsliste", &m_db, m_settings);
    dlg.TransferDataToWindow();
    auto* valg = Find<wxChoice>(dlg, CPeriodeUdvalgDlg::ID_PERIODEVALG);
    valg->SetSelection(0);
    // SetSelection sends no event, so the choice is announced by hand to make the dialog react as
    // it does to a user.
    wxCommandEvent event(wxEVT_CHOICE, valg->GetId());
    event.SetEventObject(valg);
    valg->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(dlg.GetWorking().kind, CUdvaelgelse::kInterval);
    // Not stored before OK.
    EXPECT_EQ(udvaelgelse.kind, CUdvaelgelse::kMaaned);

    Find<wxTextCtrl>(dlg, CPeriodeUdvalgDlg::ID_FRA_TEKST)->ChangeValue("32-01-2024");
    m_messages.Expect("Fejl i Fra-dato");
    // The refused transfer must leave the caller's selection on kMaaned, even though the working
    // copy already says kInterval.
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    EXPECT_EQ(udvaelgelse.kind, CUdvaelgelse::kMaaned);

    Find<wxTextCtrl>(dlg, CPeriodeUdvalgDlg::ID_FRA_TEKST)->ChangeValue("01-01-2024");
    Find<wxTextCtrl>(dlg, CPeriodeUdvalgDlg::ID_TIL_TEKST)->ChangeValue("31-01-2024");
    ASSERT_TRUE(dlg.TransferDataFromWindow());
    EXPECT_EQ(udvaelgelse.kind, CUdvaelgelse::kInterval);
    EXPECT_EQ(udvaelgelse.toDate, CDateTime(2024, 1, 31));
}

TEST_F(PeriodeUdvalgDlgTest, DateDialogAddsTheChosenDates)
{
    // One employee with two periods, of which only February is marked as the newest.
    for (const auto& [cpr, slut, nyeste] :
         {std::tuple{"0101010001", CDateTime(2024, 1, 31), false},
          std::tuple{"0101010001", CDateTime(2024, 2, 29), true}})
    {
        CMedarbejderData m;
        m.se_nr = kSe;
        m.cpr_nr = cpr;
        m.nyeste = nyeste;
        m.startdato = CDateTime(slut.GetYear(), slut.GetMonth(), 1);
        m.slutdato = m.dispdato = slut;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    }
    CUdvaelgelse udvaelgelse;
    // A leftover date from an earlier choice, there to show that the constructor clears the list.
    udvaelgelse.dates.push_back(CDateTime(2020, 1, 1));
    CMedarbejdereTabel tabel(&m_db);
    CVaelgDatoerDlg dlg(kSe, tabel, udvaelgelse);
    EXPECT_TRUE(udvaelgelse.dates.empty());
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Vælg dispositionsdatoer");
    ASSERT_EQ(dlg.GetList()->GetCount(), 1u);
    // At first only the newest period's date is listed. With false the older period joins it
    // below, so row 1 is 31 January.
    dlg.ShowCurrent(false);
    ASSERT_EQ(dlg.GetList()->GetCount(), 2u);
    EXPECT_EQ(dlg.GetList()->GetString(1).utf8_string(), "31-01-2024");
    dlg.GetList()->SetSelection(1);
    ASSERT_TRUE(dlg.TransferDataFromWindow());
    ASSERT_EQ(udvaelgelse.dates.size(), 1u);
    EXPECT_EQ(udvaelgelse.dates[0], CDateTime(2024, 1, 31));
}

} // namespace
