#pragma once

#include "payentry/CArkGitter.h"

#include "data/CMedarbejderData.h"
#include "data/Lagring.h"
#include "data/MedarbejderFletning.h"
#include "employees/CTillaegFradragData.h"
#include "employees/TFLinjeFletning.h"

#include "platform/db/Stand.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CLoenBeregner;
class CLoenDatabase;
class CMedarbejdereTabel;
class CSettings;
class CTaellerBeregner;
class CTFCache;
class CTillaegFradragTabel;

/// The column choice of the pay-entry sheet: field codes 0-30, sort order 0-8 and whether
/// addition/deduction lines are shown.
struct ArkValg
{
    std::vector<int> felter;
    int sortering = 0;
    bool linjer = false;
};

/// What the sheet asks of the window that shows it. The defaults do nothing, so the
/// sheet runs without a display.
class IArkVindue
{
public:
    virtual ~IArkVindue() = default;
    /// Scrolls the cell into view and focuses its window (an edit field with its whole
    /// text selected).
    virtual void FocusCell(CArkGitterFelt& /*cell*/) {}
    /// The cell's text was refused: tell why, then give the cell the focus again.
    virtual void RefuseCell(CArkGitterFelt& cell, const std::string& message);
    /// The live cells' state changed: the windows take it over.
    virtual void SyncCells() {}
    /// A sheet rectangle (before scrolling) must be painted again.
    virtual void Invalidate(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
    /// Fields were added, removed or moved: extent and scroll bars anew, paint everything.
    virtual void LayoutChanged() {}
    /// Popup menu 130 at a sheet point; the choice comes back through AddNewLine.
    virtual void ShowNewLineMenu(int /*x*/, int /*y*/) {}
    /// Dialog 128: the id of the chosen earlier line, or -1 when cancelled.
    virtual int ChooseArchivedLine(const std::string& /*seNr*/, const std::string& /*cprNr*/)
    {
        return -1;
    }
};

/// The pay-entry sheet without its window: every current employee of a company as one
/// display row of laid-out fields, the live cells of the current row, and the rules for
/// activating, committing and taking back rows and their addition/deduction lines.
class CArkModel
{
public:
    CArkModel(CLoenDatabase* database, const CSettings& settings);
    ~CArkModel();
    CArkModel(const CArkModel&) = delete;
    CArkModel& operator=(const CArkModel&) = delete;

    void SetVindue(IArkVindue* vindue) { m_vindue = vindue ? vindue : &m_ingenVindue; }
    /// The company and the column choice; LoadSheet reads them.
    void SetSeNr(const std::string& seNr) { m_seNr = seNr; }
    const std::string& GetSeNr() const { return m_seNr; }
    ArkValg& Valg() { return m_valg; }
    const ArkValg& Valg() const { return m_valg; }

    /// Reads the company's current rows in the chosen order, lays them out and activates
    /// the first. Starts a new editing period: the change flags and pre-images are reset.
    void LoadSheet();
    /// Reads the row and makes its cells live. A row that cannot be read, or is gone, is
    /// told (the cause of a failed read named) and leaves no row current.
    void ActivateRow(int row);
    /// Stores the current row's cells; when anything changed, writes the changed lines,
    /// recomputes the payslip, saves the row with bset 0 and recomputes its counters, all
    /// in one transaction. False when the row could not be written or a cell holds a text
    /// its field refuses (the user has been told, nothing is stored); moving to another
    /// row then stays on this one.
    bool CommitRow();
    /// CommitRow for a command that moves no focus first (a payslip button, closing,
    /// another tab): the field being typed in is taken as if it had been left.
    bool CommitTypedRow();
    void RepaintRow();
    /// "Lås op" of the field's row: the row opens for editing until it is left.
    void UnlockRow(int field);
    /// Commits the row and, when a row was saved since the load, asks whether to keep the
    /// changes, naming the employees whose rows or lines changed; No takes back what this
    /// sheet wrote (see Restore). Where the sheet can stay (KanBlive), "Annuller" is offered
    /// too (Annulleret, nothing taken back); a refused text or a row that could not be
    /// written keeps it as it is, without the question (Afvist, Fejlet).
    /// Where the sheet cannot stay (Tvungen) the question is asked all the same, and the
    /// answer is Afvist or Fejlet when the typed row was not stored, Fejlet when "Nej" could
    /// not take the changes back (told).
    [[nodiscard]] lagring::Udfald Gem(lagring::Lukning lukning);

    // Navigation and focus.
    bool IsEnterable(int field) const;
    int FindFirstField() const;
    int FindFirstFieldOfLine(int line) const;
    int FindNextField(int field) const;
    int FindPrevField(int field) const;
    int FindFieldBelow(int field) const;
    int FindFieldAbove(int field) const;
    void FocusField(int field);
    void FocusCell(CArkGitterFelt& cell);
    /// A live cell's window got the focus by itself (a click into it).
    void NoteFocus(int cellId) { m_focusId = cellId; }

