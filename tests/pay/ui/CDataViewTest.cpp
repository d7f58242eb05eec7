#include "ui/WxTesting.h"

#include "../../app/ui/AppFixture.h"
#include "app/CLoenDoc.h"
#include "app/CSettings.h"
#include "app/ui/CommandIds.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "app/CSettingsExtraTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/ui/CDiverse.h"
#include "employees/ui/CSkattekort.h"
#include "employees/ui/CTFDlg.h"
#include "payslips/CMailLoensedler.h"
#include "employees/CLoenRegler.h"
#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/CLoenDlg.h"
#include "pay/CLoenBeregner.h"
#include "pay/CLoenperiode.h"
#include "pay/CPeriodeKontrol.h"
#include "pay/ui/CDataView.h"
#include "payments/ui/CPension.h"

#include "platform/Clock.h"
#include "print/CRecordingDevice.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

using platform::CDateTime;
using platform::ui::Answer;

namespace
{

const std::string kSe = "12345678";

// Dialog 108 answered with OK on the given dates; dialog 204 with OK.
class COkDialoger : public IPeriodeDialoger
{
public:
    COkDialoger(CLoenDatabase* db, const CSettings& settings) : m_db(db), m_settings(settings) {}
    bool ShowAendringer(const CMedarbejderData&, const CAendringsLinjer&, bool) override
    {
        ++aendringer;
        return true;
    }
    void ShowNyLoenperiode(const std::string& seNr, const std::vector<std::string>& cprNumre,
                           const Loenperiode& current) override
    {
        CLoenperiode regler(m_db, m_settings, current, seNr, cprNumre, true);
        regler.Setup();
        EXPECT_TRUE(regler.Ok(ny));
    }

    Loenperiode ny;
    int aendringer = 0;

private:
    CLoenDatabase* m_db;
    const CSettings& m_settings;
};

class DataViewTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2024, 3, 15, 9, 0, 0));
        AddCompany(kSe, "Bageriet");
        Medarbejder("0101800001", "Anna");
        Medarbejder("0202900002", "Bent");
        m_doc.SetSeNr(kSe);
        m_testFrame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    void TearDown() override
    {
        m_testFrame->Destroy();
        Pump();
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    void Medarbejder(const std::string& cpr, const std::string& navn)
    {
        CMedarbejderData m;
        m.se_nr = kSe;
        m.cpr_nr = cpr;
        m.navn = navn;
        m.nyeste = true;
        m.foedsel = CDateTime(1980, 1, 1);
        m.fast_lon = 20000;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(m, true));
    }
    CDataView* MakeView(IPeriodeDialoger& dialoger)
    {
        auto* view = new CDataView(m_testFrame, m_doc, m_app.GetDatabase(), &m_app.GetSettings(),
                                   &m_app.GetLandeListe(), &dialoger);
        view->OnInitialUpdate();
        return view;
    }
    CMedarbejderData Stored(const std::string& cpr)
    {
        CMedarbejderData m;
        EXPECT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).ReadCurrent(kSe, cpr, m));
        return m;
    }
    static int Files(const std::filesystem::path& folder)
    {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
            n += e.is_regular_file() ? 1 : 0;
        return n;
    }
    long Rows(const std::string& where)
    {
        CMedarbejdereTabel tabel(m_app.GetDatabase());
        tabel.OpenSql(tabel.TableSql("select count(*) as n from %s where " + where));
        const long n = tabel.Recordset().GetFieldValue("n").AsLong();
        tabel.Close();
        return n;
    }

    CLoenDoc m_doc;
    wxFrame* m_testFrame = nullptr;
};

