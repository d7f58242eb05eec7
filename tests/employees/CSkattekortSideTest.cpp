#include "data/MedarbejdereTestSupport.h"

#include "employees/CSkattekortSide.h"
#include "employees/CSkattekortTabel.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"

#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

#include <functional>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

class SkattekortSideTest : public testsupport::DatabaseTest
{
protected:
    SkattekortSideTest()
    {
        m_record.se_nr = kSeA;
        m_record.cpr_nr = kCpr;
        m_record.startdato = CDateTime(2024, 3, 1);
        m_record.slutdato = CDateTime(2024, 3, 31);
        m_record.dispdato = CDateTime(2024, 3, 15);
        m_record.brugdisp = true;
        m_record.skattekorttype = 2;
        m_record.traekprocent = 38;
        m_record.md_fradrag = 4800;
        m_record.frikort_rest_sidste_periode = 123.5;
        m_record.antal_md_fradrag = 1;
    }

    void Store(const CDateTime& dato, double md, int type = 2, double lbnr = 0.0)
    {
        Store(m_db, dato, md, type, lbnr);
    }
    void Store(CLoenDatabase& db, const CDateTime& dato, double md, int type = 2,
               double lbnr = 0.0)
    {
        CSkattekortData card;
        card.se_nr = kSeA;
        card.cpr_nr = kCpr;
        card.dato = dato;
        card.type = type;
        card.traekpct = 37;
        card.md = md;
        card.lbnr = lbnr;
        ASSERT_TRUE(CSkattekortTabel(&db).WriteCard(card, true));
    }

    std::vector<CSkattekortData> Stored()
    {
        std::vector<CSkattekortData> cards;
        CSkattekortTabel tabel(&m_db);
        if (tabel.OpenHistory(kSeA, kCpr))
        {
            CSkattekortData card;
            for (bool read = tabel.ReadCurrent(card); read; read = tabel.ReadNext(card))
                cards.push_back(card);
            tabel.Close();
        }
        return cards;
    }

    CMedarbejderData m_record;
};

TEST_F(SkattekortSideTest, WithoutCardsOnlyThePeriodStandsAndTheRecordKeepsItsValues)
{
    CSkattekortSide side(&m_db);
    side.Load(m_record);
    EXPECT_EQ(side.GetEntries(), std::vector<std::string>{"Kun perioden"});
    EXPECT_FALSE(side.IsStoredSelected());
    ASSERT_TRUE(side.CommitCard(side.Felter(0)));
    CMedarbejderData saved = m_record;
    side.ApplyTo(saved);
    EXPECT_EQ(saved.skattekorttype, -1);
    EXPECT_EQ(saved.traekprocent, 38);
    EXPECT_EQ(saved.md_fradrag, 4800);
    EXPECT_DOUBLE_EQ(saved.frikort_rest_sidste_periode, 123.5);
    EXPECT_EQ(saved.grundfradrag, 4800);
}

TEST_F(SkattekortSideTest, TheCardValidAtTheReferenceDateIsChosenAndCopied)
{
    Store(CDateTime(2024, 1, 1), 4000);
    Store(CDateTime(2024, 7, 1), 5000);
    CSkattekortSide side(&m_db);
    side.Load(m_record);
    EXPECT_EQ(side.GetEntries(), (std::vector<std::string>{"01-07-2024", "01-01-2024"}));
    EXPECT_EQ(side.GetSelection(), 1);
    CMedarbejderData saved = m_record;
    ASSERT_TRUE(side.CommitCard(side.Felter(side.GetSelection())));
    side.ApplyTo(saved);
    EXPECT_EQ(saved.md_fradrag, 4000);
    EXPECT_EQ(saved.skattekorttype, 2);

    // Between periods the reference dates come from the latest dated period.
    CMedarbejdereTabel medarbejdere(&m_db);
    CMedarbejderData dated = testsupport::MakeMedarbejder(kSeA, kCpr, false, CDateTime(2024, 8, 31));
    dated.dispdato = CDateTime(2024, 8, 31);
    ASSERT_TRUE(medarbejdere.Save(dated, true));
    ASSERT_TRUE(medarbejdere.Save(testsupport::MakeMedarbejder(kSeA, kCpr, true), true));
    CMedarbejderData between = m_record;
    between.dispdato = between.slutdato = between.startdato = CDateTime(0.0);
    side.Load(between);
    EXPECT_EQ(side.GetReferenceDato().GetOleDate(), CDateTime(2024, 8, 31).GetOleDate());
    EXPECT_EQ(side.GetSelection(), 0);
}

