#include "payentry/CArkModel.h"

#include "data/Blik.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"

#include "data/CSettings.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTFCache.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/BeregnetLagring.h"
#include "pay/CLoenBeregner.h"
#include "pay/CLoenVisning.h"
#include "pay/CTaellerBeregner.h"

#include "platform/MessageHook.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/Text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <span>
#include <utility>
#include <vector>

using platform::CDateTime;

namespace
{

/// The fields the sheet's user changed (rettede, by groups) that a store since gave other
/// values than the sheet left (efter), as they are stored now: "«Fast løn» 22.222,00";
/// "" when every one is as the sheet left it.
template <class R>
std::string SomGemtSiden(std::span<const fletning::Gruppe<R>> grupper,
                         const std::vector<bool>& rettede, const R& efter, const R& nu)
{
    std::string tekst;
    for (std::size_t g = 0; g < rettede.size() && g < grupper.size(); ++g)
        if (rettede[g] && !fletning::Ens(nu, efter, grupper[g]))
        {
            const fletning::Modstrid felt = fletning::Beskriv(grupper[g], efter, nu);
            tekst += (tekst.empty() ? "" : ", ") + ("«" + felt.etiket + "» ") + felt.gemt;
        }
    return tekst;
}

/// Adds why an employee's changes stay as the sheet left them to what "Nej" tells.
void TilfoejIkkeTilbage(std::map<std::string, std::string>& ikkeTilbage, const std::string& cpr,
                        const std::string& hvorfor)
{
    std::string& tekst = ikkeTilbage[cpr];
    tekst += (tekst.empty() ? "" : "; ") + hvorfor;
}

constexpr int kFeltHoejde = 20;
constexpr int kFoersteY = 10;
constexpr int kKolonneStart = 50;
constexpr int kLinjeStart = 180;
constexpr int kEgenBredde = 50;

// The employee number as a whole number; text that is no whole number counts 0.
long Nummer(const std::string& medarbnr)
{
    std::size_t i = 0;
    while (i < medarbnr.size() && std::isspace(static_cast<unsigned char>(medarbnr[i])))
        ++i;
    std::size_t end = medarbnr.size();
    while (end > i && std::isspace(static_cast<unsigned char>(medarbnr[end - 1])))
        --end;
    std::size_t start = i;
    if (start < end && (medarbnr[start] == '-' || medarbnr[start] == '+'))
        ++start;
    if (start == end || end - start > 9)
        return 0;
    for (std::size_t k = start; k < end; ++k)
        if (!std::isdigit(static_cast<unsigned char>(medarbnr[k])))
            return 0;
    return std::stol(medarbnr.substr(i, end - i));
}

// Orders 1, 4 and 7 as one key, parsed once per row: a row stands before another when its
// key is smaller. Orders 4 and 7 put valid dates first, the latest first (the end or the
// disposition date); equal dates, and order 1, go by the employee number.
struct Noegle
{
    int ugyldig = 0;
    double dato = 0;
    long nummer = 0;
    bool operator<(const Noegle& other) const
    {
        if (ugyldig != other.ugyldig)
            return ugyldig < other.ugyldig;
        if (dato != other.dato)
            return dato > other.dato;
        return nummer < other.nummer;
    }
};

Noegle NoegleAf(int order, const CMedarbejderData& m)
{
    Noegle noegle;
    if (order == 4 || order == 7)
    {
        const CDateTime dato = order == 4 ? m.slutdato : m.dispdato;
        noegle.ugyldig = dato.IsValid() ? 0 : 1;
        noegle.dato = dato.GetOleDate();
    }
    noegle.nummer = Nummer(m.medarbnr);
    return noegle;
}

} // namespace

CArkModel::CArkModel(CLoenDatabase* database, const CSettings& settings)
    : m_database(database),
      m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_tfTabel(std::make_unique<CTillaegFradragTabel>(database)),
      m_beregner(std::make_unique<CLoenBeregner>(m_tfTabel.get(), database, settings)),
      m_taeller(std::make_unique<CTaellerBeregner>(m_tfTabel.get(), database))
{
    m_valg.felter = settings.arkFelter;
    m_valg.sortering = settings.iArkSortering;
    m_valg.linjer = settings.bArkTillaegFradrag;
    int counter = 0;
    BuildLineTemplate(m_skabelon, counter);
}

CArkModel::~CArkModel() = default;

void CArkModel::BuildLineTemplate(CArkGitter& grid, int& counter)
{
    using namespace arkfelt;
    grid.AddRow();
    grid.AddCell(counter++, kSlet, kButton);
    for (int code : {kLinjeTekst, kLinjeAntal, kLinjeSats})
        grid.AddCell(counter++, code, kEdit);
    grid.AddCell(counter++, kKunBeloeb, kCheck);
    grid.AddCell(counter++, kLinjeTotal, kEdit);
    for (int code = 36; code <= 42; ++code)
        grid.AddCell(counter++, code, kCheck);
}

void CArkModel::ReadRows(std::vector<CMedarbejderData>& rows, CTFCache& cache,
                         std::vector<std::string>& order, std::vector<std::size_t>& shown)
{
    std::string sql = "select * from %s where se_nr = ? and nyeste = -1 and stoppet = 0";
    const std::string orderBy = arkfelt::SorteringSql(m_valg.sortering);
    if (!orderBy.empty())
        sql += " order by " + orderBy;
    sql = m_medarbejdere->TableSql(sql);
    cache.Load(m_database, sql, {m_seNr}, true);
    const int o = m_valg.sortering;
    const bool inMemory = o == 1 || o == 4 || o == 7;
    const std::size_t first = rows.size();
    {
        CLaesning laes = m_medarbejdere->Laes(sql, {m_seNr});
        if (!laes.Aabnet())
            return;
        // A record is large: each is read where it stays.
        rows.reserve(first + static_cast<std::size_t>(laes.Recordset().GetRecordCount()));
        bool helt = true;
        const Laeseudfald udfald = laes.ForHver([&](CTabelRecordset&) {
            rows.emplace_back();
            helt = false;
            m_medarbejdere->ReadRow(rows.back(), &cache);
            helt = true;
        });
        if (udfald == Laeseudfald::Laesefejl)
        {
            // The rows read so far are shown, said to be short; one read in part is not.
            if (!helt)
                rows.pop_back();
            platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
        }
    }
    std::vector<std::size_t> display(rows.size() - first);
    for (std::size_t k = 0; k < display.size(); ++k)
        display[k] = first + k;
    if (inMemory)
    {
        // Rows of equal keys keep the order the database gave them.
        std::vector<Noegle> noegler(rows.size());
        for (std::size_t k : display)
            noegler[k] = NoegleAf(o, rows[k]);
        std::stable_sort(display.begin(), display.end(), [&noegler](std::size_t a, std::size_t b) {
            return noegler[a] < noegler[b];
        });
    }
    for (std::size_t k : display)
    {
        order.push_back(rows[k].cpr_nr);
        shown.push_back(k);
    }
}

