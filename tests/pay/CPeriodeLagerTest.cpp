// The pay view's period store without a display: a real database and calculation, a
// scripted screen and scripted answers.
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CLoenVisning.h"
#include "pay/CPeriodeLager.h"
#include "pay/PeriodeTestSupport.h"
#include "platform/Clock.h"
#include "statistics/CStatistikTabel.h"

#include "common/TabelLaesefejl.h"
#include "platform/db/StepFailure.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using platform::CDateTime;
using platform::ui::Answer;
using Lukning = CPeriodeLager::Lukning;
using testsupport::CountRows;
using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::Periode;

namespace
{

/// The pages as the store sees them: an edit they hold, whether their fields take their
/// texts, a page's own edits and what of them lacks; it records what the store did.
class CSkaerm : public IPeriodeSkaerm
{
public:
    std::function<void(CMedarbejderData&)> redigering;
    bool felterGodkendt = true;
    bool egneAendringer = false;
    bool skrivFejler = false;
    std::optional<Mangler> mangler;

    int visteSide = -1;
    int kasseretSide = -1;
    int kasseret = 0;
    int egneSkrevet = 0;
    int egneGemt = 0;
    int siderGemt = 0;
    int genindlaest = 0;
    std::string vistNavn;

    void CommitPendingEdits() override {}
    bool FelterGodkendt() override { return felterGodkendt; }
    std::optional<Mangler> OwnChangesMissing() override { return mangler; }
    void ShowPage(int side) override { visteSide = side; }
    void DiscardPageOwnChanges(int side) override
    {
        kasseretSide = side;
        mangler.reset();
    }
    void DiscardOwnChanges() override
    {
        ++kasseret;
        egneAendringer = false;
    }
    bool HasOwnChanges() override { return egneAendringer; }
    bool WriteOwn() override
    {
        ++egneSkrevet;
        return !skrivFejler;
    }
    void OwnStored() override
    {
        ++egneGemt;
        egneAendringer = false;
    }
    void ApplyToEmployees() override {}
    SideAendringer SavePages(CMedarbejderData& record, CMedarbejdereExtraData&) override
    {
        if (redigering)
            redigering(record);
        SideAendringer a;
        a.statistik = egneAendringer;
        return a;
    }
    bool WritePageRows() override { return WriteOwn(); }
    void PageRowsStored() override
    {
        ++siderGemt;
        OwnStored();
    }
    void ShowName(const std::string&, const std::string& navn) override
    {
        vistNavn = navn;
    }
    void ShowEmployeeNumber(const std::string&, const std::string&) override {}
    void ReloadEmployee() override { ++genindlaest; }
    void ShowEdited(const CMedarbejderData& record, const CMedarbejdereExtraData&) override
    {
        vistRedigeret = record;
    }

    std::optional<CMedarbejderData> vistRedigeret;
};

/// Passes every message on to the scripted answers, keeping its buttons and the answer
/// Escape gives it.
class CEscapeSvar : public platform::ui::IMessageHook
{
public:
    struct Spoergsmaal
    {
        platform::ui::Buttons buttons;
        platform::ui::Default standard;
    };

    CEscapeSvar() : m_videre(*platform::ui::GetMessageHook())
    {
        platform::ui::SetMessageHook(this);
    }
    ~CEscapeSvar() override { platform::ui::SetMessageHook(&m_videre); }
    CEscapeSvar(const CEscapeSvar&) = delete;
    CEscapeSvar& operator=(const CEscapeSvar&) = delete;

    Answer Show(const std::string& text, const std::string& caption,
                platform::ui::Buttons buttons, platform::ui::Icon icon) override
    {
        vist.push_back({buttons, platform::ui::Default::First});
        return m_videre.Show(text, caption, buttons, icon);
    }
    Answer ShowDefaultNo(const std::string& text, const std::string& caption,
                         platform::ui::Buttons buttons, platform::ui::Icon icon) override
    {
        vist.push_back({buttons, platform::ui::Default::No});
        return m_videre.ShowDefaultNo(text, caption, buttons, icon);
    }
    Answer ShowDefaultYes(const std::string& text, const std::string& caption,
                          platform::ui::Buttons buttons, platform::ui::Icon icon) override
    {
        vist.push_back({buttons, platform::ui::Default::Yes});
        return m_videre.ShowDefaultYes(text, caption, buttons, icon);
    }

