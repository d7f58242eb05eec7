/*
 * Holds one engine table definition and one recordset for a table object, and builds new tables
 * and indexes. Opening a table opens the definition first and the recordset on top of it, while a
 * statement needs the recordset alone. A new table takes CreateTableDef, AddField for its columns,
 * then BeginIndex, AddIndexField and CreateIndex for an index, and AppendTableDef last. AddField
 * and CreateIndex also work on the open definition of an existing table, which is how upgrades use
 * them.
 */
#include "data/CTabelDefinition.h"

#include "data/CLoenDatabase.h"

#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <new>

using platform::db::CDaoException;
using platform::db::CDaoFieldInfo;
using platform::db::CDaoIndexInfo;
using platform::db::CDaoTableDef;
namespace jet = platform::db::jet;

CTabelRecordset::CTabelRecordset(CLoenDatabase* db) : CDaoRecordset(&db->GetDatabase()) {}

CTabelRecordset::~CTabelRecordset() = default;

// db is dereferenced at once, so it must not be null.
CTabelDefinition::CTabelDefinition(CLoenDatabase* db)
    : m_tableDef(std::make_unique<CDaoTableDef>(&db->GetDatabase())), m_database(db)
{
}

CTabelDefinition::~CTabelDefinition()
{
    // Members are destroyed in reverse order of declaration, which would take the table definition
    // before the recordset opened on it. Close() takes the recordset first.
    Close();
}

void CTabelDefinition::OpenTable(const std::string& tableName)
{
    m_tableName = tableName;
    OpenRecordset();
}

void CTabelDefinition::OpenRecordset()
{
    // Close() deletes the definition object, so a reopen has to make a new one.
    if (!m_tableDef)
        m_tableDef = std::make_unique<CDaoTableDef>(&m_database->GetDatabase());
    // A definition that is already open is kept whatever m_tableName now says, so going to another
    // table takes a Close() first.
    if (!m_tableDef->IsOpen())
        m_tableDef->Open(m_tableName);
    // Stored before it is opened: if the open throws, an unopened recordset remains, which is why
    // CTabel::HasRows also asks IsOpen().
    m_recordset = std::make_unique<CTabelRecordset>(m_database);
    m_recordset->OpenTable(*m_tableDef);
}

void CTabelDefinition::OpenTableDef(const std::string& tableName)
{
    if (!m_tableDef)
        m_tableDef = std::make_unique<CDaoTableDef>(&m_database->GetDatabase());
    if (!m_tableDef->IsOpen())
        m_tableDef->Open(tableName);
}

void CTabelDefinition::CloseRecordset()
{
    m_recordset.reset();
}

void CTabelDefinition::CloseTableDef()
{
    m_tableDef.reset();
}

void CTabelDefinition::Close()
{
    CloseRecordset();
    CloseTableDef();
}

void CTabelDefinition::OpenSql(const std::string& sql, const platform::db::Params& params)
{
    m_sqlOpen = true;
    m_recordset = std::make_unique<CTabelRecordset>(m_database);
    m_recordset->OpenSql(sql, params);
}

void CTabelDefinition::CloseSql()
{
    CloseRecordset();
    m_sqlOpen = false;
}

long CTabelDefinition::GetRecordCount(const std::string& tableName)
{
    // Without this, a definition still open on another table would be reused and its rows counted.
    // A recordset the caller had open is gone afterwards.
    Close();
    long count = 0;
    try
    {
        OpenTable(tableName);
        if (m_recordset)
            count = m_recordset->GetRecordCount();
    }
    catch (const CDaoException&)
    {
        // Any engine failure ends here, so 0 can also mean that the table could not be read.
        count = 0;
    }
    Close();
    return count;
}

void CTabelDefinition::CreateTableDef(const std::string& tableName)
{
    // Kept so that a later OpenRecordset() opens the table created here.
    m_tableName = tableName;
    if (!m_tableDef)
        m_tableDef = std::make_unique<CDaoTableDef>(&m_database->GetDatabase());
    m_tableDef->Create(tableName);
}

