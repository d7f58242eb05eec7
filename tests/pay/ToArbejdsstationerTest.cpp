// Two copies of the program on one database: each test opens a second connection on the
// fixture's file, as a second workstation on the shared program folder would.
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/SkattekortTestSupport.h"
#include "data/CMedarbejderTabeller.h"
#include "pay/AfslutPeriode.h"
#include "pay/CLoenVisning.h"
#include "pay/CNyLoenperiode.h"
#include "pay/CPeriodeFjern.h"
#include "pay/CPeriodeKontrol.h"
#include "pay/PeriodeDialoger.h"
#include "pay/PeriodeTestSupport.h"
#include "statistics/CStatistikTabel.h"

#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/StepFailure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <memory>
#include "platform/db/Aendring.h"

using platform::CDateTime;
using platform::ui::Answer;
using testsupport::CountRows;
using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::Periode;

using testsupport::CIngenDialoger;

namespace
{

// The number is padded to ten digits, so Cpr(2) is "0101800002". Different i give different
// employees, in rising order.
std::string Cpr(int i)
{
    char cpr[16];
    std::snprintf(cpr, sizeof cpr, "0101%06d", 800000 + i);
    return cpr;
}

// m_db stands for this copy of the program and m_anden for the other one. Both are open on the
// same file, so what one commits the other can read, and a write transaction in one shuts the
// other out.
class ToArbejdsstationerTest : public testsupport::PeriodeTest
{
protected:
    ToArbejdsstationerTest()
    {
        // The tables a close reads exist, as they do after the program's start.
        CStatistikTabel statistik(&m_db);
        EXPECT_EQ(statistik.OpenTable(), 1);
        statistik.Close();
        CTillaegFradragTabel linjer(&m_db);
        EXPECT_EQ(linjer.OpenTable(), 1);
        linjer.Close();
        CMedarbejdereExtraTabel extra(&m_db);
        EXPECT_EQ(extra.OpenTable(), 1);
        extra.Close();
        CVirksomhedsdataTabel firmaer(&m_db);
        EXPECT_EQ(firmaer.OpenTable(), 1);
        firmaer.Close();
        // The second connection takes the file name from the first, so it opens the same data and
        // not a new database.
        m_anden.Open(m_db.GetName(), false, "");
        // Short waits for the other copy's lock keep the tests quick.
        m_db.GetDatabase().SetBusyTimeout(50);
        m_anden.GetDatabase().SetBusyTimeout(50);
    }
    ~ToArbejdsstationerTest() override { m_anden.CloseAll(); }

