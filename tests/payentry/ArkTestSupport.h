#pragma once

#include "data/CSettings.h"
#include "payentry/CArkModel.h"

#include "platform/Clock.h"
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport
{

/// The pay-entry sheet of the company as a user sees it on 10 January 2026 (the row of a
/// January period open for typing): the clock stays there until platform::clock::Reset().
inline std::shared_ptr<CArkModel> ArkIJanuar(CLoenDatabase* db, const CSettings& settings,
                                             const std::string& seNr)
{
    platform::clock::Set(platform::CDateTime(2026, 1, 10, 9, 0, 0));
    auto ark = std::make_shared<CArkModel>(db, settings);
    ark->SetSeNr(seNr);
    ark->Valg() = {{0, 2, 9, 18, 19, 22}, 0, true};
    ark->LoadSheet();
    return ark;
}

/// Types the text into the live cell of the line and field code.
inline void Tast(CArkModel& ark, int line, int code, const std::string& tekst)
{
    CArkGitterFelt* celle = ark.FindLiveCell(line, code);
    ASSERT_NE(celle, nullptr) << "line " << line << " code " << code;
    celle->windowText = tekst;
}

} // namespace testsupport
