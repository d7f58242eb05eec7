#pragma once

#include "data/ui/CStdDialog.h"
#include "payments/CTilbageholdtATP.h"

#include <array>
#include <string>

class CLoenDatabase;
class CSettings;
class wxSpinButton;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

/// Dialog 120 "Tilbageholdt ATP": what the company pays in per quarter of a year (ATP,
/// DA-Barsel, and before DA-Barsel the special pension of sickness benefit), with the latest
/// payment dates, and its one-page printout. It stores nothing.
class CTilbageholdtATPDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 120,
        ID_UDSKRIV = 1000,
        ID_SPIN = 1063,
        ID_AAR = 1133,
        ID_TEKST_Q1 = 1135, ///< 1135, 1137, 1139, 1141
        ID_DATO_Q1 = 1136,  ///< 1136, 1138, 1140, 1142
        ID_ATP_Q1 = 1143,   ///< 1143, 1145, 1147, 1149
        ID_DAB_Q1 = 1151    ///< 1151, 1153, 1154, 1155
    };
    static constexpr std::array<int, 4> kAtpIds = {1143, 1145, 1147, 1149};
    static constexpr std::array<int, 4> kDabIds = {1151, 1153, 1154, 1155};
    static constexpr std::array<int, 4> kTekstIds = {1135, 1137, 1139, 1141};
    static constexpr std::array<int, 4> kDatoIds = {1136, 1138, 1140, 1142};

    CTilbageholdtATPDlg(CLoenDatabase* database, const CSettings& settings,
                        const std::string& seNr, wxWindow* parent = nullptr);

    /// Sums and shows the year.
    void CalculateQuarters(int aar);
    /// The year edit was left: a changed year is calculated.
    void OnYearEdited();
    void PrintStatement();

    int GetYear() const { return m_data.aar; }
    const TilbageholdtATP& GetData() const { return m_data; }
    std::string Text(int id) const;
    wxTextCtrl* Year() const { return m_aarEdit; }

private:
    void OnSpin(wxSpinEvent& event);

    CLoenDatabase* m_database;
    const CSettings& m_settings;
    std::string m_seNr;
    std::string m_firmaNavn;
    CTilbageholdtATP m_beregner;
    TilbageholdtATP m_data;
    wxTextCtrl* m_aarEdit = nullptr;
    wxSpinButton* m_spin = nullptr;
};
