#pragma once

#include "platform/DateTime.h"
#include "platform/db/CVariant.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
class CSettings;
namespace tabelkolonner
{
template <class R>
struct Kolonne;
}

/// The export of one company for the web version of the program: one XML file on one line,
/// every value standard Base64 of its Windows-1252 bytes between plain tags.
class CWebEksport
{
public:
    CWebEksport(CLoenDatabase* db, const CSettings& settings);

    /// Writes the company's file (mode 0600, through a temporary name) and tells the user
    /// the outcome; false, with no file, when the rows cannot be read or the file written.
    bool Run(const std::string& seNr, const std::filesystem::path& path);
    /// The document of the company; false when the database failed.
    bool Build(const std::string& seNr, std::string& out);

    /// Lines left out because their SE or CPR number cannot name an element.
    const std::vector<std::string>& GetUdeladteLinjer() const { return m_udeladte; }
    /// Employees whose own mail password was written as an empty element.
    int GetSkjulteKodeord() const { return m_skjulteKodeord; }

    /// The text of each value kind before encoding.
    static std::string AmountText(double value);
    static std::string DateText(const platform::CDateTime& date);
    /// Standard Base64 of the text's Windows-1252 bytes.
    static std::string Encode(const std::string& text);

private:
    struct LoenAar
    {
        int lonsumAar = 0;
        int ferieoptjaar = 0;
    };

    void Start(const char* name);
    void End(const char* name);
    void Element(const std::string& name, const std::string& text);
    void Text(const char* name, const std::string& value) { Element(name, value); }
    void Int(const char* name, long value);
    void Amount(const char* name, double value);
    void Bool(const char* name, bool value);
    void Date(const char* name, const platform::CDateTime& value);

    void WriteFirmaSettings(const std::string& seNr);
    void WriteGenerelSettings();
    void WriteFirmadata(const std::string& seNr);
    void WriteMedarbejdere(const std::string& seNr);
    void WriteMedarbejder(const CMedarbejderData& m);
    /// The element of a column listed for the export, its kind as the member's.
    void WriteKolonne(const char* navn,
                      const tabelkolonner::Kolonne<CMedarbejderData>& column,
                      const CMedarbejderData& m);
    static std::string TilDatoNavn(const std::string& navn);
    void WriteStatistik(const CMedarbejderData& m);
    /// One section: its tags around one element per row of the statement (the table's
    /// warning when it cannot be opened leaves the section empty).
    template <class TTabel, class TRow>
    void Section(const char* name, TTabel& tabel, const std::string& sql,
                 const platform::db::Params& params, TRow row);
    /// The text, amounts and flags of an addition/deduction or predefined line.
    template <class TLine>
    void LineValues(const TLine& l);
    void WriteTillaegFradrag(const std::string& seNr);
    void WriteTfStock(const std::string& seNr);
    void WriteSkattekort(const std::string& seNr);
    void WriteFerieregnskab(const std::string& seNr);

    platform::CDateTime AnsatDato(const CMedarbejderData& m);
    LoenAar FindLoenAar(const CMedarbejderData& m);
    void WriteEgen(std::string_view name, const CMedarbejderData& m, const LoenAar& aar);
    double TidligereDagpenge(const CMedarbejderData& m, int aar);
    void MailKodeord(const std::string& cpr, const std::string& setting);

    CLoenDatabase* m_db;
    const CSettings& m_settings;
    std::string* m_out = nullptr;
    std::vector<std::string> m_udeladte;
    int m_skjulteKodeord = 0;
    /// The database's failure count when Build began: any failure since, also one a table
    /// swallowed (a row recalculated without its lines), refuses the file.
    unsigned long m_fejlStart = 0;
    /// Throws when the database failed since Build began.
    void StopVedFejl() const;
};
