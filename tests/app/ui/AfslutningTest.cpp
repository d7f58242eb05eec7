// The program's end, the main window's close box: every open screen closes as its own tab's
// close does. An edit in any screen that holds one is stored or asked about, never dropped
// without a word; a refused field keeps the program open and is named once.
#include "ui/WxTesting.h"
#include "ui/Brugerhaendelser.h"

#include "app/ui/AppFixture.h"
#include "app/ui/SvarJa.h"
#include "app/ui/Filbillede.h"
#include "companies/ui/CSelvudView.h"
#include "data/CLoenDoc.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/ui/CDatoVaelger.h"
#include "employees/CLoenRegler.h"
#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/CLoenDlg.h"
#include "holiday/ui/CEFeriekortView.h"
#include "holiday/ui/CFerieKontoForm.h"
#include "pay/ui/CDataView.h"
#include "payments/ui/CBankView.h"
#include "payentry/ui/CArkCanvas.h"
#include "payentry/ui/CArkView.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "print/ui/CSelvudSider.h"
#include "statistics/ui/CStatEditForm.h"
#include "statistics/ui/CStatistikListeDlg.h"
#include "taxreport/ui/CLetView.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace
{

using platform::CDateTime;

const std::string kSe = "12345678";
const std::string kAnna = "0101801111";

class AfslutningTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2024, 4, 20));
        AddSmedien(kSe);
        CSettings& s = m_app.GetSettings();
        s.sEindkomstSeNr = kSe;
        s.sLetSeNr = kSe;
        // The sheet shows these columns without asking for them first.
        s.arkFelter = {0, 2, 18, 19, 20};
        m_app.SaveSettings();
        CLoenDoc* doc = m_app.GetActiveDoc();
        doc->SetSeNr(kSe);
        doc->SetFirmaNavn("Smedien ApS");
        doc->ValgteMedarbejdere() = {kAnna};
    }

    void TearDown() override
    {
        platform::clock::Reset();
        AppFixture::TearDown();
    }

    std::map<std::string, std::string> Filer() const
    {
        return filbillede::Tag(m_folder.File("loendb.mdb"), m_folder.File("settings.dat"));
    }

    /// The window's place stored as it is now, so that the end stores nothing for it.
    void StedGemt() { m_app.StoreWindowPlacement(m_frame->CurrentPlacement()); }

    /// The main window's close box; true when the program ended.
    bool LukHovedvinduet(bool kanBlive = true)
    {
        m_frame->Close(!kanBlive);
        Pump();
        if (m_app.GetMainFrame() != nullptr && !m_frame->IsBeingDeleted())
            return false;
        m_frame = nullptr;
        return true;
    }

public:
    CView* Aabn(int n)
    {
        m_app.OpenView(n);
        Pump();
        return m_app.IsViewOpen(n);
    }

    /// The statistics form on a new run of the year before, in which Anna was paid every
    /// month, as "Rediger..." opens it.
    CView* StatistikForm()
    {
        CMedarbejdereTabel tabel(m_app.GetDatabase());
        for (int maaned = 1; maaned <= 12; ++maaned)
        {
            CMedarbejderData m = MarchRow(kSe, kAnna, "Anna Andersen", 20000.0);
            m.startdato = CDateTime(2023, maaned, 1);
            m.slutdato = m.dispdato =
                CDateTime(2023, maaned, CDateTime::DaysInMonth(2023, maaned));
            EXPECT_TRUE(tabel.Save(m, true));
        }
        CStatistikListeDlg dlg(m_app.GetDatabase(), kSe, false, [this](int statid) {
            m_app.GetActiveDoc()->SetViewParameter(statid);
            m_app.OpenView(20);
        });
        dlg.OnNy();
        dlg.OnRediger();
        return m_app.IsViewOpen(20);
    }

    /// eIndkomst with a new report.
    CView* LetMedRapport()
    {
        m_app.GetActiveDoc()->SetViewParameter(2);
        auto* let = dynamic_cast<CLetView*>(Aabn(16));
        if (let != nullptr)
            let->OnNy();
        return let;
    }
};

/// A screen that holds an edit: how it is opened, and the edit made in it, as a user makes
/// it. The edit gives the field whose refused text it types, when it takes one.
struct Skaerm
{
    const char* navn;
    std::function<CView*(AfslutningTest&)> aabn;
    std::function<void(CView*)> ret;
};

wxTextCtrl* Tekst(wxWindow* vindue, int id)
{
    return dynamic_cast<wxTextCtrl*>(vindue->FindWindow(id));
}

