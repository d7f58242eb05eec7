#pragma once

#include "platform/MessageHook.h"

/// Shows the core's messages as wx message boxes.
class CWxMessageHook : public platform::ui::IMessageHook
{
public:
    platform::ui::Answer Show(const std::string& text, const std::string& caption,
                              platform::ui::Buttons buttons, platform::ui::Icon icon) override;
};
