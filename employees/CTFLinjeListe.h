#pragma once

#include "data/CBeloebFormat.h"
#include "employees/CTillaegFradragData.h"

#include "platform/DateTime.h"

#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
class CTaellevaerkData;
class CTillaegFradragTabel;

/// The addition/deduction lines of one employee period while the line page edits them:
/// stored, new and deleted lines, addressed by visible index (the position among the
/// lines not deleted), and the one save that writes the changes back.
class CTFLinjeListe
{
public:
    /// Reads the period's lines; those read before a failure (told by the table) are
    /// listed, and the list is then not saved.
    CTFLinjeListe(CLoenDatabase* database, const CMedarbejderData& record);
    ~CTFLinjeListe();
    CTFLinjeListe(const CTFLinjeListe&) = delete;
    CTFLinjeListe& operator=(const CTFLinjeListe&) = delete;

    int GetCount() const;
    CTillaegFradragData GetAt(int index) const;
    /// Replaces the line but keeps its id; bKunTotal follows the amounts.
    void SetAt(int index, const CTillaegFradragData& line);
    /// Inserts a new line with a temporary id (below every id, never -1) before the line
    /// at the index, at the end past the last.
    void InsertAt(int index, const CTillaegFradragData& line);
    /// A stored line is marked deleted; a new line goes at once.
    void RemoveAt(int index);
    void Move(int from, int to);
    /// The lines not deleted, in list order.
    const std::vector<CTillaegFradragData>& GetLines();
    bool HasChanges() const;
    /// Writes every change in one transaction and reads the lines again; true when
    /// anything was written. A failure rolls every write back, keeps the list as it was
    /// and is reported; the result is then false.
    bool Save();
    /// The writes of Save inside the caller's transaction, without reading the lines
    /// again and without a message: false on a failure (the list keeps its changes) and,
    /// writing nothing, when the lines could not all be read or a line to change or delete
    /// is no longer as read (ChangedElsewhere()).
    /// written tells whether anything was written. Stored follows once the caller's
    /// transaction is committed.
    [[nodiscard]] bool Write(bool& written);
    /// The last Write stopped at a line another workstation changed or deleted since the
    /// lines were read.
    bool ChangedElsewhere() const { return m_aendret; }
    /// Reads the lines again after a committed Write.
    void Stored() { Load(); }

    /// Sum of antal over the kind-1 ATP lines whose id differs from excludedId.
    double SumAtpTimer(int excludedId) const;
    /// What the lines whose id differs from excludedId give the counter.
    double SumTaellerVaerdi(const CTaellevaerkData& taeller, int excludedId) const;

private:
    enum State
    {
        kStored = 0,
        kDeleted = 1,
        kNew = 2
    };
    struct Entry
    {
        CTillaegFradragData line;
        State state = kStored;
    };

    void Load();
    /// The array position of a visible index; the end when past the last.
    std::size_t Position(int index) const;
    int NextTemporaryId() const;
    const CTillaegFradragData* Snapshot(int id) const;
    bool Changed(const CTillaegFradragData& line) const;

    std::unique_ptr<CTillaegFradragTabel> m_tabel;
    CBeloebFormat m_format;
    std::string m_seNr;
    std::string m_cprNr;
    platform::CDateTime m_slutdato;
    std::vector<Entry> m_entries;
    std::vector<CTillaegFradragData> m_snapshot;
    std::vector<CTillaegFradragData> m_result;
    /// The stored lines were all read.
    bool m_laest = true;
    bool m_aendret = false;
};
