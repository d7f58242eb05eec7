/*
 * Renumbers or deletes employees and companies across the tables in the register, where each table
 * names the statements it takes part in. A CTabelSaet holds the table objects and runs one kind of
 * statement through them; the classes below it fill their set with just the tables their
 * statements need, since asking for another one throws. A change of CPR number runs inside a
 * transaction: Flyt moves the rows, then CorrectCurrentRow recomputes and saves the current one. A
 * false from any step is passed up so that the whole change fails.
 */
#include "data/CMedarbejderTabeller.h"

#include "data/Blik.h"
#include "data/CIndstillingsJournal.h"

#include "data/CSettings.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejderServices.h"
#include "data/Numre.h"
#include "data/TabelRegister.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>

using platform::db::CDaoException;
using platform::db::Params;

namespace
{
namespace register_ = data::tabelregister;

// The registered tables that one of the statements touches, after the given ones.
std::vector<std::string> Deltagere(std::vector<std::string> navne,
                                   std::initializer_list<const char* register_::Tabel::*> statements)
{
    // The growing list is searched each time, so a name comes in once even when it is both given
    // and registered. The given names keep their place at the front.
    for (const std::string& navn : register_::Navne(statements))
        if (std::find(navne.begin(), navne.end(), navn) == navne.end())
            navne.push_back(navn);
    return navne;
}

// The ids of the company's runs, from every table that lists runs; none when one of
// them could not be read whole (the user has been told).
std::optional<std::vector<long>> Koersler(CTabelSaet& tabeller, const std::string& seNr)
{
    std::vector<long> ids;
    for (const register_::Tabel& t : register_::Tabeller())
        if (t.koersler != nullptr)
        {
            // No runs and unreadable runs must stay apart: an empty list lets the caller go on,
            // while nullopt makes it stop.
            const auto fundne = tabeller.Ids(t.navn, t.koersler, {seNr});
            if (!fundne)
                return std::nullopt;
            // A run listed in two tables is kept twice, and the statements for it then run twice.
            ids.insert(ids.end(), fundne->begin(), fundne->end());
        }
    return ids;
}
} // namespace

CNavngivetTabel::CNavngivetTabel(CLoenDatabase* database, std::string name)
    : CTabel(database), m_name(std::move(name))
{
}

CTabelSaet::CTabelSaet(CLoenDatabase* database, const std::vector<std::string>& names)
    : m_database(database)
{
    for (const std::string& name : names)
    {
        // The employee table must get its own class here, because CorrectCurrentRow casts it with
        // static_cast. A registered table without a factory falls through to the plain
        // CNavngivetTabel, which knows only its name.
        if (name == CMedarbejdereTabel::kTableName)
            m_tabeller.push_back(std::make_unique<CMedarbejdereTabel>(database));
        else if (name == CMedarbejdereExtraTabel::kTableName)
            m_tabeller.push_back(std::make_unique<CMedarbejdereExtraTabel>(database));
        else if (const register_::Tabel* tabel = register_::Find(name); tabel && tabel->lav)
            m_tabeller.push_back(tabel->lav(database));
        else
            m_tabeller.push_back(std::make_unique<CNavngivetTabel>(database, name));
    }
}

CTabelSaet::~CTabelSaet() = default;

// Finds only tables given to the constructor or to Add, and throws for any other name. The set
// keeps ownership of what it returns.
CTabel& CTabelSaet::Get(const std::string& name)
{
    for (const auto& tabel : m_tabeller)
        if (tabel->GetTableName() == name)
            return *tabel;
    throw CDaoException(platform::db::jet::kNoSuchTable, name);
}

// Takes ownership. The reference stays valid when more tables are added, because the table object
// itself does not move.
CTabel& CTabelSaet::Add(std::unique_ptr<CTabel> tabel)
{
    m_tabeller.push_back(std::move(tabel));
    return *m_tabeller.back();
}

bool CTabelSaet::Run(const std::string& name, const char* format, const Params& params)
{
    const platform::db::CAendring aendringsnavn("CTabelSaet::Run", platform::db::kDel);
    CTabel& tabel = Get(name);
    // A table that does not exist has nothing to change, so this counts as success.
    if (!tabel.TableExists())
        return true;
    // Only -1 means failure; a statement that matches no rows has still succeeded.
    return tabel.ExecuteSql(tabel.TableSql(format), params) != -1;
}

