#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "statistics/ui/CDABarselView.h"
#include "statistics/ui/CIndberetterSeNrDlg.h"

#include "platform/Clock.h"

#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

using platform::CDateTime;

template <>
class wxExpectModal<CIndberetterSeNrDlg> : public wxExpectModalBase<CIndberetterSeNrDlg>
{
public:
    explicit wxExpectModal(int index) : m_index(index) {}

protected:
    int OnInvoked(CIndberetterSeNrDlg* dlg) const override
    {
        dlg->Firma()->SetSelection(m_index);
        return dlg->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }

private:
    int m_index;
};

namespace
{

class DABarselViewTest : public AppFixture
{
protected:
    void TearDown() override
    {
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    void Ansat(const std::string& se, const std::string& cpr, const std::string& navn)
    {
        CMedarbejderData r;
        r.se_nr = se;
        r.cpr_nr = cpr;
        r.navn = navn;
        r.foedsel = CDateTime(1980, 5, 5);
        r.startdato = CDateTime(2024, 5, 1);
        r.slutdato = CDateTime(2024, 5, 31);
        r.dispdato = r.slutdato;
        r.atp = 99;
        r.atp_aud_timer = 160;
        r.nyeste = true;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(r, true));
    }
};

TEST_F(DABarselViewTest, TwoCompaniesSchemeAndFile)
{
    platform::clock::Set(CDateTime(2024, 7, 2, 10, 15, 0));
    AddCompany("11111111", "Anders");
    AddCompany("22222222", "Bodil");
    Ansat("11111111", "0505801111", "Anna");
    Ansat("22222222", "0505802222", "Bent");
    m_app.GetActiveDoc()->SetSeNr("11111111");
    m_app.OpenView(18);
    auto* view = dynamic_cast<CDABarselView*>(m_app.IsViewOpen(18));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "DA-Barsel");
    EXPECT_TRUE(view->GetFirmaer()->IsSelected(0));
    view->GetFirmaer()->SetSelection(1);
    view->FillQuarters();
    ASSERT_EQ(view->GetKvartal()->GetCount(), 1u);
    EXPECT_EQ(view->GetKvartal()->GetString(0).utf8_string(), "2024 2. kvartal");
    ASSERT_EQ(view->GetListe()->GetItemCount(), 2);
    EXPECT_EQ(view->GetListe()->GetItemText(1, 4).utf8_string(), "Bent");
    EXPECT_EQ(view->GetListe()->GetItemText(1, 5).utf8_string(), "Ingen");

    view->GetListe()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    view->SetOrdning(2);
    EXPECT_EQ(view->GetListe()->GetItemText(1, 5).utf8_string(), "Frivillig");
    CMedarbejderData bent;
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).ReadCurrent("22222222", "0505802222",
                                                                    bent));
    EXPECT_EQ(bent.dabarsel, 2);

    view->SetMappeValg([this] { return std::optional(m_folder.Path()); });
    m_messages.Expect("Filen er dannet!");
    wxTEST_DIALOG(view->WriteDabFile(), wxExpectModal<CIndberetterSeNrDlg>(1));
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("DAB.22222222.20240702101500000000.txt")));

    // The same second again: the first file is kept and the user told.
    m_messages.Expect("Der findes allerede en fil med navnet");
    wxTEST_DIALOG(view->WriteDabFile(), wxExpectModal<CIndberetterSeNrDlg>(1));

    // No company chosen: no quarter, nothing to print or file.
    view->GetFirmaer()->DeselectAll();
    view->FillQuarters();
    EXPECT_FALSE(view->HarKvartal());
    EXPECT_EQ(view->GetListe()->GetItemCount(), 0);
}

} // namespace
