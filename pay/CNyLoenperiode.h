#pragma once

#include "pay/Loenperiode.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CLoenBeregner;
class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereExtraData;
class CMedarbejdereExtraTabel;
class CMedarbejdereTabel;
class CSettings;
class CSkattekortTabel;
class CStoreBededagBeregner;
class CTaellerBeregner;
class CTillaegFradragTabel;

/// Starts a new pay period for a group of employees of one company whose periods have the
/// same dates: a dated period is booked and followed by a new current row, an undated one
/// is dated in place. Each employee is done in one transaction, whole or not at all.
class CNyLoenperiode
{
public:
    struct Resultat
    {
        /// Given the new period.
        std::vector<std::string> startet;
        /// Left alone: their period no longer had the group's dates.
        std::vector<std::string> flyttet;
        /// Not changed because something failed.
        std::vector<std::string> fejlet;
        /// Without a row any more: deleted by another workstation since they were chosen.
        std::vector<std::string> borte;
        /// Started into a new calendar year without a tax card of that year ("cpr  navn").
        std::vector<std::string> udenSkattekort;
        /// The new year of those.
        int skattekortAar = 0;
    };

    CNyLoenperiode(CLoenDatabase* database, const CSettings& settings);
    ~CNyLoenperiode();
    CNyLoenperiode(const CNyLoenperiode&) = delete;
    CNyLoenperiode& operator=(const CNyLoenperiode&) = delete;

    /// Gives every employee the new period; current is the group's present period. False
    /// (nothing written) when the new period does not end after the current one; else
    /// true, after a summary when some employee was left out. viste, when given, holds each
    /// employee's periods as the dialog read them, by CPR number: an employee whose rows
    /// are no longer those very rows, or under whom another workstation changed anything
    /// since (visteperioder::Tjek), is left out as changed.
    bool Start(const std::string& seNr, const std::vector<std::string>& cprNumre,
               const Loenperiode& current, const Loenperiode& ny,
               const VisteAnsatte* viste = nullptr);
    const Resultat& GetResultat() const { return m_resultat; }
    /// The new period must end after the current one; false after the message when not.
    static bool SlutEfterNuvaerende(const Loenperiode& current, const Loenperiode& ny);

private:
    enum class Udfald
    {
        Startet,
        Flyttet,
        /// The employee has no row any more: nothing written.
        Borte,
        Fejlet,
        /// A row it needs could not be read: nothing changed, not tried again.
        IkkeLaest
    };
    Udfald StartEn(const std::string& seNr, const std::string& cprNr, const Loenperiode& current,
                   const Loenperiode& ny, const VistePerioder* vist);
    /// An employee who never had a period; r is the current row.
    bool DaterFoersteGang(const std::string& seNr, const std::string& cprNr,
                          CMedarbejderData r, const Loenperiode& ny);
    /// An employee with a dated period or between periods; r is the current row and
    /// seneste the latest period (ReadLatest).
    bool StartNaeste(const std::string& seNr, const std::string& cprNr, CMedarbejderData r,
                     const CMedarbejderData& seneste, const Loenperiode& ny);
    /// Lines carried into the new period, or the open lines dated; false when one could
    /// not be written.
    bool FlytLinjer(const CMedarbejderData& r, const platform::CDateTime& gammelSlut,
                    bool mellem, const Loenperiode& ny);
    [[nodiscard]] bool Beregn(CMedarbejderData& r, const CMedarbejdereExtraData* extra);
    void VisResultat() const;

    CLoenDatabase* m_database;
    const CSettings& m_settings;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    std::unique_ptr<CMedarbejdereExtraTabel> m_extra;
    std::unique_ptr<CTillaegFradragTabel> m_tfLaes;
    std::unique_ptr<CTillaegFradragTabel> m_tfSkriv;
    std::unique_ptr<CLoenBeregner> m_beregner;
    std::unique_ptr<CTaellerBeregner> m_taeller;
    std::unique_ptr<CSkattekortTabel> m_skattekort;
    std::unique_ptr<CStoreBededagBeregner> m_storeBededag;
    Resultat m_resultat;
    /// The employee in hand enters a year without a tax card for it ("cpr  navn").
    std::string m_udenKort;
    /// The name of the employee in hand, once read.
    std::string m_navn;
    /// The last run's employees not started with the causes, for its summary ("" when none).
    std::string m_rapport;
};
