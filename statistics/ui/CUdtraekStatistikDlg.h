#pragma once

#include "statistics/CUdtraekStatistik.h"

#include "data/ui/CStdDialog.h"

class wxCheckBox;
class wxListBox;

/// Dialog 176 "Udtræk til statistik": the sources that together make up one field's
/// extract, for the employee or for every employee of the run.
class CUdtraekStatistikDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 176,
        ID_KILDER = 1568,
        ID_ALLE = 1569
    };

    CUdtraekStatistikDlg(CLoenDatabase* database, const CStatinfoData& run,
                         const std::string& cprNr, int felt);

    bool TransferDataFromWindow() override;
    void OnBrugTilAlle();
    CUdtraekStatistik& Udtraek() { return m_udtraek; }
    wxListBox* Kilder() const { return m_kilder; }
    wxCheckBox* Alle() const { return m_alle; }

private:
    void ReadSelection();
    void FillListBox();

    CUdtraekStatistik m_udtraek;
    wxListBox* m_kilder = nullptr;
    wxCheckBox* m_alle = nullptr;
};
