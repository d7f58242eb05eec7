#pragma once

#include "data/ui/CStdDialog.h"
#include "pay/CAendringsliste.h"
#include "pay/CPeriodeKontrol.h"

class CMedarbejderData;
class wxListCtrl;

/// Dialog 204 "Ændringer i perioden": an employee's changes since the previous pay run,
/// before the period is booked; OK goes on.
class CAendringerDlg : public CStdDialog
{
public:
    static constexpr int IDD = 204;
    static constexpr int ID_UDBETALING = 1826;
    static constexpr int ID_LISTE = 1827;
    static constexpr int ID_FORRIGE = 1828;
    static constexpr int ID_MEDARBEJDER = 1829;

    /// closeMode: the period is closed, not followed by a new one (the OK text says so).
    CAendringerDlg(const CMedarbejderData& record, const CAendringsLinjer& rows, bool closeMode,
                   wxWindow* parent = nullptr);

    wxListCtrl* GetList() const { return m_liste; }

private:
    wxListCtrl* m_liste = nullptr;
};

/// The period dialogs as wx shows them: dialog 204 and dialog 108.
class CWxPeriodeDialoger : public IPeriodeDialoger
{
public:
    CWxPeriodeDialoger(CLoenDatabase* database, const CSettings& settings);
    bool ShowAendringer(const CMedarbejderData& record, const CAendringsLinjer& rows,
                        bool closeMode) override;
    void ShowNyLoenperiode(const std::string& seNr, const std::vector<std::string>& cprNumre,
                           const Loenperiode& current) override;

private:
    CLoenDatabase* m_database;
    const CSettings& m_settings;
};
