#pragma once

#include "data/CSettings.h"

namespace testsupport
{

/// Settings as a new installation has them: the program's own default rates (AM-bidrag,
/// holiday pay, S&H, ATP), so that a pay test computes as a user's program does.
class CStandardSettings : public CSettings
{
public:
    CStandardSettings() { SetDefaults(); }
};

} // namespace testsupport
