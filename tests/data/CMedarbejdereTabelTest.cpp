/*
 * Runs the employee table against a real test database: its layout, saving, the different ways to
 * read, and what is reported when something fails. An employee may have several closed rows but
 * one current row per company, and a unique index holds that rule even between workstations.
 * Closed rows read back as stored, while current rows pass through the salary calculation and the
 * tax card lookup, which fakes replace here so that calls can be counted. Other tests plan engine
 * errors or hold a lock, to show that a failure is told apart from a missing row and leaves the
 * stored data unchanged.
 */
#include "MedarbejdereTestSupport.h"

#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereColumns.h"
#include "data/SkriveFejl.h"

#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"
#include "platform/db/StepFailure.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

using platform::CDateTime;
using testsupport::CFakeLoenBeregning;
using testsupport::CFakeServices;
using testsupport::MakeMedarbejder;

using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::kSeB;

namespace
{
const std::string kSeC = "33333333";

class MedarbejdereTabelTest : public testsupport::DatabaseTest
{
protected:
    // The table must exist before a test adds rows. An EXPECT is used because the ASSERT macros
    // return from the function, which a constructor does not allow.
    MedarbejdereTabelTest() { EXPECT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1); }

    void Add(const CMedarbejderData& record)
    {
        const platform::db::CAendring aendringsnavn("MedarbejdereTabelTest::Add", platform::db::kUdenSkaerm);
        CMedarbejdereTabel tabel(&m_db);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on
        // without the row; the save error is printed to explain later failures.
        ASSERT_TRUE(tabel.Save(record, true)) << tabel.GetSaveError();
    }

    // Conditions are written as stored: a true nyeste is -1 in the table and a false one is 0.
    long Count(const std::string& where, const platform::db::Params& params = {})
    {
        return testsupport::CountRows(m_db, "Medarbejdere", where, params);
    }
};
} // namespace

TEST_F(MedarbejdereTabelTest, CreateTableMakesTheColumnsInOrderAndItsIndexes)
{
    platform::db::CDaoTableDef def(&m_db.GetDatabase());
    def.Open("Medarbejdere");
    ASSERT_EQ(def.GetFieldCount(), 247);
    // Names are compared by position, so a column inserted in the middle of the table, and not in
    // kColumns, fails here from that point on.
    for (int i = 0; i < def.GetFieldCount(); ++i)
        EXPECT_EQ(def.GetFieldInfo(i).name, medarbejdere::kColumns[i].field.name) << i;

    struct Spot
    {
        int position;
        const char* name;
        short type;
        long size;
    };
    // These expectations are written out and not taken from kColumns. A change there would pass
    // the loop above, but a moved, retyped or resized column among these is caught.
    const Spot spots[] = {{0, "cpr_nr", platform::db::dbText, 10},
                          {2, "nyeste", platform::db::dbBoolean, 1},
                          {22, "afloen_periode", platform::db::dbByte, 1},
                          {27, "dispdato", platform::db::dbDate, 8},
                          {137, "ndagp_til_dato", platform::db::dbInteger, 2},
                          {163, "besked", platform::db::dbMemo, 0},
                          {165, "glAtp", platform::db::dbDouble, 8},
                          {166, "eukm", platform::db::dbDouble, 8},
                          {245, "sammensat_felt1", platform::db::dbText, 255},
                          {246, "stBedBeloeb", platform::db::dbDouble, 8}};
    for (const Spot& spot : spots)
    {
        SCOPED_TRACE(spot.name);
        const auto& info = def.GetFieldInfo(spot.position);
        EXPECT_EQ(info.name, spot.name);
        EXPECT_EQ(info.type, spot.type);
        EXPECT_EQ(info.size, spot.size);
    }

    const auto& alder = def.GetIndexInfo("alder");
    ASSERT_EQ(alder.fields.size(), 2u);
    EXPECT_EQ(alder.fields[0].name, "nyeste");
    EXPECT_TRUE(alder.fields[0].descending);
    EXPECT_EQ(alder.fields[1].name, "cpr_nr");
    EXPECT_FALSE(alder.fields[1].descending);
    EXPECT_FALSE(alder.unique);
    const auto& seCpr = def.GetIndexInfo("se_cpr");
    ASSERT_EQ(seCpr.fields.size(), 2u);
    EXPECT_EQ(seCpr.fields[0].name, "se_nr");
    EXPECT_EQ(seCpr.fields[1].name, "cpr_nr");
    // Company and number are unique in this index, although closed rows repeat the pair. The index
    // therefore concerns current rows alone, as the next test shows by adding closed rows beside a
    // current one.
    const auto& aktuel = def.GetIndexInfo("aktuel");
    ASSERT_EQ(aktuel.fields.size(), 2u);
    EXPECT_EQ(aktuel.fields[0].name, "se_nr");
    EXPECT_EQ(aktuel.fields[1].name, "cpr_nr");
    EXPECT_TRUE(aktuel.unique);
}

