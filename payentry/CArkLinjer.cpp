/*
 * Adds, fetches and deletes the addition/deduction lines of a row, and keeps the cells that depend
 * on each other in step while the user types. Adding, fetching and deleting first go through
 * EnterRow, which stores the row being edited and reads the wanted one afresh. The table is then
 * written, the change is noted so that closing can take it back, and the fields in m_felter are
 * moved. ActivateRow comes after that, because it pairs live cells, fields and stored lines purely
 * by line and column number.
 */
#include "payentry/CArkModel.h"

#include "data/CBeloebFormat.h"
#include "employees/CTillaegFradragTabel.h"

#include "data/Laesefejl.h"
#include "data/SkriveFejl.h"
#include "platform/MessageHook.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

namespace
{

// The delete button, text, count, rate, amount-only box, total and the seven boxes with codes 36
// to 42. It must equal the number of cells BuildLineTemplate makes, since InsertLineFields indexes
// the template by it.
constexpr int kLinjeFelter = 13;
constexpr int kLinjeStart = 180;

} // namespace

// Sums from what the windows show, not from the records, so typing counts before it is stored.
// With 37 hours on the employee line and a ticked kode 1 line of 5, the cell shows 42.
void CArkModel::UpdateAtpTimer()
{
    if (!m_stored.brugtimer || m_gitter.GetRowCount() == 0)
        return;
    CArkGitterFelt* atp = nullptr;
    CArkGitterFelt* timer = nullptr;
    for (CArkGitterFelt* cell : m_gitter.Row(0).cells)
    {
        // An enabled cell is the user's own to type in and is left alone; only a disabled one is
        // filled with the sum.
        if (cell->GetFieldCode() == arkfelt::kAtpTimer && !cell->windowEnabled)
            atp = cell;
        else if (cell->GetFieldCode() == arkfelt::kTimer)
            timer = cell;
    }
    if (!atp)
        return;
    // Hours a cell refuses are no hours at all: the sum stays until they are corrected.
    std::optional<double> sum = timer ? arkfelt::Tal(arkfelt::kTimer, timer->windowText) : 0.0;
    // Without lines on the sheet their hours cannot be read from cells, so the difference stored
    // with the row stands in for them: stored 42 against 37 gives 5, and typing 40 then shows 45.
    if (m_valg.linjer)
    {
        for (std::size_t j = 0; j < m_storedLines.size() && sum; ++j)
        {
            if (m_storedLines[j].kode != 1)
                continue;
            const int line = static_cast<int>(j) + 1;
            const CArkGitterFelt* box = FindLiveCell(line, arkfelt::kLinjeAtp);
            const CArkGitterFelt* antal = FindLiveCell(line, arkfelt::kLinjeAntal);
            if (box && antal && box->windowChecked)
            {
                const auto linjeTimer = arkfelt::Tal(arkfelt::kLinjeAntal, antal->windowText);
                sum = linjeTimer ? std::optional(*sum + *linjeTimer) : std::nullopt;
            }
        }
    }
    else if (sum)
        *sum += m_atpDiff;
    if (sum)
        atp->windowText = CBeloebFormat().Format(*sum);
}

// The neighbours are found by position: the box is column 4, with count and rate in 2 and 3 and
// the total in 5. Either the total or the count and rate can be typed, and the side that is closed
// is zeroed.
void CArkModel::OnKunBeloeb(CArkGitterFelt& box)
{
    CArkGitterFelt* antal = m_gitter.GetCell(box.line, box.column - 2);
    CArkGitterFelt* sats = m_gitter.GetCell(box.line, box.column - 1);
    CArkGitterFelt* total = m_gitter.GetCell(box.line, box.column + 1);
    if (!antal || !sats || !total)
        return;
    antal->windowText = sats->windowText = "0,00";
    if (box.windowChecked)
    {
        antal->windowEnabled = sats->windowEnabled = false;
        total->windowEnabled = true;
        FocusCell(*total);
    }
    else
    {
        total->windowText = "0,00";
        antal->windowEnabled = sats->windowEnabled = true;
        total->windowEnabled = false;
        FocusCell(*antal);
    }
    // The count was just zeroed, so a ticked kode 1 line no longer adds its hours to the sum.
    UpdateAtpTimer();
    m_vindue->SyncCells();
}

