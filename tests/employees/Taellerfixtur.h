/*
 * Builds the starting point for tests of counters. The rows are written in the order they depend
 * on each other: the value row needs the counter's new id and the end date of the employee's
 * current period.
 */
#pragma once

#include "app/Aendringer.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaellevaerkTabel.h"

#include <gtest/gtest.h>

#include <string>

namespace taellerfixtur
{

/// The company with the employee and one counter, "Kilometer", with an adjustment of 3 in
/// his current period; written through A.
inline void AnsatMedTaeller(aendringer::CToStationer& to, const std::string& se,
                            const std::string& cpr)
{
    // A failed ASSERT leaves just this function; the calling test goes on unless it checks for
    // fatal failures itself.
    aendringer::Firma(to, se, "Smeden");
    aendringer::Ansat(to, se, cpr);
    CTaellevaerkData def;
    def.se_nr = se;
    def.navn = "Kilometer";
    def.plus = true;
    def.udper = true;
    def.udpertxt = "Kilometer";
    const int id = CTaellevaerkTabel(&to.A()).InsertRow(def);
    ASSERT_GT(id, 0);
    CMedarbejderData medarbejder;
    ASSERT_TRUE(CMedarbejdereTabel(&to.A()).ReadCurrent(se, cpr, medarbejder));
    CTaelData vaerdi;
    vaerdi.refid = id;
    vaerdi.se_nr = se;
    vaerdi.cpr_nr = cpr;
    vaerdi.slut = medarbejder.slutdato;
    vaerdi.opned = 3;
    vaerdi.ialt = 3;
    vaerdi.txt = "Kilometer";
    ASSERT_TRUE(CTaelTabel(&to.A()).WriteRow(vaerdi, true));
}

} // namespace taellerfixtur
