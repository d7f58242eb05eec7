#pragma once

#include "data/ui/CStdDialog.h"

#include <vector>

class wxChoice;
class wxListBox;
struct ArkValg;

/// Dialog 160 "Vælg data": the sheet's columns, sort order and whether lines are shown.
class CVaelgDataDlg : public CStdDialog
{
public:
    enum
    {
        ID_SORTERING = 1372,
        ID_FELTER = 1373,
        ID_ALLE = 100
    };

    /// Edits valg; written only on OK.
    CVaelgDataDlg(wxWindow* parent, ArkValg& valg);

    bool TransferDataToWindow() override;
    /// Refuses a choice without an amount field ("Vælg mindst et beløbsfelt!").
    bool TransferDataFromWindow() override;
    void OnAlle();

    wxChoice* GetSortering() const { return m_sortering; }
    wxListBox* GetFelter() const { return m_felter; }

private:
    ArkValg& m_valg;
    wxChoice* m_sortering;
    wxListBox* m_felter;
};
