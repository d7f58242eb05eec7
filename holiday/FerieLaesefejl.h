#pragma once

#include "data/Laesefejl.h"

#include "platform/db/CDaoDatabase.h"

#include <string>

/// What a holiday report or file run tells when rows could not all be read: its own text,
/// the employees it left out and the causes, each once.
namespace ferielaesefejl
{

/// For a run in which a read failed: tekst, then the employees the run listed as not done
/// under overskrift, then the causes; the causes alone when no employee was listed (the
/// run's own statement failed) or overskrift is empty, the database's last one when none
/// was kept.
inline std::string Tekst(const std::string& tekst, laesefejl::CKoersel& koersel,
                         const platform::db::CDaoDatabase& database,
                         const std::string& overskrift)
{
    if (koersel.Aarsager().empty())
        koersel.Noter(laesefejl::Aarsag(database));
    std::string rapport = overskrift.empty() ? std::string() : koersel.Rapport(overskrift);
    if (rapport.empty() && !koersel.Aarsager().empty())
    {
        rapport = koersel.Aarsager().size() == 1 ? "\n\nÅrsag:" : "\n\nÅrsager:";
        for (const std::string& aarsag : koersel.Aarsager())
            rapport += "\n" + aarsag;
    }
    return tekst + rapport;
}

/// Whether the engine failed on the database since it was made: a read that failed and
/// was told by its table, or swallowed by it, alike; a read that found no row is none.
class CFejlTaeller
{
public:
    explicit CFejlTaeller(const platform::db::CDaoDatabase& database)
        : m_database(database), m_start(database.FailureCount())
    {
    }
    bool Fejlet() const { return m_database.FailureCount() != m_start; }

private:
    const platform::db::CDaoDatabase& m_database;
    unsigned long m_start;
};

} // namespace ferielaesefejl
