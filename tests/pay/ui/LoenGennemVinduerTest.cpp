// One pay period through the program's windows: a company made in the company dialog, an
// employee made in the employee list, the pay view starting, filling, closing the period
// and saving the payslip as PDF; then the stored rows and the PDF's text.

#include "ui/WxTesting.h"

#include "data/CSettingsExtraTabel.h"
#include "app/ui/AppFixture.h"
#include "platform/db/Aendring.h"
#include "data/ui/CommandIds.h"
#include "companies/ui/CVirView.h"
#include "companies/ui/FirmaDlgExpect.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CLoenRegler.h"
#include "employees/ui/AnsatKommandoer.h"
#include "employees/ui/CAnsatView.h"
#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/CLoenDlg.h"
#include "employees/ui/CStamdata.h"
#include "employees/ui/CprDlgExpect.h"
#include "pay/ui/CDataView.h"
#include "pay/ui/CLoenperiodeDlg.h"
#include "data/ui/CDatoVaelger.h"
#include "data/ui/WxDato.h"

#include "common/TestSupport.h"
#include "print/CRecordingDevice.h"
#include "platform/Clock.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>

using platform::CDateTime;
using platform::ui::Answer;

/// Dialog 108: the proposed period taken with OK, after what meanwhile happens elsewhere.
template <>
class wxExpectModal<CLoenperiodeDlg> : public wxExpectModalBase<CLoenperiodeDlg>
{
public:
    explicit wxExpectModal(std::function<void()> meanwhile = {}) : m_meanwhile(std::move(meanwhile))
    {
    }

protected:
    int OnInvoked(CLoenperiodeDlg* dlg) const override
    {
        dlg->TransferDataToWindow();
        if (m_meanwhile)
            m_meanwhile();
        return dlg->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }

private:
    std::function<void()> m_meanwhile;
};

