#pragma once

// Every change of stored data that another workstation can race with, in one table: each
// change is listed in tests/app/aendringsliste.tsv (scripts/check-changes keeps the list
// whole), and each listed change registers its race here, from the test file of its own
// folder. AendringerTest runs every race with two connections on one file, and the same
// change again with each of its writes failing in turn.

#include "common/ServiceStandIns.h"
#include "common/StandardSettings.h"
#include "data/CLoenDatabase.h"

#include "platform/MessageHook.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace aendringer
{

/// The messages a race shows: every text is kept; a question is answered by the first
/// planned answer whose text part it holds, else "Ja" (the user goes on with the change),
/// and "Prøv igen?" after a failure by "Nej".
class CBeskeder : public platform::ui::IMessageHook
{
public:
    CBeskeder();
    ~CBeskeder() override;
    CBeskeder(const CBeskeder&) = delete;
    CBeskeder& operator=(const CBeskeder&) = delete;

    /// Answers a message holding textPart with answer.
    void Svar(const std::string& textPart, platform::ui::Answer answer);
    /// Every message shown, in order.
    const std::vector<std::string>& Vist() const { return m_vist; }
    /// The messages shown since the last call.
    std::vector<std::string> Nye();
    /// The messages joined, one per line, for a failed expectation's text.
    std::string Alle() const;

    platform::ui::Answer Show(const std::string& text, const std::string& caption,
                              platform::ui::Buttons buttons, platform::ui::Icon icon) override;

private:
    std::vector<std::pair<std::string, platform::ui::Answer>> m_svar;
    std::vector<std::string> m_vist;
    std::size_t m_set = 0;
    platform::ui::IMessageHook* m_forrige;
};

/// Two workstations on one program folder: the database with every table brought up as
/// start-up brings it up, open on two connections, A (the user whose change is raced) and
/// B (the other workstation), with the real pay calculation and settings as a new
/// installation has them.
class CToStationer
{
public:
    CToStationer();
    ~CToStationer();
    CToStationer(const CToStationer&) = delete;
    CToStationer& operator=(const CToStationer&) = delete;

    CLoenDatabase& A() { return m_a; }
    /// The other workstation; A itself once BErA() was called.
    CLoenDatabase& B() { return m_bErA ? m_a : m_b; }
    /// From now on the other workstation's moves are made by A's own program, as another
    /// screen of the same workstation stores.
    void BErA() { m_bErA = true; }
    /// A's settings (the program's in-memory settings of workstation A).
    CSettings& Indstillinger() { return m_indstillinger; }
    CBeskeder& Beskeder() { return m_beskeder; }
    const std::filesystem::path& Mappe() const { return m_mappe; }

    /// Every row of every table as text, read through a connection of its own: what the
    /// database holds, committed.
    std::string Indhold() const;

private:
    std::filesystem::path m_mappe;
    testsupport::CSavedServices m_tjenester;
    testsupport::CStandardSettings m_indstillinger;
    CBeskeder m_beskeder;
    CLoenDatabase m_a;
    CLoenDatabase m_b;
    bool m_bErA = false;
};

/// What differs between two Indhold(): the tables whose rows differ, each with a few of the
/// rows only one of them holds; "" when they are the same.
std::string Forskel(const std::string& foer, const std::string& efter);

/// A company row written through A.
void Firma(CToStationer& to, const std::string& seNr, const std::string& navn,
           bool ophoert = false);
/// A current employee of the company with a monthly period of January 2026 and fixed pay,
/// written through A.
void Ansat(CToStationer& to, const std::string& seNr, const std::string& cprNr,
           bool stoppet = false);
/// The message for several employees, typed for one employee of the company in the
/// employee list of workstation db: the list is read now; the command, true when it stored
/// the message, runs when called.
std::function<bool()> Besked(CToStationer& to, CLoenDatabase& db, const std::string& seNr,
                             const std::string& cprNr, const std::string& tekst);
/// A statement run on a connection (the other workstation's change, most often).
void Koer(CLoenDatabase& db, const std::string& sql, const platform::db::Params& params = {});
/// The first column of the first row of a query, as text; "" when there is no row.
std::string Vaerdi(CLoenDatabase& db, const std::string& sql,
                   const platform::db::Params& params = {});
/// Whether one of the messages holds the text part.
bool Viser(const std::vector<std::string>& beskeder, const std::string& del);

/// The other workstation's moves that the table makes alike for every race, on the rows
/// the change's write inserts, updates or deletes (tests/app/Traek.h).
enum class Traek
{
    /// A field the change writes (or of a row it deletes) changed: refused and told.
    SammeFelt,
    /// A field the change leaves changed in a row it updates: kept.
    AndetFelt,
    /// A row added under the same key (a copy of a row the change acts on): kept.
    NyRaekke,
    /// The SE number of the company the change acts on moved to a fresh number, and the old
    /// number given to a copy: the change acts on the row it saw, or is refused.
    SeFlyttet,
    /// The same for the employee's CPR number.
    CprFlyttet,
    /// A row added under the employee the change acts on, in a table it did not write: a
    /// counter of the company with his value of the current period. Kept, or the change
    /// refused.
    BarnAnsat,
    /// Rows added under the company the change acts on: a new employee (his current row)
    /// with a pay line, and a predefined line of the company. Kept, or the change refused.
    BarnFirma,
    /// A pay line of the employee's current period added: kept, or the change refused.
    BarnPeriode,
    /// The employee's tax card valid in his current period changed (its monthly tax-free
    /// amount typed), or a card typed where he has none: kept, or the change refused.
    Skattekort,
};

/// A move that is no race for a change, with the reason (e.g. the change recomputes the
/// column from the current rows in its own transaction).
struct Fritagelse
{
    Traek traek;
    /// The table the move acts on; "" for every table.
    std::string tabel;
    std::string grund;
};

/// The exemption of a change that computes the pay record's amounts again from the rows as
/// they stand in its own transaction: a field of the record changed elsewhere is no race.
inline Fritagelse Genberegnet()
{
    return {Traek::SammeFelt, "Medarbejdere", "the pay record's amounts are computed again"};
}

/// One race of one change.
struct Kaploeb
{
    /// The change as the list names it: "file<TAB>Class::Function" is its key, given here as
    /// "file Class::Function".
    std::string skriver;
    /// What the other workstation does between the user's look and the write, in a few words.
    std::string anden;
    /// What both workstations find (written through A before the race starts).
    std::function<void(CToStationer&)> forbered;
    /// A reads what the user sees and decides; returns the write, true when the change
    /// says it went through. Whatever the look read is held by the returned function.
    std::function<std::function<bool()>(CToStationer&)> kig;
    /// B's change, between the look and the write.
    std::function<void(CToStationer&)> imens;
    /// After A's write (gjort: what it said): what B stored is kept, and A's change is made
    /// on what its user saw or refused and told (Beskeder()).
    std::function<void(CToStationer&, bool gjort)> tjek;
    /// The change commits employee by employee (a run over many): a failed write leaves
    /// each employee whole, before or after, rather than the whole database as before.
    bool perAnsat = false;
    /// The table's own moves that are no race for this change.
    std::vector<Fritagelse> fritaget = {};
};

/// Adds a race to the table; for a static initialiser of a test file:
/// `const bool registreret = aendringer::Registrer({...});`
bool Registrer(Kaploeb kaploeb);
const std::vector<Kaploeb>& Alle();

/// One line of the list of changes.
struct Post
{
    std::string fil;
    std::string funktion;
    /// "kapløb": a change a user makes from a screen, under its look, raced in the table;
    /// "kørsel": a change a user starts with no screen behind it, raced too; "grundlag": a building block
    /// other changes go through (its callers are listed and raced); "opstart": start-up's
    /// creation and upgrade of tables and reference data, made before any screen opens.
    std::string art;
    std::string afhaengerAf;
    std::string tjek;
    /// "file Class::Function", the key a race names.
    std::string Noegle() const { return fil + " " + funktion; }
};
/// The list, read from tests/app/aendringsliste.tsv.
std::vector<Post> Liste();

} // namespace aendringer
