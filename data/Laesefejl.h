#pragma once

#include <string>
#include <vector>

namespace platform::db
{
class CDaoDatabase;
}

/// Texts that tell a read which failed part-way, shared by the runs and screens that read
/// the same rows; each shows what it read and says the rest is missing.
namespace laesefejl
{

inline constexpr const char* kMedarbejdere = "Medarbejderne kunne ikke alle læses fra databasen.";
inline constexpr const char* kTillaegFradrag =
    "Tillæg og fradrag kunne ikke alle læses fra databasen.";
/// %s: the table's name.
inline constexpr const char* kTabel = "Tabellen %s kunne ikke læses helt fra databasen.";

/// The cause the engine gave for its last failure, as one Danish sentence: locked by
/// another workstation, damaged file, disk error, missing table, or the engine's own text.
std::string Aarsag(const platform::db::CDaoDatabase& database);

/// True when the database's last failure was a lock held by another workstation.
bool Laast(const platform::db::CDaoDatabase& database);

/// "Tabellen <tabel> ..." with the cause of the database's last failure.
std::string TabelTekst(const platform::db::CDaoDatabase& database, const std::string& tabel);

/// Tells that tabel could not be read or opened, naming the cause. Inside a CKoersel on
/// this thread nothing is shown: the run keeps the cause and names it once at its end.
void Meld(const platform::db::CDaoDatabase& database, const std::string& tabel);
/// Tells a text of a failed read, as Meld: the cause kept by a CKoersel, the text shown
/// otherwise.
void MeldTekst(const platform::db::CDaoDatabase& database, const std::string& tekst);

/// A run over many employees: while it lives, failed reads on this thread are kept here
/// instead of shown, and every engine failure on the database is seen, also one a table
/// swallowed. The run asks after each employee whether anything failed for them, leaves
/// that employee unchanged, and at its end lists them with the cause, named once.
class CKoersel
{
public:
    explicit CKoersel(const platform::db::CDaoDatabase& database);
    ~CKoersel();
    CKoersel(const CKoersel&) = delete;
    CKoersel& operator=(const CKoersel&) = delete;

    /// The run currently keeping failures on this thread; null when none.
    static CKoersel* Aktuel();

    /// Starts a new employee: Fejlet() is false again.
    void NaesteMedarbejder();
    /// A read failed, or the engine failed, since NaesteMedarbejder().
    bool Fejlet() const;
    /// Lists the employee (as the run names them) as not done, keeping the cause.
    void IkkeGjort(const std::string& hvem);
    /// The employees listed as not done.
    const std::vector<std::string>& IkkeGjorte() const { return m_ikkeGjort; }
    /// The causes of the run's failures, each once.
    const std::vector<std::string>& Aarsager() const { return m_aarsager; }
    /// For the run's summary: "\n\n<overskrift>:" with the employees not done, one a line,
    /// and the causes, each once; "" when every employee was done.
    std::string Rapport(const std::string& overskrift) const;

    /// Keeps one failure's cause.
    void Noter(const std::string& aarsag);

private:
    const platform::db::CDaoDatabase& m_database;
    CKoersel* m_forrige;
    unsigned long m_start = 0;
    bool m_fejlet = false;
    std::vector<std::string> m_ikkeGjort;
    std::vector<std::string> m_aarsager;
};

/// For a run in which a read failed: tekst, then the employees the run listed as not done
/// under overskrift, then the causes; the causes alone when no employee was listed (the
/// run's own statement failed) or overskrift is empty, the database's last one when none
/// was kept.
std::string KoerselTekst(const std::string& tekst, CKoersel& koersel,
                         const platform::db::CDaoDatabase& database,
                         const std::string& overskrift);

/// Whether the engine failed on the database since this was made: a read that failed and
/// was told by its table, or swallowed by it, alike; a read that found no row is none.
class CFejlTaeller
{
public:
    explicit CFejlTaeller(const platform::db::CDaoDatabase& database);
    bool Fejlet() const;

private:
    const platform::db::CDaoDatabase& m_database;
    unsigned long m_start;
};

} // namespace laesefejl