namespace
{

const std::string kSe = "12345678";
const std::string kCpr = "0101801235";

class LoenGennemVinduerTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2024, 3, 15, 9, 0, 0));
        m_app.GetCore().InstallServices();
    }
    void TearDown() override
    {
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    /// A company made in the company dialog and a new employee made in the employee list,
    /// chosen for the pay view; nullptr when a step failed.
    CDataView* NewCompanyAndEmployee()
    {
        // The company: a new one in the company list, its number and name typed in the dialog.
        m_app.OpenView(1);
        Pump();
        auto* firmaer = dynamic_cast<CVirView*>(m_app.IsViewOpen(1));
        if (firmaer == nullptr)
            return nullptr;
        // "Ny" opens the company dialog at once; the test number fails the modulus-11 check and
        // is kept.
        m_messages.Expect("SE-nummeret 12345678 opfylder ikke modulus 11", Answer::Yes);
        wxTEST_DIALOG(firmaer->OnNy(), wxExpectModal<CFirmaOplysningerDlg>([this](auto& d) {
                          Type(&d, CFirmaOplysningerDlg::ID_SE_NR, "12 34 56 78");
                          Type(&d, CFirmaOplysningerDlg::ID_NAVN, "Bageriet");
                      }));
        Pump();
        EXPECT_NE(m_app.GetSettings().FindFirma(kSe), nullptr);
        firmaer->OnVaelg();
        Pump();
        EXPECT_EQ(m_app.GetActiveDoc()->GetSeNr(), kSe);

        // The employee: a new one in the employee list, chosen for the pay view.
        m_app.CreateView(3);
        auto* ansatte = dynamic_cast<CAnsatView*>(m_app.IsViewOpen(3));
        if (ansatte == nullptr)
            return nullptr;
        wxTEST_DIALOG(ansatte->OnNewEmployee(), wxExpectModal<CCprNummerDlg>("01 01 80-1235"));
        wxListCtrl* liste = ansatte->GetList();
        if (liste->GetItemCount() != 1)
            return nullptr;
        liste->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        ansatte->OnItemChanged();
        ansatte->OnChoose();
        Pump();
        return dynamic_cast<CDataView*>(m_app.IsViewOpen(4));
    }
    void Type(wxWindow* parent, int id, const char* text)
    {
        auto* edit = dynamic_cast<wxTextCtrl*>(parent->FindWindow(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->SetValue(wxString::FromUTF8(text));
    }
};

TEST_F(LoenGennemVinduerTest, CompanyEmployeePeriodAndPayslipAsPdf)
{
    CDataView* loen = NewCompanyAndEmployee();
    ASSERT_NE(loen, nullptr);

    // The period: started through dialog 108 on its proposal (March), the pay typed on the
    // pay page and stored, then the period closed.
    // 31 March 2024 is Easter Sunday: the proposal pays on the last bank day before it,
    // Wednesday the 27th, so nothing is asked.
    wxTEST_DIALOG(loen->OnStartNyLoenperiode(), wxExpectModal<CLoenperiodeDlg>());
    EXPECT_EQ(loen->GetPeriodChoice()->GetString(0).utf8_string(), "31-03-2024");
    Type(loen->GetSheet()->GetLoen(), CLoenRegler::ID_FAST_LON, "27.500,00");
    // The employee has no tax card: the store tells, the close asks.
    m_messages.Expect("01 01 80-1235  Ny medarbejder: intet skattekort gyldigt pr. 27-03-2024");
    loen->SaveCurrent(false, false);
    m_messages.Expect("intet skattekort gyldigt pr. 27-03-2024", Answer::Yes);
    m_messages.Expect("Der er blevet foretaget ændringer siden lønafregningen", Answer::Yes);
    // The new employee's full-time ATP hours are the pay hours the income report needs:
    // the change list has nothing to warn about, so the period closes without dialog 204.
    loen->OnAfslutGenaabenPeriode();
    EXPECT_EQ(loen->GetPeriodChoice()->GetString(0).utf8_string(), "Mellem perioder");

    CMedarbejderData booket;
    CMedarbejdereTabel tabel(m_app.GetDatabase());
    ASSERT_TRUE(tabel.ReadBySql(
        tabel.TableSql("select * from %s where cpr_nr = ? and se_nr = ? and nyeste = 0"),
        {kCpr, kSe}, booket));
    EXPECT_EQ(booket.slutdato, CDateTime(2024, 3, 31));
    EXPECT_DOUBLE_EQ(booket.fast_lon, 27500);
    EXPECT_GT(booket.udbetaling, 0.0);
    EXPECT_LT(booket.udbetaling, 27500.0);
    CMedarbejderData aktuel;
    ASSERT_TRUE(tabel.ReadCurrent(kSe, kCpr, aktuel));
    EXPECT_EQ(aktuel.slutdato.GetOleDate(), 0.0);
    EXPECT_EQ(booket.dispdato, CDateTime(2024, 3, 27));

    // The closed period's payslip saved as PDF: its text names the company, the employee
    // and the net pay that was booked.
    const auto mappe = m_folder.File("pdf");
    CSettingsExtraTabel(m_app.GetDatabase())
        .SetValue(CSettingsExtraTabel::kPdfPath, mappe.string());
    wxComboBox* perioder = loen->GetPeriodChoice();
    const int marts = perioder->FindString("31-03-2024");
    ASSERT_NE(marts, wxNOT_FOUND);
    perioder->SetSelection(marts);
    loen->SelectPeriode(marts);
    ASSERT_EQ(loen->GetRecord().slutdato, CDateTime(2024, 3, 31));
    loen->SetSkaerm({});
    loen->OnGemSomPdf();
    std::filesystem::path pdf;
    for (const auto& e : std::filesystem::recursive_directory_iterator(mappe))
        if (e.is_regular_file())
            pdf = e.path();
    ASSERT_FALSE(pdf.empty());
    const std::string tekst = testsupport::PdfToText(pdf, {}, true);
    EXPECT_NE(tekst.find("Bageriet"), std::string::npos);
    EXPECT_NE(tekst.find("01 01 80-1235"), std::string::npos);
    char netto[32];
    std::snprintf(netto, sizeof netto, "%.2f", booket.udbetaling);
    std::string dansk = netto;
    dansk[dansk.size() - 3] = ',';
    if (dansk.size() > 6)
        dansk.insert(dansk.size() - 6, ".");
    EXPECT_NE(tekst.find(dansk), std::string::npos) << dansk << "\n" << tekst;
}

} // namespace

namespace
{

TEST_F(LoenGennemVinduerTest, HourlyPayChosenBeforeTheFirstPeriodEarnsHolidayPayAndItsHours)
{
    platform::clock::Set(CDateTime(2026, 12, 15, 9, 0, 0));
    CDataView* loen = NewCompanyAndEmployee();
    ASSERT_NE(loen, nullptr);

    // Before any period, the master-data page: "Timelønnet", then "14 dage", as chosen
    // with the mouse.
    CStamdata* stamdata = loen->GetSheet()->GetStamdata();
    const auto choose = [&](int id, int entry) {
        auto* choice = dynamic_cast<wxChoice*>(stamdata->FindWindow(id));
        ASSERT_NE(choice, nullptr);
        choice->SetSelection(entry);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(choice);
        event.SetInt(entry);
        choice->GetEventHandler()->ProcessEvent(event);
    };
    choose(CStamdata::ID_AFLOEN_FORM, 1);
    m_messages.Expect("Under Skattekort-fanebladet benyttes nu et 14-dages fradrag");
    choose(CStamdata::ID_AFLOEN_PERIODE, 1);
    // Hired on 1 December.
    auto* ansat = dynamic_cast<CDatoVaelger*>(stamdata->FindWindow(CStamdata::ID_ANSAT_PICKER));
    ASSERT_NE(ansat, nullptr);
    ansat->SetValue(ToWx(CDateTime(2026, 12, 1)));

    // The first period: the first two weeks, which the hire date lies in; their passed
    // disposition date moves to tomorrow, whose transfer the bank file dates today, and the
    // view opens unlocked.
    m_messages.Expect("Skal ændringerne for Ny medarbejder gemmes ?", Answer::Yes);
    wxTEST_DIALOG(loen->OnStartNyLoenperiode(), wxExpectModal<CLoenperiodeDlg>());
    EXPECT_EQ(loen->GetPeriodChoice()->GetString(0).utf8_string(), "14-12-2026");
    EXPECT_FALSE(loen->IsLocked());
    EXPECT_FALSE(loen->IsAfterDispositionDate());

    // 74 hours at 185 kr; no tax card yet, which the store tells.
    Type(loen->GetSheet()->GetLoen(), CLoenRegler::ID_ANTAL_TIMER, "74,00");
    Type(loen->GetSheet()->GetLoen(), CLoenRegler::ID_TIME_SATS, "185,00");
    m_messages.Expect("01 01 80-1235  Ny medarbejder: intet skattekort gyldigt pr. 16-12-2026");
    loen->SaveCurrent(false, false);
    EXPECT_TRUE(m_messages.AllShown());

    CMedarbejderData m;
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).ReadCurrent(kSe, kCpr, m));
    EXPECT_EQ(m.afloen_form, 1);
    EXPECT_EQ(m.afloen_periode, 1);
    EXPECT_EQ(m.startdato.Format("%d-%m-%Y"), "01-12-2026");
    EXPECT_EQ(m.slutdato.Format("%d-%m-%Y"), "14-12-2026");
    EXPECT_EQ(m.dispdato.Format("%d-%m-%Y"), "16-12-2026");
    EXPECT_DOUBLE_EQ(m.time_lon, 13690.0);
    // 12,5 % holiday pay to FerieKonto, the company's default scheme.
    EXPECT_TRUE(m.ferie_af_time);
    EXPECT_DOUBLE_EQ(m.feriepenge, 1711.25);
    // The hours worked are the ATP hours and the pay hours eIndkomst is told.
    EXPECT_TRUE(m.brugtimer);
    EXPECT_DOUBLE_EQ(m.atp_aud_timer, 74.0);
    EXPECT_FALSE(m.bangivlontimer);
    EXPECT_DOUBLE_EQ(m.lontimer, 74.0);

    // The payslip of the period says so too.
    CRecordingDevice device;
    int page = 1;
    loen->DrawPayslip(device, true, page, 1);
    std::string tekst;
    for (const RecordedItem& item : device.Items())
        if (item.kind == RecordedItem::Kind::Text)
            tekst += item.text + "\n";
    EXPECT_NE(tekst.find("Arbejdstimer\n74,00"), std::string::npos) << tekst;
    EXPECT_EQ(tekst.find("160,33"), std::string::npos) << tekst;
}

} // namespace

