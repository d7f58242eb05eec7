#pragma once

#include "data/CBeloebFormat.h"
#include "companies/CFeriefondListe.h"

#include "platform/DateTime.h"

#include <memory>
#include <string>
#include <vector>

class CFirmaSettings;
class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereExtraTabel;
class CMedarbejdereTabel;
class CSettings;
class CStatistikTabel;
class CTFCache;
class CTillaegFradragData;
class CTillaegFradragTabel;

/// One row of a change list: what changed, or what looks wrong, in an employee's pay since
/// the previous pay run.
struct CAendringsLinje
{
    /// Birth date part of the CPR number and name; on the first row of a block only.
    std::string medarbejder;
    /// Disposition date of the previous pay row; on the first row of a block only.
    platform::CDateTime forrigeDato{0.0};
    std::string felt;
    std::string foer;
    std::string nu;
    std::string status = "Ændret";
    std::string bemaerkning;
};

using CAendringsLinjer = std::vector<CAendringsLinje>;

/// The change-list engine: compares an employee's pay row with the previous pay run, field
/// by field, with warnings and the addition/deduction lines, for one employee or a whole
/// pay run.
class CAendringsliste
{
public:
    CAendringsliste(CLoenDatabase* database, const CSettings& settings);
    virtual ~CAendringsliste();
    CAendringsliste(const CAendringsliste&) = delete;
    CAendringsliste& operator=(const CAendringsliste&) = delete;

    /// The employee's row of the current's disposition date against the previous pay run,
    /// both as stored. Only the key and dispdato of current are used.
    void CompareWithPrevious(const CMedarbejderData& current, CAendringsLinjer& rows);
    /// Every employee of the company with a row in the 35 days up to the disposition date
    /// against that employee's previous pay run; by CPR number or by name.
    void CompareRun(const std::string& seNr, const platform::CDateTime& dispdato,
                    bool sortByCpr, CAendringsLinjer& rows);
    /// Appends one employee's block; at least one row is given. Without a previous row
    /// the newest earlier pay row of the current one is searched for. False when the
    /// current row had no previous one to be compared with.
    bool CompareRecords(CTFCache& cache, CAendringsLinjer& rows,
                        const CMedarbejderData* current, const CMedarbejderData* previous);

    /// "%s  %s" of the CPR number's birth date and the name.
    static std::string Label(const CMedarbejderData& m);

    // The comparisons of one value; each appends at most one row.
    void CompareDate(const platform::CDateTime& foer, const platform::CDateTime& nu,
                     const std::string& felt, CAendringsLinjer& rows);
    void CompareText(const std::string& foer, const std::string& nu, const std::string& felt,
                     CAendringsLinjer& rows);
    void CompareFlag(bool foer, bool nu, const std::string& felt, CAendringsLinjer& rows);
    void CompareCode(int foer, int nu, const std::string& felt, CAendringsLinjer& rows);
    void CompareBeloeb(double foer, double nu, const std::string& felt, CAendringsLinjer& rows);

    /// The tax-card warnings of the current row.
    void CheckSkattekort(const CMedarbejderData* current, CAendringsLinjer& rows);
    /// Added, deleted and changed lines between the previous and the current period.
    void CompareLines(const std::vector<CTillaegFradragData>& nuLinjer,
                      const std::vector<CTillaegFradragData>& foerLinjer,
                      const CMedarbejderData& current, const CMedarbejderData& previous,
                      CAendringsLinjer& rows);
    /// Field, values and remarks of a line's row; the first remark goes into the row.
    void DescribeLine(CAendringsLinje& row, const CMedarbejderData* current,
                      const CMedarbejderData* previous, const CTillaegFradragData* nuLinje,
                      const CTillaegFradragData* foerLinje, std::vector<std::string>& remarks);
    /// The line as text: the total alone, or "total  (antal á sats)".
    static std::string FormatLine(CBeloebFormat& format, const CTillaegFradragData& line);
    static void AddRemarkRows(CAendringsLinjer& rows, const std::vector<std::string>& remarks);

    /// The captions of the compared fields, in order (for the tests of the table).
    static std::vector<std::string> FieldCaptions();

    /// One side of a comparison (pay row and extra row), for the table of fields.
    struct Kilde;

private:
    /// The first and second batch of field comparisons (before and after the tax-card
    /// check).
    void CompareFields(const Kilde& foer, const Kilde& nu, int fra, int til,
                       CAendringsLinjer& rows);
    void CheckGamleSatser(const CMedarbejderData& base, const CMedarbejderData& current,
                          CAendringsLinjer& rows);
    void CheckLoentimer(const CMedarbejderData& current, CAendringsLinjer& rows);
    /// The six statistics attributes in force at each row's start; nothing when the current
    /// row has none.
    void CompareStatistik(const CMedarbejderData& base, const CMedarbejderData& current,
                          CAendringsLinjer& rows);
    std::string KodeTekst(const std::string& felt, int kode) const;
    void FindFirma(const std::string& seNr);

    CLoenDatabase* m_database;
    const CSettings& m_settings;
    const CFirmaSettings* m_firma = nullptr;
    std::unique_ptr<CMedarbejdereTabel> m_raekker;
    std::unique_ptr<CMedarbejdereTabel> m_soeg;
    std::unique_ptr<CMedarbejdereExtraTabel> m_extra;
    std::unique_ptr<CTillaegFradragTabel> m_tfTabel;
    std::unique_ptr<CStatistikTabel> m_statistik;
    CBeloebFormat m_format;
    CFeriefondListe m_feriefonde;
};

/// True when the list is worth showing: not empty and not a lone "Ingen ændringer" row.
bool HasPeriodChanges(const CAendringsLinjer& rows);
