#pragma once

#include "data/CBeloebFormat.h"
#include "data/CTabel.h"
#include "data/FeltArt.h"
#include "platform/DateTime.h"
#include "platform/db/Stand.h"

#include <array>
#include <map>
#include <optional>
#include <string>

class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereTabel;
class CTillaegFradragData;
class CTillaegFradragTabel;

/// The contents and states of the pay page's controls.
struct LoenFelter
{
    /// Amount edits by control id (with 1412, 1413 and 1046 as the year shows them).
    std::map<int, std::string> beloeb;
    /// Check boxes of the pay rows by control id.
    std::map<int, bool> valg;
    bool brugtimer = false;
    std::string sumAtpTimer;
    std::string egneAtpTimer;
    int atpsats = 0;
    bool atplivslang = false;
    /// Period type of the free-phone value: 0 none or odd, 1 month, 2 fourteen days, 3 week.
    int periodeType = 0;
    std::string fritlfLabel;
    /// Before 2010 the free phone has its own value and the lifelong-ATP box is shown.
    bool foer2010 = true;
    /// From 2012 the employer-paid health insurance is asked.
    bool fra2012 = false;
    /// Is holiday pay, SH, free choice and pension computed of free phone, health
    /// insurance, board and lodging and free car (4 x 4, in that order).
    std::array<bool, 16> beregn{};
    bool editable = false;
};

/// The rules of the pay page: the year the page works by, the free-phone values of the
/// year, load and save of the pay items, the ATP hours and the holiday-supplement line.
class CLoenRegler
{
public:
    enum
    {
        ID_FAST_LON = 1031,
        ID_A_CONTO = 1035,
        ID_FRADRAG_A_CONTO = 1036,
        ID_B_INDKOMST = 1037,
        ID_SAERLIG = 1038,
        ID_KILOMETER = 1039,
        ID_FRIBIL = 1040,
        ID_REJSE = 1041,
        ID_KOSTLOGI = 1042,
        ID_BESTYR = 1043,
        ID_JUBIGRAT = 1044,
        ID_FRATRAED = 1045,
        ID_SUNDHED = 1046,
        ID_EUKM = 1047,
        ID_B_UDEN_AM = 1048,
        ID_SH_FAST = 1067,
        ID_FERIE_FAST = 1068,
        ID_SH_TIME = 1069,
        ID_FERIE_TIME = 1070,
        ID_SH_AKKORD = 1071,
        ID_FERIE_AKKORD = 1072,
        ID_ANTAL_TIMER = 1073,
        ID_TIME_SATS = 1074,
        ID_AKKORD = 1075,
        ID_FRITLF = 1412,
        ID_MULTIMEDIE = 1413
    };

    /// Flags "from 2010", "from 2012", 2014, 2016, 2018, 2020, 2021, 2023, 2024, "from 2025".
    using Aarsflag = std::array<bool, 10>;
    static Aarsflag FlagFor(int year);
    /// The flags of a period by its dating date. A period without end date counts as at
    /// least 2016, later by the employee's latest stored period, or else by today.
    static Aarsflag FlagFor(const CMedarbejderData& record, CMedarbejdereTabel* tabel);

    /// The amount and check-box controls of the pay rows, by control id.
    static const std::map<int, double CMedarbejderData::*>& BeloebFelter();
    /// The typed field of an amount control: counts of hours and kilometres, the rest
    /// amounts. The free-phone fields have no label of their own (theirs follows the year).
    static SkaermFelt Felt(int id);
    /// The field of the ATP hours typed by hand.
    static SkaermFelt AtpTimerFelt();
    /// The page's typed field that holds the member; nothing when the page has none.
    static std::optional<SkaermFelt> FeltFor(double CMedarbejderData::*member);
    static const std::map<int, bool CMedarbejderData::*>& ValgFelter();

    LoenFelter Load(const CMedarbejderData& record, bool editable, double tfAtpTimer,
                    CMedarbejdereTabel* tabel);
    void Save(const LoenFelter& felter, CMedarbejderData& record, double tfAtpTimer);
    const Aarsflag& GetFlag() const { return m_flag; }
    /// Keys and dates of the period last loaded.
    const std::string& GetSeNr() const { return m_seNr; }
    const std::string& GetCprNr() const { return m_cprNr; }
    const platform::CDateTime& GetStartdato() const { return m_startdato; }
    const platform::CDateTime& GetSlutdato() const { return m_slutdato; }
    void SetFlag(const Aarsflag& flag) { m_flag = flag; }

    /// The ATP hours as the page stands: hand-typed hours, or hourly hours plus the lines'.
    double GetAtpTimer(bool brugtimer, const std::string& antalTimer,
                       const std::string& egneTimer, double tfAtpTimer);
    std::string SumAtpTimer(const std::string& antalTimer, double tfAtpTimer);

    /// The year's free-phone value of a period type (1-3) as text; "" for 0 or before 2010.
    std::string BandTekst(int periodeType) const;
    /// The period type whose value reads exactly as the text; 0 when none.
    int PeriodeTypeForText(const std::string& text) const;

    /// The ATP hours of a full-time employee (37 hours a week) in a pay period of the type
    /// (0 month, 1 fourteen days, 2 week); 0 for a casual worker (3), who pays by the hour.
    static double FuldtidsTimer(int afloenPeriode);
    /// Sets the pay choices that fit the pay type (0 salaried, 1 hourly, 2 piece work,
    /// 3 director) and period type: ATP from the summed hours for hourly and piece-work
    /// pay, else from full-time hours when none are given; holiday pay of hourly and
    /// piece-work pay, which every holiday scheme accrues.
    static void ForeslaaValg(CMedarbejderData& record);
    /// The same proposal for the page's controls.
    void ForeslaaValg(LoenFelter& felter, int afloenForm, int afloenPeriode) const;
    /// The proposal when the first period starts, for a record whose pay type may have been
    /// chosen while its pay page could not be edited. Salaried hours never given stay none:
    /// the period's warning names them, where a full-time guess would pay ATP unseen.
    static void ForeslaaVedFoerstePeriode(CMedarbejderData& record);

    /// The holiday-supplement addition line of the period: AM-contribution only.
    static CTillaegFradragData FerietillaegLinje(const CMedarbejderData& scratch,
                                                 double grundlag, double pct, int fraMaaned,
                                                 int fraAar, int tilMaaned, int tilAar);
    /// Stores the holiday-supplement line after its two dialogs, through tabel: in one
    /// transaction the employee's current row is read again, and the line is added only
    /// while that is still the period the line belongs to (its start and end dates). Gjort;
    /// Borte when the employee or the period is no longer current (nothing told); Fejlet
    /// when it could not be stored, told as "Ferietillægget kunne ikke gemmes." with the
    /// cause.
    /// blik: the look the dialog's period was shown under.
    [[nodiscard]] static Raekkeudfald GemFerietillaeg(CLoenDatabase* database,
                                                     const platform::db::Stand& blik,
                                                     CTillaegFradragTabel& tabel,
                                                     const CTillaegFradragData& line);

private:
    const std::array<double, 3>* Band() const;

    CBeloebFormat m_format;
    Aarsflag m_flag{};
    std::string m_seNr, m_cprNr;
    platform::CDateTime m_startdato, m_slutdato;
};