    std::vector<Spoergsmaal> vist;

private:
    platform::ui::IMessageHook& m_videre;
};

class PeriodeLagerTest : public testsupport::PeriodeTest
{
protected:
    PeriodeLagerTest()
    {
        // The tables a store reads and writes exist, as they do after the program's start.
        CStatistikTabel statistik(&m_db);
        EXPECT_EQ(statistik.OpenTable(), 1);
        CTillaegFradragTabel linjer(&m_db);
        EXPECT_EQ(linjer.OpenTable(), 1);
        CMedarbejdereExtraTabel extra(&m_db);
        EXPECT_EQ(extra.OpenTable(), 1);
        m_settings.bSpoergGem = true;
        Gem(Medarbejder(kCpr, m_jan));
        // Before the disposition date: the current period is open to edits.
        platform::clock::Set(CDateTime(2024, 1, 15));
    }

    /// The current period read, as the view shows it after choosing the employee.
    void Vis()
    {
        ASSERT_TRUE(m_lager.LaesPeriode(kSeA, kCpr, testsupport::Vis(m_jan.slut)));
        m_lager.SetAktuelVist(true);
    }
    /// The pages hold a new fixed pay, typed by the user.
    void Rediger(double fastLon)
    {
        m_skaerm.redigering = [fastLon](CMedarbejderData& m) { m.fast_lon = fastLon; };
        *m_lager.UgemteAendringer() = true;
    }
    /// An edit of the record and own edits of page 3 that lack a field.
    void EditsWithAPageLackingAField()
    {
        Vis();
        Rediger(25000);
        m_skaerm.egneAendringer = true;
        m_skaerm.mangler = IPeriodeSkaerm::Mangler{3, "Statistik", "Arbejdssted"};
    }
    double StoredFastLon()
    {
        CMedarbejderData m;
        EXPECT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, kCpr, m));
        return m.fast_lon;
    }

    const Loenperiode m_jan = Periode(2024, 1, 1, 2024, 1, 31);
    CLoenVisning m_visning{&m_db, m_settings};
    CSkaerm m_skaerm;
    CPeriodeLager m_lager{m_db, m_settings, m_visning, m_skaerm};
};

} // namespace

TEST_F(PeriodeLagerTest, AnUnchangedPeriodIsNeitherAskedAboutNorStored)
{
    Vis();
    EXPECT_TRUE(m_lager.Gem(true, false));
    EXPECT_EQ(m_skaerm.siderGemt, 0);
    EXPECT_TRUE(m_messages.Shown().empty());
}

TEST_F(PeriodeLagerTest, AChangedPeriodIsStoredAsTheAnswerAndTheSettingsSay)
{
    const struct
    {
        const char* hvad;
        bool spoerg;
        bool ask;
        std::optional<Answer> svar;
        bool gemt;
    } cases[] = {{"Ja stores", true, true, Answer::Yes, true},
                 {"Nej keeps the stored", true, true, Answer::No, false},
                 {"no question in the settings", false, true, std::nullopt, true},
                 {"a store that does not ask", true, false, std::nullopt, true}};
    double fastLon = 20000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hvad);
        m_settings.bSpoergGem = c.spoerg;
        Vis();
        const double foer = StoredFastLon();
        fastLon += 1000;
        Rediger(fastLon);
        if (c.svar)
            m_messages.Expect("Skal ændringerne for", *c.svar);
        const int siderGemt = m_skaerm.siderGemt;
        EXPECT_TRUE(m_lager.Gem(c.ask, false));
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(StoredFastLon(), c.gemt ? fastLon : foer);
        EXPECT_EQ(m_lager.Gemt().fast_lon, c.gemt ? fastLon : foer);
        EXPECT_EQ(m_skaerm.siderGemt, siderGemt + (c.gemt ? 1 : 0));
        // Stored or declined, nothing is left to ask about.
        m_skaerm.redigering = nullptr;
        EXPECT_TRUE(m_lager.Gem(true, false));
    }
}

