#pragma once

class CMedarbejderData;

namespace pension
{

/// What the free-choice and SH accounts send to a pension of that type (1 to 3).
double GetPensionBeloeb(const CMedarbejderData& m, int pensionstype);

} // namespace pension