TEST_F(LoenGennemVinduerTest, ANewPeriodForAnEmployeeDeletedWhileItsDialogIsOpenIsToldAsGone)
{
    CDataView* loen = NewCompanyAndEmployee();
    ASSERT_NE(loen, nullptr);
    auto* ansatte = dynamic_cast<CAnsatView*>(m_app.IsViewOpen(3));
    ASSERT_NE(ansatte, nullptr);
    ansatte->GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ansatte->OnItemChanged();
    // "Start ny lønperiode" in the list; while "Angiv lønperiode" is open another
    // workstation deletes the employee. OK writes nothing and says why.
    const auto slettes = [this] {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        for (const char* tabel : {"Medarbejdere", "MedarbejdereExtra"})
            anden.GetDatabase().Execute(std::string("delete from ") + tabel + " where cpr_nr = ?",
                                        {kCpr});
        anden.CloseAll();
    };
    m_messages.Expect("Ny lønperiode er ikke startet for nogen medarbejder.\n\nIkke startet, "
                      "fordi medarbejderen ikke længere findes (slettet fra en anden "
                      "arbejdsstation):\n01 01 80-1235");
    wxTEST_DIALOG(ansatte->OnNewPeriod(), wxExpectModal<CLoenperiodeDlg>(slettes));
    EXPECT_TRUE(m_messages.AllShown());
    platform::db::CDaoRecordset rs(&m_app.GetDatabase()->GetDatabase());
    rs.OpenSql("select count(*) from Medarbejdere");
    EXPECT_EQ(rs.GetFieldValue(0).AsLong(), 0);
}

