#pragma once

#include "data/ui/CStdDialog.h"
#include "employees/CUdvaelgelse.h"

#include <string>

class CFirmaSettings;
class CLoenDatabase;
class CSettings;
class wxButton;
class wxCheckBox;
class wxChoice;
class CDatoVaelger;
class wxListBox;
class wxRadioButton;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

/// Dialog 114: which pay runs a report or a selection means. It works on a copy of the
/// selection and writes it back only on OK.
class CPeriodeUdvalgDlg : public CStdDialog
{
public:
    static constexpr int IDD = 114;
    static constexpr int ID_DATOER_VALGT = 1114;
    static constexpr int ID_VAELG_DATOER = 1113;
    static constexpr int ID_AFDELINGER = 1108;
    static constexpr int ID_MEDTAG_AFDELINGER = 1118;
    static constexpr int ID_MAANED = 1109;
    static constexpr int ID_AAR = 1063;
    static constexpr int ID_FRA_VAELGER = 1111;
    static constexpr int ID_TIL_VAELGER = 1112;
    static constexpr int ID_FRA_TEKST = 1880;
    static constexpr int ID_TIL_TEKST = 1881;
    static constexpr int ID_PERIODEVALG = 1781;
    static constexpr int ID_BRUGDISP = 1110;
    static constexpr int ID_SLUTDATO = 1103;
    static constexpr int ID_DISPDATO = 1102;
    static constexpr int ID_FORKLARING = 1170;

    /// preset: the controls show the selection; otherwise this month and today.
    CPeriodeUdvalgDlg(const std::string& seNr, CUdvaelgelse& udvaelgelse, bool preset,
                      const std::string& purpose, CLoenDatabase* db, const CSettings& settings,
                      wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    /// Reads month, year, dates and departments; false (after the message) when a date
    /// text does not parse.
    bool TransferDataFromWindow() override;

    /// "&Vælg datoer >>": dialog 115 on the working copy.
    void OnVaelgDatoer();
    /// The working copy (the caller's selection is written only on OK).
    const CUdvaelgelse& GetWorking() const { return m_arbejde; }

private:
    void UpdateControls();
    void ReadDepartments();
    void FillChosenDates();

    std::string m_seNr;
    CUdvaelgelse& m_udvaelgelse;
    CUdvaelgelse m_arbejde;
    bool m_preset;
    PeriodeUdvalgFormaal m_formaal;
    CLoenDatabase* m_db;
    const CFirmaSettings* m_firma;
    bool m_vaelgere = true;
    bool m_opgoerPaaEnDato = false;

    wxCheckBox* m_medtag = nullptr;
    wxListBox* m_afdelinger = nullptr;
    wxRadioButton* m_radios[3] = {};
    wxChoice* m_periodevalg = nullptr;
    wxStaticText* m_labels[3] = {};
    wxStaticText* m_fraLabel = nullptr;
    wxStaticText* m_tilLabel = nullptr;
    CDatoVaelger* m_fra = nullptr;
    CDatoVaelger* m_til = nullptr;
    wxTextCtrl* m_fraTekst = nullptr;
    wxTextCtrl* m_tilTekst = nullptr;
    wxChoice* m_maaned = nullptr;
    wxSpinCtrl* m_aar = nullptr;
    wxButton* m_vaelgDatoer = nullptr;
    wxStaticText* m_valgteLabel = nullptr;
    wxListBox* m_valgte = nullptr;
};
