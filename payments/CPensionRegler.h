#pragma once

#include "data/CBeloebFormat.h"
#include "data/FeltArt.h"

#include <array>
#include <optional>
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
    /// The kinds of a scheme's four number fields, in the order egetBeloeb, egenPct,
    /// firmaBeloeb, firmaPct.
    static const std::array<CFeltArt, 4>& Arter();
    /// The kinds of the reg. and account numbers.
    static CFeltArt RegNrArt() { return CFeltArt::Cifre(4); }
    static CFeltArt KontoNrArt() { return CFeltArt::Cifre(10); }
    /// The number field felt (index into Arter) rewritten as an amount; nothing when the
    /// text does not fit the field's kind ("15000.50", "1a5000", "abc"): it stays as typed.
    std::optional<std::string> Reformat(std::size_t felt, const std::string& text);

private:
    CBeloebFormat m_format;
};
