/*
 * Drives the holiday-account view through its real buttons and dialogs against a database seeded
 * with one company and one employee, then checks both what the view shows and what the tables
 * hold. The fixture stores its rows before a view is made, so OnInitialUpdate already finds an
 * employee and a year to list. Modal dialogs are answered by the wxExpectModal specialisations,
 * which fill in the fields and return OK in place of a user. One test pays a write-down out
 * through a pay line; the other makes the read of the write-downs fail and checks that the buttons
 * are withdrawn until the read works again.
 */
#include "ui/WxTesting.h"
#include "common/AleneSkaerm.h"

#include "common/DbTest.h"
#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/ui/CViewRegistry.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/ui/CFerieDataView.h"
#include "holiday/ui/CFerieDialoger.h"
#include "platform/db/StepFailure.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <sqlite3.h>

using platform::CDateTime;

/// Types the accrual year into dialog 137.
template <>
class wxExpectModal<CNytOptjeningsaarDlg> : public wxExpectModalBase<CNytOptjeningsaarDlg>
{
public:
    explicit wxExpectModal(const char* aar) : m_aar(aar) {}

protected:
    // Runs in place of the modal loop, and its return value becomes the result of ShowModal.
    // Neither the init event nor the OK button does its work here, so both data transfers are
    // called by hand.
    int OnInvoked(CNytOptjeningsaarDlg* dlg) const override
    {
        dlg->TransferDataToWindow();
        dlg->GetAarCtrl()->SetValue(m_aar);
        dlg->TransferDataFromWindow();
        return wxID_OK;
    }

private:
    // Only the pointer is kept, so the text must live as long as the expectation; the string
    // literals used here do.
    const char* m_aar;
};

/// Types days into dialog 138, presses "--->" and ticks the payout box.
template <>
class wxExpectModal<CNedskrivFerieDlg> : public wxExpectModalBase<CNedskrivFerieDlg>
{
public:
    explicit wxExpectModal(const char* dage) : m_dage(dage) {}

protected:
    int OnInvoked(CNedskrivFerieDlg* dlg) const override
    {
        dlg->TransferDataToWindow();
        EXPECT_TRUE(dlg->GetUdbetal()->IsShown());
        dlg->GetField(CNedskrivFerieDlg::ID_DAGE_TIL)->SetValue(m_dage);
        // The days must be in the field before the button's handler runs, since it works from what
        // was typed. The payout box is ticked afterwards, and the last transfer carries both out
        // of the controls.
        dlg->OnUdregn();
        dlg->GetUdbetal()->SetValue(true);
        dlg->TransferDataFromWindow();
        return wxID_OK;
    }

private:
    const char* m_dage;
};

namespace
{

const std::string kSe = "12345678";
const std::string kCpr = "0101801235";

class FerieDataViewTest : public testsupport::StartetDbTest
{
protected:
    void SetUp() override
    {
        StartetDbTest::SetUp();
        CFirmaData firma;
        firma.se_nr = kSe;
        firma.navn = "Bager";
        CVirksomhedsdataTabel virksomheder(&m_db);
        EXPECT_EQ(virksomheder.Write(firma, true), 1);
        CMedarbejdereTabel medarbejdere(&m_db);
        // A closed period at the end of accrual year 2021 and the current October period.
        for (const auto& [slut, nyeste] : {std::pair{CDateTime(2022, 8, 31), false},
                                           std::pair{CDateTime(2022, 10, 31), true}})
        {
            CMedarbejderData m;
            m.se_nr = kSe;
            m.cpr_nr = kCpr;
            m.navn = "Søren Ærø";
            m.nyeste = nyeste;
            m.startdato = CDateTime(slut.GetYear(), slut.GetMonth(), 1);
            m.slutdato = slut;
            m.dispdato = slut;
            // The closed August period carries the 5000 that the first test later sees as the
            // balance "5.000,00" of accrual year 2021. The October period carries nothing.
            m.feriepenge_til_dato_sidste_periode = nyeste ? 0.0 : 5000.0;
            ASSERT_TRUE(medarbejdere.Save(m, true));
        }
        CMedarbejdereExtraTabel extra(&m_db);
        CMedarbejdereExtraData e;
        e.se_nr = kSe;
        e.cpr_nr = kCpr;
        e.feriepengeUdbetaler = "egen";
        ASSERT_TRUE(extra.Save(e, true));
        m_doc.SetSeNr(kSe);
        m_frame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    void TearDown() override
    {
        // Destroying a top-level window only queues it for deletion. Processing the pending events
        // deletes the frame and the views inside it while the database they were given is still
        // there.
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        DbTest::TearDown();
    }

    // Sends the button's own event, so the view's event table is exercised as by a real press. A
    // disabled button stops only this helper, not the calling test; the message then holds the
    // button's id.
    static void Click(CFerieDataView& view, int id)
    {
        wxButton* button = view.GetButton(id);
        ASSERT_TRUE(button->IsEnabled()) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }

    CLoenDoc m_doc;
    CSettings m_settings;
    // Initialised from m_settings, so it must stay declared after it: members are initialised in
    // the order of declaration.
    testsupport::CAleneSkaerm& m_alene = testsupport::CAleneSkaerm::Ny(&m_db, m_settings);
    wxFrame* m_frame = nullptr;
};

TEST_F(FerieDataViewTest, PastYearWriteDownPaidOutThroughAPayLine)
{
    EXPECT_TRUE(IsViewRegistered(13));
    auto* view = new CFerieDataView(m_frame, m_doc, m_alene.Kontekst());
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetTitle(), "Ferieregnskab - 12 34 56 78   Bager");
    ASSERT_EQ(view->GetMedarbejdere()->GetCount(), 1U);
    // The stored number 0101801235 is shown grouped, as "01 01 80-1235".
    EXPECT_EQ(view->GetMedarbejdere()->GetString(0).utf8_string(), "01 01 80-1235  Søren Ærø");
    ASSERT_EQ(view->GetAar()->GetCount(), 1U);
    // Only the current October 2022 period gives a year of its own at first. Year 2021, which the
    // closed August period ends, is added through the dialog below.
    EXPECT_EQ(view->GetAar()->GetString(0), "2022");

