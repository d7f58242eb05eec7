/*
 * Does the table work that start-up needs once the database is open, and answers later questions
 * about companies and employees. BringUpTables stores the active count that ChooseFirstScreen
 * decides by, so it has to run first. SyncCompanySettings joins the settings store to the database
 * and adds settings for companies that lack them. RefreshCompanyFlags, CountEmployees and
 * GetFirstRealSeNr also give an answer when no database is open.
 */
#include "app/CLoenAppCore.h"

#include "data/SwitchboardRules.h"
#include "app/Tabelregistrering.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CIndstillingsJournal.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CSettingsStore.h"
#include "data/Tekster.h"
#include "employees/SkattekortOpslag.h"
#include "holiday/FerieAarService.h"
#include "pay/LoenBeregningService.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace
{

// The lambda takes unsigned char because std::isdigit is undefined for negative values, which a
// plain char outside ASCII can have. "12345678" passes; "1234567" and "1234 678" do not.
bool IsEightDigits(const std::string& s)
{
    return s.size() == 8 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

/// Every row's se_nr of "Virksomhedsdata", in the order the database gives them; what was
/// read before an error stays.
std::vector<std::string> ReadSeNumbers(CVirksomhedsdataTabel& tabel)
{
    // The outcome is dropped, so callers see a failed read as a shorter or empty list.
    std::vector<std::string> numbers;
    (void)tabel.Laes(tabel.TableSql("select se_nr from %s")).ForHver([&](CTabelRecordset& rs) {
        numbers.push_back(tekster::VariantToString(rs.GetFieldValue("se_nr")));
    });
    return numbers;
}

} // namespace

void CLoenAppCore::BringUpTables()
{
    // Start-up's creation and upgrade of every table runs as this one change.
    const platform::db::CAendring aendringsnavn("CLoenAppCore::BringUpTables", platform::db::kUdenSkaerm);
    CLoenDatabase* db = m_database.get();
    app::BringUpTables(db, m_settings);

    // Counted after the tables are up to date. The flag rests on the active count here, whereas
    // RefreshCompanyFlags sets it for any row but the placeholder.
    m_activeCompanies = CVirksomhedsdataTabel(db).CountActive();
    m_realCompany = m_activeCompanies > 0;
}

void CLoenAppCore::InstallServices()
{
    pay::InstallLoenBeregning(m_settings);
    employees::InstallSkattekortOpslag();
    holiday::InstallFerieAarRegler();
}

void CLoenAppCore::SyncCompanySettings()
{
    // Changes whose settings file a kill or a failed write kept from being written left
    // their settings in the database: every save takes them into the file, this first one
    // before the companies are looked at.
    m_journal = true;
    // The current store is connected here, before the saves below; m_journal makes a later
    // LoadSettings connect its new store as well.
    GetSettingsStore().UseDatabase(m_database.get());
    const auto ventende = CIndstillingsJournal(m_database.get()).Ventende();
    if (ventende && !ventende->empty())
        SaveSettings();
    CVirksomhedsdataTabel tabel(m_database.get());
    const std::vector<std::string> numbers = ReadSeNumbers(tabel);
    bool added = false;
    for (const std::string& seNr : numbers)
    {
        // The loop only adds: settings of companies without a row in the table are kept.
        if (seNr == switchboard::kPlaceholderSeNr || m_settings.FindFirma(seNr))
            continue;
        m_settings.firmaer.push_back(std::make_unique<CFirmaSettings>(seNr));
        added = true;
    }
    if (added)
        SaveSettings();
}

int CLoenAppCore::ChooseFirstScreen()
{
    CVirksomhedsdataTabel tabel(m_database.get());
    if (m_commandLine.seNr.size() == 8 && !tabel.Exists(m_commandLine.seNr))
        m_commandLine.seNr.clear();
    // Cleared in the settings object only; the next change writes it.
    std::string& start = m_settings.sStartSeNr;
    // The table is asked only when the number has the right form.
    if (!IsEightDigits(start) || !tabel.Exists(start))
        start.clear();
    // With three active companies and no number given or stored, the company list is shown; a
    // valid start company, or exactly one active company, leads to the main menu.
    const bool known = m_activeCompanies == 1 || !start.empty() || !m_commandLine.seNr.empty();
    return known ? switchboard::kMainMenu : switchboard::kCompanyList;
}

void CLoenAppCore::RefreshCompanyFlags()
{
    // Both flags are reset first, so they are false when no database is open. A placeholder row
    // and one other row set both.
    m_realCompany = false;
    m_placeholderCompany = false;
    if (!m_database)
        return;
    CVirksomhedsdataTabel tabel(m_database.get());
    for (const std::string& seNr : ReadSeNumbers(tabel))
    {
        if (seNr == switchboard::kPlaceholderSeNr)
            m_placeholderCompany = true;
        else
            m_realCompany = true;
    }
}

std::optional<long> CLoenAppCore::CountEmployees(const std::string& seNr, bool currentOnly)
{
    if (!m_database)
        return std::nullopt;
    CMedarbejdereTabel tabel(m_database.get());
    // The company number is bound to the question mark, not written into the SQL text.
    const char* sql = currentOnly ? "select count(*) from %s where se_nr = ? and nyeste = -1 "
                                    "and stoppet = 0"
                                  : "select count(*) from %s where se_nr = ?";
    std::optional<long> count;
    const Laeseudfald udfald =
        tabel.Laes(tabel.TableSql(sql), {platform::db::CVariant(seNr)})
            .Foerste([&](CTabelRecordset& rs) { count = rs.GetFieldValue(0).AsLong(); });
    // Nothing is returned unless the read ended well, so a caller can tell a failed count from a
    // count of 0.
    return udfald == Laeseudfald::Ok ? count : std::nullopt;
}

std::string CLoenAppCore::GetFirstRealSeNr()
{
    if (!m_database)
        return {};
    CVirksomhedsdataTabel tabel(m_database.get());
    // The select has no order by, so the first company is the first one the database happens to
    // return.
    for (const std::string& seNr : ReadSeNumbers(tabel))
        if (seNr != switchboard::kPlaceholderSeNr)
            return seNr;
    return {};
}
