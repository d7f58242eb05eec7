#pragma once

#include "platform/MessageHook.h"

#include <string>

/// Answers every question No (Afbryd where there is no No, OK where there is only OK): a
/// question that also offers Annuller is answered No too, as a user who closes a screen
/// without keeping its edits answers.
class CSvarNej : public platform::ui::IMessageHook
{
public:
    using Answer = platform::ui::Answer;
    using Buttons = platform::ui::Buttons;

    CSvarNej() : m_previous(platform::ui::GetMessageHook()) { platform::ui::SetMessageHook(this); }
    ~CSvarNej() override { platform::ui::SetMessageHook(m_previous); }
    CSvarNej(const CSvarNej&) = delete;
    CSvarNej& operator=(const CSvarNej&) = delete;

    Answer Show(const std::string&, const std::string&, Buttons buttons,
                platform::ui::Icon) override
    {
        switch (buttons)
        {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::No;
        case Buttons::OkCancel: return Answer::Cancel;
        }
        return Answer::Cancel;
    }

private:
    platform::ui::IMessageHook* m_previous;
};
