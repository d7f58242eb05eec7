/*
 * Holds one replaceable rate-set writer, which SetTilfoej swaps and TilfoejSats calls through the
 * check in data::Installeret.
 */
#include "data/SatsTilfoejelse.h"

#include "data/Programfejl.h"

#include <utility>

namespace satsregister
{

namespace
{
Tilfoej& Installeret()
{
    // Constructed on first call, so installation during static initialisation finds it ready.
    static Tilfoej tilfoej;
    return tilfoej;
}
} // namespace

Tilfoej SetTilfoej(Tilfoej tilfoej)
{
    return std::exchange(Installeret(), std::move(tilfoej));
}

bool TilfoejSats(CLoenDatabase& database, CSettings& settings, const DateretSats& sats)
{
    return data::Installeret(Installeret(), "satsregister::TilfoejSats")(database, settings,
                                                                         sats);
}

} // namespace satsregister
