#include "pay/BeregnetLagring.h"

#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CLoenRegler.h"
#include "pay/CLoenBeregner.h"

#include "platform/db/CDaoException.h"

#include <variant>

medarbejderfletning::Resultat GemBeregnet(CMedarbejdereTabel& tabel, CLoenDatabase& db,
                                          CLoenBeregner& beregner,
                                          const std::optional<medarbejderfletning::Laest>& laest,
                                          const CMedarbejderData& vist, CMedarbejderData& rettet,
                                          const CMedarbejdereExtraData* extra, bool printed)
{
    const auto beregn = [&](CMedarbejderData& record) {
        return extra != nullptr ? beregner.Compute(record, nullptr, nullptr, *extra)
                                : beregner.Compute(record, nullptr, nullptr);
    };
    medarbejderfletning::Beregning beregning;
    beregning.beregn = beregn;
    beregning.gem = [&](CMedarbejderData& record) {
        // Amounts computed from rows that could not be read are not stored.
        if (!beregn(record))
            throw platform::db::CDaoException(0, "Lønnen kunne ikke beregnes.");
        record.bset = printed;
        return tabel.Save(record, false);
    };
    // A field is named as the pay page labels it.
    beregning.etiket = [](const fletning::Felt<CMedarbejderData>& felt) -> std::optional<std::string> {
        const auto* beloeb = std::get_if<double CMedarbejderData::*>(&felt);
        if (beloeb == nullptr)
            return std::nullopt;
        const std::optional<SkaermFelt> skaermfelt = CLoenRegler::FeltFor(*beloeb);
        if (!skaermfelt)
            return std::nullopt;
        return skaermfelt->Navn();
    };
    return medarbejderfletning::Gem(tabel, db, laest, vist, rettet, beregning);
}

std::string BeregnetLagringTekst(const medarbejderfletning::Resultat& resultat,
                                 CMedarbejdereTabel& tabel, const std::string& derefter,
                                 bool& konflikt)
{
    switch (resultat.udfald)
    {
    case medarbejderfletning::Udfald::Gemt: return {};
    case medarbejderfletning::Udfald::Modstrid:
        konflikt = true;
        return medarbejderfletning::ModstridTekst(resultat, derefter);
    case medarbejderfletning::Udfald::Fejlet: break;
    }
    konflikt = tabel.IsSaveConflict();
    return tabel.GetSaveError() + (konflikt && !derefter.empty() ? "\n" + derefter : "");
}