    // The pay view of one copy with the employee's current period read.
    struct Visning
    {
        std::unique_ptr<CLoenVisning> visning;
        CMedarbejderData record;
        CMedarbejdereExtraData extra;
        // The extra data as it was read. It goes to Gem beside the edited copy, so a test may
        // change extra without losing what the view started from.
        CMedarbejdereExtraData storedExtra;
    };
    // Each call makes a view of its own with its own reading of the row, so two calls give two
    // users who each hold what was stored at that moment. A list that cannot be read becomes an
    // empty one, and the && then keeps front() from being called on it.
    Visning Vis(CLoenDatabase& db)
    {
        Visning v{std::make_unique<CLoenVisning>(&db, m_settings), {}, {}, {}};
        const std::vector<std::string> perioder =
            v.visning->Perioder(kSeA, kCpr).value_or(std::vector<std::string>{});
        EXPECT_FALSE(perioder.empty());
        EXPECT_TRUE(!perioder.empty()
                    && v.visning->LaesPeriode(kSeA, kCpr, perioder.front(), v.record, v.extra));
        v.storedExtra = v.extra;
        return v;
    }
    // Reads through m_db whichever copy wrote last, so it tells what is stored and not what a view
    // remembers.
    CMedarbejderData Current()
    {
        CMedarbejderData m;
        EXPECT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, kCpr, m));
        return m;
    }

    // n employees in January, their payslips printed or not; the company's open periods.
    std::vector<afslutperiode::AabenPeriode> Januar(int n, bool printet)
    {
        for (int i = 0; i < n; ++i)
        {
            CMedarbejderData m = Medarbejder(Cpr(i), m_jan);
            // bset is the printed mark. Employees without it make the close ask a question for
            // each, which is where the tests let the other copy step in; with it the close runs
            // through unasked.
            m.bset = printet;
            Gem(m);
            Skattekort(Cpr(i), m_jan.start);
        }
        return afslutperiode::LaesAabnePerioder(&m_db, kSeA);
    }

    // The three ways the pay view takes the newest period back, each with the employee's
    // periods as the view shows them before the command.
    struct Fjernelse
    {
        const char* navn;
        // indret brings the employee to the state the command starts from. koer runs the command
        // on the connection it is given, with the periods as they were shown, and these may be out
        // of date by then.
        std::function<void(const std::string& cpr)> indret;
        std::function<CPeriodeFjern::Udfald(CLoenDatabase&, const std::string& cpr,
                                            const VistePerioder&)>
            koer;
    };
    // The functions returned hold on to the fixture, so they may be used only within the test that
    // asked for them.
    std::vector<Fjernelse> Fjernelser()
    {
        const auto drop = [](CLoenDatabase& db, const std::string& cpr, const VistePerioder& v) {
            std::string navn;
            return CPeriodeFjern(&db).DropNewestPeriod(kSeA, cpr, v, navn);
        };
        const auto jan = [this](const std::string& cpr) {
            Gem(Medarbejder(cpr, m_jan));
            Skattekort(cpr, m_jan.start);
        };
        // jan is captured by copy, since the lambda is stored in the result and outlives this
        // call.
        const auto janLukket = [this, jan](const std::string& cpr) {
            jan(cpr);
            ASSERT_EQ(CPeriodeKontrol(&m_db, m_settings).ClosePeriod(cpr, kSeA, m_jan),
                      CPeriodeKontrol::Lukning::Lukket);
        };
        // The three starting states differ in the current row: a dated February after a closed
        // January, an undated row after a closed January, and an open January with nothing before
        // it. The first two share one command; the last has its own because no earlier period can
        // take over.
        return {
            {"Fjern ny lønperiode", 
             [this, janLukket](const std::string& cpr) {
                 janLukket(cpr);
                 ASSERT_TRUE(CNyLoenperiode(&m_db, m_settings).Start(kSeA, {cpr}, m_jan, m_feb));
             },
             drop},
            {"Genåben periode", janLukket, drop},
            {"Fjern den eneste lønperiode", jan,
             [](CLoenDatabase& db, const std::string& cpr, const VistePerioder& v) {
                 return CPeriodeFjern(&db).EmptyOnlyPeriod(kSeA, cpr, v);
             }},
        };
    }
    // The employee's rows as stored: the pay rows (current or not, dates, fixed pay), the
    // extra rows and the lines.
    std::string Raekker(const std::string& cpr)
    {
        // The rows become one text, so that a before and after can be compared in one check and a
        // difference can be read in the failure. A booked January reads "lukket
        // 01-01-2024-31-01-2024 20000.00; ", and an employee with nothing stored reads "extra 0,
        // linjer 0".
        CMedarbejdereTabel tabel(&m_db);
        std::vector<CMedarbejderData> rows;
        EXPECT_TRUE(tabel.ReadAll(tabel.TableSql("select * from %s where cpr_nr = ? order by "
                                                 "slutdato"),
                                  {cpr}, rows));
        std::string tekst;
        for (const CMedarbejderData& r : rows)
            tekst += platform::text::Format("%s %s-%s %.2f; ", r.nyeste ? "aktuel" : "lukket",
                                            testsupport::Vis(r.startdato).c_str(),
                                            testsupport::Vis(r.slutdato).c_str(), r.fast_lon);
        return tekst
               + platform::text::Format("extra %ld, linjer %ld",
                                        CountRows(m_db, "MedarbejdereExtra", "cpr_nr = ?", {cpr}),
                                        CountRows(m_db, "Tillaeg_fradrag", "cpr_nr = ?", {cpr}));
    }

    CLoenDatabase m_anden;
    const Loenperiode m_jan = Periode(2024, 1, 1, 2024, 1, 31);
    const Loenperiode m_feb = Periode(2024, 2, 1, 2024, 2, 29);
};