void CArkModel::BuildLiveGrid()
{
    using namespace arkfelt;
    m_gitter.Clear();
    m_idCounter = 10;
    m_gitter.AddRow();
    m_gitter.AddCell(m_idCounter++, kLaasOp, kButton);
    for (int code : m_valg.felter)
    {
        if (code >= 13 && code <= 16)
            m_gitter.AddCell(m_idCounter++, kEgenFoerst + code - 13, kCheck);
        m_gitter.AddCell(m_idCounter++, code, kEdit);
    }
    BuildLineTemplate(m_gitter, m_idCounter);
    m_gitter.AddRow();
    m_gitter.AddCell(m_idCounter++, kNytTillaeg, kButton);
    m_gitter.AddCell(m_idCounter++, kHentArkiv, kButton);
}

void CArkModel::LayOutRow(int row, const CMedarbejderData& record,
                          const std::vector<CTillaegFradragData>* lines, int& y)
{
    auto add = [&](const CArkGitterFelt& cell, int x, int line, int column,
                   const CMedarbejderData* m, const CTillaegFradragData* l, int kode) {
        CArkFelt f;
        f.left = x;
        f.top = y;
        f.width = cell.width;
        f.height = kFeltHoejde;
        f.row = row;
        f.line = line;
        f.column = column;
        f.leftAligned = cell.leftAligned;
        f.kind = cell.kind;
        f.kode = kode;
        f.readOnly = arkfelt::ErLaastKode(cell.GetFieldCode());
        f.text = arkfelt::VisTekst(cell.GetFieldCode(), m, l, f.readOnly);
        m_felter.push_back(f);
        return f.width;
    };
    // Employee line: the live row 0 holds "Lås op" in front exactly while it is locked.
    const CArkGitterRaekke& cells = m_gitter.Row(0);
    int x = m_locked[row] ? 0 : kKolonneStart;
    for (std::size_t c = 0; c < cells.cells.size(); ++c)
        x += add(*cells.cells[c], x, 0, static_cast<int>(c), &record, nullptr, -1);
    if (!lines)
    {
        y += kFeltHoejde;
        return;
    }
    const CArkGitterRaekke& skabelon = m_skabelon.Row(0);
    int line = 1;
    for (const CTillaegFradragData& l : *lines)
    {
        y += kFeltHoejde;
        x = kLinjeStart;
        for (std::size_t c = 0; c < skabelon.cells.size(); ++c)
            x += add(*skabelon.cells[c], x, line, static_cast<int>(c), nullptr, &l, l.kode);
        ++line;
    }
    y += kFeltHoejde;
    const CArkGitterRaekke& knapper = m_gitter.Row(2);
    x = kLinjeStart;
    for (std::size_t c = 0; c < knapper.cells.size(); ++c)
        x += add(*knapper.cells[c], x, line, static_cast<int>(c), nullptr, nullptr, -1);
    y += 35;
}

void CArkModel::LoadSheet()
{
    m_changed = m_linesSaved = m_linesChanged = m_unlocked = false;
    m_rowImages.clear();
    m_lineImages.clear();
    m_cprNumre.clear();
    m_locked.clear();
    m_felter.clear();
    m_current = -1;
    m_menuField = -1;
    m_focusId = -1;

    std::vector<CMedarbejderData> rows;
    std::vector<std::size_t> shown;
    CTFCache cache;
    ReadRows(rows, cache, m_cprNumre, shown);
    BuildLiveGrid();

    int y = kFoersteY;
    for (std::size_t i = 0; i < m_cprNumre.size(); ++i)
    {
        // Each row as it was read in bulk, recalculated once.
        const CMedarbejderData& record = rows[shown[i]];
        m_locked.push_back(CLoenVisning::ErEfterDispositionsdato(record));
        if (m_locked.back())
            m_gitter.InsertUnlockCell();
        else
            m_gitter.RemoveUnlockCell();
        std::vector<CTillaegFradragData> lines;
        if (m_valg.linjer && cache.Seek(m_seNr, record.cpr_nr, record.slutdato))
            lines = cache.GetRun();
        LayOutRow(static_cast<int>(i), record, m_valg.linjer ? &lines : nullptr, y);
    }
    m_vindue->LayoutChanged();
    m_unlocked = false;
    ActivateRow(0);
    FocusField(FindFirstField());
}

void CArkModel::EnsureGitterRows(int k)
{
    while (m_gitter.GetRowCount() < k)
        BuildLineTemplate(m_gitter, m_idCounter);
    auto startsWithNew = [this](int r) {
        const auto& cells = m_gitter.Row(r).cells;
        return !cells.empty() && cells.front()->GetFieldCode() == arkfelt::kNytTillaeg;
    };
    if (startsWithNew(k - 1))
        return;
    for (int r = 1; r < m_gitter.GetRowCount(); ++r)
        if (startsWithNew(r))
        {
            m_gitter.SwapRows(r, k - 1);
            return;
        }
    m_gitter.AddRow();
    m_gitter.AddCell(m_idCounter++, arkfelt::kNytTillaeg, arkfelt::kButton);
    m_gitter.AddCell(m_idCounter++, arkfelt::kHentArkiv, arkfelt::kButton);
    m_gitter.SwapRows(m_gitter.GetRowCount() - 1, k - 1);
}

