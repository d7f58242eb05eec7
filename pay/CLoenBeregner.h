#pragma once

#include "data/MedarbejderServices.h"

#include "platform/DateTime.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CFirmaData;
class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereExtraData;
class CMedarbejdereExtraTabel;
class CSettings;
class CTFCache;
class CTillaegFradragData;
class CTillaegFradragTabel;
class CVirksomhedsdataTabel;

/// The payslip calculation: every amount of one employee's pay period computed into the
/// record from its input values, the period's addition/deduction lines, the employee's
/// current extra row, the company and the program-wide rates. Writes no table.
class CLoenBeregner : public data::services::ILoenBeregning
{
public:
    /// The line table is used when neither a cache nor a line list is given; not owned.
    CLoenBeregner(CTillaegFradragTabel* tfTabel, CLoenDatabase* database,
                  const CSettings& settings);
    ~CLoenBeregner() override;
    CLoenBeregner(const CLoenBeregner&) = delete;
    CLoenBeregner& operator=(const CLoenBeregner&) = delete;

    /// Positions the cache on the employee's addition/deduction lines of the period.
    void SeekCache(CTFCache& cache, const std::string& seNr, const std::string& cprNr,
                   const platform::CDateTime& slutdato) override;
    /// Computes the record in place (ILoenBeregning::Compute). Lines come from the cache
    /// (already positioned on the employee's period) when given, else from the list when
    /// given, else from the table. False when a row it needs could not be read (told; kept
    /// by a run's CKoersel).
    using data::services::ILoenBeregning::Compute;
    /// As above, with the period's extra record given by the caller instead of the
    /// employee's current extra row (a new period whose extra row is not stored yet).
    [[nodiscard]] bool Compute(CMedarbejderData& m, const std::vector<CTillaegFradragData>* linjer,
                               CTFCache* cache, const CMedarbejdereExtraData& extra);

    /// atp_beret and mp_beret from the birth date and the period end; returns the
    /// difference of the two calendar years.
    int SetAgeFlags(CMedarbejderData& m) const override;

    /// The holiday basic deduction for the calculator's current period.
    void ComputeFerieGrundfradrag(CMedarbejderData& m) const;

    static void RoundAmount(double& amount);

    const platform::CDateTime& GetPeriodeStart() const { return m_periodeStart; }
    const platform::CDateTime& GetPeriodeSlut() const { return m_periodeSlut; }
    const platform::CDateTime& GetDispDato() const { return m_dispDato; }

private:
    struct Linjesummer;
    struct Beregning;

    bool DoCompute(CMedarbejderData& m, const std::vector<CTillaegFradragData>* linjer,
                   CTFCache* cache) override;
    bool Compute(CMedarbejderData& m, const std::vector<CTillaegFradragData>* linjer,
                 CTFCache* cache, const CMedarbejdereExtraData* extra);
    void SetPeriode(const CMedarbejderData& m);
    /// The lines the calculation uses; false when they could not all be read.
    [[nodiscard]] bool ReadLinjer(const CMedarbejderData& m,
                                  const std::vector<CTillaegFradragData>* linjer,
                                  CTFCache* cache, std::vector<CTillaegFradragData>& arbejde);
    bool IsSpPeriode() const;
    /// Tells that the record's period is not computed (once for each period).
    void FortaelUberegnet(const CMedarbejderData& m);

    void ComputeAtp(CMedarbejderData& m) const;
    void ComputeFeriepenge(Beregning& b) const;
    void ComputeSh(Beregning& b) const;
    void ComputeFritvalg(Beregning& b) const;
    void ComputePension(Beregning& b) const;
    void ComputeStoreBededag(Beregning& b) const;
    void ComputeSkat(Beregning& b) const;
    void ComputeUdbetaling(Beregning& b) const;
    void ComputeKoersel(CMedarbejderData& m) const;

    /// The tax-free allowance applied to an amount about to be taxed: the part taxed.
    double ApplyFrikort(Beregning& b, double beloeb) const;
    /// AM contribution, SP contribution and tax withheld from a payout; the net amount.
    /// The holiday booking passes its basic deduction, which the taxed amount is reduced by.
    double Withhold(Beregning& b, double beloeb, bool medSp, bool grupperingA,
                    double& ambi, double& sp, double& skat,
                    std::optional<double> fradrag = std::nullopt) const;

    CTillaegFradragTabel* m_tfTabel;
    platform::CDateTime m_periodeStart;
    platform::CDateTime m_periodeSlut;
    platform::CDateTime m_dispDato;
    std::unique_ptr<CMedarbejdereExtraTabel> m_extraTabel;
    std::unique_ptr<CVirksomhedsdataTabel> m_firmaTabel;
    const CSettings& m_settings;
    /// The periods told of by FortaelUberegnet.
    std::set<std::string> m_fortalt;
};
