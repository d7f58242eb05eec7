#pragma once

#include "data/VistAnsat.h"
#include "data/ui/CStdDialog.h"

#include <optional>

#include <string>

class CLoenDatabase;
class wxChoice;
class wxSpinCtrl;

/// Dialog 214 "Store bededag tillæg": a one-off Store bededag supplement for a range of
/// months, added to the employee's current period.
class CStoreBededagDlg : public CStdDialog
{
public:
    enum
    {
        ID_FRA_MAANED = 1936,
        ID_TIL_MAANED = 1937,
        ID_FRA_AAR = 1938,
        ID_TIL_AAR = 1939
    };

    CStoreBededagDlg(const std::string& seNr, const std::string& cprNr, CLoenDatabase* database,
                     wxWindow* parent = nullptr);

    /// "Indsæt tillæg": false (the dialog stays open) for a reversed range or a line that
    /// was not stored (told by the store).
    bool TransferDataFromWindow() override;
    void SetRange(int fraMaaned, int fraAar, int tilMaaned, int tilAar);

private:
    std::string m_seNr;
    std::string m_cprNr;
    CLoenDatabase* m_database;
    /// The employee's current row as the dialog read it when it opened; the line goes to
    /// it or nowhere.
    std::optional<VistAnsat> m_vist;
    wxChoice* m_fraMaaned = nullptr;
    wxChoice* m_tilMaaned = nullptr;
    wxSpinCtrl* m_fraAar = nullptr;
    wxSpinCtrl* m_tilAar = nullptr;
};
