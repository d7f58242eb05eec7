/*
 * Opens, creates, reads and changes the table of a table class, and turns engine exceptions into
 * return values and messages to the user. Opens go through the definition object; OpenTable and
 * OpenSql answer a missing table by calling the virtual CreateTable and trying once more. Creating
 * hands the definition to the database, so later closes must first ask whether it still lives.
 * Changes run straight on the database: ExecuteSql and Aendr only interpret what ExecuteCount
 * returns. Every open raises a counter, which Laes and LaesTabel pass on to the read they return.
 */
#include "data/CTabel.h"

#include "data/Laesefejl.h"

#include "data/CLoenDatabase.h"
#include "data/SkriveFejl.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <new>

using platform::db::CDaoException;
namespace jet = platform::db::jet;

// m_definition takes its pointer from m_ownDefinition, so the class must declare the owner first:
// members are initialised in the order of declaration.
CTabel::CTabel(CLoenDatabase* database)
    : m_ownDefinition(std::make_unique<CTabelDefinition>(database)),
      m_definition(m_ownDefinition.get()),
      m_database(database)
{
}

CTabel::~CTabel()
{
    // A definition owned here goes with everything it has open; one handed over stays
    // with the database (while it has not closed), so what this object opened on it is
    // closed now.
    if (!m_ownDefinition && m_mayBeOpen && !m_definitionAlive.expired())
        Close();
}

std::string CTabel::GetTableName() const
{
    return {};
}

int CTabel::CreateTable()
{
    try
    {
        m_definition->CreateTableDef(GetTableName());
        // Moved only once the database can keep it, so that it is never lost.
        m_definitionAlive = m_database->DefinitionsAlive();
        // The move changes the owner, not the address: m_definition stays valid, and the fields
        // and indexes are added through it after the handover.
        m_database->AddTabelDefinition(std::move(m_ownDefinition));
        return 1;
    }
    catch (const CDaoException&)
    {
        // Told below, as every failure to create.
    }
    catch (const std::bad_alloc&)
    {
    }
    platform::ui::Message("Couldn't create new table!");
    return -1;
}

int CTabel::CreateTableWith(const std::function<void(CTabelDefinition&)>& addFieldsAndIndexes)
{
    // The qualified name runs the base part only. A virtual call would come back to the override
    // that called this function and never end. A failure here has already been told.
    if (CTabel::CreateTable() == -1)
        return -1;
    try
    {
        // An engine exception in here skips AppendTableDef, so a half-described table is not
        // appended.
        addFieldsAndIndexes(*m_definition);
        m_definition->AppendTableDef();
        return 1;
    }
    catch (const CDaoException&)
    {
        // Told below, as every failure to create.
    }
    catch (const std::bad_alloc&)
    {
    }
    platform::ui::Message("Couldn't create fields in new table!");
    return -1;
}

