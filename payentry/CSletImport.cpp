/*
 * Takes a stored import back: Load reads the register and the lines of each import, Tilbagefoer
 * asks the user and reports the outcome, and Slet does the database work in one transaction.
 * m_imports and m_viste run in parallel, so a position in the list means the same import in both.
 * Load must have run before Tilbagefoer, because the lines as they were read then decide whether
 * the deletion may go through. Slet deletes first and recomputes the affected employees
 * afterwards, and nothing is kept unless it reaches Commit.
 */
#include "payentry/CSletImport.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/SkaermDato.h"
#include "data/SkriveFejl.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CLoenBeregner.h"
#include "pay/CTaellerBeregner.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"

#include <algorithm>
#include <utility>

using platform::db::CDaoException;
namespace ui = platform::ui;

namespace
{
constexpr const char* kFejl = "Der opstod en fejl, og intet er tilbageført.";
constexpr const char* kTitel = "Tilbagefør import";
// The lines an import wrote that still exist.
constexpr const char* kLinjer =
    "id in (select tf_id from GemImportLinje where import_id = ?)";

void Fejl(const skrivefejl::CSkrivning& skrivning)
{
    ui::Message(skrivning.Tekst(kFejl), ui::Buttons::Ok, ui::Icon::Error, kTitel);
}
} // namespace

// The order of the members matters: beregner and taeller are given the address of tf, so tf is
// declared before them, which builds it first and destroys it last.
struct CSletImport::Tabeller
{
    Tabeller(CLoenDatabase* db, const CSettings& settings)
        : register_(db), medarbejdere(db), tf(db), beregner(&tf, db, settings), taeller(&tf, db)
    {
    }

    CGemImportTabel register_;
    CMedarbejdereTabel medarbejdere;
    CTillaegFradragTabel tf;
    CLoenBeregner beregner;
    CTaellerBeregner taeller;
};

CSletImport::CSletImport(CLoenDatabase* db, const CSettings& settings)
    : m_db(db), m_tabeller(std::make_unique<Tabeller>(db, settings))
{
}

// Defaulted here and not in the header, because unique_ptr needs the complete Tabeller to delete
// it.
CSletImport::~CSletImport() = default;

void CSletImport::Load()
{
    // The imports read are listed, and the user is told when the list may be short.
    m_viste.clear();
    // The result is kept until the lines are read too, so that a short register still fills the
    // list before the warning appears.
    const bool laest = m_tabeller->register_.ReadAll(m_imports);
    for (const GemtImport& import : m_imports)
    {
        // The try stands inside the loop, so one import whose lines cannot be read does not stop
        // the others. The empty entry added in the catch keeps m_viste in step with m_imports:
        // without it, later positions would point at another import's lines.
        try
        {
            m_viste.push_back(LaesVistUdvalg(m_db, CTillaegFradragTabel::kTableName, kLinjer,
                                             {import.data.id}));
        }
        catch (const CDaoException&)
        {
            // Not known as shown: the import is not taken back until it is read again.
            m_viste.emplace_back();
        }
    }
    if (!laest)
        ui::Warning("De gemte importer kunne ikke alle læses fra databasen.");
}

std::string CSletImport::Linje(const GemtImport& import)
{
    return SkaermDato(import.data.tid) + import.data.tid.Format("  kl. %H:%M")
           + platform::text::Format("     %d tillæg/fradrag", import.antal);
}

std::optional<int> CSletImport::Tilbagefoer(std::size_t position)
{
    if (position >= m_imports.size())
        return std::nullopt;
    // A reference into m_imports, which Load fills anew: it must not be used after the call to
    // Load below.
    const GemtImport& import = m_imports[position];
    if (ui::Message(platform::text::Format("Slet %d tillæg/fradrag ?", import.antal),
                    ui::Buttons::YesNoCancel, ui::Icon::Question, kTitel, ui::Default::No)
        != ui::Answer::Yes)
        return std::nullopt;
    // A failure is told once, with its cause.
    const skrivefejl::CSkrivning skrivning(m_db->GetDatabase());
    std::optional<int> slettet;
    // An import without lines as shown counts as changed from the start. Slet is then skipped and
    // the list is read again.
    bool aendret = m_viste.size() <= position || !m_viste[position];
    {
        // The block covers Slet alone, so stille is gone before the message boxes and before Load.
        const CStilleSkrivefejl stille;
        if (!aendret)
            slettet = Slet(import.data.id, *m_viste[position], aendret);
    }
    // Tested before slettet, since Slet returns nothing both for a change elsewhere and for a
    // plain failure; only aendret tells them apart.
    if (aendret)
    {
        ui::Message("Tillæg og fradrag fra importen er ændret på en anden arbejdsstation, "
                    "efter listen blev læst. Intet er tilbageført; listen er læst igen.",
                    ui::Buttons::Ok, ui::Icon::Error, kTitel);
        Load();
        return std::nullopt;
    }
    if (!slettet)
    {
        Fejl(skrivning);
        return std::nullopt;
    }
    ui::Message(platform::text::Format("Der blev slettet %d tillæg/fradrag", *slettet),
                ui::Buttons::Ok, ui::Icon::Information, "Sletning foretaget");
    return slettet;
}