// BuildLiveGrid puts each of these boxes directly before its percentage, so column + 1 holds also
// when the unlock cell shifts the whole line.
void CArkModel::OnEgenProcent(CArkGitterFelt& box)
{
    CArkGitterFelt* pct = m_gitter.GetCell(box.line, box.column + 1);
    if (!pct)
        return;
    if (box.windowChecked)
    {
        pct->windowEnabled = true;
        FocusCell(*pct);
    }
    else
    {
        pct->windowText = "0,00";
        pct->windowEnabled = false;
    }
    m_vindue->SyncCells();
}

bool CArkModel::EnterRow(int row)
{
    if (!CommitRow())
        return false;
    // This clears m_unlocked, so it must run before the flag is set for the new row; the other way
    // round a locked row would be activated with its cells disabled.
    RepaintRow();
    // The row was unlocked before its buttons could be used.
    if (IsLocked(row))
        m_unlocked = true;
    ActivateRow(row);
    // ActivateRow reports nothing itself: it leaves m_current at -1 when the row could not be read
    // or is gone.
    return m_current == row;
}

// Gives the zero-based place after lines of the same or a lower kode: with kodes 1, 1, 3 a new 2
// goes to 2 and a new 3 to 3. It must agree with the order ReadPeriod returns, or fields and lines
// would be paired wrongly.
int CArkModel::LinePosition(int kode) const
{
    int p = static_cast<int>(m_storedLines.size());
    for (int j = p - 1; j >= 0; --j)
        if (m_storedLines[j].kode > kode)
            p = j;
    return p;
}

int CArkModel::InsertLine(const CTillaegFradragData& line)
{
    const int id = m_tfTabel->InsertRow(line);
    if (id <= 0)
        return -1;
    CTillaegFradragData written = line;
    // No earlier state is given, which makes Restore delete the line again.
    written.id = id;
    // Written into the period of the row the sheet just read.
    NoteLine(id, std::nullopt, written, m_blik);
    return id;
}

void CArkModel::AfterLineInserted(int row, int kode, bool updateAtp)
{
    const int line = LinePosition(kode) + 1;
    InsertLineFields(line, kode);
    ActivateRow(row);
    if (updateAtp)
        UpdateAtpTimer();
    m_vindue->LayoutChanged();
    int first = FindFirstFieldOfLine(line);
    if (first < 0)
        first = FindFirstField();
    FocusField(first);
    m_vindue->SyncCells();
}

void CArkModel::AddNewLine(int kode)
{
    if (m_menuField < 0 || m_menuField >= static_cast<int>(m_felter.size()) || kode < 1
        || kode > 4)
        return;
    // The row number is taken before EnterRow, whose commit may insert or remove fields and so
    // shift the index.
    const int row = m_felter[m_menuField].row;
    if (!EnterRow(row))
        return;
    // Makes the next CommitRow store and recalculate the row even when none of its own fields
    // changed.
    m_linesChanged = true;
    const CMedarbejderData& m = m_stored;
    CTillaegFradragData line;
    line.kode = kode;
    line.cpr_nr = m.cpr_nr;
    line.se_nr = m.se_nr;
    line.startdato = m.startdato;
    line.slutdato = m.slutdato;
    if (kode <= 2)
    {
        line.bFerie = m.ferie_af_fast || m.ferie_af_time || m.ferie_af_akkord;
        line.bSH = m.sh_af_fast || m.sh_af_time || m.sh_af_akkord;
        line.bFritvalg = m.fritvalg_pct != 0.0;
        line.bATP = kode == 1 && m.brugtimer;
    }
    line.bPens = line.bAmbi = kode == 1;
    line.bFerieberettiget = m.afloen_form == 0;
    if (InsertLine(line) < 0)
    {
        platform::ui::Warning("Tillægget eller fradraget kunne ikke gemmes.");
        return;
    }
    AfterLineInserted(row, kode, false);
}

