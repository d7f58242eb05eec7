#pragma once

#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"

#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <functional>
#include <string>

/// n current employees of the company seNr in one transaction, CPR numbers 0101000000 on,
/// each with linjer addition lines (kode 1, 2, 3 ...: k at 100 kr.); tilpas gives the
/// benchmark's own values (name, number, pay type) before a row is stored.
inline void AddBenchAnsatte(CLoenDatabase& db, const std::string& seNr, int n, int linjer,
                            const std::function<void(CMedarbejderData&, int)>& tilpas)
{
    CMedarbejdereTabel medarbejdere(&db);
    CTillaegFradragTabel tillaeg(&db);
    platform::db::CTransaction transaction(db.GetDatabase());
    for (int i = 0; i < n; ++i)
    {
        CMedarbejderData m;
        m.se_nr = seNr;
        m.cpr_nr = platform::text::Format("0101%06d", i);
        m.nyeste = true;
        m.navn = "Medarbejder " + std::to_string(i);
        m.medarbnr = std::to_string(i);
        m.fast_lon = 20000 + i;
        if (tilpas)
            tilpas(m, i);
        (void)medarbejdere.Save(m, true);
        for (int k = 1; k <= linjer; ++k)
        {
            CTillaegFradragData l;
            l.kode = k;
            l.se_nr = seNr;
            l.cpr_nr = m.cpr_nr;
            l.text = "Linje " + std::to_string(k);
            l.antal = k;
            l.sats = 100;
            l.total = 100.0 * k;
            (void)tillaeg.WriteRow(l, true);
        }
    }
    transaction.Commit();
}