void CArkModel::ActivateRow(int row)
{
    if (row < 0 || row >= GetRowCount())
        return;
    CMedarbejderData record;
    std::vector<CTillaegFradragData> lines;
    std::optional<std::string> ikkeVist;
    platform::db::Stand stand;
    {
        // A read that fails is told once, with its cause, and never taken for a row that is
        // gone or has no lines: the row would be edited, and stored, from what was not read.
        laesefejl::CKoersel koersel(m_database->GetDatabase());
        // The row as shown and as stored from one snapshot, with where the count of
        // changes stood.
        const platform::db::CReadTransaction laesning(m_database->GetDatabase());
        stand = blik::Laes(m_database->GetDatabase());
        const bool fundet = m_medarbejdere->ReadCurrent(m_seNr, m_cprNumre[row], record);
        m_laest.reset();
        if (fundet && !koersel.Fejlet())
            try
            {
                m_laest = medarbejderfletning::Laes(*m_medarbejdere, *m_database, record.laestId);
            }
            catch (const platform::db::CDaoException&)
            {
                // A failure of the engine is counted by the run and told just below.
            }
        bool linjerLaest = true;
        if (fundet && !koersel.Fejlet() && m_valg.linjer)
            linjerLaest = m_tfTabel->ReadPeriod(record.cpr_nr, m_seNr, record.slutdato, lines);
        const std::string cpr = numre::FormatCprNr(m_cprNumre[row]);
        if (koersel.Fejlet() || !linjerLaest)
            ikkeVist = laesefejl::KoerselTekst(
                platform::text::Format(CLoenVisning::kIkkeLaest, cpr.c_str()), koersel,
                m_database->GetDatabase(), {});
        else if (!fundet)
            // Another workstation deleted or closed the employee.
            ikkeVist = platform::text::Format(CLoenVisning::kFindesIkke, cpr.c_str());
    }
    if (ikkeVist)
    {
        // Nothing to edit: no row is current until another is chosen.
        for (const auto& cell : m_gitter.AllCells())
            cell->HideWindows();
        m_current = -1;
        m_vindue->SyncCells();
        InvalidateRow(row);
        platform::ui::Warning(*ikkeVist);
        return;
    }
    m_stored = m_working = record;
    m_storedLines = lines;
    m_workingLines = lines;
    m_blik = std::move(stand);
    if (m_valg.linjer)
        EnsureGitterRows(static_cast<int>(m_storedLines.size()) + 2);
    m_atpDiff = m_stored.atp_aud_timer - m_stored.antal_timer;

    for (const auto& cell : m_gitter.AllCells())
        cell->row = -1;
    if (m_locked[row])
        m_gitter.InsertUnlockCell();
    else
        m_gitter.RemoveUnlockCell();
    m_current = row;
    const bool locked = m_locked[row] && !m_unlocked;
    const int lineCount = static_cast<int>(m_storedLines.size());
    for (const CArkFelt& f : m_felter)
    {
        if (f.row != row)
            continue;
        CArkGitterFelt* cell = m_gitter.GetCell(f.line, f.column);
        if (!cell)
            continue;
        cell->row = f.row;
        cell->line = f.line;
        cell->column = f.column;
        cell->kind = f.kind;
        cell->readOnly = f.readOnly;
        cell->leftAligned = f.leftAligned;
        if (cell->kind == arkfelt::kEdit)
            cell->windowText.clear();
        cell->MoveWindows(f.left, f.top, f.width, f.height);
        const CTillaegFradragData* line =
            f.line >= 1 && f.line <= lineCount ? &m_storedLines[f.line - 1] : nullptr;
        cell->ShowValue(f.line == 0 ? &m_stored : nullptr, line, true, locked);
        cell->ShowWindows();
    }
    if (m_locked[row] && m_unlocked && m_gitter.GetUnlockCell())
        m_gitter.GetUnlockCell()->HideWindows();
    for (const auto& cell : m_gitter.AllCells())
        if (cell->row == -1)
            cell->HideWindows();
    m_vindue->SyncCells();
}

