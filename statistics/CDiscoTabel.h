#pragma once

#include "data/CTabel.h"

#include <string>
#include <optional>
#include <utility>
#include <vector>

/// One occupation code with its text.
struct CDiscoData
{
    std::string disco;
    std::string txt;
};

/// One pair of an older DISCO code and the DISCO-08 code that replaces it.
struct CDiscoKonvData
{
    std::string Disco04;
    std::string Disco08;
};

/// Splits one line of a reference file: trimmed, then at its first ';' into the code and
/// the rest (blanks beside the ';' kept). Nothing for a line without ';' or starting with it.
std::optional<std::pair<std::string, std::string>> SplitDiscoLinje(const std::string& line);

/// Table class of "Disco", the DISCO codes used up to 2009, filled from "disco.csv".
class CDiscoTabel : public CTabel
{
public:
    explicit CDiscoTabel(CLoenDatabase* database);

    /// Creates the table and fills it from its reference file.
    int CreateTable() override;
    std::string GetTableName() const override { return "Disco"; }
    /// The reference file in the program folder.
    virtual std::string GetCsvName() const { return "disco.csv"; }
    /// Adds a row per entry of the reference file; a missing file adds nothing, and a
    /// row the table refuses (a code over 10 characters) ends the filling with the rows
    /// before it kept.
    virtual void ImportCsv();
    /// Fills the table when it has no rows (start-up).
    void FillWhenEmpty();

    /// The text of the code; "" when the code is unknown, and when it could not be read
    /// (the cause told).
    std::string GetText(const std::string& code);
    /// Every code with its text, ordered by code; those read before a failure, which is
    /// told with its cause.
    std::vector<CDiscoData> ReadCodes();

protected:
    /// Adds the file's entries as rows, each entry's two parts in the table's two columns.
    void ImportPairs();
    /// Sets the entry's two parts on the row being added.
    virtual void WritePair(CTabelRecordset& rs, std::pair<std::string, std::string> pair);
};

/// Table class of "Disco08", the DISCO-08 codes used from 2010, filled from "DISCO08.csv".
class CDisco08Tabel : public CDiscoTabel
{
public:
    explicit CDisco08Tabel(CLoenDatabase* database) : CDiscoTabel(database) {}
    std::string GetTableName() const override { return "Disco08"; }
    std::string GetCsvName() const override { return "DISCO08.csv"; }
};

/// Table class of "DiscoKonv", the conversion of older DISCO codes to DISCO-08 codes,
/// filled from "KonverteringDISCO08.csv" when that file is installed.
class CDiscoKonvTabel : public CDiscoTabel
{
public:
    /// "SettingsExtra" key marking that the stored attributes have been converted.
    static constexpr const char* kKonverteretKey = "DISCO08_KONVERTERET";

    explicit CDiscoKonvTabel(CLoenDatabase* database) : CDiscoTabel(database) {}
    int CreateTable() override;
    std::string GetTableName() const override { return "DiscoKonv"; }
    std::string GetCsvName() const override { return "KonverteringDISCO08.csv"; }
    /// Fills the pairs, then converts the stored attributes once.
    void ImportCsv() override;
    void WritePair(CTabelRecordset& rs, std::pair<std::string, std::string> pair) override;

    /// The DISCO-08 code of the first pair of the older code; "" when there is none.
    std::string FindDisco08(const std::string& oldCode);
    /// Gives every "Statistik" row with an older code of a pair and no DISCO-08 code the
    /// pair's code (the last of equal pairs). Runs once per database: a mark in
    /// "SettingsExtra" records it; codes the users chose are never replaced.
    void ConvertStatistik();
};
