#pragma once

#include "data/ui/ISwitchboard.h"

#include <string>
#include <vector>

/// What a menu command or a button hands to the dialog it runs.
struct DialogCall
{
    /// The document's SE number, for the dialogs that work on one company.
    std::string seNr;
    /// The rate dialog's mode: true ATP rates, false DA-Barsel rates.
    bool atpMode = true;
    /// The rate dialog for a year after the known ones: a new set from 1 January of it.
    int nytAar = 0;
    /// When set, receives how the dialog ended (wxID_OK, wxID_CANCEL); runners that end
    /// with OK or Afbryd fill it.
    int* resultat = nullptr;
    /// The document's company name, which tells apart the companies that share the
    /// placeholder SE number (as the main menu and the menu bar tell them apart).
    std::string navn = {};
};

/// Runs one dialog modally (without a parent, so the main window owns it) on the database,
/// settings and switchboard of the screen or command that starts it; result ignored.
using DialogRunner = void (*)(const DialogCall& call, const SkaermKontekst& kontekst);

/// Registers the runner of dialog number n. Returns true, so that a dialog's own file can
/// register it in one line:
///     static const bool kRegistered = RegisterDialog(121, [](const DialogCall& c,
///         const SkaermKontekst& k) { CFirmaOplysningerDlg dlg(k, c.seNr); dlg.ShowModal(); });
bool RegisterDialog(int n, DialogRunner runner);

/// Runs dialog n, or tells the user that the function is not available yet.
void RunDialog(int n, const SkaermKontekst& kontekst, const DialogCall& call = {});

/// True when dialog n is registered.
bool IsDialogRegistered(int n);

/// The registered dialog numbers in ascending order.
std::vector<int> RegisteredDialogs();

/// Tells the user, in Danish, that a function has no part of the program behind it.
void ShowNotAvailable();