bool CArkModel::CommitRow()
{
    // Under the look the row and its lines were read with (ActivateRow): a row the commit
    // writes that another workstation wrote after it refuses the store, unless it is merged
    // here field by field.
    const platform::db::CAendring aendringsnavn("CArkModel::CommitRow", m_blik);
    m_commitUdfald = lagring::Udfald::Gemt;
    if (m_current < 0 || m_current >= GetRowCount())
        return true;
    // A text a field refuses is never stored, nor is the rest of its row without it.
    if (CArkGitterFelt* afvist = AfvistCelle())
    {
        Refuse(*afvist, *Afvisning(*afvist));
        m_commitUdfald = lagring::Udfald::Afvist;
        return false;
    }
    if (m_gitter.GetRowCount() > 0)
        UpdateAtpTimer();
    const int lineCount = static_cast<int>(m_workingLines.size());
    auto isBox = [](int code) {
        return code == arkfelt::kKunBeloeb
               || (code >= arkfelt::kEgenFoerst && code <= arkfelt::kEgenSidst);
    };
    // Boxes last: their tick is derived from what the other cells stored.
    for (int pass = 0; pass < 2; ++pass)
        for (const CArkFelt& f : m_felter)
        {
            if (f.row != m_current)
                continue;
            CArkGitterFelt* cell = m_gitter.GetCell(f.line, f.column);
            if (!cell || isBox(cell->GetFieldCode()) != (pass == 1))
                continue;
            if (f.line == 0)
            {
                cell->StoreValue(&m_working, nullptr);
                cell->ShowValue(&m_working, nullptr, false, false);
            }
            else if (f.line <= lineCount)
            {
                cell->StoreValue(nullptr, &m_workingLines[f.line - 1]);
                cell->ShowValue(nullptr, &m_workingLines[f.line - 1], false, false);
            }
        }
    if (m_working.brugtimer)
        m_working.atp_aud_timer = m_working.antal_timer;

    std::vector<std::size_t> changedLines;
    if (m_valg.linjer)
        for (std::size_t j = 0; j < m_storedLines.size() && j < m_workingLines.size(); ++j)
        {
            const CTillaegFradragData& w = m_workingLines[j];
            if (m_working.brugtimer && w.bATP && w.kode == 1)
                m_working.atp_aud_timer += w.antal;
            if (!w.Equals(m_storedLines[j]))
                changedLines.push_back(j);
        }
    bool ok = true;
    bool konflikt = false;
    bool bevaret = false;
    std::string konfliktTekst;
    std::vector<fletning::Modstrid> modstrider;
    bool linjeKonflikt = false;
    // The changed lines as written, each with its index.
    std::vector<std::pair<std::size_t, CTillaegFradragData>> flettedeLinjer;
    m_linjeAfvisninger.clear();
    bool igen = false;
    skrivefejl::Nulstil(*m_database);
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    if (!changedLines.empty() || !m_working.IsEqual(m_stored) || m_linesChanged)
    {
        try
        {
            platform::db::CDaoDatabase& db = m_database->GetDatabase();
            platform::db::CTransaction transaction(db);
            const std::string tabel = m_tfTabel->GetTableName();
            for (std::size_t j : changedLines)
            {
                // Only the fields the user typed are written over the line as it stands now:
                // a field another workstation changed too since the row was read is refused
                // and named, and a line gone cannot take the typing.
                const CTillaegFradragData& read = m_storedLines[j];
                const std::string navn = tflinjefletning::Navn(read) + " for " + m_working.navn;
                const laesefejl::CFejlTaeller laesefejl(db);
                CTillaegFradragData nu;
                if (!m_tfTabel->ReadById(read.id, nu))
                {
                    if (laesefejl.Fejlet())
                        throw platform::db::CDaoException(0, "Tillæg/fradrag kunne ikke læses.");
                    m_linjeAfvisninger.push_back(
                        {navn, tflinjefletning::Afvisning::Art::Borte,
                         platform::db::AndenSkrevRaekke(db, m_blik, tabel, read.id), {}});
                    continue;
                }
                tflinjefletning::Resultat flettet = tflinjefletning::Flet(
                    tflinjefletning::Skaerm::Ark, read, m_workingLines[j], nu,
                    platform::db::AndreFelter(db, m_blik, tabel, read.id));
                if (!flettet.modstrider.empty())
                {
                    m_linjeAfvisninger.push_back({navn, tflinjefletning::Afvisning::Art::Aendret,
                                                  true, std::move(flettet.modstrider)});
                    continue;
                }
                if (!flettet.raekke.IsEqual(nu) && !m_tfTabel->WriteRow(flettet.raekke, false))
                    throw platform::db::CDaoException(0, "Tillæg/fradrag kunne ikke gemmes.");
                flettedeLinjer.emplace_back(j, std::move(flettet.raekke));
            }
            if (!m_linjeAfvisninger.empty())
            {
                linjeKonflikt = true;
                throw platform::db::CDaoException(0, "Tillæg/fradrag er ændret andetsteds.");
            }
            // The row read must still be the employee's current one: never is the row laid
            // over a period another workstation closed, removed or started since (nor over
            // the new current row such a change made).
            if (m_working.nyeste && m_laest && m_laest->raekke.id == m_working.laestId)
            {
                const laesefejl::CFejlTaeller laesefejl(db);
                CMedarbejderData aktuel;
                const bool fundet = m_medarbejdere->ReadCurrent(m_seNr, m_working.cpr_nr, aktuel);
                if (laesefejl.Fejlet())
                    throw platform::db::CDaoException(0, "Lønperioden kunne ikke læses.");
                if (!fundet || aktuel.laestId != m_laest->raekke.id)
                {
                    konflikt = true;
                    konfliktTekst = CMedarbejdereTabel::ConflictMessage(m_working);
                    throw platform::db::CDaoException(0, konfliktTekst);
                }
            }
            // What the user changed, before the merge lays over it what is stored by now.
            const CMedarbejderData givet = m_working;
            // The row as read is laid over what is stored by now, field by field, and its pay
            // amounts are computed again from the merged row: the merge judges the row.
            if (m_laest && m_laest->raekke.id == m_working.laestId)
                platform::db::Kendt(db, CMedarbejdereTabel::kTableName, m_laest->raekke.id);
            medarbejderfletning::Resultat gemt =
                GemBeregnet(*m_medarbejdere, *m_database, *m_beregner, m_laest, m_stored,
                            m_working, nullptr, false);
            if (gemt.udfald != medarbejderfletning::Udfald::Gemt)
            {
                konfliktTekst = BeregnetLagringTekst(gemt, *m_medarbejdere, "", konflikt);
                modstrider = std::move(gemt.modstrider);
                throw platform::db::CDaoException(0, konfliktTekst);
            }
            m_taeller->Recompute(m_working);
            // Where the count stands as the sheet writes, read under the write lock with the
            // row and its lines as they now stand: the row's new look. "Nej" writes a line
            // back into its period only while no other workstation wrote the period since.
            const platform::db::Stand skrevet = blik::Laes(db);
            CMedarbejderData reread;
            if (!m_medarbejdere->ReadCurrent(m_seNr, m_working.cpr_nr, reread))
                reread = m_working;
            std::vector<CTillaegFradragData> linjerNu;
            if (m_valg.linjer
                && !m_tfTabel->ReadPeriod(reread.cpr_nr, m_seNr, reread.slutdato, linjerNu))
                throw platform::db::CDaoException(0, "Tillæg/fradrag kunne ikke læses.");
            transaction.Commit();
            m_laest = std::move(gemt.skrevet);
            bool linjerFlettet = false;
            for (auto& [j, linje] : flettedeLinjer)
            {
                NoteLine(linje.id, m_storedLines[j], linje, skrevet, &m_workingLines[j]);
                linjerFlettet = linjerFlettet || !linje.Equals(m_workingLines[j]);
                m_storedLines[j] = linje;
                m_workingLines[j] = std::move(linje);
            }
            // The next commit runs under the new look, over the lines read with it: a line
            // another workstation changed since the row was activated shows as it stands,
            // and one it added or deleted lays the row's lines out again.
            m_blik = skrevet;
            bool linjerFlyttet = false;
            if (m_valg.linjer)
            {
                linjerFlyttet = linjerNu.size() != m_storedLines.size();
                for (std::size_t j = 0; j < m_storedLines.size() && !linjerFlyttet; ++j)
                {
                    linjerFlyttet = linjerNu[j].id != m_storedLines[j].id;
                    if (linjerFlyttet)
                        continue;
                    linjerFlettet = linjerFlettet || !linjerNu[j].Equals(m_workingLines[j]);
                    m_storedLines[j] = linjerNu[j];
                    m_workingLines[j] = linjerNu[j];
                }
            }
            // What was stored since into fields the user left is shown on the row, in its
            // edit boxes too: a later commit of the row stores what they show.
            if (!linjerFlyttet && (gemt.flettet || linjerFlettet))
                ShowWorkingRow();
            auto [it, isNew] = m_rowImages.try_emplace(m_working.cpr_nr);
            if (isNew)
            {
                it->second.before = m_stored;
                it->second.rettede.assign(medarbejderfletning::Grupper().size(), false);
            }
            for (std::size_t g = 0; g < medarbejderfletning::Grupper().size(); ++g)
                if (!fletning::Ens(givet, m_stored, medarbejderfletning::Grupper()[g]))
                    it->second.rettede[g] = true;
            it->second.blik = skrevet;
            m_stored = reread;
            it->second.after = reread;
            m_changed = true;
            if (m_valg.linjer)
                m_linesSaved = true;
            m_linesChanged = false;
            for (CArkFelt& f : m_felter)
                if (f.row == m_current)
                    if (CArkGitterFelt* cell = m_gitter.GetCell(f.line, f.column))
                    {
                        f.text = cell->text;
                        f.readOnly = cell->readOnly;
                    }
            // Lines another workstation added or deleted: the row is laid out and read again
            // with a look of its own.
            if (linjerFlyttet)
            {
                LaegLinjerUd(m_storedLines, linjerNu);
                ActivateRow(m_current);
            }
        }
        catch (const platform::db::CDaoException& e)
        {
            ok = false;
            if (linjeKonflikt && m_lukkesTvunget)
            {
                // The sheet closes whatever comes: nothing is kept to be stored again.
                platform::ui::Warning(
                    tflinjefletning::Tekst(m_linjeAfvisninger, "De aktuelle data vises nu."));
                konflikt = true;
                ActivateRow(m_current);
            }
            else if (linjeKonflikt)
            {
                // The row's typing stays, over the lines as they now stand; the next commit
                // stores it over them.
                KeepTypedLines();
                bevaret = m_current >= 0;
                konflikt = !bevaret;
                platform::ui::Warning(tflinjefletning::Tekst(m_linjeAfvisninger));
            }
            else if (konflikt)
            {
                // Another copy stored the employee since the row was read: the typed row
                // stays, laid over what it stored, told with both values of each field both
                // changed; the next commit stores it over that. A row gone or replaced, or
                // a sheet that closes whatever comes, shows the data stored now instead.
                const CMedarbejderData givet = m_working;
                std::optional<BevaretRaekke> nu;
                if (!m_lukkesTvunget)
                    nu = BevarRettelser(*m_medarbejdere, *m_database, *m_beregner, m_stored,
                                        m_working, nullptr);
                if (nu)
                {
                    bevaret = true;
                    m_laest = std::move(nu->laest);
                    m_stored = std::move(nu->vist);
                    m_atpDiff = m_stored.atp_aud_timer - m_stored.antal_timer;
                    ShowWorkingRow();
                    platform::ui::Warning(medarbejderfletning::BevaretTekst(modstrider, givet));
                }
                else
                {
                    platform::ui::Warning(konfliktTekst + "\n\nDe aktuelle data vises nu.");
                    ActivateRow(m_current);
                }
            }
            else
            {
                switch (skrivefejl::SpoergVedBlokering(
                    *m_database, "Rækken for " + m_working.navn
                                     + " kunne ikke gemmes, og intet af den er gemt."))
                {
                case skrivefejl::Valg::ProevIgen:
                    igen = true;
                    break;
                case skrivefejl::Valg::Stop:
                    break;
                case skrivefejl::Valg::IkkeBlokeret:
                    // The engine's cause when it failed, else what refused the row.
                    platform::ui::Warning(
                        skrivning.Aarsag().empty()
                            ? "Rækken for " + m_working.navn
                                  + " kunne ikke gemmes, og intet af den er gemt: " + e.what()
                            : skrivning.Tekst("Rækken for " + m_working.navn
                                              + " kunne ikke gemmes, og intet af den er gemt."));
                    break;
                }
            }
        }
    }
    InvalidateCurrentRow();
    if (igen)
        return CommitRow();
    // A row another copy deleted or replaced meanwhile shows the data stored now, told:
    // nothing is left to store of it. One it stored shows the typed row over that: refused,
    // to be stored again.
    if (bevaret)
        m_commitUdfald = lagring::Udfald::Afvist;
    else if (!ok && !konflikt)
        m_commitUdfald = lagring::Udfald::Fejlet;
    return ok;
}