TEST_F(DataViewTest, StartEditStoreAndCloseAPeriod)
{
    m_app.GetSettings().bSpoergGem = true;
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "Ingen slutdato");
    EXPECT_EQ(view->GetSheet()->GetActiveIndex(), CDataPropertySheet::kStamdata);

    view->OnStartNyLoenperiode();
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "31/03 2024");
    EXPECT_EQ(view->GetTitle(), "Løn - 12 34 56 78   Bageriet");

    // "Fast løn" changed on the pay page and stored by choosing the next employee.
    auto* fastLon = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON));
    ASSERT_NE(fastLon, nullptr);
    fastLon->SetValue("25.000,00");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->SelectCpr("0202900002");
    EXPECT_EQ(view->GetRecord().navn, "Bent");
    view->SelectCpr("0101800001");
    EXPECT_DOUBLE_EQ(view->GetRecord().fast_lon, 25000);

    // Changed since printing: the warning, then the close.
    m_messages.Expect("Der er blevet foretaget ændringer siden lønafregningen", Answer::Yes);
    view->OnAfslutGenaabenPeriode();
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "Mellem perioder");
    EXPECT_EQ(view->GetButton(CDataView::ID_AFSLUT)->GetLabel().utf8_string(), "Genåben periode");
    EXPECT_EQ(Rows("cpr_nr = '0101800001' and nyeste = -1 and slutdato = 0"), 1);

    CMedarbejderData booked;
    CMedarbejdereTabel tabel(m_app.GetDatabase());
    ASSERT_TRUE(tabel.ReadBySql(tabel.TableSql("select * from %s where cpr_nr = ? and nyeste = 0"),
                                {std::string("0101800001")}, booked));
    EXPECT_DOUBLE_EQ(booked.fast_lon, 25000);
    CMedarbejderData igen = booked;
    CLoenBeregner(nullptr, m_app.GetDatabase(), m_app.GetSettings()).Compute(igen, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(igen.udbetaling, booked.udbetaling);
    EXPECT_DOUBLE_EQ(igen.a_skat, booked.a_skat);

    // "Genåben periode" makes the closed period current again.
    m_messages.Expect("Genåben periode?", Answer::Yes);
    view->OnAfslutGenaabenPeriode();
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "31/03 2024");
    EXPECT_EQ(Rows("cpr_nr = '0101800001'"), 1);
}

TEST_F(DataViewTest, PensionAmountsTypedAreStored)
{
    m_app.GetSettings().bSpoergGem = true;
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    auto* page = dynamic_cast<CPension*>(view->GetSheet()->GetPage(CDataPropertySheet::kPension));
    ASSERT_NE(page, nullptr);
    auto* eget = dynamic_cast<wxTextCtrl*>(page->Control(CPension::ID_EGET_BELOEB, 1));
    ASSERT_TRUE(eget->IsEnabled());
    eget->SetValue("500,00");
    dynamic_cast<wxTextCtrl*>(page->Control(CPension::ID_SELSKAB, 1))->SetValue("PFA");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->SelectCpr("0202900002");

    CMedarbejderData gemt;
    CMedarbejdereTabel tabel(m_app.GetDatabase());
    ASSERT_TRUE(tabel.ReadBySql(tabel.TableSql("select * from %s where cpr_nr = ? and nyeste = -1"),
                                {std::string("0101800001")}, gemt));
    EXPECT_DOUBLE_EQ(gemt.amp_eget_beloeb, 500);
    EXPECT_EQ(gemt.amp_bank, "PFA");
    EXPECT_DOUBLE_EQ(gemt.amp, 500); // the calculation took the own amount
}

TEST_F(DataViewTest, PassedDispositionDateLocksAndWarns)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 14)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    EXPECT_TRUE(view->IsLocked());
    EXPECT_EQ(view->GetTitle().rfind("ADVARSEL: Evt. ændringer foretages efter dispositionsdatoen!",
                                     0),
              0u);
    m_messages.Expect("Evt. ændringer foretages efter dispositionsdatoen.");
    view->OnLaasOp();
    EXPECT_FALSE(view->IsLocked());
    // The colour follows the disposition date, not the lock.
    EXPECT_TRUE(view->IsAfterDispositionDate());
    // Showing another employee and back locks again.
    view->SelectCpr("0202900002");
    view->SelectCpr("0101800001");
    EXPECT_TRUE(view->IsLocked());
}

