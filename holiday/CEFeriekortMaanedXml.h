#pragma once

#include "holiday/CEFeriekortFil.h"

#include "companies/CFirmaData.h"

#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;

/// Writes the monthly eFeriekort report: one line of XML in UTF-8 with a byte-order mark,
/// every element with a start and an end tag, no whitespace between elements.
class CEFeriekortMaanedXml
{
public:
    CEFeriekortMaanedXml(CLoenDatabase* database, EFeriekortKilder kilder, std::string filnavn,
                         const std::vector<CEFeriekortLoenmodtager>& liste, std::string seNr,
                         const platform::CDateTime& first, const platform::CDateTime& last,
                         std::string fhKode);
    /// False (after "Der opstod en fejl ved dannelse af filen!") when the file could not be
    /// written; no file is then left behind.
    bool Write();
    /// The document as written (without the byte-order mark).
    std::string Document();

private:
    void WriteLoenmodtager(std::string& out, const CEFeriekortLoenmodtager& l);
    void WriteBevaegelse(std::string& out, const CEFeriekortLoenmodtager& l, int aar);
    void WriteUdbetaling(std::string& out, const CEFeriekortBevaegelse& b);

    CLoenDatabase* m_database;
    EFeriekortKilder m_kilder;
    std::string m_filnavn;
    const std::vector<CEFeriekortLoenmodtager>& m_liste;
    std::string m_seNr;
    platform::CDateTime m_first;
    platform::CDateTime m_last;
    std::string m_fhKode;
};

/// The shared pieces of the eFeriekort XML files.
namespace eferiekortxml
{
/// "<name>value</name>" with '&', '<' and '>' escaped in the value.
std::string Element(const char* name, const std::string& value);
/// An amount or day count: two decimals, ',' and never "-0,00".
std::string Beloeb(double value);
/// "%Y-%m-%d"; "" for the zero date.
std::string Dato(const platform::CDateTime& date);
/// The declaration and the header up to the opening of "Loenmodtagere"; period dates only
/// in the monthly report.
std::string Header(CLoenDatabase* database, const EFeriekortKilder& kilder,
                   const std::string& transaktion, const std::string& seNr,
                   const platform::CDateTime* first, const platform::CDateTime* last);
/// The employee's elements from "Navn" to "Reference4" (after the opening "Loenmodtager").
std::string LoenmodtagerHoved(const CEFeriekortLoenmodtager& l);
/// The company of the SE number, a default row when there is none; nullopt when its row
/// could not be read, after a message that says so and names the cause.
std::optional<CFirmaData> LaesFirma(CLoenDatabase* database, const std::string& seNr);
/// True when the company of the SE number has a name, a CVR and an SE number; otherwise
/// says in Danish what is missing (or that the company could not be read) and gives false:
/// a file without them is refused.
bool FirmaKomplet(CLoenDatabase* database, const std::string& seNr);
/// Writes the document to the file through a temporary name; false after the message.
bool WriteFile(const std::string& filnavn, const std::string& document);
} // namespace eferiekortxml