    /// A live cell lost the focus: its text is normalised, a line total follows antal x
    /// sats, and the ATP hours follow the hours. A text its field refuses stays as typed
    /// and the window tells why.
    void OnFocusLost(int cellId);
    /// The message for an enabled live edit cell whose text its field refuses; nothing when
    /// it fits.
    std::optional<std::string> Afvisning(const CArkGitterFelt& cell) const;
    /// The first cell of the current row whose text its field refuses; null when none.
    CArkGitterFelt* AfvistCelle() const;
    /// Navigation key of a live cell: 2 up, 3 down, 4 left (previous), 5 next.
    void OnNavigate(int cellId, int code);
    /// A live button was pressed or a live check box toggled (its state already set).
    void OnCellCommand(int cellId);
    /// A click on a painted field of another row; true when something happened.
    bool ClickField(int field);
    /// A painted button released inside its field ("Lås op", "Slet", "Nyt tillæg/fradrag"
    /// at the point, "Hent fra arkiv...").
    void PressButton(int field, int x, int y);

    // Addition/deduction lines.
    /// "Nyt tillæg/fradrag" of the field's row: the current row is committed, then the
    /// menu of kinds is shown; nothing when the commit is refused.
    void ShowNewLineMenu(int field, int x, int y);
    void AddNewLine(int kode);
    void FetchArchivedLine(int field);
    /// "Slet" of the field's line: deleted while it is as the sheet shows it; false when it
    /// was not (told: changed or deleted elsewhere, the sheet then shows it as stored, or
    /// the write failed, with its cause).
    bool DeleteLine(int field);
    void OnKunBeloeb(CArkGitterFelt& cell);
    void OnEgenProcent(CArkGitterFelt& cell);
    void UpdateAtpTimer();

    // State for the window and tests.
    const std::vector<CArkFelt>& Felter() const { return m_felter; }
    const CArkGitter& Gitter() const { return m_gitter; }
    CArkGitter& Gitter() { return m_gitter; }
    int GetCurrentRow() const { return m_current; }
    int GetRowCount() const { return static_cast<int>(m_cprNumre.size()); }
    const std::vector<std::string>& CprNumre() const { return m_cprNumre; }
    bool IsLocked(int row) const { return row >= 0 && row < GetRowCount() && m_locked[row]; }
    bool IsUnlocked() const { return m_unlocked; }
    bool IsChanged() const { return m_changed; }
    int GetFocusId() const { return m_focusId; }
    /// The live cell of a field of the current row, or null.
    CArkGitterFelt* CellOf(int field) const;
    /// The laid-out field of a live cell of the current row; -1 when it has none.
    int FieldOf(const CArkGitterFelt& cell) const;
    /// The live cell of the current row with that line and field code.
    CArkGitterFelt* FindLiveCell(int line, int code) const;
    /// The current row as read or last stored, and as edited.
    const CMedarbejderData& Stored() const { return m_stored; }
    const CMedarbejderData& Working() const { return m_working; }
    const std::vector<CTillaegFradragData>& StoredLines() const { return m_storedLines; }

    static void BuildLineTemplate(CArkGitter& grid, int& counter);

private:
    struct RowImage
    {
        CMedarbejderData before;
        CMedarbejderData after;
        /// The fields the sheet's user changed in its stores (by medarbejderfletning's
        /// groups): what "Nej" takes back, and nothing else.
        std::vector<bool> rettede;
        /// The look under which the sheet last wrote the row.
        platform::db::Stand blik;
    };
    struct LineImage
    {
        std::optional<CTillaegFradragData> before;
        std::optional<CTillaegFradragData> after;
        /// The fields the sheet's user changed in a line it changed (by tflinjefletning's
        /// groups): what "Nej" takes back.
        std::vector<bool> rettede;
        /// The employee's period row the line belongs to, and the look under which the
        /// sheet last saw it as it wrote the line: "Nej" writes into that period only
        /// while no other workstation wrote the row since (closed it, most often).
        std::int64_t periode = 0;
        platform::db::Stand blik;
    };

