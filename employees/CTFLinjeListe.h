#pragma once

#include "data/CBeloebFormat.h"
#include "employees/CTillaegFradragData.h"
#include "employees/TFLinjeFletning.h"

#include "platform/DateTime.h"
#include "platform/db/Stand.h"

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
    /// and is reported; a refusal (ChangedElsewhere) is told and keeps the user's changes
    /// over the lines as they now stand (Behold). The result is then false.
    bool Save();
    /// The writes of Save inside the caller's transaction, without reading the lines
    /// again and without a message, under the look of the lines' read: each line the user
    /// changed is read again and only the fields the user changed are written over it;
    /// a line deleted goes only while no other workstation wrote it since the read. False
    /// on a failure (the list keeps its changes) and, writing nothing, when the lines could
    /// not all be read or a line was refused (ChangedElsewhere()): a field the user changed
    /// was changed by another workstation too, a line the user deleted was changed by
    /// another workstation, or a line the user changed is gone.
    /// written tells whether anything was written. Stored follows once the caller's
    /// transaction is committed.
    [[nodiscard]] bool Write(bool& written);
    /// The last Write was refused for the lines Afvisninger() names.
    bool ChangedElsewhere() const { return m_aendret; }
    const std::vector<tflinjefletning::Afvisning>& Afvisninger() const
    {
        return m_afvisninger;
    }
    /// After a refused Write (outside or inside the caller's transaction): the lines as
    /// they now stand with the user's changes laid over them, new lines kept, deleted lines
    /// still deleted; lines gone lose the user's change of them, lines stored since are
    /// listed by their kind. The next Save stores the user's values over what is stored.
    void Behold();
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
    /// Where the database's count of changes stood when the lines were read: a line
    /// another workstation wrote after it is told apart from this workstation's own stores.
    platform::db::Stand m_blik;
    /// The stored lines were all read.
    bool m_laest = true;
    bool m_aendret = false;
    std::vector<tflinjefletning::Afvisning> m_afvisninger;
};
