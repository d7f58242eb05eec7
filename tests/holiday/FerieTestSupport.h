#pragma once

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"

#include <string>

namespace testsupport
{

/// Creates "Virksomhedsdata" and stores the company.
inline void AddFirma(CLoenDatabase& db, const CFirmaData& firma)
{
    CVirksomhedsdataTabel firmaer(&db);
    firmaer.CreateTable();
    EXPECT_EQ(firmaer.Write(firma, true), 1);
}

/// A company of that SE number and name.
inline CFirmaData MakeFirma(const std::string& seNr, const std::string& navn)
{
    CFirmaData firma;
    firma.se_nr = seNr;
    firma.navn = navn;
    return firma;
}

} // namespace testsupport
