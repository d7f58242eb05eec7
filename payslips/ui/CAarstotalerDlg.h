#pragma once

#include "data/ui/CStdDialog.h"
#include "payslips/CAarstotaler.h"

#include <array>

class CSettings;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

/// Dialog 140 "Årstotaler": one employee's year-to-date totals of a chosen year, corrected
/// and printed. Changing the year or OK stores the totals shown.
class CAarstotalerDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 140,
        ID_UDSKRIV = 1332,
        ID_NOTE = 1339,
        ID_AAR = 1340,
        ID_AAR_TEKST = 1341,
        ID_TELEFON_TEKST = 1687
    };

    CAarstotalerDlg(CLoenDatabase* db, const CSettings& settings, const std::string& cprNr,
                    const std::string& seNr, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    CAarstotaler& Model() { return m_model; }
    wxTextCtrl* Edit(int id) const;
    void OnAarValgt();
    void OnUdskriv();

private:
    void ReadEdits();

    CLoenDatabase* m_db;
    const CSettings& m_settings;
    CAarstotaler m_model;
    std::array<wxTextCtrl*, CAarstotaler::kAntal> m_edits{};
    wxChoice* m_aar = nullptr;
    wxStaticText* m_telefon = nullptr;
    CBeloebFormat m_fmt;
};
