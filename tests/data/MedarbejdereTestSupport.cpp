/*
 * Supplies fake services and database helpers to the tests of the employee table. The constructors
 * register factories, which build a new fake at each request; the counting fakes write into the
 * CFakeServices object that registered them, so that object must outlive them. The table, trigger
 * and index helpers each hold a named CAendring while they change the database.
 */
#include "MedarbejdereTestSupport.h"

#include <sqlite3.h>

#include "data/CTabelDefinition.h"

#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"
#include "platform/db/Aendring.h"

namespace testsupport
{

namespace services = data::services;

namespace
{
// Gives the same card whatever keys and date are asked for, and finds nothing when the card
// pointer is null. It owns neither the counter nor the card, so both must live longer than it
// does.
class CFakeSkattekort : public services::ISkattekortOpslag
{
public:
    CFakeSkattekort(int& lookups, const services::SkattekortVaerdier* card)
        : m_lookups(lookups), m_card(card)
    {
    }
    bool FindValidCard(const std::string&, const std::string&, const platform::CDateTime&,
                       services::SkattekortVaerdier& card) override
    {
        // Counted before the card is tested, so lookups that find nothing are included; those
        // leave the caller's card untouched.
        ++m_lookups;
        if (m_card == nullptr)
            return false;
        card = *m_card;
        return true;
    }

private:
    int& m_lookups;
    const services::SkattekortVaerdier* m_card;
};
// Fails the calculation of one employee and reports success for the others without changing their
// records.
class CFejlendeBeregning : public services::ILoenBeregning
{
public:
    explicit CFejlendeBeregning(std::string cprNr) : m_cprNr(std::move(cprNr)) {}
    void SeekCache(CTFCache&, const std::string&, const std::string&,
                   const platform::CDateTime&) override
    {
    }
    int SetAgeFlags(CMedarbejderData&) const override { return 0; }
    bool DoCompute(CMedarbejderData& record, const std::vector<CTillaegFradragData>*,
                   CTFCache*) override
    {
        // Only the CPR number is compared, so the employee's rows in a second company fail as
        // well.
        if (record.cpr_nr == m_cprNr)
            throw platform::db::CDaoException(3218, "Could not update; currently locked.");
        return true;
    }

private:
    std::string m_cprNr;
};
} // namespace

CLaesefejlFor::CLaesefejlFor(std::string cprNr)
{
    // The number is captured by value because the factory runs after this constructor has
    // returned, when a reference to the parameter would dangle. The member m_saved is constructed
    // before the factory is replaced here.
    services::SetLoenBeregningFactory([cprNr](CLoenDatabase&) {
        return std::make_unique<CFejlendeBeregning>(cprNr);
    });
}

CFakeServices::CFakeServices()
{
    services::SetLoenBeregningFactory([this](CLoenDatabase&) {
        return std::make_unique<CFakeLoenBeregning>(counts);
    });
    // The flag is read each time a lookup object is made: one made before SetCard keeps its null
    // pointer and goes on finding nothing.
    services::SetSkattekortOpslagFactory([this](CLoenDatabase&) {
        return std::make_unique<CFakeSkattekort>(cardLookups, m_hasCard ? &m_card : nullptr);
    });
}

CFakeServices::~CFakeServices() = default;

void CFakeServices::SetCard(const services::SkattekortVaerdier& card)
{
    m_card = card;
    m_hasCard = true;
}

DatabaseTest::DatabaseTest()
{
    // The folder belongs to the base fixture and so exists before this body runs.
    m_db.Create(m_folder.File("loendb.mdb").string());
}

DatabaseTest::~DatabaseTest()
{
    // This body runs before the members and the base fixture are destroyed, so the database is
    // closed while its folder object still exists.
    m_db.CloseAll();
}

void CreateFixtureTable(CLoenDatabase& db, const std::string& name,
                        const std::vector<CTabelUpgrade::Field>& fields)
{
    const platform::db::CAendring aendringsnavn("testsupport::CreateFixtureTable", platform::db::kUdenSkaerm);
    CTabelDefinition definition(&db);
    definition.CreateTableDef(name);
    // Columns are numbered from 0 in the order of the list, and the definition is appended only
    // when it has them all.
    int ordinal = 0;
    for (const CTabelUpgrade::Field& field : fields)
        definition.AddField(ordinal++, field.name, field.type, field.size, field.attributes);
    definition.AppendTableDef();
}

std::vector<CTabelUpgrade::Field> TextFields(const std::vector<const char*>& names)
{
    std::vector<CTabelUpgrade::Field> fields;
    for (const char* name : names)
        fields.push_back({name, platform::db::dbText, 10, platform::db::dbVariableField});
    return fields;
}

long CountRows(CLoenDatabase& db, const std::string& table, const std::string& where,
               const platform::db::Params& params)
{
    CTabelRecordset rs(&db);
    // An empty condition leaves out the where clause. A count gives one row even for an empty
    // table, so the field is read without testing for the end.
    rs.OpenSql("select count(*) from " + table + (where.empty() ? "" : " where " + where),
               params);
    return rs.GetFieldValue(0).AsLong();
}

void FailOn(CLoenDatabase& db, const std::string& table, const char* event)
{
    const platform::db::CAendring aendringsnavn("testsupport::FailOn", platform::db::kUdenSkaerm);
    // The engine database as argument selects another overload; passing db itself would call this
    // function again.
    testsupport::FailOn(db.GetDatabase(), table, event);
}

void ShadowInserts(CLoenDatabase& db, const std::string& table)
{
    const platform::db::CAendring aendringsnavn("testsupport::ShadowInserts", platform::db::kUdenSkaerm);
    // Recursive triggers are off: the trigger's own insert does not fire it again.
    const std::string sql = "CREATE TRIGGER shadow_" + table + " AFTER INSERT ON " + table
                            + " BEGIN INSERT INTO " + table + " (rowid) VALUES (NULL); END";
    // The null rowid lets SQLite choose the next id: when the test's row gets 7, the empty row
    // gets 8. Columns left out take their defaults, so a required column without one would make
    // the insert fail. A failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(sqlite3_exec(db.GetDatabase().Handle(), sql.c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK);
}

void DropCurrentRowIndex(CLoenDatabase& db)
{
    const platform::db::CAendring aendringsnavn("testsupport::DropCurrentRowIndex", platform::db::kUdenSkaerm);
    db.GetDatabase().Run("DROP INDEX \"Medarbejdere$aktuel\"");
}

CMedarbejderData MakeMedarbejder(const std::string& seNr, const std::string& cprNr,
                                 bool nyeste, const platform::CDateTime& slutdato)
{
    CMedarbejderData record;
    record.se_nr = seNr;
    record.cpr_nr = cprNr;
    record.nyeste = nyeste;
    record.navn = "Søren Ærø";
    // An OLE value of 0 stands for no period, and the three dates then keep their initial values.
    // Otherwise the period begins on the first of the end date's month: 31 March gives 1 March to
    // 31 March.
    if (slutdato.GetOleDate() != 0.0)
    {
        record.startdato = platform::CDateTime(slutdato.GetYear(), slutdato.GetMonth(), 1);
        record.slutdato = slutdato;
        record.dispdato = slutdato;
    }
    return record;
}

} // namespace testsupport
