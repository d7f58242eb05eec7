// The additions and deductions page of the pay view when another workstation stores the
// same line meanwhile, through the pay view's store as its window runs it.
#include "ui/WxTesting.h"

#include "../../app/ui/AppFixture.h"
#include "pay/ui/OkDialoger.h"

#include "data/CLoenDoc.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/CTFDlg.h"
#include "pay/ui/CDataView.h"

#include "platform/Clock.h"
#include "platform/db/Aendring.h"

#include <wx/frame.h>
#include <wx/textctrl.h>

using platform::CDateTime;
using platform::ui::Answer;

namespace
{

const std::string kSe = "12345674";
const std::string kCpr = "0101800001";

class TFLinjerLoenvisningTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2024, 3, 15, 9, 0, 0));
        AddCompany(kSe, "Bageriet");
        CMedarbejderData m;
        m.se_nr = kSe;
        m.cpr_nr = kCpr;
        m.navn = "Anna";
        m.nyeste = true;
        m.foedsel = CDateTime(1980, 1, 1);
        m.fast_lon = 20000;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(m, true));
        m_doc.SetSeNr(kSe);
        m_frame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    void TearDown() override
    {
        m_frame->Destroy();
        Pump();
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    /// Types into a field of the line page and leaves it.
    void Type(int id, const char* value)
    {
        auto* ctrl = dynamic_cast<wxTextCtrl*>(m_tf->FindWindow(id));
        ASSERT_NE(ctrl, nullptr);
        ctrl->SetValue(wxString::FromUTF8(value));
        wxFocusEvent lost(wxEVT_KILL_FOCUS, id);
        lost.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(lost);
    }
    std::string Shown(int id)
    {
        return dynamic_cast<wxTextCtrl*>(m_tf->FindWindow(id))->GetValue().utf8_string();
    }
    std::vector<CTillaegFradragData> Lines()
    {
        std::vector<CTillaegFradragData> lines;
        EXPECT_TRUE(CTillaegFradragTabel(m_app.GetDatabase())
                        .ReadPeriod(kCpr, kSe, CDateTime(2024, 3, 31), lines));
        return lines;
    }
    /// The pay view's store as leaving it runs it, its question answered Ja.
    void Store(CDataView* view)
    {
        m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
        view->OnDeactivateView();
        Pump();
    }

    CLoenDoc m_doc;
    wxFrame* m_frame = nullptr;
    CTFDlg* m_tf = nullptr;
};

// Every store used to fail without a cause until the user let the typing go: the line and
// the field are named with both values, the typing stays on the page, and the next store
// stores it over what the other workstation stored.
TEST_F(TFLinjerLoenvisningTest, ALineChangedHereAndElsewhereIsNamedAndTheTypingStays)
{
    m_app.GetSettings().bSpoergGem = true;
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    auto* view = new CDataView(m_frame, m_doc, m_app.Kontekst(), &dialoger);
    view->OnInitialUpdate();
    view->OnStartNyLoenperiode();
    m_tf = view->GetSheet()->GetTF();
    m_tf->OnAdd();
    Type(CTFDlg::ID_TEKST, "Bonus");
    Type(CTFDlg::ID_ANTAL, "1");
    Type(CTFDlg::ID_SATS, "100");
    Store(view);
    ASSERT_EQ(Lines().size(), 1u);

    Type(CTFDlg::ID_SATS, "150");
    {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        const platform::db::CAendring aendring("den anden arbejdsstation", platform::db::kUdenSkaerm);
        anden.GetDatabase().Execute("update Tillaeg_fradrag set sats = 120, total = 120");
        anden.CloseAll();
    }
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    m_messages.Expect("Lønperioden kunne ikke gemmes");
    m_messages.Expect("Tillæg før skat «Bonus» er ændret fra en anden arbejdsstation, efter at "
                      "det blev vist her. Intet er gemt herfra.\n\nAntal, sats og beløb: du har "
                      "skrevet 1,00 × 150,00 = 150,00; gemt er nu 1,00 × 120,00 = 120,00");
    view->OnDeactivateView();
    Pump();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_DOUBLE_EQ(Lines().front().sats, 120);
    EXPECT_EQ(Shown(CTFDlg::ID_SATS), "150,00");

    Store(view);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_DOUBLE_EQ(Lines().front().sats, 150);
    EXPECT_DOUBLE_EQ(Lines().front().total, 150);
}

} // namespace