TEST_F(ToArbejdsstationerTest, StaleSaveAfterTheOtherCopyClosedThePeriodWritesNothing)
{
    Gem(Medarbejder(kCpr, m_jan));
    // The second copy must read the row before the close, or it would hold the new row and its
    // save would not be stale.
    Visning b = Vis(m_anden);
    ASSERT_EQ(CPeriodeKontrol(&m_db, m_settings).ClosePeriod(kCpr, kSeA, m_jan),
              CPeriodeKontrol::Lukning::Lukket);
    const CMedarbejderData afterClose = Current();

    b.record.fast_lon = 99999;
    m_messages.Expect("ændret fra en anden arbejdsstation");
    EXPECT_FALSE(b.visning->Gem(b.record, b.extra, b.storedExtra, false));
    EXPECT_TRUE(b.visning->AendretAndetSted());
    EXPECT_TRUE(m_messages.AllShown());

    // One booked period and the undated row the close made, as the close left them.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = -1"), 1);
    // The current row is stored with nyeste = -1 and a booked one with 0. The fixed pay of 20000
    // in the booked row shows that the stale 99999 did not reach it.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0 and fast_lon = 20000"), 1);
    const CMedarbejderData now = Current();
    EXPECT_EQ(now.startdato.GetOleDate(), 0);
    EXPECT_DOUBLE_EQ(now.a_indkomst_til_dato_sidste_periode,
                     afterClose.a_indkomst_til_dato_sidste_periode);
    // Without this the comparison above would also hold if the close had carried nothing over and
    // both amounts were 0.
    EXPECT_GT(now.a_indkomst_til_dato_sidste_periode, 0);
}

TEST_F(ToArbejdsstationerTest, ASaveOfAnEmployeeDeletedByTheOtherCopyIsToldAsGone)
{
    Gem(Medarbejder(kCpr, m_jan));
    Visning b = Vis(m_anden);
    ASSERT_TRUE(CSletMedarbejderTabeller(&m_db).DeleteMedarbejder(kCpr, kSeA));

    b.record.fast_lon = 99999;
    m_messages.Expect("(" + numre::FormatCprNr(kCpr)
                      + ") findes ikke længere (slettet fra en anden arbejdsstation). "
                        "Ændringerne herfra er ikke gemt.");
    EXPECT_FALSE(b.visning->Gem(b.record, b.extra, b.storedExtra, false));
    EXPECT_TRUE(b.visning->AendretAndetSted());
    EXPECT_TRUE(m_messages.AllShown());
    // The refused save must not bring the employee back as a new row.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "1 = 1"), 0);
}

TEST_F(ToArbejdsstationerTest, TwoStaleSavesKeepTheFirstAndRefuseTheSecond)
{
    Gem(Medarbejder(kCpr, m_jan));
    // Both views read before either saves, so each believes that the fixed pay is still 20000.
    Visning a = Vis(m_db);
    Visning b = Vis(m_anden);

    a.record.fast_lon = 21000;
    EXPECT_TRUE(a.visning->Gem(a.record, a.extra, a.storedExtra, false));
    b.record.fast_lon = 22000;
    m_messages.Expect("ændret fra en anden arbejdsstation");
    EXPECT_FALSE(b.visning->Gem(b.record, b.extra, b.storedExtra, false));
    EXPECT_DOUBLE_EQ(Current().fast_lon, 21000);

    // The first copy stores again over its own save; the second, once it has read the
    // row anew, may store too.
    a.record.fast_lon = 21500;
    // The view's own earlier save does not count as a change made elsewhere, so no new reading is
    // needed between two saves from the same view.
    EXPECT_TRUE(a.visning->Gem(a.record, a.extra, a.storedExtra, false));
    Visning b2 = Vis(m_anden);
    EXPECT_DOUBLE_EQ(b2.record.fast_lon, 21500);
    b2.record.fast_lon = 23000;
    EXPECT_TRUE(b2.visning->Gem(b2.record, b2.extra, b2.storedExtra, false));
    EXPECT_DOUBLE_EQ(Current().fast_lon, 23000);
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(ToArbejdsstationerTest, ARowChangedByAStatementElsewhereKeepsWhatItStored)
{
    Gem(Medarbejder(kCpr, m_jan));
    Visning a = Vis(m_db);
    // The printed mark alone is no change of the pay data.
    ASSERT_EQ(CMedarbejdereTabel(&m_anden).MarkPrinted(kSeA, kCpr), 1);
    a.record.fast_lon = 20500;
    EXPECT_TRUE(a.visning->Gem(a.record, a.extra, a.storedExtra, false));

    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // The statement goes round the pay view and changes a field that the user has not touched
        // since reading the row.
        m_anden.GetDatabase().Execute("update Medarbejdere set stoppet = -1");
    }
    // A field the user left keeps what the statement stored; the user's pay is laid over it.
    a.record.fast_lon = 21000;
    EXPECT_TRUE(a.visning->Gem(a.record, a.extra, a.storedExtra, false));
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "stoppet = -1 and fast_lon = 21000"), 1);
    // The save also brings the merged value back into the caller's record, so the next save from
    // this view starts from what is stored.
    EXPECT_TRUE(a.record.stoppet);

    // The same field changed by a statement too: refused, and the statement's value stays.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_anden.GetDatabase().Execute("update Medarbejdere set fast_lon = 19000");
    }
    // The user goes from 21000 to 22000 while the stored pay has become 19000. Both sides changed
    // the same field, so there is nothing to merge and the message names the field.
    a.record.fast_lon = 22000;
    m_messages.Expect("Feltet «Fast løn» er ændret fra en anden arbejdsstation");
    EXPECT_FALSE(a.visning->Gem(a.record, a.extra, a.storedExtra, false));
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "stoppet = -1 and fast_lon = 19000"), 1);
}

