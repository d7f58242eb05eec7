/*
 * Tests the editing of one employee's lines for one period, together with the rules around it:
 * merging with another workstation's change, which flag boxes a kind shows, and finding earlier
 * lines to reuse. A CTFLinjeListe loads its lines when it is built, takes inserts, edits and
 * removals in memory, and touches the table only when it is saved. The fixture therefore reads the
 * table back through Stored, past the list, to see what was really written. The tests of merging
 * and page rules need no database and run without the fixture.
 */
#include "data/MedarbejdereTestSupport.h"

#include "employees/CGenbrugTF.h"
#include "employees/CTFLinjeListe.h"
#include "employees/CTFSideRegler.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/TFLinjeFletning.h"

#include "data/CMedarbejderData.h"

#include "platform/db/Aendring.h"
#include "platform/db/StepFailure.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

class TFLinjeListeTest : public testsupport::DatabaseTest
{
protected:
    TFLinjeListeTest()
    {
        m_record.se_nr = kSeA;
        m_record.cpr_nr = kCpr;
        m_record.startdato = CDateTime(2024, 3, 1);
        m_record.slutdato = CDateTime(2024, 3, 31);
    }

    // Builds a line for the fixture's period with total worked out from quantity and rate, so the
    // defaults give 1 × 100 = 100. Nothing is stored until a test writes it or puts it in a list
    // that is saved.
    CTillaegFradragData Line(int kode, const std::string& text, double antal = 1,
                             double sats = 100)
    {
        CTillaegFradragData line;
        line.InitForPeriod(kSeA, kCpr, m_record.startdato, m_record.slutdato, false, false,
                           false, false, false);
        line.kode = kode;
        line.text = text;
        line.antal = antal;
        line.sats = sats;
        line.total = antal * sats;
        return line;
    }

    // Reads with a table object of its own, so the result is what the database holds and not what
    // a list under test remembers.
    std::vector<CTillaegFradragData> Stored()
    {
        std::vector<CTillaegFradragData> lines;
        EXPECT_TRUE(CTillaegFradragTabel(&m_db).ReadPeriod(kCpr, kSeA, m_record.slutdato, lines));
        return lines;
    }

    CMedarbejderData m_record;
};

TEST_F(TFLinjeListeTest, LinesThatCouldNotAllBeReadAreShownButNotSaved)
{
    CTillaegFradragTabel tabel(&m_db);
    ASSERT_TRUE(tabel.WriteRow(Line(1, "a"), true));
    ASSERT_TRUE(tabel.WriteRow(Line(1, "b"), true));
    m_messages.Expect("Tabellen Tillaeg_fradrag kunne ikke læses. Disken med databasen meldte en fejl.");
    // The list has to be built while the failure is planned but used after it has ended, hence a
    // pointer declared outside the block.
    std::unique_ptr<CTFLinjeListe> liste;
    {
        platform::db::CPlannedStepFailure fejl({"Tillaeg_fradrag", kCpr, SQLITE_IOERR, 2});
        liste = std::make_unique<CTFLinjeListe>(&m_db, m_record);
    }
    EXPECT_TRUE(m_messages.AllShown());
    ASSERT_LT(liste->GetCount(), 2);
    // Deleting every line shown would leave the unread one, and a new line comes on top.
    for (int i = liste->GetCount() - 1; i >= 0; --i)
        liste->RemoveAt(i);
    liste->InsertAt(0, Line(2, "c"));
    // Starts as true so that the false expected below can only come from Write itself.
    bool written = true;
    EXPECT_FALSE(liste->Write(written));
    EXPECT_FALSE(written);
    m_messages.Expect("Tillæg og fradrag kunne ikke gemmes. Intet er gemt");
    EXPECT_FALSE(liste->Save());
    // Both rows are still there and "c" is not: a list that knows only part of the period must
    // neither delete nor add.
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].text, "a");
}

