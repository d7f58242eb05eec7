#pragma once

#include "common/ServiceStandIns.h"
#include "common/TestSupport.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CTabelUpgrade.h"
#include "data/MedarbejderServices.h"

#include "platform/DateTime.h"

#include <string>
#include <vector>

namespace testsupport
{

/// Two companies and an employee the employee-table tests share.
inline const std::string kSeA = "11111111";
inline const std::string kSeB = "22222222";
inline const std::string kCpr = "0101801235";

/// Counts what the employee table asks of the pay calculation; Compute marks the record.
class CFakeLoenBeregning : public data::services::ILoenBeregning
{
public:
    struct Counts
    {
        int seekCache = 0;
        int setAgeFlags = 0;
        int compute = 0;
    };
    explicit CFakeLoenBeregning(Counts& counts) : m_counts(counts) {}

    void SeekCache(CTFCache&, const std::string&, const std::string&,
                   const platform::CDateTime&) override
    {
        ++m_counts.seekCache;
    }
    int SetAgeFlags(CMedarbejderData&) const override
    {
        ++m_counts.setAgeFlags;
        return 0;
    }
    bool DoCompute(CMedarbejderData& record, const std::vector<CTillaegFradragData>*,
                   CTFCache*) override
    {
        ++m_counts.compute;
        record.udbetaling = kComputedUdbetaling;
        return true;
    }

    static constexpr double kComputedUdbetaling = 4242.0;

private:
    Counts& m_counts;
};

/// Installs the fake pay calculation (and optionally a tax card) for one test; the services
/// before it come back at its end.
class CFakeServices
{
public:
    CFakeServices();
    ~CFakeServices();
    /// Every lookup finds this card.
    void SetCard(const data::services::SkattekortVaerdier& card);

    CFakeLoenBeregning::Counts counts;
    int cardLookups = 0;

private:
    CSavedServices m_saved;
    bool m_hasCard = false;
    data::services::SkattekortVaerdier m_card;
};

/// While it lives, reading a dated current row of the employee fails as an engine error
/// would: the row's recalculation throws. Other rows are read as stored.
class CLaesefejlFor
{
public:
    explicit CLaesefejlFor(std::string cprNr);

private:
    CSavedServices m_saved;
};

/// Fixture: a new database "loendb.mdb" in a fresh program folder; employee rows read back
/// with their stored pay unless a test installs a calculation.
class DatabaseTest : public ProgramFolderTest
{
protected:
    DatabaseTest();
    ~DatabaseTest() override;

    CNoCalculationStoredPay m_storedPay;
    CLoenDatabase m_db;
};

/// Creates a table with these columns through the table-definition builder.
void CreateFixtureTable(CLoenDatabase& db, const std::string& name,
                        const std::vector<CTabelUpgrade::Field>& fields);
/// Text columns of the given names, each 10 characters.
std::vector<CTabelUpgrade::Field> TextFields(const std::vector<const char*>& names);
/// Rows in a table (with an optional where clause and its values).
long CountRows(CLoenDatabase& db, const std::string& table, const std::string& where = {},
               const platform::db::Params& params = {});

/// Makes every later statement of the kind (event "INSERT", "UPDATE" or "DELETE") on the
/// table fail, as a locked table would.
void FailOn(CLoenDatabase& db, const std::string& table, const char* event);
/// Makes every later insert into the table bring a second, empty row along, so that the
/// highest id is never the row just written.
void ShadowInserts(CLoenDatabase& db, const std::string& table);

/// Makes the employee table as in a file that could not be given the index keeping one
/// current row per SE and CPR number: two current rows of one employee can then be stored.
void DropCurrentRowIndex(CLoenDatabase& db);

/// A record with keys, a name and a period.
CMedarbejderData MakeMedarbejder(const std::string& seNr, const std::string& cprNr,
                                 bool nyeste, const platform::CDateTime& slutdato = {});

} // namespace testsupport