void CArkModel::ShowWorkingRow()
{
    const bool locked = m_locked[m_current] && !m_unlocked;
    const int lineCount = static_cast<int>(m_workingLines.size());
    for (const CArkFelt& f : m_felter)
        if (f.row == m_current && f.line <= lineCount)
            if (CArkGitterFelt* cell = m_gitter.GetCell(f.line, f.column))
                cell->ShowValue(f.line == 0 ? &m_working : nullptr,
                                f.line == 0 ? nullptr : &m_workingLines[f.line - 1], true, locked);
    m_vindue->SyncCells();
}

void CArkModel::LaegLinjerUd(const std::vector<CTillaegFradragData>& vist,
                             const std::vector<CTillaegFradragData>& nu)
{
    const auto har = [](const std::vector<CTillaegFradragData>& lines, int id) {
        return std::any_of(lines.begin(), lines.end(),
                           [id](const CTillaegFradragData& l) { return l.id == id; });
    };
    // The row's lines laid out as they now stand: lines gone leave, lines stored since
    // come in where their kind goes.
    bool flyttet = false;
    for (int j = static_cast<int>(vist.size()) - 1; j >= 0; --j)
        if (!har(nu, vist[static_cast<std::size_t>(j)].id))
        {
            RemoveLineFields(j + 1);
            flyttet = true;
        }
    for (std::size_t k = 0; k < nu.size(); ++k)
        if (!har(vist, nu[k].id))
        {
            InsertLineFields(static_cast<int>(k) + 1, nu[k].kode);
            flyttet = true;
        }
    if (flyttet)
        m_vindue->LayoutChanged();
}