TEST_F(PeriodeLagerTest, AnnullerKeepsTheEditsAndAsksAgain)
{
    m_settings.bSpoergGem = true;
    Vis();
    const double foer = StoredFastLon();
    Rediger(foer + 500);
    // A store, and a close that can stay: "Annuller" stores nothing and keeps the edits.
    m_messages.Expect("Skal ændringerne for", Answer::Cancel);
    EXPECT_FALSE(m_lager.Gem(true, false));
    m_messages.Expect("Skal ændringerne for", Answer::Cancel);
    EXPECT_FALSE(m_lager.GemFoerLukning(Lukning::KanBlive));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(StoredFastLon(), foer);
    EXPECT_TRUE(*m_lager.UgemteAendringer());
    // A close that cannot stay takes no "Annuller": "Nej" drops the edits.
    m_messages.Expect("Skal ændringerne for", Answer::No);
    EXPECT_TRUE(m_lager.GemFoerLukning(Lukning::Tvungen));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(StoredFastLon(), foer);
}

TEST_F(PeriodeLagerTest, ADeclinedNameGoesBackOutsideThePages)
{
    Vis();
    m_skaerm.redigering = [](CMedarbejderData& m) { m.navn = "Nyt Navn"; };
    *m_lager.UgemteAendringer() = true;
    m_lager.NavnVist(kCpr);
    m_messages.Expect("Skal ændringerne for Nyt Navn gemmes ?", Answer::No);
    EXPECT_TRUE(m_lager.Gem(true, false));
    EXPECT_EQ(m_skaerm.vistNavn, m_lager.Gemt().navn);
    EXPECT_NE(m_skaerm.vistNavn, "Nyt Navn");
}

TEST_F(PeriodeLagerTest, ARefusedNameShownOutsideThePagesGivesWayToTheStoredOne)
{
    Vis();
    // The pages refuse the typed name and keep the stored one in the record.
    Rediger(25000);
    m_lager.NavnVist(kCpr, "Bo\x01Ib");
    m_skaerm.felterGodkendt = false;
    m_messages.Expect("Skal ændringerne for", Answer::Yes);
    EXPECT_TRUE(m_lager.GemFoerLukning(Lukning::Tvungen));
    EXPECT_EQ(StoredFastLon(), 25000);
    EXPECT_EQ(m_skaerm.vistNavn, m_lager.Gemt().navn);
    EXPECT_FALSE(m_lager.Gemt().navn.empty());
}

TEST_F(PeriodeLagerTest, AFieldThatRefusesItsTextStoresNothingUnlessTheViewMustClose)
{
    Vis();
    Rediger(25000);
    m_skaerm.felterGodkendt = false;
    EXPECT_FALSE(m_lager.Gem(true, false));
    EXPECT_FALSE(m_lager.GemFoerSkift());
    EXPECT_FALSE(m_lager.GemFoerLukning(Lukning::KanBlive));
    EXPECT_TRUE(m_messages.Shown().empty());
    EXPECT_EQ(StoredFastLon(), 20000);

    // A close that cannot be refused cannot stay to have the field corrected: the rest is
    // stored.
    m_messages.Expect("Skal ændringerne for", Answer::Yes);
    EXPECT_TRUE(m_lager.GemFoerLukning(Lukning::Tvungen));
    EXPECT_EQ(StoredFastLon(), 25000);
}

// What keeps a close that can stay from storing; the close that cannot be refused meets
// the same and closes as before.
struct Hindring
{
    const char* hvad;
    /// Sets the screen and the answers up for it; returns the fault's end (or nothing).
    std::function<void()> (*indret)(CSkaerm&, testsupport::CScriptedMessages&, bool kanBlive);
    /// What a close that cannot be refused stores of the fixed pay.
    double tvungenGemmer;
};

std::function<void()> Skrivefejl(CSkaerm&, testsupport::CScriptedMessages& beskeder,
                                 bool kanBlive)
{
    // The row's write meets a disk error, after the page rows were written: told with the
    // cause, and with what becomes of the edits.
    beskeder.Expect("Skal ændringerne for", Answer::Yes);
    beskeder.Expect(std::string(kanBlive ? CLoenVisning::kIkkeGemt : CLoenVisning::kIkkeGemtLukkes)
                    + "\n\nDisken med databasen meldte en fejl ved skrivning.");
    auto fejl = std::make_shared<platform::db::CPlannedStepFailure>(
        platform::db::StepFailure{"UPDATE \"Medarbejdere\" SET", {}, SQLITE_IOERR});
    return [fejl]() mutable { fejl.reset(); };
}

std::function<void()> AfvistFelt(CSkaerm& skaerm, testsupport::CScriptedMessages& beskeder,
                                 bool kanBlive)
{
    skaerm.felterGodkendt = false;
    if (!kanBlive)
        beskeder.Expect("Skal ændringerne for", Answer::Yes);
    return [&skaerm] { skaerm.felterGodkendt = true; };
}

