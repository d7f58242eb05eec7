#pragma once

#include "data/ui/CFeltKontrol.h"
#include "data/ui/CStdDialog.h"
#include "data/CBeloebFormat.h"

class CMedarbejderData;
class wxChoice;
class wxTextCtrl;

/// Dialog 197 "Overfør FritValg til pension (egen del)": how much of the free-choice (or,
/// in SH mode, the S&H) accrual moves to one of the employee's pension schemes as own
/// share: a percentage of each period's accrual, an amount of the balance and the scheme.
/// It edits the caller's pay record; OK writes only when editing is allowed.
class COverfoerFritvalgDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 197,
        ID_BELOEB = 1772,
        ID_PERIODEN = 1773,
        ID_SALDO = 1774,
        ID_PROCENT = 1775,
        ID_ORDNING = 1776,
        ID_OPTJENING = 1778,
        ID_FORKLARING = 1779
    };

    /// fritvalg: true for free choice, false for S&H.
    COverfoerFritvalgDlg(CMedarbejderData& record, bool fritvalg, bool redigerbar,
                         wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxTextCtrl* Procent() const { return m_procent; }
    wxTextCtrl* Beloeb() const { return m_beloeb; }
    wxChoice* Ordning() const { return m_ordning; }

private:
    int& OrdningFelt();
    double& ProcentFelt();
    double& BeloebFelt();

    CMedarbejderData& m_record;
    bool m_fritvalg;
    bool m_redigerbar;
    CBeloebFormat m_fmt;
    wxTextCtrl* m_perioden = nullptr;
    wxTextCtrl* m_saldo = nullptr;
    CTekstFelt* m_procent = nullptr;
    CTekstFelt* m_beloeb = nullptr;
    wxChoice* m_ordning = nullptr;
};
