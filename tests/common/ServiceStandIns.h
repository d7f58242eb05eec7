#pragma once

#include "data/MedarbejderServices.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport
{

/// Keeps the services installed when it is made and puts them back when it ends, so that
/// a service one test installs never calculates the rows of the next.
class CSavedServices
{
public:
    CSavedServices()
        : m_loenBeregning(Current(&data::services::SetLoenBeregningFactory)),
          m_skattekortOpslag(Current(&data::services::SetSkattekortOpslagFactory)),
          m_ferieAarRegler(Current(&data::services::SetFerieAarReglerFactory))
    {
    }
    ~CSavedServices()
    {
        data::services::SetLoenBeregningFactory(m_loenBeregning);
        data::services::SetSkattekortOpslagFactory(m_skattekortOpslag);
        data::services::SetFerieAarReglerFactory(m_ferieAarRegler);
    }
    CSavedServices(const CSavedServices&) = delete;
    CSavedServices& operator=(const CSavedServices&) = delete;

private:
    template <class F>
    static F Current(F (*set)(F))
    {
        F current = set({});
        set(current);
        return current;
    }

    data::services::LoenBeregningFactory m_loenBeregning;
    data::services::SkattekortOpslagFactory m_skattekortOpslag;
    data::services::FerieAarReglerFactory m_ferieAarRegler;
};

/// No calculation, stored pay: while it lives, the employee tables' pay calculation computes
/// nothing, so that a row reads with the pay it was stored with, and the tax-card lookup
/// finds no card. For fixtures that store pay rows by hand and read them back as stored.
/// The holiday-year rules are left as they are. The services before it come back at its end.
class CNoCalculationStoredPay
{
public:
    CNoCalculationStoredPay()
    {
        data::services::SetLoenBeregningFactory(
            [](CLoenDatabase&) { return std::make_unique<CIngenBeregning>(); });
        data::services::SetSkattekortOpslagFactory(
            [](CLoenDatabase&) { return std::make_unique<CIntetSkattekort>(); });
    }

private:
    class CIngenBeregning : public data::services::ILoenBeregning
    {
    public:
        void SeekCache(CTFCache&, const std::string&, const std::string&,
                       const platform::CDateTime&) override
        {
        }
        int SetAgeFlags(CMedarbejderData&) const override { return 0; }
        bool DoCompute(CMedarbejderData&, const std::vector<CTillaegFradragData>*,
                       CTFCache*) override
        {
            return true;
        }
    };
    class CIntetSkattekort : public data::services::ISkattekortOpslag
    {
    public:
        bool FindValidCard(const std::string&, const std::string&, const platform::CDateTime&,
                           data::services::SkattekortVaerdier&) override
        {
            return false;
        }
    };

    CSavedServices m_saved;
};

} // namespace testsupport