void CTabelDefinition::AddField(int ordinal, const std::string& name, short type, long size,
                                long attributes)
{
    const platform::db::CAendring aendringsnavn("CTabelDefinition::AddField", platform::db::kUdenSkaerm);
    if (!m_tableDef)
        throw CDaoException(jet::kGeneral, "No table definition is open");
    CDaoFieldInfo info;
    info.name = name;
    info.type = type;
    info.size = size;
    info.attributes = attributes;
    // Callers count from 0 and the engine description from 1: ordinal 0 is stored as position 1.
    info.ordinalPosition = static_cast<short>(ordinal + 1);
    // Rows may leave the field null, which rows from before an upgrade depend on.
    info.required = false;
    info.allowZeroLength = type == platform::db::dbText || type == platform::db::dbMemo;
    info.collatingOrder = platform::db::dbSortGeneral;
    m_tableDef->CreateField(info);
    m_fieldInfos.push_back(info);
}

bool CTabelDefinition::HasIndex(const std::string& name)
{
    try
    {
        if (!m_tableDef || !m_tableDef->IsOpen())
            return false;
        // The returned name is compared once more so that only an exact match, case included,
        // counts.
        return m_tableDef->GetIndexInfo(name).name == name;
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

void CTabelDefinition::BeginIndex(const std::string& name, int fieldCount, bool primary,
                                  bool unique, bool clustered, bool ignoreNulls, bool required,
                                  bool foreign)
{
    // Starts from an empty description, so nothing of the previous index carries over;
    // SetIndexCondition must therefore come after this call.
    m_indexBeingBuilt = CDaoIndexInfo{};
    m_indexBeingBuilt.name = name;
    // The number of slots is the count that AddIndexField and CreateIndex check against; a
    // negative count becomes 0.
    m_indexBeingBuilt.fields.resize(static_cast<std::size_t>(fieldCount > 0 ? fieldCount : 0));
    m_indexBeingBuilt.primary = primary;
    // A primary index is made unique even when the caller passes false for unique.
    m_indexBeingBuilt.unique = unique || primary;
    m_indexBeingBuilt.clustered = clustered;
    m_indexBeingBuilt.ignoreNulls = ignoreNulls;
    m_indexBeingBuilt.required = required;
    m_indexBeingBuilt.foreign = foreign;
    m_indexFieldCount = 0;
}

void CTabelDefinition::AddIndexField(const std::string& name, bool descending)
{
    // An index begun with 2 fields throws at the third call, before anything is written past the
    // slots.
    if (m_indexFieldCount >= static_cast<int>(m_indexBeingBuilt.fields.size()))
        throw CDaoException(jet::kGeneral, "More index fields than the index was begun with");
    m_indexBeingBuilt.fields[static_cast<std::size_t>(m_indexFieldCount++)] = {name, descending};
}

void CTabelDefinition::SetIndexCondition(const std::string& condition)
{
    m_indexBeingBuilt.condition = condition;
}

void CTabelDefinition::CreateIndex()
{
    const platform::db::CAendring aendringsnavn("CTabelDefinition::CreateIndex", platform::db::kUdenSkaerm);
    if (!m_tableDef)
        throw CDaoException(jet::kGeneral, "No table definition is open");
    // An index begun with 2 fields but given 1 would otherwise reach the engine with a nameless
    // field.
    if (m_indexFieldCount != static_cast<int>(m_indexBeingBuilt.fields.size()))
        throw CDaoException(jet::kGeneral, "Fewer index fields than the index was begun with");
    m_tableDef->CreateIndex(m_indexBeingBuilt);
    m_indexInfos.push_back(m_indexBeingBuilt);
}

void CTabelDefinition::AppendTableDef()
{
    const platform::db::CAendring aendringsnavn("CTabelDefinition::AppendTableDef", platform::db::kUdenSkaerm);
    if (!m_tableDef)
        throw CDaoException(jet::kGeneral, "No table definition is open");
    // Needed for a new table only; CTabelUpgrade adds to an existing one without it.
    m_tableDef->Append();
}

CTabelRecordset& CTabelDefinition::Recordset()
{
    // Tests only that a recordset object exists; one whose open failed is still returned until it
    // is closed.
    if (!m_recordset)
        throw CDaoException(jet::kGeneral, "No recordset is open");
    return *m_recordset;
}