/// Types text into the field and leaves it, as Tab does.
void SkrivOgForlad(wxTextCtrl* felt, const char* tekst)
{
    ASSERT_NE(felt, nullptr);
    felt->SetValue(wxString::FromUTF8(tekst));
    LeaveField(felt);
}

wxTextCtrl* FastLoen(CView* view)
{
    auto* loen = dynamic_cast<CDataView*>(view);
    return loen ? Tekst(loen->GetSheet()->GetLoen(), CLoenRegler::ID_FAST_LON) : nullptr;
}

/// The sheet's cell of a value in the first employee's row.
wxTextCtrl* Celle(CView* view, int kode)
{
    auto* ark = dynamic_cast<CArkView*>(view);
    const auto* celle = ark ? ark->GetModel().FindLiveCell(0, kode) : nullptr;
    return celle ? dynamic_cast<wxTextCtrl*>(ark->GetCanvas()->WindowOf(celle->GetId()))
                 : nullptr;
}

/// The first date of eIndkomst's period, as its shown field holds it.
std::string PeriodeFra(CView* v)
{
    auto* dato = dynamic_cast<CDatoVaelger*>(v->FindWindow(CLetView::ID_FRA));
    return dato->IsShown() ? dato->GetValue().Format("%d-%m-%Y").utf8_string()
                           : Tekst(v, CLetView::ID_FRA_EDIT)->GetValue().utf8_string();
}

/// Ticks "Datoer fra og med" in eIndkomst and types the period's dates, as a user does.
void SkrivPeriode(CView* v, const char* fra, const char* til)
{
    ClickRadio(dynamic_cast<wxRadioButton*>(v->FindWindow(CLetView::ID_INTERVAL_RADIO)));
    for (const auto& [dato, tekst, id] : {std::tuple{CLetView::ID_FRA, fra, CLetView::ID_FRA_EDIT},
                                          std::tuple{CLetView::ID_TIL, til, CLetView::ID_TIL_EDIT}})
    {
        auto* vaelger = dynamic_cast<CDatoVaelger*>(v->FindWindow(dato));
        if (vaelger->IsShown())
            SkrivDatoOgForlad(vaelger, tekst);
        else
            SkrivOgForlad(Tekst(v, id), tekst);
    }
}

const Skaerm kSkaerme[] = {
    {"statistik",
     [](AfslutningTest& t) { return t.StatistikForm(); },
     [](CView* v) {
         SkrivOgForlad(Tekst(v, CStatEditForm::ID_KORREKTION), "100");
         SkrivDatoOgForlad(dynamic_cast<CDatoVaelger*>(v->FindWindow(CStatEditForm::ID_START)),
                           "05-01-2024");
     }},
    {"loen",
     [](AfslutningTest& t) { return t.Aabn(4); },
     [](CView* v) { SkrivOgForlad(FastLoen(v), "25.000,00"); }},
    // Typed and still in its cell.
    {"ark",
     [](AfslutningTest& t) { return t.Aabn(19); },
     [](CView* v) {
         wxTextCtrl* celle = Celle(v, 18);
         ASSERT_NE(celle, nullptr);
         celle->SetValue("31000");
     }},
    {"eindkomst", [](AfslutningTest& t) { return t.LetMedRapport(); },
     [](CView* v) {
         wxChoice* maaned = static_cast<CLetView*>(v)->GetMaanedBox();
         maaned->SetSelection(maaned->GetSelection() == 3 ? 4 : 3);
         wxCommandEvent valgt(wxEVT_CHOICE, maaned->GetId());
         valgt.SetEventObject(maaned);
         maaned->ProcessWindowEvent(valgt);
     }},
    {"feriekonto",
     [](AfslutningTest& t) { return t.Aabn(25); },
     [](CView* v) { SkrivOgForlad(Tekst(v, CFerieKontoForm::ID_BETALINGSLINJE), "+71<123>"); }},
    {"bank", [](AfslutningTest& t) { return t.Aabn(9); },
     [](CView* v) { SkrivOgForlad(Tekst(v, CBankView::ID_KONTO_NR), "1234567890"); }},
    {"eferiekort", [](AfslutningTest& t) { return t.Aabn(22); },
     [](CView* v) { SkrivOgForlad(static_cast<CEFeriekortView*>(v)->Filnavn(), "kort"); }},
    // A field marked for the printout.
    {"selvud", [](AfslutningTest& t) { return t.Aabn(17); },
     [](CView* v) {
         wxListBox* felter = static_cast<CSelvudView*>(v)->GetSheet()->GetUdvaelg()->GetList();
         ASSERT_FALSE(felter->IsSelected(36));
         felter->SetSelection(36);
     }},
    // Typed and still in its field.
    {"feriekonto_mail", [](AfslutningTest& t) { return t.Aabn(25); },
     [](CView* v) { Tekst(v, CFerieKontoForm::ID_MAIL)->SetValue("loen@smedien.dk"); }},
};