TEST_F(MedarbejdereTabelTest, ASecondCurrentRowForOneNumberIsRefusedByTheDatabase)
{
    // This workstation found the number free; before its write another one stored an
    // employee under it. The write is refused and told, the other's row stays as stored.
    Add(MakeMedarbejder(kSeA, kCpr, false, CDateTime(2025, 12, 31)));
    // A second connection to the same file plays the other workstation. Its row is stored before
    // this one tries to add its own.
    CLoenDatabase anden;
    anden.Open(m_db.GetName(), false, "");
    CMedarbejderData andens = MakeMedarbejder(kSeA, kCpr, true);
    andens.navn = "Den andens";
    ASSERT_TRUE(CMedarbejdereTabel(&anden).Save(andens, true));
    anden.CloseAll();

    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData ny = MakeMedarbejder(kSeA, kCpr, true);
    ny.navn = "Ny medarbejder";
    EXPECT_FALSE(tabel.Save(ny, true));
    EXPECT_EQ(tabel.GetSaveError(), "Cpr-nummeret er allerede brugt!");
    // The refusal is reported as a number already in use and not as a save conflict, so a caller
    // can tell the two outcomes apart.
    EXPECT_FALSE(tabel.IsSaveConflict());
    EXPECT_EQ(Count("nyeste = -1"), 1);
    EXPECT_EQ(Count("nyeste = -1 and navn = ?", {"Den andens"}), 1);
    // The closed row from the start and the other workstation's current row make two; the refused
    // one left nothing behind.
    EXPECT_EQ(Count("cpr_nr = ?", {kCpr}), 2);

    // A closed row, or the same number in another company, is not a second current row;
    // an edit of the current row is not refused.
    EXPECT_TRUE(tabel.Save(MakeMedarbejder(kSeA, kCpr, false, CDateTime(2026, 1, 31)), true));
    EXPECT_TRUE(tabel.Save(MakeMedarbejder(kSeB, kCpr, true), true));
    andens.navn = "Rettet";
    // The edit rewrites the existing current row in place, so the pair of company and number still
    // occurs once among the current rows and the unique index has nothing to refuse.
    EXPECT_TRUE(tabel.Save(andens, false)) << tabel.GetSaveError();
    EXPECT_EQ(Count("se_nr = ? and nyeste = -1 and navn = ?", {kSeA, "Rettet"}), 1);
}

TEST_F(MedarbejdereTabelTest, AWriteTheCurrentRowIndexRefusesOutsideTheStoreNamesTheNumber)
{
    // The test writes its old tables and rows straight on the engine, under its own name.
    const platform::db::CAendring test("test", platform::db::kUdenSkaerm);
    // This workstation makes a closed period current again (as a period's removal does);
    // meanwhile another one made a new employee under the number.
    const CDateTime slut(2025, 12, 31);
    Add(MakeMedarbejder(kSeA, kCpr, false, slut));
    {
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        ASSERT_TRUE(CMedarbejdereTabel(&anden).Save(MakeMedarbejder(kSeA, kCpr, true), true));
        anden.CloseAll();
    }
    const std::string kAktuel = "CPR-nummeret er allerede en aktuel medarbejder i virksomheden";
    // Setting nyeste on the closed row would give the company a second current row for the number,
    // which is what the index refuses. The table name goes in where %s stands.
    const char* kGenaabn = "update %s set nyeste = -1 where se_nr = ? and cpr_nr = ? and slutdato = ?";

    // A statement of the table: told by the table, with what the refusal means.
    CMedarbejdereTabel tabel(&m_db);
    m_messages.Expect("Tabellen Medarbejdere kunne ikke skrives.\n\n" + kAktuel);
    // A refused statement gives -1 in place of a row count. A count of 0 would mean that no row
    // matched, so callers must keep the two apart.
    EXPECT_EQ(tabel.ExecuteCount(tabel.TableSql(kGenaabn), {kSeA, kCpr, slut}), -1);
    EXPECT_TRUE(m_messages.AllShown());

    // A change told by its own message names it the same way.
    const skrivefejl::CSkrivning skrivning(m_db.GetDatabase());
    EXPECT_THROW(m_db.GetDatabase().Execute("update Medarbejdere set nyeste = -1 where se_nr = ? "
                                            "and cpr_nr = ? and slutdato = ?",
                                            {kSeA, kCpr, slut}),
                 platform::db::CDaoException);
    EXPECT_NE(skrivning.Tekst("Perioden kunne ikke genåbnes.").find(kAktuel), std::string::npos);
    // Two refused attempts later, there is still one current and one closed row.
    EXPECT_EQ(Count("nyeste = -1"), 1);
    EXPECT_EQ(Count("nyeste = 0"), 1);

    // Another unique index's refusal is not told as this one's.
    m_db.GetDatabase().Run("create table Noegle (id integer primary key, navn text)");
    m_db.GetDatabase().Run("create unique index navn on Noegle (navn)");
    m_db.GetDatabase().Run("insert into Noegle (navn) values ('a')");
    // Created after the earlier refusal by the current row index, so its text must depend on the
    // write that follows and not on that older failure.
    const skrivefejl::CSkrivning andet(m_db.GetDatabase());
    EXPECT_THROW(m_db.GetDatabase().Run("insert into Noegle (navn) values ('a')"),
                 platform::db::CDaoException);
    // The engine did register a duplicate, on the index navn. The message below therefore stays
    // plain because of which index refused, not because the failure went unnoticed.
    EXPECT_EQ(m_db.GetDatabase().LastDuplicateIndex(), "navn");
    EXPECT_EQ(andet.Tekst("Fejl."), "Fejl.");
}

