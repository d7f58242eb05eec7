/*
 * Holds the table objects and calculators of an import run together, so that they share one
 * database and one lifetime.
 */
#pragma once

#include "payentry/CImportKoersel.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CLoenBeregner.h"
#include "pay/CTaellerBeregner.h"
#include "payentry/CGemImportTabel.h"

/// The table objects and calculators of one import run, on the program's database.
struct CImportKoersel::Tabeller
{
    Tabeller(CLoenDatabase* db, const CSettings& settings)
        : medarbejdere(db), extra(db), tf(db), stock(db), firmaer(db), register_(db),
          beregner(&tf, db, settings), taeller(&tf, db)
    {
    }

    CMedarbejdereTabel medarbejdere;
    CMedarbejdereExtraTabel extra;
    // Must stay above beregner and taeller, which are given its address: members are built in the
    // order they are declared and destroyed in reverse.
    CTillaegFradragTabel tf;
    CTfStockTabel stock;
    CVirksomhedsdataTabel firmaer;
    CGemImportTabel register_;
    CLoenBeregner beregner;
    CTaellerBeregner taeller;
};

