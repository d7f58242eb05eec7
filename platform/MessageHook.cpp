/*
 * Sends each message to one process-wide hook pointer that is never null: it starts at the silent
 * hook, and SetMessageHook puts that one back for nullptr. Message picks the hook method by the
 * wanted default answer.
 */
#include "platform/MessageHook.h"

namespace platform::ui
{

namespace
{

// Overrides Show alone, so the base class sends ShowDefaultNo and ShowDefaultYes here too: a YesNo
// question gets No even with Default::Yes.
class CSilentHook : public IMessageHook
{
public:
    Answer Show(const std::string&, const std::string&, Buttons buttons, Icon) override
    {
        switch (buttons)
        {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
            return Answer::Cancel;
        case Buttons::YesNo:
            return Answer::No;
        }
        return Answer::Cancel;
    }
};

CSilentHook g_silent;
IMessageHook* g_hook = &g_silent;

} // namespace

// Keeps the bare pointer without owning it, so a hook must outlive its installation.
void SetMessageHook(IMessageHook* hook)
{
    g_hook = hook ? hook : &g_silent;
}

IMessageHook* GetMessageHook()
{
    return g_hook;
}

Answer Message(const std::string& text, Buttons buttons, Icon icon, const std::string& caption,
               Default standard)
{
    const std::string title = caption.empty() ? std::string(kAppTitle) : caption;
    switch (standard)
    {
    case Default::No: return g_hook->ShowDefaultNo(text, title, buttons, icon);
    case Default::Yes: return g_hook->ShowDefaultYes(text, title, buttons, icon);
    case Default::First: break;
    }
    return g_hook->Show(text, title, buttons, icon);
}

} // namespace platform::ui