TEST_F(MedarbejdereTabelTest, SavedRowReadsBackWithAmountsRounded)
{
    // A closed row is used because it reads back as stored. A current one would pass through the
    // tax card lookup, which may replace values this test compares.
    CMedarbejderData record = MakeMedarbejder(kSeA, kCpr, false, CDateTime(2026, 1, 31));
    record.adresse1 = "Æblegrød Allé 12";
    record.postnr_by = "8000 Aarhus C";
    record.foedsel = CDateTime(1980, 1, 1);
    record.pens_bank = "PFA Pension";
    record.pens_indberet_format = 2;
    record.afloen_periode = 3;
    // A signed byte would return 200 as a negative number, and an unsigned one would return the -5
    // below as 251, so these two values show that the column types fit their ranges.
    record.antal_md_fradrag = 200;
    record.hoejtraekpct = -5;
    // Exactly halfway between two hundredths, and exact in binary too, so the expected 38.13 shows
    // that halves are rounded up.
    record.traekprocent = 38.125;
    record.a_skat = 1234.5;
    record.sh_af_fritelefon = false;
    record.pension_af_fribil = false;
    record.fv_til_pens_ordning = 1;
    record.fv_til_pens_pct = 12.5;
    record.indkomsttype = 2;
    record.feriefridageSaldoDage = 2.5;
    // Longer than the 255 characters of the widest text column checked above; besked is a memo
    // column and has to take it whole.
    record.besked = std::string(400, 'x');
    record.bset = false;
    Add(record);

    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData read;
    ASSERT_TRUE(tabel.ReadBySql("select * from Medarbejdere where cpr_nr = ?", {kCpr}, read));
    EXPECT_DOUBLE_EQ(read.traekprocent, 38.13);
    EXPECT_EQ(read.pens_bank, "PFA Pension");
    EXPECT_EQ(read.pens_indberet_format, 2);
    EXPECT_EQ(read.antal_md_fradrag, 200);
    EXPECT_EQ(read.hoejtraekpct, -5);
    EXPECT_FALSE(read.sh_af_fritelefon);
    EXPECT_TRUE(read.ferie_af_fritelefon);
    EXPECT_EQ(read.foedsel, CDateTime(1980, 1, 1));
    EXPECT_DOUBLE_EQ(read.a_skat_til_dato, 1234.5);
    // The row that was read has its running totals filled in, such as a_skat_til_dato at 1234.5,
    // which this test did not set. The record in memory was passed to Add as const, so the same
    // totals have to be computed before the two are compared.
    record.ComputeTilDato();
    EXPECT_TRUE(read.IsEqual(record));
}

TEST_F(MedarbejdereTabelTest, SaveEditsTheCurrentRowOfTheCompanyOrAddsOne)
{
    Add(MakeMedarbejder(kSeA, kCpr, false, CDateTime(2025, 12, 31)));
    Add(MakeMedarbejder(kSeA, kCpr, true));
    Add(MakeMedarbejder(kSeB, kCpr, true));

    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData changed = MakeMedarbejder(kSeA, kCpr, true);
    changed.navn = "Ny Navn";
    ASSERT_TRUE(tabel.Save(changed, false));
    EXPECT_EQ(Count("se_nr = ? and nyeste = -1", {kSeA}), 1);
    EXPECT_EQ(Count("se_nr = ? and nyeste = -1 and navn = ?", {kSeA, "Ny Navn"}), 1);
    // Counted over the whole table: neither the closed row in the same company nor the current row
    // in company B took the new name.
    EXPECT_EQ(Count("navn = ?", {"Ny Navn"}), 1);

    // No current row in company C: a row is added, the other companies' rows stay.
    CMedarbejderData other = MakeMedarbejder(kSeC, kCpr, true);
    other.navn = "Tredje";
    ASSERT_TRUE(tabel.Save(other, false));
    EXPECT_EQ(Count("se_nr = ? and nyeste = -1 and navn = ?", {kSeC, "Tredje"}), 1);
    EXPECT_EQ(Count("se_nr = ? and navn = ?", {kSeB, "Søren Ærø"}), 1);
    // Three rows from the start and the one added for company C. The edit in company A added none.
    EXPECT_EQ(Count("cpr_nr = ?", {kCpr}), 4);
}

