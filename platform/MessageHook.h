#pragma once

#include <string>

namespace platform::ui
{

enum class Buttons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel
};

enum class Icon
{
    Information,
    Warning,
    Error,
    Question
};

enum class Answer
{
    Ok,
    Cancel,
    Yes,
    No
};

/// The safe answer of a question: the button Enter presses and the answer Escape (or the
/// close box) gives. First: Enter presses the first button (OK, Ja); Escape answers Annuller,
/// or Nej in a Ja/Nej question. No: both give "Nej", for a question whose "Ja" deletes
/// something or accepts a doubtful value. Yes: both give "Ja", for a question whose "Ja" is
/// the way out ("Afbryd?") or keeps what is shown.
enum class Default
{
    First,
    No,
    Yes
};

/// The way core code tells or asks the user. The program binds it to wx message boxes;
/// tests bind it to scripted answers.
class IMessageHook
{
public:
    virtual ~IMessageHook() = default;
    virtual Answer Show(const std::string& text, const std::string& caption, Buttons buttons,
                        Icon icon) = 0;
    /// As Show, with "Nej" as the button Enter presses; a hook that shows no buttons
    /// answers it as Show.
    virtual Answer ShowDefaultNo(const std::string& text, const std::string& caption,
                                 Buttons buttons, Icon icon)
    {
        return Show(text, caption, buttons, icon);
    }
    /// As Show, with "Ja" also the answer Escape gives; a hook that shows no buttons answers
    /// it as Show.
    virtual Answer ShowDefaultYes(const std::string& text, const std::string& caption,
                                  Buttons buttons, Icon icon)
    {
        return Show(text, caption, buttons, icon);
    }
};

/// Installs the hook; nullptr restores the default, which answers without asking
/// (Ok, or No/Cancel for questions) so that a core call never blocks.
void SetMessageHook(IMessageHook* hook);
IMessageHook* GetMessageHook();

/// The caption used when a message names none.
inline constexpr const char* kAppTitle = "Mirvandtal";

/// Shows a message through the installed hook.
Answer Message(const std::string& text, Buttons buttons = Buttons::Ok,
               Icon icon = Icon::Information, const std::string& caption = {},
               Default standard = Default::First);

inline void Warning(const std::string& text)
{
    Message(text, Buttons::Ok, Icon::Warning);
}

inline void Error(const std::string& text)
{
    Message(text, Buttons::Ok, Icon::Error);
}

/// Yes/No question; true for Yes.
inline bool AskYesNo(const std::string& text, Default standard = Default::First)
{
    return Message(text, Buttons::YesNo, Icon::Question, {}, standard) == Answer::Yes;
}

} // namespace platform::ui