bool CTabelSaet::InTransaction(const std::string& tabel,
                               const std::function<bool()>& body)
{
    const platform::db::CAendring aendringsnavn("CTabelSaet::InTransaction", platform::db::kDel);
    return tabelrows::InTransaction(m_database, tabel, body);
}

// Goes through the tables in the register's order and skips those without this statement. Every
// table gets the same parameters, so all statements of one kind must take the same placeholders in
// the same order. It stops at the first failure with the earlier tables already changed, so it
// needs a transaction around it to be undone.
bool CTabelSaet::RunRegistered(const char* data::tabelregister::Tabel::*statement,
                               const Params& params)
{
    for (const register_::Tabel* t : register_::Raekkefoelge())
        if (t->*statement != nullptr && !Run(t->navn, t->*statement, params))
            return false;
    return true;
}

std::optional<std::vector<long>> CTabelSaet::Ids(const std::string& name, const char* format,
                                                 const Params& params)
{
    std::vector<long> ids;
    CTabel& tabel = Get(name);
    // A missing table gives an empty list, not nullopt, so it does not stop the caller.
    if (!tabel.TableExists())
        return ids;
    const Laeseudfald udfald = tabel.Laes(tabel.TableSql(format), params, true)
                                   .ForHver([&](CTabelRecordset& rs) {
                                       ids.push_back(rs.GetFieldValue(0).AsLong());
                                   });
    if (udfald == Laeseudfald::IkkeAabnet)
        return std::nullopt;
    // The ids read so far are thrown away: acting on part of the list would leave the other runs
    // unchanged without anyone noticing.
    if (udfald == Laeseudfald::Laesefejl)
    {
        platform::ui::Warning(
            platform::text::Format("Tabellen %s kunne ikke læses.", name.c_str()));
        return std::nullopt;
    }
    return ids;
}

// The employee table is named outright because NummerFrit and CorrectCurrentRow fetch it with Get,
// which would throw if no registered statement had brought it in.
CMedarbejderTabeller::CMedarbejderTabeller(CLoenDatabase* database)
    : m_tabeller(database,
                 Deltagere({CMedarbejdereTabel::kTableName},
                           {&register_::Tabel::skiftCpr, &register_::Tabel::koersler,
                            &register_::Tabel::skiftCprIKoersel}))
{
}

CMedarbejderTabeller::~CMedarbejderTabeller() = default;

AnsatUdfald AendrAnsat(CLoenDatabase* database, const std::string& seNr,
                       const std::string& cprNr, const std::function<bool()>& aendring)
{
    const platform::db::CAendring aendringsnavn("AendrAnsat", platform::db::kDel);
    // InTransaction returns only a bool, so the reason for a refusal is carried out of the lambda
    // in this variable.
    bool borte = false;
    const bool gjort = tabelrows::InTransaction(database, CMedarbejdereTabel::kTableName, [&] {
        CMedarbejdereTabel medarbejdere(database);
        bool fejlet = false;
        // Yes/no columns hold -1 for true, so this finds the employee's current row, provided the
        // employee is not stopped.
        const char* sql = "select cpr_nr from %s where se_nr = ? and cpr_nr = ? and "
                          "nyeste = -1 and stoppet = 0";
        if (!tabelrows::ReadFirst(medarbejdere, medarbejdere.TableSql(sql), {seNr, cprNr}, [] {},
                                  true, &fejlet))
        {
            // ReadFirst returns false both when there is no row and when the read failed. Only the
            // first means the employee is gone; the second ends as Fejlet.
            borte = !fejlet;
            return false;
        }
        return aendring();
    });
    return gjort ? AnsatUdfald::Gjort : borte ? AnsatUdfald::Borte : AnsatUdfald::Fejlet;
}

AnsatUdfald CMedarbejderTabeller::ChangeCprNr(const std::string& seNr,
                                              const std::string& oldCprNr,
                                              const std::string& newCprNr)
{
    const platform::db::CAendring aendringsnavn("CMedarbejderTabeller::ChangeCprNr",
                                                blik::Laes(m_tabeller.GetDatabase()->GetDatabase()));
    // Whole or not at all: an employee is never left split across two numbers.
    return AendrAnsat(m_tabeller.GetDatabase(), seNr, oldCprNr,
                      [&] { return Flyt(seNr, oldCprNr, newCprNr); });
}

