#pragma once

#include "employees/CSkattekortTabel.h"

#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport
{

/// Stores a main tax card of 37 % for the employee, valid from the date; makes the table
/// when the database has none yet.
inline void GemSkattekort(CLoenDatabase* db, const std::string& seNr, const std::string& cprNr,
                          const platform::CDateTime& fra)
{
    CSkattekortTabel tabel(db);
    if (!tabel.TableExists())
    {
        ASSERT_EQ(tabel.CreateTable(), 1);
    }
    CSkattekortData card;
    card.se_nr = seNr;
    card.cpr_nr = cprNr;
    card.dato = fra;
    card.type = 2;
    card.traekpct = 37;
    ASSERT_TRUE(tabel.WriteCard(card, true));
}

} // namespace testsupport
