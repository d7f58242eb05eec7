#pragma once

#include "holiday/CEFeriekortFil.h"

#include "companies/CFirmaData.h"
#include "data/CTabel.h"
#include "data/Lagring.h"

#include "platform/DateTime.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CLoenDatabase;
class CSettings;

/// What the eFeriekort view hands over when a file is to be made.
struct EFeriekortValg
{
    enum Type
    {
        kMaaned = 0,
        kRest = 1,
        kAars = 2
    };
    int type = kMaaned;
    /// The file name as typed; completed with ".xml" by the run.
    std::string filnavn;
    /// Set by the run once filnavn is the name stored with the company.
    bool filnavnGemt = false;
    /// Index of the holiday-handling code list; -1 when none is chosen.
    int fhIndex = 2;
    bool femDage = true;
    /// 0 disposal/end date by pay form, 1 end date, 2 disposal date.
    int datoGrundlag = 0;
    /// A month (month 1-12 and the year's text) or a date interval.
    bool helMaaned = true;
    int maaned = 1;
    std::string maanedAar;
    /// The interval from date pickers, or as typed when there are none.
    bool datovaelgere = true;
    platform::CDateTime fra, til;
    std::string fraTekst, tilTekst;
    /// Annual cards: the year's text and the included employees (plain CPR numbers).
    std::string aarTekst;
    std::vector<std::string> inkluderede;
};

/// The rules of the eFeriekort view: the holiday-handling codes, the employee list, the
/// file name kept with the company, and making one of the three files with its messages.
class CEFeriekortKoersel
{
public:
    /// The host of the eFeriekort reporting portal that the files are sent to.
    static constexpr const char* kPortal = "www.eferiekort.dk";

    enum class Udfald
    {
        /// The builder ran (the file was made, or it said why not).
        Koert,
        /// A check refused; nothing was made.
        Afvist,
        /// The typed first or last date cannot be read; the view puts the focus there.
        FejlFraDato,
        FejlTilDato
    };

    CEFeriekortKoersel(CLoenDatabase* database, const CSettings& settings, std::string seNr,
                       EFeriekortKilder kilder);

    /// The four codes' list texts, the code passed on ("FH4" when none is chosen) and the
    /// explanation ("" when none is chosen).
    static const std::vector<std::string>& FhTekster();
    static std::string FhKode(int index);
    static std::string FhForklaring(int index);

    /// Employees paid in the year (by end or disposal date), once each with the first name
    /// read, in CPR order: plain CPR number and name.
    std::vector<std::pair<std::string, std::string>> Medarbejdere(int aar);

    /// Reads the company as the screen shows it: its stored file name. The row read is the
    /// one Filnavn stores to.
    std::string GemtFilnavn();
    /// Completes the name with ".xml" unless it has an extension of its own or is empty
    /// (platform::file::WithDefaultExtension), and stores it with the company row that
    /// GemtFilnavn read when it differs from the name read there
    /// (CVirksomhedsdataTabel::GemRettet); navn gets the completed name. Borte when that row
    /// is gone or carries another SE number now, or was never read (told, followed by
    /// derefter); Fejlet when another workstation stored another name since it was read, or
    /// it could not be stored (told).
    [[nodiscard]] Raekkeudfald Filnavn(const std::string& tekst, std::string& navn,
                                       const std::string& derefter = lagring::kVinduetLukkes);

    /// Makes the file of the chosen type, showing every message itself. valg.filnavn gets
    /// the completed name once the MO-code check has passed.
    Udfald DanFil(EFeriekortValg& valg);

private:
    Udfald DanAarskort(const EFeriekortValg& valg, const std::string& fhKode);

    CLoenDatabase* m_database;
    const CSettings& m_settings;
    std::string m_seNr;
    EFeriekortKilder m_kilder;
    /// The company row GemtFilnavn read; no row (id 0) before.
    VistFirma m_vistFirma;
    /// The company row as GemtFilnavn read it, or as Filnavn last found it.
    CFirmaData m_laestFirma;
};
