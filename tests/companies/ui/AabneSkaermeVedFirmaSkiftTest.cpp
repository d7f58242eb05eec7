#include "payentry/ui/ArkViewFixture.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "companies/ui/FirmaDlgExpect.h"
#include "data/CFirmaSettings.h"
#include "data/Numre.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/CommandIds.h"
#include "employees/CLoenRegler.h"
#include "employees/SkattekortTestSupport.h"
#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/CLoenDlg.h"
#include "employees/ui/CPeriodeUdvalgDlg.h"
#include "employees/ui/PeriodeUdvalgExpect.h"
#include "bookkeeping/ui/CBogfView.h"
#include "companies/ui/CSelvudView.h"
#include "print/ui/CSelvudSider.h"
#include "holiday/ui/CEFeriekortView.h"
#include "holiday/ui/CFerieKontoForm.h"
#include "pay/ui/CDataView.h"
#include "payments/ui/CBankView.h"
#include "print/CEgenUdskriftTabel.h"
#include "statistics/CStatRefresh.h"
#include "statistics/CStatTabeller.h"
#include "statistics/ui/CStatEditForm.h"
#include "platform/db/CDaoRecordset.h"
#include "taxreport/CLetRegler.h"
#include "taxreport/ui/CLetView.h"

#include <algorithm>
#include <functional>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

// A company's new SE number or holiday scheme with a screen of the company open and edited:
// the screen stores through its one store first, under the number it read, and the edits
// reach the company under its new number; a store that does not go through stops the
// change and keeps the screen with its edits.

namespace
{

using namespace arktest;
using platform::ui::Answer;

struct Skaerm
{
    const char* navn;
    int view;
    /// Edits the open screen as a user would, without leaving the field.
    std::function<void(CView*)> ret;
    /// The question the screen's store asks; none for a screen that stores without one.
    const char* spoergsmaal;
    /// The edit is stored for the company of that number.
    std::function<void(const std::string& se)> tjek;
    /// The view's parameter for the company, where it has one (the report mode, the
    /// statistics run).
    std::function<int(const std::string& se)> parameter = nullptr;
};

class AabneSkaermeVedFirmaSkiftTest : public ArkViewTest
{
protected:
    void SetUp() override
    {
        ArkViewTest::SetUp();
        m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
        m_app.GetSettings().bSpoergGem = true;
        // Bent's pay is stored without a warning of a missing tax card.
        testsupport::GemSkattekort(m_app.GetDatabase(), kSe, "0202900002", CDateTime(2024, 1, 1));
    }

    CView* OpenScreen(const std::string& se, int view,
                      const std::function<int(const std::string&)>& parameter = {})
    {
        m_app.GetActiveDoc()->SetSeNr(se);
        // The pay view shows Bent; the sheet's first row is Anna.
        m_app.GetActiveDoc()->ValgteMedarbejdere() = {"0202900002"};
        if (parameter)
            m_app.GetActiveDoc()->SetViewParameter(parameter(se));
        // The bookkeeping list asks for its period first.
        if (view == 5)
        {
            wxTEST_DIALOG(m_app.OpenView(view), wxExpectModal<CPeriodeUdvalgDlg>());
        }
        else
        {
            m_app.OpenView(view);
        }
        Pump();
        Settle();
        return m_app.IsViewOpen(view);
    }

    /// Runs "Firma oplysninger" on the company, as the main menu's "Firma" does; ret fills
    /// it before OK. The dialog's result.
    int FirmaOplysninger(const std::string& se, std::function<void(CFirmaOplysningerDlg&)> ret)
    {
        int resultat = 0;
        wxTEST_DIALOG(RunDialog(IDD_FIRMA_OPLYSNINGER, m_app.Kontekst(), {se, true, 0, &resultat}),
                      wxExpectModal<CFirmaOplysningerDlg>(std::move(ret)));
        Pump();
        return resultat;
    }

