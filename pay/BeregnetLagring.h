#pragma once

#include "data/MedarbejderFletning.h"

#include <optional>

class CLoenBeregner;
class CLoenDatabase;
class CMedarbejdereExtraData;
class CMedarbejdereTabel;

/// The store of an employee's pay row from a screen that computes it (the pay view with the
/// data sheet's pages, a row of the pay-entry sheet): the user's edit is laid over the row
/// as it stands (medarbejderfletning::Gem), computed from the merged fields and written, the
/// printed mark set as given. Inside the caller's write transaction. The two screens differ
/// in what they hand in, not in how the row is stored: the pay view computes with the
/// period's extra record as it shows it (extra, which it stores in the same transaction) and
/// keeps the printed mark it read; the sheet computes with the stored extra row (nullptr) and
/// clears the mark, since its rows are to be printed again. A row that cannot be computed
/// (a line that could not be read) is not written: CDaoException, as an engine failure.
medarbejderfletning::Resultat GemBeregnet(CMedarbejdereTabel& tabel, CLoenDatabase& db,
                                          CLoenBeregner& beregner,
                                          const std::optional<medarbejderfletning::Laest>& laest,
                                          const CMedarbejderData& vist, CMedarbejderData& rettet,
                                          const CMedarbejdereExtraData* extra, bool printed);

/// What a store that was not Gemt tells, then derefter; "" for Gemt. A Fejlet store tells the
/// table's save error; konflikt is set when it was a conflict with another workstation.
std::string BeregnetLagringTekst(const medarbejderfletning::Resultat& resultat,
                                 CMedarbejdereTabel& tabel, const std::string& derefter,
                                 bool& konflikt);

/// The row a screen keeps after a store refused for another workstation's change: the
/// employee's current row as it stands now, as the screen's next store judges its edit by.
struct BevaretRaekke
{
    /// The row as stored (medarbejderfletning::Gem's laest).
    medarbejderfletning::Laest laest;
    /// The row as the screen reads it (its vist).
    CMedarbejderData vist;
};

/// After a store refused for another workstation's change (konflikt), once its transaction
/// is rolled back: reads the employee's current row as it stands now, as the screen reads
/// it, and lays over it every field the user changed (rettet, edited from vist); the amounts
/// are computed again, with extra as the pay view gives it (nullptr: the stored extra row).
/// rettet then holds the user's typing over what is stored now, with the row's current
/// fingerprint: a new store writes it over what the user has now been shown. Nothing, and
/// rettet as it was, when the row is gone, another row is the employee's current one, or it
/// could not be read: nothing is left to store over.
std::optional<BevaretRaekke> BevarRettelser(CMedarbejdereTabel& tabel, CLoenDatabase& db,
                                            CLoenBeregner& beregner, const CMedarbejderData& vist,
                                            CMedarbejderData& rettet,
                                            const CMedarbejdereExtraData* extra);
