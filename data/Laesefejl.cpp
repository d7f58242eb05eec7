/*
 * Words database failures in Danish and decides whether they are shown at once or gathered for a
 * longer run. A failed read goes through Meld or MeldTekst, which hand the cause to the run active
 * on the thread, if there is one, and otherwise show a warning. A run compares the database's
 * failure counter with the value noted at the start of each employee, so it also notices failures
 * that were never reported to it. The causes are read from the database's last failure, so they
 * must be fetched before another failure replaces it.
 */
#include "data/Laesefejl.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <sqlite3.h>

#include <algorithm>

namespace laesefejl
{
namespace
{
// Innermost run on this thread; the runs form a chain through m_forrige.
thread_local CKoersel* t_koersel = nullptr;
} // namespace

std::string Aarsag(const platform::db::CDaoDatabase& database)
{
    const std::string& besked = database.LastFailureMessage();
    // The low byte is SQLite's primary result code, so extended codes land in the same case:
    // SQLITE_IOERR_READ, 266, masks to 10, SQLITE_IOERR.
    switch (database.LastFailureCode() & 0xFF)
    {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "Databasen er låst af en anden arbejdsstation. Vent, til den er færdig, og prøv "
               "igen.";
    case SQLITE_CORRUPT:
        return "Databasefilen er beskadiget. Gendan den fra en sikkerhedskopi, eller brug "
               "\"Komprimer database\" under Opsætning, Datafiler; tag en kopi først.";
    case SQLITE_NOTADB:
        return "Databasefilen er ikke en database, programmet kan læse.";
    case SQLITE_IOERR:
        return "Disken med databasen meldte en fejl. Kontrollér disken eller "
               "netværksforbindelsen, og prøv igen.";
    case SQLITE_FULL:
        return "Disken med databasen er fuld.";
    case SQLITE_ERROR:
        if (besked.find("no such table") != std::string::npos)
            return "Tabellen findes ikke i databasen.";
        // Other general errors leave the switch and are told in the engine's own words below.
        break;
    default:
        break;
    }
    if (besked.empty())
        return "Databasen kunne ikke læses.";
    return platform::text::Format("Databasen meldte: %s.", besked.c_str());
}

bool Laast(const platform::db::CDaoDatabase& database)
{
    const int kode = database.LastFailureCode() & 0xFF;
    return kode == SQLITE_BUSY || kode == SQLITE_LOCKED;
}

std::string TabelTekst(const platform::db::CDaoDatabase& database, const std::string& tabel)
{
    if (Laast(database))
        return platform::text::Format(
            "Tabellen %s er låst af en anden arbejdsstation. Vent, til den er færdig, og prøv "
            "igen.",
            tabel.c_str());
    return platform::text::Format("Tabellen %s kunne ikke læses. %s", tabel.c_str(),
                                  Aarsag(database).c_str());
}

void Meld(const platform::db::CDaoDatabase& database, const std::string& tabel)
{
    MeldTekst(database, TabelTekst(database, tabel));
}

void MeldTekst(const platform::db::CDaoDatabase& database, const std::string& tekst)
{
    if (t_koersel != nullptr)
    {
        // Only the cause is kept; tekst itself is dropped, as the run names the employee and
        // writes its own summary.
        t_koersel->Noter(Aarsag(database));
        return;
    }
    platform::ui::Warning(tekst);
}

// m_forrige takes the outer run before the body replaces it. Runs on a thread must end in the
// reverse order of their start, or the destructor would restore the wrong one. The database is
// held by reference and must outlive the run.
CKoersel::CKoersel(const platform::db::CDaoDatabase& database)
    : m_database(database), m_forrige(t_koersel), m_start(database.FailureCount())
{
    t_koersel = this;
}

CKoersel::~CKoersel()
{
    t_koersel = m_forrige;
}

CKoersel* CKoersel::Aktuel()
{
    return t_koersel;
}

void CKoersel::NaesteMedarbejder()
{
    // Both signs of failure are reset together; the gathered causes and the list of employees stay
    // for the final report.
    m_fejlet = false;
    m_start = m_database.FailureCount();
}

bool CKoersel::Fejlet() const
{
    return m_fejlet || m_database.FailureCount() != m_start;
}

void CKoersel::IkkeGjort(const std::string& hvem)
{
    // The cause is fetched only when the counter has moved since this employee began; otherwise
    // the last failure could belong to an earlier one. A cause already noted through MeldTekst is
    // not doubled, because Noter skips equal texts.
    if (m_database.FailureCount() != m_start)
        Noter(Aarsag(m_database));
    m_ikkeGjort.push_back(hvem);
}

std::string CKoersel::Rapport(const std::string& overskrift) const
{
    if (m_ikkeGjort.empty())
        return {};
    std::string tekst = "\n\n" + overskrift + ":";
    for (const std::string& hvem : m_ikkeGjort)
        tekst += "\n" + hvem;
    if (!m_aarsager.empty())
        tekst += m_aarsager.size() == 1 ? "\n\nÅrsag:" : "\n\nÅrsager:";
    for (const std::string& aarsag : m_aarsager)
        tekst += "\n" + aarsag;
    return tekst;
}

void CKoersel::Noter(const std::string& aarsag)
{
    m_fejlet = true;
    if (std::find(m_aarsager.begin(), m_aarsager.end(), aarsag) == m_aarsager.end())
        m_aarsager.push_back(aarsag);
}

std::string KoerselTekst(const std::string& tekst, CKoersel& koersel,
                         const platform::db::CDaoDatabase& database,
                         const std::string& overskrift)
{
    // With no cause noted, the database's last failure stands in. This goes through Noter, so the
    // run also counts as failed afterwards.
    if (koersel.Aarsager().empty())
        koersel.Noter(Aarsag(database));
    std::string rapport = overskrift.empty() ? std::string() : koersel.Rapport(overskrift);
    // Rapport returns an empty text when no employee was listed, so the causes are written out
    // here instead.
    if (rapport.empty() && !koersel.Aarsager().empty())
    {
        rapport = koersel.Aarsager().size() == 1 ? "\n\nÅrsag:" : "\n\nÅrsager:";
        for (const std::string& aarsag : koersel.Aarsager())
            rapport += "\n" + aarsag;
    }
    return tekst + rapport;
}

// Notes only the counter and leaves the thread's active run alone, so it can be used inside a
// CKoersel without taking over its messages.
CFejlTaeller::CFejlTaeller(const platform::db::CDaoDatabase& database)
    : m_database(database), m_start(database.FailureCount())
{
}

bool CFejlTaeller::Fejlet() const
{
    return m_database.FailureCount() != m_start;
}

} // namespace laesefejl