TEST_F(SkattekortSideTest, NewCardDateProposals)
{
    CSkattekortSide side(&m_db);
    // The proposed date and the lower bound, on the day given.
    const auto forslag = [&](const CMedarbejderData& record, const CDateTime& today) {
        side.Load(record);
        CDateTime standard;
        CDateTime lower;
        side.NewCardDates(today, standard, lower);
        return standard.Format("%d-%m-%Y") + " > " + lower.Format("%d-%m-%Y");
    };
    // No card holds for the March period: 1 January of the next year would leave it
    // without one, so the period's start is proposed; a default before it stays.
    EXPECT_EQ(forslag(m_record, CDateTime(2024, 8, 10)), "01-03-2024 > 01-01-1970");
    EXPECT_EQ(forslag(m_record, CDateTime(2024, 6, 30)), "01-01-2024 > 01-01-1970");

    // Hired 1 December, no period yet: the first period starts with the employment, so the
    // card must hold from then. Employed long ago: no earlier than this year.
    CMedarbejderData ny = m_record;
    ny.startdato = ny.slutdato = ny.dispdato = CDateTime(0.0);
    ny.ansatdato = CDateTime(2026, 12, 1);
    EXPECT_EQ(forslag(ny, CDateTime(2026, 12, 15)), "01-12-2026 > 01-01-1970");
    ny.ansatdato = CDateTime(2010, 5, 1);
    EXPECT_EQ(forslag(ny, CDateTime(2026, 12, 15)), "01-01-2026 > 01-01-1970");
    // Dated in place, the December period itself has no card: its start.
    ny.startdato = CDateTime(2026, 12, 1);
    ny.slutdato = CDateTime(2026, 12, 31);
    ny.dispdato = CDateTime(2026, 12, 30);
    EXPECT_EQ(forslag(ny, CDateTime(2026, 12, 15)), "01-12-2026 > 01-01-1970");

    // A card only from next year cannot be preceded by a new one: the year after it.
    Store(CDateTime(2027, 1, 1), 4000);
    EXPECT_EQ(forslag(ny, CDateTime(2026, 12, 15)), "01-01-2028 > 01-01-2027");
    // A card that holds for the period: the year after it, as ever.
    ny.startdato = CDateTime(2027, 2, 1);
    ny.slutdato = ny.dispdato = CDateTime(2027, 2, 28);
    EXPECT_EQ(forslag(ny, CDateTime(2027, 2, 15)), "01-01-2028 > 01-01-2027");
}

TEST_F(SkattekortSideTest, NewCardOnOrBeforeTheReferenceDateReplacesThePeriodAndIsStored)
{
    CSkattekortSide side(&m_db);
    side.Load(m_record);
    ASSERT_TRUE(side.AddCard(CDateTime(2024, 4, 1)));
    EXPECT_EQ(side.GetEntries(), (std::vector<std::string>{"Kun perioden", "01-04-2024"}));
    EXPECT_EQ(side.GetSelection(), 1);

    ASSERT_TRUE(side.AddCard(CDateTime(2024, 5, 1)));
    side.Load(m_record);
    ASSERT_TRUE(side.AddCard(CDateTime(2024, 3, 15)));
    // The cards as stored, the newest first, with the new one selected.
    EXPECT_EQ(side.GetEntries(),
              (std::vector<std::string>{"01-05-2024", "01-04-2024", "15-03-2024"}));
    EXPECT_EQ(side.GetSelection(), 2);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].type, -1);
    EXPECT_EQ(stored[2].md, 0.0);
    EXPECT_EQ(stored[2].traekpct, 0.0);
}

