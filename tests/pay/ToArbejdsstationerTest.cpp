// Two copies of the program on one database: each test opens a second connection on the
// fixture's file, as a second workstation on the shared program folder would.
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "employees/CTillaegFradragTabel.h"
#include "data/CMedarbejderTabeller.h"
#include "pay/AfslutPeriode.h"
#include "pay/CLoenVisning.h"
#include "pay/CNyLoenperiode.h"
#include "pay/CPeriodeKontrol.h"
#include "pay/PeriodeDialoger.h"
#include "pay/PeriodeTestSupport.h"
#include "statistics/CStatistikTabel.h"

#include "platform/db/CDaoDatabase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using platform::ui::Answer;
using testsupport::CountRows;
using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::Periode;

using testsupport::CIngenDialoger;

namespace
{

std::string Cpr(int i)
{
    char cpr[16];
    std::snprintf(cpr, sizeof cpr, "0101%06d", 800000 + i);
    return cpr;
}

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
        CMedarbejdereExtraData storedExtra;
    };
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
            m.bset = printet;
            Gem(m);
            Skattekort(Cpr(i), m_jan.start);
        }
        return afslutperiode::LaesAabnePerioder(&m_db, kSeA);
    }

    CLoenDatabase m_anden;
    const Loenperiode m_jan = Periode(2024, 1, 1, 2024, 1, 31);
};

TEST_F(ToArbejdsstationerTest, StaleSaveAfterTheOtherCopyClosedThePeriodWritesNothing)
{
    Gem(Medarbejder(kCpr, m_jan));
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
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0 and fast_lon = 20000"), 1);
    const CMedarbejderData now = Current();
    EXPECT_EQ(now.startdato.GetOleDate(), 0);
    EXPECT_DOUBLE_EQ(now.a_indkomst_til_dato_sidste_periode,
                     afterClose.a_indkomst_til_dato_sidste_periode);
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
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "1 = 1"), 0);
}

TEST_F(ToArbejdsstationerTest, TwoStaleSavesKeepTheFirstAndRefuseTheSecond)
{
    Gem(Medarbejder(kCpr, m_jan));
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
    EXPECT_TRUE(a.visning->Gem(a.record, a.extra, a.storedExtra, false));
    Visning b2 = Vis(m_anden);
    EXPECT_DOUBLE_EQ(b2.record.fast_lon, 21500);
    b2.record.fast_lon = 23000;
    EXPECT_TRUE(b2.visning->Gem(b2.record, b2.extra, b2.storedExtra, false));
    EXPECT_DOUBLE_EQ(Current().fast_lon, 23000);
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(ToArbejdsstationerTest, ARowChangedByAStatementElsewhereIsAlsoRefused)
{
    Gem(Medarbejder(kCpr, m_jan));
    Visning a = Vis(m_db);
    // The printed mark alone is no change of the pay data.
    ASSERT_EQ(CMedarbejdereTabel(&m_anden).MarkPrinted(kSeA, kCpr), 1);
    a.record.fast_lon = 20500;
    EXPECT_TRUE(a.visning->Gem(a.record, a.extra, a.storedExtra, false));

    m_anden.GetDatabase().Execute("update Medarbejdere set stoppet = -1");
    a.record.fast_lon = 21000;
    m_messages.Expect("ændret fra en anden arbejdsstation");
    EXPECT_FALSE(a.visning->Gem(a.record, a.extra, a.storedExtra, false));
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "stoppet = -1 and fast_lon = 20500"), 1);
}

