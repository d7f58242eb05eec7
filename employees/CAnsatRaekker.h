#pragma once

#include "employees/CAnsatListe.h"

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

/// One column of the employee list: its heading, its width (independent pixels) and the
/// text it shows of a row.
struct AnsatKolonne
{
    const char* overskrift;
    int bredde;
    std::string (*tekst)(const AnsatRaekke& raekke);
};

/// The rows of the employee list in list order, found by CPR number. The list control
/// asks for the texts it shows; the rows and their selection keys live here.
class CAnsatRaekker
{
public:
    /// The chosen employees once the list has been read again: a command on several goes
    /// on with those still there and names the others as gone.
    struct Deling
    {
        /// CPR numbers still on the list, in the order chosen.
        std::vector<std::string> tilbage;
        /// The others, as the list showed them ("<CPR-nr>  <navn>").
        std::vector<std::string> borte;
    };
    /// Splits the chosen CPR numbers, as foer showed them, by the rows read again (nu).
    static Deling Del(const std::vector<std::string>& valgte, const CAnsatRaekker& foer,
                      const CAnsatRaekker& nu);
    /// "<CPR-nr>  <navn>" of a row, as a message names it; "" outside the rows.
    std::string Navngivet(long row) const;

    /// "CPR-nr" (formatted), "Medarb.nr" and "Navn".
    static const std::array<AnsatKolonne, 3>& Kolonner();

    void Set(std::vector<AnsatRaekke> rows);
    std::size_t Count() const { return m_rows.size(); }
    /// Row in list order; valid while row < Count().
    const AnsatRaekke& Row(std::size_t row) const { return m_rows[row]; }
    /// The text of a column of a row; "" outside the rows or columns.
    std::string Tekst(long row, long kolonne) const;
    /// The first row of the stored CPR number, or -1.
    long Find(const std::string& cprNr) const;
    /// Adds a row at the end and returns its index.
    long Append(AnsatRaekke row);
    void Remove(std::size_t row);
    /// Gives every row of the CPR number the name; the rows changed.
    std::vector<long> SetNavn(const std::string& cprNr, const std::string& navn);
    /// Gives every row of the CPR number the employee number; the rows changed.
    std::vector<long> SetMedarbNr(const std::string& cprNr, const std::string& medarbNr);

private:
    void BuildIndex();

    std::vector<AnsatRaekke> m_rows;
    /// The first row of each CPR number.
    std::unordered_map<std::string, long> m_index;
};
