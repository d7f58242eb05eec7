#pragma once

#include "data/CBeloebFormat.h"

#include <array>
#include <string>
#include <vector>

class CMedarbejderData;

/// The fields of one pension scheme on the pension page.
struct PensionOrdningFelter
{
    std::string selskab;
    /// Report format 0 to 4 ("Intet", PensionDanmark, Danica, Industriens Pension, Nordea).
    int format = 0;
    bool visNavn = false;
    std::string regNr, kontoNr;
    std::string egetBeloeb, egenPct, firmaBeloeb, firmaPct;
};

/// The contents of the pension page: Pensionsordning, Arbejdsmarkedspension and Anden
/// pension, in that order, and whether the employee's share is part of the basis.
struct PensionFelter
{
    std::array<PensionOrdningFelter, 3> ordninger;
    bool ampPlusEgen = false;
};

/// The rules of the pension page: the record's three schemes as page fields and back.
class CPensionRegler
{
public:
    /// The entries of the report-format list, in code order.
    static const std::vector<std::string>& Formater();

    PensionFelter Load(const CMedarbejderData& record);
    /// Stores the fields. A reg. number of more than 4 digits or an account number of more
    /// than 10 is refused with a message and the record keeps its old one; false then.
    bool Save(const PensionFelter& felter, CMedarbejderData& record);
    std::string Reformat(const std::string& text);

private:
    CBeloebFormat m_format;
};
