#pragma once

#include "companies/CFirmaTabeller.h"
#include "data/CTabel.h"
#include "platform/db/VisteRaekker.h"

#include <functional>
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
    /// The company's row as the list read it: what a command on the row checks it acts on.
    platform::db::VistRaekke vist = {};
    /// Every employee of the company as the list read it (stopped ones too), in CPR order:
    /// what Slet checks it deletes with the company. Nothing when they could not be read.
    std::optional<std::vector<FirmaAnsat>> ansatte = std::vector<FirmaAnsat>{};
};

/// What a command on a company the list showed did.
enum class FirmaUdfald
{
    Gjort,
    /// The company is gone, or another workstation changed it since the list read it:
    /// nothing was changed, and that has been told.
    IkkeSomVist,
    /// Nothing was changed; the cause has been told.
    Fejlet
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
    /// The company of a row id as it is now, with its employees; nothing when it is gone or
    /// cannot be read.
    std::optional<FirmaRaekke> LaesIgen(long long id);
    /// Creates "Nyt firma %d" under the placeholder number; nothing when the names
    /// cannot be read or the row cannot be written (the user is told).
    std::optional<FirmaRaekke> NytFirma();
    /// Deletes the company the row shows everywhere, with its settings entry, under the
    /// list's look: only while its row is still there and its employees are those the list
    /// read with it (checked in the write transaction); the row or anything under the
    /// company written elsewhere after the look is refused at the commit. Each is told.
    [[nodiscard]] FirmaUdfald Slet(const FirmaRaekke& firma, CSettings* settings);
    /// Archives the company the row shows: only its archived flag is written, by its row id
    /// while it is still active, so another workstation's store of its other fields since
    /// is kept; gone, archived meanwhile or the flag moved there and back elsewhere after the
    /// list's look is told, nothing changed.
    [[nodiscard]] FirmaUdfald Arkiver(const FirmaRaekke& firma);

    /// "%d virksomheder. %d medarbejdere ialt (ekskl. ophørte)".
    static std::string StatusTekst(const std::vector<FirmaRaekke>& raekker);
    /// Draws the printout of the rows as shown (SE numbers in display form); the page
    /// counter holds the page count afterwards.
    static void Udskriv(CUdskrift& udskrift, const std::vector<FirmaRaekke>& raekker, int& page,
                        int toOutput);

private:
    /// Runs the change on the company in one write transaction: aendring returns true to
    /// commit; refusing for a cause it found (the row gone or not as shown), it sets afvist
    /// to the text that tells it, shown once the transaction is over. A failure is told as
    /// "kunne ikke <goeres>"; a refusal at the commit for the company's own row, when
    /// gjortVedAfvisning is given, as the company changed since the list read it ("Den er
    /// ikke <gjortVedAfvisning>").
    FirmaUdfald PaaVist(const FirmaRaekke& firma, const char* goeres,
                        const std::function<bool(std::string& afvist)>& aendring,
                        const char* gjortVedAfvisning = nullptr);

    CLoenDatabase* m_db;
    bool m_real = false;
    bool m_placeholder = false;
};
