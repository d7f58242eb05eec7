#include "data/MedarbejderServices.h"

#include <utility>

namespace data::services
{

namespace
{
LoenBeregningFactory& LoenBeregning()
{
    static LoenBeregningFactory factory;
    return factory;
}

SkattekortOpslagFactory& SkattekortOpslag()
{
    static SkattekortOpslagFactory factory;
    return factory;
}

FerieAarReglerFactory& FerieAarRegler()
{
    static FerieAarReglerFactory factory;
    return factory;
}
} // namespace

void SetLoenBeregningFactory(LoenBeregningFactory factory)
{
    LoenBeregning() = std::move(factory);
}

void SetSkattekortOpslagFactory(SkattekortOpslagFactory factory)
{
    SkattekortOpslag() = std::move(factory);
}

void SetFerieAarReglerFactory(FerieAarReglerFactory factory)
{
    FerieAarRegler() = std::move(factory);
}

std::unique_ptr<ILoenBeregning> MakeLoenBeregning(CLoenDatabase& db)
{
    return LoenBeregning() ? LoenBeregning()(db) : nullptr;
}

std::unique_ptr<ISkattekortOpslag> MakeSkattekortOpslag(CLoenDatabase& db)
{
    return SkattekortOpslag() ? SkattekortOpslag()(db) : nullptr;
}

std::unique_ptr<IFerieAarRegler> MakeFerieAarRegler()
{
    return FerieAarRegler() ? FerieAarRegler()() : nullptr;
}

} // namespace data::services