void CArkModel::KeepTypedLines()
{
    const int row = m_current;
    const CMedarbejderData working = m_working;
    const CMedarbejderData stored = m_stored;
    const std::optional<medarbejderfletning::Laest> laest = m_laest;
    const double atpDiff = m_atpDiff;
    const std::vector<CTillaegFradragData> read = m_storedLines;
    const std::vector<CTillaegFradragData> typed = m_workingLines;
    const auto position = [](const std::vector<CTillaegFradragData>& lines, int id) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].id == id)
                return static_cast<int>(i);
        return -1;
    };
    std::vector<CTillaegFradragData> nu;
    if (m_tfTabel->ReadPeriod(stored.cpr_nr, m_seNr, stored.slutdato, nu))
        LaegLinjerUd(read, nu);
    ActivateRow(row);
    if (m_current != row)
        return;
    // The row's fields as typed, against the row as read before: the next commit lays them
    // over what is stored by then and refuses a field another changed too.
    m_stored = stored;
    m_laest = laest;
    m_working = working;
    m_atpDiff = atpDiff;
    for (std::size_t k = 0; k < m_storedLines.size(); ++k)
    {
        const int i = position(read, m_storedLines[k].id);
        if (i >= 0)
            m_workingLines[k] = tflinjefletning::LagtOver(read[static_cast<std::size_t>(i)],
                                                          typed[static_cast<std::size_t>(i)],
                                                          m_storedLines[k]);
    }
    ShowWorkingRow();
    UpdateAtpTimer();
}

void CArkModel::InvalidateCurrentRow()
{
    InvalidateRow(m_current);
}

void CArkModel::InvalidateRow(int row)
{
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (const CArkFelt& f : m_felter)
        if (f.row == row)
        {
            l = std::min(l, f.left);
            t = std::min(t, f.top);
            r = std::max(r, f.Right());
            b = std::max(b, f.Bottom());
        }
    if (l <= r)
        m_vindue->Invalidate(l, t, r + 1, b + 1);
}

void CArkModel::RepaintRow()
{
    m_unlocked = false;
    InvalidateCurrentRow();
}

void CArkModel::UnlockRow(int field)
{
    if (field < 0 || field >= static_cast<int>(m_felter.size()))
        return;
    const int row = m_felter[field].row;
    if (row != m_current)
    {
        if (!CommitRow())
            return;
        RepaintRow();
    }
    m_unlocked = true;
    ActivateRow(row);
    if (m_current != row)
    {
        m_unlocked = false;
        return;
    }
    FocusField(FindFirstField());
    platform::ui::Message(
        "Evt. ændringer foretages efter dispositionsdatoen. Det kan give "
        "afstemningsproblemer ved slutningen af året.\nVælg 'Start ny lønperiode' for at "
        "starte på en ny periode.",
        platform::ui::Buttons::Ok, platform::ui::Icon::Warning, "Advarsel!");
}

bool CArkModel::CommitTypedRow()
{
    // A refused text is told once, by the commit.
    if (const CArkGitterFelt* cell = m_gitter.FindCell(m_focusId); cell && !Afvisning(*cell))
        OnFocusLost(m_focusId);
    return CommitRow();
}

lagring::Udfald CArkModel::Gem(lagring::Lukning lukning)
{
    const bool kanBlive = lukning == lagring::Lukning::KanBlive;
    // A refused text or a failed write of the row being typed in keeps a sheet that can
    // stay as it is, told once, without the question.
    // Where the sheet cannot stay the question is still asked, and the answer is the
    // commit's: the row being typed in was not stored.
    m_lukkesTvunget = !kanBlive;
    const lagring::Udfald commit =
        CommitTypedRow() ? lagring::Udfald::Gemt : m_commitUdfald;
    m_lukkesTvunget = false;
    if (kanBlive && commit != lagring::Udfald::Gemt)
        return commit;
    // "Annuller" (Escape), where the sheet can stay, returns to it with nothing taken back.
    // Where it cannot, Escape answers "Ja": "Ja" keeps what is shown and stored, while "Nej"
    // writes rows back.
    const platform::ui::Answer svar =
        m_changed ? platform::ui::Message("Skal ændringerne for " + AendredeNavne() + " gemmes?",
                                          kanBlive ? platform::ui::Buttons::YesNoCancel
                                                   : platform::ui::Buttons::YesNo,
                                          platform::ui::Icon::Question, "Gem ændringer",
                                          kanBlive ? platform::ui::Default::First
                                                   : platform::ui::Default::Yes)
                  : platform::ui::Answer::Yes;
    if (svar == platform::ui::Answer::Cancel && kanBlive)
        return lagring::Udfald::Annulleret;
    lagring::Udfald udfald = commit;
    if (svar != platform::ui::Answer::Yes)
    {
        if (Restore())
        {
            m_rowImages.clear();
            m_lineImages.clear();
        }
        else
            udfald = lagring::Udfald::Fejlet;
        // The current row's windows show what is now stored.
        const int row = m_current;
        ActivateRow(row);
    }
    else
    {
        m_rowImages.clear();
        m_lineImages.clear();
    }
    m_changed = m_linesSaved = false;
    return udfald;
}

std::string CArkModel::NavnAf(const std::string& cpr) const
{
    if (const auto it = m_rowImages.find(cpr); it != m_rowImages.end())
        return it->second.after.navn.empty() ? cpr : it->second.after.navn;
    CMedarbejderData m;
    // A row without a name is named by its CPR number.
    return m_medarbejdere->ReadCurrent(m_seNr, cpr, m) && !m.navn.empty() ? m.navn : cpr;
}