TEST_F(MedarbejdereTabelTest, ReadLatestFallsBackToTheNewestClosedRow)
{
    const std::string dated = "0101801111";
    const std::string between = "0101802222";
    const std::string onlyNew = "0101803333";
    // Each row by its own name, with a salary that a read of a few columns leaves out.
    const auto add = [&](const std::string& cpr, bool nyeste, const CDateTime& slut) {
        CMedarbejderData row = MakeMedarbejder(kSeA, cpr, nyeste, slut);
        // The name tells the rows of one employee apart, for example "0101802222 2" for the row
        // closed in February. Comparing names later proves that both reads picked the same row and
        // not just one with equal dates.
        row.navn = cpr + (nyeste ? " nyeste " : " ") + std::to_string(slut.GetMonth());
        row.fast_lon = 25000;
        Add(row);
    };
    add(dated, false, CDateTime(2026, 1, 31));
    add(dated, true, CDateTime(2026, 2, 28));
    add(between, false, CDateTime(2026, 1, 31));
    add(between, false, CDateTime(2026, 2, 28));
    add(between, true, CDateTime(0.0));
    add(onlyNew, true, CDateTime(0.0));

    struct Case
    {
        std::string cpr;
        bool nyeste;
        CDateTime slutdato;
    };
    // The first employee has a dated current row, which wins over the closed one. The second has
    // an undated current row, so the latest closed row, February and not January, is taken. The
    // third has no closed row to fall back to, and gets the undated current row itself.
    const Case cases[] = {{dated, true, CDateTime(2026, 2, 28)},
                          {between, false, CDateTime(2026, 2, 28)},
                          {onlyNew, true, CDateTime(0.0)}};
    CMedarbejdereTabel tabel(&m_db);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cpr);
        CMedarbejderData record;
        ASSERT_TRUE(tabel.ReadLatest(kSeA, c.cpr, record));
        EXPECT_EQ(record.nyeste, c.nyeste);
        EXPECT_EQ(record.slutdato, c.slutdato);
        // The read of a few columns finds the same row, with only those columns.
        CMedarbejderData few;
        ASSERT_TRUE(tabel.ReadLatestStored(kSeA, c.cpr, {"slutdato", "navn"}, few));
        EXPECT_EQ(few.nyeste, c.nyeste);
        EXPECT_EQ(few.slutdato, c.slutdato);
        // Neither startdato, nyeste nor cpr_nr was asked for, yet they are filled in: the short
        // read brings these along with the named columns.
        EXPECT_EQ(few.startdato, record.startdato);
        EXPECT_EQ(few.navn, record.navn);
        EXPECT_EQ(few.cpr_nr, c.cpr);
        EXPECT_EQ(record.fast_lon, 25000);
        // A column that was not asked for keeps the value of a new record, so a salary from a
        // short read must not be taken for the stored one.
        EXPECT_EQ(few.fast_lon, CMedarbejderData().fast_lon);
    }
    CMedarbejderData none;
    EXPECT_FALSE(tabel.ReadLatest(kSeB, dated, none));
    EXPECT_FALSE(tabel.ReadLatestStored(kSeB, dated, {"navn"}, none));
    EXPECT_FALSE(tabel.ReadCurrentStored(kSeB, dated, {"navn"}, none));
}

TEST_F(MedarbejdereTabelTest, ReadLatestFailsWhenTheClosedRowCannotBeRead)
{
    // Between two periods: the undated current row and a closed one to fall back to.
    Add(MakeMedarbejder(kSeA, kCpr, false, CDateTime(2026, 1, 31)));
    Add(MakeMedarbejder(kSeA, kCpr, true, CDateTime(0.0)));
    CMedarbejdereTabel tabel(&m_db);
    const std::function<bool(CMedarbejderData&)> reads[] = {
        [&](CMedarbejderData& r) { return tabel.ReadLatest(kSeA, kCpr, r); },
        [&](CMedarbejderData& r) {
            return tabel.ReadLatestStored(kSeA, kCpr, {"slutdato"}, r);
        },
    };
    for (std::size_t i = 0; i < std::size(reads); ++i)
    {
        SCOPED_TRACE(i);
        CMedarbejderData record;
        {
            // The error is aimed at the search for closed rows, after the current row has been
            // found. Taken for "no closed row", it would make the undated current row look like
            // the latest one.
            platform::db::CPlannedStepFailure fejl({"nyeste = 0", kCpr, SQLITE_IOERR});
            m_messages.Expect("Disken med databasen meldte en fejl.");
            EXPECT_FALSE(reads[i](record));
            EXPECT_GT(platform::db::FailedSteps(), 0);
        }
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_TRUE(tabel.ReadFailed());
        // The same read without the failure finds the closed row; a missing employee is no
        // failure.
        ASSERT_TRUE(reads[i](record));
        // The failure mark belongs to the latest read: it is gone after a successful one, and a
        // search that finds nobody returns false without setting it.
        EXPECT_FALSE(tabel.ReadFailed());
        EXPECT_EQ(record.slutdato, CDateTime(2026, 1, 31));
        EXPECT_FALSE(tabel.ReadLatest(kSeB, kCpr, record));
        EXPECT_FALSE(tabel.ReadFailed());
    }
}

