#pragma once

#include "companies/CFirmaData.h"
#include "data/CMedarbejderData.h"
#include "employees/CTillaegFradragData.h"
#include "employees/CUdvaelgelse.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CFirmaSettings;
class CLoenDatabase;
class CUdskrift;

/// The pension list of a company: the pay rows with pension in a selection of pay runs,
/// the sentence that describes the selection, the printed list with period and year
/// totals, and the export of the rows as a pension company's file.
class CPensionListe
{
public:
    /// The export formats of the view's list, in its order.
    static const std::vector<std::string>& EksportFormater();

    /// The choices an export needs of the user.
    class IDialoger
    {
    public:
        virtual ~IDialoger() = default;
        /// Dialog 157 in its form (0 HTS, 1 Nordea, 2 Industriens Pension, 3
        /// PensionDanmark) on the customer number and agreement code; false for Afbryd.
        virtual bool Eksport(int form, std::string& kundenr, std::string& ovkode) = 0;
        /// The file to write, with the default name; nullopt for Afbryd.
        virtual std::optional<std::filesystem::path> Fil(const std::string& standardNavn) = 0;
    };

    /// firma gives the department names; may be null.
    CPensionListe(CLoenDatabase* database, const std::string& seNr,
                  const CFirmaSettings* firma);

    /// The pay runs the list is made of.
    CUdvaelgelse udvaelgelse;

    /// The sentence that describes the selection.
    std::string PeriodeTekst() const;
    /// The rows of the selection that carry pension, with their lines when wanted
    /// ("Pensionslisten er tom! ..." and false when there are none).
    [[nodiscard]] bool LaesRaekker(std::vector<CMedarbejderData>& rows) const;
    /// The three to-date sums (AMP, Pensionsordning, Anden pension) of each employee's
    /// latest row of the selection's year; nullopt, after an error that names the cause,
    /// when the year's rows could not all be read.
    [[nodiscard]] std::optional<std::array<double, 3>> AarsTotaler() const;

    /// Draws the list of the rows (as LaesRaekker gave them) with the year totals (page -1:
    /// measuring only).
    void Skriv(CUdskrift& u, int& page, int toOutput, const std::vector<CMedarbejderData>& rows,
               const std::array<double, 3>& aar) const;

    /// Runs the export of the view's format index: rows, dialog 157, file; every message
    /// of the run is shown here. True when a file was made.
    bool Eksporter(int index, IDialoger& dialoger, const platform::CDateTime& nu) const;

    /// " (250,00)" for transfers above 0, else "".
    static std::string FormatTransferNote(double beloeb);

private:
    /// The rows without a message; false only when they could not be read.
    [[nodiscard]] bool LaesRaekkerStille(std::vector<CMedarbejderData>& rows) const;

    CLoenDatabase* m_database;
    std::string m_seNr;
    const CFirmaSettings* m_firma;
};
