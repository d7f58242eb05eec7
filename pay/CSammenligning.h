#pragma once

#include "pay/CAendringsliste.h"
#include "print/Ombrydning.h"

#include <array>
#include <string>
#include <vector>

class CLoenDatabase;
class CUdskrift;

/// The pay-run check: a pay run of the company against each employee's previous pay run,
/// as the seven columns of its list, and its printout.
namespace sammenligning
{

/// "Medarbejder", "Periode 1", "Status", "Felt / tillæg / fradrag", "Før", "Nu",
/// "Advarsel / information".
using Raekke = std::array<std::string, 7>;
extern const std::array<const char*, 7> kOverskrifter;

/// The rows of the change list as list columns; the first row of a block shows the
/// previous run's date, or "Ingen for nylig".
std::vector<Raekke> Raekker(const CAendringsLinjer& linjer);

/// The rows as a list with columns of the given widths shows them: a text wider than its
/// column wraps onto the rows below, and a row is as tall as its tallest column.
std::vector<Raekke> Ombrudt(const std::vector<Raekke>& raekker,
                            const std::array<int, 7>& bredder, const ombrydning::Maal& bredde);

/// The company's newest disposition date; 0 when it has none.
platform::CDateTime NyesteDispdato(CLoenDatabase* database, const std::string& seNr);

/// "Sammenlign med sidste periode - " and the company's display text.
std::string Titel(CLoenDatabase* database, const std::string& seNr);

/// The printout: title, company, date, then the rows in the list's columns. Nothing when
/// the company cannot be read.
void Udskriv(CUdskrift& u, CLoenDatabase* database, const std::string& seNr,
             const platform::CDateTime& dispdato, const std::vector<Raekke>& raekker,
             int& page, int toOutput);

} // namespace sammenligning