TEST_F(ToArbejdsstationerTest, CloseOfManyWhileAnotherCopyWritesStopsAtTheFirstFailure)
{
    const std::vector<afslutperiode::AabenPeriode> perioder = Januar(100, true);
    ASSERT_EQ(perioder.size(), 1u);
    ASSERT_EQ(perioder.front().antal, 100);

    CIngenDialoger dialoger;
    {
        // The open transaction on the other connection holds the write lock for the whole block,
        // so the first employee's close already fails.
        platform::db::CTransaction laas(m_anden.GetDatabase());
        m_messages.Expect("En anden arbejdsstation skriver i databasen", Answer::No);
        EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder.front(), dialoger), 0);
        // One message for a hundred employees: the answer No ends the whole run and is not asked
        // for again at the next one.
        ASSERT_EQ(m_messages.Shown().size(), 1u);
        EXPECT_NE(m_messages.Shown().front().find("Prøv igen?"), std::string::npos);
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0"), 0);
        // A close books the old row and adds an undated one, so a count still at 100 shows that no
        // employee was left half closed.
        EXPECT_EQ(CountRows(m_db, "Medarbejdere"), 100);
    }

    // Yes after the other copy has finished closes every employee.
    platform::ui::IMessageHook* scripted = platform::ui::GetMessageHook();
    // This hook plays the other copy finishing its work: the first message ends the transaction,
    // and the answer Yes makes the close try again. At later messages the pointer is already empty
    // and reset does nothing.
    struct CFrigiv : platform::ui::IMessageHook
    {
        std::unique_ptr<platform::db::CTransaction> laas;
        std::vector<std::string> shown;
        Answer Show(const std::string& text, const std::string&, platform::ui::Buttons,
                    platform::ui::Icon) override
        {
            shown.push_back(text);
            laas.reset();
            return Answer::Yes;
        }
    } frigiv;
    frigiv.laas = std::make_unique<platform::db::CTransaction>(m_anden.GetDatabase());
    platform::ui::SetMessageHook(&frigiv);
    const int lukket = afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder.front(), dialoger);
    // The fixture's hook goes back before frigiv leaves scope, as later messages would otherwise
    // reach an object that no longer exists.
    platform::ui::SetMessageHook(scripted);
    EXPECT_EQ(lukket, 100);
    // The two messages are the question about the lock and the final count. The retry picks up at
    // the employee that failed, so all 100 are counted.
    ASSERT_EQ(frigiv.shown.size(), 2u);
    EXPECT_NE(frigiv.shown[0].find("holder den låst"), std::string::npos);
    EXPECT_NE(frigiv.shown[1].find("100 medarbejdere fik afsluttet"), std::string::npos);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0"), 100);
}

TEST_F(ToArbejdsstationerTest, AFullDiskIsNamedOnce)
{
    const std::vector<afslutperiode::AabenPeriode> perioder = Januar(3, true);
    ASSERT_EQ(perioder.size(), 1u);
    // The file may not grow, and every new employee row needs new pages.
    platform::db::CDaoDatabase& db = m_db.GetDatabase();
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        db.Run("create table Fyld (x blob)");
    }
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // The trigger comes after the three employees are stored, so it fires first during the
        // close. Each new row then needs room for 200000 bytes more.
        db.Run("create trigger Fyld after insert on Medarbejdere begin "
               "insert into Fyld values (randomblob(200000)); end");
    }
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // SQLite does not set the limit below the file's present size, so a limit of 1 means that
        // the file stays as large as it is now.
        db.Run("pragma max_page_count = 1");
    }
    CIngenDialoger dialoger;
    m_messages.Expect("Disken med databasen er fuld", Answer::No);
    EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder.front(), dialoger), 0);
    EXPECT_TRUE(m_messages.AllShown());
    // The full disk strikes at the added row, and the booking of the old row is taken back with
    // it.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0"), 0);
}