    static std::function<void(CFirmaOplysningerDlg&)> NytSeNr(const std::string& ny)
    {
        return [ny](CFirmaOplysningerDlg& d) {
            dynamic_cast<wxTextCtrl*>(d.FindWindow(CFirmaOplysningerDlg::ID_SE_NR))
                ->SetValue(ny);
        };
    }

    /// The test numbers fail the modulus-11 check: the dialog warns of the stored one as it
    /// opens.
    void ExpectGemtNummer(const std::string& se)
    {
        m_messages.Expect("SE-nummeret " + numre::FormatSeNr(se) + " opfylder ikke modulus 11");
    }

    static void NyOrdning(CFirmaOplysningerDlg& d)
    {
        auto* ordning = dynamic_cast<wxChoice*>(d.FindWindow(CFirmaOplysningerDlg::ID_ORDNING));
        ordning->SetSelection(ordning->GetSelection() == 1 ? 2 : 1);
    }

    CFirmaData Firma(const std::string& se)
    {
        CFirmaData firma;
        EXPECT_TRUE(CVirksomhedsdataTabel(m_app.GetDatabase()).ReadBySeNr(se, &firma)) << se;
        return firma;
    }

    CMedarbejderData LaesAnsat(const std::string& se, const std::string& cpr)
    {
        CMedarbejderData m;
        EXPECT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).ReadCurrent(se, cpr, m)) << se;
        return m;
    }

    std::vector<Skaerm> Skaerme()
    {
        const auto tekst = [](CView* view, int id, const char* vaerdi) {
            dynamic_cast<wxTextCtrl*>(view->FindWindow(id))->ChangeValue(wxString::FromUTF8(vaerdi));
        };
        const std::string kort = m_folder.File("kort.xml").string();
        return {
            {"Overførsel af løn", 9,
             [=](CView* v) {
                 tekst(v, CBankView::ID_KONTO_REGNR, "1234");
                 tekst(v, CBankView::ID_KONTO_NR, "7654321");
             },
             nullptr,
             [this](const std::string& se) {
                 EXPECT_EQ(Firma(se).regnr, "1234");
                 EXPECT_EQ(Firma(se).konto, "0007654321");
             }},
            {"eFeriekort", 22,
             [=](CView* v) {
                 dynamic_cast<CEFeriekortView*>(v)->Filnavn()->ChangeValue(wxString::FromUTF8(kort));
             },
             nullptr, [=, this](const std::string& se) { EXPECT_EQ(Firma(se).eferiekort_filnavn, kort); }},
            {"Betaling til FerieKonto", 25,
             [=](CView* v) { tekst(v, CFerieKontoForm::ID_BETALINGSLINJE, "+71<555>"); }, nullptr,
             [this](const std::string& se) { EXPECT_EQ(Firma(se).feriebetalingslinje, "+71<555>"); }},
            {"Løn-indtastning", 19,
             [](CView* v) { Text(dynamic_cast<CArkView*>(v), 0, 18)->SetValue("32000"); },
             "Skal ændringerne for Anna gemmes?",
             [this](const std::string& se) {
                 EXPECT_DOUBLE_EQ(LaesAnsat(se, "0101800001").fast_lon, 32000);
             }},
            {"Løn", 4,
             [](CView* v) {
                 auto* fast = dynamic_cast<wxTextCtrl*>(
                     dynamic_cast<CDataView*>(v)->GetSheet()->GetLoen()->FindWindow(
                         CLoenRegler::ID_FAST_LON));
                 fast->SetValue("31000");
             },
             "Skal ændringerne for Bent gemmes ?",
             [this](const std::string& se) {
                 EXPECT_DOUBLE_EQ(LaesAnsat(se, "0202900002").fast_lon, 31000);
             }},
            {"eIndkomst", 16,
             [](CView* v) {
                 auto* let = dynamic_cast<CLetView*>(v);
                 let->OnNy();
                 let->GetFirmaListe()->SetItemState(0, wxLIST_STATE_SELECTED,
                                                    wxLIST_STATE_SELECTED);
                 let->OnInkluder(true);
             },
             nullptr,
             [this](const std::string& se) {
                 // The company reports under its number and is in the report.
                 EXPECT_EQ(m_app.GetSettings().sEindkomstSeNr, se);
                 CLetRegler regler(m_app.GetDatabase(), &m_app.GetSettings(), false, se, {});
                 regler.Init();
                 const auto& firmaer = regler.GetFirmaer();
                 EXPECT_TRUE(std::any_of(firmaer.begin(), firmaer.end(), [&](const auto& f) {
                     return f.seNr == se && f.inkluderet;
                 }));
             },
             [](const std::string&) { return 2; }},
            {"Statistik", 20,
             [](CView* v) {
                 dynamic_cast<wxTextCtrl*>(v->FindWindow(CStatEditForm::ID_KORREKTION))
                     ->ChangeValue("125,50");
             },
             nullptr,
             [this](const std::string& se) {
                 platform::db::CDaoRecordset rs(&m_app.GetDatabase()->GetDatabase());
                 rs.OpenSql("select count(*) from Statrec r, Statinfo i where r.statid = i.id "
                            "and i.se_nr = ? and r.korr = 125.5",
                            {se});
                 EXPECT_EQ(rs.GetFieldValue(0).AsLong(), 1);
             },
             // A run of the year the employees were paid in.
             [this](const std::string& se) {
                 CStatinfoData run;
                 run.se_nr = se;
                 run.aar = 2024;
                 run.id = CStatinfoTabel(m_app.GetDatabase()).Save(run, true);
                 // Its employment spells, as "Rediger" in the runs dialog makes them.
                 EXPECT_TRUE(RefreshRun(m_app.GetDatabase(), run));
                 return run.id;
             }},
            {"Lav selv en udskrift", 17,
             [](CView* v) {
                 dynamic_cast<CSelvudView*>(v)->GetSheet()->GetUdvaelg()->GetList()->SetSelection(36);
             },
             nullptr,
             [this](const std::string&) {
                 CEgenUdskriftTabel udskrifter(m_app.GetDatabase());
                 const auto gemte = udskrifter.ReadAll();
                 ASSERT_EQ(gemte.size(), 1u);
                 const auto felter =
                     CEgenUdskriftFelterTabel(m_app.GetDatabase()).ReadFieldNames(gemte[0].id);
                 EXPECT_NE(std::find(felter.begin(), felter.end(), "sum af ATP"), felter.end());
             }},
            {"Bogføring", 5,
             [](CView* v) {
                 // The user drags the first column's edge.
                 wxListCtrl* liste = dynamic_cast<CBogfView*>(v)->GetList();
                 liste->SetColumnWidth(0, 217);
                 wxListEvent traek(wxEVT_LIST_COL_END_DRAG, liste->GetId());
                 traek.SetEventObject(liste);
                 liste->GetEventHandler()->ProcessEvent(traek);
             },
             nullptr,
             [this](const std::string&) {
                 EXPECT_EQ(m_app.GetSettings().iBogfKolonne[0], 217);
             }},
        };
    }
};

