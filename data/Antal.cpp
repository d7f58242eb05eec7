/*
 * Joins a count and its noun; zero and negatives take the plural.
 */
#include "data/Antal.h"

std::string Antal(int antal, const std::string& ental, const std::string& flertal)
{
    return std::to_string(antal) + " " + (antal == 1 ? ental : flertal);
}