TEST_F(ToArbejdsstationerTest, CloseLeavesAloneWhatTheOtherCopyClosedAndStartedWhileItAsked)
{
    // Two with unprinted changes, so that the close asks about each; one printed.
    for (int i = 0; i < 3; ++i)
    {
        CMedarbejderData m = Medarbejder(Cpr(i), m_jan);
        m.bset = i == 2;
        Gem(m);
        Skattekort(Cpr(i), m_jan.start);
    }
    const std::vector<afslutperiode::AabenPeriode> perioder =
        afslutperiode::LaesAabnePerioder(&m_db, kSeA);
    ASSERT_EQ(perioder.size(), 1u);
    const Loenperiode feb = Periode(2024, 2, 1, 2024, 2, 29);

    // While the first question waits, the other copy closes January for the two asked
    // about and starts February for them: the question's employee among them.
    const auto andenKopi = [&] {
        CPeriodeKontrol kontrol(&m_anden, m_settings);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(kontrol.ClosePeriod(Cpr(i), kSeA, m_jan), CPeriodeKontrol::Lukning::Lukket);
        CNyLoenperiode start(&m_anden, m_settings);
        EXPECT_TRUE(start.Start(kSeA, {Cpr(0), Cpr(1)}, m_jan, feb));
        EXPECT_EQ(start.GetResultat().startet.size(), 2u);
    };
    m_messages.Expect("Der er blevet foretaget ændringer", Answer::Yes, andenKopi);
    m_messages.Expect("1 medarbejder fik afsluttet perioden 01-01-2024 - 31-01-2024.");
    CIngenDialoger dialoger;
    // Two of the three were closed elsewhere, so the count is 1. The second of them is found
    // closed before it is asked about, which is why just one question is expected.
    EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder.front(), dialoger), 1);

    // The report names the two left alone and why.
    const std::string& rapport = m_messages.Shown().back();
    EXPECT_NE(rapport.find("anden arbejdsstation"), std::string::npos) << rapport;
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(rapport.find(numre::FormatCprNr(Cpr(i))), std::string::npos) << rapport;
    EXPECT_EQ(rapport.find(numre::FormatCprNr(Cpr(2))), std::string::npos) << rapport;

    // February stays open for the two; each January is booked once.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = -1 and slutdato = ?", {feb.slut}), 2);
    // Three booked January rows are one for each employee. A close that went ahead on the old list
    // would have booked the two a second time or closed their new February, which the last count
    // rules out.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0 and slutdato = ?", {m_jan.slut}), 3);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = -1 and slutdato = 0"), 1);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0 and slutdato = ?", {feb.slut}), 0);
}