std::string CArkModel::IkkeTilbageTekst(const std::map<std::string, std::string>& ikkeTilbage) const
{
    constexpr const char* kEfterladt = "De står, som løn-indtastningen efterlod dem.";
    if (ikkeTilbage.size() == 1)
    {
        const auto& [cpr, hvorfor] = *ikkeTilbage.begin();
        return "Ændringerne for " + NavnAf(cpr) + " er ikke taget tilbage, for " + hvorfor
               + ", efter at løn-indtastningen gemte dem. " + kEfterladt;
    }
    std::string tekst = "Ændringerne for disse medarbejdere er ikke taget tilbage, for deres "
                        "lønperiode eller tillæg og fradrag er ændret, efter at "
                        "løn-indtastningen gemte dem. "
                        + std::string(kEfterladt) + "\n";
    for (const auto& [cpr, hvorfor] : ikkeTilbage)
        tekst += "\n" + NavnAf(cpr) + ": " + hvorfor;
    return tekst;
}

std::string CArkModel::AendredeNavne() const
{
    // Every employee whose row or lines this sheet wrote since the load, in CPR order.
    std::map<std::string, std::string> navne;
    for (const auto& [cpr, image] : m_rowImages)
        navne[cpr] = image.after.navn;
    for (const auto& [id, image] : m_lineImages)
    {
        const std::string& cpr = image.after ? image.after->cpr_nr : image.before->cpr_nr;
        if (!navne.contains(cpr))
            navne[cpr] = NavnAf(cpr);
    }
    std::string tekst;
    std::size_t n = 0;
    for (const auto& [cpr, navn] : navne)
    {
        ++n;
        if (n > 1)
            tekst += n == navne.size() ? " og " : ", ";
        // A row without a name is named by its CPR number.
        tekst += navn.empty() ? cpr : navn;
    }
    return tekst;
}

void CArkModel::NoteLine(int id, const std::optional<CTillaegFradragData>& before,
                         const std::optional<CTillaegFradragData>& after,
                         const platform::db::Stand& blik, const CTillaegFradragData* typed)
{
    // A line stored is a change of the sheet's: closing asks whether to keep it.
    m_changed = true;
    const std::span<const fletning::Gruppe<CTillaegFradragData>> grupper =
        tflinjefletning::Grupper(tflinjefletning::Skaerm::Ark);
    auto [it, isNew] = m_lineImages.try_emplace(id);
    LineImage& image = it->second;
    if (isNew)
    {
        image.before = before;
        image.rettede.assign(grupper.size(), false);
    }
    image.after = after;
    // The fields the user typed into the line as it was read: what "Nej" takes back.
    if (typed != nullptr && before)
        for (std::size_t g = 0; g < grupper.size(); ++g)
            if (!fletning::Ens(*typed, *before, grupper[g]))
                image.rettede[g] = true;
    image.periode = m_stored.laestId;
    image.blik = blik;
}

std::optional<std::string> CArkModel::PeriodeAendret(std::int64_t id,
                                                     const platform::db::Stand& blik)
{
    const bool anden = platform::db::AndenSkrevRaekke(m_database->GetDatabase(), blik,
                                                      CMedarbejdereTabel::kTableName, id);
    CMedarbejderData periode;
    const bool fundet = m_medarbejdere->ReadStoredById(id, periode);
    if (fundet && periode.nyeste && !anden)
        return std::nullopt;
    return std::string("lønperioden er ") + (!fundet ? "slettet" : !periode.nyeste ? "afsluttet" : "ændret")
           + (anden ? " fra en anden arbejdsstation" : "");
}

std::string CArkModel::Hvorfra(const platform::db::Stand& blik, const std::string& tabel,
                               std::int64_t id)
{
    return platform::db::AndenSkrevRaekke(m_database->GetDatabase(), blik, tabel, id)
               ? " fra en anden arbejdsstation"
               : "";
}