TEST_F(MedarbejdereTabelTest, OnlyCurrentRowsAreRecalculatedAndAlignedWithTheTaxCard)
{
    CMedarbejderData closed = MakeMedarbejder(kSeA, kCpr, false, CDateTime(2026, 1, 31));
    closed.udbetaling = 100;
    Add(closed);
    CMedarbejderData current = MakeMedarbejder(kSeA, kCpr, true, CDateTime(2026, 2, 28));
    current.skattekorttype = 1;
    current.traekprocent = 38;
    Add(current);
    Add(MakeMedarbejder(kSeB, kCpr, true));

    {
        CFakeServices fakes;
        CMedarbejdereTabel tabel(&m_db);
        CMedarbejderData read;
        ASSERT_TRUE(tabel.ReadBySql("select * from Medarbejdere where nyeste = 0", {}, read));
        EXPECT_EQ(fakes.counts.compute, 0);
        EXPECT_EQ(fakes.cardLookups, 0);
        // The stored 100 comes back as it was, since a closed period must not change when the
        // rules or the tax card do.
        EXPECT_EQ(read.udbetaling, 100.0);

        ASSERT_TRUE(tabel.ReadCurrent(kSeA, kCpr, read));
        EXPECT_EQ(fakes.counts.compute, 1);
        EXPECT_EQ(fakes.cardLookups, 1);
        // The amount now comes from the fake calculation and not from the table: the row is
        // current and has period dates.
        EXPECT_EQ(read.udbetaling, CFakeLoenBeregning::kComputedUdbetaling);

        // Without period dates only the tax card is looked at.
        ASSERT_TRUE(tabel.ReadCurrent(kSeB, kCpr, read));
        EXPECT_EQ(fakes.counts.compute, 1);
        EXPECT_EQ(fakes.cardLookups, 2);
    }
    // A valid card that differs from the stored row (type 1, 38 %, no deductions) in any one
    // value is taken over and the row computed again; the same card leaves it as it is.
    using Kort = data::services::SkattekortVaerdier;
    struct Case
    {
        const char* name;
        void (*aendr)(Kort&);
        bool aendret;
    };
    const Case cases[] = {
        {"same card", [](Kort&) {}, false},
        {"type", [](Kort& k) { k.type = 2; }, true},
        {"withholding percentage only", [](Kort& k) { k.traekprocent = 41; }, true},
        {"free amount", [](Kort& k) { k.frikort = 12500; }, true},
        {"daily deduction", [](Kort& k) { k.dagFradrag = 150; }, true},
        {"weekly deduction", [](Kort& k) { k.ugeFradrag = 750; }, true},
        {"fortnightly deduction", [](Kort& k) { k.fradrag14Dage = 1500; }, true},
        {"monthly deduction", [](Kort& k) { k.mdFradrag = 4100; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Kort card;
        card.type = 1;
        card.traekprocent = 38;
        c.aendr(card);
        // New fakes in each round start the counters from zero, so the number of calculations
        // belongs to this card alone.
        CFakeServices fakes;
        fakes.SetCard(card);
        CMedarbejdereTabel tabel(&m_db);
        CMedarbejderData read;
        ASSERT_TRUE(tabel.ReadCurrent(kSeA, kCpr, read));
        EXPECT_EQ(read.skattekorttype, card.type);
        EXPECT_EQ(read.traekprocent, card.traekprocent);
        EXPECT_EQ(read.frikort_rest_sidste_periode, card.frikort);
        EXPECT_EQ(read.dag_fradrag, card.dagFradrag);
        EXPECT_EQ(read.uge_fradrag, card.ugeFradrag);
        EXPECT_EQ(read._14dage_fradrag, card.fradrag14Dage);
        EXPECT_EQ(read.md_fradrag, card.mdFradrag);
        // Reading the dated current row costs one calculation. A card that differs costs a second,
        // because the first result was based on the old tax values.
        EXPECT_EQ(fakes.counts.compute, c.aendret ? 2 : 1);
    }
}

TEST_F(MedarbejdereTabelTest, ColumnReadsTakeTheCurrentRowsWholeInOnePassOrEveryRowWhole)
{
    const std::string kCpr2 = "0202802346";
    CMedarbejderData closed = MakeMedarbejder(kSeA, kCpr, false, CDateTime(2026, 1, 31));
    closed.udbetaling = 100;
    Add(closed);
    Add(MakeMedarbejder(kSeA, kCpr, true, CDateTime(2026, 2, 28)));
    Add(MakeMedarbejder(kSeA, kCpr2, true, CDateTime(2026, 2, 28)));
    Add(MakeMedarbejder(kSeB, kCpr, true, CDateTime(2026, 2, 28)));
    // computes < 0: not counted.
    const auto read = [this](const std::string& rest, const platform::db::Params& params,
                             int computes) {
        CFakeServices fakes;
        std::vector<CMedarbejderData> rows;
        EXPECT_TRUE(CMedarbejdereTabel(&m_db).ReadColumnsAll({"udbetaling", "slutdato"}, rest,
                                                             params, rows));
        if (computes >= 0)
        {
            EXPECT_EQ(fakes.counts.compute, computes) << "each current row recalculated once";
        }
        return rows;
    };

    // A condition of its own (an "or" here) keeps its meaning for the current rows.
    auto rows = read("where se_nr = ? or se_nr = ? order by slutdato, cpr_nr, se_nr",
                     {kSeA, kSeB}, 3);
    // Ordered by end date, the closed row of January comes first. The three current rows share 28
    // February and follow by number and then company, so rows merged from separate reads still
    // have to respect the requested order.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows[0].nyeste);
    EXPECT_EQ(rows[0].udbetaling, 100.0);
    EXPECT_TRUE(rows[0].navn.empty()) << "a closed row: the named columns only";
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rows[i].nyeste);
        // The name was not among the requested columns. Current rows are filled completely even
        // so, while the closed row above has its name empty.
        EXPECT_EQ(rows[i].navn, "Søren Ærø");
        EXPECT_EQ(rows[i].udbetaling, CFakeLoenBeregning::kComputedUdbetaling);
    }
    EXPECT_EQ(rows[1].cpr_nr + rows[1].se_nr, kCpr + kSeA);
    EXPECT_EQ(rows[2].cpr_nr + rows[2].se_nr, kCpr + kSeB);
    EXPECT_EQ(rows[3].cpr_nr + rows[3].se_nr, kCpr2 + kSeA);

    // An employee with two current rows (a file whose table could not be given the index
    // that keeps them apart): every row is read whole, as it stands.
    testsupport::DropCurrentRowIndex(m_db);
    Add(MakeMedarbejder(kSeA, kCpr, true, CDateTime(2026, 3, 31)));
    rows = read("where se_nr = ? order by slutdato, cpr_nr", {kSeA}, -1);
    ASSERT_EQ(rows.size(), 4u);
    // The closed row now has its name too, which it lacked in the earlier read. That shows the
    // switch to reading whole rows, while its stored amount stays 100.
    EXPECT_EQ(rows[0].navn, "Søren Ærø");
    EXPECT_EQ(rows[0].udbetaling, 100.0);
    EXPECT_EQ(rows[3].slutdato, CDateTime(2026, 3, 31));
}