VistUdfald CMedarbejderTabeller::ChangeCprNr(const std::string& seNr, const VistAnsat& vist,
                                             const std::string& newCprNr)
{
    const platform::db::CAendring aendringsnavn("CMedarbejderTabeller::ChangeCprNr",
                                                vist.raekke.stand);
    // Only the number changes (the current row is read again and corrected): what else
    // another workstation, or a screen of this one closing first, stored in the row stays.
    // One moved to the terminated employees meanwhile is gone from the list it was chosen in.
    bool stoppet = false;
    // The lambda returns false both for a stopped employee and for a failed move, so stoppet is
    // kept outside it to tell them apart afterwards.
    const VistUdfald udfald =
        AendrVistAnsat(m_tabeller.GetDatabase(), seNr, vist, SomVist::SammeAnsat, [&] {
            // Looks up the row that was shown by its row id; a hit means it is now marked as
            // stopped.
            stoppet = !platform::db::LaesViste(m_tabeller.GetDatabase()->GetDatabase(),
                                               vist.raekke.tabel, "rowid = ? and stoppet = -1",
                                               {vist.raekke.id})
                           .empty();
            return !stoppet && Flyt(seNr, vist.cprNr, newCprNr);
        });
    // Being stopped overrides the outcome of the refused change, so the user hears that the
    // employee is gone and not that the change failed.
    const VistUdfald ud = stoppet ? VistUdfald::Borte : udfald;
    FortaelVistUdfald(ud, vist, "flyttet til det nye CPR-nummer");
    return ud;
}

bool CMedarbejderTabeller::Flyt(const std::string& seNr, const std::string& oldCprNr,
                                const std::string& newCprNr)
{
    // With an unchanged number there is nothing to move, and the check below would find the
    // employee's own rows and refuse. The current row is still corrected and recomputed.
    if (oldCprNr != newCprNr)
    {
        // Looked up again under the write lock: another workstation may have taken the
        // number since it was found free, and two employees are never merged into one.
        if (!NummerFrit(seNr, newCprNr))
            return false;
        // The new number comes first and the old one second; both are strings, so swapping them
        // would compile.
        if (!m_tabeller.RunRegistered(&register_::Tabel::skiftCpr, {newCprNr, oldCprNr, seNr}))
            return false;
        const auto koersler = Koersler(m_tabeller, seNr);
        if (!koersler)
            return false;
        // These tables are reached by run id. The ids are looked up by company number, which the
        // move leaves alone, so they can still be read after the first statements have run.
        for (long id : *koersler)
            if (!m_tabeller.RunRegistered(&register_::Tabel::skiftCprIKoersel,
                                          {newCprNr, oldCprNr, id}))
                return false;
    }
    // Reads the row under the new number, so it must come after the move.
    return CorrectCurrentRow(seNr, newCprNr);
}

// Any row counts as taken, also one from an earlier period or of a stopped employee, because the
// query filters on neither. A failed read gives false too, so an unreadable table is never taken
// to mean that the number is free.
bool CMedarbejderTabeller::NummerFrit(const std::string& seNr, const std::string& cprNr)
{
    auto& medarbejdere = m_tabeller.Get(CMedarbejdereTabel::kTableName);
    bool fejlet = false;
    if (!tabelrows::ReadFirst(medarbejdere,
                              medarbejdere.TableSql("select cpr_nr from %s where se_nr = ? and "
                                                    "cpr_nr = ?"),
                              {seNr, cprNr}, [] {}, true, &fejlet))
        return !fejlet;
    platform::ui::Message("Cpr-nummeret er allerede brugt!", platform::ui::Buttons::Ok,
                          platform::ui::Icon::Information, "Information");
    return false;
}