TEST_F(TFLinjeListeTest, NewLinesGetTemporaryIdsBelowEveryIdAndVanishWhenRemoved)
{
    CTillaegFradragTabel tabel(&m_db);
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(tabel.WriteRow(Line(1, "x" + std::to_string(i)), true));
    // Sixteen rows go and only id 17 stays, so the 1 returned is a sign of success and not the
    // number of rows deleted.
    ASSERT_EQ(tabel.ExecuteSql(tabel.TableSql("delete from %s where id < 17"), {}), 1);

    CTFLinjeListe liste(&m_db, m_record);
    ASSERT_EQ(liste.GetCount(), 1);
    EXPECT_EQ(liste.GetAt(0).id, 17);
    liste.InsertAt(0, Line(1, "a"));
    // Position 5 lies past the end of a list of two, so the line is appended and becomes index 2.
    liste.InsertAt(5, Line(2, "b"));
    // Temporary ids count down from -2. They cannot meet a stored id, which is positive, nor the
    // -1 that the lookups in these tests return for no line.
    EXPECT_EQ(liste.GetAt(0).id, -2);
    EXPECT_EQ(liste.GetAt(2).id, -3);
    EXPECT_TRUE(liste.HasChanges());
    // The later index goes first; removing index 0 first would shift the other new line down to 1.
    // Taking out lines that were never stored leaves nothing to delete, so the list counts as
    // unchanged.
    liste.RemoveAt(2);
    liste.RemoveAt(0);
    EXPECT_FALSE(liste.HasChanges());
    // Save also returns false when there is nothing to write, so false alone does not mean that an
    // error occurred.
    EXPECT_FALSE(liste.Save());
}

TEST_F(TFLinjeListeTest, SetAtDerivesKunTotalAndAChangedFastFlagAloneIsSaved)
{
    CTillaegFradragTabel tabel(&m_db);
    ASSERT_TRUE(tabel.WriteRow(Line(1, "Løn"), true));
    ASSERT_TRUE(tabel.WriteRow(Line(4, "Kantine"), true));
    CTFLinjeListe liste(&m_db, m_record);
    CTillaegFradragData line = liste.GetAt(0);
    // 0 × 0.005 gives 0 and not 50, so the amount stands on its own. SetAt must work that out and
    // overrule the false given in bKunTotal.
    line.antal = 0;
    line.sats = 0.005;
    line.total = 50;
    line.bKunTotal = false;
    // The id of the line passed in is ignored: the list keeps its own, or the edit would be saved
    // to a wrong row.
    line.id = 999;
    liste.SetAt(0, line);
    EXPECT_TRUE(liste.GetAt(0).bKunTotal);
    EXPECT_NE(liste.GetAt(0).id, 999);

    // The edits above were never saved, so a new list starts again from the stored rows and only
    // bFast differs when it is saved.
    CTFLinjeListe fast(&m_db, m_record);
    line = fast.GetAt(1);
    line.bFast = true;
    fast.SetAt(1, line);
    EXPECT_TRUE(fast.HasChanges());
    EXPECT_TRUE(fast.Save());
    EXPECT_TRUE(Stored()[1].bFast);
    // Edited back to its stored content, a line is not written.
    line = fast.GetAt(0);
    line.text = "Andet";
    fast.SetAt(0, line);
    line.text = "Løn";
    fast.SetAt(0, line);
    EXPECT_FALSE(fast.HasChanges());
}

TEST_F(TFLinjeListeTest, SaveWritesNewChangedAndDeletedLinesAndReloadsTheirIds)
{
    CTillaegFradragTabel tabel(&m_db);
    ASSERT_TRUE(tabel.WriteRow(Line(1, "Gammel"), true));
    ASSERT_TRUE(tabel.WriteRow(Line(3, "Bliver"), true));
    CTFLinjeListe liste(&m_db, m_record);
    // The line disappears from the count and from GetLines at once, but its row is deleted first
    // when the list is saved.
    liste.RemoveAt(0);
    EXPECT_EQ(liste.GetCount(), 1);
    EXPECT_EQ(liste.GetLines().size(), 1u);
    liste.InsertAt(0, Line(2, "Ny"));
    ASSERT_TRUE(liste.Save());
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].text, "Ny");
    // The temporary negative id has been replaced by that of the stored row; a later edit then
    // updates this row instead of adding another.
    EXPECT_GT(liste.GetAt(0).id, 0);
    EXPECT_FALSE(liste.HasChanges());

    // A period without dates keeps its lines through 1 January 1950.
    CMedarbejderData aaben = m_record;
    aaben.startdato = aaben.slutdato = CDateTime(0.0);
    CTFLinjeListe open(&m_db, aaben);
    // Line fills in the dates of March, so both are cleared to match the open period.
    CTillaegFradragData line = Line(1, "Åben");
    line.startdato = line.slutdato = CDateTime(0.0);
    open.InsertAt(0, line);
    ASSERT_TRUE(open.Save());
    ASSERT_EQ(open.GetCount(), 1);
    // In memory the open end date is 0.0, while the row holds 1 January 1950. The conversion goes
    // both ways, which is why the list and the table are checked separately.
    EXPECT_EQ(open.GetAt(0).slutdato.GetOleDate(), 0.0);
    EXPECT_EQ(testsupport::CountRows(m_db, "Tillaeg_fradrag", "slutdato = #01-01-1950#"), 1);
}

