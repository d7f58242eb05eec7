#pragma once

#include <string>

class CLoenDoc;
class CView;
class wxWindow;
struct SkaermKontekst;

/// Makes the view of one number inside its frame (parent) on the shared document, with the
/// database, settings and switchboard it is given.
using ViewFactory = CView* (*)(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

/// Registers the factory of view n; a later registration of the same number replaces it.
/// Returns true, so that a view's own file can register itself in one line:
///     static const bool kRegistered = RegisterView<CAnsatView>(3);
bool RegisterViewFactory(int n, ViewFactory factory);

template <class TView>
bool RegisterView(int n)
{
    return RegisterViewFactory(
        n, [](wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst) -> CView* {
            return new TView(parent, doc, kontekst);
        });
}

/// Makes view n: the registered view, or a placeholder that says the screen is not
/// available yet. Null for a number without a screen.
CView* MakeView(int n, wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);

/// The factory registered for n, or null.
ViewFactory FindViewFactory(int n);

/// True when a real view is registered for n.
bool IsViewRegistered(int n);

/// The frame title of view n as the screens give it: "Medarbejdere - " and the company name,
/// "Virksomheder", "Menu" and so on.
std::string DefaultViewTitle(int n, const CLoenDoc& doc);
