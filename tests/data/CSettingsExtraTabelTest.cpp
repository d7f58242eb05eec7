/*
 * Checks the key/value settings table against a new database file for each test, both through its
 * typed getters and by looking at the stored columns. SetValue and GetValue work on rows found by
 * key, with the text in value255, while the older column named value is only read from and
 * emptied. The typed getters build on GetValue and turn a missing or empty text into a default.
 * COldSettingsExtraTabel makes the two-column form of the table so that the upgrade has something
 * to work on, and ReadRaw reads the columns past GetValue.
 */
#include "data/CSettingsExtraTabel.h"
#include "data/CLoenDatabase.h"

#include "common/TestSupport.h"

#include "platform/db/StepFailure.h"

#include <sqlite3.h>

using namespace platform::db;

namespace
{

/// "SettingsExtra" as earlier versions made it: key and value only.
class COldSettingsExtraTabel : public CTabel
{
public:
    using CTabel::CTabel;
    std::string GetTableName() const override { return "SettingsExtra"; }
    int CreateTable() override
    {
        // Field positions 0 and 1 only: the missing third column, value255, is what the upgrade
        // has to add. The index has the same name, keyix, as in a new table.
        return CreateTableWith([](CTabelDefinition& def) {
            def.AddField(0, "key", dbText, 100, dbVariableField);
            def.AddField(1, "value", dbText, 100, dbVariableField);
            def.BeginIndex("keyix", 1, true, true, false, true, false, false);
            def.AddIndexField("key", false);
            def.CreateIndex();
        });
    }
};

class CSettingsExtraTabelTest : public testsupport::ProgramFolderTest
{
protected:
    // The database starts without the table, so a test also sees how the table comes into being on
    // first use.
    void SetUp() override { m_db.Create(m_folder.File("loendb.mdb").string()); }

    /// The stored row of a key: its value and value255 columns, and the row count.
    struct Raw
    {
        std::string value;
        std::string value255;
        long rows = 0;
    };
    // Uses a table object of its own and plain SQL, so the result shows which column holds the
    // text, something GetValue hides. An unknown key gives two empty texts and 0 rows.
    Raw ReadRaw(const std::string& key)
    {
        CSettingsExtraTabel tabel(&m_db);
        Raw raw;
        // An EXPECT and not an ASSERT, since an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(tabel.OpenSql(tabel.TableSql("select * from %s where key = ?"), {key}), 1);
        if (tabel.HasRows())
        {
            raw.value = tabel.Recordset().GetFieldValue("value").AsText();
            raw.value255 = tabel.Recordset().GetFieldValue("value255").AsText();
            raw.rows = tabel.Recordset().GetRecordCount();
        }
        tabel.Close();
        return raw;
    }

    CLoenDatabase m_db;
};

} // namespace

TEST_F(CSettingsExtraTabelTest, NewTableHasItsColumnsAndIndexAndNoValues)
{
    CSettingsExtraTabel tabel(&m_db);
    EXPECT_FALSE(tabel.TableExists());
    // A non-empty start value shows that a miss clears the caller's string and does not leave it
    // as it was.
    std::string value = "x";
    EXPECT_FALSE(tabel.GetValue("EXTRA_PDF_PATH", value)); // creates the table
    EXPECT_EQ(value, "");
    ASSERT_EQ(tabel.OpenTableDef(), 1);
    const CDaoTableDef* def = tabel.GetDefinition()->GetTableDef();
    ASSERT_EQ(def->GetFieldCount(), 3);
    EXPECT_EQ(def->GetFieldInfo(0).name, "key");
    EXPECT_EQ(def->GetFieldInfo(2).name, "value255");
    EXPECT_EQ(def->GetFieldInfo(2).size, 255);
    const CDaoIndexInfo& index = def->GetIndexInfo("keyix");
    EXPECT_TRUE(index.primary && index.unique);
    tabel.Close();
}

