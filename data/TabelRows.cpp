#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

namespace tabelrows
{

bool ReadFirst(CTabel& tabel, const std::string& sql, const platform::db::Params& params,
               const std::function<void()>& read, bool warn, bool* failed)
{
    if (failed != nullptr)
        *failed = false;
    if (tabel.OpenSql(sql, params, true) == -1)
    {
        if (failed != nullptr)
            *failed = true;
        if (warn)
            platform::ui::Warning(
                platform::text::Format("Tabellen %s er låst eller den søgte record findes ikke!",
                                       tabel.GetTableName().c_str()));
        tabel.Close();
        return false;
    }
    bool done = false;
    try
    {
        if (tabel.HasRows())
        {
            read();
            done = true;
        }
    }
    catch (const platform::db::CDaoException&)
    {
        done = false;
        if (failed != nullptr)
            *failed = true;
    }
    tabel.Close();
    return done;
}

bool ReadAll(CTabel& tabel, const std::string& sql, const platform::db::Params& params,
             const std::function<void(CTabelRecordset&)>& read)
{
    if (tabel.OpenSql(sql, params, true) == -1)
    {
        tabel.Close();
        return false;
    }
    bool ok = true;
    try
    {
        for (CTabelRecordset& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
            read(rs);
    }
    catch (const platform::db::CDaoException&)
    {
        ok = false;
    }
    tabel.Close();
    return ok;
}

bool InTransaction(CLoenDatabase* database, const std::string& lockedTable,
                   const std::function<bool()>& body)
{
    try
    {
        platform::db::CTransaction transaction(database->GetDatabase());
        if (!body())
            return false;
        transaction.Commit();
        return true;
    }
    catch (const platform::db::CDaoException&)
    {
        platform::ui::Warning(platform::text::Format("Tabellen %s er låst!", lockedTable.c_str()));
        return false;
    }
}

bool Save(CTabel& tabel, bool addNew, const std::string& currentSql,
          const platform::db::Params& params,
          const std::function<bool(CTabelRecordset&)>& write,
          const std::function<bool(const CTabelRecordset*)>& check)
{
    // The current row is found by one query; a new row is added through the same
    // recordset. A failure is the caller's to tell.
    if (tabel.OpenSql(currentSql, params, false) == -1)
        return false;
    bool saved = false;
    try
    {
        CTabelRecordset& recordset = tabel.Recordset();
        if (!addNew && check && !check(tabel.HasRows() ? &recordset : nullptr))
        {
            tabel.Close();
            return false;
        }
        if (!addNew && tabel.HasRows())
            recordset.Edit();
        else
            recordset.AddNew();
        if (write(recordset))
        {
            recordset.Update();
            saved = true;
        }
    }
    catch (const platform::db::CDaoException&)
    {
        saved = false;
    }
    tabel.Close();
    return saved;
}

} // namespace tabelrows
