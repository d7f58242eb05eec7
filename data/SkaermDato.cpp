/*
 * Gives unset and invalid dates no text before formatting.
 */
#include "data/SkaermDato.h"

std::string SkaermDato(const platform::CDateTime& date)
{
    if (!date.IsValid() || date.GetOleDate() == 0.0)
        return {};
    return date.Format("%d-%m-%Y");
}
