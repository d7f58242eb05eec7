/*
 * Runs imports of small text files into a test database, takes them back, and checks which pay
 * lines go and which stay. The tests call Importer first, because Tilbagefoer picks the register
 * entry at index 0. Every take-back loads the register anew, so it acts on what is stored at that
 * moment. A refused question gives an empty optional, while a confirmed one gives the number of
 * lines deleted, which may be 0.
 */
#include "payentry/CSletImport.h"
#include "payentry/ImportTestSupport.h"

#include <gtest/gtest.h>
#include <regex>
#include "platform/db/Aendring.h"

using platform::CDateTime;
using platform::ui::Answer;
using namespace testsupport;

namespace
{

class SletImportTest : public ImportTest
{
protected:
    SletImportTest()
    {
        Gem(Medarbejder(kCpr, m_jan));
        Gem(Medarbejder(kCpr2, m_jan));
        // This line comes from no import, so it must survive the take-backs.
        CTillaegFradragData fast = Linje("Fast tillæg", 750);
        fast.bFast = true;
        EXPECT_TRUE(CTillaegFradragTabel(&m_db).WriteRow(fast, true));
    }

    /// A line of kCpr in the January period.
    CTillaegFradragData Linje(const char* text, double total) const
    {
        CTillaegFradragData linje;
        linje.kode = 1;
        linje.cpr_nr = kCpr;
        linje.se_nr = kSeA;
        linje.startdato = m_jan.start;
        linje.slutdato = m_jan.slut;
        linje.text = text;
        linje.total = total;
        return linje;
    }

