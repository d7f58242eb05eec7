#pragma once

#include "platform/MessageHook.h"

#include <cstdio>
#include <string>
#include <vector>

/// Answers every question Ja (OK where there is only OK), as a user who accepts, and keeps
/// what was shown; with skriv each text is also printed to the test's log.
class CSvarJa : public platform::ui::IMessageHook
{
public:
    using Answer = platform::ui::Answer;
    using Buttons = platform::ui::Buttons;

    explicit CSvarJa(bool skriv = false)
        : m_skriv(skriv), m_previous(platform::ui::GetMessageHook())
    {
        platform::ui::SetMessageHook(this);
    }
    ~CSvarJa() override { platform::ui::SetMessageHook(m_previous); }
    CSvarJa(const CSvarJa&) = delete;
    CSvarJa& operator=(const CSvarJa&) = delete;

    Answer Show(const std::string& text, const std::string&, Buttons buttons,
                platform::ui::Icon) override
    {
        if (m_skriv)
            std::printf("[ besked  ] %s\n", text.c_str());
        m_vist.push_back(text);
        switch (buttons)
        {
        case Buttons::Ok:
        case Buttons::OkCancel: return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel: m_spurgt.push_back(text); return Answer::Yes;
        }
        return Answer::Ok;
    }

    std::vector<std::string> m_vist;
    /// The questions among them.
    std::vector<std::string> m_spurgt;

private:
    bool m_skriv;
    platform::ui::IMessageHook* m_previous;
};
