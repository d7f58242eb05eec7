/*
 * Runs the tables for a user's own printouts and for the fields of each against a database file. A
 * printout is stored first, because its fields carry its id, and Add hands that id back. The tests
 * cover storing, renaming and deleting, and what a deletion answers when another connection has
 * changed the fields in between. Messages are announced with Expect before the call that shows
 * them, and AllShown afterwards tells whether they came.
 */
#include "print/CEgenUdskriftTabel.h"

#include "data/MedarbejdereTestSupport.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

namespace
{

using testsupport::CountRows;

class EgenUdskriftTabelTest : public testsupport::DatabaseTest
{
protected:
    CEgenUdskriftTabel m_udskrifter{&m_db};
    CEgenUdskriftFelterTabel m_felter{&m_db};

    // Save answers only whether it succeeded, so the id is found as that of the newest row with
    // the name, which is right even when an older printout has the same one. EXPECT is used
    // because ASSERT needs a function returning void.
    std::int32_t Add(const std::string& navn)
    {
        EXPECT_TRUE(m_udskrifter.Save({0, navn}, true));
        CEgenUdskriftData row;
        EXPECT_TRUE(m_udskrifter.ReadNewestByName(navn, row));
        return row.id;
    }
};

TEST_F(EgenUdskriftTabelTest, SameNameTwiceGivesTwoRowsAndTheNewestIsRead)
{
    const std::int32_t first = Add("Løn \"2024\"");
    const std::int32_t second = Add("Løn \"2024\"");
    EXPECT_GT(second, first);
    EXPECT_EQ(CountRows(m_db, "EgenUdskrift"), 2);

    CEgenUdskriftData row;
    ASSERT_TRUE(m_udskrifter.ReadById(first, row));
    EXPECT_EQ(row.navn, "Løn \"2024\"");
    EXPECT_FALSE(m_udskrifter.ReadNewestByName("Ingen", row));

    const auto all = m_udskrifter.ReadAll();
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[0].id, first);
}

TEST_F(EgenUdskriftTabelTest, RenameWritesOverTheRowAndAMissingIdWritesNothing)
{
    const std::int32_t id = Add("Udskrift 1");
    EXPECT_TRUE(m_udskrifter.Save({id, "Omdøbt"}, false));
    // With false Save writes over an existing row. For an id that is not there it answers false
    // and adds no row, so the count below stays 1.
    EXPECT_FALSE(m_udskrifter.Save({id + 100, "Findes ikke"}, false));

    CEgenUdskriftData row;
    ASSERT_TRUE(m_udskrifter.ReadById(id, row));
    EXPECT_EQ(row.navn, "Omdøbt");
    EXPECT_EQ(CountRows(m_db, "EgenUdskrift"), 1);

    EXPECT_TRUE(m_udskrifter.DeleteById(id));
    EXPECT_EQ(CountRows(m_db, "EgenUdskrift"), 0);
}

TEST_F(EgenUdskriftTabelTest, FieldsAreKeptPerPrintoutAndDeletedByCaptionOrAll)
{
    // The ids 1 and 2 are written out below, so the test stops here if a fresh table numbers its
    // rows otherwise.
    ASSERT_EQ(Add("En"), 1);
    ASSERT_EQ(Add("To"), 2);
    for (const char* felt : {"navn", "sum af A-skat", "CPR-nr"})
    {
        EXPECT_TRUE(m_felter.Save({0, 1, felt}, true));
    }
    EXPECT_TRUE(m_felter.Save({0, 2, "navn"}, true));

    EXPECT_EQ(m_felter.ReadFieldNames(1),
              (std::vector<std::string>{"navn", "sum af A-skat", "CPR-nr"}));
    EXPECT_TRUE(m_felter.DeleteField(1, "sum af A-skat"));
    EXPECT_EQ(m_felter.ReadFieldNames(1), (std::vector<std::string>{"navn", "CPR-nr"}));

    // Printout 7 has no fields; deleting nothing still counts as success.
    EXPECT_TRUE(m_felter.DeleteAllFields(7));
    EXPECT_TRUE(m_felter.DeleteAllFields(1));
    EXPECT_TRUE(m_felter.ReadFieldNames(1).empty());
    EXPECT_EQ(m_felter.ReadFieldNames(2), std::vector<std::string>{"navn"});
}

