#pragma once

#include "data/CTabel.h"

#include <array>
#include <functional>
#include <string>

class CFirmaSettings;
class CSettings;

/// What the DOS import changed in the settings with one company's commit, kept in the
/// database by that commit: the company's new settings entry (departments, account
/// mappings) and, with the first company, the folder's rates, each beside what the settings
/// held before. A run stopped between that commit and the settings file's write (a kill, a
/// power cut) leaves them here, and the next start takes them into the settings file.
struct KestrupIndstilling
{
    std::string seNr;
    /// The entry's bytes as the settings file keeps them; before: the entry the settings
    /// held before the import, "" when they held none.
    std::string firma;
    std::string firmaFoer;
    /// The five rates the import took (AM-bidrag, the previous mileage rates, holiday pay
    /// and SH), "" when the row carries none; before: the settings' five before.
    std::string satser;
    std::string satserFoer;
};

/// Table class of "KestrupIndstillinger", the DOS import's settings not yet known to be in
/// the settings file.
class CKestrupIndstillingerTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "KestrupIndstillinger";

    explicit CKestrupIndstillingerTabel(CLoenDatabase* database);

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// The five rates the import takes: AM-bidrag, the previous mileage rates up to and
    /// above 20,000 km, holiday pay and SH.
    using Satser = std::array<double, 5>;
    static Satser SatserAf(const CSettings& settings);

    /// The bytes of an entry, and of the five rates, as a row keeps them.
    static std::string Bytes(const CFirmaSettings& firma);
    static std::string SatsBytes(const Satser& satser);

    /// Adds the row inside the caller's (the company's import) transaction; false when the
    /// engine failed.
    [[nodiscard]] bool Skriv(const KestrupIndstilling& raekke);

    /// At start: takes each row whose settings are still as they were before the import
    /// (the settings file was not written after the company's commit) into settings, saves
    /// them with gem, and removes the rows it read, by id and content, once the file holds
    /// them; a row another copy's import added meanwhile stays. A row whose settings
    /// changed since (the import's own save, or the user's later change) is only removed;
    /// an entry that holds only its SE number counts as none. True when settings were
    /// changed.
    bool Fuldfoer(CSettings& settings, const std::function<bool()>& gem);
};