TEST_F(DataViewTest, PayslipOfTheShownPeriod)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    CRecordingDevice device;
    int page = 1;
    view->DrawPayslip(device, true, page, 1);
    bool titel = false;
    bool navn = false;
    for (const RecordedItem& item : device.Items())
    {
        titel = titel || item.text == "LØNAFREGNING";
        navn = navn || item.text.find("Anna") != std::string::npos;
    }
    EXPECT_TRUE(titel);
    EXPECT_TRUE(navn);
}

TEST_F(DataViewTest, PdfAndMailMarkThePayslipPrintedOnlyWhenTheyWentThrough)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    CMedarbejdereExtraData x;
    ASSERT_TRUE(CMedarbejdereExtraTabel(m_app.GetDatabase()).ReadCurrent(kSe, "0101800001", x));
    x.mailFormat = 4;
    x.mailKodeord = "Hemmelig42";
    ASSERT_TRUE(CMedarbejdereExtraTabel(m_app.GetDatabase()).Save(x, false));
    view->ReloadEmployee();
    // A stored edit clears the printed mark of the new period.
    auto* fastLon = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON));
    fastLon->SetValue("20.500,00");
    view->SaveCurrent(false, false);
    ASSERT_FALSE(Stored("0101800001").bset);

    // A mail that failed leaves the mark; an accepted one sets it.
    int result = CMailLoensedler::kFejl;
    std::string kodeord;
    view->SetMailFunktion([&](const std::string&, const std::string&, const CDateTime&,
                              const std::string& k) {
        kodeord = k;
        return result;
    });
    view->OnMailLoenafregning();
    EXPECT_EQ(kodeord, "Hemmelig42");
    EXPECT_FALSE(Stored("0101800001").bset);
    result = CMailLoensedler::kSendt;
    view->OnMailLoenafregning();
    EXPECT_TRUE(Stored("0101800001").bset);
    EXPECT_TRUE(view->GetRecord().bset);

    // A stored edit clears the mark; the PDF folders then get a plain and a protected file.
    fastLon->SetValue("21.000,00");
    view->SaveCurrent(false, false);
    EXPECT_FALSE(Stored("0101800001").bset);
    const auto almindelig = m_folder.File("pdf");
    const auto beskyttet = m_folder.File("beskyttet");
    CSettingsExtraTabel settings(m_app.GetDatabase());
    settings.SetValue(CSettingsExtraTabel::kPdfPath, almindelig.string());
    settings.SetValue(CSettingsExtraTabel::kPdfPathProtect, beskyttet.string());
    view->SetSkaerm({});
    view->OnGemSomPdf();
    EXPECT_EQ(Files(almindelig), 1);
    EXPECT_EQ(Files(beskyttet), 1);
    EXPECT_TRUE(Stored("0101800001").bset);

    // A PDF that could not be made leaves the mark as it was.
    fastLon->SetValue("22.000,00");
    view->SaveCurrent(false, false);
    settings.SetValue(CSettingsExtraTabel::kPdfPath, "");
    settings.SetValue(CSettingsExtraTabel::kPdfPathProtect, "");
    LoenVisningSkaerm skaerm;
    skaerm.vaelgPdfFil = [&] {
        return std::optional<std::string>((m_folder.File("mangler") / "x.pdf").string());
    };
    view->SetSkaerm(skaerm);
    m_messages.Expect("Gem PDF med kodeordsbeskyttelse?", Answer::No);
    m_messages.Expect("Lønafregningen kan ikke gemmes under navnet");
    view->OnGemSomPdf();
    EXPECT_FALSE(Stored("0101800001").bset);
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(DataViewTest, SeveralEmployeesShowOnlyTheMessageAndPrintEach)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CPeriodeKontrol(m_app.GetDatabase(), m_app.GetSettings())
        .NewPeriodForEmployees({"0101800001", "0202900002"}, true, kSe, dialoger);
    m_doc.ValgteMedarbejdere() = {"0202900002", "0101800001"};
    CDataView* view = MakeView(dialoger);
    for (wxComboBox* selector : {view->GetCprChoice(), view->GetNameChoice()})
    {
        EXPECT_EQ(selector->GetCount(), 3u);
        EXPECT_EQ(selector->GetStringSelection().utf8_string(), " 2 medarbejdere:");
    }
    EXPECT_EQ(view->GetPeriodChoice()->GetString(0).utf8_string(), "31/03 2024");
    EXPECT_EQ(view->GetSheet()->GetShownCount(), 1);
    EXPECT_EQ(view->GetSheet()->GetActiveIndex(), CDataPropertySheet::kBesked);
    for (int id : {CDataView::ID_START, CDataView::ID_FJERN, CDataView::ID_AFSLUT,
                   CDataView::ID_VIS, CDataView::ID_MAIL, CDataView::ID_PDF})
        EXPECT_FALSE(view->GetButton(id)->IsShown()) << id;
    EXPECT_TRUE(view->GetButton(CDataView::ID_UDSKRIV)->IsEnabled());
    // F3 keeps the count selected.
    EXPECT_TRUE(view->OnViewCommand(ID_F3));
    EXPECT_EQ(view->GetCprChoice()->GetSelection(), 0);

    // The counting pass: each employee from a new page, in the chosen order.
    CRecordingDevice device;
    int page = 1;
    view->DrawPayslip(device, true, page, -1);
    EXPECT_EQ(page, 2);
    device.Clear();
    view->DrawPayslip(device, true, page, 1);
    bool bent = false;
    for (const RecordedItem& item : device.Items())
        bent = bent || item.text.find("Bent") != std::string::npos;
    EXPECT_TRUE(bent);
}