    {
        wxTEST_DIALOG(Click(*view, CFerieDataView::ID_NYT_AAR),
                      wxExpectModal<CNytOptjeningsaarDlg>("2021"));
    }
    ASSERT_EQ(view->GetAar()->GetCount(), 2U);
    EXPECT_EQ(view->GetAar()->GetStringSelection(), "2021");
    ASSERT_EQ(view->GetListe()->GetItemCount(), 1);
    EXPECT_EQ(view->GetListe()->GetItemText(0, 0).utf8_string(), "5.000,00");
    EXPECT_EQ(view->GetListe()->GetItemText(0, 1), "Brutto");

    // This click stores a write-down of zero days and opens no dialog. The days are typed
    // afterwards, through the edit button, whose label now names the write-down.
    Click(*view, CFerieDataView::ID_NEDSKRIV);
    EXPECT_EQ(view->GetButton(CFerieDataView::ID_REDIGER)->GetLabel(), "Rediger nedskrivning");
    {
        wxTEST_DIALOG(Click(*view, CFerieDataView::ID_REDIGER),
                      wxExpectModal<CNedskrivFerieDlg>("2"));
    }
    CFerienedskrivArray rows;
    EXPECT_TRUE(CFerienedskrivTabel(&m_db).SelectAar(kCpr, kSe, 2021, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].dage, 2.0);
    // The write-down concerns accrual year 2021 but is booked on the current period, which ends 31
    // October 2022, so the pay line is looked for there.
    EXPECT_EQ(rows[0].slutdato, CDateTime(2022, 10, 31));
    std::vector<CTillaegFradragData> lines;
    EXPECT_TRUE(CTillaegFradragTabel(&m_db).ReadPeriod(kCpr, kSe, CDateTime(2022, 10, 31), lines));
    ASSERT_EQ(lines.size(), 1u);
    // The write-down keeps the id of its pay line in tfid, which ties the two rows together.
    EXPECT_EQ(lines[0].id, rows[0].tfid);
    EXPECT_EQ(lines[0].text, "Udbetaling af optjent ferie, 2 feriedage");
    EXPECT_GT(lines[0].total, 0.0);
    EXPECT_EQ(view->GetListe()->GetItemCount(), 2);

    EXPECT_FALSE(view->GetButton(CFerieDataView::ID_FJERN_AAR)->IsEnabled());
    m_messages.Expect("Året kan ikke fjernes da det indeholder nedskrivninger af ferie");
    // The disabled button cannot be clicked, so the handler is run directly to show that it
    // refuses by itself as well.
    view->Run(&CFerieData::OnFjernAar);
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(FerieDataViewTest, AWriteDownFromABalanceThatCannotBeReadOpensNoDialogAndSaysWhyOnce)
{
    auto* view = new CFerieDataView(m_frame, m_doc, m_alene.Kontekst());
    view->OnInitialUpdate();
    {
        wxTEST_DIALOG(Click(*view, CFerieDataView::ID_NYT_AAR),
                      wxExpectModal<CNytOptjeningsaarDlg>("2021"));
    }
    Click(*view, CFerieDataView::ID_NEDSKRIV);
    m_messages.Expect("Ferieregnskabet for 2021 for Søren Ærø kunne ikke læses fra databasen. "
                      "Der nedskrives og ændres intet for året.\n\nÅrsag:\nDisken med "
                      "databasen meldte en fejl.");
    {
        // The year's write-downs cannot be read as the list shows them: the write-down the
        // list would start from is not offered, and no dialog opens (the test fails on any
        // modal dialog here).
        platform::db::CPlannedStepFailure fejl({"from Ferienedskriv", kCpr, SQLITE_IOERR});
        // Setting the selection from code sends no event, so the handler is called by hand.
        view->GetAar()->SetStringSelection("2021");
        view->OnSelectAar();
    }
    EXPECT_TRUE(m_messages.AllShown());
    // The list and the buttons both depend on the failed read, yet the user is told a single time.
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    for (int id : {CFerieDataView::ID_NEDSKRIV, CFerieDataView::ID_REDIGER, CFerieDataView::ID_SLET})
        EXPECT_FALSE(view->GetButton(id)->IsEnabled()) << id;
    CFerienedskrivArray rows;
    EXPECT_TRUE(CFerienedskrivTabel(&m_db).SelectAar(kCpr, kSe, 2021, rows));
    ASSERT_EQ(rows.size(), 1u);
    // The row from the first click is still there with its zero days, so the failed read changed
    // nothing in the table.
    EXPECT_DOUBLE_EQ(rows[0].dage, 0.0);

    // Once the rows can be read again, choosing the year offers the write-down again.
    view->GetAar()->SetStringSelection("2021");
    view->OnSelectAar();
    EXPECT_TRUE(view->GetButton(CFerieDataView::ID_REDIGER)->IsEnabled());
}

} // namespace