std::function<void()> SideMangler(CSkaerm& skaerm, testsupport::CScriptedMessages& beskeder,
                                  bool kanBlive)
{
    skaerm.egneAendringer = true;
    skaerm.mangler = IPeriodeSkaerm::Mangler{3, "Statistik", "Arbejdssted"};
    if (kanBlive)
        beskeder.Expect("Vil du udfylde siden nu?", Answer::Yes);
    else
    {
        beskeder.Expect("Vinduet lukkes, og ændringerne på siden gemmes ikke.");
        beskeder.Expect("Skal ændringerne for", Answer::Yes);
    }
    return [&skaerm] { skaerm.mangler.reset(); };
}

std::function<void()> Annuller(CSkaerm&, testsupport::CScriptedMessages& beskeder,
                               bool kanBlive)
{
    // Where the view cannot stay, the box has no "Annuller": Escape gives "Ja".
    beskeder.Expect("Skal ændringerne for", kanBlive ? Answer::Cancel : Answer::Yes);
    return [] {};
}

const Hindring kHindringer[] = {{"a write that fails", Skrivefejl, 20000},
                                {"a field that refuses its text", AfvistFelt, 25000},
                                {"a page to fill in", SideMangler, 25000},
                                {"Annuller", Annuller, 25000}};

TEST_F(PeriodeLagerTest, ACloseThatCanStayStaysWithTheEditsUnlessTheStoreWentThrough)
{
    for (const Hindring& h : kHindringer)
    {
        SCOPED_TRACE(h.hvad);
        Vis();
        const double foer = StoredFastLon();
        Rediger(foer + 1000);
        const int kasseret = m_skaerm.kasseret;
        {
            const std::function<void()> slut = h.indret(m_skaerm, m_messages, true);
            EXPECT_FALSE(m_lager.GemFoerLukning(Lukning::KanBlive));
            EXPECT_TRUE(m_messages.AllShown());
            slut();
        }
        // Nothing stored, the pages' rows not taken as stored, the edits neither dropped nor
        // read over, and the next close asks again.
        EXPECT_EQ(StoredFastLon(), foer);
        EXPECT_EQ(m_lager.Gemt().fast_lon, foer);
        EXPECT_EQ(m_skaerm.siderGemt, 0);
        EXPECT_EQ(m_skaerm.kasseret, kasseret);
        EXPECT_EQ(m_skaerm.kasseretSide, -1);
        EXPECT_EQ(m_skaerm.genindlaest, 0);
        EXPECT_TRUE(*m_lager.UgemteAendringer());

        // Once the cause is gone, the same edits are stored and the view closes.
        m_skaerm.egneAendringer = false;
        m_messages.Expect("Skal ændringerne for", Answer::Yes);
        EXPECT_TRUE(m_lager.GemFoerLukning(Lukning::KanBlive));
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(StoredFastLon(), foer + 1000);
        m_skaerm.siderGemt = 0;
    }
}

TEST_F(PeriodeLagerTest, ACloseThatCannotBeRefusedStoresWhatItCanAndAsksOnce)
{
    for (const Hindring& h : kHindringer)
    {
        SCOPED_TRACE(h.hvad);
        Gem(Medarbejder(kCpr, m_jan), false);
        Vis();
        Rediger(25000);
        CEscapeSvar escape;
        {
            const std::function<void()> slut = h.indret(m_skaerm, m_messages, false);
            EXPECT_TRUE(m_lager.GemFoerLukning(Lukning::Tvungen));
            EXPECT_TRUE(m_messages.AllShown());
            slut();
        }
        EXPECT_EQ(StoredFastLon(), h.tvungenGemmer);
        // The question offers no "Annuller", and Escape gives "Ja", which keeps what is
        // shown.
        const auto spoergsmaal =
            std::find_if(escape.vist.begin(), escape.vist.end(), [](const auto& v) {
                return v.buttons != platform::ui::Buttons::Ok;
            });
        ASSERT_NE(spoergsmaal, escape.vist.end());
        EXPECT_EQ(spoergsmaal->buttons, platform::ui::Buttons::YesNo);
        EXPECT_EQ(spoergsmaal->standard, platform::ui::Default::Yes);
        m_skaerm.felterGodkendt = true;
        m_skaerm.mangler.reset();
        m_skaerm.egneAendringer = false;
        *m_lager.UgemteAendringer() = false;
    }
}

