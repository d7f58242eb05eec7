#pragma once

#include "employees/CDataSideTilstand.h"

#include <functional>
#include <string>
#include <wx/panel.h>

class CMedarbejderData;
class CMedarbejdereExtraData;
class IDataSheetHost;
class wxKeyEvent;

/// How far the shown period may be edited: N when the newest row is shown and the period
/// is not locked; E when in addition the period has an end date (or lies between periods).
struct DataArkRedigering
{
    bool e = false;
    bool n = false;
};

/// Base of every page of the employee data sheet: the loaded flag and change step, the
/// host's font and the shared keyboard handling.
class CDataSheetPage : public wxPanel
{
public:
    CDataSheetPage(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst);
    ~CDataSheetPage() override;

    /// Makes the page's controls, once. Every other step of a page expects them made.
    void Build();
    bool IsBuilt() const { return m_built; }

    /// Fills the page from the period as the sheet's load does (each page picks its own
    /// editable flag). Pages that have no data do nothing.
    virtual void LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                          const DataArkRedigering& redigering);
    /// Copies the page back into the period.
    virtual void SavePage(CMedarbejderData& record, CMedarbejdereExtraData& extra);
    /// The page was chosen in the sheet.
    virtual void OnSetActive() {}
    /// Puts the production-unit number into the page's field; pages without one ignore it.
    virtual void SetPNummer(const std::string& /*pnummer*/) {}
    /// Runs the leave step of the field that holds an edit not yet left: a store, print or
    /// close from the keyboard moves no focus, and the typed value must count.
    void CommitPendingEdit();
    /// Pages that keep rows of their own beside the pay row: whether the user changed
    /// them, their writes inside the pay view's transaction, the step after that
    /// transaction was committed, and taking the changes back.
    virtual bool HasOwnChanges() { return false; }
    /// Not virtual, so that the compiler holds every caller to the result; a page with rows
    /// of its own writes them in DoWriteOwn.
    [[nodiscard]] bool WriteOwn() { return DoWriteOwn(); }
    virtual void OwnStored() {}
    virtual void DiscardOwnChanges() {}
    /// The required fields that the page's own, edited rows lack, named for a message; ""
    /// when there is nothing the store would have to leave out.
    virtual std::string OwnChangesMissing() { return {}; }
    /// Drops the pending edit (the page is filled again).
    void ForgetPendingEdit()
    {
        m_pending = nullptr;
        m_pendingAction = nullptr;
    }

    /// The change step: marks unsaved changes and warns after the disposition date.
    void WarnAfterDispositionDate() { m_tilstand.WarnAfterDispositionDate(); }
    bool IsLoaded() const { return m_tilstand.IsLoaded(); }
    IDataSheetHost* Host() const { return m_host; }

    /// The shared keyboard step of every page: Alt + letter first to the host, then the
    /// main window's menu shortcuts; other Alt + letter keys are swallowed so that no
    /// mnemonic fires. True when the key was used.
    static bool PreTranslateKey(wxKeyEvent& event, IDataSheetHost* host, bool several);
    /// Sets the font on the window and everything inside it.
    static void ApplyFont(wxWindow* window, const wxFont& font);

protected:
    /// Makes the controls of the page (the empty stand-in page has none).
    virtual void BuildControls() {}
    /// Runs the change step on the control's edit, selection or click notifications.
    void BindChange(wxWindow* control);
    /// The "always transfer to savings" box of the S&H and free-choice pages: checked, the
    /// pay-out amount becomes 0 and the savings amount 1.000.000 and both are locked;
    /// unchecked, both follow the taxed pay-out field. The transfer button is usable only
    /// while unchecked. True when checked (the caller then recalculates).
    bool ApplyAlwaysToSavings(bool checked, wxWindow* tilBeskat, wxWindow* tilOpsparing,
                              const wxWindow* udbetaling, wxWindow* overfoer);
    /// Sets a text without it counting as the user's edit.
    void SetTextQuiet(wxWindow* control, const std::string& text);
    /// Runs the action when the field loses the focus, and on CommitPendingEdit while the
    /// user's last edit of the field has not been left.
    void BindLeave(wxWindow* control, std::function<void()> action);

    CDataSideTilstand m_tilstand;

private:
    virtual bool DoWriteOwn() { return true; }

    IDataSheetHost* m_host;
    bool m_built = false;
    /// The field edited by the user and not left since, with its leave step.
    wxWindow* m_pending = nullptr;
    std::function<void()> m_pendingAction;
};
