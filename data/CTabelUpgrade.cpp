#include "data/CTabelUpgrade.h"

#include "data/CTabel.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"

#include <cstdint>
#include <memory>
#include <unordered_set>

#include <utility>

using platform::db::CDaoException;

namespace
{
std::string AsciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
} // namespace

CTabelUpgrade::CTabelUpgrade(CTabel& tabel, const std::vector<Group>& groups,
                             std::vector<std::string> singleIndexes)
    : m_tabel(tabel), m_groups(groups)
{
    for (std::string& index : singleIndexes)
        m_indexes.push_back({index, {index}});
}

void CTabelUpgrade::AddIndex(std::string name, std::vector<std::string> fields)
{
    m_indexes.push_back({std::move(name), std::move(fields)});
}

bool CTabelUpgrade::Plan()
{
    m_missing.clear();
    m_missingIndexes.clear();
    // A table found up to date stays so until the schema changes: a table object made
    // for every employee of a run checks once.
    platform::db::CDaoDatabase& database = m_tabel.GetLoenDatabase()->GetDatabase();
    std::string key = "upgrade:" + AsciiLower(m_tabel.GetTableName()) + ":"
                      + std::to_string(reinterpret_cast<std::uintptr_t>(&m_groups));
    for (const Index& index : m_indexes)
        key += ":" + index.name;
    try
    {
        if (database.IsOpen() && database.SchemaData(key))
            return false;
    }
    catch (const CDaoException&)
    {
        // Without the note the table is simply checked.
    }
    CTabelCloser closer(m_tabel);
    if (m_tabel.OpenTableDef() == -1)
    {
        // A table not made yet has nothing to upgrade until the schema changes: looking
        // for it again on every construction would cost a failed lookup each time.
        try
        {
            if (database.IsOpen() && database.FindTable(m_tabel.GetTableName()).empty())
                database.SchemaData(key) = std::make_shared<const bool>(true);
        }
        catch (const CDaoException&)
        {
            // Without the note the table is only looked for again next time.
        }
        return false;
    }
    try
    {
        const platform::db::CDaoTableDef& def = *m_tabel.GetDefinition()->GetTableDef();
        m_fieldCount = def.GetFieldCount();
        if (m_fieldCount > 0)
        {
            // Column names compare without regard to case; the program's are ASCII. One
            // set of them keeps the many probes of a frequent construction cheap.
            std::unordered_set<std::string> existing;
            for (int i = 0; i < m_fieldCount; ++i)
                existing.insert(AsciiLower(def.GetFieldInfo(i).name));
            const auto exists = [&existing](const char* name) {
                return existing.count(AsciiLower(name)) != 0;
            };
            for (std::size_t i = 0; i < m_groups.size(); ++i)
            {
                const Group& group = m_groups[i];
                Missing missing{i, {}, !exists(group.fields.front().name)};
                for (const Field& field : group.fields)
                    if (!exists(field.name))
                        missing.fields.push_back(&field);
                if (!missing.fields.empty())
                    m_missing.push_back(std::move(missing));
            }
            for (const Index& index : m_indexes)
                if (!m_tabel.GetDefinition()->HasIndex(index.name))
                    m_missingIndexes.push_back(&index);
        }
    }
    catch (const CDaoException&)
    {
        m_missing.clear();
        m_missingIndexes.clear();
    }
    const bool due = !m_missing.empty() || !m_missingIndexes.empty();
    try
    {
        if (!due && m_fieldCount > 0)
            database.SchemaData(key) = std::make_shared<const bool>(true);
    }
    catch (const CDaoException&)
    {
        // Only the note that spares the next check; the table is checked again then.
    }
    return due;
}

void CTabelUpgrade::Apply()
{
    CTabelCloser closer(m_tabel);
    if (m_tabel.OpenTableDef() == -1)
        return;
    CTabelDefinition& definition = *m_tabel.GetDefinition();
    int ordinal = m_fieldCount;
    for (const Missing& missing : m_missing)
    {
        try
        {
            for (const Field* field : missing.fields)
                definition.AddField(ordinal++, field->name, field->type, field->size,
                                    field->attributes);
        }
        catch (const CDaoException&)
        {
            m_lateAppendFailed |= m_groups[missing.group].late;
        }
    }
    for (const Index* index : m_missingIndexes)
    {
        try
        {
            definition.BeginIndex(index->name, static_cast<int>(index->fields.size()), false,
                                  false, false, true, false, false);
            for (const std::string& field : index->fields)
                definition.AddIndexField(field, false);
            definition.CreateIndex();
        }
        catch (const CDaoException&)
        {
            // A missing index only slows reads; it is looked for again at the next start.
        }
    }
}

bool CTabelUpgrade::IsNewGroup(std::size_t i) const
{
    for (const Missing& missing : m_missing)
        if (missing.group == i)
            return missing.probeMissing;
    return false;
}
