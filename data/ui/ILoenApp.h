#pragma once

#include "data/ui/ISwitchboard.h"

class CView;

/// The running program as a whole: the switchboard with its own settings and database.
/// The application object implements it and registers itself while it lives. Screens are
/// given what they use when they are made (SkaermKontekst); the few places that serve every
/// window at once, such as the help key, reach the program through Find().
class ILoenApp : public ISwitchboard
{
public:
    /// The registered program, or null when none runs.
    static ILoenApp* Find();
    /// Registers the running program; null takes it back.
    static void Register(ILoenApp* app);

    virtual CSettings& GetSettings() = 0;
    virtual CLoenDatabase* GetDatabase() = 0;
    /// The view of the main window's active tab, or null.
    virtual CView* GetActiveView() const = 0;
    /// What a screen made now is given: the program's database and settings and itself.
    SkaermKontekst Kontekst() { return {GetDatabase(), GetSettings(), *this}; }

protected:
    ILoenApp() = default;
    ~ILoenApp() = default;
};
