#pragma once

#include "platform/DateTime.h"

#include <memory>
#include <string>

class CBase64;

/// The program's toolbox of Danish payroll conversions: CPR and SE numbers, dates, fields,
/// bank numbers, pension companies, the stored Base64 form and folders.
class CVaerktoej
{
public:
    CVaerktoej();
    /// Copies share nothing: the helper objects are created afresh on first use.
    CVaerktoej(const CVaerktoej&);
    CVaerktoej& operator=(const CVaerktoej&);
    virtual ~CVaerktoej();

    // CPR and SE numbers.

    /// "DDMMYYXXXX" as "DD MM YY-XXXX"; any other length unchanged.
    static std::string FormatCprNr(const std::string& cpr);
    /// "DD MM YY-XXXX" back to ten digits; any other length unchanged.
    static std::string UnformatCprNr(const std::string& text);
    /// "DD.MM.YY" of a ten-character CPR number; any other length unchanged.
    static std::string GetCprFoedselsdato(const std::string& cpr);
    /// Modulus-11 check of the first ten digits; numbers beginning "0101" always pass.
    static bool CheckCprModulus11(const std::string& cpr);
    /// "12 34 56 78"; the empty text for 7 characters or fewer.
    static std::string FormatSeNr(const std::string& se);
    static std::string FormatSeNrIf8(const std::string& se);
    /// Characters 1-2, 4-5, 7-8 and 10-11 joined, as far as the text has them.
    static std::string UnformatSeNr(const std::string& text);

    // Digit texts and plain texts.

    /// True when every character is '0' to '9' (also for the empty text).
    static bool IsDigits(const std::string& text);
    static void RemoveNonDigits(std::string& text);
    /// Removes leading '0' while the text is longer than one character.
    static void StripLeadingZeros(std::string& text);
    /// Copies the bytes of the text into the buffer, without a terminating zero.
    static void CopyText(const std::string& text, char* buffer);
    /// 1 + the number of separators in the text.
    static int CountFields(const std::string& text, char separator);
    /// Field n counted from 0; the empty text when there is no such field.
    static std::string GetField(const std::string& text, char separator, int n);
    /// "2800 Kongens Lyngby" into post code and town; no leading number gives no post code.
    static void SplitPostnrBy(const std::string& text, std::string& postnr, std::string& by);
    /// Trimmed, '0' in front up to 4 (10) characters, then cut to 4 (10).
    static std::string PadRegNr(const std::string& text);
    static std::string PadKontoNr(const std::string& text);
    /// Registration and account number without leading zeros as one 11-digit number.
    static std::string JoinRegKontoNr(const std::string& regNr, const std::string& kontoNr);

    // Dates.

    /// Reads a typed date ("010240", "01022020", "1.2.39", "1-2-1999"); true when valid.
    /// The date is set whenever one was built, also an invalid one.
    static bool ParseDato(const std::string& text, platform::CDateTime& date);
    static std::string GetUgedagNavn(const platform::CDateTime& date);
    /// Month index 0 to 11; any other index gives "januar".
    static std::string GetMaanedNavn(int month);
    /// The quarter 0 to 3.
    static int GetKvartal(const platform::CDateTime& date);
    /// First and last day of a month (1 to 12) at midnight.
    static void GetMaanedGraenser(platform::CDateTime& first, platform::CDateTime& last,
                                  int month, int year);
    static bool IsSkudaar(const platform::CDateTime& date);
    /// Days of the date's month; -1 for an invalid date.
    static int GetDageIMaaned(const platform::CDateTime& date);
    /// Moves the date n months back (n >= 1), the day kept within the target month.
    static void SubtractMonths(platform::CDateTime& date, int n);
    static bool IsDateBefore(int year, int month, int day, int year2, int month2, int day2);
    /// Employed days within a period; a zero start or end date means "not set".
    static int GetAnsatDageIPeriode(const platform::CDateTime& ansat,
                                    const platform::CDateTime& ophoer,
                                    const platform::CDateTime& periodeStart,
                                    const platform::CDateTime& periodeSlut);
    /// "Optjeningsår 2021. Ferieår 2022/23".
    static std::string FormatOptjeningsaar(int aar);

    // Pension companies: the stored form is a marker character (the code page's character
    // 130 + company code) followed by the company text, at most 50 characters.

    static void ParsePensionsselskab(const std::string& stored, std::string& visning,
                                     int& kode);
    static void FormatPensionsselskab(std::string& stored, const std::string& visning,
                                      int kode);
    static std::string GetPensionsselskabNavn(int kode);
    static std::string GetPensionstypeNavn(int type);

    // The stored Base64 form of values (texts go over the wire in Windows-1252).

    void CreateBase64();
    std::string EncodeBase64(const std::string& text);
    std::string DecodeBase64(const std::string& stored);

    // Folders.

    /// The parent of the user's documents folder with a trailing '/'; empty when unknown.
    static std::string GetDokumenterParent();
    /// True when the path exists already or the folder was created.
    static bool CreateFolder(const std::string& path);

private:
    std::unique_ptr<CBase64> m_base64;
};
