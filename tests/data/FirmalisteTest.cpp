/*
 * Checks which companies LaesFirmaliste returns for each choice, in what order, and how it tells
 * an absent table from an unreadable one. The fixture starts without the table and MakeCompanies
 * builds it, so the second test must ask about the absent table before calling it. The result is
 * an optional: an empty list is a valid answer, while no value means the read failed.
 */
#include "platform/db/Aendring.h"
#include "data/MedarbejdereTestSupport.h"

#include "data/Firmaliste.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoTableDef.h"

#include <gtest/gtest.h>

namespace db = platform::db;

namespace
{

class FirmalisteTest : public testsupport::DatabaseTest
{
protected:
    // The rows go in by neither number nor name, so a list in insertion order would fail the test.
    // Bager is the one company marked ophoert.
    void MakeCompanies()
    {
        testsupport::CreateFixtureTable(m_db, "Virksomhedsdata",
                                        {{"navn", db::dbText, 50, db::dbVariableField},
                                         {"se_nr", db::dbText, 8, db::dbVariableField},
                                         {"ophoert", db::dbBoolean, 1, db::dbFixedField}});
        const struct
        {
            const char* seNr;
            const char* navn;
            bool ophoert;
        } rows[] = {{"33333333", "Østergaard ApS", false},
                    {"11111111", "Anker", false},
                    {"22222222", "Bager", true},
                    {"44444444", "Zebra", false}};
        // A named object lives to the end of the method and so spans the inserts; an unnamed one
        // would end at the semicolon.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        for (const auto& r : rows)
            m_db.GetDatabase().Execute(
                "insert into Virksomhedsdata (se_nr, navn, ophoert) values (?, ?, ?)",
                {r.seNr, r.navn, r.ophoert});
    }

    // Joins number and name, as in "11111111 Anker". No value becomes an empty list here, so tests
    // of failure must look at has_value themselves.
    static std::vector<std::string> Names(const std::optional<std::vector<FirmaNavn>>& firmaer)
    {
        std::vector<std::string> names;
        for (const FirmaNavn& f : firmaer.value_or(std::vector<FirmaNavn>()))
            names.push_back(f.seNr + " " + f.navn);
        return names;
    }
};

TEST_F(FirmalisteTest, ListsTheChosenCompaniesInDanishNameOrder)
{
    MakeCompanies();
    const struct
    {
        FirmaUdvalg udvalg;
        std::vector<std::string> want;
    } cases[] = {
        {FirmaUdvalg::Aktive, {"11111111 Anker", "44444444 Zebra", "33333333 Østergaard ApS"}},
        {FirmaUdvalg::Arkiverede, {"22222222 Bager"}},
        {FirmaUdvalg::Alle,
         {"11111111 Anker", "22222222 Bager", "44444444 Zebra", "33333333 Østergaard ApS"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.udvalg));
        EXPECT_EQ(Names(LaesFirmaliste(&m_db, c.udvalg)), c.want);
    }
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(FirmalisteTest, NoTableMeansNoCompaniesAndATableThatCannotBeReadIsAFailure)
{
    const auto tom = LaesFirmaliste(&m_db, FirmaUdvalg::Aktive, true);
    ASSERT_TRUE(tom.has_value());
    EXPECT_TRUE(tom->empty());
    // Asking for the list must not create the table as a side effect.
    EXPECT_FALSE(m_db.GetDatabase().TableExists("Virksomhedsdata"));

    MakeCompanies();
    {
        testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "from Virksomhedsdata");
        EXPECT_FALSE(LaesFirmaliste(&m_db).has_value());
    }
    {
        // The block limits how long reads of the table fail; the read after it succeeds again.
        testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "from Virksomhedsdata");
        m_messages.Expect("Tabellen Virksomhedsdata kunne ikke læses");
        EXPECT_FALSE(LaesFirmaliste(&m_db, FirmaUdvalg::Alle, true).has_value());
    }
    EXPECT_EQ(Names(LaesFirmaliste(&m_db, FirmaUdvalg::Arkiverede)),
              std::vector<std::string>{"22222222 Bager"});
    EXPECT_TRUE(m_messages.AllShown());
}

} // namespace
