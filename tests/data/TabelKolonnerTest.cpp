/*
 * Checks that one list of columns, each tied to a struct member, can drive a whole table: creating
 * it, writing a row, reading it back and comparing two records. kKolonner is handed as kSpan to
 * AddFields, Write, Read and Equal, so a row travels from Raekke through the recordset and back by
 * the same list. CRaekkeTabel wraps the first three behind the CTabel interface, and the tests use
 * it on the fixture's m_db.
 */
#include "platform/db/Aendring.h"
#include "data/TabelKolonner.h"

#include "data/CTabel.h"
#include "data/TabelRows.h"

#include "common/DbTest.h"

#include <gtest/gtest.h>

namespace
{
namespace db = platform::db;

struct Raekke
{
    int id = 0;
    int kort = 0;
    int byte = 0;
    int lang = 0;
    long stor = 0;
    std::string navn;
    double beloeb = 0.0;
    bool ja = false;
    platform::CDateTime dato;
    std::uint8_t liten = 0;
};

using R = Raekke;
// The created fields are expected in this order. A member may be wider than its column: kort is an
// int over a 2-byte column and byte an int over a 1-byte one, so a value can change on its way
// through the table.
const tabelkolonner::Kolonne<R> kKolonner[] = {
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &R::id},
    {{"kort", db::dbInteger, 2, db::dbFixedField}, &R::kort},
    {{"byte", db::dbByte, 1, db::dbFixedField}, &R::byte},
    {{"lang", db::dbLong, 4, db::dbFixedField}, &R::lang},
    {{"stor", db::dbLong, 4, db::dbFixedField}, &R::stor},
    {{"navn", db::dbText, 20, db::dbVariableField}, &R::navn},
    {{"beloeb", db::dbDouble, 8, db::dbFixedField}, &R::beloeb},
    {{"ja", db::dbBoolean, 1, db::dbFixedField}, &R::ja},
    {{"dato", db::dbDate, 8, db::dbFixedField}, &R::dato},
    {{"liten", db::dbByte, 1, db::dbFixedField}, &R::liten},
};
constexpr std::span<const tabelkolonner::Kolonne<R>> kSpan(kKolonner);

class CRaekkeTabel : public CTabel
{
public:
    using CTabel::CTabel;
    std::string GetTableName() const override { return "Raekke"; }
    int CreateTable() override
    {
        return CreateTableWith(
            [](CTabelDefinition& definition) { tabelkolonner::AddFields(definition, kSpan); });
    }
    void Add(const R& record)
    {
        // A failed assertion returns from Add alone; the calling test goes on and meets the
        // missing row when it reads.
        ASSERT_EQ(OpenTable(), 1);
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        Recordset().AddNew();
        tabelkolonner::Write(record, Recordset(), kSpan);
        Recordset().Update();
        Close();
    }
    std::vector<R> ReadAll()
    {
        // Sorted by id, so the rows come back in the order they were added and the tests can
        // address them by index.
        std::vector<R> rows;
        EXPECT_TRUE(tabelrows::ReadAll(*this, TableSql("select * from %s order by id"), {},
                                       [&](CTabelRecordset& rs) {
                                           R r;
                                           tabelkolonner::Read(r, rs, kSpan);
                                           rows.push_back(r);
                                       }));
        return rows;
    }
};

class TabelKolonnerTest : public testsupport::DbTest
{
};

TEST_F(TabelKolonnerTest, ColumnsAreCreatedAsDeclared)
{
    CRaekkeTabel tabel(&m_db);
    ASSERT_EQ(tabel.OpenTable(), 1);
    tabel.Close();
    ASSERT_EQ(tabel.OpenTableDef(), 1);
    const db::CDaoTableDef& def = *tabel.GetDefinition()->GetTableDef();
    // Stops the test on a different count, since the loop uses i as an index into kKolonner too.
    ASSERT_EQ(def.GetFieldCount(), static_cast<int>(std::size(kKolonner)));
    for (int i = 0; i < def.GetFieldCount(); ++i)
    {
        const CTabelUpgrade::Field& want = kKolonner[i].field;
        SCOPED_TRACE(want.name);
        EXPECT_EQ(def.GetFieldInfo(i).name, want.name);
        EXPECT_EQ(def.GetFieldInfo(i).type, want.type);
        EXPECT_EQ(def.GetFieldInfo(i).size, want.size);
    }
    tabel.Close();
}

