#pragma once

#include "data/ui/CStdDialog.h"
#include "data/CBeloebFormat.h"
#include "payments/CSatsRedigering.h"
#include "payments/CSatserTabel.h"

#include <array>
#include <functional>

class CDatoVaelger;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

/// Dialog 113 "ATP satser" / "DA-Barsel satser": the two newest rate sets of ATP (class A,
/// B, C or D on screen) or of DA-Barsel, the cut-over date and the last year they are known
/// to hold. It edits a copy; OK hands the result to the caller's store, Afbryd changes
/// nothing. When the store finds the sets changed from another workstation, the dialog
/// stays open on the sets as stored now.
class CATPSatserDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 113,
        ID_NY_FOERSTE = 1034,
        ID_GL_FOERSTE = 1035,
        ID_DATO_TEKST = 1060,
        ID_DATO = 1371,
        ID_TEKST_SATSER = 1481,
        ID_VIS_SATSER = 1482,
        ID_SAET = 1483,
        ID_KENDT_TIL = 1484
    };
    /// The new rates' edit ids (indexes 0 to 12) and the old ones'.
    static constexpr std::array<int, 13> kNyIds = {1034, 1036, 1037, 1038, 1039, 1040, 1041,
                                                   1042, 1043, 1044, 1045, 1046, 1047};
    static constexpr std::array<int, 13> kGlIds = {1035, 1048, 1049, 1050, 1051, 1052, 1053,
                                                   1054, 1055, 1056, 1057, 1058, 1059};

    /// Stores the user's change: the sets as shown, the sets as edited.
    using Gem = std::function<SatsGemning(const std::vector<DateretSats>& vist,
                                          const std::vector<DateretSats>& rettet)>;

    /// atp: ATP mode, else DA-Barsel. datoTekst: the date is typed (setting
    /// "EXTRA_NO_DATEPICKER"). nytAar > 0: a new set from 1 January of that year.
    CATPSatserDlg(const CSatsRegister& register_, bool atp, bool datoTekst, Gem gem,
                  int nytAar = 0, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    /// Shows another rate set (0 A to 3 D) after keeping what is on screen.
    void VaelgSaet(int index);
    wxTextCtrl* Edit(int id) const;
    wxChoice* Saet() const { return m_saet; }

private:
    void ShowRates();
    [[nodiscard]] bool ReadRates();

    const CSatsRegister& m_register;
    int m_nytAar;
    CSatsRedigering m_redigering;
    bool m_datoTekst;
    Gem m_gem;
    CBeloebFormat m_fmt;
    int m_ordning;
    wxChoice* m_saet = nullptr;
    CDatoVaelger* m_dato = nullptr;
    wxTextCtrl* m_datoTekstCtrl = nullptr;
    wxTextCtrl* m_kendtTil = nullptr;
};
