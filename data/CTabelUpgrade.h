#pragma once

#include <string>
#include <vector>

class CTabel;

/// Brings a table up to its current definition: appends the column groups that later
/// versions added and the indexes it should have. The table definition is
/// only looked at first, so that an up-to-date table costs no write and no lock; the
/// caller runs Apply() (with its fix-ups) in one transaction when something is due.
class CTabelUpgrade
{
public:
    struct Field
    {
        const char* name;
        short type;
        long size;
        long attributes;
    };
    struct Group
    {
        /// The first field is the probe: its absence marks the whole group as new.
        std::vector<Field> fields;
        /// A failed append of this group is told to the user by the caller.
        bool late = false;
    };

    CTabelUpgrade(CTabel& tabel, const std::vector<Group>& groups,
                  std::vector<std::string> singleIndexes);

    /// An index of several fields (ascending, not unique) the table should have; before
    /// Plan().
    void AddIndex(std::string name, std::vector<std::string> fields);

    /// Looks for missing fields and indexes; false when the table does not exist or is up
    /// to date. Every field of a group is probed, so that a group that was appended only
    /// in part is completed.
    bool Plan();
    /// Appends what Plan() found missing; an append that fails leaves out the rest of
    /// its group, an index that fails is left for the next time.
    void Apply();

    /// True when the probe of group i was missing (its fix-up is due).
    bool IsNewGroup(std::size_t i) const;
    /// True when a late group could not be appended.
    bool LateAppendFailed() const { return m_lateAppendFailed; }

private:
    struct Missing
    {
        std::size_t group;
        std::vector<const Field*> fields;
        bool probeMissing;
    };

    CTabel& m_tabel;
    const std::vector<Group>& m_groups;
    struct Index
    {
        std::string name;
        std::vector<std::string> fields;
    };
    std::vector<Index> m_indexes;
    std::vector<Missing> m_missing;
    std::vector<const Index*> m_missingIndexes;
    int m_fieldCount = 0;
    bool m_lateAppendFailed = false;
};
