#pragma once

#include "data/CSettings.h"

/// The settings of a new program folder, as the program starts with them.
inline CSettings NewProgramSettings()
{
    CSettings settings;
    settings.SetDefaults();
    return settings;
}