// The close of every employee acts under the look of the list the user chose the period
// from: it closes what the list showed and what this workstation made since, and leaves
// open, named, only the employees another workstation changed after the look.
TEST_F(ToArbejdsstationerTest, CloseOfEveryEmployeeClosesWhatTheListShowedAndThisWorkstationMade)
{
    // The steps run under a change name of their own, so that they stand as the other
    // workstation's work. The log of changes is not read here; the report below shows the effect.
    const auto anden = [&](const std::function<void()>& skridt) {
        const platform::db::CAendring aendring("den anden arbejdsstation", platform::db::kUdenSkaerm);
        skridt();
    };
    // The pay line is written by a plain statement through the other connection and leaves the
    // employee's own pay row as it was. The close must still notice it.
    const auto linje = [&](const std::string& cpr) {
        m_anden.GetDatabase().Execute("insert into Tillaeg_fradrag (kode, cpr_nr, se_nr, "
                                      "startdato, slutdato, text, total) values (1, ?, ?, ?, ?, "
                                      "'Bonus', 1000)",
                                      {cpr, kSeA, m_jan.start, m_jan.slut});
    };
    // The other workstation changed the company before the list was read: what the list
    // shows.
    for (int i = 0; i < 2; ++i)
    {
        Gem(Medarbejder(Cpr(i), m_jan));
        Skattekort(Cpr(i), m_jan.start);
    }
    // This line is stored before the list is read, so the list already takes it in and Cpr(0) is
    // closed with the others.
    anden([&] { linje(Cpr(0)); });
    const std::vector<afslutperiode::AabenPeriode> perioder =
        afslutperiode::LaesAabnePerioder(&m_db, kSeA);
    ASSERT_EQ(perioder.size(), 1u);
    ASSERT_EQ(perioder.front().antal, 2);
    // After the list: this workstation makes an employee in January; the other
    // workstation makes one too and gives the second a pay line.
    GemMedSkattekort({Cpr(2)}, m_jan);
    anden([&] {
        ASSERT_TRUE(CMedarbejdereTabel(&m_anden).Save(Medarbejder(Cpr(3), m_jan), true));
        testsupport::GemSkattekort(&m_anden, kSeA, Cpr(3), m_jan.start);
        linje(Cpr(1));
    });
    m_messages.Expect("2 medarbejdere fik afsluttet perioden 01-01-2024 - 31-01-2024.");
    CIngenDialoger dialoger;
    // Four employees are open in January when the close runs, and two are closed: Cpr(0), changed
    // before the look, and Cpr(2), made here after it. Cpr(1) got a line and Cpr(3) was made
    // elsewhere after the look, so they stay open.
    EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder.front(), dialoger), 2);
    EXPECT_TRUE(m_messages.AllShown());

    const std::string& rapport = m_messages.Shown().back();
    EXPECT_NE(rapport.find("Ikke afsluttet her, fordi perioden allerede var afsluttet eller "
                           "ændret fra en anden arbejdsstation:"),
              std::string::npos)
        << rapport;
    for (int i : {1, 3})
        EXPECT_NE(rapport.find(numre::FormatCprNr(Cpr(i))), std::string::npos) << rapport;
    for (int i : {0, 2})
    {
        EXPECT_EQ(rapport.find(numre::FormatCprNr(Cpr(i))), std::string::npos) << rapport;
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0 and cpr_nr = ? and slutdato = ?",
                            {Cpr(i), m_jan.slut}),
                  1);
    }
    // Left open means that the January row is still the current one with its dates, not just that
    // the report mentions the employee.
    for (int i : {1, 3})
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = -1 and cpr_nr = ? and slutdato = ?",
                            {Cpr(i), m_jan.slut}),
                  1);
}

TEST_F(ToArbejdsstationerTest, TwoCopiesClosingOnePeriodCountOnlyWhatEachClosed)
{
    const std::vector<afslutperiode::AabenPeriode> perioder = Januar(4, false);
    ASSERT_EQ(perioder.size(), 1u);
    // The other copy closes the same period for everyone while this one asks about the
    // first: that one is found closed under the write lock, the rest before any question.
    const auto andenKopi = [&] {
        // The Yes that follows comes too late: all four are closed by then, and this copy must
        // count none of them as its own.
        CPeriodeKontrol kontrol(&m_anden, m_settings);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(kontrol.ClosePeriod(Cpr(i), kSeA, m_jan), CPeriodeKontrol::Lukning::Lukket);
    };
    m_messages.Expect("Der er blevet foretaget ændringer", Answer::Yes, andenKopi);
    m_messages.Expect("Ingen medarbejdere fik afsluttet");
    CIngenDialoger dialoger;
    EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder.front(), dialoger), 0);
    // Four booked rows and four undated ones are one pair for each employee; a second close of the
    // same period would show as more.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0"), 4);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = -1 and slutdato = 0"), 4);
}

