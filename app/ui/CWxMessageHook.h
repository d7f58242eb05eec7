#pragma once

#include "platform/MessageHook.h"

class wxMessageDialogBase;

/// Gives a message box wx's Danish button texts ("Ja", "Nej", "Annuller", "OK"); GTK's own
/// stock buttons would follow the system locale. Every message box of the program gets them.
void SetDanishButtons(wxMessageDialogBase& dlg);

/// Shows the core's messages as wx message boxes that fit the screen (long lines wrapped),
/// each wide enough for its whole title. Escape and the close box give the question's safe
/// answer (platform::ui::Default).
class CWxMessageHook : public platform::ui::IMessageHook
{
public:
    platform::ui::Answer Show(const std::string& text, const std::string& caption,
                              platform::ui::Buttons buttons, platform::ui::Icon icon) override;
    platform::ui::Answer ShowDefaultNo(const std::string& text, const std::string& caption,
                                       platform::ui::Buttons buttons,
                                       platform::ui::Icon icon) override;
    platform::ui::Answer ShowDefaultYes(const std::string& text, const std::string& caption,
                                        platform::ui::Buttons buttons,
                                        platform::ui::Icon icon) override;
};
