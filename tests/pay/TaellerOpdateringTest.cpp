/*
 * Runs taeller::Opdater on counter tables kept in memory and checks the rows it leaves behind.
 * Tabeller answers for the definitions, the attachments and the value rows. The fixture starts
 * with one counter summed from pay lines and its January row with a total of 100, and the helper
 * Opdater makes one line per number of hours and updates the period ending on m_feb. The tables
 * live through the whole test, so a second run meets the rows of the first, and the tests change
 * definitions, attachments or rows between runs.
 */
#include "pay/TaellerOpdatering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using platform::CDateTime;

namespace
{

/// The counter tables in memory, answering as the database tables do.
struct Tabeller
{
    struct Definition
    {
        int id = 0;
        std::string navn;
        int type = 0;
        int tfkode = 1, beting = 0;
        std::string txt;
        int felt = 0;
        bool plus = true;
        std::string udpertxt;
    };
    struct Vaerdi
    {
        int id = -1, refid = 0;
        std::string se_nr, cpr_nr;
        CDateTime slut;
        double periode = 0, opned = 0, ialt = 0;
        std::string kommentar, txt;
    };

    bool ReadDefinitions(const std::string&, std::vector<Definition>& list)
    {
        list = definitioner;
        return true;
    }
    // A counter without an entry is not attached, and a zero date means attached without an end.
    // Otherwise the end must not lie before the date asked about: 15-02-2024 fails for a period
    // ending 29-02-2024.
    bool IsAttachedAt(int id, const std::string&, const std::string&, const CDateTime& date)
    {
        const auto it = tilknyttet.find(id);
        return it != tilknyttet.end() &&
               (it->second.GetOleDate() == 0.0 || it->second >= date);
    }
    // The result tells which row value holds: 0 for the period's own row, 1 for the latest earlier
    // row, 2 for a blank one that carries just the date. In case 1 the id and amounts are those of
    // the earlier period.
    int FindValueForPeriod(int id, const std::string&, const std::string&, const CDateTime& date,
                           Vaerdi& value)
    {
        const Vaerdi* tidligere = nullptr;
        for (const Vaerdi& v : raekker)
        {
            if (v.refid != id)
                continue;
            if (v.slut == date)
            {
                value = v;
                return 0;
            }
            // The rows lie in no set order, so the search goes on and keeps the latest end date
            // before the one asked for.
            if (v.slut < date && (tidligere == nullptr || tidligere->slut < v.slut))
                tidligere = &v;
        }
        if (tidligere != nullptr)
        {
            value = *tidligere;
            return 1;
        }
        value = Vaerdi();
        value.slut = date;
        return 2;
    }
    bool WriteRow(const Vaerdi& value, bool add)
    {
        if (add)
        {
            raekker.push_back(value);
            // The new row gets an id of its own whatever value carries, so a copy of January's row
            // with id 7 does not end up sharing that id.
            raekker.back().id = naesteId++;
            return true;
        }
        for (Vaerdi& v : raekker)
            if (v.id == value.id)
                v = value;
        return true;
    }
    bool DeleteRow(int id)
    {
        std::erase_if(raekker, [id](const Vaerdi& v) { return v.id == id; });
        return true;
    }
    const Vaerdi* Find(int refid, const CDateTime& slut) const
    {
        // The pointer goes into raekker and holds only until rows are added or removed, which is
        // why the tests look the row up again after each update.
        for (const Vaerdi& v : raekker)
            if (v.refid == refid && v.slut == slut)
                return &v;
        return nullptr;
    }

    std::vector<Definition> definitioner;
    std::map<int, CDateTime> tilknyttet;
    std::vector<Vaerdi> raekker;
    // Counting from 100 keeps clear of the ids 7 and 8 that the tests give out by hand.
    int naesteId = 100;
};

class TaellerOpdateringTest : public ::testing::Test
{
protected:
    TaellerOpdateringTest()
    {
        m_m.se_nr = "11111111";
        m_m.cpr_nr = "0101801235";
        m_m.slutdato = m_feb;
        // Saturday hours summed from the lines, subtracted from the running total.
        Tabeller::Definition loerdag;
        loerdag.id = 1;
        loerdag.navn = "Lørdagstimer";
        loerdag.type = taeller::kLinjer;
        loerdag.txt = "lørdag";
        loerdag.plus = false;
        loerdag.udpertxt = "Lørdagstimer i perioden";
        m_t.definitioner.push_back(loerdag);
        m_t.tilknyttet[1] = CDateTime();
        Tabeller::Vaerdi jan;
        jan.id = 7;
        jan.refid = 1;
        jan.slut = CDateTime(2024, 1, 31);
        jan.ialt = 100;
        m_t.raekker.push_back(jan);
    }

    void Opdater(const std::vector<double>& timer)
    {
        std::vector<CTillaegFradragData> linjer;
        for (double antal : timer)
        {
            CTillaegFradragData linje;
            linje.kode = 1;
            linje.text = "Lørdagstillæg";
            linje.antal = antal;
            linjer.push_back(linje);
        }
        // The list is passed by address even when it is empty; a null pointer is a case of its
        // own, tested below.
        taeller::Opdater(m_t, m_m, &linjer);
    }