TEST_F(MedarbejdereTabelTest, NullLaterColumnsReadTheirDefaults)
{
    // The test writes its old tables and rows straight on the engine, under its own name.
    const platform::db::CAendring test("test", platform::db::kUdenSkaerm);
    struct Case
    {
        std::string cpr;
        int koen;
    };
    // With koen missing, it follows from the number: last digit 1 is odd and gives 1, last digit 2
    // is even and gives 2, and a number of nine digits gives 3.
    const Case cases[] = {{"1111111111", 1}, {"1111111112", 2}, {"111111111", 3}};
    for (const Case& c : cases)
        m_db.GetDatabase().Execute(
            "insert into Medarbejdere (cpr_nr, se_nr, nyeste) values (?, ?, ?)",
            {c.cpr, kSeA, false});

    CMedarbejdereTabel tabel(&m_db);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cpr);
        CMedarbejderData read;
        // Values other than the defaults are put in beforehand. They must be overwritten, so an
        // empty column sets its default and does not leave what an earlier row put in the record.
        read.persgrp = 7;
        read.bset = false;
        ASSERT_TRUE(
            tabel.ReadBySql("select * from Medarbejdere where cpr_nr = ?", {c.cpr}, read));
        EXPECT_EQ(read.koen, c.koen);
        EXPECT_TRUE(read.bset);
        EXPECT_EQ(read.persgrp, -1);
        EXPECT_EQ(read.landkode, "DK");
        EXPECT_TRUE(read.ferie_af_fritelefon && read.pension_af_fribil);
        EXPECT_EQ(read.fv_til_pens_ordning, 2);
        EXPECT_TRUE(read.feriefridageBeregnFerieShFv);
        EXPECT_EQ(read.navn, "");
        EXPECT_EQ(read.startdato.GetOleDate(), 0.0);
    }
}

