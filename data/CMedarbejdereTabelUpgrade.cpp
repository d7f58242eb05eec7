#include "data/CMedarbejdereTabel.h"

#include "data/CMedarbejderTabeller.h"
#include "data/CTabelUpgrade.h"
#include "data/FerieKonto.h"
#include "data/MedarbejdereUpgrade.h"

#include "platform/MessageHook.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

using medarbejdere::FixUp;
using platform::db::CDaoException;
using platform::db::CVariant;

namespace
{
constexpr const char* kUpgradeFailed =
    "Opdatering af tabel i databasen mislykkedes. Nye felter i Medarbejder-tabellen kunne "
    "ikke indsættes.\nPrøv følgende:\n\nVælg Opsætning - Datafiler.\nVælg \"Komprimer "
    "database\"\nGenstart Mirvandtal\n\nKontakt venligst Mirvand hvis det ikke virker.";
} // namespace

bool CMedarbejdereTabel::Upgrade()
{
    const platform::db::CAendring aendringsnavn("CMedarbejdereTabel::Upgrade", platform::db::kUdenSkaerm);
    CTabelUpgrade upgrade(*this, medarbejdere::UpgradeFieldGroups(), {"cpr_nr", "se_nr", "nyeste"});
    if (!upgrade.Plan())
        return false;
    try
    {
        // The appends and the fix-ups they need happen whole or not at all, so that a
        // failed fix-up is tried again, with its columns, at the next construction.
        platform::db::CTransaction transaction(m_database->GetDatabase());
        upgrade.Apply();
        bool fixUps[4] = {};
        const auto& groups = medarbejdere::UpgradeGroups();
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (upgrade.IsNewGroup(i))
                fixUps[static_cast<int>(groups[i].fixUp)] = true;
        if (RunFixUps(fixUps[static_cast<int>(FixUp::PrintedFlag)],
                      fixUps[static_cast<int>(FixUp::DeductionFlags)],
                      fixUps[static_cast<int>(FixUp::HolidayCardFlag)]))
            transaction.Commit();
    }
    catch (const CDaoException&)
    {
        // Rolled back whole and tried again when the table is next made; until then the
        // table is used with the columns it has (a missing later column is told below).
    }
    Close();
    return upgrade.LateAppendFailed();
}

void CMedarbejdereTabel::TellUpgradeFailed()
{
    platform::ui::Message(kUpgradeFailed);
}

bool CMedarbejdereTabel::RunFixUps(bool printedFlagMissing, bool resetDeductionFlags,
                                   bool fillHolidayCardFlag)
{
    const platform::db::CAendring aendringsnavn("CMedarbejdereTabel::RunFixUps", platform::db::kUdenSkaerm);
    bool ok = true;
    // Rows written before the printed mark existed count as printed.
    if (printedFlagMissing)
        ok &= ExecuteSql(TableSql("update %s set bset = -1")) != -1;
    // Deduction lines earn no holiday pay, SH, pension or AM-bidrag.
    if (resetDeductionFlags && m_database->GetDatabase().TableExists("Tillaeg_fradrag"))
        ok &= ExecuteSql("update Tillaeg_fradrag set bFerie = 0, bSH = 0, bPens = 0, "
                         "bAmbi = 0 where kode = ?",
                         {2})
              != -1;
    if (fillHolidayCardFlag)
        ok &= FillHolidayCardFlag();
    return ok;
}

bool CMedarbejdereTabel::FillHolidayCardFlag()
{
    const platform::db::CAendring aendringsnavn("CMedarbejdereTabel::FillHolidayCardFlag", platform::db::kUdenSkaerm);
    // Without a company table no company has holiday cards.
    if (!m_database->GetDatabase().TableExists("Virksomhedsdata"))
        return true;
    CNavngivetTabel firmaer(m_database, "Virksomhedsdata");
    // An older company table may lack the columns: the company table adds them as false
    // and empty.
    if (firmaer.OpenTableDef() == -1)
        return false;
    const bool harFlag = firmaer.FieldExists("feriekort");
    const bool harUdbetaler = firmaer.FieldExists("feriepengeUdbetaler");
    firmaer.Close();
    bool ok = true;
    // Every row of a company with holiday cards, in all periods, gets the flag. As the
    // company table reads it: its own flag, or a holiday-pay payer other than FerieKonto.
    const Laeseudfald udfald =
        firmaer.Laes(firmaer.TableSql("select * from %s")).ForHver([&](CTabelRecordset& rs) {
            const CVariant flag = harFlag ? rs.GetFieldValue("feriekort") : CVariant();
            const CVariant udbetaler =
                harUdbetaler ? rs.GetFieldValue("feriepengeUdbetaler") : CVariant();
            const bool feriekort =
                (!flag.IsNull() && flag.AsLong() != 0)
                || (!udbetaler.IsNull() && !udbetaler.AsText().empty()
                    && udbetaler.AsText() != kFerieKontoCvr);
            if (feriekort)
                ok = ExecuteSql(TableSql("update %s set feriekort = -1 where se_nr = ?"),
                                {rs.GetFieldValue("se_nr").AsText()})
                     != -1;
            return ok;
        });
    return ok && udfald == Laeseudfald::Ok;
}
