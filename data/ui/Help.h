#pragma once

#include <string>

class wxWindow;

/// Opens the help book at the page of a help context (the front page for one it has no
/// page for). From a modal dialog (parent set) the help opens as a modal window over it.
/// False, after telling the user, when the book is missing.
bool ShowHelp(int context, wxWindow* parent = nullptr);

/// F1: the page of the dialog run through the dialog registry, else of the active screen.
void ShowProgramHelp(wxWindow* parent = nullptr);

/// The help context of what is in front: the innermost dialog run through the registry,
/// else the active screen, else 0.
int ActiveHelpContext();

/// Marks a registry dialog as running for as long as the object lives, so that F1 inside
/// it opens its page.
class CHelpDialogScope
{
public:
    explicit CHelpDialogScope(int dialogNumber);
    ~CHelpDialogScope();
    CHelpDialogScope(const CHelpDialogScope&) = delete;
    CHelpDialogScope& operator=(const CHelpDialogScope&) = delete;
};

/// The page the help window shows ("loen.html"), "" when it is not open.
std::string ShownHelpPage();
/// The text of the page the help window shows, "" when it is not open.
std::string ShownHelpText();
/// Closes the help window, if open.
void CloseHelp();