class AfslutningSkaermTest : public AfslutningTest,
                             public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(AfslutningSkaermTest, TheEditOfEveryScreenIsStoredOrAskedAboutWhenTheProgramEnds)
{
    const Skaerm& skaerm = kSkaerme[GetParam()];
    // The main menu stays open behind the screen, as it does for a user.
    Aabn(2);
    CView* view = skaerm.aabn(*this);
    ASSERT_NE(view, nullptr);
    Pump();
    StedGemt();
    const auto foer = Filer();
    skaerm.ret(view);
    Pump();
    CSvarJa svar;
    ASSERT_TRUE(LukHovedvinduet());
    EXPECT_FALSE(filbillede::Forskelle(foer, Filer()).empty())
        << skaerm.navn << ": the edit was dropped";
}

TEST_P(AfslutningSkaermTest, WithoutAnEditTheEndStoresNothing)
{
    const Skaerm& skaerm = kSkaerme[GetParam()];
    Aabn(2);
    ASSERT_NE(skaerm.aabn(*this), nullptr);
    Pump();
    StedGemt();
    const auto foer = Filer();
    CSvarJa svar;
    ASSERT_TRUE(LukHovedvinduet());
    EXPECT_EQ(filbillede::Forskelle(foer, Filer()), "") << skaerm.navn;
    EXPECT_EQ(svar.m_vist, std::vector<std::string>{}) << skaerm.navn;
}

TEST_F(AfslutningTest, AStoreThatCannotBeWrittenKeepsItsTabAndSaysWhy)
{
    // The screens, the table their store writes and what the message says of it.
    struct Tilfaelde
    {
        const char* navn;
        const char* tabel;
        const char* haendelse;
        const char* besked;
    };
    const Tilfaelde tilfaelde[] = {
        {"feriekonto", "Virksomhedsdata", "UPDATE", "kunne ikke gemmes i databasen.\n\n"},
        {"feriekonto_mail", "Virksomhedsdata", "UPDATE", "kunne ikke gemmes i databasen.\n\n"},
        {"bank", "Virksomhedsdata", "UPDATE", "kunne ikke gemmes i databasen.\n\n"},
        {"eferiekort", "Virksomhedsdata", "UPDATE", "kunne ikke gemmes i databasen.\n\n"},
        {"ark", "Medarbejdere", "UPDATE", "kunne ikke gemmes, og intet af den er gemt"},
        {"selvud", "EgenUdskrift", "INSERT", "Tabellen EgenUdskrift kunne ikke skrives."},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        const Skaerm& skaerm = *std::find_if(std::begin(kSkaerme), std::end(kSkaerme),
                                             [&](const Skaerm& s) {
                                                 return std::string(s.navn) == t.navn;
                                             });
        CView* view = skaerm.aabn(*this);
        ASSERT_NE(view, nullptr);
        const int nummer = view->GetViewNumber();
        Pump();
        CSvarJa svar;
        // The store cannot write: the close stays, told once with the cause.
        testsupport::FailOn(m_app.GetDatabase()->GetDatabase(), t.tabel, t.haendelse);
        const auto foer = Filer();
        skaerm.ret(view);
        Pump();
        const std::size_t foerLuk = svar.m_vist.size();
        (void)m_app.CloseView(nummer);
        Pump();
        EXPECT_EQ(m_app.IsViewOpen(nummer), view);
        const std::vector<std::string> vist(svar.m_vist.begin() + foerLuk, svar.m_vist.end());
        ASSERT_EQ(vist.size(), 1u) << ::testing::PrintToString(svar.m_vist);
        EXPECT_NE(vist[0].find(t.besked), std::string::npos) << vist[0];
        EXPECT_EQ(filbillede::Forskelle(foer, Filer()), "");
        // Writes go through again: the close stores the edit and the tab goes.
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            m_app.GetDatabase()->GetDatabase().Execute(
                std::string("DROP TRIGGER fail_") + t.tabel + "_" + t.haendelse, {});
        }
        const auto laast = Filer();
        (void)m_app.CloseView(nummer);
        Pump();
        EXPECT_EQ(m_app.IsViewOpen(nummer), nullptr);
        EXPECT_NE(filbillede::Forskelle(laast, Filer()), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Skaerme, AfslutningSkaermTest,
                         ::testing::Range<std::size_t>(0, std::size(kSkaerme)),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             return std::string(kSkaerme[param.param].navn);
                         });