TEST_F(ToArbejdsstationerTest, EmployeesDeletedElsewhereDuringACloseOrANewPeriodAreListedAsGone)
{
    // Three with unprinted changes, so that the close asks about each.
    const std::vector<afslutperiode::AabenPeriode> perioder = Januar(3, false);
    ASSERT_EQ(perioder.size(), 1u);
    // Takes away the pay row and the extra row with plain statements, so the employee is gone
    // without this copy being told.
    const auto slet = [&](int i) {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        for (const char* tabel : {"Medarbejdere", "MedarbejdereExtra"})
            m_anden.GetDatabase().Execute(std::string("delete from ") + tabel
                                              + " where cpr_nr = ? and se_nr = ?",
                                          {Cpr(i), kSeA});
    };
    // While the first question waits, the other copy deletes that employee and the last.
    m_messages.Expect("Der er blevet foretaget ændringer", Answer::Yes, [&] {
        slet(0);
        slet(2);
    });
    // The second question belongs to Cpr(1). Cpr(2) is already gone when its turn comes and gets
    // no question, so two are expected for three employees.
    m_messages.Expect("Der er blevet foretaget ændringer", Answer::Yes);
    m_messages.Expect("1 medarbejder fik afsluttet perioden");
    CIngenDialoger dialoger;
    EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder.front(), dialoger), 1);
    // The text is copied, because more messages are shown further down and the list of them grows.
    const std::string lukning = m_messages.Shown().back();
    const std::string borte = "Ikke afsluttet, fordi medarbejderen ikke længere findes (slettet "
                              "fra en anden arbejdsstation):\n"
                              + numre::FormatCprNr(Cpr(0));
    EXPECT_NE(lukning.find(borte), std::string::npos) << lukning;
    EXPECT_NE(lukning.find(numre::FormatCprNr(Cpr(2))), std::string::npos) << lukning;
    // An employee who is gone has a heading of its own and is not counted among those that failed,
    // so the user is not sent looking for an error.
    EXPECT_EQ(lukning.find("på grund af en fejl"), std::string::npos) << lukning;
    EXPECT_EQ(lukning.find(numre::FormatCprNr(Cpr(1))), std::string::npos) << lukning;

    // A new period for the one left and one deleted meanwhile: the other is started.
    const Loenperiode feb = Periode(2024, 2, 1, 2024, 2, 29);
    m_messages.Expect("Ny lønperiode er startet for 1 medarbejder.");
    CNyLoenperiode start(&m_db, m_settings);
    // Start succeeds although one of the two is missing. The result keeps the three outcomes
    // apart: Cpr(1) started, Cpr(0) gone, none failed.
    EXPECT_TRUE(start.Start(kSeA, {Cpr(1), Cpr(0)}, m_jan, feb));
    EXPECT_EQ(start.GetResultat().startet, std::vector<std::string>{Cpr(1)});
    EXPECT_EQ(start.GetResultat().borte, std::vector<std::string>{Cpr(0)});
    EXPECT_TRUE(start.GetResultat().fejlet.empty());
    const std::string ny = m_messages.Shown().back();
    EXPECT_NE(ny.find("Ikke startet, fordi medarbejderen ikke længere findes"), std::string::npos)
        << ny;
    EXPECT_EQ(ny.find("på grund af en fejl"), std::string::npos) << ny;
}

TEST_F(ToArbejdsstationerTest, RemovingANewPeriodKeepsWhatTheOtherCopyStoredSinceItWasShown)
{
    // What the other copy does to the employee's periods while the question waits.
    const struct
    {
        const char* navn;
        std::function<void(const Fjernelse&, const std::string& cpr)> goer;
        CPeriodeFjern::Udfald udfald;
    } andenKopi[] = {
        {"closes the current period, starts the next and types its pay",
         [this](const Fjernelse&, const std::string& cpr) {
             CMedarbejderData aktuel;
             ASSERT_TRUE(CMedarbejdereTabel(&m_anden).ReadCurrent(kSeA, cpr, aktuel));
             CMedarbejderData seneste;
             ASSERT_TRUE(CMedarbejdereTabel(&m_anden).ReadLatest(kSeA, cpr, seneste));
             const Loenperiode sidste{seneste.startdato, seneste.slutdato, seneste.dispdato};
             // After a close the current row is undated and there is nothing left to close. In the
             // other two cases the period is still open and must be closed before the next can
             // start.
             if (aktuel.startdato.GetOleDate() != 0)
             {
                 ASSERT_EQ(CPeriodeKontrol(&m_anden, m_settings).ClosePeriod(cpr, kSeA, sidste),
                           CPeriodeKontrol::Lukning::Lukket);
             }
             // The month after the last dated period: January gives 1 to 29 February 2024 and
             // February gives 1 to 31 March. There is no step into a new year, so this works for
             // months before December.
             const int maaned = sidste.slut.GetMonth() + 1;
             const Loenperiode naeste = Periode(2024, maaned, 1, 2024, maaned,
                                                CDateTime::DaysInMonth(2024, maaned));
             ASSERT_TRUE(CNyLoenperiode(&m_anden, m_settings).Start(kSeA, {cpr}, sidste, naeste));
             CMedarbejdereTabel tabel(&m_anden);
             ASSERT_TRUE(tabel.ReadCurrent(kSeA, cpr, aktuel));
             aktuel.fast_lon = 31000;
             ASSERT_TRUE(tabel.Save(aktuel, false));
         },
         CPeriodeFjern::Udfald::AndenPeriode},
        {"takes the same period back",
         [this](const Fjernelse& f, const std::string& cpr) {
             // The other copy runs the same removal on its own fresh view of the periods, so it
             // succeeds and leaves this copy's view out of date.
             ASSERT_EQ(f.koer(m_anden, cpr, Viste(cpr, &m_anden)), CPeriodeFjern::Udfald::Fjernet);
         },
         CPeriodeFjern::Udfald::AndenPeriode},
        {"deletes the employee",
         [this](const Fjernelse&, const std::string& cpr) {
             ASSERT_TRUE(CSletMedarbejderTabeller(&m_anden).DeleteMedarbejder(cpr, kSeA));
         },
         CPeriodeFjern::Udfald::Borte},
    };
    int i = 0;
    for (const Fjernelse& f : Fjernelser())
        for (const auto& anden : andenKopi)
        {
            SCOPED_TRACE(std::string(f.navn) + ", the other copy " + anden.navn);
            // Each case has an employee of its own, so the rows left by one cannot disturb the
            // next.
            const std::string cpr = Cpr(i++);
            f.indret(cpr);
            // The order matters: the periods are read first, the other copy changes them next, and
            // the rows kept for comparison are read last, so they include what the other copy
            // stored.
            const VistePerioder vist = Viste(cpr);
            anden.goer(f, cpr);
            const std::string gemt = Raekker(cpr);
            m_messages.Expect(anden.udfald == CPeriodeFjern::Udfald::Borte
                                  ? "Medarbejderen " + numre::FormatCprNr(cpr)
                                        + " findes ikke længere (slettet fra en anden "
                                          "arbejdsstation). Intet er fjernet."
                                  : "Lønperioderne for " + numre::FormatCprNr(cpr)
                                        + " er ændret fra en anden arbejdsstation, siden de "
                                          "blev vist her. Intet er fjernet.");
            const std::size_t vistFoer = m_messages.Shown().size();
            EXPECT_EQ(f.koer(m_db, cpr, vist), anden.udfald);
            // The refusal is told once. AllShown alone would not reveal an extra message.
            EXPECT_EQ(m_messages.Shown().size(), vistFoer + 1);
            EXPECT_TRUE(m_messages.AllShown());
            EXPECT_EQ(Raekker(cpr), gemt);
        }
}

