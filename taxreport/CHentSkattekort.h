#pragma once

#include "taxreport/CLetloenData.h"

#include "platform/DateTime.h"
#include "platform/db/Aendringslog.h"

#include <optional>

#include <string>
#include <vector>

class CLoenDatabase;

/// The rules of the tax-card request dialog: which current employees of one company get a
/// request of which kind, and from which date the card is to be used.
class CHentSkattekort
{
public:
    struct Medarbejder
    {
        std::string cpr;
        std::string medarbnr;
        std::string navn;
    };

    /// The texts of the kinds -1 to 3: "", "Hovedkort / ukendt", "Bikort", ...
    static std::string KindTekst(int kind);

    /// Reads the company's current employees and the report's stored requests.
    CHentSkattekort(CLoenDatabase* database, int refid, std::string seNr, bool redigerbar);

    bool IsRedigerbar() const { return m_redigerbar; }
    int GetAntal() const { return static_cast<int>(m_medarbejdere.size()); }
    /// Entry number of list row i in the shown order.
    int Entry(int row) const { return m_orden[row]; }
    /// The six column texts of list row i.
    std::vector<std::string> Kolonner(int row) const;
    /// Sorts by column 0 (CPR), 1 (employee number) or 2 (name); other columns keep the order.
    void Sorter(int kolonne);
    /// Rows whose current card text is empty.
    std::vector<int> RaekkerUdenKort() const;

    /// The kind all selected rows share, or -2 when they differ or none is selected.
    int FaellesKind(const std::vector<int>& rows) const;
    /// The use-from date all selected rows share; a zero date when they differ.
    platform::CDateTime FaellesDato(const std::vector<int>& rows) const;
    /// True when the date may be edited for the selection.
    bool DatoAktiv(const std::vector<int>& rows) const;
    void SetKind(const std::vector<int>& rows, int kind, bool checked);
    void SetDato(const std::vector<int>& rows, const platform::CDateTime& dato);

    /// Rows of requests that still need a use-from date.
    std::vector<int> ManglerDato() const;
    /// Checks and writes the requests the user changed. False, after a message, when a date
    /// is missing, the report was deleted elsewhere, another workstation changed, added or
    /// deleted one of those requests after the dialog read them, or the register could not
    /// be written (told with the cause); the dialog then stays open.
    bool Ok();

    const CLetloenCPRdataData& Anmodning(int row) const { return m_anmodninger[m_orden[row]]; }

private:
    CLoenDatabase* m_database;
    bool m_redigerbar;
    std::vector<Medarbejder> m_medarbejdere;
    int m_refid;
    std::vector<CLetloenCPRdataData> m_anmodninger;
    /// The requests as read: only those the user changed since are written.
    std::vector<CLetloenCPRdataData> m_laest;
    /// The row ids of each employee's stored request as read with m_laest (none when
    /// unreadable): what a store depends on as the dialog listed it.
    std::vector<std::optional<std::vector<long long>>> m_viste;
    /// The look the report's requests were read under: what the dialog's store runs under.
    platform::db::Stand m_blik;
    std::vector<std::string> m_nuvaerende;
    std::vector<int> m_orden;
};
