#pragma once

#include "data/CMedarbejderData.h"
#include "data/FeltArt.h"
#include "data/Fletning.h"

#include "platform/db/VisteRaekker.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejdereTabel;

/// How a screen that keeps an employee's current row open (the pay view, the data sheet)
/// stores its edit over the row as it stands when it stores: the row may have been stored
/// since from another screen of this workstation or from another workstation.
namespace medarbejderfletning
{

/// The fields the row is merged by: every column alone, each member of a packed column
/// alone, a pension company's name with its code. The keys and the printed mark are not
/// merged: the keys find the row, and the store sets the mark.
std::span<const fletning::Gruppe<CMedarbejderData>> Grupper();

/// The employee's current row as a screen read it or last stored it: every column as
/// stored, and the row by identity.
struct Laest
{
    CMedarbejderData gemt;
    platform::db::VistRaekke raekke;
};

/// The row of that id as it stands (in the caller's read or write transaction); none when
/// it is not there or could not be read (the table's ReadFailed() tells which). Throws
/// CDaoException when the engine fails on the row's identity.
std::optional<Laest> Laes(CMedarbejdereTabel& tabel, CLoenDatabase& db, std::int64_t id);

enum class Udfald
{
    /// Computed and written (gem returned true).
    Gemt,
    /// Refused: another workstation stored the row since it was read, in fields the user
    /// changed too (modstrider names them) or in one the store's calculation would write over
    /// (modstrider empty). Nothing is to be committed.
    Modstrid,
    /// Not read or not written: gem's failure, or the row could not be read.
    Fejlet
};

/// What a store came to.
struct Resultat
{
    Udfald udfald = Udfald::Fejlet;
    /// On Gemt, the row as written: the screen's next laest once the caller commits.
    std::optional<Laest> skrevet;
    /// On Modstrid, every field both workstations changed, with the user's value and the
    /// one stored now as the screen shows them; none when the calculation would have written
    /// over a field the other stored.
    std::vector<fletning::Modstrid> modstrider;
    /// On Gemt, fields the user did not change took what was stored since: the screen
    /// shows the record again.
    bool flettet = false;
    /// On Modstrid, the employee's name and CPR number as stored now, for the message.
    std::string navn;
    std::string cprNr;
};

/// How a store computes and writes the record.
struct Beregning
{
    /// Computes the record's amounts in place and writes nothing; false when it could not.
    std::function<bool(CMedarbejderData&)> beregn;
    /// Computes the record and writes it onto the row (CMedarbejdereTabel::Save), given with
    /// the row's current fingerprint; false when it was not written.
    std::function<bool(CMedarbejderData&)> gem;
    /// The screen's field of a member (its label "Fast løn" and how it shows the value);
    /// nothing where it shows none.
    std::function<std::optional<SkaermFelt>(const fletning::Felt<CMedarbejderData>&)> skaermfelt;
};

/// Inside the caller's write transaction, before the record is computed: rettet is the
/// record as the user left it, vist as the screen showed it when it read laest. When the
/// row stands as laest, gem computes and writes rettet as it is. Otherwise every field the
/// user did not change takes what is stored now. A field is another workstation's only when
/// the record of changes says another workstation changed its column of the row since the
/// read (platform::db::AndreFelter) and it differs from what was read: then a field the user
/// changed too, to another value, is refused, each such field named by the label the screen
/// shows, with both values; where only this workstation's own stores (from any of its
/// screens) changed a field since, the user's value is its latest word. The
/// amounts the calculation writes are no one's: they are computed again from the merged
/// fields, never kept or refused as the other's. Where another workstation stored, the row
/// as gem wrote it must still hold what it stored in every other field the user did not
/// change, or the store is refused. Without laest, or with one of another row, gem runs on
/// rettet as it is, its own check refusing a row changed since. On any outcome but Gemt
/// rettet is as it was given.
Resultat Gem(CMedarbejdereTabel& tabel, CLoenDatabase& db, const std::optional<Laest>& laest,
             const CMedarbejderData& vist, CMedarbejderData& rettet, const Beregning& beregning);

/// What a refused store (Modstrid) tells, then derefter (what the screen does): the field
/// named, or the row changed elsewhere, naming the employee as stored.
std::string ModstridTekst(const Resultat& resultat, const std::string& derefter);

/// rettet, edited from vist, laid over nu, the row as the screen reads it now: the user's
/// value in every field the user changed, nu's in every other (and in the keys, the printed
/// mark and the row's identity). Nothing is computed.
CMedarbejderData LagtOver(const CMedarbejderData& vist, const CMedarbejderData& rettet,
                          const CMedarbejderData& nu);

/// What a store refused for another workstation's change tells when the screen keeps the
/// user's typing over what is stored now: the fields both changed with both values
/// (fletning::BevaretTekst), or, with none named, that hvem was changed elsewhere; then that
/// the typing stays and a new store lays it over what is stored.
std::string BevaretTekst(std::span<const fletning::Modstrid> modstrider,
                         const CMedarbejderData& hvem);

} // namespace medarbejderfletning
