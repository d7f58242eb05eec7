#pragma once

#include "data/ui/CStdDialog.h"
#include "pay/Loenperiode.h"

#include <array>

class CLoenperiode;
class wxChoice;
class CDatoVaelger;
class wxStaticText;
class wxTextCtrl;

/// Dialog 108 "Angiv lønperiode": the dates of a new pay period for one employee or a
/// group, or new dates for one employee's current period. The rules live in CLoenperiode;
/// OK returns once the period was started or moved.
class CLoenperiodeDlg : public CStdDialog
{
public:
    static constexpr int IDD = 108;
    static constexpr int ID_MEDARBEJDER_LABEL = 1058;
    static constexpr int ID_MEDARBEJDER = 1062;
    static constexpr int ID_MEDARBEJDERE = 1059;
    static constexpr int ID_NU_START = 1031;
    static constexpr int ID_NU_SLUT = 1032;
    static constexpr int ID_NU_DISP = 1033;
    static constexpr int ID_NY_LABEL = 1337;
    static constexpr int ID_START_VAELGER = 1057;
    static constexpr int ID_SLUT_VAELGER = 1060;
    static constexpr int ID_DISP_VAELGER = 1061;
    static constexpr int ID_START_TEKST = 1034;
    static constexpr int ID_SLUT_TEKST = 1035;
    static constexpr int ID_DISP_TEKST = 1036;

    /// Runs the set-up of the rules object, which the dialog uses for its lifetime.
    CLoenperiodeDlg(CLoenperiode& regler, wxWindow* parent = nullptr);

    bool TransferDataToWindow() override;
    /// Reads and checks the dates and starts or moves the period; false keeps the dialog
    /// open.
    bool TransferDataFromWindow() override;
    /// The start date was changed: end and disposition date follow by whole periods.
    void OnStartDateChanged();

private:
    /// The three dates shown; false (after the message, with the focus on the field) when
    /// a text does not parse.
    [[nodiscard]] bool ReadDates(Loenperiode& out, bool tell);
    void ShowDates(const Loenperiode& periode);

    CLoenperiode& m_regler;
    std::array<CDatoVaelger*, 3> m_vaelgere{};
    std::array<wxTextCtrl*, 3> m_tekster{};
};