TEST_F(SkattekortSideTest, AnEditedStoredCardIsWrittenKeepingTypeAndSerialNumber)
{
    Store(CDateTime(2024, 1, 1), 4000, 2, 77);
    Store(CDateTime(2023, 1, 1), 3000, 2, 55);
    CSkattekortSide side(&m_db);
    side.Load(m_record);
    SkattekortVaerdiFelter felter = side.Felter(0);
    felter.md = "4.500";
    felter.traekpct = "18";
    ASSERT_TRUE(side.CommitCard(felter));
    side.Select(1);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].md, 4500);
    EXPECT_EQ(stored[0].traekpct, 18);
    EXPECT_EQ(stored[0].type, 2);
    EXPECT_EQ(stored[0].lbnr, 77);
    EXPECT_EQ(stored[1].md, 3000);

    // A write that fails is told in Danish and the cards come back from the table.
    testsupport::FailOn(m_db, CSkattekortTabel::kTableName, "UPDATE");
    side.Select(0);
    felter.md = "9.999";
    m_messages.Expect("kunne ikke gemmes");
    EXPECT_FALSE(side.CommitCard(felter));
    EXPECT_EQ(side.GetCards()[0].md, 4500);
}

TEST_F(SkattekortSideTest, DeletingTheValidCardBringsThePeriodBack)
{
    Store(CDateTime(2024, 1, 1), 4000);
    Store(CDateTime(2024, 1, 1), 4100);
    Store(CDateTime(2024, 7, 1), 5000);
    CSkattekortSide side(&m_db);
    side.Load(m_record);
    ASSERT_EQ(side.GetSelection(), 1);
    ASSERT_TRUE(side.DeleteSelected());
    EXPECT_EQ(side.GetEntries(), (std::vector<std::string>{"Kun perioden", "01-07-2024"}));
    EXPECT_EQ(side.GetSelection(), 0);
    EXPECT_EQ(Stored().size(), 1u);

    testsupport::FailOn(m_db, CSkattekortTabel::kTableName, "DELETE");
    side.Select(1);
    // Told once, with the cause.
    m_messages.Expect("kunne ikke slettes");
    EXPECT_FALSE(side.DeleteSelected());
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    EXPECT_EQ(side.GetCards().size(), 1u);
}

TEST_F(SkattekortSideTest, DeleteActsOnlyOnTheCardsOfTheDateAsShown)
{
    const CDateTime jan(2024, 1, 1);
    struct Tilfaelde
    {
        const char* hvad;
        /// What happens between the page's reading and its delete.
        std::function<void(CSkattekortSide&)> imens;
        bool slettet;
    };
    // Another workstation: a connection of its own.
    const auto andenStation = [this](const std::function<void(CLoenDatabase&)>& skriv) {
        CLoenDatabase db;
        db.Open(m_db.GetName(), false, "");
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        skriv(db);
        db.CloseAll();
    };
    const auto anden = [&](const std::string& sql, const platform::db::Params& params) {
        andenStation([&](CLoenDatabase& db) { db.GetDatabase().Execute(sql, params); });
    };
    const Tilfaelde tilfaelde[] = {
        {"nothing", [](CSkattekortSide&) {}, true},
        {"another workstation changes the rate and the deduction",
         [&](CSkattekortSide&) {
             anden("update Skattekort set traekpct = 40, md = 6000 where md = 4000", {});
         },
         false},
        {"another workstation adds a card of the same date",
         [&, this](CSkattekortSide&) {
             andenStation([&, this](CLoenDatabase& db) { Store(db, jan, 4200); });
         },
         false},
        {"another workstation deletes the card and makes it again alike",
         [&, this](CSkattekortSide&) {
             andenStation([&, this](CLoenDatabase& db) {
                 const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
                 db.GetDatabase().Execute("delete from Skattekort where md = 4000");
                 Store(db, jan, 4000);
             });
         },
         false},
        // This workstation's own store (the tax-card import, say) is no change elsewhere:
        // the cards of the date go with it.
        {"this workstation stores another card of the same date",
         [&, this](CSkattekortSide&) { Store(jan, 4200); }, true},
        {"another workstation deletes the card first",
         [&](CSkattekortSide&) { anden("delete from Skattekort where dato = ?", {jan}); }, true},
        {"the page itself changes the card it shows",
         [](CSkattekortSide& side) {
             SkattekortVaerdiFelter felter = side.Felter(side.GetSelection());
             felter.traekpct = "41";
             ASSERT_TRUE(side.CommitCard(felter));
         },
         true},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        Store(jan, 4000);
        Store(CDateTime(2024, 7, 1), 5000);
        CSkattekortSide side(&m_db);
        side.Load(m_record);
        ASSERT_EQ(side.GetSelection(), 1);
        t.imens(side);
        const auto foer = Stored().size();
        if (!t.slettet)
            m_messages.Expect("Skattekortet fra 01-01-2024 er ændret fra en anden "
                              "arbejdsstation, siden det blev vist. Det er ikke slettet");
        EXPECT_EQ(side.DeleteSelected(), t.slettet);
        EXPECT_TRUE(m_messages.AllShown());
        if (t.slettet)
        {
            EXPECT_EQ(Stored().size(), 1u);
            EXPECT_EQ(side.GetEntries(), (std::vector<std::string>{"Kun perioden", "01-07-2024"}));
        }
        else
        {
            // Nothing deleted, and the page shows what is stored now.
            EXPECT_EQ(Stored().size(), foer);
            EXPECT_EQ(side.GetCards().size(), foer);
        }
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("delete from Skattekort");
    }
}