TEST_F(ToArbejdsstationerTest, CloseOfManyWhileAnotherCopyWritesStopsAtTheFirstFailure)
{
    const std::vector<afslutperiode::AabenPeriode> perioder = Januar(100, true);
    ASSERT_EQ(perioder.size(), 1u);
    ASSERT_EQ(perioder.front().antal, 100);

    CIngenDialoger dialoger;
    {
        platform::db::CTransaction laas(m_anden.GetDatabase());
        m_messages.Expect("En anden arbejdsstation skriver i databasen", Answer::No);
        EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder.front(), dialoger), 0);
        ASSERT_EQ(m_messages.Shown().size(), 1u);
        EXPECT_NE(m_messages.Shown().front().find("Prøv igen?"), std::string::npos);
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0"), 0);
        EXPECT_EQ(CountRows(m_db, "Medarbejdere"), 100);
    }

    // Yes after the other copy has finished closes every employee.
    platform::ui::IMessageHook* scripted = platform::ui::GetMessageHook();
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
    platform::ui::SetMessageHook(scripted);
    EXPECT_EQ(lukket, 100);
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
    db.Run("create table Fyld (x blob)");
    db.Run("create trigger Fyld after insert on Medarbejdere begin "
           "insert into Fyld values (randomblob(200000)); end");
    db.Run("pragma max_page_count = 1");
    CIngenDialoger dialoger;
    m_messages.Expect("Disken med databasen er fuld", Answer::No);
    EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder.front(), dialoger), 0);
    EXPECT_TRUE(m_messages.AllShown());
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
    EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder.front(), dialoger), 1);

    // The report names the two left alone and why.
    const std::string& rapport = m_messages.Shown().back();
    EXPECT_NE(rapport.find("anden arbejdsstation"), std::string::npos) << rapport;
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(rapport.find(numre::FormatCprNr(Cpr(i))), std::string::npos) << rapport;
    EXPECT_EQ(rapport.find(numre::FormatCprNr(Cpr(2))), std::string::npos) << rapport;

    // February stays open for the two; each January is booked once.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = -1 and slutdato = ?", {feb.slut}), 2);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0 and slutdato = ?", {m_jan.slut}), 3);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = -1 and slutdato = 0"), 1);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0 and slutdato = ?", {feb.slut}), 0);
}

TEST_F(ToArbejdsstationerTest, TwoCopiesClosingOnePeriodCountOnlyWhatEachClosed)
{
    const std::vector<afslutperiode::AabenPeriode> perioder = Januar(4, false);
    ASSERT_EQ(perioder.size(), 1u);
    // The other copy closes the same period for everyone while this one asks about the
    // first: that one is found closed under the write lock, the rest before any question.
    const auto andenKopi = [&] {
        CPeriodeKontrol kontrol(&m_anden, m_settings);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(kontrol.ClosePeriod(Cpr(i), kSeA, m_jan), CPeriodeKontrol::Lukning::Lukket);
    };
    m_messages.Expect("Der er blevet foretaget ændringer", Answer::Yes, andenKopi);
    m_messages.Expect("Ingen medarbejdere fik afsluttet");
    CIngenDialoger dialoger;
    EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder.front(), dialoger), 0);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0"), 4);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = -1 and slutdato = 0"), 4);
}

TEST_F(ToArbejdsstationerTest, EmployeesDeletedElsewhereDuringACloseOrANewPeriodAreListedAsGone)
{
    // Three with unprinted changes, so that the close asks about each.
    const std::vector<afslutperiode::AabenPeriode> perioder = Januar(3, false);
    ASSERT_EQ(perioder.size(), 1u);
    const auto slet = [&](int i) {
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
    m_messages.Expect("Der er blevet foretaget ændringer", Answer::Yes);
    m_messages.Expect("1 medarbejder fik afsluttet perioden");
    CIngenDialoger dialoger;
    EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder.front(), dialoger), 1);
    const std::string lukning = m_messages.Shown().back();
    const std::string borte = "Ikke afsluttet, fordi medarbejderen ikke længere findes (slettet "
                              "fra en anden arbejdsstation):\n"
                              + numre::FormatCprNr(Cpr(0));
    EXPECT_NE(lukning.find(borte), std::string::npos) << lukning;
    EXPECT_NE(lukning.find(numre::FormatCprNr(Cpr(2))), std::string::npos) << lukning;
    EXPECT_EQ(lukning.find("på grund af en fejl"), std::string::npos) << lukning;
    EXPECT_EQ(lukning.find(numre::FormatCprNr(Cpr(1))), std::string::npos) << lukning;

    // A new period for the one left and one deleted meanwhile: the other is started.
    const Loenperiode feb = Periode(2024, 2, 1, 2024, 2, 29);
    m_messages.Expect("Ny lønperiode er startet for 1 medarbejder.");
    CNyLoenperiode start(&m_db, m_settings);
    EXPECT_TRUE(start.Start(kSeA, {Cpr(1), Cpr(0)}, m_jan, feb));
    EXPECT_EQ(start.GetResultat().startet, std::vector<std::string>{Cpr(1)});
    EXPECT_EQ(start.GetResultat().borte, std::vector<std::string>{Cpr(0)});
    EXPECT_TRUE(start.GetResultat().fejlet.empty());
    const std::string ny = m_messages.Shown().back();
    EXPECT_NE(ny.find("Ikke startet, fordi medarbejderen ikke længere findes"), std::string::npos)
        << ny;
    EXPECT_EQ(ny.find("på grund af en fejl"), std::string::npos) << ny;
}

} // namespace
