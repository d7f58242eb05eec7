#pragma once

#include "data/CTabel.h"

#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;
class CUdskrift;

/// One row of the company list.
struct FirmaRaekke
{
    std::string seNr;
    std::string navn;
    /// Current employees that have not stopped.
    int medarbejdere = 0;
};

/// The company list's work on the database: the active companies with their employee
/// counts, a new company, deletion, archiving and the printout.
class CFirmaListe
{
public:
    explicit CFirmaListe(CLoenDatabase* db);

    /// Sort columns: 0 SE number, 1 name, 2 employee count.
    std::vector<FirmaRaekke> Hent(int sortKolonne);
    /// After Hent: whether a company with a real number and a placeholder company exist.
    bool HasRealCompany() const { return m_real; }
    bool HasPlaceholderCompany() const { return m_placeholder; }

    /// Current, not stopped employees of a company; 0 when they cannot be counted.
    int CountEmployees(const std::string& seNr);
    /// Creates "Nyt firma %d" under the placeholder number; nothing when the names
    /// cannot be read or the row cannot be written (the user is told).
    std::optional<FirmaRaekke> NytFirma();
    /// Deletes the company everywhere, with its settings entry; false (nothing deleted)
    /// on failure.
    bool Slet(const std::string& seNr, const std::string& navn, CSettings* settings);
    /// Archives the company; Borte when it is no longer among the active ones (archived or
    /// deleted by another workstation).
    [[nodiscard]] Raekkeudfald Arkiver(const std::string& seNr, const std::string& navn);

    /// "%d virksomheder. %d medarbejdere ialt (ekskl. ophørte)".
    static std::string StatusTekst(const std::vector<FirmaRaekke>& raekker);
    /// Draws the printout of the rows as shown (SE numbers in display form); the page
    /// counter holds the page count afterwards.
    static void Udskriv(CUdskrift& udskrift, const std::vector<FirmaRaekke>& raekker, int& page,
                        int toOutput);

private:
    CLoenDatabase* m_db;
    bool m_real = false;
    bool m_placeholder = false;
};