TEST_F(TabelKolonnerTest, RowWrittenReadsBackWithNumbersAsTheColumnHoldsThem)
{
    CRaekkeTabel tabel(&m_db);
    R r;
    r.id = 999; // numbered by the database, never written
    r.kort = 40000;
    r.byte = 300;
    r.lang = 40000;
    r.stor = 70000;
    r.navn = "Ærø";
    r.beloeb = 12.34;
    r.ja = true;
    r.dato = platform::CDateTime(2026, 12, 15);
    r.liten = 200;
    tabel.Add(r);
    tabel.Add(R{});

    const std::vector<R> rows = tabel.ReadAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 1);
    // 40000 wraps as a 16-bit number, 300 as an 8-bit one without sign.
    EXPECT_EQ(rows[0].kort, 40000 - 65536);
    // 300 - 256 = 44: the low eight bits are kept.
    EXPECT_EQ(rows[0].byte, 300 - 256);
    EXPECT_EQ(rows[0].lang, 40000);
    EXPECT_EQ(rows[0].stor, 70000);
    EXPECT_EQ(rows[0].navn, "Ærø");
    EXPECT_EQ(rows[0].beloeb, 12.34);
    EXPECT_TRUE(rows[0].ja);
    EXPECT_EQ(rows[0].dato, platform::CDateTime(2026, 12, 15));
    EXPECT_EQ(rows[0].liten, 200);
    EXPECT_EQ(rows[1].id, 2);
    EXPECT_FALSE(rows[1].ja);
}

TEST_F(TabelKolonnerTest, NullColumnsReadAsEmptyZeroOrFalse)
{
    CRaekkeTabel tabel(&m_db);
    tabel.Add(R{});
    ASSERT_EQ(tabel.ExecuteSql(tabel.TableSql(
                  "update %s set kort = null, byte = null, lang = null, stor = null, "
                  "navn = null, beloeb = null, ja = null, dato = null")),
              1);
    // Each member whose column was set to null starts with a value other than the expected one, so
    // a Read that skipped null columns would show. liten is not in the update and is 0 on both
    // sides.
    R filled;
    filled.kort = filled.byte = filled.lang = 7;
    filled.stor = 7;
    filled.navn = "x";
    filled.beloeb = 1.0;
    filled.ja = true;
    filled.dato = platform::CDateTime(2020, 1, 1);
    ASSERT_EQ(tabel.OpenTable(), 1);
    tabelkolonner::Read(filled, tabel.Recordset(), kSpan);
    tabel.Close();
    R expected;
    expected.id = 1;
    EXPECT_TRUE(tabelkolonner::Equal(filled, expected, kSpan));
}

// One overload for each member type of Raekke. A reference must match the type exactly, so a new
// type in the column's member variant needs its own overload before the visit below compiles.
void Change(std::string& v) { v += "b"; }
void Change(int& v) { ++v; }
void Change(std::uint8_t& v) { ++v; }
void Change(long& v) { ++v; }
void Change(double& v) { v += 0.01; }
void Change(bool& v) { v = !v; }
// OLE dates count days, so this moves 1 January 2026 to 2 January.
void Change(platform::CDateTime& v) { v = platform::CDateTime(v.GetOleDate() + 1.0); }

TEST_F(TabelKolonnerTest, EqualComparesEveryColumnButAnEmptyOne)
{
    const R base{1, 2, 3, 4, 5, "a", 6.0, true, platform::CDateTime(2026, 1, 1)};
    EXPECT_TRUE(tabelkolonner::Equal(base, base, kSpan));
    for (const tabelkolonner::Kolonne<R>& k : kKolonner)
    {
        SCOPED_TRACE(k.field.name);
        // Copied anew each round, so the two records differ in a single member; id is compared
        // like the rest.
        R other = base;
        std::visit(
            [&](auto member) {
                // An empty member holds monostate, which other.*member can't take, so the branch
                // is dropped at compile time.
                if constexpr (!std::is_same_v<decltype(member), std::monostate>)
                    Change(other.*member);
            },
            k.member);
        EXPECT_FALSE(tabelkolonner::Equal(base, other, kSpan));
    }
    // A column the table class handles itself is neither compared nor written.
    const tabelkolonner::Kolonne<R> egen[] = {
        {{"navn", db::dbText, 20, db::dbVariableField}, {}},
    };
    R other = base;
    other.navn = "z";
    EXPECT_TRUE(
        tabelkolonner::Equal(base, other, std::span<const tabelkolonner::Kolonne<R>>(egen)));
}

} // namespace