TEST_F(MedarbejdereTabelTest, SaveReportsFailureAndWritesNothing)
{
    Add(MakeMedarbejder(kSeA, kCpr, true));
    CMedarbejdereTabel tabel(&m_db);

    // Another copy of the program holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_folder.File("loendb.mdb").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is held through the whole save, so a short wait of 50 milliseconds lets the attempt
    // fail quickly without changing the outcome.
    m_db.GetDatabase().SetBusyTimeout(50);
    CMedarbejderData changed = MakeMedarbejder(kSeA, kCpr, true);
    changed.navn = "Låst";
    EXPECT_FALSE(tabel.Save(changed, false));
    EXPECT_FALSE(tabel.GetSaveError().empty());
    EXPECT_FALSE(tabel.Save(changed, true));
    // The lock must be released before the next cases, which would otherwise fail because of it
    // and prove nothing about their values.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // A value its packed column cannot hold; a text longer than its column.
    changed.feriefridageSaldoDage = 5000;
    EXPECT_FALSE(tabel.Save(changed, false));
    EXPECT_FALSE(tabel.GetSaveError().empty());
    // Put back to a value that fits, so that the long name is the one thing left to refuse, and
    // the message must then mention that column.
    changed.feriefridageSaldoDage = 0;
    changed.navn = std::string(51, 'x');
    EXPECT_FALSE(tabel.Save(changed, false));
    EXPECT_NE(tabel.GetSaveError().find("navn"), std::string::npos);

    EXPECT_EQ(Count("cpr_nr = ?", {kCpr}), 1);
    EXPECT_EQ(Count("navn = ?", {"Søren Ærø"}), 1);
}

TEST_F(MedarbejdereTabelTest, MarkPrintedTouchesOnlyTheEmployeesCurrentRowInTheCompany)
{
    // Four rows that differ from the target in one respect each, apart from the first: not
    // current, another company, another number. The mark is cleared on them all, because a new
    // record starts with it set.
    for (CMedarbejderData record :
         {MakeMedarbejder(kSeA, kCpr, true), MakeMedarbejder(kSeA, kCpr, false),
          MakeMedarbejder(kSeB, kCpr, true), MakeMedarbejder(kSeA, "0101809999", true)})
    {
        record.bset = false;
        Add(record);
    }
    EXPECT_EQ(CMedarbejdereTabel(&m_db).MarkPrinted(kSeA, kCpr), 1);
    EXPECT_EQ(Count("bset <> 0"), 1);
    EXPECT_EQ(Count("bset <> 0 and se_nr = ? and cpr_nr = ? and nyeste = -1", {kSeA, kCpr}), 1);

    // Marking it again succeeds and writes no row.
    sqlite3* handle = m_db.GetDatabase().Handle();
    const int written = sqlite3_total_changes(handle);
    // The result is 1 again although the engine's count of changed rows stands still. It says that
    // the employee's row is marked, not that something was written.
    EXPECT_EQ(CMedarbejdereTabel(&m_db).MarkPrinted(kSeA, kCpr), 1);
    EXPECT_EQ(sqlite3_total_changes(handle), written);
    EXPECT_EQ(Count("bset <> 0"), 1);
}

TEST_F(MedarbejdereTabelTest, ReadFirstCurrentWalksTheCompanysCurrentRows)
{
    Add(MakeMedarbejder(kSeA, "0101801111", true));
    Add(MakeMedarbejder(kSeA, "0101802222", true));
    Add(MakeMedarbejder(kSeA, "0101803333", false, CDateTime(2026, 1, 31)));
    Add(MakeMedarbejder(kSeB, "0101804444", true));

    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData record;
    std::vector<std::string> seen;
    for (bool more = tabel.ReadFirstCurrent(record, kSeA); more; more = tabel.ReadNext(record))
        seen.push_back(record.cpr_nr);
    tabel.Close();
    // The walk promises no order, so the numbers are sorted before they are compared.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"0101801111", "0101802222"}));

    CMedarbejderData untouched;
    untouched.navn = "Uændret";
    // Without a current row in the company the walk returns false at once and leaves the caller's
    // record as it was.
    EXPECT_FALSE(tabel.ReadFirstCurrent(untouched, kSeC));
    tabel.Close();
    EXPECT_EQ(untouched.navn, "Uændret");
}