// A field unticked that is no longer there: gone with its printout is what the user wanted;
// on a printout still there its fields changed since they were shown, which is told.
TEST_F(EgenUdskriftTabelTest, AFieldNoLongerThereIsUntickedOnlyWithItsPrintout)
{
    const std::int32_t id = Add("En");
    for (const char* felt : {"navn", "CPR-nr", "Adresse"})
        EXPECT_TRUE(m_felter.Save({0, id, felt}, true));
    CLoenDatabase anden;
    anden.Open(m_db.GetName(), false, "");
    const auto andenStation = [&](const std::string& felt) {
        const platform::db::CAendring aendring("den anden arbejdsstation", platform::db::kUdenSkaerm);
        EXPECT_TRUE(CEgenUdskriftFelterTabel(&anden).DeleteField(id, felt));
    };
    // Another workstation's change before the screen read the fields is what it shows.
    andenStation("Adresse");
    // This read also settles what m_felter regards as shown: the deletes below are judged against
    // the two fields found here.
    EXPECT_EQ(m_felter.ReadFieldNames(id).size(), 2u);
    // Taken off by another screen of this workstation: what the user wanted, nothing told.
    EXPECT_TRUE(CEgenUdskriftFelterTabel(&m_db).DeleteField(id, "CPR-nr"));
    EXPECT_TRUE(m_felter.DeleteField(id, "CPR-nr"));
    // Taken off by another workstation after the fields were read: told.
    andenStation("navn");
    anden.CloseAll();
    m_messages.Expect("Feltet «navn» er ændret fra en anden arbejdsstation");
    EXPECT_FALSE(m_felter.DeleteField(id, "navn"));
    // No printout has this id, so the missing field is no news to the user and no message comes.
    EXPECT_TRUE(m_felter.DeleteField(id + 1, "navn"));
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(EgenUdskriftTabelTest, APrintoutGoesWithItsFieldsOrNotAtAll)
{
    const std::int32_t id = Add("Min liste");
    const std::int32_t other = Add("Anden");
    EXPECT_TRUE(m_felter.Save({0, id, "navn"}, true));
    EXPECT_TRUE(m_felter.Save({0, other, "navn"}, true));
    {
        // Makes the delete of the fields fail as long as fejl lives. The block ends it, so the
        // second attempt below goes through.
        testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(),
                                       "delete from EgenUdskriftFelter");
        m_messages.Expect("Tabellen EgenUdskriftFelter kunne ikke skrives");
        EXPECT_FALSE(SletEgenUdskrift(m_udskrifter, m_felter, id,
                                      LaesVistEgenUdskrift(&m_db, id)));
    }
    CEgenUdskriftData row;
    // The printout and its field are both still there: a failure in one table leaves neither
    // changed.
    EXPECT_TRUE(m_udskrifter.ReadById(id, row));
    EXPECT_EQ(m_felter.ReadFieldNames(id), std::vector<std::string>{"navn"});

    EXPECT_TRUE(SletEgenUdskrift(m_udskrifter, m_felter, id, LaesVistEgenUdskrift(&m_db, id)));
    EXPECT_EQ(CountRows(m_db, "EgenUdskrift"), 1);
    EXPECT_TRUE(m_felter.ReadFieldNames(id).empty());
    EXPECT_EQ(m_felter.ReadFieldNames(other), std::vector<std::string>{"navn"});
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(EgenUdskriftTabelTest, ANameTooLongForItsColumnIsNotStoredAndThatIsTold)
{
    m_messages.Expect("Tabellen EgenUdskrift kunne ikke skrives.");
    EXPECT_FALSE(m_udskrifter.Save({0, std::string(256, 'x')}, true));
    // The name is refused whole, not cut to fit.
    EXPECT_EQ(CountRows(m_db, "EgenUdskrift"), 0);
}

} // namespace
