#pragma once

#include "data/ui/CView.h"
#include "payentry/CArkModel.h"

#include <memory>
#include <string>
#include <wx/weakref.h>

class CArkCanvas;
class CArkOverskriftView;
class CLoenDatabase;
class CLandeListe;
class CSettings;
class CTFTekstHistorik;

/// View 19, "Løn-indtastning": the pay of every current employee of the company in one
/// sheet (CArkCanvas) under its heading pane, in the two panes of the frame's splitter.
class CArkView : public CView
{
public:
    CArkView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst);
    ~CArkView() override;

    void OnInitialUpdate() override;
    std::string GetTitle() override;
    void ReloadRows() override { Reload(); }

    /// Loads the sheet again with the model's column choice; the heading follows.
    void Reload();
    /// Commits the current row for its payslip; its CPR number, "" without one or when it
    /// could not be committed (told).
    std::string CommitForPayslip();
    /// The settings' choice is written back when it differs (after dialog 160).
    void StoreChoice();

    CArkModel& GetModel() { return m_model; }
    CArkCanvas* GetCanvas() const { return m_canvas; }
    CArkOverskriftView* GetHeading() const { return m_heading; }
    CLoenDatabase* GetDatabase() const { return m_db; }
    CSettings* GetSettings() const { return m_settings; }
    const CLandeListe* GetLande() const { return m_lande; }

private:
    /// Commits the row being typed in and asks about what the sheet stored since the load.
    lagring::Udfald DoStore(lagring::Lukning lukning) override { return m_model.Gem(lukning); }
    void RecalcRows();
    void OnFrameActivate(wxActivateEvent& event);
    /// Dialog 128: the id of the chosen earlier line, or -1.
    int ChooseArchivedLine(const std::string& seNr, const std::string& cprNr);

    CLoenDatabase* m_db;
    CSettings* m_settings;
    const CLandeListe* m_lande;
    CArkModel m_model;
    CArkCanvas* m_canvas = nullptr;
    CArkOverskriftView* m_heading = nullptr;
    std::string m_title;
    wxWeakRef<wxWindow> m_frame;
};
