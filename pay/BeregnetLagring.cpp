/*
 * Stores a pay row together with the amounts computed from it, words the outcome for the user, and
 * rescues the user's edit when the store was refused. GemBeregnet only supplies the callbacks for
 * computing, saving and naming fields; medarbejderfletning::Gem does the merging and decides the
 * outcome. A screen passes that outcome to BeregnetLagringTekst, and when it was a conflict it can
 * call BevarRettelser, whose result holds the laest and vist for the next GemBeregnet.
 */
#include "pay/BeregnetLagring.h"

#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CLoenRegler.h"
#include "pay/CLoenBeregner.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

#include <variant>

medarbejderfletning::Resultat GemBeregnet(CMedarbejdereTabel& tabel, CLoenDatabase& db,
                                          CLoenBeregner& beregner,
                                          const std::optional<medarbejderfletning::Laest>& laest,
                                          const CMedarbejderData& vist, CMedarbejderData& rettet,
                                          const CMedarbejdereExtraData* extra, bool printed)
{
    // Captures by reference: the copies placed in beregning use the calculator and extra of this
    // call, so they may not outlive it.
    const auto beregn = [&](CMedarbejderData& record) {
        // A null extra selects the overload without an extra record; passing *extra unchecked
        // would dereference null.
        return extra != nullptr ? beregner.Compute(record, nullptr, nullptr, *extra)
                                : beregner.Compute(record, nullptr, nullptr);
    };
    medarbejderfletning::Beregning beregning;
    beregning.beregn = beregn;
    // The record is computed again on the very object that is saved, so the stored amounts belong
    // to the stored fields. The exception leaves before Save is reached.
    beregning.gem = [&](CMedarbejderData& record) {
        // Amounts computed from rows that could not be read are not stored.
        if (!beregn(record))
            throw platform::db::CDaoException(0, "Lønnen kunne ikke beregnes.");
        // Set after the computation and just before the save, so the caller's mark is the one
        // written, whatever the merged record carried.
        record.bset = printed;
        return tabel.Save(record, false);
    };
    // A field is named, and its value shown, as the pay page shows it.
    beregning.skaermfelt =
        [](const fletning::Felt<CMedarbejderData>& felt) -> std::optional<SkaermFelt> {
        // Only members of type double are looked up as screen fields; for other types the empty
        // result says that there is none.
        const auto* beloeb = std::get_if<double CMedarbejderData::*>(&felt);
        if (beloeb == nullptr)
            return std::nullopt;
        return CLoenRegler::FeltFor(*beloeb);
    };
    return medarbejderfletning::Gem(tabel, db, laest, vist, rettet, beregning);
}

std::string BeregnetLagringTekst(const medarbejderfletning::Resultat& resultat,
                                 CMedarbejdereTabel& tabel, const std::string& derefter,
                                 bool& konflikt)
{
    // The caller must set konflikt beforehand, because the Gemt case returns without touching it.
    switch (resultat.udfald)
    {
    case medarbejderfletning::Udfald::Gemt: return {};
    case medarbejderfletning::Udfald::Modstrid:
        konflikt = true;
        return medarbejderfletning::ModstridTekst(resultat, derefter);
    case medarbejderfletning::Udfald::Fejlet: break;
    }
    // A failed store can still be a conflict, which the table knows. Only then is derefter added,
    // on a line of its own; after any other failure the save error stands alone.
    konflikt = tabel.IsSaveConflict();
    return tabel.GetSaveError() + (konflikt && !derefter.empty() ? "\n" + derefter : "");
}

std::optional<BevaretRaekke> BevarRettelser(CMedarbejdereTabel& tabel, CLoenDatabase& db,
                                            CLoenBeregner& beregner, const CMedarbejderData& vist,
                                            CMedarbejderData& rettet,
                                            const CMedarbejdereExtraData* extra)
{
    // An id of 0 means the record carries no stored row to compare with the current one.
    if (rettet.laestId == 0)
        return std::nullopt;
    BevaretRaekke bevaret;
    try
    {
        // The row as shown and as stored from one snapshot.
        const platform::db::CReadTransaction laesning(db.GetDatabase());
        // The id is compared as well, since the employee may by now have another current row, for
        // instance of a new period. The edit belongs to the row it was typed in and is not moved
        // to another.
        if (!tabel.ReadCurrent(rettet.se_nr, rettet.cpr_nr, bevaret.vist)
            || bevaret.vist.laestId != rettet.laestId)
            return std::nullopt;
        // Read by id under the same transaction as the row above, so that laest and vist describe
        // the same state. The next store would otherwise judge the edit against a mixture of two.
        std::optional<medarbejderfletning::Laest> laest =
            medarbejderfletning::Laes(tabel, db, rettet.laestId);
        if (!laest)
            return std::nullopt;
        bevaret.laest = std::move(*laest);
    }
    catch (const platform::db::CDaoException&)
    {
        return std::nullopt;
    }
    // Three versions take part: vist tells which fields the user changed, rettet gives their
    // values, and the row just read gives the rest. A field shown as 100 and typed as 120 stays
    // 120; one left alone takes what is stored now.
    CMedarbejderData flettet = medarbejderfletning::LagtOver(vist, rettet, bevaret.vist);
    // Amounts that cannot be computed now are computed by the next store, which writes
    // nothing it cannot compute.
    (void)(extra != nullptr ? beregner.Compute(flettet, nullptr, nullptr, *extra)
                            : beregner.Compute(flettet, nullptr, nullptr));
    // Assigned last, after the final return of nothing, so a failed attempt leaves the caller's
    // edit as it was.
    rettet = std::move(flettet);
    return bevaret;
}