    // The reference returned is good only until the next definition is added, as the vector may
    // then move.
    Tabeller::Definition& Formel(int id, const std::string& formel)
    {
        Tabeller::Definition d;
        d.id = id;
        d.navn = "formel" + std::to_string(id);
        d.type = taeller::kFormel;
        d.txt = formel;
        m_t.definitioner.push_back(d);
        m_t.tilknyttet[id] = CDateTime();
        return m_t.definitioner.back();
    }

    const CDateTime m_feb{2024, 2, 29};
    CMedarbejderData m_m;
    Tabeller m_t;
};

TEST_F(TaellerOpdateringTest, NewRowThenUpdateOfTheRunningTotal)
{
    Opdater({5, 2.5});
    const Tabeller::Vaerdi* v = m_t.Find(1, m_feb);
    ASSERT_NE(v, nullptr);
    // The period is 5 + 2.5 = 7.5, and since the counter subtracts, the total is 100 - 7.5 = 92.5.
    EXPECT_DOUBLE_EQ(v->periode, 7.5);
    EXPECT_DOUBLE_EQ(v->ialt, 92.5);
    EXPECT_EQ(v->txt, "Lørdagstimer i perioden");

    Opdater({9});
    v = m_t.Find(1, m_feb);
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(v->periode, 9);
    // 100 - 9 = 91: the second run replaces the 7.5 of the first, where subtracting once more
    // would give 83.5.
    EXPECT_DOUBLE_EQ(v->ialt, 91);
    EXPECT_EQ(m_t.raekker.size(), 2u);
}

TEST_F(TaellerOpdateringTest, NoPeriodEndChangesNothing)
{
    m_m.slutdato = CDateTime();
    Opdater({5});
    EXPECT_EQ(m_t.raekker.size(), 1u);
}

TEST_F(TaellerOpdateringTest, DetachedOrEmptyCounterLosesItsRow)
{
    Opdater({5});
    ASSERT_NE(m_t.Find(1, m_feb), nullptr);
    // The attachment now ends before the period does, so the update takes away the row it made a
    // moment ago.
    m_t.tilknyttet[1] = CDateTime(2024, 2, 15);
    Opdater({5});
    EXPECT_EQ(m_t.Find(1, m_feb), nullptr);

    m_t.tilknyttet[1] = CDateTime();
    Opdater({5});
    Opdater({});
    EXPECT_EQ(m_t.Find(1, m_feb), nullptr);
    // Lines that cannot be read count as none.
    Opdater({5});
    taeller::Opdater(m_t, m_m, nullptr);
    EXPECT_EQ(m_t.Find(1, m_feb), nullptr);
}

TEST_F(TaellerOpdateringTest, AdjustedRowFollowsItsLinesDownToZero)
{
    Opdater({5});
    // The row just added is last in the list. An adjustment other than 0 keeps it alive when its
    // lines are gone; the total returns to January's 100, and the 2 is not added to it.
    m_t.raekker.back().opned = 2;
    Opdater({});
    const Tabeller::Vaerdi* v = m_t.Find(1, m_feb);
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(v->periode, 0);
    EXPECT_DOUBLE_EQ(v->ialt, 100);
}

TEST_F(TaellerOpdateringTest, FormulasSeeTheOtherCounters)
{
    Formel(2, "[lørdagstimer]*0,25");
    Formel(3, "[formel2]+1");
    Opdater({});
    // No Saturday row this period: the formula counts it as 0, and a formula naming a
    // formula gives 0.
    EXPECT_EQ(m_t.Find(2, m_feb), nullptr);
    EXPECT_EQ(m_t.Find(3, m_feb), nullptr);

    // With 8 hours the first formula gives 8 * 0.25 = 2. The names match without regard to case
    // and the formula takes a decimal comma. The second formula would be 3 if it could read the
    // first, but no row comes of it.
    m_t.definitioner[0].plus = true;
    Opdater({8});
    const Tabeller::Vaerdi* v = m_t.Find(2, m_feb);
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(v->periode, 2);
    EXPECT_EQ(m_t.Find(3, m_feb), nullptr);
}

TEST_F(TaellerOpdateringTest, ManualCounterKeepsItsAdjustmentAndFeedsFormulas)
{
    Tabeller::Definition manuel;
    manuel.id = 4;
    manuel.navn = "Kilometer";
    manuel.type = taeller::kManuel;
    m_t.definitioner.push_back(manuel);
    m_t.tilknyttet[4] = CDateTime();
    Tabeller::Vaerdi v;
    v.id = 8;
    v.refid = 4;
    v.slut = m_feb;
    // The row has an adjustment of 40 and no period amount. The formula gives 40 / 2 = 20, so it
    // reads the adjustment and not the total of 140, which would give 70.
    v.opned = 40;
    v.ialt = 140;
    m_t.raekker.push_back(v);
    Formel(5, "[kilometer]/2");
    Opdater({});
    const Tabeller::Vaerdi* km = m_t.Find(4, m_feb);
    ASSERT_NE(km, nullptr);
    EXPECT_DOUBLE_EQ(km->ialt, 140);
    const Tabeller::Vaerdi* halv = m_t.Find(5, m_feb);
    ASSERT_NE(halv, nullptr);
    EXPECT_DOUBLE_EQ(halv->periode, 20);
}

} // namespace
