#pragma once

#include "print/CPdfUdskrift.h"
#include "print/CSelvudKatalog.h"
#include "print/SelvudValg.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CFirmaSettings;
class CLoenDatabase;
class CUdskrift;

/// One output of a user-defined printout: one line per employee of the company whose
/// selected pay-period rows pass the filter, its columns the chosen fields. Printed and
/// previewed through the report writer, saved as a PDF, or exported ";"-separated.
class CSelvudRapport
{
public:
    /// firmaSettings (the company's departments) may be null.
    CSelvudRapport(CLoenDatabase* db, const CFirmaSettings* firmaSettings, SelvudValg valg);

    /// Lays out the whole printout on the writer (the printing protocol's page counter
    /// and page to output). False, with nothing drawn, when no field is chosen.
    bool Udskriv(CUdskrift& writer, int& page, int toOutput);
    /// Saves the printout as an A4 PDF, portrait or landscape. False when no field is
    /// chosen or the file could not be saved.
    bool GemPdf(const std::filesystem::path& path, bool portrait,
                const UdskriftSettings& print, const PdfSettings& pdf);
    /// The ";"-separated export in the Windows code page with CR LF line ends. False when
    /// the rows could not all be read (HarLaesefejl) or the file could not be written.
    bool EksporterCsv(const std::filesystem::path& path);
    /// True when reading the pay rows failed: the output lacks employees.
    bool HarLaesefejl() const { return m_laesefejl; }
    /// The export's text (UTF-8, CR LF).
    std::string BuildCsv();

    /// Employees output by the last run.
    int GetAntalMedarbejdere() const { return m_antal; }

private:
    using Output = std::function<void(const CMedarbejderData& last, const CMedarbejderData& sum)>;

    /// Calls output for every employee that passes the filter, in CPR-number order. The
    /// rows are read and folded on the first call only; later passes over the same
    /// printout (one per printed page) reuse them.
    void Walk(const Output& output);
    /// Reads the statement's rows and folds each employee's rows; an engine failure ends
    /// the reading with the employees folded so far and sets m_laesefejl.
    void ReadEmployees();
    void ReadFirma();
    /// Right edges of the columns from the writer's widths.
    std::vector<int> ColumnEdges(CUdskrift& writer);

    CLoenDatabase* m_db;
    const CFirmaSettings* m_firmaSettings;
    SelvudValg m_valg;
    CSelvudKatalog m_katalog;
    CBeloebFormat m_beloebFormat;
    std::string m_firmaNavn;
    int m_antal = 0;

    struct Medarbejder
    {
        CMedarbejderData last;
        CMedarbejderData sum;
        int rows = 0;
    };
    std::vector<Medarbejder> m_medarbejdere;
    bool m_read = false;
    bool m_laesefejl = false;
};
