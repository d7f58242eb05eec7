#pragma once

#include "app/Tabelregistrering.h"
#include "common/DbTest.h"
#include "common/ServiceStandIns.h"
#include "common/TestSupport.h"
#include "companies/CFirmaData.h"
#include "data/CIndstillingsJournal.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CTabel.h"

#include "platform/db/CDaoRecordset.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

/// A table built for a test with the columns it names (text 50 unless typed otherwise).
class CTestTabel : public CTabel
{
public:
    struct Felt
    {
        std::string navn;
        short type;
        long size;
    };
    CTestTabel(CLoenDatabase* db, std::string navn, std::vector<Felt> felter = {})
        : CTabel(db), m_navn(std::move(navn)), m_felter(std::move(felter))
    {
    }
    std::string GetTableName() const override { return m_navn; }
    int CreateTable() override
    {
        const platform::db::CAendring aendringsnavn("CTestTabel::CreateTable", platform::db::kUdenSkaerm);
        if (CTabel::CreateTable() == -1)
        {
            return -1;
        }
        int ordinal = 0;
        for (const auto& f : m_felter)
        {
            m_definition->AddField(ordinal++, f.navn, f.type, f.size,
                                   f.type == platform::db::dbText ? platform::db::dbVariableField
                                                                  : platform::db::dbFixedField);
        }
        m_definition->AppendTableDef();
        return 1;
    }

private:
    std::string m_navn;
    std::vector<Felt> m_felter;
};

/// A fresh program folder with an open, empty database.
class CompanyDbTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        app::RegistrerTabeller();
        m_db.Create(m_folder.File("loendb.mdb").string());
        // A change of a company's settings entry is recorded there with its rows.
        const platform::db::CAendring opsaetning("CompanyDbTest::SetUp", platform::db::kUdenSkaerm);
        ASSERT_EQ(CIndstillingsJournal(&m_db).CreateTable(), 1);
    }
    void TearDown() override
    {
        m_db.CloseAll();
        ProgramFolderTest::TearDown();
    }

    /// Every table brought up as start-up leaves it, as a window finds them.
    void BringUpTables() { testsupport::BringUpTables(m_db); }
    /// Runs a statement with bound values straight on the engine.
    long Exec(const std::string& sql, const platform::db::Params& params = {})
    {
        const platform::db::CAendring aendringsnavn("CompanyDbTest::Exec", platform::db::kUdenSkaerm);
        return m_db.GetDatabase().Execute(sql, params);
    }
    /// Creates a table with the given columns.
    void MakeTable(const std::string& navn, std::vector<CTestTabel::Felt> felter)
    {
        CTestTabel t(&m_db, navn, std::move(felter));
        ASSERT_EQ(t.CreateTable(), 1);
    }
    /// "Medarbejdere" with the columns the company code uses.
    void MakeMedarbejdere()
    {
        MakeTable("Medarbejdere", {{"cpr_nr", platform::db::dbText, 10},
                                   {"se_nr", platform::db::dbText, 8},
                                   {"nyeste", platform::db::dbBoolean, 1},
                                   {"stoppet", platform::db::dbBoolean, 1},
                                   {"feriekort", platform::db::dbBoolean, 1}});
        // Upgraded as start-up leaves it, before any change of a test runs.
        const platform::db::CAendring opstart("opstart", platform::db::kUdenSkaerm);
        CMedarbejdereTabel medarbejdere(&m_db);
        ASSERT_EQ(medarbejdere.OpenTable(), 1);
    }
    void AddMedarbejder(const std::string& cpr, const std::string& se, bool nyeste,
                        bool stoppet)
    {
        Exec("insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, feriekort) "
             "values (?, ?, ?, ?, 0)",
             {cpr, se, nyeste, stoppet});
    }
    /// Number of rows of a table that hold a value in a column.
    long Count(const std::string& table, const std::string& column, const std::string& value)
    {
        CTestTabel t(&m_db, table);
        long n = -1;
        if (t.OpenSql("select count(*) from " + table + " where " + column + " = ?", {value},
                      false)
            == 1)
        {
            n = t.Recordset().GetFieldValue(0).AsLong();
        }
        t.Close();
        return n;
    }

    /// Every row of every table, as "table|value|value...", sorted: what a failed change
    /// must leave as it was.
    std::vector<std::string> Indhold()
    {
        std::vector<std::string> rows;
        for (const std::string& table : m_db.GetDatabase().GetTableNames())
        {
            platform::db::CDaoRecordset rs(&m_db.GetDatabase());
            rs.OpenSql("select * from " + table);
            for (; !rs.IsEOF(); rs.MoveNext())
            {
                std::string row = table;
                for (int i = 0; i < rs.GetFieldCount(); ++i)
                    row += "|" + rs.GetFieldValue(i).AsText();
                rows.push_back(row);
            }
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    testsupport::CNoCalculationStoredPay m_storedPay;
    CLoenDatabase m_db;
};
