#pragma once

#include "taxreport/CLetloenData.h"

#include "data/CTabel.h"

#include <string>
#include <vector>

/// Table class of "Letloendata": one row per income report of either mode.
class CLetloendataTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "Letloendata";

    /// Brings an older table up to date: the date-basis, mode and delivery columns, with
    /// the values older reports imply (by end date, LetLøn).
    explicit CLetloendataTabel(CLoenDatabase* database);
    ~CLetloendataTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// The report with that id; false (silently) when there is none, false after a
    /// warning when the query cannot be opened.
    [[nodiscard]] bool ReadById(int id, CLetloendataData& record);
    /// Adds the row (addNew), or edits the row with the record's id; a missing id writes
    /// nothing. False when nothing was written.
    [[nodiscard]] bool Save(const CLetloendataData& record, bool addNew);
    /// The reports of one mode, oldest first; what was read before an error stays, and
    /// complete, when given, is then false (otherwise the user is told).
    std::vector<CLetloendataData> ReadMode(bool bLet, bool* complete = nullptr);
    /// Rows whose hovedident equals the ident (both modes); -1 when the query failed.
    long CountHovedident(const std::string& hovedident);

    static void ReadRow(CLetloendataData& record, const platform::db::CDaoRecordset& rs);
    static void WriteRow(const CLetloendataData& record, platform::db::CDaoRecordset& rs);

private:
    void Upgrade();
};

/// Table class of "LetloenSEdata": the companies a report covers.
class CLetloenSEdataTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "LetloenSEdata";

    explicit CLetloenSEdataTabel(CLoenDatabase* database);
    ~CLetloenSEdataTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// Adds the row (addNew), or edits the report's row of that company; a missing row
    /// writes nothing. False when nothing was written.
    [[nodiscard]] bool Save(const CLetloenSEdataData& record, bool addNew);
    /// The report's companies in ascending SE number; what was read before an error stays,
    /// and complete, when given, is then false (otherwise the user is told).
    std::vector<CLetloenSEdataData> ReadReport(int refid, bool* complete = nullptr);

    static void ReadRow(CLetloenSEdataData& record, const platform::db::CDaoRecordset& rs);
    static void WriteRow(const CLetloenSEdataData& record, platform::db::CDaoRecordset& rs);

private:
    void Upgrade();
};

/// Table class of "LetloenCPRdata": tax-card requests and released companies.
class CLetloenCPRdataTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "LetloenCPRdata";

    explicit CLetloenCPRdataTabel(CLoenDatabase* database);
    ~CLetloenCPRdataTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// Adds the row (addNew), or edits the request of the same report, company and CPR
    /// number, adding it when there is none. False when nothing was written.
    [[nodiscard]] bool Save(const CLetloenCPRdataData& record, bool addNew);
    /// True when the company is released in the report.
    bool IsReleased(int refid, const std::string& seNr);
    /// The report's rows of one company, in the order stored; complete as for ReadReport.
    std::vector<CLetloenCPRdataData> ReadCompany(int refid, const std::string& seNr,
                                                 bool* complete = nullptr);

    static void ReadRow(CLetloenCPRdataData& record, const platform::db::CDaoRecordset& rs);
    static void WriteRow(const CLetloenCPRdataData& record, platform::db::CDaoRecordset& rs);
};
