#pragma once

#include "data/CBeloebFormat.h"
#include "data/Blik.h"
#include "data/VistUdvalg.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaellevaerkTabel.h"

#include "platform/DateTime.h"
#include "platform/db/Stand.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
class CTaeladmTabel;

/// One counter of the counter page: its definition, whether it runs for the employee,
/// and the period's figure, adjustment, texts and stored value row.
struct TaellerRaekke
{
    CTaellevaerkData def;
    bool koerer = true;
    double periode = 0.0;
    double opned = 0.0;
    std::string kommentar;
    std::string txt;
    /// The value row found for the period (id -1: none stored).
    CTaelData g;
    /// The adjustment, comment and payslip text as read with g: a change the user made is
    /// told from one stored since.
    double laestOpned = 0.0;
    std::string laestKommentar;
    std::string laestTxt;
    /// The employee's stop marks of the counter, as read with it: Start removes these
    /// wherever they are now, with every mark of the counter for the employee.
    VistUdvalg vistStop;
};

/// The rules of the counter page: the company's counters with the period's figures and
/// statuses, new, defined, deleted, started and stopped counters (written at once), and
/// the save of the period's values.
class CTaellevaerkSide
{
public:
    /// The addition/deduction page's sum for a line counter.
    using TaellerSum = std::function<double(const CTaellevaerkData&)>;

    explicit CTaellevaerkSide(CLoenDatabase* database);
    ~CTaellevaerkSide();

    /// Reads the counters of the company and the common ones, ordered by name.
    void FillList(const std::string& seNr);
    void SetTaellerSum(TaellerSum sum) { m_sum = std::move(sum); }
    void Load(const CMedarbejderData& record, bool editable);
    /// The figures of line and formula counters as the period stands (only when editable).
    void ComputePeriodValues();
    /// The status after the period of a row.
    double Status(int row) const;
    /// The status with a manual adjustment typed into a row.
    double SetAdjustment(int row, double opned);

    const std::vector<TaellerRaekke>& GetRows() const { return m_rows; }
    TaellerRaekke& Row(int row) { return m_rows.at(static_cast<std::size_t>(row)); }
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    bool IsEditable() const { return m_editable; }

    /// Adds "Nyt tælleværk" for the company; the row's index, -1 when it is not found back.
    int NewCounter();
    /// Reads a row's definition again after the definition dialog; true when its name
    /// changed (false, the row as it was, when it could not be read).
    bool Reread(int row);
    /// Values stored of the counter (-1, after the cause is told, when they cannot be
    /// counted): what the question before Delete shows.
    int CountValues(int row);
    /// Companies with values of the counter; at least 2, after the cause is told, when
    /// the values could not all be read.
    int CountCompanies(int row);
    /// Deletes the counter with its stop marks and every employee's values in one
    /// transaction, under the page's look; false (after a warning) when that failed, or when
    /// another workstation changed or added any of them after the look (nothing deleted, the
    /// counters read again, the user's typing kept). A definition or value deleted elsewhere
    /// meanwhile is no hindrance.
    [[nodiscard]] bool Delete(int row);
    /// Removes the employee's stop marks of the counter under the page's look; false (told)
    /// when that failed or another workstation changed or added one after the look (the
    /// values are then read again, the user's typing kept).
    bool Start(int row);
    /// Writes the employee's stop mark of the counter from this period, under the page's
    /// look; false (told) when that failed or another workstation wrote, added or deleted one
    /// of the counter's stop marks or values for the employee after the look (the values are
    /// then read again, the user's typing kept).
    bool Stop(int row);
    /// Writes the period's values in one transaction; only when editable. False when a
    /// write failed (told with its cause, nothing written) or another workstation changed
    /// a field the user changed too since the page's look (told with both values, nothing
    /// written): the page then reads the values again with a new look and keeps its user's
    /// typing over them, in every field the user changed, so that Save again stores it over
    /// what the other stored. Once the store is committed (with the period's row, when the
    /// pay view stores both) the page shows the values as stored, with the look read with
    /// them; rolled back, it keeps the typing and its look.
    [[nodiscard]] bool Save();
    /// Called when a store or its refusal gave the page the values it shows now, for the
    /// window to show them.
    void SetVisLaest(std::function<void()> vis) { m_visLaest = std::move(vis); }
    /// Save would write: the user changed a value, or a counted figure moved.
    bool HasChanges();

private:
    enum class Skrivning
    {
        Intet,
        Slet,
        Opdater,
        Tilfoej
    };
    /// What Save does with a row whose stored value row is g.
    Skrivning Decide(const TaellerRaekke& r, const CTaelData& g) const;
    bool IsThisPeriod(const CTaelData& g) const;
    /// Each counter's status and value row of the period read again, with the look they
    /// were read under.
    blik::Vist<std::vector<TaellerRaekke>> Laes();
    /// Shows what Laes read: the rows and their look from now on.
    void Vis(blik::Vist<std::vector<TaellerRaekke>> vist);
    /// Reads the employee's stop marks of the counter as shown.
    void LaesStop(TaellerRaekke& r);
    /// Lays the row's adjustment, comment and payslip text over the value row as stored now
    /// (g): a value the user left takes what is stored; one the user changed keeps the
    /// user's, unless another workstation changed it too (a column of andres) to another
    /// value: refused (false; a line added to modstrider for each such field, naming the
    /// counter and the field with the typed and the stored value).
    bool Flet(TaellerRaekke& r, const CTaelData& g, const std::vector<std::string>& andres,
              std::string& modstrider) const;
    /// After a refused change: reads and shows the values again with a new look, the user's
    /// typing kept in every field the user changed since the last read.
    void BevarIndtastning();
    /// The row's values as read: what the page shows now.
    static void SomLaest(TaellerRaekke& r);
    /// The same stored value row (or both none).
    static bool SammeVaerdi(const CTaelData& a, const CTaelData& b);
    double Carried(const TaellerRaekke& r) const;
    double StatusOf(const TaellerRaekke& r, double periode, double opned) const;
    int Find(const TaellerRaekke& r, CTaelData& g);

    std::unique_ptr<CTaellevaerkTabel> m_defs;
    std::unique_ptr<CTaeladmTabel> m_adm;
    std::unique_ptr<CTaelTabel> m_tael;
    CBeloebFormat m_format;
    TaellerSum m_sum;

    std::vector<TaellerRaekke> m_rows;
    /// Where the count of changes stood when the rows were read (Laes): the page's changes
    /// run under it.
    platform::db::Stand m_blik;
    std::string m_seNr;
    std::string m_cprNr;
    platform::CDateTime m_slut;
    bool m_editable = false;
    std::function<void()> m_visLaest;
};
