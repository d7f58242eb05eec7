/*
 * Gives the pages of the employee data sheet their shared behaviour: one-time control building,
 * change and leave handling for fields, and keyboard routing. Derived pages supply the controls
 * through BuildControls and attach them with BindChange and BindLeave. BindLeave remembers the
 * edited field and its leave step, which either the loss of focus or CommitPendingEdit consumes.
 * The loaded flag in m_tilstand decides whether a text event counts as an edit, so SetTextQuiet
 * lowers it while it writes. Key presses go through the static PreTranslateKey, which offers them
 * to the host and then to the main window's menus.
 */
#include "employees/ui/CDataSheetPage.h"

#include "data/ui/CDatoVaelger.h"
#include "data/ui/CFeltKontrol.h"

#include "data/ui/WxText.h"
#include "employees/ui/IDataSheetHost.h"

#include <memory>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dateevt.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{

int AccelFlags(const wxKeyEvent& event)
{
    int flags = wxACCEL_NORMAL;
    if (event.AltDown())
        flags |= wxACCEL_ALT;
    if (event.ControlDown())
        flags |= wxACCEL_CTRL;
    if (event.ShiftDown())
        flags |= wxACCEL_SHIFT;
    return flags;
}

// Searches depth first in menu order and returns the first match, or wxID_NONE. Disabled items
// never match, so the search continues past them.
int FindMenuCommand(wxMenu* menu, int flags, int keyCode)
{
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (wxMenu* sub = item->GetSubMenu())
        {
            const int id = FindMenuCommand(sub, flags, keyCode);
            if (id != wxID_NONE)
                return id;
            continue;
        }
        // GetAccel hands over a new entry, or null for an item without a shortcut, hence the
        // owning pointer.
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && item->IsEnabled() && accel->GetKeyCode() == keyCode &&
            (accel->GetFlags() & (wxACCEL_ALT | wxACCEL_CTRL | wxACCEL_SHIFT)) == flags)
            return item->GetId();
    }
    return wxID_NONE;
}

/// Sends a shortcut of the main window's menu to the main window; false when none has it.
bool RunMainMenuShortcut(const wxKeyEvent& event)
{
    auto* frame = wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame);
    if (frame == nullptr || frame->GetMenuBar() == nullptr)
        return false;
    int keyCode = event.GetKeyCode();
    // Letters are compared in upper case: 'a' (97) becomes 'A' (65).
    if (keyCode >= 'a' && keyCode <= 'z')
        keyCode += 'A' - 'a';
    const int flags = AccelFlags(event);
    wxMenuBar* bar = frame->GetMenuBar();
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
    {
        const int id = FindMenuCommand(bar->GetMenu(i), flags, keyCode);
        if (id == wxID_NONE)
            continue;
        // The command is processed synchronously, and the key counts as used whether or not a
        // handler takes it.
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(command);
        return true;
    }
    return false;
}

bool IsAltOnly(const wxKeyEvent& event)
{
    // Equality, not a bit test: Alt+Shift or Ctrl+Alt does not qualify.
    return event.GetModifiers() == wxMOD_ALT;
}

// Returns 0 for a key that is neither an ASCII letter nor a digit.
int UpperLetterOrDigit(int keyCode)
{
    if (keyCode >= 'a' && keyCode <= 'z')
        return keyCode - 'a' + 'A';
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
        return keyCode;
    return 0;
}

} // namespace

CDataSheetPage::CDataSheetPage(wxWindow* parent, IDataSheetHost* host,
                               const DataArkKontekst& kontekst)
    : wxPanel(parent, wxID_ANY), m_tilstand(kontekst), m_host(host)
{
}

CDataSheetPage::~CDataSheetPage() = default;

void CDataSheetPage::Build()
{
    if (m_built)
        return;
    // Set before the controls are made, so a nested Build call returns at once.
    m_built = true;
    BuildControls();
}

void CDataSheetPage::LoadPage(const CMedarbejderData&, const CMedarbejdereExtraData&,
                              const DataArkRedigering&)
{
}

void CDataSheetPage::SavePage(CMedarbejderData&, CMedarbejdereExtraData&)
{
}