TEST_F(TFLinjeListeTest, AFailedSaveWritesNothingAndASecondSaveNoDuplicates)
{
    CTillaegFradragTabel tabel(&m_db);
    ASSERT_TRUE(tabel.WriteRow(Line(1, "Slettes"), true));
    CTFLinjeListe liste(&m_db, m_record);
    liste.InsertAt(0, Line(1, "Ny"));
    // The insert at 0 has pushed the stored line to index 1. The save now has one row to insert
    // and one to delete.
    liste.RemoveAt(1);
    // Only the delete fails, so a save that did not undo its insert would leave both "Slettes" and
    // "Ny" in the table.
    testsupport::FailOn(m_db, "Tillaeg_fradrag", "DELETE");
    m_messages.Expect("");
    m_messages.Expect("kunne ikke gemmes");
    EXPECT_FALSE(liste.Save());
    EXPECT_EQ(Stored().size(), 1u);
    // The changes must survive the failed save, or the second one below would have nothing to
    // write.
    EXPECT_TRUE(liste.HasChanges());

    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // The trigger name is made up of the table and the operation passed to FailOn above, so
        // the two must be kept in step.
        ASSERT_EQ(sqlite3_exec(m_db.GetDatabase().Handle(),
                               "DROP TRIGGER fail_Tillaeg_fradrag_DELETE", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
    }
    EXPECT_TRUE(liste.Save());
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].text, "Ny");
}

TEST_F(TFLinjeListeTest, SumsLeaveTheExcludedLineOut)
{
    CTFLinjeListe liste(&m_db, m_record);
    CTillaegFradragData a = Line(1, "Lørdagstimer", 8, 125);
    a.bATP = true;
    liste.InsertAt(0, a);
    liste.InsertAt(1, Line(1, "Lørdag ekstra", 2, 10));
    CTaellevaerkData taeller;
    taeller.type = 1;
    taeller.tfkode = 1;
    taeller.beting = 0;
    taeller.felt = 0;
    taeller.txt = "lørdag";
    // No line has id 0, so nothing is left out and 8 + 2 = 10. The first line inserted has the
    // temporary id -2; leaving it out gives 2. Both texts match "lørdag" although they are written
    // with a capital.
    EXPECT_EQ(liste.SumTaellerVaerdi(taeller, 0), 10);
    EXPECT_EQ(liste.SumTaellerVaerdi(taeller, -2), 2);
    // Only the line with bATP counts, so its 8 hours are the whole sum and leaving it out gives 0.
    EXPECT_EQ(liste.SumAtpTimer(0), 8);
    EXPECT_EQ(liste.SumAtpTimer(-2), 0);
}

// A refused line names the amount as the user typed it: the amount the typed quantity and
// rate give, not the one read with the line (the screens compute it only when the user
// leaves the field); an amount alone is quoted as it stands.
TEST(TFLinjeFletning, ARefusalQuotesTheAmountTheTypedLineGives)
{
    // The merge takes three versions of a line: laest as it was read, rettet as the user left it,
    // and nu as it is stored now. The list of names tells which columns the other workstation
    // changed.
    CTillaegFradragData laest;
    laest.kode = 1;
    laest.text = "Overtid";
    laest.antal = 6;
    laest.sats = 150;
    laest.total = 900;
    CTillaegFradragData rettet = laest;
    // total stays at 900 on purpose: the refusal must quote 7 × 150 = 1.050, worked out from what
    // was typed.
    rettet.antal = 7;
    CTillaegFradragData nu = laest;
    nu.antal = 8;
    nu.total = 1200;
    const std::vector<std::string> andre = {"antal", "total"};
    for (const auto skaerm : {tflinjefletning::Skaerm::Ark, tflinjefletning::Skaerm::Side})
    {
        const tflinjefletning::Resultat r = tflinjefletning::Flet(skaerm, laest, rettet, nu, andre);
        // The other side changed both antal and total, but quantity, rate and amount are told as
        // one conflict, not as one for each column.
        ASSERT_EQ(r.modstrider.size(), 1u);
        EXPECT_EQ(r.modstrider.front().skrevet, "7,00 × 150,00 = 1.050,00");
        EXPECT_EQ(r.modstrider.front().gemt, "8,00 × 150,00 = 1.200,00");
    }
    // Another workstation's change of the text alone leaves the typed amount to be stored.
    const std::vector<std::string> tekst = {"text"};
    // Starts over from the line as read, since nu still carries the quantity 8. With only the text
    // changed elsewhere, the typed 7 and the other "Bonus" can both be kept.
    nu = laest;
    nu.text = "Bonus";
    const tflinjefletning::Resultat r =
        tflinjefletning::Flet(tflinjefletning::Skaerm::Side, laest, rettet, nu, tekst);
    EXPECT_TRUE(r.modstrider.empty());
    EXPECT_EQ(r.raekke.antal, 7);
    EXPECT_EQ(r.raekke.text, "Bonus");
}