std::optional<int> CSletImport::Slet(int importId, const VistUdvalg& vist, bool& aendret)
{
    // Under the look the list read the import's lines with: the commit refuses the change
    // when another workstation changed one of them, or gave the import another, after it. A
    // line deleted elsewhere meanwhile is gone already.
    const platform::db::CAendring aendringsnavn("CSletImport::Slet", vist.stand);
    try
    {
        // Each return before Commit leaves the transaction uncommitted, also when some lines are
        // already deleted, so a failure halfway never keeps part of the work.
        platform::db::CTransaction transaktion(m_db->GetDatabase());
        // The lines are gathered before any is deleted, so the reading is over when the lookups
        // and deletions begin.
        std::vector<CTillaegFradragData> linjer;
        CTillaegFradragTabel& tf = m_tabeller->tf;
        if (tf.Laes(tf.TableSql(std::string("select * from %s where ") + kLinjer + " order by id"),
                    {importId}, false)
                .ForHver([&](CTabelRecordset& rs) {
                    CTillaegFradragData linje;
                    CTillaegFradragTabel::ReadRow(linje, rs);
                    linjer.push_back(linje);
                })
            != Laeseudfald::Ok)
            return std::nullopt;

        // Only lines still in their employee's current period go; an employee without a
        // current row keeps them.
        CMedarbejdereTabel& medarbejdere = m_tabeller->medarbejdere;
        std::vector<std::pair<std::string, std::string>> ansatte;
        int slettet = 0;
        for (const CTillaegFradragData& linje : linjer)
        {
            // Stays false when the employee has no current row, which is why IngenRaekke below is
            // not a failure: the line is just kept. Both dates must match, so a line from an
            // earlier period stays.
            bool iPerioden = false;
            const Laeseudfald udfald =
                medarbejdere
                    .Laes(medarbejdere.TableSql("select startdato, slutdato from %s where "
                                                "se_nr = ? and cpr_nr = ? and nyeste = -1"),
                          {linje.se_nr, linje.cpr_nr}, false)
                    .Foerste([&](CTabelRecordset& rs) {
                        iPerioden = rs.GetFieldValue("startdato").AsDate() == linje.startdato
                                    && rs.GetFieldValue("slutdato").AsDate() == linje.slutdato;
                    });
            if (udfald != Laeseudfald::Ok && udfald != Laeseudfald::IngenRaekke)
                return std::nullopt;
            // Kept lines are not counted. With 5 lines in the import and 2 of them outside the
            // current period, the user is asked about 5 and told that 3 were deleted.
            if (!iPerioden)
                continue;
            // Exactly one row must go. A line that has vanished since it was read above gives 0
            // and ends the whole run.
            if (tf.ExecuteSql(tf.TableSql("delete from %s where id = ?"), {linje.id}) != 1)
                return std::nullopt;
            ++slettet;
            const std::pair<std::string, std::string> ansat{linje.se_nr, linje.cpr_nr};
            // Keeps one entry per employee: three lines of one employee and one of another give
            // two recalculations, not four.
            if (std::find(ansatte.begin(), ansatte.end(), ansat) == ansatte.end())
                ansatte.push_back(ansat);
        }

        // Runs after the last deletion, so each employee is calculated once, with all the
        // deletable lines gone.
        for (const auto& [seNr, cprNr] : ansatte)
        {
            CMedarbejderData m;
            if (!medarbejdere.ReadCurrent(seNr, cprNr, m))
                return std::nullopt;
            // With an end date of 0 the pay row is neither computed nor saved, but the employee's
            // deleted lines still count.
            if (m.slutdato.GetOleDate() == 0.0)
                continue;
            // The pay amounts are computed again from the row as stored now, what another
            // workstation stored in the period included: the calculation judges the row.
            platform::db::Kendt(m_db->GetDatabase(), CMedarbejdereTabel::kTableName, m.laestId);
            if (!m_tabeller->beregner.Compute(m, nullptr, nullptr))
                return std::nullopt;
            m.bset = false;
            if (!medarbejdere.Save(m, false))
                return std::nullopt;
            // Comes after the save and uses the same m, so the counters follow the newly computed
            // amounts.
            m_tabeller->taeller.Recompute(m);
        }
        transaktion.Commit();
        return slettet;
    }
    catch (const platform::db::CAndenArbejdsstation&)
    {
        // Lets the caller read the list again instead of reporting a failed write.
        aendret = true;
        return std::nullopt;
    }
    catch (const CDaoException&)
    {
        return std::nullopt;
    }
}
