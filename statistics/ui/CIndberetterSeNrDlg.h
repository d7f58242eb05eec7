#pragma once

#include "app/ui/CStdDialog.h"
#include "statistics/CDABarsel.h"

#include <string>
#include <vector>

class wxChoice;

/// Dialog 159 "Indberetters SE-nr": which company stands as reporter of the DA-Barsel
/// file. OK with an entry chosen sets the result to its SE number.
class CIndberetterSeNrDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 159,
        ID_FIRMA = 1369
    };

    CIndberetterSeNrDlg(const std::vector<DABarselFirma>& firmaer, const std::string& valgt,
                        std::string& resultat, wxWindow* parent = nullptr);

    bool TransferDataFromWindow() override;
    wxChoice* Firma() const { return m_firma; }

private:
    std::vector<DABarselFirma> m_firmaer;
    std::string& m_resultat;
    wxChoice* m_firma = nullptr;
};