bool CTabel::AddMissingField(const std::string& name, short type, long size, long attributes)
{
    try
    {
        platform::db::CDaoTableDef* tableDef = m_definition->GetTableDef();
        if (!tableDef || !tableDef->IsOpen() || tableDef->HasField(name))
            return false;
        // The field count is the next free ordinal counted from 0: a table of 5 fields passes 5,
        // which AddField stores as position 6.
        m_definition->AddField(tableDef->GetFieldCount(), name, type, size, attributes);
        return true;
    }
    catch (const CDaoException&)
    {
        return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void CTabel::WarnLocked(bool show) const
{
    if (show)
        laesefejl::Meld(m_database->GetDatabase(), GetTableName());
}

int CTabel::OpenTable()
{
    // Set before the attempt, since a failed open can leave the table definition open when only
    // the recordset failed; CloseIfOpen then still cleans up.
    m_mayBeOpen = true;
    // Counted even if the open fails, because the attempt may already have replaced the recordset
    // of an earlier read.
    ++m_aabning;
    try
    {
        m_definition->OpenTable(GetTableName());
        m_openedBySql = false;
        return 1;
    }
    catch (const CDaoException& e)
    {
        // Only a missing table leads on to creation; any other failure, such as a lock, ends here.
        if (e.GetJetError() != jet::kNoSuchTable)
        {
            WarnLocked(true);
            return -1;
        }
    }
    // Virtual, so the override of the table class adds its fields and indexes before the second
    // and last try.
    if (CreateTable() == -1)
    {
        WarnLocked(true);
        return -1;
    }
    try
    {
        m_definition->OpenTable(GetTableName());
        m_openedBySql = false;
        return 1;
    }
    catch (const CDaoException&)
    {
        WarnLocked(true);
        return -1;
    }
}

int CTabel::OpenTableDef()
{
    m_openedBySql = false;
    m_mayBeOpen = true;
    ++m_aabning;
    try
    {
        // A missing table is not created here: CTabelUpgrade::Plan takes the -1 as nothing to
        // upgrade.
        m_definition->OpenTableDef(GetTableName());
        return 1;
    }
    catch (const CDaoException&)
    {
        return -1;
    }
}

void CTabel::Close()
{
    m_mayBeOpen = false;
    // After a statement only the recordset goes and the table definition stays; after the other
    // opens both go.
    if (m_openedBySql)
        m_definition->CloseSql();
    else
        m_definition->Close();
}

void CTabel::CloseIfOpen()
{
    // A weak_ptr that was never set also counts as expired, so a definition still owned here is
    // recognised by m_ownDefinition. After the handover only the weak_ptr tells whether
    // m_definition may be used.
    if (m_mayBeOpen && (m_ownDefinition || !m_definitionAlive.expired()))
        Close();
}

int CTabel::OpenSql(const std::string& sql, bool showMessage)
{
    return OpenSql(sql, {}, showMessage);
}

int CTabel::OpenSql(const std::string& sql, const platform::db::Params& params, bool showMessage)
{
    m_mayBeOpen = true;
    ++m_aabning;
    try
    {
        m_definition->OpenSql(sql, params);
        m_openedBySql = true;
        return 1;
    }
    catch (const CDaoException& e)
    {
        // The definition stores the new recordset before it runs the statement, so a failed one
        // leaves an unopened recordset behind, removed here before the table is created or the
        // failure returned.
        m_definition->CloseSql();
        if (e.GetJetError() != jet::kNoSuchTable)
        {
            WarnLocked(showMessage);
            return -1;
        }
    }
    // Creates this object's own table only. If the statement names another table that is missing,
    // the result is still -1.
    if (CreateTable() == -1)
    {
        WarnLocked(showMessage);
        return -1;
    }
    try
    {
        m_definition->OpenSql(sql, params);
        m_openedBySql = true;
        return 1;
    }
    catch (const CDaoException&)
    {
        m_definition->CloseSql();
        WarnLocked(showMessage);
        return -1;
    }
}

namespace
{
// One flag per thread, so silence on one thread leaves the messages of the others alone.
thread_local bool t_stilleSkrivefejl = false;
} // namespace

CStilleSkrivefejl::CStilleSkrivefejl() : m_forrige(t_stilleSkrivefejl)
{
    t_stilleSkrivefejl = true;
}

CStilleSkrivefejl::~CStilleSkrivefejl()
{
    // Puts back the earlier value instead of false, so these objects can nest: an inner one saved
    // true and leaves the outer one's silence in force, and the outer one saved false and ends it.
    t_stilleSkrivefejl = m_forrige;
}

int CTabel::ExecuteSql(const std::string& sql, const platform::db::Params& params)
{
    const platform::db::CAendring aendringsnavn("CTabel::ExecuteSql", platform::db::kDel);
    return ExecuteCount(sql, params) < 0 ? -1 : 1;
}

Raekkeudfald CTabel::Aendr(const std::string& sql, const platform::db::Params& params)
{
    const platform::db::CAendring aendringsnavn("CTabel::Aendr", platform::db::kDel);
    const long aendret = ExecuteCount(sql, params);
    // For example 3 changed rows give Gjort, 0 give Borte and -1 gives Fejlet.
    return aendret < 0 ? Raekkeudfald::Fejlet : aendret == 0 ? Raekkeudfald::Borte
                                                             : Raekkeudfald::Gjort;
}

long CTabel::ExecuteCount(const std::string& sql, const platform::db::Params& params)
{
    const platform::db::CAendring aendringsnavn("CTabel::ExecuteCount", platform::db::kDel);
    // Must be made before the statement runs, so that Fejlet() below speaks of this statement and
    // not of an earlier one.
    const laesefejl::CFejlTaeller fejl(m_database->GetDatabase());
    std::string kendtAarsag;
    // The engine failed in this statement, and its last failure is this one's.
    bool motorfejl = false;
    try
    {
        return m_database->GetDatabase().Execute(sql, params);
    }
    catch (const CDaoException& e)
    {
        if (e.GetJetError() == jet::kDiskError || e.GetJetError() == jet::kCannotOpen)
            kendtAarsag = skrivefejl::Aarsag(m_database->GetDatabase());
        // A unique index that keeps a row single (one current row per employee) says what
        // the write would have made twice.
        else if (e.GetJetError() == jet::kDuplicateKey)
            kendtAarsag = skrivefejl::DubletAarsag(m_database->GetDatabase());
        // A missing table is not counted as a failure of the engine, yet is one.
        motorfejl = fejl.Fejlet() || e.GetJetError() == jet::kNoSuchTable;
    }
    catch (const std::bad_alloc&)
    {
    }
    // A full disk, a read-only file or a refused second current row is named as what it
    // is, any other failure with the engine's cause; never the statement, whose text tells
    // the user nothing. The table is called locked only when another workstation holds the
    // lock, never for a damaged page.
    std::string tekst;
    // A known cause goes before the lock test. When memory ran out, motorfejl is still false and
    // the text gets no engine cause, since the engine's last failure would belong to something
    // else.
    if (!kendtAarsag.empty())
        tekst = skrivefejl::TabelTekst(GetTableName(), kendtAarsag);
    else if (motorfejl && laesefejl::Laast(m_database->GetDatabase()))
        tekst = platform::text::Format("Tabellen %s er låst.\n\n", GetTableName().c_str())
                + laesefejl::Aarsag(m_database->GetDatabase());
    else
        tekst = skrivefejl::TabelTekst(
            GetTableName(), motorfejl ? laesefejl::Aarsag(m_database->GetDatabase()) : "");
    // Silence drops only the box; the caller still gets -1.
    if (!t_stilleSkrivefejl)
        platform::ui::Warning(tekst);
    return -1;
}

bool CTabel::TableExists()
{
    try
    {
        return m_database->GetDatabase().TableExists(GetTableName());
    }
    catch (const CDaoException&)
    {
        // False is therefore no proof that the table is missing: the engine may have failed to
        // look.
        return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool CTabel::HasRows()
{
    CTabelRecordset* recordset = m_definition->GetRecordset();
    // Both ends at once mean an empty recordset; a position before the first or after the last row
    // sets only one of them.
    return recordset && recordset->IsOpen() && !(recordset->IsBOF() && recordset->IsEOF());
}

bool CTabel::FieldExists(const std::string& fieldName)
{
    try
    {
        platform::db::CDaoTableDef* tableDef = m_definition->GetTableDef();
        // Without an open definition the answer is false, the same as for a field that is missing.
        return tableDef && tableDef->IsOpen() && tableDef->HasField(fieldName);
    }
    catch (const CDaoException&)
    {
        return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

std::string CTabel::TableSql(const std::string& format) const
{
    const std::string name = GetTableName();
    std::string out;
    out.reserve(format.size() + name.size());
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        // Only "%s" is replaced; any other percent sign is copied, also one at the very end, where
        // the length test stops the look ahead. With the table name T, "%%s" becomes "%T".
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's')
        {
            out += name;
            ++i;
        }
        else
            out += format[i];
    }
    return out;
}

CLaesning CTabel::Laes(const std::string& sql, const platform::db::Params& params,
                       bool showMessage)
{
    // Must come before m_aabning is read below, as OpenSql raises it: the read has to carry the
    // number of its own open.
    const bool opened = OpenSql(sql, params, showMessage) == 1;
    return CLaesning(this, m_aabning, opened ? Laeseudfald::Ok : Laeseudfald::IkkeAabnet);
}

CLaesning CTabel::LaesTabel()
{
    // A missing table that could be created also counts as opened and gives Ok.
    const bool opened = OpenTable() == 1;
    return CLaesning(this, m_aabning, opened ? Laeseudfald::Ok : Laeseudfald::IkkeAabnet);
}
