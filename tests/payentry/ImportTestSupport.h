#pragma once

#include "data/CImportLoenSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CNyLoenperiode.h"
#include "pay/PeriodeTestSupport.h"
#include "payentry/CImportKoersel.h"

#include "platform/Text.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport
{

/// One field of a test format: kind, format index, sum flag; no enclosure.
struct TestFelt
{
    int kind;
    int format = -1;
    bool summer = false;
};

/// A format of the fields for the file, without enclosures and with a decimal point.
inline CImportLoenSettings ImportFormat(const std::filesystem::path& fil,
                                        const std::vector<TestFelt>& felter)
{
    CImportLoenSettings format;
    format.bKomma = false;
    format.sFil = fil.string();
    for (const TestFelt& f : felter)
    {
        auto felt = std::make_unique<CImportLoenFeltSettings>();
        felt->iVaerdi = f.kind;
        felt->iFormat = f.format;
        felt->iOmslut = 0;
        felt->bSummer = f.summer;
        format.felter.push_back(std::move(felt));
    }
    return format;
}

/// New periods asked for by an import: answered as scripted, yes with the proposed dates.
class CScriptedPeriode : public IImportPeriode
{
public:
    CScriptedPeriode(CLoenDatabase* db, const CSettings& settings) : m_db(db), m_settings(settings)
    {
    }
    std::optional<Loenperiode> VaelgPeriode(const std::string&,
                                            const std::vector<std::string>& cprNumre,
                                            const Loenperiode&, const Loenperiode& ny) override
    {
        grupper.push_back(cprNumre);
        // No transaction is open while the user is asked.
        autocommit.push_back(sqlite3_get_autocommit(m_db->GetDatabase().Handle()) != 0);
        if (meanwhile)
            meanwhile();
        if (!svar)
            return std::nullopt;
        return ny;
    }

    bool svar = true;
    /// What another copy of the program does while the user is asked.
    std::function<void()> meanwhile;
    std::vector<std::vector<std::string>> grupper;
    std::vector<bool> autocommit;

private:
    CLoenDatabase* m_db;
    const CSettings& m_settings;
};

/// A company kSeA with employees in the January 2024 period, and an import file.
class ImportTest : public PeriodeTest
{
protected:
    ImportTest() : m_periode(&m_db, m_settings)
    {
        CFirmaData firma;
        firma.se_nr = kSeA;
        firma.navn = "Firma A";
        EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
    }

    CImportLoenSettings Format(const std::vector<TestFelt>& felter)
    {
        return ImportFormat(m_folder.File("import.txt"), felter);
    }
    /// Writes the file in the DOS code page, as a DOS format reads it.
    void Fil(const std::string& tekst)
    {
        std::ofstream(m_folder.File("import.txt"), std::ios::binary)
            << platform::text::ToDos(tekst).bytes;
    }
    /// Rows of a table; 0 when the table was never created.
    long Raekker(const std::string& tabel, const std::string& where = {},
                 const platform::db::Params& params = {})
    {
        return m_db.GetDatabase().TableExists(tabel) ? CountRows(m_db, tabel, where, params) : 0;
    }
    std::optional<int> Koer(CImportLoenSettings& format)
    {
        CImportKoersel koersel(&m_db, m_settings, m_periode);
        const auto resultat = koersel.Koer(format);
        m_importId = koersel.GetImportId();
        return resultat;
    }
    std::vector<CTillaegFradragData> Linjer(const std::string& cprNr, const Loenperiode& p)
    {
        std::vector<CTillaegFradragData> linjer;
        EXPECT_TRUE(CTillaegFradragTabel(&m_db).ReadPeriod(cprNr, kSeA, p.slut, linjer));
        return linjer;
    }
    CMedarbejderData Nu(const std::string& cprNr)
    {
        CMedarbejderData m;
        EXPECT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, cprNr, m));
        return m;
    }

    const Loenperiode m_jan = Periode(2024, 1, 1, 2024, 1, 31);
    CScriptedPeriode m_periode;
    int m_importId = 0;
};

inline const std::string kCpr2 = "0202802346";
inline const std::string kCpr3 = "0303803457";

} // namespace testsupport
