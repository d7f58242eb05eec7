#pragma once

#include "platform/db/VisteRaekker.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;

/// An employee as a screen showed him: the CPR number and name shown and his current row as
/// read with them. A command on the employee acts on that row and on what is stored under
/// that number, or on nothing.
struct VistAnsat
{
    std::string cprNr;
    std::string navn;
    platform::db::VistRaekke raekke;

    /// "<CPR-nr formatted>  <navn>", as a message names the employee.
    std::string Navngivet() const;
};

/// What a change on an employee a screen showed came to.
enum class VistUdfald
{
    Gjort,
    /// The row shown is gone (deleted by another workstation); nothing is changed.
    Borte,
    /// The row shown is changed, or now under another number (another workstation swapped
    /// two employees' numbers); nothing is changed.
    Aendret,
    /// Nothing is changed; the cause has been told.
    Fejlet
};

/// How much of the row shown must still be as shown.
enum class SomVist
{
    /// Every field: a change of the whole employee (deleting him, moving him out of the
    /// list) acts only on what its user saw.
    HeleRaekken,
    /// The same row, still current under the number shown: a change of fields of its own,
    /// which keeps what another workstation stored in the others.
    SammeAnsat
};

/// The employee's current row in the company, by identity; nothing when there is none. Throws
/// the engine's CDaoException.
std::optional<platform::db::VistRaekke> LaesVistAnsat(CLoenDatabase* database,
                                                      const std::string& seNr,
                                                      const std::string& cprNr);

/// What became of the employee shown, read again (inside the caller's write transaction):
/// Som, Borte (for HeleRaekken also when another workstation moved him to the terminated
/// employees), or Aendret. For SammeAnsat, felter names the columns the change writes: one
/// of them changed by another workstation since the row was shown is Aendret too, so that a
/// value both changed is never written over unseen. Throws the engine's CDaoException.
platform::db::Syn TjekVistAnsat(CLoenDatabase* database, const std::string& seNr,
                                const VistAnsat& vist, SomVist som,
                                const std::vector<std::string>& felter = {});

/// Runs aendring in one write transaction while the employee's row is as shown (som), read
/// again inside it. Gjort when aendring returned true and the whole was committed; Fejlet
/// when aendring returned false (having told why) or the transaction failed (told).
[[nodiscard]] VistUdfald AendrVistAnsat(CLoenDatabase* database, const std::string& seNr,
                                        const VistAnsat& vist, SomVist som,
                                        const std::function<bool()>& aendring);

/// The message naming employees a command left because another workstation changed them
/// since they were listed ("<CPR-nr>  <navn>" each); ikkeGjort is what was not done to them
/// ("slettet").
std::string AendredeAnsatteTekst(const std::vector<std::string>& aendrede,
                                 const std::string& ikkeGjort);

/// Tells what a change on the employee shown came to when it was refused as Borte (gone from
/// the list) or Aendret (AendredeAnsatteTekst with ikkeGjort); nothing for Gjort, and for
/// Fejlet, whose cause has been told.
void FortaelVistUdfald(VistUdfald udfald, const VistAnsat& vist, const std::string& ikkeGjort);
