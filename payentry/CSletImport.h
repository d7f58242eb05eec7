#pragma once

#include "payentry/CGemImportTabel.h"
#include "data/VistUdvalg.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;

/// Taking an import back: the register's imports newest first, and for one of them the
/// lines it wrote that are still in their employee's current period deleted, with those
/// employees' payslips and counters recomputed, in one transaction. Master data, new
/// employees and new periods stay.
class CSletImport
{
public:
    CSletImport(CLoenDatabase* db, const CSettings& settings);
    ~CSletImport();
    CSletImport(const CSletImport&) = delete;
    CSletImport& operator=(const CSletImport&) = delete;

    /// Reads the register, each import with its lines as shown; a read that fails keeps the
    /// imports read so far.
    void Load();
    const std::vector<GemtImport>& GetImports() const { return m_imports; }
    /// "dd-mm-yyyy  kl. %H:%M" and the number of lines: one line of the list.
    static std::string Linje(const GemtImport& import);

    /// Asks "Slet %d tillæg/fradrag ?" and on Yes takes the import at the position back.
    /// The number of lines deleted (after "Der blev slettet %d tillæg/fradrag"), or nothing
    /// when the user said no or it failed (nothing is then changed).
    std::optional<int> Tilbagefoer(std::size_t position);

private:
    struct Tabeller;

    /// Deletes the import's lines as shown (vist), in one transaction; aendret when another
    /// workstation changed one of them or gave the import another line meanwhile.
    std::optional<int> Slet(int importId, const VistUdvalg& vist, bool& aendret);

    CLoenDatabase* m_db;
    std::unique_ptr<Tabeller> m_tabeller;
    std::vector<GemtImport> m_imports;
    /// Each import's lines as the list was read with it.
    std::vector<std::optional<VistUdvalg>> m_viste;
};
