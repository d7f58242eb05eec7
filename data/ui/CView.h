#pragma once

#include "data/Lagring.h"
#include "data/ui/ISwitchboard.h"

#include <string>
#include <wx/panel.h>

class CChildFrame;
class CLoenDoc;
class wxActivateEvent;

/// Base of every screen: one view per child frame, on the shared document. The view
/// switchboard creates views by number and talks to them only through this class; the view
/// is given the database, the settings and the switchboard it uses when it is made.
class CView : public wxPanel
{
public:
    CView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);
    ~CView() override;

    CLoenDoc& GetDocument() const { return m_doc; }
    /// The database, settings and switchboard the view was made with.
    const SkaermKontekst& Kontekst() const { return m_kontekst; }
    ISwitchboard& Switchboard() const { return m_kontekst.switchboard; }
    /// The view number the switchboard made this view for (1 to 25).
    int GetViewNumber() const { return m_viewNumber; }
    void SetViewNumber(int n) { m_viewNumber = n; }

    /// The company this view shows; the switchboard reads it.
    const std::string& GetSeNr() const { return m_seNr; }

    /// Called once the frame is shown; by default takes the company from the document.
    virtual void OnInitialUpdate();
    /// The child frame's title while this view is active.
    virtual std::string GetTitle();
    /// Sets the frame's title again from GetTitle(), for a view whose title changes.
    void RefreshFrameTitle();
    /// The child frame the view lives in; none outside the switchboard.
    CChildFrame* OwnFrame() const;
    /// Asks the view's own child frame to close ("Luk vinduet"); nothing outside one.
    void CloseFrame();
    /// Stores what the view keeps (its edits, its choices, its column widths) and says what
    /// that came to, a refusal or failure told once. The one store of every view: the tab's
    /// close, every command that runs on the stored values, and every change elsewhere that
    /// needs the view's edits stored first (a company's new SE number or holiday scheme)
    /// follow the outcome: where the view can stay, only Gemt lets them go on, and the view
    /// stays with its edits otherwise. A view whose company is gone (FortaelFirmaVaek) has
    /// nothing left to store.
    [[nodiscard]] lagring::Udfald Store(lagring::Lukning lukning)
    {
        return m_firmaVaek ? lagring::Udfald::Gemt : DoStore(lukning);
    }
    /// The store before a command that runs on the stored values (a file, a letter, a
    /// printout): true when it went through; else the command runs nothing and the view
    /// stays with its edits.
    [[nodiscard]] bool StoreBeforeRun()
    {
        return Store(lagring::Lukning::KanBlive) == lagring::Udfald::Gemt;
    }
    /// The view's tab lost the activation to another view.
    virtual void OnDeactivateView() {}
    /// Another part of the program changed rows the view shows: it reads them again.
    /// A list that follows its tab (FollowTabShown) is asked this each time it is shown.
    virtual void ReloadRows() {}
    /// Commands the main frame hands to the active view (F2 to F6); true when handled.
    virtual bool OnViewCommand(int /*id*/) { return false; }
    /// Whether the view prints now: only then are "Udskriv..." and "Vis udskrift" enabled
    /// and reach Print. A screen that does not say so has them grey.
    virtual bool HasPrintout() const { return false; }
    /// Prints the view's printout, or shows it in the preview (menu and buttons alike).
    virtual void Print(bool /*preview*/) {}

    /// The company marked in a company list; "" for other views.
    virtual std::string GetMarkedSeNr() const { return {}; }
    /// The name of that company, which tells apart the companies under the placeholder
    /// number; "" for other views.
    virtual std::string GetMarkedNavn() const { return {}; }
    /// A company's SE number or data changed (company list and main menu update their rows).
    virtual void OnCompanySeNrChanged(const std::string& /*oldSeNr*/,
                                      const std::string& /*newSeNr*/)
    {
    }
    /// An employee's name or number changed (the employee list updates its row).
    virtual void SetRowName(const std::string& /*cprNr*/, const std::string& /*navn*/) {}
    virtual void SetRowMedarbNr(const std::string& /*cprNr*/, const std::string& /*nr*/) {}

protected:
    /// From now on ReloadRows is called each time the view's tab is shown again, unless
    /// the tab is closing: another workstation may have changed the rows meanwhile. A list
    /// that opens other screens on a chosen row calls it once it is filled.
    void FollowTabShown();
    /// The view's store found the company it stores under deleted by another workstation:
    /// told once, the tab closes after the current event, and the view has nothing more to
    /// store. Fejlet, so that the command that wanted the store runs nothing.
    lagring::Udfald FortaelFirmaVaek();
    /// The same, where the store itself has told it.
    lagring::Udfald FirmaVaekFortalt();
    /// The view's company was found gone (FortaelFirmaVaek, FirmaVaekFortalt).
    bool FirmaErVaek() const { return m_firmaVaek; }

    std::string m_seNr;

private:
    /// The view's own store; a view that keeps nothing has stored.
    virtual lagring::Udfald DoStore(lagring::Lukning /*lukning*/) { return lagring::Udfald::Gemt; }
    void OnFrameActivate(wxActivateEvent& event);

    CLoenDoc& m_doc;
    SkaermKontekst m_kontekst;
    int m_viewNumber = 0;
    bool m_followsTab = false;
    bool m_firmaVaek = false;
};