bool CArkModel::Restore()
{
    // Under the sheet's look; each row and line taken back is read again in the write
    // transaction and judged here against what the sheet left, field by field: a line writes
    // back only the fields its user typed, which the commit judges the same way, and a row's
    // pay amounts are computed again (Kendt). A line goes back into its period only while no
    // other workstation wrote the period since the sheet wrote there (Afhaenger under that
    // look).
    const platform::db::CAendring aendringsnavn("CArkModel::Restore", m_blik);
    // Only what is still as this sheet left it is taken back; what others changed since
    // stays as they wrote it. That is decided under the write lock, just before the write:
    // a row or line that cannot be read is not taken for changed, nothing is taken back
    // then, and the user is told why. Nothing is written into a period closed, removed or
    // changed by another workstation since the sheet wrote there.
    struct Ulaest
    {
    };
    std::string fejl;
    // The employees whose changes stay as the sheet left them, with why (by CPR number).
    std::map<std::string, std::string> ikkeTilbage;
    platform::db::CDaoDatabase& db = m_database->GetDatabase();
    try
    {
        platform::db::CTransaction transaction(db);
        // Each row as the sheet left it, with what is stored now (its printed mark).
        std::vector<std::pair<const RowImage*, CMedarbejderData>> rows;
        std::map<int, bool> asLeft;
        // The lines the sheet changed, as they go back.
        std::map<int, CTillaegFradragData> tilbage;
        {
            laesefejl::CKoersel koersel(db);
            // A row is taken back while the fields its user changed are as the sheet left
            // them; what another workstation stored in the others stays.
            for (const auto& [cpr, image] : m_rowImages)
            {
                CMedarbejderData now;
                // The very row the sheet left, by its id: a row given the number since is
                // another employee's, and a period closed since takes nothing back.
                if (!m_medarbejdere->ReadCurrent(m_seNr, cpr, now)
                    || now.laestId != image.after.laestId)
                {
                    if (const auto hvorfor = PeriodeAendret(image.after.laestId, image.blik))
                        ikkeTilbage[cpr] = *hvorfor;
                    continue;
                }
                const std::string stored = SomGemtSiden(
                    medarbejderfletning::Grupper(), image.rettede, image.after, now);
                if (stored.empty())
                    rows.emplace_back(&image, std::move(now));
                else
                    TilfoejIkkeTilbage(
                        ikkeTilbage, cpr,
                        "lønperioden er ændret"
                            + Hvorfra(image.blik, CMedarbejdereTabel::kTableName, now.laestId)
                            + " (nu " + stored + ")");
            }
            const std::span<const fletning::Gruppe<CTillaegFradragData>> grupper =
                tflinjefletning::Grupper(tflinjefletning::Skaerm::Ark);
            for (const auto& [id, image] : m_lineImages)
            {
                if (const auto hvorfor = PeriodeAendret(image.periode, image.blik))
                {
                    // The period is named once, also where its row was left and named above.
                    const std::string& cpr = (image.after ? *image.after : *image.before).cpr_nr;
                    if (!ikkeTilbage[cpr].starts_with("lønperioden er "))
                        TilfoejIkkeTilbage(ikkeTilbage, cpr, *hvorfor);
                    continue;
                }
                CTillaegFradragData now;
                const bool fundet = image.after && m_tfTabel->ReadById(id, now);
                bool som = fundet;
                // A line the sheet changed goes back while the fields its user typed are as
                // the sheet left them; one it added, while it is wholly as left. A line left
                // is named as it is stored now.
                std::string stored;
                if (som && image.before)
                {
                    stored = SomGemtSiden(grupper, image.rettede, *image.after, now);
                    som = stored.empty();
                }
                else if (som && !now.IsEqual(*image.after))
                {
                    som = false;
                    stored = SomGemtSiden(grupper, std::vector<bool>(grupper.size(), true),
                                          *image.after, now);
                }
                asLeft[id] = som;
                if (image.after && !som && !koersel.Fejlet())
                {
                    const std::string hvorfra =
                        Hvorfra(image.blik, CTillaegFradragTabel::kTableName, id);
                    TilfoejIkkeTilbage(ikkeTilbage, image.after->cpr_nr,
                                       tflinjefletning::Navn(*image.after)
                                           + (fundet ? " er ændret" + hvorfra
                                                           + (stored.empty()
                                                                  ? std::string()
                                                                  : " (nu " + stored + ")")
                                                     : " er slettet" + hvorfra));
                }
                if (som && image.before)
                {
                    // The line as stored now, with the fields the user typed as they were.
                    CTillaegFradragData linje = now;
                    for (std::size_t g = 0; g < image.rettede.size(); ++g)
                        if (image.rettede[g])
                            fletning::Kopier(linje, *image.before, grupper[g]);
                    tilbage[id] = std::move(linje);
                }
            }
            if (koersel.Fejlet())
            {
                fejl = laesefejl::KoerselTekst(
                    "Ændringerne kunne ikke tages tilbage, for tabellerne kunne ikke læses; de "
                    "er, som løn-indtastningen efterlod dem.",
                    koersel, db, {});
            }
        }
        // Nothing is taken back from tables that could not be read: told below, once the
        // transaction is given back.
        if (!fejl.empty())
            throw Ulaest{};
        const skrivefejl::CSkrivning skrivning(db);
        const auto skrivefejl = [&](const std::string& hvad) {
            return platform::db::CDaoException(0, skrivning.Tekst(hvad));
        };
        for (const auto& [id, image] : m_lineImages)
        {
            if (!asLeft.contains(id))
                continue;
            {
                // The period the line goes back into, as the sheet saw it: the commit is
                // refused should another workstation have written it after that look.
                const platform::db::CAendring under("CArkModel::Restore", image.blik);
                platform::db::Afhaenger(db, CMedarbejdereTabel::kTableName, image.periode);
            }
            if (!image.before && asLeft[id])
            {
                if (m_tfTabel->ExecuteSql(m_tfTabel->TableSql("delete from %s where id = ?"),
                                          {id})
                    == -1)
                    throw skrivefejl("Tillæg/fradrag kunne ikke slettes.");
            }
            else if (image.before && !image.after)
            {
                if (!m_tfTabel->WriteRow(*image.before, true))
                    throw skrivefejl("Tillæg/fradrag kunne ikke gemmes.");
            }
            else if (image.before && asLeft[id])
            {
                if (!m_tfTabel->WriteRow(tilbage.at(id), false))
                    throw skrivefejl("Tillæg/fradrag kunne ikke gemmes.");
            }
        }
        for (const auto& [image, now] : rows)
        {
            // The row as stored now, with the fields the sheet's user changed as they were
            // before: the amounts follow from the calculation.
            CMedarbejderData record = now;
            for (std::size_t g = 0; g < image->rettede.size(); ++g)
                if (image->rettede[g])
                    fletning::Kopier(record, image->before, medarbejderfletning::Grupper()[g]);
            if (!m_beregner->Compute(record, nullptr, nullptr))
                throw platform::db::CDaoException(0, "Lønnen kunne ikke beregnes.");
            // The sheet's store cleared the mark: one set now was set by a payslip printed
            // from what the sheet stored. That payslip is the one handed out, so the row taken
            // back is handed out only where its pay is the same; unprinted since, the row
            // keeps the mark it had before the sheet changed it.
            record.bset = now.bset ? record.IsEqual(now) : image->before.bset;
            // The pay amounts are computed again from the row as stored now: the merge's own.
            platform::db::Kendt(db, CMedarbejdereTabel::kTableName, now.laestId);
            if (!m_medarbejdere->Save(record, false))
                throw platform::db::CDaoException(0, m_medarbejdere->GetSaveError());
            m_taeller->Recompute(record);
        }
        const skrivefejl::CSkrivning commit(db);
        try
        {
            transaction.Commit();
        }
        catch (const platform::db::CDaoException&)
        {
            throw platform::db::CDaoException(0, commit.Tekst("Ændringerne kunne ikke gemmes."));
        }
    }
    catch (const platform::db::CDaoException& e)
    {
        platform::ui::Error(std::string("Ændringerne kunne ikke tages tilbage; tabellerne er, som "
                            "løn-indtastningen efterlod dem: ")
                            + e.what());
        return false;
    }
    catch (const Ulaest&)
    {
        platform::ui::Error(fejl);
        return false;
    }
    if (!ikkeTilbage.empty())
        platform::ui::Warning(IkkeTilbageTekst(ikkeTilbage));
    return true;
}
