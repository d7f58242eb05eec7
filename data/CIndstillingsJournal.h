#pragma once

#include "data/CTabel.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CFirmaSettings;
class CSettings;

/// The pieces of "settings.dat" that a change of the database changes with it, each with
/// its value as the change found it and as it leaves it, kept in the database by the
/// change's own transaction (table "Indstillingsjournal"). The settings file is written from
/// the rows after the commit (CSettingsStore::Save, which every copy's save runs) and a row
/// goes once the file holds it; a row left by a kill or a failed write is taken into the
/// file by the next save, at the latest the next start's. A row's id only grows with the
/// commits, also past rows removed (Skriv), and the file keeps the newest id it holds
/// (CSettings::iJournalPos): each row is taken once, in commit order, and never again over a
/// later change. A row is taken only where the piece still holds the value the row found.
class CIndstillingsJournal : public CTabel
{
public:
    static constexpr const char* kTableName = "Indstillingsjournal";

    /// What a row changes. A value is "" for none, else "=" followed by the piece.
    enum class Stykke
    {
        /// The department nr of the company (its name); none takes its account mappings.
        Afdeling = 1,
        /// The staff group nr of the company (its name).
        Personalegruppe = 2,
        /// The company's whole entry; one holding only its SE number counts as none.
        Firma = 3,
        /// The five rates the DOS import takes: AM-bidrag, the previous mileage rates up to
        /// and above 20,000 km, holiday pay and SH.
        Satser = 4,
        /// A setting naming a company by its SE number: nr 0 the start company, 1 the
        /// income report's company, 2 the Letløn company.
        SeNr = 5
    };

    struct Raekke
    {
        long long id = 0;
        std::string seNr;
        int art = 0;
        int nr = 0;
        std::string foer;
        std::string efter;
    };

    explicit CIndstillingsJournal(CLoenDatabase* database);

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// The rows in the order they were committed; nothing when there is no table yet, and
    /// nullopt when they could not be read.
    std::optional<std::vector<Raekke>> Ventende();
    /// Adds the row inside the caller's transaction under an id past every row's and past
    /// filPos (the newest id the settings file holds), so that a row added after the rows
    /// the file holds were removed is never taken for one of them; raekke.id is set to it.
    /// False when the engine failed.
    [[nodiscard]] bool Skriv(Raekke& raekke, int filPos);
    /// Removes the rows, each by its id and every field, in one transaction: once the
    /// settings file holds them. A row another copy changed or added meanwhile stays. False,
    /// told with its cause, when that failed (the rows are then taken again, harmlessly).
    bool Fjern(const std::vector<Raekke>& raekker);

    /// The piece's value in settings.
    static std::string Vaerdi(const CSettings& settings, const Raekke& stykke);
    /// Gives settings the row's value where it holds the value the row found; true when
    /// settings changed.
    static bool Anvend(CSettings& settings, const Raekke& raekke);
    /// Takes the rows newer than the settings' position (CSettings::iJournalPos) into
    /// settings, in order, each with Anvend; the position moves to the newest row.
    static void TagInd(CSettings& settings, const std::vector<Raekke>& raekker);
    /// At start: the settings an earlier version's DOS import left in "KestrupIndstillinger"
    /// (its company's entry and the five rates, each beside what they replaced) become rows
    /// here, so that the next save takes them as it takes these.
    void OvertagAeldre();

    /// The value of a department or staff group of that name.
    static std::string Navn(const std::string& navn) { return "=" + navn; }
};

/// The settings part of one change of the database, inside its transaction: what
/// settings.dat holds now with the rows not yet in it (another copy's change committed
/// but not yet written), which the change checks against, and the rows it adds. The
/// program's settings in memory take the rows with the commit.
class CIndstillingsAendring
{
public:
    /// memory: the program's settings (nullptr: none to follow); fil: the settings file,
    /// that of the program folder unless given.
    CIndstillingsAendring(CLoenDatabase* database, CSettings* memory,
                          std::filesystem::path fil = {});
    ~CIndstillingsAendring();

    /// The settings as they are now, read the first time in the caller's transaction: the
    /// file (memory when it cannot be read) with the rows not yet in it and those this
    /// change added. nullptr when the rows could not be read.
    const CSettings* Nu();

    /// Records the piece's new value (a department's or staff group's name, or none);
    /// false when the engine failed.
    [[nodiscard]] bool SaetNavn(CIndstillingsJournal::Stykke art, const std::string& seNr,
                                int nr, const std::optional<std::string>& navn);
    /// Records the company's entry (nullptr: none).
    [[nodiscard]] bool SaetFirma(const std::string& seNr, const CFirmaSettings* firma);
    /// Records the five rates of Stykke::Satser, in that order.
    [[nodiscard]] bool SaetSatser(const std::vector<double>& satser);
    /// Records the settings that name the company oldSeNr by its number as naming newSeNr.
    [[nodiscard]] bool FlytSeNr(const std::string& oldSeNr, const std::string& newSeNr);

private:
    [[nodiscard]] bool Saet(CIndstillingsJournal::Stykke art, const std::string& seNr, int nr,
                            std::string efter);

    CLoenDatabase* m_database;
    CSettings* m_memory;
    std::filesystem::path m_fil;
    std::unique_ptr<CSettings> m_nu;
    /// The newest row the file held when Nu read it.
    int m_filPos = 0;
};
