/*
 * Tests the history of texts used on earlier lines, which is kept as one list for each kode and
 * can be read by text or by latest use. Reload reads the whole history, while Refresh on a loaded
 * list only adds texts it does not have yet. The lists are checked against rows written through
 * the table.
 */
#include "data/MedarbejdereTestSupport.h"

#include "employees/CTFTekstListe.h"
#include "employees/CTillaegFradragTabel.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{
class TFTekstListeTest : public testsupport::DatabaseTest
{
protected:
    void Add(int kode, const std::string& text, const CDateTime& slut)
    {
        CTillaegFradragData line;
        line.InitForPeriod(kSeA, kCpr, slut, slut, false, false, false, false, false);
        line.kode = kode;
        line.text = text;
        ASSERT_TRUE(m_tabel.WriteRow(line, true));
    }

    static std::vector<std::string> Texts(const std::vector<CTFTekst>& list)
    {
        std::vector<std::string> texts;
        for (const CTFTekst& t : list)
            texts.push_back(t.text);
        return texts;
    }

    CTillaegFradragTabel m_tabel{&m_db};
};
} // namespace

TEST_F(TFTekstListeTest, LoadOrdersByTextAndByLatestUseAndRefreshAddsOnlyNewTexts)
{
    Add(1, "Overtid", CDateTime(2024, 1, 31));
    Add(1, "Bonus", CDateTime(2024, 2, 29));
    // "Overtid" is used twice but listed once, with its later date, which puts it ahead of "Bonus"
    // by date. "Kantine" has another kode and stays out.
    Add(1, "Overtid", CDateTime(2024, 3, 31));
    Add(2, "Kantine", CDateTime(2024, 1, 31));

    CTFTekstHistorik historik(&m_db);
    historik.Reload(1);
    CTFTekstListe& liste = historik.Get(1);
    EXPECT_TRUE(liste.IsLoaded());
    EXPECT_EQ(Texts(liste.GetByText()), (std::vector<std::string>{"Bonus", "Overtid"}));
    EXPECT_EQ(Texts(liste.GetByDate()), (std::vector<std::string>{"Overtid", "Bonus"}));
    EXPECT_TRUE(liste.GetByDate()[0].dato == CDateTime(2024, 3, 31));

    // Differs from "Overtid" only in case, so it counts as known: no new entry is made.
    Add(1, "overtid", CDateTime(2024, 5, 31));
    Add(1, "Ærtesuppe", CDateTime(2024, 2, 15));
    Add(1, "Akkord", CDateTime(2024, 4, 30));
    liste.Refresh(1);
    // Æ sorts after the plain letters, as in the Danish alphabet.
    EXPECT_EQ(Texts(liste.GetByText()),
              (std::vector<std::string>{"Akkord", "Bonus", "Overtid", "Ærtesuppe"}));
    EXPECT_EQ(Texts(liste.GetByDate()),
              (std::vector<std::string>{"Akkord", "Overtid", "Bonus", "Ærtesuppe"}));
    // Refresh leaves the date of a known text alone, so it is still March and not the 31 May just
    // added.
    EXPECT_TRUE(liste.GetByDate()[1].dato == CDateTime(2024, 3, 31));

    // nothing new: a second refresh changes nothing
    liste.Refresh(1);
    EXPECT_EQ(liste.GetByText().size(), 4u);
}