TEST_F(PeriodeLagerTest, AStoreAfterACloseThatWentThroughAsksNothingMore)
{
    // The tab's close, or the program's end, stores again after the close was let through.
    for (const Answer svar : {Answer::Yes, Answer::No})
    {
        SCOPED_TRACE(svar == Answer::Yes ? "Ja" : "Nej");
        Gem(Medarbejder(kCpr, m_jan), false);
        Vis();
        Rediger(25000);
        m_skaerm.egneAendringer = true;
        const std::size_t vist = m_messages.Shown().size();
        m_messages.Expect("Skal ændringerne for", svar);
        EXPECT_TRUE(m_lager.GemFoerLukning(Lukning::KanBlive));
        const int siderGemt = m_skaerm.siderGemt;
        EXPECT_TRUE(m_lager.GemFoerLukning(Lukning::Tvungen));
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(m_messages.Shown().size(), vist + 1);
        EXPECT_EQ(m_skaerm.siderGemt, siderGemt);
        EXPECT_EQ(StoredFastLon(), svar == Answer::Yes ? 25000 : 20000);
    }
}

TEST_F(PeriodeLagerTest, APageLackingFieldsIsFilledInOrLetGo)
{
    EditsWithAPageLackingAField();

    // Ja: the page is shown to be filled in, nothing is stored.
    m_messages.Expect("Ændringerne på siden \"Statistik\" kan ikke gemmes, før siden er udfyldt. "
                      "Der mangler: Arbejdssted.\n\nVil du udfylde siden nu?",
                      Answer::Yes);
    EXPECT_FALSE(m_lager.Gem(true, false));
    EXPECT_EQ(m_skaerm.visteSide, 3);
    EXPECT_EQ(StoredFastLon(), 20000);

    // Nej: the page's edits go, the rest is stored.
    m_messages.Expect("Vil du udfylde siden nu?", Answer::No);
    m_messages.Expect("Skal ændringerne for", Answer::Yes);
    EXPECT_TRUE(m_lager.Gem(true, false));
    EXPECT_EQ(m_skaerm.kasseretSide, 3);
    EXPECT_EQ(StoredFastLon(), 25000);
}

TEST_F(PeriodeLagerTest, AClosingViewSaysThePageLackingFieldsGoesAndStoresTheRest)
{
    EditsWithAPageLackingAField();
    m_messages.Expect("Vinduet lukkes, og ændringerne på siden gemmes ikke.");
    m_messages.Expect("Skal ændringerne for", Answer::Yes);
    EXPECT_TRUE(m_lager.GemFoerLukning(Lukning::Tvungen));
    EXPECT_EQ(m_skaerm.kasseretSide, 3);
    EXPECT_EQ(m_skaerm.visteSide, -1);
    EXPECT_EQ(StoredFastLon(), 25000);
}

TEST_F(PeriodeLagerTest, ALockedPeriodStoresThePagesOwnRowsAlone)
{
    // After the disposition date the shown current period is locked.
    platform::clock::Set(CDateTime(2024, 2, 15));
    for (const Answer svar : {Answer::No, Answer::Yes})
    {
        SCOPED_TRACE(svar == Answer::Yes ? "Ja" : "Nej");
        Vis();
        ASSERT_TRUE(m_lager.Laast());
        Rediger(25000);
        m_skaerm.egneAendringer = true;
        const int kasseret = m_skaerm.kasseret;
        m_messages.Expect("Skal ændringerne for", svar);
        EXPECT_TRUE(m_lager.Gem(true, false));
        EXPECT_EQ(m_skaerm.egneGemt, svar == Answer::Yes ? 1 : 0);
        EXPECT_EQ(m_skaerm.kasseret, kasseret + (svar == Answer::Yes ? 0 : 1));
        EXPECT_EQ(m_skaerm.siderGemt, 0);
        EXPECT_EQ(StoredFastLon(), 20000);
    }
}

