/*
 * Keeps a map from dialog number to runner, filled by the dialogs' static initialisers and looked
 * up by RunDialog.
 */
#include "data/ui/CDialogRegistry.h"

#include "data/ui/Help.h"

#include "platform/MessageHook.h"

#include <map>

namespace
{

// The map is made on first use, so registration works in whatever order the static initialisers of
// the files run.
std::map<int, DialogRunner>& Runners()
{
    static std::map<int, DialogRunner> runners;
    return runners;
}

} // namespace

bool RegisterDialog(int n, DialogRunner runner)
{
    // Registering a number again replaces its runner.
    Runners()[n] = runner;
    return true;
}

bool IsDialogRegistered(int n)
{
    return Runners().count(n) != 0;
}

std::vector<int> RegisteredDialogs()
{
    std::vector<int> numbers;
    for (const auto& [n, runner] : Runners())
        numbers.push_back(n);
    return numbers;
}

void RunDialog(int n, const SkaermKontekst& kontekst, const DialogCall& call)
{
    const auto it = Runners().find(n);
    if (it == Runners().end())
    {
        ShowNotAvailable();
        return;
    }
    const CHelpDialogScope help(n);
    it->second(call, kontekst);
}

void ShowNotAvailable()
{
    platform::ui::Message("Denne funktion findes ikke i programmet.");
}