TEST_F(SkattekortSideTest, AStoreActsOnlyOnTheCardsOfTheDateAsShown)
{
    const CDateTime jan(2024, 1, 1);
    const auto andenStation = [this](const std::function<void(CLoenDatabase&)>& skriv) {
        CLoenDatabase db;
        db.Open(m_db.GetName(), false, "");
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        skriv(db);
        db.CloseAll();
    };
    const auto anden = [&](const std::string& sql) {
        andenStation([&](CLoenDatabase& db) { db.GetDatabase().Execute(sql); });
    };
    struct Tilfaelde
    {
        const char* hvad;
        std::function<void()> imens;
        bool gemt;
        /// The cards of the employee afterwards, as "md/traekpct", the newest date first.
        const char* kort;
    };
    const Tilfaelde tilfaelde[] = {
        {"nothing", [] {}, true, "5000/37,4500/37"},
        // Another field of the card: both kept.
        {"another workstation changes the rate",
         [&] { anden("update Skattekort set traekpct = 40 where md = 4000"); }, true,
         "5000/37,4500/40"},
        // To the value typed here: nothing to refuse.
        {"another workstation stores the same deduction",
         [&] { anden("update Skattekort set md = 4500 where md = 4000"); }, true,
         "5000/37,4500/37"},
        // A card deleted elsewhere is not added back.
        {"another workstation deletes the card",
         [&] { anden("delete from Skattekort where md = 4000"); }, false, "5000/37"},
        // The card shown moved to another employee: nothing written for this one.
        {"another workstation gives the card to another employee",
         [&] { anden("update Skattekort set cpr_nr = '0202802222' where md = 4000"); }, false,
         "5000/37"},
        // Moved to another date: nothing written into it there.
        {"another workstation moves the card to another date",
         [&] { anden("update Skattekort set dato = dato + 31 where md = 4000"); }, false,
         "5000/37,4000/37"},
        {"another workstation adds a card of the same date",
         [&, this] { andenStation([&, this](CLoenDatabase& db) { Store(db, jan, 4200); }); },
         false, "5000/37,4000/37,4200/37"},
        // This workstation's own store (another page, the import) never refuses.
        {"this workstation changes the rate",
         [&, this] {
             const platform::db::CAendring egen("opsætning", platform::db::kUdenSkaerm);
             m_db.GetDatabase().Execute("update Skattekort set traekpct = 40 where md = 4000");
         },
         true, "5000/37,4500/40"},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        Store(jan, 4000);
        Store(CDateTime(2024, 7, 1), 5000);
        CSkattekortSide side(&m_db);
        side.Load(m_record);
        ASSERT_EQ(side.GetSelection(), 1);
        t.imens();
        SkattekortVaerdiFelter felter = side.Felter(1);
        felter.md = "4.500";
        if (!t.gemt)
            m_messages.Expect("ændret fra en anden arbejdsstation");
        EXPECT_EQ(side.CommitCard(felter), t.gemt);
        EXPECT_TRUE(m_messages.AllShown());
        std::string kort;
        for (const CSkattekortData& c : Stored())
            kort += (kort.empty() ? "" : ",") + std::to_string(static_cast<int>(c.md)) + "/"
                    + std::to_string(static_cast<int>(c.traekpct));
        EXPECT_EQ(kort, t.kort);
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("delete from Skattekort");
    }

    // The deduction typed here and stored elsewhere: refused by its label with both values;
    // the page then holds the card as stored, so that a store again writes the typing.
    {
        Store(jan, 4000);
        CSkattekortSide side(&m_db);
        side.Load(m_record);
        anden("update Skattekort set md = 4100, uge = 900");
        SkattekortVaerdiFelter felter = side.Felter(0);
        felter.md = "4.500";
        m_messages.Expect("«Månedsfradrag» er ændret fra en anden arbejdsstation");
        EXPECT_FALSE(side.CommitCard(felter));
        EXPECT_TRUE(side.Bevaret());
        EXPECT_NE(m_messages.Shown().back().find("du har skrevet 4.500; gemt er nu 4.100"),
                  std::string::npos)
            << m_messages.Shown().back();
        EXPECT_EQ(Stored()[0].md, 4100);
        EXPECT_EQ(side.Felter(0).md, "4.100");
        // The fields show the typing where the user typed and the card as stored elsewhere.
        EXPECT_EQ(side.BevaretFelter().md, "4.500");
        EXPECT_EQ(side.BevaretFelter().uge, "900");
        ASSERT_TRUE(side.CommitCard(side.BevaretFelter()));
        EXPECT_FALSE(side.Bevaret());
        EXPECT_EQ(Stored()[0].md, 4500);
        EXPECT_EQ(Stored()[0].uge, 900);
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("delete from Skattekort");
    }

    // A new card of a date another workstation gave a card meanwhile is not added beside it.
    CSkattekortSide side(&m_db);
    side.Load(m_record);
    andenStation([&, this](CLoenDatabase& db) { Store(db, jan, 4200); });
    m_messages.Expect("Der er allerede et skattekort fra denne dato");
    EXPECT_FALSE(side.AddCard(jan));
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(SkattekortSideTest, CountsSwitchOnlyWhenAtMostOneDeductionIsCounted)
{
    std::array<int, 4> counts{0, 0, 0, 1};
    EXPECT_TRUE(CSkattekortSide::SwitchCounts(counts, {0, 1, 0, 0}));
    EXPECT_EQ(counts, (std::array<int, 4>{0, 1, 0, 0}));
    counts = {1, 0, 0, 2};
    EXPECT_FALSE(CSkattekortSide::SwitchCounts(counts, {0, 0, 1, 0}));
    EXPECT_EQ(CSkattekortSide::Grundfradrag({1, 0, 0, 2}, {4800, 0, 0, 150}), 5100);
}

TEST_F(SkattekortSideTest, AWithholdingPercentageThatIsNoWholePercentageKeepsTheCardsValue)
{
    // "38.5" was read as 385 %: on 30.000 kr with 4.000 kr deducted that is an A-skat of
    // 90.860 kr and a net pay below 0.
    Store(CDateTime(2024, 1, 1), 4000);
    CSkattekortSide side(&m_db);
    side.Load(m_record);
    const std::pair<const char*, std::optional<int>> cases[] = {{"38", 38},
                                                                {"0", 0},
                                                                {"100", 100},
                                                                {"38.5", std::nullopt},
                                                                {"38,5", std::nullopt},
                                                                {"1a5000", std::nullopt},
                                                                {"15000.50", std::nullopt},
                                                                {"abc", std::nullopt},
                                                                {"-38", std::nullopt},
                                                                {"101", std::nullopt}};
    double gemt = 37; // the stored card's
    for (const auto& [tekst, want] : cases)
    {
        SCOPED_TRACE(tekst);
        EXPECT_EQ(side.ParseTraekpct(tekst), want);
        SkattekortVaerdiFelter felter = side.Felter(0);
        felter.traekpct = tekst;
        felter.md = "1a5000";
        ASSERT_TRUE(side.CommitCard(felter));
        gemt = want ? *want : gemt;
        EXPECT_EQ(side.GetCards()[0].traekpct, gemt);
        EXPECT_EQ(Stored()[0].traekpct, gemt);
        EXPECT_EQ(Stored()[0].md, 4000);
    }
}

} // namespace
