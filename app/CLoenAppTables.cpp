#include "app/CLoenAppCore.h"

#include "data/CSettingsExtraTabel.h"
#include "payments/CSatserTabel.h"
#include "data/SwitchboardRules.h"
#include "app/Tabelregistrering.h"
#include "bookkeeping/COekonomiskTabel.h"
#include "companies/CPostnrTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CVaerktoej.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaeladmTabel.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/SkattekortOpslag.h"
#include "holiday/CEFeriekortTabel.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/CGemtFerieregnskabTabel.h"
#include "holiday/FerieAarService.h"
#include "payentry/CGemImportTabel.h"
#include "pay/LoenBeregningService.h"
#include "print/CEgenUdskriftTabel.h"
#include "print/CSmtpSettingsTabel.h"
#include "statistics/CDiscoTabel.h"
#include "statistics/CStatTabeller.h"
#include "taxreport/CLetloenTabeller.h"
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace
{

/// Constructs one table class (which upgrades an existing table) and creates its table
/// when it is missing. Failures are the table class's to report; start-up goes on.
template <class TTabel, class... TArgs>
std::unique_ptr<TTabel> BringUp(CLoenDatabase* db, TArgs&&... args)
{
    auto tabel = std::make_unique<TTabel>(db, std::forward<TArgs>(args)...);
    if (!tabel->TableExists())
        tabel->CreateTable();
    return tabel;
}

bool IsEightDigits(const std::string& s)
{
    return s.size() == 8 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

/// Every row's se_nr of "Virksomhedsdata", in the order the database gives them; what was
/// read before an error stays.
std::vector<std::string> ReadSeNumbers(CVirksomhedsdataTabel& tabel)
{
    std::vector<std::string> numbers;
    if (tabel.OpenSql(tabel.TableSql("select se_nr from %s"), true) != 1)
    {
        tabel.Close();
        return numbers;
    }
    try
    {
        auto& rs = tabel.Recordset();
        for (; !rs.IsEOF(); rs.MoveNext())
            numbers.push_back(CVaerktoej::VariantToString(rs.GetFieldValue("se_nr")));
    }
    catch (const std::exception&)
    {
    }
    tabel.Close();
    return numbers;
}

} // namespace

void CLoenAppCore::BringUpTables()
{
    // The fixed order in which the table classes bring their tables up to date. Each
    // subsystem adds its table classes at their place as they are built.
    // The reference files the tables are filled from ship with the program.
    platform::EnsureReferenceFiles();
    app::RegistrerTabeller();
    CLoenDatabase* db = m_database.get();
    std::vector<std::unique_ptr<CTabel>> tabeller;

    auto virksomheder = BringUp<CVirksomhedsdataTabel>(db, m_settings.sUnderskrift);
    m_activeCompanies = virksomheder->CountActive();
    m_realCompany = m_activeCompanies > 0;
    tabeller.push_back(std::move(virksomheder));
    tabeller.push_back(BringUp<CMedarbejdereTabel>(db));
    tabeller.push_back(BringUp<CTillaegFradragTabel>(db));
    tabeller.push_back(BringUp<CFerieregnskabTabel>(db));
    tabeller.push_back(BringUp<CLetloenSEdataTabel>(db));
    tabeller.push_back(BringUp<CLetloendataTabel>(db));

    auto postnr = std::make_unique<CPostnrTabel>(db);
    postnr->LoadAtStartup();
    tabeller.push_back(std::move(postnr));

    tabeller.push_back(BringUp<CTaellevaerkTabel>(db));
    tabeller.push_back(BringUp<CTaeladmTabel>(db));
    tabeller.push_back(BringUp<CTaelTabel>(db));
    tabeller.push_back(BringUp<CSkattekortTabel>(db));
    tabeller.push_back(BringUp<CLetloenCPRdataTabel>(db));
    tabeller.push_back(BringUp<CStatistikTabel>(db));
    tabeller.push_back(BringUp<CStatinfoTabel>(db));
    tabeller.push_back(BringUp<CStatcprTabel>(db));
    tabeller.push_back(BringUp<CStatrecTabel>(db));
    tabeller.push_back(BringUp<CStatudtrTabel>(db));
    // The DISCO lists are filled from the program folder's reference files when empty;
    // without a conversion key file "DiscoKonv" stays empty.
    auto disco = BringUp<CDiscoTabel>(db);
    disco->FillWhenEmpty();
    tabeller.push_back(std::move(disco));
    auto disco08 = BringUp<CDisco08Tabel>(db);
    disco08->FillWhenEmpty();
    tabeller.push_back(std::move(disco08));
    auto konv = BringUp<CDiscoKonvTabel>(db);
    konv->FillWhenEmpty();
    tabeller.push_back(std::move(konv));
    tabeller.push_back(BringUp<CTfStockTabel>(db));
    tabeller.push_back(BringUp<CGemImportTabel>(db));
    tabeller.push_back(BringUp<CEFeriekortTabel>(db));
    tabeller.push_back(BringUp<CGemtFerieregnskabTabel>(db));
    tabeller.push_back(BringUp<CSmtpSettingsTabel>(db));
    tabeller.push_back(BringUp<COekonomiskTabel>(db));
    tabeller.push_back(BringUp<CMedarbejdereExtraTabel>(db));
    tabeller.push_back(BringUp<CSettingsExtraTabel>(db));
    tabeller.push_back(BringUp<CEgenUdskriftTabel>(db));
    tabeller.push_back(BringUp<CEgenUdskriftFelterTabel>(db));

    // The write-down table is created once, together with the conversion of the older
    // ledger rows that recorded write-downs of new-act years.
    auto nedskriv = std::make_unique<CFerienedskrivTabel>(db);
    nedskriv->CreateAndConvert();
    tabeller.push_back(std::move(nedskriv));

    // Beside the import register, the ids of the lines each import wrote.
    CGemImportTabel(db).BringUpLinjer();

    // The dated rate sets, after every other table; the settings' tables follow them.
    CSatserTabel(db).BringUp(m_settings);
}

void CLoenAppCore::InstallServices()
{
    pay::InstallLoenBeregning(m_settings);
    employees::InstallSkattekortOpslag();
    holiday::InstallFerieAarRegler();
}

void CLoenAppCore::SyncCompanySettings()
{
    CVirksomhedsdataTabel tabel(m_database.get());
    const std::vector<std::string> numbers = ReadSeNumbers(tabel);
    // A re-key interrupted by a crash leaves the company's entry under both numbers: the
    // one the database does not know goes.
    bool added = !numbers.empty() && m_settings.DropReKeyTwins([&numbers](const std::string& s) {
        return std::find(numbers.begin(), numbers.end(), s) != numbers.end();
    });
    for (const std::string& seNr : numbers)
    {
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
    if (!IsEightDigits(start) || !tabel.Exists(start))
        start.clear();
    const bool known = m_activeCompanies == 1 || !start.empty() || !m_commandLine.seNr.empty();
    return known ? switchboard::kMainMenu : switchboard::kCompanyList;
}

void CLoenAppCore::RefreshCompanyFlags()
{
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
    const char* sql = currentOnly ? "select count(*) from %s where se_nr = ? and nyeste = -1 "
                                    "and stoppet = 0"
                                  : "select count(*) from %s where se_nr = ?";
    std::optional<long> count;
    try
    {
        if (tabel.OpenSql(tabel.TableSql(sql), {platform::db::CVariant(seNr)}, true) == 1 &&
            tabel.HasRows())
            count = tabel.Recordset().GetFieldValue(0).AsLong();
    }
    catch (const std::exception&)
    {
        count.reset();
    }
    return count;
}

std::string CLoenAppCore::GetFirstRealSeNr()
{
    if (!m_database)
        return {};
    CVirksomhedsdataTabel tabel(m_database.get());
    for (const std::string& seNr : ReadSeNumbers(tabel))
        if (seNr != switchboard::kPlaceholderSeNr)
            return seNr;
    return {};
}