TEST_F(AabneSkaermeVedFirmaSkiftTest, ANewSeNumberStoresTheOpenScreensEditsUnderIt)
{
    std::string se = kSe;
    for (const Skaerm& s : Skaerme())
    {
        SCOPED_TRACE(s.navn);
        CView* view = OpenScreen(se, s.view, s.parameter);
        ASSERT_NE(view, nullptr);
        s.ret(view);
        const std::string ny = se == kSe ? "87654321" : kSe;
        ExpectGemtNummer(se);
        m_messages.Expect("SE-nummeret " + ny + " opfylder ikke modulus 11", Answer::Yes);
        if (s.spoergsmaal != nullptr)
            m_messages.Expect(s.spoergsmaal, Answer::Yes);
        EXPECT_EQ(FirmaOplysninger(se, NytSeNr(ny)), wxID_OK);
        EXPECT_TRUE(m_messages.AllShown());
        // The screen of the number that is gone closed, its edits under the new number.
        EXPECT_EQ(m_app.IsViewOpen(s.view), nullptr);
        EXPECT_FALSE(CVirksomhedsdataTabel(m_app.GetDatabase()).Exists(se));
        s.tjek(ny);
        se = ny;
    }
}

TEST_F(AabneSkaermeVedFirmaSkiftTest, ANewHolidaySchemeStoresTheOpenScreensEditsFirst)
{
    for (const Skaerm& s : Skaerme())
    {
        SCOPED_TRACE(s.navn);
        CView* view = OpenScreen(kSe, s.view, s.parameter);
        ASSERT_NE(view, nullptr);
        s.ret(view);
        ExpectGemtNummer(kSe);
        m_messages.Expect("Skal alle medarbejdere opdateres", Answer::Yes);
        if (s.spoergsmaal != nullptr)
            m_messages.Expect(s.spoergsmaal, Answer::Yes);
        m_messages.Expect("Medarbejderne blev opdateret");
        EXPECT_EQ(FirmaOplysninger(kSe, NyOrdning), wxID_OK);
        EXPECT_TRUE(m_messages.AllShown());
        s.tjek(kSe);
        // The screen stays open with nothing left to store.
        ASSERT_EQ(m_app.IsViewOpen(s.view), view);
        EXPECT_EQ(view->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
        ASSERT_TRUE(m_app.CloseView(s.view));
        Pump();
    }
}

TEST_F(AabneSkaermeVedFirmaSkiftTest, AStoreThatDoesNotGoThroughStopsTheChangeAndKeepsTheScreen)
{
    CView* loen = OpenScreen(kSe, 4);
    ASSERT_NE(loen, nullptr);
    const std::vector<Skaerm> skaerme = Skaerme();
    const Skaerm s = *std::find_if(skaerme.begin(), skaerme.end(),
                                   [](const Skaerm& k) { return k.view == 4; });
    s.ret(loen);
    const double foer = LaesAnsat(kSe, "0202900002").fast_lon;

    // "Annuller" to the pay view's question: the number stays, the dialog too.
    ExpectGemtNummer(kSe);
    m_messages.Expect("SE-nummeret 87654321 opfylder ikke modulus 11", Answer::Yes);
    m_messages.Expect(s.spoergsmaal, Answer::Cancel);
    EXPECT_EQ(FirmaOplysninger(kSe, NytSeNr("87654321")), wxID_CANCEL);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_TRUE(CVirksomhedsdataTabel(m_app.GetDatabase()).Exists(kSe));
    EXPECT_FALSE(CVirksomhedsdataTabel(m_app.GetDatabase()).Exists("87654321"));
    ASSERT_EQ(m_app.IsViewOpen(4), loen);

    // The same at a new holiday scheme: neither the company nor its employees take it.
    const std::string ordning = Firma(kSe).feriepengeUdbetaler;
    const auto ansatOrdning = [&] {
        std::string udbetaler = "(ingen)";
        (void)CMedarbejdereExtraTabel(m_app.GetDatabase())
            .GetFeriepengeUdbetaler(kSe, "0202900002", udbetaler);
        return udbetaler;
    };
    const std::string ansatFoer = ansatOrdning();
    ExpectGemtNummer(kSe);
    m_messages.Expect("Skal alle medarbejdere opdateres", Answer::Yes);
    m_messages.Expect(s.spoergsmaal, Answer::Cancel);
    EXPECT_EQ(FirmaOplysninger(kSe, NyOrdning), wxID_CANCEL);
    EXPECT_TRUE(m_messages.AllShown());
    ASSERT_EQ(m_app.IsViewOpen(4), loen);
    EXPECT_DOUBLE_EQ(LaesAnsat(kSe, "0202900002").fast_lon, foer);
    EXPECT_EQ(Firma(kSe).feriepengeUdbetaler, ordning);
    EXPECT_EQ(ansatOrdning(), ansatFoer);
    // The edits are still there to store.
    m_messages.Expect(s.spoergsmaal, Answer::Yes);
    EXPECT_EQ(loen->Store(lagring::Lukning::KanBlive), lagring::Udfald::Gemt);
    s.tjek(kSe);
}

} // namespace
