#pragma once

// Two workstations on one employee's periods (tests/app/Aendringer.h): the company, the
// employee and the periods both find, and the pay view's commands on the periods it shows.

#include "app/Aendringer.h"

#include "employees/SkattekortTestSupport.h"
#include "pay/CLoenVisning.h"
#include "pay/CNyLoenperiode.h"
#include "pay/CPeriodeDatoer.h"
#include "pay/CPeriodeFjern.h"
#include "pay/CPeriodeKontrol.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace toperioder
{

inline const std::string kSe = "11111111";
inline const std::string kCpr = "0101801235";
inline const Loenperiode kJan{platform::CDateTime(2026, 1, 1), platform::CDateTime(2026, 1, 31),
                              platform::CDateTime(2026, 1, 31)};
inline const Loenperiode kFeb{platform::CDateTime(2026, 2, 1), platform::CDateTime(2026, 2, 28),
                              platform::CDateTime(2026, 2, 28)};

/// The company, the employee in January with a tax card.
inline void Januar(aendringer::CToStationer& to)
{
    aendringer::Firma(to, kSe, "Smeden");
    aendringer::Ansat(to, kSe, kCpr);
    testsupport::GemSkattekort(&to.A(), kSe, kCpr, kJan.start);
}

/// January closed: the employee between periods.
inline void JanuarLukket(aendringer::CToStationer& to)
{
    Januar(to);
    ASSERT_EQ(CPeriodeKontrol(&to.A(), to.Indstillinger()).ClosePeriod(kCpr, kSe, kJan),
              CPeriodeKontrol::Lukning::Lukket);
}

/// January closed and February started: the pay view shows two periods.
inline void JanuarOgFebruar(aendringer::CToStationer& to)
{
    JanuarLukket(to);
    ASSERT_TRUE(CNyLoenperiode(&to.A(), to.Indstillinger()).Start(kSe, {kCpr}, kJan, kFeb));
}

/// The periods as the pay view of a workstation lists them.
inline VistePerioder Viste(aendringer::CToStationer& to, CLoenDatabase& db)
{
    VistePerioder vist;
    EXPECT_TRUE(CLoenVisning(&db, to.Indstillinger()).Perioder(kSe, kCpr, &vist));
    return vist;
}

/// A's "Fjern ny lønperiode" (or "Genåben periode") on the periods its pay view shows now;
/// true when the period went.
inline std::function<bool()> FjernNyeste(aendringer::CToStationer& to)
{
    const VistePerioder vist = Viste(to, to.A());
    return [&to, vist] {
        std::string navn;
        return CPeriodeFjern(&to.A()).DropNewestPeriod(kSe, kCpr, vist, navn)
               == CPeriodeFjern::Udfald::Fjernet;
    };
}

/// A's "Fjern ny lønperiode" of the only period, on the period its pay view shows now.
inline std::function<bool()> ToemEneste(aendringer::CToStationer& to)
{
    const VistePerioder vist = Viste(to, to.A());
    return [&to, vist] {
        return CPeriodeFjern(&to.A()).EmptyOnlyPeriod(kSe, kCpr, vist)
               == CPeriodeFjern::Udfald::Fjernet;
    };
}

/// A's "Ret periode" on the period its pay view shows now: January's end and disposition
/// moved to the 30th; true when the period moved.
inline std::function<bool()> RetTilDen30(aendringer::CToStationer& to)
{
    const VistePerioder vist = Viste(to, to.A());
    return [&to, vist] {
        const Loenperiode ny{kJan.start, platform::CDateTime(2026, 1, 30),
                             platform::CDateTime(2026, 1, 30)};
        return CPeriodeDatoer(&to.A(), to.Indstillinger()).Change(kSe, kCpr, vist, ny)
               == CPeriodeDatoer::Udfald::Flyttet;
    };
}

/// A's "Afslut lønperiode" of the pay view on the period it shows now; true when it closed.
inline std::function<bool()> AfslutVist(aendringer::CToStationer& to)
{
    const VistePerioder vist = Viste(to, to.A());
    return [&to, vist] {
        return CPeriodeKontrol(&to.A(), to.Indstillinger())
                   .ClosePeriod(kCpr, kSe, vist.aktuel, &vist)
               == CPeriodeKontrol::Lukning::Lukket;
    };
}

} // namespace toperioder