void CArkModel::FetchArchivedLine(int field)
{
    if (field < 0 || field >= static_cast<int>(m_felter.size()))
        return;
    // A copy, since EnterRow can change m_felter and leave a reference dangling.
    const CArkFelt button = m_felter[field];
    if (!EnterRow(button.row))
        return;
    const int id = m_vindue->ChooseArchivedLine(m_stored.se_nr, m_stored.cpr_nr);
    if (id == -1)
    {
        if (CArkGitterFelt* cell = m_gitter.GetCell(button.line, button.column))
            FocusCell(*cell);
        return;
    }
    CTillaegFradragData line;
    if (!m_tfTabel->ReadById(id, line))
        return;
    // An amount-only tick closes count and rate, so a line with no amounts starts without it.
    if (line.antal == 0.0 && line.sats == 0.0 && line.total == 0.0)
        line.bKunTotal = false;
    m_linesChanged = true;
    // The line takes this employee and period, or ReadPeriod would not find it among the row's
    // lines.
    line.cpr_nr = m_stored.cpr_nr;
    line.se_nr = m_stored.se_nr;
    line.startdato = m_stored.startdato;
    line.slutdato = m_stored.slutdato;
    // Only kode 1 lines count towards the ATP hours, so the tick is not carried over to other
    // kinds.
    if (line.kode == 2)
        line.bATP = false;
    if (line.kode == 3 || line.kode == 4)
        line.bATP = line.bFritvalg = false;
    if (InsertLine(line) < 0)
    {
        platform::ui::Warning("Tillægget eller fradraget kunne ikke gemmes.");
        return;
    }
    AfterLineInserted(button.row, line.kode, true);
}

bool CArkModel::DeleteLine(int field)
{
    if (field < 0 || field >= static_cast<int>(m_felter.size()))
        return false;
    const CArkFelt button = m_felter[field];
    // Asked again after EnterRow, because the row may have fewer lines once it is read afresh.
    const auto paaLinje = [&] {
        return button.line >= 1 && button.line <= static_cast<int>(m_storedLines.size());
    };
    // The line as the user saw it, with the look it was read under: entering its row reads
    // the row and its lines again.
    std::optional<CTillaegFradragData> vist;
    platform::db::Stand blik;
    if (button.row == m_current && paaLinje())
    {
        vist = m_storedLines[button.line - 1];
        blik = m_blik;
    }
    if (!EnterRow(button.row) || !paaLinje())
        return false;
    if (!vist)
        blik = m_blik;
    const CTillaegFradragData gone = vist.value_or(m_storedLines[button.line - 1]);
    // Under the look the line was shown with: the line goes only while no other workstation
    // wrote it since (the commit refuses it otherwise), and one changed or deleted elsewhere
    // keeps what was stored, and the sheet shows that. A failure is told once, with its
    // cause.
    const platform::db::CAendring aendringsnavn("CArkModel::DeleteLine", blik);
    platform::db::CDaoDatabase& db = m_database->GetDatabase();
    const skrivefejl::CSkrivning skrivning(db);
    // Both aendret and slettet false means that reading or writing failed, which is told
    // separately from a line changed elsewhere.
    bool aendret = false;
    bool andenStation = false;
    bool slettet = false;
    platform::db::Stand skrevet;
    try
    {
        platform::db::CTransaction transaction(db);
        const CStilleSkrivefejl stille;
        const laesefejl::CFejlTaeller laesefejl(db);
        andenStation = platform::db::AndenSkrevRaekke(db, blik, m_tfTabel->GetTableName(), gone.id);
        CTillaegFradragData nu;
        // (The sheet now shows the lines as read again: the button's line must be it.)
        if (!m_tfTabel->ReadById(gone.id, nu) || andenStation
            || m_storedLines[button.line - 1].id != gone.id)
            aendret = !laesefejl.Fejlet();
        else if (m_tfTabel->ExecuteCount(m_tfTabel->TableSql("delete from %s where id = ?"),
                                         {gone.id})
                 == 1)
        {
            // Read inside the transaction, so that the noted look includes this deletion and
            // Restore does not judge by an older one.
            skrevet = platform::db::LaesStand(db);
            transaction.Commit();
            slettet = true;
        }
    }
    catch (const platform::db::CDaoException&)
    {
        slettet = false;
    }
    if (aendret)
    {
        platform::ui::Warning("Tillægget/fradraget \"" + gone.text + "\" er ændret eller slettet"
                              + (andenStation ? " fra en anden arbejdsstation" : "")
                              + ", efter at det blev vist her. Intet er slettet.\n\nDe aktuelle "
                                "data vises nu.");
        ActivateRow(button.row);
        return false;
    }
    if (!slettet)
    {
        platform::ui::Warning(skrivning.Tekst("Tillægget/fradraget \"" + gone.text
                                              + "\" kunne ikke slettes. Intet er ændret."));
        return false;
    }
    m_linesChanged = true;
    NoteLine(gone.id, gone, std::nullopt, skrevet);
    // Before ActivateRow, so the numbers match the lines left: with three lines the buttons line
    // is 4, and after the deletion it must be 3, where the live grid then has its buttons row.
    RemoveLineFields(button.line);
    ActivateRow(button.row);
    FocusField(FindFirstField());
    UpdateAtpTimer();
    m_vindue->LayoutChanged();
    m_vindue->SyncCells();
    return true;
}