    /// Imports each employee's amounts as lines of the January period.
    int Importer(const std::vector<std::pair<std::string, double>>& linjer)
    {
        // The four fields match the file's columns in order: company number, employee number, text
        // and amount.
        auto format = Format({{0}, {1}, {8}, {11, 0}});
        std::string fil;
        // The cast drops decimals, so amounts must be whole: 100.0 is written as "100".
        for (const auto& [cprNr, beloeb] : linjer)
            fil += "11111111;" + cprNr + ";Bonus;" + std::to_string(static_cast<int>(beloeb))
                   + "\n";
        Fil(fil);
        m_messages.Expect("medarbejdere blev importeret");
        EXPECT_TRUE(Koer(format));
        return m_importId;
    }
    std::optional<int> Tilbagefoer(Answer svar)
    {
        CSletImport slet(&m_db, m_settings);
        slet.Load();
        // The answers are scripted before the call that asks; the closing message is expected only
        // after a yes.
        m_messages.Expect("Slet ", svar);
        if (svar == Answer::Yes)
            m_messages.Expect("Der blev slettet");
        return slet.Tilbagefoer(0);
    }
    // The lines of kCpr come first, then those of kCpr2, so two snapshots can be compared position
    // by position.
    std::vector<CTillaegFradragData> Alle()
    {
        auto linjer = Linjer(kCpr, m_jan);
        for (const auto& linje : Linjer(kCpr2, m_jan))
            linjer.push_back(linje);
        return linjer;
    }
};

bool Samme(const std::vector<CTillaegFradragData>& a, const std::vector<CTillaegFradragData>& b)
{
    // Equal sizes are checked first, since the loop indexes both vectors by the length of a.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i].IsEqual(b[i]))
            return false;
    return true;
}

TEST_F(SletImportTest, TakingBackAnImportRestoresLinesAndPayRows)
{
    // The rows as an import computes them, before the lines come.
    Importer({{kCpr, 0}, {kCpr2, 0}});
    // The snapshot follows the zero-amount import, so the pay rows are already computed and can be
    // compared field by field after the take-back.
    const auto linjerFoer = Alle();
    const CMedarbejderData foer1 = Nu(kCpr);
    const CMedarbejderData foer2 = Nu(kCpr2);

    std::vector<std::pair<std::string, double>> linjer;
    for (int i = 1; i <= 6; ++i)
    {
        linjer.push_back({kCpr, 100.0 * i});
        linjer.push_back({kCpr2, 10.0 * i});
    }
    Importer(linjer);
    // Six rounds for two employees give 12 lines, adding 2100 for kCpr and 210 for kCpr2.
    ASSERT_EQ(Alle().size(), linjerFoer.size() + 12);
    // Shows that the import did change the pay; otherwise the later equality would prove nothing.
    EXPECT_NE(Nu(kCpr).udbetaling, foer1.udbetaling);

    CSletImport liste(&m_db, m_settings);
    liste.Load();
    // The zero-amount import is not listed, so index 0 is the import of 12 lines.
    ASSERT_EQ(liste.GetImports().size(), 1u);
    EXPECT_EQ(liste.GetImports()[0].antal, 12);
    EXPECT_TRUE(std::regex_match(CSletImport::Linje(liste.GetImports()[0]),
                                 std::regex(R"(\d\d-\d\d-\d{4}  kl\. \d\d:\d\d     12 tillæg/fradrag)")))
        << CSletImport::Linje(liste.GetImports()[0]);

    EXPECT_FALSE(Tilbagefoer(Answer::No));
    EXPECT_EQ(m_messages.Shown().back(), "Slet 12 tillæg/fradrag ?");
    EXPECT_EQ(Alle().size(), linjerFoer.size() + 12);

    EXPECT_EQ(Tilbagefoer(Answer::Yes), 12);
    EXPECT_TRUE(Samme(Alle(), linjerFoer));
    EXPECT_TRUE(Nu(kCpr).IsEqual(foer1));
    EXPECT_TRUE(Nu(kCpr2).IsEqual(foer2));

    // The register row stays; taken back again it finds nothing.
    EXPECT_EQ(Tilbagefoer(Answer::Yes), 0);
}

TEST_F(SletImportTest, LinesOfAClosedPeriodStay)
{
    Importer({{kCpr, 100}, {kCpr2, 200}});
    CNyLoenperiode start(&m_db, m_settings);
    ASSERT_TRUE(start.Start(kSeA, {kCpr, kCpr2}, m_jan, Periode(2024, 2, 1, 2024, 2, 29)));
    // Counted after the new period has started, so the comparison covers the take-back alone.
    const std::size_t foer = Alle().size();
    EXPECT_EQ(Tilbagefoer(Answer::Yes), 0);
    EXPECT_EQ(Alle().size(), foer);
}

TEST_F(SletImportTest, OnlyTheRecordedLinesOfEmployeesWithACurrentRowGo)
{
    const int importId = Importer({{kCpr, 100}, {kCpr2, 200}});
    // Another copy of the program adds a line while the register's range, as the highest
    // id at the end of a run, takes it in.
    CLoenDatabase anden;
    anden.Open(m_db.GetName(), false, "");
    ASSERT_TRUE(CTillaegFradragTabel(&anden).WriteRow(Linje("Andens linje", 55), true));
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // One id more is enough, as one line was added after the run.
        anden.GetDatabase().Execute("update GemImport set slutid = slutid + 1 where id = ?",
                                    {importId});
    }
    anden.CloseAll();
    // An employee whose current row is gone keeps the line.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("delete from Medarbejdere where cpr_nr = ?", {kCpr2});
    }

    // Of the two imported lines only kCpr's 100 goes; kCpr2 has no current row.
    EXPECT_EQ(Tilbagefoer(Answer::Yes), 1);
    const auto linjer = Linjer(kCpr, m_jan);
    // What remains for kCpr is the fixture's fixed line and the other copy's line, in that order.
    ASSERT_EQ(linjer.size(), 2u);
    EXPECT_EQ(linjer[1].text, "Andens linje");
    EXPECT_EQ(Linjer(kCpr2, m_jan).size(), 1u);
}

} // namespace