TEST_F(ToArbejdsstationerTest, ARemovalWhoseWriteFailsChangesNothingAndNamesTheCause)
{
    // The same four errors strike at two places: at a delete, while the work is under way, and at
    // the COMMIT, when each statement has already succeeded and the whole must still be undone.
    const struct
    {
        const char* hvor;
        int kode;
        const char* aarsag;
    } fejl[] = {
        {"delete from", SQLITE_IOERR, "Disken med databasen meldte en fejl ved skrivning."},
        {"delete from", SQLITE_FULL, "Disken med databasen er fuld"},
        {"delete from", SQLITE_BUSY, "En anden arbejdsstation skriver i databasen"},
        {"delete from", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
        {"COMMIT", SQLITE_IOERR, "Disken med databasen meldte en fejl ved skrivning."},
        {"COMMIT", SQLITE_FULL, "Disken med databasen er fuld"},
        {"COMMIT", SQLITE_BUSY, "En anden arbejdsstation skriver i databasen"},
        {"COMMIT", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
    };
    int i = 0;
    for (const Fjernelse& f : Fjernelser())
    {
        const std::string cpr = Cpr(i++);
        f.indret(cpr);
        const VistePerioder vist = Viste(cpr);
        const std::string foer = Raekker(cpr);
        for (const auto& c : fejl)
        {
            SCOPED_TRACE(std::string(f.navn) + " " + c.hvor + " " + c.aarsag);
            m_messages.Expect("Lønperioden for " + numre::FormatCprNr(cpr)
                              + " kunne ikke fjernes. Intet er ændret.");
            const std::size_t vistFoer = m_messages.Shown().size();
            {
                // The planned failure is in force only inside this block, so the removal at the
                // end of the loop meets a working database.
                platform::db::CPlannedStepFailure plan({c.hvor, "", c.kode, 1, 1});
                EXPECT_EQ(f.koer(m_db, cpr, vist), CPeriodeFjern::Udfald::Fejlet);
                // Shows that the planned failure was really met; without it the removal could have
                // failed for some other reason and the test would still pass.
                EXPECT_EQ(platform::db::FailedSteps(), 1);
            }
            ASSERT_EQ(m_messages.Shown().size(), vistFoer + 1);
            EXPECT_NE(m_messages.Shown().back().find(c.aarsag), std::string::npos)
                << m_messages.Shown().back();
            EXPECT_EQ(Raekker(cpr), foer);
        }
        // Once the disk works again the period goes.
        EXPECT_EQ(f.koer(m_db, cpr, vist), CPeriodeFjern::Udfald::Fjernet);
        EXPECT_NE(Raekker(cpr), foer);
    }
}

} // namespace
