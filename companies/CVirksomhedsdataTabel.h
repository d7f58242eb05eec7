#pragma once

#include "companies/CFirmaData.h"
#include "data/CTabel.h"
#include "data/Fletning.h"
#include "data/Lagring.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// What a screen's store of its user's changes to the company row came to.
enum class FirmaGemning
{
    /// The changes are stored (or there was nothing to store).
    Gemt,
    /// A field or group the user changed was changed by another workstation too: nothing
    /// stored, told.
    Afvist,
    /// The company row is gone, or is no longer the company shown: nothing stored, told.
    Borte,
    /// Not stored; told with the cause.
    Fejlet
};

/// What a screen's store of its user's changes to the company row tells.
struct FirmaGemTekster
{
    /// A write that failed, before its cause ("Teksten kunne ikke gemmes i databasen.").
    std::string fejl;
    /// What follows lagring::kFirmaVaek when the company is gone ("Filen er ikke dannet.").
    std::string vaek;
    /// What follows a refusal, after the fields both changed with both values; "" for
    /// nothing.
    std::string derefter;
};

/// The table "Virksomhedsdata": one row per company, keyed by its SE number.
class CVirksomhedsdataTabel : public CTabel
{
public:
    /// What a store on a company deleted by another workstation is told.
    static constexpr const char* kVaek = lagring::kFirmaVaek;
    /// What a new SE number that another company has is told as.
    static constexpr const char* kSeBrugt =
        "SE-nummeret bliver allerede brugt af en anden virksomhed i lønsystemet.";

    /// The declared size of a text column ("navn" 50); 0 for other columns.
    static long GetTekstLaengde(std::string_view kolonne);

    /// Upgrades an older table with the columns later versions added. When that adds
    /// `underskrift`, every company gets the signature text older versions kept in the
    /// settings (gammelUnderskrift) when it is not empty.
    explicit CVirksomhedsdataTabel(CLoenDatabase* database,
                                   const std::string& gammelUnderskrift = {});
    ~CVirksomhedsdataTabel() override;

    /// Creates the table with its columns and the unique index that keeps one company per
    /// SE number outside the placeholder number.
    int CreateTable() override;
    /// Gives an existing table that index, at start-up. A table that already holds two
    /// companies under one number is left as it is (no row is chosen to go); the index is
    /// tried again at the next start.
    void AddUniqueSeNrIndex();
    std::string GetTableName() const override;

    /// Reads the company of that number; false when there is none or on failure. vist, when
    /// given, gets the row's identity, for a later GemAendring.
    [[nodiscard]] bool ReadBySeNr(const std::string& seNr, CFirmaData* firma,
                                  VistFirma* vist = nullptr);
    /// Reads the company of that number and, under the placeholder number that several new
    /// companies share, of that name (any of them when navn is empty); false when there is
    /// none or on failure (told), failed then saying which. vist, when given, gets the
    /// row's identity, for a later GemAendring.
    [[nodiscard]] bool ReadFirma(const std::string& seNr, const std::string& navn,
                                 CFirmaData* firma, bool* failed = nullptr,
                                 VistFirma* vist = nullptr);
    /// Reads the row a screen read (vist) by its id, while it is still the company shown;
    /// false when it is gone or carries another number (or another name under the
    /// placeholder number) now, or on failure (told), failed then saying which.
    [[nodiscard]] bool ReadVist(const VistFirma& vist, CFirmaData* firma, bool* failed = nullptr);
    /// Whether a company has the number: Ok when one has, IngenRaekke when none has, else
    /// it could not be told (a failure told only when warn is set).
    [[nodiscard]] Laeseudfald SeNrBrugt(const std::string& seNr, bool warn);
    /// Adds the company as a new row, or writes it over its row (found by SE number,
    /// and by name too for the placeholder number that several companies share).
    /// Failures end the write silently; 1 when written, 0 otherwise.
    [[nodiscard]] int Write(const CFirmaData& firma, bool addNew);
    /// A screen's own change of the company row it read (vist), in one transaction: the row
    /// is read again by its id, aendr changes it (true when it changed anything) and only the
    /// columns it changed are written. Gjort when written or when nothing changed; Borte when
    /// the row is gone or no longer the company shown (deleted, or given another SE number,
    /// by another workstation; nothing written, nothing told); Fejlet when it could not be
    /// written (told: fejl, with the cause) or read (told by the table). firma, when given,
    /// gets the row as it now stands.
    [[nodiscard]] Raekkeudfald GemAendring(const VistFirma& vist,
                                           const std::function<bool(CFirmaData&)>& aendr,
                                           const std::string& fejl,
                                           CFirmaData* firma = nullptr);
    /// A screen's store of the fields its user changed in the company row it read (vist, and
    /// laest the row as read), run under the screen's look vist.stand: ret sets the user's
    /// values on a copy of laest, and the one merge (fletning::Flet) lays them over the row as
    /// it now stands, in one transaction (GemAendring). A field or group the user changed
    /// that another workstation changed too after the look is refused (Afvist); a company
    /// gone or renumbered meanwhile is Borte; each told here, with tekster. laest becomes the
    /// row as it now stands and vist.stand the look it was read under (Gemt and Afvist), so
    /// that a store after a refusal is the user's own choice over what was told.
    [[nodiscard]] FirmaGemning GemRettet(VistFirma& vist, CFirmaData& laest,
                                         const std::function<void(CFirmaData&)>& ret,
                                         const FirmaGemTekster& tekster);
    /// A store's outcome for a screen that tells nothing itself: Gjort when stored, Borte
    /// when the company is gone (told), Fejlet otherwise (told).
    static Raekkeudfald Raekke(FirmaGemning gemning);
    /// What FletFelter lays over the row: the row to write, or the groups both changed.
    struct Flettet
    {
        CFirmaData raekke;
        /// Each group both the user and another workstation changed, to other values, by the
        /// label the company dialog shows, with the user's and the stored values; none when
        /// raekke can be written.
        std::vector<fletning::Modstrid> modstrider;
    };
    /// The row a screen that shows the company writes over the row as it now stands (nu):
    /// in each group the user changed (rettet differs from vist, the screen as it was filled
    /// from laest) the user's values; in every other group the values stored since the
    /// screen read it (nu differs from laest), else the screen's. A group is another
    /// workstation's only when a column of it is among andres (the columns
    /// platform::db::AndreFelter gives for the row since the screen's look): one this
    /// workstation's own stores changed takes the user's value. Every group both changed is
    /// named.
    static Flettet FletFelter(const CFirmaData& laest, const CFirmaData& vist,
                              const CFirmaData& rettet, const CFirmaData& nu,
                              const std::vector<std::string>& andres);
    /// Every column in its group: the bank account (name, address, reg.nr., account), the
    /// company's address, the HTS customer number and transfer code, the holiday scheme;
    /// each other column alone.
    static const std::vector<fletning::Gruppe<CFirmaData>>& Grupper();
    bool Exists(const std::string& seNr);
    /// Copies the current row into the record, with the defaults of rows written by
    /// older versions.
    void ReadRecord(CFirmaData& firma, CTabelRecordset& rs);
    /// Sets every column of the row being edited or added.
    void WriteRecord(const CFirmaData& firma, CTabelRecordset& rs);
    /// "12 34 56 78   Navn" for window titles and lists; "" when there is no such company.
    std::string GetVisningsnavn(const std::string& seNr);
    /// Number of companies not archived; 0 on failure.
    int CountActive();

private:
    /// Adds missing columns; true when `underskrift` was missing.
    bool Upgrade();
    static void CreateSeNrIndex(CTabelDefinition& definition);
};
