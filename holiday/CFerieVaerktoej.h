#pragma once

#include "platform/DateTime.h"
#include "platform/db/CVariant.h"

#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereExtraData;
class CMedarbejdereTabel;
class CSettings;

/// The holiday rules on an employee's pay rows: holiday days earned from the payslips, the
/// holiday pay of the 2019/20 transition year and pay during holiday.
class CFerieVaerktoej
{
public:
    /// The payslip queries read the database given; without one they find no payslips.
    explicit CFerieVaerktoej(CLoenDatabase* database = nullptr);
    ~CFerieVaerktoej();

    /// The employee's payslips (by the record's se_nr and cpr_nr) ending in a calendar
    /// year, or in an accrual year, oldest first: their start and end dates and stated
    /// days (-1 when a payslip states none), appended to the lists.
    void ReadLoensedlerIAar(const CMedarbejderData& m, int year,
                            std::vector<platform::CDateTime>& start,
                            std::vector<platform::CDateTime>& slut, std::vector<int>& dage);
    void ReadLoensedlerIFerieaar(const CMedarbejderData& m, int ferieaar,
                                 std::vector<platform::CDateTime>& start,
                                 std::vector<platform::CDateTime>& slut,
                                 std::vector<int>& dage);
    /// Holiday days earned in quarter 1 to 4 of a year, or with ferieaar set over the
    /// accrual year; stated days are read from the payslips when the record states them.
    double GetOptjenteFeriedageKvartal(const CMedarbejderData& m, bool ferieaar, int year,
                                       int kvartal);
    /// Holiday days earned over an accrual year within the range first to last.
    double GetOptjenteFeriedage(const CMedarbejderData& m, int ferieaar,
                                const platform::CDateTime& first,
                                const platform::CDateTime& last);

    /// Days of a month from the payslips: the sum of the stated day counts (-1: none) of
    /// the payslips ending in that month; the fallback when none states its days or the
    /// lists differ in length; 0 when no payslip ends in the month.
    static int SumDageIMaaned(int fallback, int year, int month,
                              const std::vector<platform::CDateTime>& startDatoer,
                              const std::vector<platform::CDateTime>& slutDatoer,
                              const std::vector<int>& dage);

    /// As above, with the payslips already read.
    static double GetOptjenteFeriedageKvartal(const CMedarbejderData& m, bool ferieaar,
                                              int year, int kvartal,
                                              const std::vector<platform::CDateTime>& start,
                                              const std::vector<platform::CDateTime>& slut,
                                              const std::vector<int>& dage);
    /// As above, with the accrual year's payslips already read.
    static double GetOptjenteFeriedage(const CMedarbejderData& m, int ferieaar,
                                       const platform::CDateTime& first,
                                       const platform::CDateTime& last,
                                       const std::vector<platform::CDateTime>& start,
                                       const std::vector<platform::CDateTime>& slut,
                                       const std::vector<int>& dage);

    /// The pay period brought to a month: 4.33 for weekly, 2.17 for 14-day, else 1.
    static double GetPeriodeFaktor(const CMedarbejderData& m);
    /// Holiday pay of the transition year (September 2019 to August 2020) from the sums of
    /// the period's holiday-earning additions and deductions and the paid holiday days.
    static double GetFeriepenge2019_20(const CMedarbejderData& m, double plus, double minus,
                                       double betalteFerieDage, const CSettings& settings);
    /// The same, with the sums read from the period's stored addition/deduction lines
    /// (none without a database) and the paid holiday days from the extra record. laest,
    /// when given, turns false when the lines could not be read (after the table's
    /// message): the amount is then not the period's.
    double GetFeriepenge2019_20(const CMedarbejderData& m, const CMedarbejdereExtraData& extra,
                                const CSettings& settings, bool* laest = nullptr);
    /// Pay during the period's holiday days for a monthly amount.
    static double GetLoenUnderFerie(const CMedarbejderData& m, double beloeb);
    /// An accrual year and its holiday year: "Optjeningsår 2021. Ferieår 2022/23".
    static std::string FormatOptjeningsaar(int aar);

private:
    void ReadLoensedler(const std::string& condition, const platform::db::Params& params,
                        std::vector<platform::CDateTime>& start,
                        std::vector<platform::CDateTime>& slut, std::vector<int>& dage);

    CLoenDatabase* m_database = nullptr;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
};
