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