/// A screen with a field that refuses what is typed: how it is opened, the refused text
/// typed and left, and the field's name as its message gives it.
struct Afvist
{
    const char* navn;
    std::function<CView*(AfslutningTest&)> aabn;
    std::function<void(CView*)> skriv;
    const char* feltnavn;
};

const Afvist kAfviste[] = {
    {"statistik", [](AfslutningTest& t) { return t.StatistikForm(); },
     [](CView* v) {
         SkrivDatoOgForlad(dynamic_cast<CDatoVaelger*>(v->FindWindow(CStatEditForm::ID_START)),
                           "05-13-2024");
     },
     "Startdato"},
    {"statistik korrektion", [](AfslutningTest& t) { return t.StatistikForm(); },
     [](CView* v) { SkrivOgForlad(Tekst(v, CStatEditForm::ID_KORREKTION), "1x0"); },
     "Korrektion"},
    {"eindkomst", [](AfslutningTest& t) { return t.LetMedRapport(); },
     [](CView* v) { SkrivOgForlad(static_cast<CLetView*>(v)->GetAarEdit(), "20x4"); }, "År"},
    // A year the report could not be stored with is refused by its field.
    {"eindkomst aar", [](AfslutningTest& t) { return t.LetMedRapport(); },
     [](CView* v) { SkrivOgForlad(static_cast<CLetView*>(v)->GetAarEdit(), "1950"); }, "År"},
    // Each date taken, the period they make refused by the report's store.
    {"eindkomst periode", [](AfslutningTest& t) { return t.LetMedRapport(); },
     [](CView* v) { SkrivPeriode(v, "31-12-2026", "01-12-2026"); }, "Perioden er ugyldig"},
    {"ark",
     [](AfslutningTest& t) { return t.Aabn(19); },
     [](CView* v) { SkrivOgForlad(Celle(v, 18), "32,500"); }, "Fast løn"},
    {"loen", [](AfslutningTest& t) { return t.Aabn(4); },
     [](CView* v) { SkrivOgForlad(FastLoen(v), "32,500"); }, "Fast løn"},
};

class AfslutningAfvistTest : public AfslutningTest,
                             public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(AfslutningAfvistTest, ARefusedFieldKeepsItsTabAndTheProgramOpenAndIsNamedOnce)
{
    const Afvist& afvist = kAfviste[GetParam()];
    CSvarJa svar;
    Aabn(2);
    CView* view = afvist.aabn(*this);
    ASSERT_NE(view, nullptr);
    Pump();
    // Leaving the field names it already.
    afvist.skriv(view);
    Pump();
    const int nummer = view->GetViewNumber();
    // The tab's own close (its close box, "Luk", Ctrl+W), then the main window's with
    // another screen in front: each names the refusal once, and the refusing screen stays
    // and comes forward.
    struct Lukning
    {
        const char* navn;
        std::function<void()> foerst;
        std::function<void()> luk;
    };
    const Lukning lukninger[] = {
        {"fanebladet", [] {}, [&] { EXPECT_FALSE(m_app.CloseView(nummer)); }},
        {"hovedvinduet", [&] { Aabn(2); }, [&] { EXPECT_FALSE(LukHovedvinduet()); }},
    };
    for (const auto& [navn, foerst, luk] : lukninger)
    {
        SCOPED_TRACE(navn);
        foerst();
        Pump();
        const std::size_t foer = svar.m_vist.size();
        luk();
        Pump();
        const std::vector<std::string> vist(svar.m_vist.begin() + static_cast<std::ptrdiff_t>(foer),
                                            svar.m_vist.end());
        ASSERT_EQ(vist.size(), 1u) << afvist.navn << ": " << ::testing::PrintToString(vist);
        EXPECT_NE(vist[0].find(afvist.feltnavn), std::string::npos) << vist[0];
        EXPECT_EQ(m_app.IsViewOpen(nummer), view);
        EXPECT_EQ(m_app.GetActiveView(), view);
    }
}