TEST(TFSideRegler, FlagBoxesFollowTheKind)
{
    struct Case
    {
        int kode;
        bool am;
        bool feriebe;
        std::vector<TFFlag> vist;
    };
    using F = TFFlag;
    // am decides on Ambi for kind 1 only, and feriebe on Ferieberettiget for kinds 1 and 2. Kinds
    // 3 and 4 show no boxes even with both set.
    const Case cases[] = {
        {1, true, true, {F::Pens, F::Ambi, F::SH, F::Ferie, F::Fritvalg, F::Sygedagp, F::ATP,
                         F::Ferieberettiget}},
        {1, false, false, {F::Pens, F::SH, F::Ferie, F::Fritvalg, F::Sygedagp, F::ATP}},
        {2, true, true, {F::SH, F::Ferie, F::Fritvalg, F::Ferieberettiget}},
        {2, true, false, {F::SH, F::Ferie, F::Fritvalg}},
        {3, true, true, {}},
        {4, true, true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kode);
        TFStandard standard;
        standard.am = c.am;
        standard.ferieberettiget = c.feriebe;
        const TFFlagVisning v = CTFSideRegler::FlagVisning(c.kode, standard, false, false, true);
        // The index is cast to a TFFlag, so the flags must be numbered from 0 in the order of the
        // two arrays.
        for (std::size_t f = 0; f < TFFlagVisning::kAntal; ++f)
        {
            const bool want = std::find(c.vist.begin(), c.vist.end(), static_cast<F>(f)) !=
                              c.vist.end();
            EXPECT_EQ(v.vist[f], want) << f;
            EXPECT_EQ(v.aktiv[f], want) << f;
        }
        EXPECT_EQ(v.overskrift, c.kode <= 2);
    }
    TFStandard am;
    am.am = true;
    // Each of these three calls turns one of the last three arguments away from the false, false,
    // true of the table above: the first disables Ambi, the second hides ATP, the third disables
    // Pens.
    EXPECT_FALSE(CTFSideRegler::FlagVisning(1, am, true, false, true).Aktiv(F::Ambi));
    EXPECT_FALSE(CTFSideRegler::FlagVisning(1, am, false, true, true).Vist(F::ATP));
    EXPECT_FALSE(CTFSideRegler::FlagVisning(1, am, false, false, false).Aktiv(F::Pens));
    EXPECT_EQ(CTFSideRegler::FlagVisning(2, am, false, false, true).overskriftTekst,
              "Beløbet nedskriver:");
}

TEST(TFSideRegler, InsertPositionFollowsTheLastEntryOfTheKind)
{
    const std::vector<std::string> entries = {"Tillæg før skat:\ta", "Fradrag før skat:\tb",
                                              "Fradrag før skat\tc", "Tillæg efter skat:\td"};
    // The last entry of kind 1 is at index 0, which gives 1; the last of kind 2 is at index 2,
    // which gives 3. That entry has no colon after its label and must be recognised all the same.
    EXPECT_EQ(CTFSideRegler::InsertPosition(entries, 1), 1);
    EXPECT_EQ(CTFSideRegler::InsertPosition(entries, 2), 3);
    EXPECT_EQ(CTFSideRegler::InsertPosition(entries, 4), 4);
    EXPECT_EQ(CTFSideRegler::InsertPosition({}, 3), 0);
    EXPECT_EQ(CTFSideRegler::InsertPosition({"Fradrag efter skat:\tx"}, 1), 0);
}

TEST(TFSideRegler, HolidayEntitlementOnlyIn2019To2020OrWithoutEndDate)
{
    CMedarbejderData m;
    m.afloen_form = 0;
    // The end date decides: September 2019 is the first month in the table that gives entitlement
    // and August 2020 the last. An open period has it too.
    const struct
    {
        CDateTime slut;
        bool want;
    } cases[] = {{CDateTime(0.0), true},          {CDateTime(2019, 8, 31), false},
                 {CDateTime(2019, 9, 30), true},  {CDateTime(2020, 8, 31), true},
                 {CDateTime(2020, 9, 30), false}};
    for (const auto& c : cases)
    {
        m.slutdato = c.slut;
        EXPECT_EQ(CTFSideRegler::Standard(m).ferieberettiget, c.want) << c.slut.Format("%d-%m-%Y");
    }
    m.slutdato = CDateTime(0.0);
    // The open end date gave true above, so the false here comes from afloen_form alone.
    m.afloen_form = 1;
    EXPECT_FALSE(CTFSideRegler::Standard(m).ferieberettiget);
}