bool CMedarbejderTabeller::CorrectCurrentRow(const std::string& seNr, const std::string& cprNr)
{
    auto& medarbejdere = static_cast<CMedarbejdereTabel&>(m_tabeller.Get("Medarbejdere"));
    CMedarbejderData record;
    // The current row was there before the move; one that cannot be read now is a failure.
    if (!medarbejdere.ReadCurrent(seNr, cprNr, record))
        return false;

    // Sex and birth date are derived from the number, so they must follow the new one. This comes
    // before SetAgeFlags and Compute, which are handed the record with the new birth date in it.
    record.udland = false;
    record.koen = numre::GetKoenFraCpr(record.cpr_nr);
    record.foedsel = numre::GetFoedselFraCpr(record.cpr_nr);

    // An empty start date means there is no pay period to compute; the row is then saved with only
    // the personal data corrected.
    if (record.startdato.GetOleDate() != 0.0)
    {
        auto beregning = data::services::MakeLoenBeregning(*m_tabeller.GetDatabase());
        beregning->SetAgeFlags(record);
        // Amounts computed from rows that could not be read are not stored.
        if (!beregning->Compute(record, nullptr, nullptr))
            return false;
    }
    if (medarbejdere.Save(record, false))
        return true;
    platform::ui::Warning(medarbejdere.GetSaveError());
    return false;
}

CSletMedarbejderTabeller::CSletMedarbejderTabeller(CLoenDatabase* database)
    : m_tabeller(database, Deltagere({}, {&register_::Tabel::sletMedarbejder}))
{
}

CSletMedarbejderTabeller::~CSletMedarbejderTabeller() = default;

bool CSletMedarbejderTabeller::DeleteMedarbejder(const std::string& cprNr,
                                                 const std::string& seNr)
{
    const platform::db::CAendring aendringsnavn("CSletMedarbejderTabeller::DeleteMedarbejder", platform::db::kDel);
    // The table name is passed on without a lookup in the set, so the employee table need not be
    // among those held here.
    return m_tabeller.InTransaction(CMedarbejdereTabel::kTableName, [&] {
        return m_tabeller.RunRegistered(&register_::Tabel::sletMedarbejder, {cprNr, seNr});
    });
}

CSletVirksomhedTabeller::CSletVirksomhedTabeller(CLoenDatabase* database, CSettings* settings)
    : m_settings(settings),
      m_tabeller(database,
                 Deltagere({}, {&register_::Tabel::sletVirksomhed, &register_::Tabel::koersler,
                                &register_::Tabel::sletKoersel}))
{
}

CSletVirksomhedTabeller::~CSletVirksomhedTabeller() = default;

bool CSletVirksomhedTabeller::DeleteVirksomhed(const std::string& seNr)
{
    const platform::db::CAendring aendringsnavn("CSletVirksomhedTabeller::DeleteVirksomhed", platform::db::kDel);
    return m_tabeller.InTransaction("Virksomhedsdata", [&] {
        // The runs are read before the company's rows go.
        const auto koersler = Koersler(m_tabeller, seNr);
        // If the runs cannot be read, the deletion stops before any row is removed.
        if (!koersler || !m_tabeller.RunRegistered(&register_::Tabel::sletVirksomhed, {seNr}))
            return false;
        // These statements get only the run id, so the ids collected above are what still ties the
        // rows to the company.
        for (long id : *koersler)
            if (!m_tabeller.RunRegistered(&register_::Tabel::sletKoersel, {id}))
                return false;
        // The settings entry goes with the rows, recorded in the same commit (this
        // transaction's, or that of a change this deletion is part of); the settings file
        // is written from it after the commit.
        return m_settings == nullptr
               || CIndstillingsAendring(m_tabeller.GetDatabase(), m_settings)
                      .SaetFirma(seNr, nullptr);
    });
}

// The caller's own tables come first in the set, followed by those that take part in a change of
// SE number.
CVirksomhedTabeller::CVirksomhedTabeller(CLoenDatabase* database,
                                         std::vector<std::string> egne)
    : m_tabeller(database, Deltagere(std::move(egne), {&register_::Tabel::skiftSe}))
{
}

// Opens no transaction itself. On false some tables may already carry the new number, so the
// caller must run it inside a transaction and let that fail.
bool CVirksomhedTabeller::ChangeSeNr(const std::string& oldSeNr, const std::string& newSeNr)
{
    return m_tabeller.RunRegistered(&register_::Tabel::skiftSe, {newSeNr, oldSeNr});
}