TEST_F(DataViewTest, RefreshRecalculatesTheShPage)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CMedarbejderData anna = Stored("0101800001");
    anna.sh_af_fast = true;
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(anna, false));
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    auto* saldo = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetDiverse()->FindWindow(CDiverse::ID_SH_SALDO));
    ASSERT_NE(saldo, nullptr);
    const wxString foer = saldo->GetValue();
    EXPECT_NE(foer, "0,00");
    dynamic_cast<wxTextCtrl*>(view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON))
        ->SetValue("40.000,00");
    view->RefreshPages();
    EXPECT_NE(saldo->GetValue(), foer);
    // Nothing is stored by a refresh.
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 20000);
}

TEST_F(DataViewTest, LinesAndTaxCardsOfTheSheetAreStoredWithThePeriod)
{
    m_app.GetSettings().bSpoergGem = true;
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();
    const double foer = Stored("0101800001").udbetaling;

    // A line typed on the line page is only in memory until the period is stored.
    CTFDlg* tf = view->GetSheet()->GetTF();
    tf->OnAdd();
    const auto edit = [tf](int id, const char* value) {
        auto* ctrl = dynamic_cast<wxTextCtrl*>(tf->FindWindow(id));
        ctrl->SetValue(wxString::FromUTF8(value));
        wxFocusEvent lost(wxEVT_KILL_FOCUS, id);
        lost.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(lost);
    };
    edit(CTFDlg::ID_TEKST, "Weekendtillæg");
    edit(CTFDlg::ID_ANTAL, "8");
    edit(CTFDlg::ID_SATS, "125");
    view->RefreshPages();
    std::vector<CTillaegFradragData> lines;
    CTillaegFradragTabel(m_app.GetDatabase())
        .ReadPeriod("0101800001", kSe, CDateTime(2024, 3, 31), lines);
    EXPECT_TRUE(lines.empty());

    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->SelectCpr("0202900002");
    CTillaegFradragTabel(m_app.GetDatabase())
        .ReadPeriod("0101800001", kSe, CDateTime(2024, 3, 31), lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].total, 1000.0);
    EXPECT_GT(Stored("0101800001").udbetaling, foer);

    // A new tax card alone is stored without the question.
    view->SelectCpr("0101800001");
    view->GetSheet()->GetSkattekort()->SetDatoDialog([](CDateTime& dato, const CDateTime&) {
        dato = CDateTime(2024, 1, 1);
        return true;
    });
    view->GetSheet()->GetSkattekort()->OnNewCard();
    view->SelectCpr("0202900002");
    EXPECT_EQ(Stored("0101800001").skattekorttype, -1);
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(DataViewTest, FunctionKeysStepThroughTheEmployees)
{
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    CDataView* view = MakeView(dialoger);
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    EXPECT_TRUE(view->OnViewCommand(ID_F3));
    EXPECT_EQ(view->GetRecord().navn, "Bent");
    EXPECT_TRUE(view->OnViewCommand(ID_F5));
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    EXPECT_EQ(view->GetNameChoice()->GetStringSelection().utf8_string(), "Anna");
    // No wrap-around at either end.
    EXPECT_TRUE(view->OnViewCommand(ID_F2));
    EXPECT_EQ(view->GetRecord().navn, "Anna");
    view->OnViewCommand(ID_F6);
    EXPECT_TRUE(view->OnViewCommand(ID_F6));
    EXPECT_EQ(view->GetRecord().navn, "Bent");

    // A list closed without a choice shows again what the pages show.
    view->GetCprChoice()->SetSelection(0);
    view->RestoreSelection(CDataView::ID_CPR);
    EXPECT_EQ(view->GetCprChoice()->GetStringSelection().utf8_string(), "02 02 90-0002");
}

