/*
 * Holds one replaceable factory for each of the three services: the Set functions swap it and the
 * Make functions call it for a new object. A factory must be installed before its Make function
 * runs, because Installeret ends the program on an empty one.
 */
#include "data/MedarbejderServices.h"

#include "data/Programfejl.h"

#include <utility>

namespace data::services
{

namespace
{
// Returned by reference so that the setter exchanges the stored factory itself. As a local static
// it is built at first use, so it exists even for a setter that runs during static initialization.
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

LoenBeregningFactory SetLoenBeregningFactory(LoenBeregningFactory factory)
{
    return std::exchange(LoenBeregning(), std::move(factory));
}

SkattekortOpslagFactory SetSkattekortOpslagFactory(SkattekortOpslagFactory factory)
{
    return std::exchange(SkattekortOpslag(), std::move(factory));
}

FerieAarReglerFactory SetFerieAarReglerFactory(FerieAarReglerFactory factory)
{
    return std::exchange(FerieAarRegler(), std::move(factory));
}

std::unique_ptr<ILoenBeregning> MakeLoenBeregning(CLoenDatabase& db)
{
    return Installeret(LoenBeregning(), "lønberegningen")(db);
}

std::unique_ptr<ISkattekortOpslag> MakeSkattekortOpslag(CLoenDatabase& db)
{
    return Installeret(SkattekortOpslag(), "skattekortopslaget")(db);
}

std::unique_ptr<IFerieAarRegler> MakeFerieAarRegler()
{
    return Installeret(FerieAarRegler(), "ferieårets regler")();
}

} // namespace data::services