TEST_F(MedarbejdereTabelTest, AReadErrorMidwayIsToldApartFromTheEnd)
{
    // Dated current rows: the third of them cannot be read.
    for (const char* cpr : {"0101801111", "0101802222", "0101803333"})
    {
        CMedarbejderData r = MakeMedarbejder(kSeA, cpr, true, CDateTime(2026, 1, 31));
        Add(r);
    }
    const std::string sql = "select * from Medarbejdere where se_nr = ? order by cpr_nr";
    {
        // A run without the error comes first, so that the shorter results below can be put down
        // to the planned failure.
        CMedarbejdereTabel tabel(&m_db);
        std::vector<CMedarbejderData> rows;
        EXPECT_TRUE(tabel.ReadAll(sql, {kSeA}, rows));
        EXPECT_EQ(rows.size(), 3u);
        EXPECT_FALSE(tabel.ReadFailed());
    }
    testsupport::CLaesefejlFor fejl("0101803333");
    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData record;
    int read = 0;
    for (bool more = tabel.ReadFirstCurrent(record, kSeA); more; more = tabel.ReadNext(record))
        ++read;
    tabel.Close();
    EXPECT_LT(read, 3);
    // ReadNext returns false both at the end and on an error, so the loop looks the same in both
    // cases. ReadFailed has to be asked afterwards to know whether the walk was complete.
    EXPECT_TRUE(tabel.ReadFailed());

    std::vector<CMedarbejderData> rows;
    EXPECT_FALSE(tabel.ReadAll(sql, {kSeA}, rows));
    // The two rows read before the error stay in the list. A caller has to go by the false result,
    // since the list alone looks like a company with two employees.
    EXPECT_EQ(rows.size(), 2u);
}

namespace
{
// Accrual years as calendar years, taken in the following year.
class CFakeFerieAar : public data::services::IFerieAarRegler
{
public:
    // A date in June 2025 gives 2024, whose accrual period runs from 1 January to 31 December
    // 2024.
    int GetAfholdelsesaar(const CDateTime& date) override { return date.GetYear() - 1; }
    void GetOptjeningsperiode(int aar, CDateTime& first, CDateTime& last) override
    {
        first = CDateTime(aar, 1, 1);
        last = CDateTime(aar, 12, 31);
    }
};
} // namespace

TEST_F(MedarbejdereTabelTest, ReadLatestInFerieAarTakesTheNewestRowOfTheAccrualYear)
{
    Add(MakeMedarbejder(kSeA, kCpr, false, CDateTime(2024, 3, 31)));
    Add(MakeMedarbejder(kSeA, kCpr, false, CDateTime(2024, 12, 31)));
    Add(MakeMedarbejder(kSeA, kCpr, true, CDateTime(2025, 1, 31)));
    const testsupport::CSavedServices services;
    data::services::SetFerieAarReglerFactory([] { return std::make_unique<CFakeFerieAar>(); });

    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData record;
    // The rows ending in March and December 2024 lie within the accrual year and the later one
    // wins. The current row of January 2025 is newer but falls outside it.
    EXPECT_TRUE(tabel.ReadLatestInFerieAar(kSeA, kCpr, CDateTime(2025, 6, 1), record));
    EXPECT_EQ(record.slutdato, CDateTime(2024, 12, 31));
    // The year 2030 leads back to 2029, where the employee has no row.
    EXPECT_FALSE(tabel.ReadLatestInFerieAar(kSeA, kCpr, CDateTime(2030, 6, 1), record));
}

using MedarbejdereTabelDeathTest = MedarbejdereTabelTest;

// GoogleTest runs suites whose names end in DeathTest before the others; the alias gives the
// fixture such a name without a new class.
TEST_F(MedarbejdereTabelDeathTest, AServiceThatIsNotInstalledStopsTheProgramNamingIt)
{
    // In this style the child process starts the test program afresh and runs the test up to the
    // statement, so it does not depend on threads or open connections copied from the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The end date matters: a current row without period dates skips the salary calculation, and
    // the first case would then not stop.
    Add(MakeMedarbejder(kSeA, kCpr, true, CDateTime(2025, 1, 31)));
    const auto readCurrent = [this] {
        CMedarbejderData record;
        (void)CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, kCpr, record, nullptr);
    };
    const auto readLatestInFerieAar = [this] {
        CMedarbejderData record;
        (void)CMedarbejdereTabel(&m_db).ReadLatestInFerieAar(kSeA, kCpr, CDateTime(2025, 6, 1),
                                                             record);
    };
    struct Case
    {
        const char* service;
        void (*remove)();
        std::function<void()> use;
    };
    const Case cases[] = {
        {"lønberegningen", [] { data::services::SetLoenBeregningFactory({}); },
         readCurrent},
        {"skattekortopslaget", [] { data::services::SetSkattekortOpslagFactory({}); },
         readCurrent},
        {"ferieårets regler", [] { data::services::SetFerieAarReglerFactory({}); },
         readLatestInFerieAar},
    };
    for (const Case& c : cases)
    {
        // The others stay installed, so that only the removed one can stop the read.
        const testsupport::CSavedServices services;
        data::services::SetFerieAarReglerFactory([] { return std::make_unique<CFakeFerieAar>(); });
        c.remove();
        // The read runs in a child process, and both its end and its message are checked. The
        // message has to name the removed service, so stopping for another reason does not pass.
        EXPECT_DEATH(c.use(), std::string("Programfejl: ikke installeret: ") + c.service)
            << c.service;
    }
}