TEST_F(DataViewTest, AnEmployeeStoredElsewhereMeanwhileIsShownNotOverwritten)
{
    m_app.GetSettings().bSpoergGem = true;
    COkDialoger dialoger(m_app.GetDatabase(), m_app.GetSettings());
    dialoger.ny = {CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};
    CDataView* view = MakeView(dialoger);
    view->OnStartNyLoenperiode();

    // Another workstation stores Anna while this one shows her.
    {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        CMedarbejdereTabel tabel(&anden);
        CMedarbejderData m;
        ASSERT_TRUE(tabel.ReadCurrent(kSe, "0101800001", m));
        m.stilling = "Bager";
        ASSERT_TRUE(tabel.Save(m, false));
        anden.CloseAll();
    }
    auto* fastLon = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON));
    ASSERT_NE(fastLon, nullptr);
    fastLon->SetValue("25.000,00");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    m_messages.Expect("ændret fra en anden arbejdsstation");
    view->OnDeactivateView();
    EXPECT_TRUE(m_messages.AllShown());

    EXPECT_EQ(Stored("0101800001").stilling, "Bager");
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 20000);
    EXPECT_EQ(view->GetRecord().stilling, "Bager");
    EXPECT_DOUBLE_EQ(view->GetRecord().fast_lon, 20000);
    fastLon = dynamic_cast<wxTextCtrl*>(
        view->GetSheet()->GetLoen()->FindWindow(CLoenRegler::ID_FAST_LON));
    ASSERT_NE(fastLon, nullptr);
    EXPECT_EQ(fastLon->GetValue().utf8_string(), "20.000,00");

    // Typed again on the data shown, the change is stored.
    fastLon->SetValue("25.000,00");
    m_messages.Expect("Skal ændringerne for Anna gemmes ?", Answer::Yes);
    view->OnDeactivateView();
    EXPECT_DOUBLE_EQ(Stored("0101800001").fast_lon, 25000);
    EXPECT_EQ(Stored("0101800001").stilling, "Bager");
}

} // namespace