// The second write to a key must update its row, not add another. The key is the primary index, so
// a plain insert would be refused.
TEST_F(CSettingsExtraTabelTest, SetValueTwiceKeepsOneRow)
{
    CSettingsExtraTabel tabel(&m_db);
    tabel.SetValue("EXTRA_PDF_PATH", "/home/a");
    tabel.SetValue("EXTRA_PDF_PATH", "/home/æøå");
    tabel.SetValue("EXTRA_PDF_FONT_NAME", "COURIER");
    std::string value;
    EXPECT_TRUE(tabel.GetValue("EXTRA_PDF_PATH", value));
    EXPECT_EQ(value, "/home/æøå");
    const Raw raw = ReadRaw("EXTRA_PDF_PATH");
    EXPECT_EQ(raw.rows, 1);
    // The new text went to value255. The older column is left empty, so the two can never disagree
    // about the setting.
    EXPECT_EQ(raw.value, "");

    // The empty value is a stored value.
    tabel.SetValue("EXTRA_PDF_PATH", "");
    // Set again to something else, so that the empty text below must come from the read. The true
    // result is what tells a stored empty value from a missing key.
    value = "x";
    EXPECT_TRUE(tabel.GetValue("EXTRA_PDF_PATH", value));
    EXPECT_EQ(value, "");

    // A value the column cannot hold leaves the setting as it was, and says so.
    m_messages.Expect("Indstillingen kunne ikke gemmes i databasen.");
    // 256 characters is one more than the 255 that value255 holds. The write is refused as a whole
    // and not cut to fit, so COURIER is still there afterwards.
    tabel.SetValue("EXTRA_PDF_FONT_NAME", std::string(256, 'x'));
    EXPECT_EQ(tabel.GetPdfFontName(), "COURIER");
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(CSettingsExtraTabelTest, OldTableGainsValue255AndMovesValuesOnWrite)
{
    {
        // The inner block ends the old table object before the current class opens the same table.
        COldSettingsExtraTabel old(&m_db);
        ASSERT_EQ(old.CreateTable(), 1);
        ASSERT_EQ(old.ExecuteSql(old.TableSql("insert into %s (key, value) values (?, ?)"),
                                 {"EXTRA_PDF_PATH", "/gammel"}),
                  1);
    }
    CSettingsExtraTabel tabel(&m_db);
    ASSERT_EQ(tabel.OpenTableDef(), 1);
    EXPECT_TRUE(tabel.FieldExists("value255"));
    tabel.Close();

    // Read before any write by the current class: the text was inserted in the column value, and
    // the read must still find it.
    EXPECT_EQ(tabel.GetPdfPath(), "/gammel");
    tabel.SetValue("EXTRA_PDF_PATH", "/ny");
    const Raw raw = ReadRaw("EXTRA_PDF_PATH");
    // The write both fills value255 and empties the older column. If /gammel stayed behind, the
    // row would hold two different texts for one key.
    EXPECT_EQ(raw.value, "");
    EXPECT_EQ(raw.value255, "/ny");
    EXPECT_EQ(tabel.GetPdfPath(), "/ny");
}

TEST_F(CSettingsExtraTabelTest, DefaultsOfTheKeys)
{
    CSettingsExtraTabel tabel(&m_db);
    EXPECT_TRUE(tabel.UseDatePickers());
    EXPECT_EQ(tabel.IncludeWithdrawal210211(), std::optional(true));
    EXPECT_EQ(tabel.GetPdfPath(), "");
    EXPECT_EQ(tabel.GetPdfPathProtect(), "");
    EXPECT_EQ(tabel.GetPdfFontName(), "TIMES_ROMAN");
    EXPECT_EQ(tabel.GetPdfFontSize(), 12);
    // The two lists do not share a default: the company list starts at column 1, the employee list
    // at 0.
    EXPECT_EQ(tabel.GetListSortering(CSettingsExtraTabel::kFirmaListeSortering), 1);
    EXPECT_EQ(tabel.GetListSortering(CSettingsExtraTabel::kMedarbejderListeSortering), 0);

    struct Case
    {
        const char* value;
        bool datePickers;
        bool withdrawal;
    };
    // The same text goes to both keys, which have opposite senses. "1" switches the date pickers
    // off but keeps the withdrawal; "0" keeps the pickers but leaves the withdrawal out; an empty
    // text gives the default, true, for both.
    for (const Case c : {Case{"", true, true}, Case{"1", false, true}, Case{"0", true, false}})
    {
        SCOPED_TRACE(c.value);
        tabel.SetValue(CSettingsExtraTabel::kNoDatePicker, c.value);
        tabel.SetValue(CSettingsExtraTabel::kWithdraw210211, c.value);
        EXPECT_EQ(tabel.UseDatePickers(), c.datePickers);
        EXPECT_EQ(tabel.IncludeWithdrawal210211(), std::optional(c.withdrawal));
    }

    tabel.SetValue(CSettingsExtraTabel::kPdfFontSize, "");
    EXPECT_EQ(tabel.GetPdfFontSize(), 12);
    tabel.SetValue(CSettingsExtraTabel::kPdfFontSize, "9");
    EXPECT_EQ(tabel.GetPdfFontSize(), 9);
    // The stored text has a decimal comma. 10.5 has an exact binary form, so the plain comparison
    // below holds.
    tabel.SetValue(CSettingsExtraTabel::kPdfFontSize, "10,50");
    EXPECT_EQ(tabel.GetPdfFontSize(), 10.5);

    // A column outside 0-2 is stored as the list's default.
    tabel.SetListSortering(CSettingsExtraTabel::kFirmaListeSortering, 2);
    EXPECT_EQ(tabel.GetListSortering(CSettingsExtraTabel::kFirmaListeSortering), 2);
    tabel.SetListSortering(CSettingsExtraTabel::kFirmaListeSortering, 3);
    // The out-of-range 3 gives the default 1, not the 2 stored just before: a bad column replaces
    // the earlier choice.
    EXPECT_EQ(tabel.GetListSortering(CSettingsExtraTabel::kFirmaListeSortering), 1);
    tabel.SetListSortering(CSettingsExtraTabel::kMedarbejderListeSortering, -1);
    EXPECT_EQ(tabel.GetListSortering(CSettingsExtraTabel::kMedarbejderListeSortering), 0);
}

TEST_F(CSettingsExtraTabelTest, AValueThatCannotBeReadIsNotTakenForAMissingOne)
{
    CSettingsExtraTabel tabel(&m_db);
    tabel.SetValue(CSettingsExtraTabel::kNoDatePicker, "1");
    tabel.SetValue(CSettingsExtraTabel::kWithdraw210211, "0");
    std::string value;
    // An absent key and a failed read both return false. Only ReadFailed, checked after each,
    // tells them apart.
    EXPECT_FALSE(tabel.GetValue("EXTRA_MANGLER", value));
    EXPECT_FALSE(tabel.ReadFailed());
    {
        // The planned I/O error holds for this table as long as the object lives, so the closing
        // brace makes reads work again.
        platform::db::CPlannedStepFailure fejl({"SettingsExtra", "", SQLITE_IOERR});
        EXPECT_FALSE(tabel.GetValue(CSettingsExtraTabel::kWithdraw210211, value));
        EXPECT_TRUE(tabel.ReadFailed());
        // The income report must not take the stored "0" for the default "include".
        EXPECT_EQ(tabel.IncludeWithdrawal210211(), std::nullopt);
        // Only the look of the date fields: the default.
        EXPECT_TRUE(tabel.UseDatePickers());
    }
    // The same table object gives the stored values again once reads succeed, so a failed read
    // leaves no lasting default behind.
    EXPECT_EQ(tabel.IncludeWithdrawal210211(), std::optional(false));
    EXPECT_FALSE(tabel.UseDatePickers());
    EXPECT_TRUE(m_messages.Shown().empty());
}