    /// The company's current rows appended to rows (recalculated once, with the lines in
    /// cache); their CPR numbers to order and their indexes in rows to shown, both in the
    /// order the sheet shows them.
    void ReadRows(std::vector<CMedarbejderData>& rows, CTFCache& cache,
                  std::vector<std::string>& order, std::vector<std::size_t>& shown);
    void LayOutRow(int row, const CMedarbejderData& record,
                   const std::vector<CTillaegFradragData>* lines, int& y);
    void BuildLiveGrid();
    void EnsureGitterRows(int k);
    int FindFieldOnOtherLine(int field, int step) const;
    /// The cell's text was refused: the window tells the message and focuses the cell.
    void Refuse(CArkGitterFelt& cell, const std::string& message);
    void InsertLineFields(int line, int kode);
    void RemoveLineFields(int line);
    int LinePosition(int kode) const;
    void AfterLineInserted(int row, int kode, bool updateAtp);
    /// Commits, repaints and activates the field's row, unlocking it when it is locked;
    /// false when it has no current row afterwards.
    bool EnterRow(int row);
    /// Notes a line the sheet wrote, with what the user typed into it (a changed line),
    /// the current row's period and the look the write saw it under.
    void NoteLine(int id, const std::optional<CTillaegFradragData>& before,
                  const std::optional<CTillaegFradragData>& after,
                  const platform::db::Stand& blik, const CTillaegFradragData* typed = nullptr);
    /// After a commit refused for lines changed or deleted elsewhere: the row read again,
    /// its lines laid out anew, and the user's typing laid over them (the row's own fields
    /// as typed, against the row as read before); the next commit stores them.
    void KeepTypedLines();
    /// Lays the current row's line fields out again from the lines shown (vist) to the lines
    /// as they now stand (nu): fields of lines gone leave, lines added come in.
    void LaegLinjerUd(const std::vector<CTillaegFradragData>& vist,
                      const std::vector<CTillaegFradragData>& nu);
    int InsertLine(const CTillaegFradragData& line);
    /// The current row's cells show m_working and m_workingLines, in the edit boxes too.
    void ShowWorkingRow();
    void InvalidateCurrentRow();
    void InvalidateRow(int row);
    bool Restore();
    /// Inside Restore's transaction: nothing when "Nej" may write into the period row id
    /// as the sheet saw it under blik (still the employee's current period, and no other
    /// workstation wrote it since); else how the period was left, for the message.
    std::optional<std::string> PeriodeAendret(std::int64_t id, const platform::db::Stand& blik);
    /// Inside Restore's transaction: " fra en anden arbejdsstation" when another program
    /// wrote the row (table, row id) after blik, else "".
    std::string Hvorfra(const platform::db::Stand& blik, const std::string& tabel,
                        std::int64_t id);
    /// The names of the employees whose rows or lines the sheet wrote since the load.
    std::string AendredeNavne() const;
    /// An employee's name as the sheet last stored or now finds it; his CPR number when he
    /// has none.
    std::string NavnAf(const std::string& cpr) const;
    /// What "Nej" tells of the employees whose changes stay, each with why (PeriodeAendret).
    std::string IkkeTilbageTekst(const std::map<std::string, std::string>& ikkeTilbage) const;

    CLoenDatabase* m_database;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    std::unique_ptr<CTillaegFradragTabel> m_tfTabel;
    std::unique_ptr<CLoenBeregner> m_beregner;
    std::unique_ptr<CTaellerBeregner> m_taeller;
    IArkVindue m_ingenVindue;
    IArkVindue* m_vindue = &m_ingenVindue;

    std::string m_seNr;
    ArkValg m_valg;

    bool m_changed = false;
    /// What the last commit of a row came to.
    lagring::Udfald m_commitUdfald = lagring::Udfald::Gemt;
    /// The commit runs as the sheet closes whatever it comes to: a refused row is not kept.
    bool m_lukkesTvunget = false;
    bool m_linesSaved = false;
    bool m_linesChanged = false;
    bool m_unlocked = false;

    // What this sheet wrote since the load, for taking it back: each row's first and
    // last image, each line's (none: added by, or deleted by, the sheet).
    std::map<std::string, RowImage> m_rowImages;
    std::map<int, LineImage> m_lineImages;

    std::vector<std::string> m_cprNumre;
    std::vector<bool> m_locked;
    CArkGitter m_gitter;
    CArkGitter m_skabelon;
    std::vector<CArkFelt> m_felter;
    int m_current = -1;
    CMedarbejderData m_stored;
    CMedarbejderData m_working;
    /// The current row as read or last stored, as stored: a commit lays the row's edit over
    /// what was stored since (medarbejderfletning).
    std::optional<medarbejderfletning::Laest> m_laest;
    std::vector<CTillaegFradragData> m_storedLines;
    std::vector<CTillaegFradragData> m_workingLines;
    /// Where the count of changes stood when the current row and its lines were read: a
    /// line another workstation wrote after it is told apart from this workstation's own.
    platform::db::Stand m_blik;
    /// The lines the last commit was refused for.
    std::vector<tflinjefletning::Afvisning> m_linjeAfvisninger;
    double m_atpDiff = 0.0;
    int m_idCounter = 10;
    int m_menuField = -1;
    int m_focusId = -1;
};
