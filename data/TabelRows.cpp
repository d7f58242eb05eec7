#include "data/TabelRows.h"

#include "data/Laesefejl.h"
#include "data/SkriveFejl.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

namespace tabelrows
{

bool ReadFirst(CTabel& tabel, const std::string& sql, const platform::db::Params& params,
               const std::function<void()>& read, bool warn, bool* failed)
{
    CLaesning laes = tabel.Laes(sql, params, warn);
    const Laeseudfald udfald = laes.Foerste([&](CTabelRecordset&) { read(); });
    if (udfald == Laeseudfald::Laesefejl && warn)
        laesefejl::Meld(tabel.GetLoenDatabase()->GetDatabase(), tabel.GetTableName());
    if (failed != nullptr)
        *failed = udfald == Laeseudfald::IkkeAabnet || udfald == Laeseudfald::Laesefejl;
    return udfald == Laeseudfald::Ok;
}

bool ReadAll(CTabel& tabel, const std::string& sql, const platform::db::Params& params,
             const std::function<void(CTabelRecordset&)>& read)
{
    return tabel.Laes(sql, params, true).ForHver(read) == Laeseudfald::Ok;
}

namespace
{

// Runs body in one transaction, committed when body returns true and the engine failed
// nowhere in it; kastet when the engine's failure was thrown out of it (the begin, the
// commit, or a statement body let through).
bool Koer(CLoenDatabase* database, const std::function<bool()>& body, bool& kastet)
{
    const platform::db::CAendring aendringsnavn("tabelrows::Koer", platform::db::kDel);
    kastet = false;
    try
    {
        platform::db::CTransaction transaction(database->GetDatabase());
        // A read that failed inside is not a missing row, whatever the body made of it:
        // nothing of the change is kept.
        const laesefejl::CFejlTaeller fejl(database->GetDatabase());
        if (!body() || fejl.Fejlet())
            return false;
        transaction.Commit();
        return true;
    }
    catch (const platform::db::CDaoException&)
    {
        kastet = true;
        return false;
    }
}

} // namespace

bool InTransaction(CLoenDatabase* database, const std::string& tabel,
                   const std::function<bool()>& body, bool* afvist)
{
    platform::db::CDaoDatabase& db = database->GetDatabase();
    const skrivefejl::CSkrivning skrivning(db);
    const unsigned long afvisninger = db.RefusalCount();
    bool kastet = false;
    if (Koer(database, body, kastet))
        return true;
    if (afvist != nullptr)
    {
        *afvist = db.RefusalCount() != afvisninger;
        if (*afvist)
            return false;
    }
    // Begun or committed, the change met the engine's failure: a full disk, a disk error
    // and another workstation's lock are each named as what they are, and so is a commit
    // refused for a row another workstation wrote after the look. A failure inside the body
    // has been told by the table with its cause.
    if (kastet)
        platform::ui::Warning(skrivefejl::TabelTekst(skrivning, tabel));
    return false;
}

bool StilleTransaktion(CLoenDatabase* database, const std::function<bool()>& body)
{
    const CStilleSkrivefejl stille;
    bool kastet = false;
    return Koer(database, body, kastet);
}

bool Save(CTabel& tabel, bool addNew, const std::string& currentSql,
          const platform::db::Params& params,
          const std::function<bool(CTabelRecordset&)>& write,
          const std::function<bool(const CTabelRecordset*)>& check, bool* readFailed)
{
    const platform::db::CAendring aendringsnavn("tabelrows::Save", platform::db::kDel);
    // The current row is found by one query; a new row is added through the same
    // recordset. A failure is the caller's to tell.
    if (readFailed != nullptr)
        *readFailed = false;
    CTabelCloser closer(tabel);
    if (tabel.OpenSql(currentSql, params, false) == -1)
    {
        if (readFailed != nullptr)
            *readFailed = true;
        return false;
    }
    bool saved = false;
    try
    {
        CTabelRecordset& recordset = tabel.Recordset();
        if (!addNew && check && !check(tabel.HasRows() ? &recordset : nullptr))
            return false;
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
    return saved;
}

} // namespace tabelrows
