/*
 * The SQL layer accepts statements in the Jet dialect and rewrites them for SQLite, and these
 * tables of cases fix the exact text it must produce. They also cover the error for broken
 * constants, the recognition of selects that read one table directly, and the Danish text order.
 * The functions are called directly, with no database open.
 */
#include "platform/db/CDaoException.h"
#include "platform/db/JetSql.h"

#include <gtest/gtest.h>

using namespace platform::db;

TEST(JetSql, TranslatesTheDialect)
{
    struct Case
    {
        const char* jet;
        const char* sqlite;
    };
    // Dates are read month first unless the year leads, and become day numbers: 12/31/2024 is
    // 45657, and noon adds .5. True becomes -1, Jet's value for it, but t.true stays a column
    // name. Nothing inside a quoted text is translated, apart from the quotes and a like pattern's
    // wildcard. The minus signs in 1--2 are parted because SQLite reads two in a row as the start
    // of a comment.
    const Case cases[] = {
        {"select * from t where se_nr = \"12345678\"",
         "select * from t where se_nr = '12345678'"},
        {"select * from t where navn = \"O'Brien \"\"x\"\"\"",
         "select * from t where navn = 'O''Brien \"x\"'"},
        {"update t set [by]=\"Århus\"", "update t set \"by\"='Århus'"},
        {"delete from t where slutdato>#01-01-1980#", "delete from t where slutdato>29221.0"},
        {"select * from t where d = #12/31/2024#", "select * from t where d = 45657.0"},
        {"select * from t where d = #2024-12-31 12:00#", "select * from t where d = 45657.5"},
        {"select * from t where b = True or c = false", "select * from t where b = -1 or c = 0"},
        {"select * from t where x = \"#1-1-2000# and True\"",
         "select * from t where x = '#1-1-2000# and True'"},
        {"select a & \"x\" from t", "select a || 'x' from t"},
        {"select * from t where n like \"Jens*\"", "select * from t where n like 'Jens%'"},
        {"select top 5 * from t order by n;", "select  * from t order by n LIMIT 5"},
        {"select distinct top 1 a from t", "select distinct  a from t LIMIT 1"},
        {"select Left(n, 2), t.true from t where a = 1--2",
         "select jet_left(n, 2), t.true from t where a = 1- -2"},
        {"select * from t where id = ? and n = ?", "select * from t where id = ? and n = ?"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.jet);
        EXPECT_EQ(TranslateJetSql(c.jet), c.sqlite);
    }
}

TEST(JetSql, RejectsBrokenConstants)
{
    // In turn: a text never closed, a bracket never closed, a date with month 13, and a date
    // without a year.
    for (const char* sql : {"select * from t where a = \"open", "select [x from t",
                            "select * from t where d = #13-45-2020#", "select #1-1#"})
    {
        SCOPED_TRACE(sql);
        try
        {
            TranslateJetSql(sql);
            // Reached only when the translation returned, which would mean the broken constant got
            // through.
            ADD_FAILURE() << "no exception";
        }
        catch (const CDaoException& e)
        {
            EXPECT_EQ(e.GetJetError(), jet::kSyntaxError);
        }
    }
}

TEST(JetSql, FindsSingleTableSelects)
{
    struct Case
    {
        const char* sql;
        bool single;
        const char* table;
    };
    // The comma in the subquery of the second case does not make it a join, and its quoted table
    // name comes back without quotes. Distinct, aggregates, grouping and joins are turned down, as
    // their result rows do not each match one row of a single table.
    const Case cases[] = {
        {"select * from Medarbejdere where se_nr = ?", true, "Medarbejdere"},
        {"SELECT a, b FROM \"odd name\" t WHERE x IN (SELECT y FROM u, v)", true, "odd name"},
        {"select distinct cpr_nr from t", false, ""},
        {"select count(*) from t", false, ""},
        {"select * from t, u where t.a = u.a", false, ""},
        {"select * from t inner join u on t.a = u.a", false, ""},
        {"select text, max(slutdato) as dato from t group by text", false, ""},
        {"update t set a = 1", false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sql);
        std::string table;
        std::size_t at = 0;
        EXPECT_EQ(FindSingleTableSelect(c.sql, table, at), c.single);
        if (c.single)
        {
            EXPECT_EQ(table, c.table);
            // The offset just after the word "select", which is six letters long; the table name
            // and offset are checked only for accepted statements.
            EXPECT_EQ(at, 6u);
        }
    }
}

TEST(JetSql, ComparesInDanishOrderIgnoringCase)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    // Æ, Ø and Å follow Z in that order. An accent counts only when the letters are otherwise
    // equal: "é" comes after "e", yet "ée" comes before "ef" because e < f decides first. Digits
    // compare as characters, so "10" precedes "9", and a trailing space makes a text longer.
    const Case cases[] = {
        {"abc", "ABC", 0},          {"Ærø", "ærø", 0},      {"Åse", "åse", 0},
        {"zebra", "Æble", -1},      {"Æble", "Øl", -1},     {"Øl", "Ål", -1},
        {"Ål", "Zz", 1},            {"ab", "abc", -1},      {"é", "e", 1},
        {"ée", "ef", -1},           {"Müller", "Mø", -1},   {"Ä", "Æ", 1},
        {"Hansen", "hansen ", -1},  {"10", "9", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int got = CompareDanish(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since only its sign matters. The swapped call must
        // give the opposite sign, without which sorting would be unreliable.
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
        const int back = CompareDanish(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}