// Another workstation stored the same pay since the period was read: the store is refused,
// told, and the edit stays on the pages over what the other stored (the pages' own edits
// too); the view stays, and its next store writes the edit over what it has now shown.
TEST_F(PeriodeLagerTest, AStoreRefusedForAnotherWorkstationsPayKeepsTheEditOnThePages)
{
    Vis();
    {
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        CMedarbejdereTabel tabel(&anden);
        CMedarbejderData m;
        ASSERT_TRUE(tabel.ReadCurrent(kSeA, kCpr, m));
        m.fast_lon = 22000;
        m.stilling = "Bager";
        ASSERT_TRUE(tabel.Save(m, false));
        anden.CloseAll();
    }
    Rediger(25000);
    m_skaerm.egneAendringer = true;
    m_messages.Expect("Skal ændringerne for", Answer::Yes);
    m_messages.Expect("Fast løn: du har skrevet 25.000,00; gemt er nu 22.000,00");
    EXPECT_FALSE(m_lager.GemFoerLukning(Lukning::KanBlive));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(StoredFastLon(), 22000);
    EXPECT_EQ(m_lager.Redigeret().fast_lon, 25000);
    EXPECT_EQ(m_lager.Redigeret().stilling, "Bager");
    EXPECT_EQ(m_lager.Gemt().fast_lon, 22000);
    ASSERT_TRUE(m_skaerm.vistRedigeret);
    EXPECT_EQ(m_skaerm.vistRedigeret->fast_lon, 25000);
    EXPECT_EQ(m_skaerm.genindlaest, 0);
    EXPECT_EQ(m_skaerm.kasseret, 0);
    EXPECT_TRUE(*m_lager.UgemteAendringer());

    // The pages give the edit as they show it; stored, with the other's position.
    m_skaerm.redigering = nullptr;
    m_messages.Expect("Skal ændringerne for", Answer::Yes);
    EXPECT_TRUE(m_lager.Gem(true, false));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(StoredFastLon(), 25000);
    EXPECT_EQ(m_skaerm.egneGemt, 1);
    CMedarbejderData gemt;
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, kCpr, gemt));
    EXPECT_EQ(gemt.stilling, "Bager");
}

TEST_F(PeriodeLagerTest, AFailedWriteKeepsTheEditsAndTheNextStoreAsksAgain)
{
    for (const bool laast : {true, false})
    {
        SCOPED_TRACE(laast ? "locked period, own rows" : "current period");
        platform::clock::Set(laast ? CDateTime(2024, 2, 15) : CDateTime(2024, 1, 15));
        Vis();
        Rediger(25000);
        m_skaerm.egneAendringer = true;
        m_skaerm.skrivFejler = true;
        m_messages.Expect("Skal ændringerne for", Answer::Yes);
        m_messages.Expect(CLoenVisning::kIkkeGemt);
        EXPECT_FALSE(m_lager.Gem(true, false));
        EXPECT_EQ(StoredFastLon(), 20000);
        EXPECT_EQ(m_skaerm.egneGemt, 0);

        m_skaerm.skrivFejler = false;
        m_messages.Expect("Skal ændringerne for", Answer::Yes);
        EXPECT_TRUE(m_lager.Gem(true, false));
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(StoredFastLon(), laast ? 20000 : 25000);
        EXPECT_EQ(m_skaerm.egneGemt, 1);
        m_skaerm.egneGemt = 0;
    }
}