INSTANTIATE_TEST_SUITE_P(Felter, AfslutningAfvistTest,
                         ::testing::Range<std::size_t>(0, std::size(kAfviste)),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             std::string navn = kAfviste[param.param].navn;
                             std::replace(navn.begin(), navn.end(), ' ', '_');
                             return navn;
                         });

TEST_F(AfslutningTest, TheEndNamesARefusedFieldOfThePayViewOnce)
{
    CSvarJa svar;
    Aabn(2);
    CView* loen = Aabn(4);
    ASSERT_NE(loen, nullptr);
    SkrivOgForlad(FastLoen(loen), "32,500");
    Pump();
    Aabn(2);
    const std::size_t foer = svar.m_vist.size();
    (void)LukHovedvinduet();
    const auto navngivet = std::count_if(svar.m_vist.begin() + foer, svar.m_vist.end(),
                                         [](const std::string& tekst) {
                                             return tekst.starts_with("Fast løn: \"32,500\"");
                                         });
    EXPECT_EQ(navngivet, 1) << ::testing::PrintToString(svar.m_vist);
}

TEST_F(AfslutningTest, WhenTheProgramMustEndEveryScreenStoresWhatItCanAskingOnce)
{
    Aabn(2);
    CView* statistik = StatistikForm();
    ASSERT_NE(statistik, nullptr);
    CView* loen = Aabn(4);
    ASSERT_NE(loen, nullptr);
    Pump();
    StedGemt();
    const auto foer = Filer();
    SkrivOgForlad(Tekst(statistik, CStatEditForm::ID_KORREKTION), "100");
    SkrivOgForlad(FastLoen(loen), "25.000,00");
    Pump();
    CSvarJa svar;
    ASSERT_TRUE(LukHovedvinduet(false));
    // The pay view's own question, once.
    EXPECT_EQ(svar.m_spurgt.size(), 1u) << ::testing::PrintToString(svar.m_spurgt);
    const std::string forskelle = filbillede::Forskelle(foer, Filer());
    EXPECT_NE(forskelle.find("tabel Statrec"), std::string::npos) << forskelle;
    EXPECT_NE(forskelle.find("tabel Medarbejdere"), std::string::npos) << forskelle;
}

TEST_F(AfslutningTest, AnIncomeReportItsStoreRefusesStaysWithItsDatesAtEveryClose)
{
    CSvarJa svar;
    Aabn(2);
    auto* let = dynamic_cast<CLetView*>(LetMedRapport());
    ASSERT_NE(let, nullptr);
    Pump();
    SkrivPeriode(let, "31-12-2026", "01-12-2026");
    Pump();
    ASSERT_EQ(PeriodeFra(let), "31-12-2026");
    const auto foer = Filer();
    const auto naevnt = [&svar](std::size_t fra) {
        return std::count_if(svar.m_vist.begin() + static_cast<std::ptrdiff_t>(fra),
                             svar.m_vist.end(), [](const std::string& tekst) {
                                 return tekst.starts_with("Perioden er ugyldig");
                             });
    };
    // "Luk vinduet", the pay view that excludes the screen (Alt+4), another report chosen
    // and the main window's close: each names the refusal once, and the screen stays with
    // the dates as typed.
    const std::vector<std::pair<const char*, std::function<void()>>> lukninger = {
        {"Luk vinduet", [let] { let->OnLuk(); }},
        {"Alt+4", [this] { m_app.CreateView(4); }},
        {"hovedvinduet", [this] { (void)LukHovedvinduet(); }},
    };
    for (const auto& [navn, luk] : lukninger)
    {
        SCOPED_TRACE(navn);
        const std::size_t foerLuk = svar.m_vist.size();
        luk();
        Pump();
        EXPECT_EQ(naevnt(foerLuk), 1) << ::testing::PrintToString(svar.m_vist);
        ASSERT_EQ(m_app.IsViewOpen(16), let);
        EXPECT_EQ(m_app.IsViewOpen(4), nullptr);
        EXPECT_EQ(PeriodeFra(let), "31-12-2026");
    }
    EXPECT_EQ(filbillede::Forskelle(foer, Filer()), "");
    // Set right, the period is stored by the close and the tab goes.
    SkrivPeriode(let, "01-12-2026", "31-12-2026");
    EXPECT_TRUE(m_app.CloseView(16));
    Pump();
    EXPECT_EQ(m_app.IsViewOpen(16), nullptr);
    EXPECT_NE(filbillede::Forskelle(foer, Filer()).find("Letloendata"), std::string::npos);
}

} // namespace
