#include "data/MedarbejdereTestSupport.h"

#include "employees/CSkattekortTabel.h"
#include "taxreport/CSkattekortImport.h"
#include "taxreport/SkattekortFil.h"

#include "platform/FileIo.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::CDateTime;

namespace
{
const std::string kHeader = "0607" + std::string(124, ' ');

/// A "0608" line of 156 characters.
std::string Card(const std::string& cpr, const std::string& dato, char type,
                 const std::string& frikort, const std::string& lbnr)
{
    std::string l = "0608" + cpr + "12345678" + std::string(8, ' ') + dato;
    l.resize(46, ' ');
    l += type;
    l.resize(51, ' ');
    l += " 38";
    l += frikort;                         // 54-62
    l += "      100" "      500" "     1000" "     2000";
    l.resize(149, ' ');
    l += lbnr;
    return l;
}

class SkattekortImportTest : public testsupport::DatabaseTest
{
protected:
    bool Import(const std::string& content, bool take = true)
    {
        const auto path = m_folder.File("kort.txt");
        EXPECT_TRUE(platform::file::WriteAllReplacing(path, content));
        CSkattekortImport import(&m_db, [take](auto& cards, auto& flags) {
            flags.assign(cards.size(), take);
            return true;
        });
        const bool ok = import.Importer(path);
        m_taelling = import.GetTaelling();
        return ok;
    }
    std::vector<CSkattekortData> Cards(const std::string& cpr)
    {
        std::vector<CSkattekortData> cards;
        CSkattekortTabel tabel(&m_db);
        if (tabel.OpenHistory("12345678", cpr))
        {
            CSkattekortData c;
            for (bool more = tabel.ReadCurrent(c); more; more = tabel.ReadNext(c))
                cards.push_back(c);
            tabel.Close();
        }
        return cards;
    }
    /// Cards of 1 February and 1 April 2026 with running number 3.
    void ToGamleKort()
    {
        CSkattekortTabel tabel(&m_db);
        tabel.CreateTable();
        CSkattekortData old;
        old.cpr_nr = "0101801235";
        old.se_nr = "12345678";
        old.type = 2;
        old.lbnr = 3;
        for (const CDateTime& d : {CDateTime(2026, 2, 1), CDateTime(2026, 4, 1)})
        {
            old.dato = d;
            ASSERT_TRUE(tabel.WriteCard(old, true));
        }
    }
    CSkattekortImport::Taelling m_taelling;
};
} // namespace

TEST(SkattekortFil, ReadsCardsAndRefusesBadLines)
{
    // Lines 3 and 4 are 159 and 157 characters long.
    const std::string file = kHeader + "\r\n" +
                             Card("0101801235", "20260301", '2', "     5000", "0000005") + "\r\n" +
                             Card("0101801235", "20260301", '0', "        0", "0000006") +
                             "xxx\r\n" +
                             Card("0101801235", "20260301", '2', "     5000", "0000007") + "x\r\n" +
                             Card("01018012A5", "20260301", '2', "     5000", "0000005") + "\r\n" +
                             Card("0101801235", "20260231", '2', "     5000", "0000005") + "\r\n" +
                             Card("0101801235", "20260301", '2', "   50x00", "0000005") + "\r\n";
    const auto r = skattekortfil::Laes(file);
    ASSERT_TRUE(r.gyldig);
    // The 157-character line is skipped; the 159-character one is read.
    ASSERT_EQ(r.kort.size(), 2u);
    EXPECT_EQ(r.kort[0].type, 2);
    EXPECT_DOUBLE_EQ(r.kort[0].traekpct, 38);
    EXPECT_DOUBLE_EQ(r.kort[0].frikort, 5000);
    EXPECT_DOUBLE_EQ(r.kort[0].md, 2000);
    EXPECT_DOUBLE_EQ(r.kort[0].lbnr, 5);
    EXPECT_EQ(r.kort[0].dato, CDateTime(2026, 3, 1));
    EXPECT_DOUBLE_EQ(r.kort[1].traekpct, 55); // type 0
    ASSERT_EQ(r.afviste.size(), 3u);
    EXPECT_EQ(r.afviste[0].linje, 5);
    EXPECT_FALSE(skattekortfil::Laes("0607 short\r\n").gyldig);
}

TEST_F(SkattekortImportTest, NewerRunningNumberReplacesOlderCards)
{
    ToGamleKort();
    m_messages.Expect("1 nye skattekort er oprettet");
    ASSERT_TRUE(Import(kHeader + "\r\n" +
                       Card("0101801235", "20260301", '2', "     5000", "0000005") + "\r\n"));
    EXPECT_EQ(m_taelling.nye, 1);
    const auto cards = Cards("0101801235");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].dato, CDateTime(2026, 3, 1));
    EXPECT_EQ(cards[1].dato, CDateTime(2026, 2, 1));

    // The same file again: identical, nothing offered.
    m_messages.Expect("1 skattekort er identiske");
    ASSERT_TRUE(Import(kHeader + "\r\n" +
                       Card("0101801235", "20260301", '2', "     5000", "0000005") + "\r\n"));
    EXPECT_EQ(m_taelling.identiske, 1);
}

TEST_F(SkattekortImportTest, BadLineDeletesNothingAndIsListed)
{
    CSkattekortTabel tabel(&m_db);
    tabel.CreateTable();
    CSkattekortData old;
    old.cpr_nr = "0101801235";
    old.se_nr = "12345678";
    old.dato = CDateTime(2026, 4, 1);
    ASSERT_TRUE(tabel.WriteCard(old, true));
    m_messages.Expect("1 linier blev afvist");
    ASSERT_TRUE(Import(kHeader + "\r\n" +
                       Card("01018012A5", "20260301", '2', "     5000", "0000005") + "\r\n"));
    EXPECT_EQ(Cards("0101801235").size(), 1u);
    EXPECT_EQ(m_taelling.afviste, 1);
}

TEST_F(SkattekortImportTest, MissingFileOrHeaderIsAnError)
{
    CSkattekortImport import(&m_db, {});
    m_messages.Expect("kunne ikke åbnes");
    EXPECT_FALSE(import.Importer(m_folder.File("mangler.txt")));
    m_messages.Expect("Filen indeholder ikke skattekort");
    EXPECT_FALSE(Import("noget andet\r\n"));
}

TEST_F(SkattekortImportTest, FailedWriteChangesNothingAndSaysWhy)
{
    ToGamleKort();
    const std::string fil =
        kHeader + "\r\n" + Card("0101801235", "20260301", '2', "     5000", "0000005") + "\r\n";

    // Another copy of the program holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_folder.File("loendb.mdb").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    m_db.GetDatabase().SetBusyTimeout(50);
    m_messages.Expect("Skattekortene kunne ikke gemmes, og intet er ændret.\n\nDatabasen er "
                      "optaget af en anden bruger.");
    EXPECT_FALSE(Import(fil));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Cards("0101801235").size(), 2u);

    // The engine refuses the new card: the card it would replace stays.
    testsupport::FailOn(m_db, "Skattekort", "INSERT");
    m_messages.Expect("Skattekortene kunne ikke gemmes, og intet er ændret.\n\nSE-nr: ");
    EXPECT_FALSE(Import(fil));
    const auto cards = Cards("0101801235");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].dato, CDateTime(2026, 4, 1));
    EXPECT_EQ(m_taelling.nye, 0);
}