// Takes over the employee record and the Line builder, but lets its tests run under a suite name
// of their own.
class GenbrugTFTest : public TFLinjeListeTest
{
};

TEST_F(GenbrugTFTest, FilterAndCutOff)
{
    EXPECT_EQ(genbrugtf::FilterIndex(5), 5);
    // Index and number of months are not the same thing: 5 months is entry 5, but 18 months is
    // entry 13. A number the filter does not offer gives -1.
    EXPECT_EQ(genbrugtf::FilterIndex(18), 13);
    EXPECT_EQ(genbrugtf::FilterIndex(30), -1);
    EXPECT_EQ(genbrugtf::FilterTekster()[5], "Medtag kun tillæg/fradrag fra de sidste 5 måneder");
    // Going one month back from the 31st ends on the last day of February, the 28th or in a leap
    // year the 29th, and does not run over into March.
    EXPECT_EQ(genbrugtf::Graense(CDateTime(2023, 3, 31), 1).Format("%d-%m-%Y"), "28-02-2023");
    EXPECT_EQ(genbrugtf::Graense(CDateTime(2024, 3, 31), 1).Format("%d-%m-%Y"), "29-02-2024");
    const std::vector<CTFTekst> tekster = {{"Ny", CDateTime(2024, 3, 1)},
                                           {"Aaben", CDateTime(1950, 1, 1)}};
    // 0 months means no limit, so the text dated 1950 is included. With 36 months the limit is in
    // March 2021 and that text drops out.
    EXPECT_EQ(genbrugtf::Entries(tekster, 0, CDateTime(2024, 3, 31)).size(), 2u);
    const auto entries = genbrugtf::Entries(tekster, 36, CDateTime(2024, 3, 31));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "01-03-2024   Ny");
    // EntryTekst takes the text back out of the displayed entry, so it depends on the date and
    // three spaces that Entries puts in front.
    EXPECT_EQ(genbrugtf::EntryTekst(entries[0]), "Ny");
}

TEST_F(GenbrugTFTest, TheEmployeesOwnLatestLineWinsAndQuotesAreFound)
{
    CTillaegFradragTabel tabel(&m_db);
    CTillaegFradragData own = Line(1, "Tillæg \"special\"");
    const int ownId = tabel.InsertRow(own);
    ASSERT_GT(ownId, 0);
    CTillaegFradragData other = own;
    other.cpr_nr = "0202802222";
    other.slutdato = CDateTime(2024, 5, 31);
    ASSERT_EQ(tabel.InsertRow(other), ownId + 1);
    // The employee's own line from March wins over the other employee's later one from May.
    // Someone without lines gets the May line, and so does a company number that has none. The
    // kind must always match.
    EXPECT_EQ(genbrugtf::FindLine(tabel, 1, own.text, kSeA, kCpr), ownId);
    EXPECT_EQ(genbrugtf::FindLine(tabel, 1, own.text, kSeA, "0303803333"), ownId + 1);
    EXPECT_EQ(genbrugtf::FindLine(tabel, 1, own.text, "99999999", "0303803333"), ownId + 1);
    EXPECT_EQ(genbrugtf::FindLine(tabel, 2, own.text, kSeA, kCpr), -1);
}

TEST_F(GenbrugTFTest, PredefinedLinesByKeyAndStaffGroupAndTheInsertedId)
{
    CTfStockTabel stock(&m_db);
    CTfStockData line;
    line.se_nr = kSeA;
    line.key = "wk";
    line.persgrp = -1;
    line.text = "Ingen gruppe";
    const int first = stock.Insert(line);
    ASSERT_GT(first, 0);
    line.persgrp = 3;
    line.text = "Gruppe 3";
    const int second = stock.Insert(line);
    EXPECT_EQ(second, first + 1);
    CTfStockData found;
    // Both lines have the same key, so -1 must find the line without a group and not just the
    // first with that key.
    ASSERT_TRUE(stock.ReadByKey("wk", -1, kSeA, found));
    EXPECT_EQ(found.text, "Ingen gruppe");
    ASSERT_TRUE(stock.ReadByKey("wk", 3, kSeA, found));
    EXPECT_EQ(found.id, second);
    // A key longer than its column is refused, and told once by the table.
    line.key = std::string(21, 'k');
    m_messages.Expect("Tabellen TF_Stock kunne ikke skrives.");
    EXPECT_EQ(stock.Insert(line), -1);
}

} // namespace
