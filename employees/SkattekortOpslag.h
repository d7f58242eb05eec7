#pragma once

#include "data/MedarbejderServices.h"

#include <memory>

class CLoenDatabase;

namespace employees
{

/// The lookup of the card valid at a date, over the table "Skattekort".
std::unique_ptr<data::services::ISkattekortOpslag> MakeSkattekortOpslag(CLoenDatabase& db);

/// Installs that lookup for the employee tables; called once at start-up.
void InstallSkattekortOpslag();

} // namespace employees
