#pragma once

#include "holiday/CEFeriekortTabel.h"

#include "data/CBeloebFormat.h"
#include "holiday/CFerieVaerktoej.h"

#include <memory>
#include <string>

class CFerieregnskabTabel;
class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereExtraTabel;
class CMedarbejdereTabel;
class CSettings;
class CTillaegFradragTabel;

/// Computes, reads and stores one employee's eFeriekort for one earning year (a calendar
/// year) from the holiday ledger, the year's pay rows and the holiday-allowance pay lines.
class CEFeriekortBeregner
{
public:
    CEFeriekortBeregner(CLoenDatabase* database, const CSettings& settings);
    virtual ~CEFeriekortBeregner();

    void SetKey(const std::string& cprNr, const std::string& seNr, int aar);
    /// The stored card of the key; false when there is none or it could not be read (the
    /// card keeps its amounts), which Laesefejl() then tells apart.
    [[nodiscard]] bool Load(CEFeriekortData& card);
    /// Replaces the sixteen amounts by computed ones; keys and id stay. False when both
    /// holiday-pay percentages are 0: the holiday-entitled pay is then 0 (after a warning).
    bool Compute(CEFeriekortData& card);
    /// True when the last Load could not read the stored card, or the last Compute could
    /// not read all it needs (the scheme, the ledger, the year's pay rows and lines): its
    /// amounts are then short and the card is neither stored nor sent.
    bool Laesefejl() const { return m_laesefejl; }
    bool Save(const CEFeriekortData& card, bool asNew,
              const fletning::Laest<CEFeriekortData>* somLaest = nullptr, bool* aendret = nullptr);

private:
    [[nodiscard]] bool ReadFerieregnskab(CEFeriekortData& card);
    bool ApplyPayRows(CEFeriekortData& card);
    void ApplyFeriegodtgoerelseLinjer(CEFeriekortData& card);

    std::string m_cprNr;
    std::string m_seNr;
    int m_aar = 0;
    bool m_laesefejl = false;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    std::unique_ptr<CMedarbejdereExtraTabel> m_extra;
    std::unique_ptr<CTillaegFradragTabel> m_tillaeg;
    std::unique_ptr<CFerieregnskabTabel> m_regnskab;
    std::unique_ptr<CEFeriekortTabel> m_kort;
    const CSettings& m_settings;
    CBeloebFormat m_format;
    CFerieVaerktoej m_vaerktoej;
};