TEST_F(PeriodeLagerTest, ARowThatCannotBeReadWhenStoredIsToldAsAFailedReadWithItsCause)
{
    using Case = testsupport::TabelLaesefejl;
    const Case cases[] = {
        {"Medarbejdere", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
        {"Medarbejdere", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cause);
        Vis();
        Rediger(25000);
        m_messages.Expect("Skal ændringerne for", Answer::Yes);
        // The row to be written over is read in the store's own transaction.
        m_messages.Expect(std::string("Tabellen Medarbejdere kunne ikke læses. ") + c.cause);
        {
            const std::size_t shown = m_messages.Shown().size();
            platform::db::CPlannedStepFailure fejl(
                {"from Medarbejdere where cpr_nr = ? and se_nr = ? and nyeste = -1",
                 kCpr, c.code});
            EXPECT_FALSE(m_lager.Gem(true, false));
            EXPECT_GT(platform::db::FailedSteps(), 0);
            ASSERT_EQ(m_messages.Shown().size(), shown + 2);
            EXPECT_EQ(m_messages.Shown().back().find("låst"), std::string::npos)
                << m_messages.Shown().back();
        }
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(StoredFastLon(), 20000);
        *m_lager.UgemteAendringer() = false;
    }
}

TEST_F(PeriodeLagerTest, APeriodThatCannotBeReadWritesNothingAndKeepsThePeriodShown)
{
    // The other employee's extra row holds what made-up defaults would not: the scheme
    // "acf" and 7 paid holiday days.
    const std::string anden = "0202900002";
    Gem(Medarbejder(anden, m_jan));
    CMedarbejderData andenRow;
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, anden, andenRow));
    CMedarbejdereExtraData gemtExtra;
    gemtExtra.SetFromMedarbejder(andenRow);
    gemtExtra.feriepengeUdbetaler = "acf";
    gemtExtra.betalteFerieDage = 7;
    ASSERT_TRUE(CMedarbejdereExtraTabel(&m_db).Save(gemtExtra, true));
    Vis();
    *m_lager.UgemteAendringer() = true;
    const CMedarbejdereExtraData vistExtra = m_lager.Extra();

    // The period's extra row, and with it the current one the read falls back on (taken for
    // missing rows, they once gave defaults and a second current extra row); the pay row.
    for (const testsupport::TabelLaesefejl& c : testsupport::kPeriodensLaesefejl)
    {
        SCOPED_TRACE(c.table);
        m_messages.Expect("Lønperioden for 02 02 90-0002 kunne ikke læses fra databasen og "
                          "vises ikke.\n\nÅrsag:\n"
                          + std::string(c.cause));
        {
            // The reads fail, and the rows are there to be written.
            platform::db::CPlannedStepFailure fejl({c.table, anden, c.code, 1, 3});
            EXPECT_FALSE(m_lager.LaesPeriode(kSeA, anden, testsupport::Vis(m_jan.slut)));
            EXPECT_GT(platform::db::FailedSteps(), 0);
        }
        // Told once: a message not expected fails the test.
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra", "cpr_nr = ?", {anden}), 1);
        // The employee shown stays, with the edits not yet stored.
        EXPECT_EQ(m_lager.Redigeret().cpr_nr, kCpr);
        EXPECT_EQ(m_lager.Gemt().cpr_nr, kCpr);
        EXPECT_TRUE(m_lager.Extra().IsEqual(vistExtra));
        EXPECT_TRUE(*m_lager.UgemteAendringer());
    }

    // Read, the period shows what is stored.
    ASSERT_TRUE(m_lager.LaesPeriode(kSeA, anden, testsupport::Vis(m_jan.slut)));
    EXPECT_EQ(m_lager.Extra().feriepengeUdbetaler, "acf");
    EXPECT_EQ(m_lager.Extra().betalteFerieDage, 7);
    EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra", "cpr_nr = ?", {anden}), 1);
}

namespace
{

TEST_F(PeriodeLagerTest, AStoreThatFailsNamesTheEnginesCauseWhateverItWas)
{
    const struct
    {
        const char* hvor;
        int kode;
        const char* aarsag;
    } cases[] = {
        {"UPDATE \"Medarbejdere\" SET", SQLITE_IOERR,
         "Disken med databasen meldte en fejl ved skrivning."},
        {"UPDATE \"Medarbejdere\" SET", SQLITE_FULL, "Disken med databasen er fuld"},
        {"UPDATE \"Medarbejdere\" SET", SQLITE_BUSY, "En anden arbejdsstation skriver"},
        {"UPDATE \"Medarbejdere\" SET", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
        {"COMMIT", SQLITE_IOERR, "Disken med databasen meldte en fejl ved skrivning."},
        {"COMMIT", SQLITE_FULL, "Disken med databasen er fuld"},
        {"COMMIT", SQLITE_BUSY, "En anden arbejdsstation skriver"},
        {"COMMIT", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
    };
    Vis();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.hvor) + " " + c.aarsag);
        Rediger(25000);
        m_messages.Expect("Skal ændringerne for", Answer::Yes);
        m_messages.Expect(CLoenVisning::kIkkeGemt);
        const std::size_t vist = m_messages.Shown().size();
        {
            platform::db::CPlannedStepFailure fejl({c.hvor, {}, c.kode, 1, 1});
            EXPECT_FALSE(m_lager.Gem(true, false));
            EXPECT_EQ(platform::db::FailedSteps(), 1);
        }
        ASSERT_EQ(m_messages.Shown().size(), vist + 2);
        const std::string& tekst = m_messages.Shown().back();
        EXPECT_NE(tekst.find(c.aarsag), std::string::npos) << tekst;
        // Named once, however many places met it.
        EXPECT_EQ(tekst.find(c.aarsag), tekst.rfind(c.aarsag)) << tekst;
        EXPECT_EQ(StoredFastLon(), 20000);
    }
}

} // namespace
