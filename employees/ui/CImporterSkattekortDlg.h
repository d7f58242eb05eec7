#pragma once

#include "data/ui/CStdDialog.h"
#include "employees/CImporterSkattekort.h"

#include <cstdint>
#include <vector>

class CDatoVaelger;
class CLoenDatabase;
class CSkattekortData;
class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

/// Dialog 187 "Importer skattekort": the received tax cards before they are stored. The
/// user moves a card's date past the employee's current period and leaves cards out; the
/// dates are changed in the caller's cards and one flag per card (1 = import) is filled.
class CImporterSkattekortDlg : public CStdDialog
{
public:
    enum
    {
        ID_DATOVAELGER = 1671,
        ID_LISTE = 1672,
        ID_IMPORTER = 1676,
        ID_ALLE = 1801,
        ID_DATOFELT = 1889
    };

    CImporterSkattekortDlg(std::vector<CSkattekortData*>& cards,
                           std::vector<std::uint8_t>& flags, CLoenDatabase* database,
                           wxWindow* parent = nullptr);

    bool UsesPicker() const { return m_picker; }
    /// The row that became current.
    void SelectRow(int row);
    /// The date control of the current row changed (picker or text field).
    void OnDatoChanged();
    void OnImporter();
    void OnAlle();
    wxListCtrl* GetListe() const { return m_liste; }

private:
    void ShowRow(int row);
    void OnItemChanged(wxListEvent& event);

    CImporterSkattekort m_rows;
    bool m_picker = true;
    int m_current = -1;
    wxListCtrl* m_liste = nullptr;
    CDatoVaelger* m_vaelger = nullptr;
    wxTextCtrl* m_felt = nullptr;
    wxCheckBox* m_importer = nullptr;
};