bool CDataSheetPage::PreTranslateKey(wxKeyEvent& event, IDataSheetHost* host, bool several)
{
    // Alt+K goes to the host first, then to the menus, and is swallowed if neither takes it. Alt+5
    // skips the host but is swallowed too. An unmatched Ctrl+S returns false and stays with the
    // focused control.
    const int key = UpperLetterOrDigit(event.GetKeyCode());
    const bool altLetter = IsAltOnly(event) && key != 0;
    if (altLetter && !several && host != nullptr && key >= 'A' && key <= 'Z' &&
        host->HandleAltKey(key))
        return true;
    const bool shortcutCandidate = event.AltDown() || event.ControlDown() ||
                                   (event.GetKeyCode() >= WXK_F1 && event.GetKeyCode() <= WXK_F24);
    if (shortcutCandidate && RunMainMenuShortcut(event))
        return true;
    // A mnemonic of a tab caption or a label must not move the focus or click a button.
    return altLetter;
}

void CDataSheetPage::ApplyFont(wxWindow* window, const wxFont& font)
{
    window->SetFont(font);
    // SetFont does not change existing children, so each one is visited.
    for (wxWindow* child : window->GetChildren())
        ApplyFont(child, font);
}

void CDataSheetPage::BindChange(wxWindow* control)
{
    auto step = [this](wxEvent& event) {
        WarnAfterDispositionDate();
        // Lets other handlers on the same control run, such as the text handler of BindLeave.
        event.Skip();
    };
    // Tested before wxChoice, because wxComboBox derives from it on some platforms and would lose
    // its text binding there.
    if (wxDynamicCast(control, wxComboBox) != nullptr)
    {
        control->Bind(wxEVT_COMBOBOX, step);
        control->Bind(wxEVT_TEXT, step);
    }
    else if (wxDynamicCast(control, wxTextCtrl) != nullptr)
        control->Bind(wxEVT_TEXT, step);
    else if (wxDynamicCast(control, wxChoice) != nullptr)
        control->Bind(wxEVT_CHOICE, step);
    else if (wxDynamicCast(control, wxCheckBox) != nullptr)
        control->Bind(wxEVT_CHECKBOX, step);
    else if (wxDynamicCast(control, wxRadioButton) != nullptr)
        control->Bind(wxEVT_RADIOBUTTON, step);
    else if (dynamic_cast<CDatoVaelger*>(control) != nullptr)
        control->Bind(wxEVT_DATE_CHANGED, step);
}

bool CDataSheetPage::ApplyAlwaysToSavings(bool checked, wxWindow* tilBeskat,
                                          wxWindow* tilOpsparing, const wxWindow* udbetaling,
                                          wxWindow* overfoer)
{
    overfoer->Enable(!checked);
    if (checked)
    {
        SetTextQuiet(tilBeskat, "0,00");
        SetTextQuiet(tilOpsparing, "1.000.000,00");
        tilBeskat->Disable();
        tilOpsparing->Disable();
        return true;
    }
    // Only the enabled state is restored here; the two texts stay as they are.
    tilBeskat->Enable(udbetaling->IsEnabled());
    tilOpsparing->Enable(udbetaling->IsEnabled());
    return false;
}

void CDataSheetPage::SetTextQuiet(wxWindow* control, const std::string& text)
{
    // The earlier value is put back rather than true, so a call made while the page is not loaded
    // leaves it so.
    const bool loaded = m_tilstand.IsLoaded();
    m_tilstand.SetLoaded(false);
    if (auto* edit = wxDynamicCast(control, wxTextCtrl))
        edit->ChangeValue(U(text));
    else if (auto* combo = wxDynamicCast(control, wxComboBox))
        combo->SetValue(U(text));
    else
        control->SetLabel(U(text));
    m_tilstand.SetLoaded(loaded);
}

void CDataSheetPage::BindLeave(wxWindow* control, std::function<void()> action)
{
    control->Bind(wxEVT_KILL_FOCUS, [this, control, action](wxFocusEvent& event) {
        event.Skip();
        // Leaving one field must not drop an edit pending in another. The action itself runs on
        // every loss of focus, edited or not.
        if (m_pending == control)
        {
            m_pending = nullptr;
            m_pendingAction = nullptr;
        }
        action();
    });
    control->Bind(wxEVT_TEXT, [this, control, action](wxCommandEvent& event) {
        event.Skip();
        if (!IsLoaded())
            return;
        m_pending = control;
        m_pendingAction = action;
    });
}

void CDataSheetPage::CommitPendingEdit()
{
    if (m_pending == nullptr)
        return;
    // Taken out and cleared before it runs, so the action may set a new pending edit or commit
    // again without destroying or repeating itself.
    const std::function<void()> action = std::move(m_pendingAction);
    wxWindow* felt = m_pending;
    m_pending = nullptr;
    m_pendingAction = nullptr;
    // Text that is no amount or date stays as typed: reformatting would make it one.
    if (const auto* tekst = dynamic_cast<const CTekstFelt*>(felt);
        tekst != nullptr && !tekst->ErGyldig())
        return;
    action();
}