// Relies on m_felter being ordered by row, line and column. A new last line takes the number of
// the buttons line, which moves down by one; when no field has the number, nothing is inserted.
void CArkModel::InsertLineFields(int line, int kode)
{
    std::size_t at = m_felter.size();
    for (std::size_t i = 0; i < m_felter.size(); ++i)
        if (m_felter[i].row == m_current && m_felter[i].line == line)
        {
            at = i;
            break;
        }
    if (at == m_felter.size())
        return;
    const int y = m_felter[at].top;
    // Everything below moves down, other rows too, but only the current row's lines are
    // renumbered.
    for (std::size_t i = at; i < m_felter.size(); ++i)
    {
        m_felter[i].top += 20;
        if (m_felter[i].row == m_current && m_felter[i].line >= line)
            ++m_felter[i].line;
    }
    std::vector<CArkFelt> nye;
    int x = kLinjeStart;
    const CArkGitterRaekke& skabelon = m_skabelon.Row(0);
    for (int c = 0; c < kLinjeFelter; ++c)
    {
        const CArkGitterFelt& t = *skabelon.cells[c];
        CArkFelt f;
        f.left = x;
        f.top = y;
        f.width = t.width;
        f.height = 20;
        f.row = m_current;
        f.line = line;
        f.column = c;
        f.leftAligned = t.leftAligned;
        f.kind = t.kind;
        // Left blank for values: the live cell shows them, and CommitRow copies its text back into
        // the field.
        f.text = t.kind == arkfelt::kButton ? t.text : std::string();
        f.readOnly = t.readOnly;
        // Columns 6 to 12 are codes 36 to 42. All are closed for kode 3 and 4, and codes 36, 37,
        // 40 and 41 for kode 2; the amount-only box in column 4 keeps the template's setting.
        if (t.kind == arkfelt::kCheck && c > 5)
            f.readOnly = kode >= 3 || (kode == 2 && (c == 6 || c == 7 || c == 10 || c == 11));
        f.kode = kode;
        x += f.width;
        nye.push_back(f);
    }
    m_felter.insert(m_felter.begin() + static_cast<long>(at), nye.begin(), nye.end());
}

// Erases one run from the first match, so the fields of a line must stand side by side.
void CArkModel::RemoveLineFields(int line)
{
    std::size_t first = m_felter.size();
    std::size_t count = 0;
    for (std::size_t i = 0; i < m_felter.size(); ++i)
        if (m_felter[i].row == m_current && m_felter[i].line == line)
        {
            if (first == m_felter.size())
                first = i;
            ++count;
        }
    if (count == 0)
        return;
    m_felter.erase(m_felter.begin() + static_cast<long>(first),
                   m_felter.begin() + static_cast<long>(first + count));
    // After the erase, first is the field that followed the line, so the shift starts there.
    for (std::size_t i = first; i < m_felter.size(); ++i)
    {
        m_felter[i].top -= 20;
        if (m_felter[i].row == m_current && m_felter[i].line > line)
            --m_felter[i].line;
    }
}
