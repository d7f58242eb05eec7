#include "pay/LoenBeregningService.h"

#include "data/MedarbejderServices.h"
#include "employees/CTFCache.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CLoenBeregner.h"

#include <memory>

namespace pay
{

namespace
{
/// The calculation with its own line table, as the employee tables use it.
class CLoenBeregning : public data::services::ILoenBeregning
{
public:
    CLoenBeregning(CLoenDatabase& database, const CSettings& settings)
        : m_tfTabel(&database), m_beregner(&m_tfTabel, &database, settings)
    {
    }

    void SeekCache(CTFCache& cache, const std::string& seNr, const std::string& cprNr,
                   const platform::CDateTime& slutdato) override
    {
        cache.Seek(seNr, cprNr, slutdato);
    }

    void SetAgeFlags(CMedarbejderData& record) override { m_beregner.SetAgeFlags(record); }

    void Compute(CMedarbejderData& record, CTFCache* cache) override
    {
        m_beregner.Compute(record, nullptr, cache);
    }

private:
    CTillaegFradragTabel m_tfTabel;
    CLoenBeregner m_beregner;
};
} // namespace

void InstallLoenBeregning(const CSettings& settings)
{
    data::services::SetLoenBeregningFactory([&settings](CLoenDatabase& database) {
        return std::make_unique<CLoenBeregning>(database, settings);
    });
}

} // namespace pay
