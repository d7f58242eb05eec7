#include "ui/WxTesting.h"

#include "../../employees/ui/SheetFixture.h"

#include "statistics/ui/CStatistikDlg.h"

#include "data/ui/CFeltKontrol.h"

#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereExtraData.h"

#include "platform/db/Aendring.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{

class StatistikDlgTest : public SheetFixture
{
protected:
    CMedarbejderData Periode(int year, int month)
    {
        CMedarbejderData m;
        m.se_nr = "11111111";
        m.cpr_nr = "0101801235";
        m.nyeste = true;
        m.startdato = CDateTime(year, month, 1);
        m.slutdato = m.dispdato = CDateTime(year, month, CDateTime::DaysInMonth(year, month));
        return m;
    }
};

TEST_F(StatistikDlgTest, ThePageIsPlugInAndStoresWhatIsChosen)
{
    MakeSheet(false);
    auto* page = dynamic_cast<CStatistikDlg*>(m_sheet->GetPage(CDataPropertySheet::kStatistik));
    ASSERT_NE(page, nullptr);
    page->LoadPage(Periode(2024, 3), CMedarbejdereExtraData(), {});
    EXPECT_TRUE(page->Control(CStatistikDlg::ID_STOREBEDEDAG)->IsShown());
    EXPECT_FALSE(page->Control(CStatistikDlg::ID_DISCO)->IsShown());
    static_cast<wxTextCtrl*>(page->Control(CStatistikDlg::ID_DISCO08))->ChangeValue("512010");
    static_cast<wxChoice*>(page->Control(CStatistikDlg::ID_JOBSTATUS))->SetSelection(3);
    static_cast<wxChoice*>(page->Control(CStatistikDlg::ID_VILKAAR))->SetSelection(0);
    page->SaveToRecord();
    CStatistikData row;
    ASSERT_TRUE(CStatistikTabel(m_app.GetDatabase())
                    .FindValidAt("11111111", "0101801235", CDateTime(2024, 3, 1), row));
    EXPECT_EQ(row.jobstatus, 9);
    EXPECT_EQ(row.vilkaar, 1);

    // A refused field is named by the label the user reads beside it, though the field
    // was made before its label.
    for (const auto& [id, label] :
         {std::pair{CStatistikDlg::ID_NORMALUGE, "Antal normaltimer pr. uge"},
          std::pair{CStatistikDlg::ID_FERIEDAGE, "Antal feriedage pr. år"},
          std::pair{CStatistikDlg::ID_ARBEJDSSTED, "P-nummer"}})
        EXPECT_EQ(feltkontrol::LabelFoer(page->Control(id)).rfind(label, 0), 0u)
            << feltkontrol::LabelFoer(page->Control(id));

    // A 2007 period asks for the workplace code and offers the older DISCO code.
    page->LoadPage(Periode(2007, 5), CMedarbejdereExtraData(), {});
    EXPECT_TRUE(page->Control(CStatistikDlg::ID_DISCO)->IsShown());
    EXPECT_FALSE(page->Control(CStatistikDlg::ID_STOREBEDEDAG)->IsShown());
    EXPECT_EQ(page->Control(CStatistikDlg::ID_ARBEJDSSTED_TEKST)->GetLabel().utf8_string(),
              "Danmarks Statistiks arbejdsstedskode");

    // Without a conversion key an older code proposes nothing and says why.
    static_cast<wxTextCtrl*>(page->Control(CStatistikDlg::ID_DISCO))->ChangeValue("5120");
    m_messages.Expect("konverteringsnøgle");
    page->OnKillFocusDisco();
}

TEST_F(StatistikDlgTest, AStoreShowsTheRowAsStoredAndARefusalKeepsTheTyping)
{
    MakeSheet(false);
    auto* page = dynamic_cast<CStatistikDlg*>(m_sheet->GetPage(CDataPropertySheet::kStatistik));
    ASSERT_NE(page, nullptr);
    const CMedarbejderData marts = Periode(2024, 3);
    page->LoadPage(marts, CMedarbejdereExtraData(), {});
    auto* jobstatus = static_cast<wxChoice*>(page->Control(CStatistikDlg::ID_JOBSTATUS));
    auto* normaluge = static_cast<wxTextCtrl*>(page->Control(CStatistikDlg::ID_NORMALUGE));
    static_cast<wxTextCtrl*>(page->Control(CStatistikDlg::ID_DISCO08))->ChangeValue("512010");
    static_cast<wxChoice*>(page->Control(CStatistikDlg::ID_VILKAAR))->SetSelection(0);
    jobstatus->SetSelection(3);
    ASSERT_TRUE(page->SaveToRecord());
    const auto anden = [this](const std::string& sql) {
        CLoenDatabase db;
        db.Open(m_app.GetDatabase()->GetName(), false, "");
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            db.GetDatabase().Execute(sql, {});
        }
        db.CloseAll();
    };
    // Another workstation stores the job status; this page stores its weekly hours twice.
    anden("update Statistik set jobstatus = 3");
    for (const char* timer : {"37", "38"})
    {
        normaluge->ChangeValue(timer);
        // A message here (a refusal) fails the test: none is expected.
        EXPECT_TRUE(page->SaveToRecord());
        // Shown as stored: the other's job status beside this page's hours.
        EXPECT_EQ(jobstatus->GetSelection(), 1);
        EXPECT_EQ(normaluge->GetValue(), timer);
    }
    CStatistikData row;
    ASSERT_TRUE(CStatistikTabel(m_app.GetDatabase())
                    .FindValidAt(marts.se_nr, marts.cpr_nr, marts.startdato, row));
    EXPECT_EQ(row.jobstatus, 3);
    EXPECT_EQ(row.normaluge, 38.0);

    // Both change the weekly hours: refused and told, the typing stays, the holiday days only
    // the other changed are shown; stored again, the typing is written.
    anden("update Statistik set normaluge = 30, feriedageaar = 25");
    normaluge->ChangeValue("39");
    m_messages.Expect("Antal normaltimer pr. uge: du har skrevet 39; gemt er nu 30");
    EXPECT_FALSE(page->SaveToRecord());
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(normaluge->GetValue(), "39");
    EXPECT_EQ(static_cast<wxTextCtrl*>(page->Control(CStatistikDlg::ID_FERIEDAGE))->GetValue(),
              "25");
    EXPECT_TRUE(page->SaveToRecord());
    ASSERT_TRUE(CStatistikTabel(m_app.GetDatabase())
                    .FindValidAt(marts.se_nr, marts.cpr_nr, marts.startdato, row));
    EXPECT_EQ(row.normaluge, 39.0);
    EXPECT_EQ(row.feriedageaar, 25.0);
}

} // namespace
