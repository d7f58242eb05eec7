#pragma once

#include "platform/DateTime.h"
#include "platform/db/CVariant.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBase64;
class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereExtraData;
class CSettings;

/// The program's toolbox of Danish payroll conversions: CPR and SE numbers, dates, fields,
/// bank numbers, pension companies, the stored Base64 form and folders.
class CVaerktoej
{
public:
    /// Keeps the database given (the application's) with the object.
    explicit CVaerktoej(CLoenDatabase* database = nullptr);
    /// Copies share the database but no helper object: those are created on first use.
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
    /// The gender of a CPR number: 1 for an odd tenth digit, else 2.
    static int GetKoenFraCpr(const std::string& cpr);
    /// The birth date of a CPR number, its century read from the seventh digit by the CPR
    /// office's table. Digits that form no date give 0 (no date).
    static platform::CDateTime GetFoedselFraCpr(const std::string& cpr);
    /// The birth year of two year digits and the seventh digit of a CPR number.
    static int CprAarhundrede(int yy, int syvendeCiffer);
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
    /// A field value as text; a null value gives the empty text.
    static std::string VariantToString(const platform::db::CVariant& value);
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
    /// What the free-choice and SH accounts send to a pension of that type.
    static double GetPensionBeloeb(const CMedarbejderData& m, int pensionstype);

    // The stored Base64 form of values (texts go over the wire in Windows-1252).

    void CreateBase64();
    std::string EncodeBase64(const std::string& text);
    std::string DecodeBase64(const std::string& stored);

    // Folders.

    /// The parent of the user's documents folder with a trailing '/'; empty when unknown.
    static std::string GetDokumenterParent();
    /// True when the path exists already or the folder was created.
    static bool CreateFolder(const std::string& path);

    // Pay sums and pay rules.

    void SetDatabase(CLoenDatabase* database) { m_database = database; }

    /// A-income less the part of jubilee gratuity and severance pay above the 8000 kr
    /// allowance: to date, in the period, and from the earlier payslip to the later one.
    static double GetAIndkomstTilDatoExclGodtgoerelse(const CMedarbejderData& m);
    static double GetAIndkomstExclGodtgoerelse(const CMedarbejderData& m);
    static double GetAIndkomstExclGodtgoerelseSiden(const CMedarbejderData& foer,
                                                    const CMedarbejderData& senere);
    /// The period's taxable part of jubilee gratuity and severance pay.
    static double GetSkattepligtigGodtgoerelse(const CMedarbejderData& m);
    /// The taxable parts of this period's jubilee gratuity and severance pay, each on its
    /// own: the tax-free part of the two (GetSkattepligtigGodtgoerelse) goes to the jubilee
    /// gratuity first and what is left of it to the severance pay.
    struct Godtgoerelser
    {
        double jubigrat = 0.0;
        double fratraed = 0.0;
    };
    static Godtgoerelser GetSkattepligtigeGodtgoerelser(const CMedarbejderData& m);

    /// A counter's value from one addition/deduction line (counter type 1).
    template <class TLinje, class TTaeller>
    static double GetTaellerTfVaerdi(const TLinje& linje, const TTaeller& taeller)
    {
        if (taeller.type != 1 || taeller.tfkode != linje.kode || taeller.txt.empty() ||
            !TaellerTekstMatcher(linje.text, taeller.beting, taeller.txt))
            return 0.0;
        return taeller.felt == 0 ? linje.antal : taeller.felt == 1 ? linje.total : 0.0;
    }
    /// True when the line text begins with (beting 0) or contains (beting 1) txt,
    /// ignoring case.
    static bool TaellerTekstMatcher(const std::string& linjeTekst, int beting,
                                    const std::string& txt);

    /// A formula counter's value (counter type 2), with [name] replaced by the named
    /// values; gyldig is set false when the formula divides by zero.
    template <class TTaeller>
    static double EvaluateTaellerFormel(const TTaeller& taeller,
                                        const std::vector<std::string>& navne,
                                        const std::vector<double>& vaerdier,
                                        bool* gyldig = nullptr)
    {
        if (gyldig)
            *gyldig = true;
        if (taeller.type != 2)
            return 0.0;
        return EvaluateFormel(taeller.txt, taeller.navn, navne, vaerdier, gyldig);
    }
    /// The formula of a counter named egetNavn, evaluated; 0 when a bracketed name is
    /// left (unknown, or the counter itself) or the formula divides by zero.
    static double EvaluateFormel(const std::string& formel, const std::string& egetNavn,
                                 const std::vector<std::string>& navne,
                                 const std::vector<double>& vaerdier, bool* gyldig = nullptr);

    /// Monday and Sunday of week n of a year, counted as the statistics runs count them.
    static bool GetUgeDatoer(int year, int n, platform::CDateTime& mandag,
                             platform::CDateTime& soendag);

    /// Øre digits zero-padded to width and "+"; none when the amount is negative or needs
    /// more digits than the field holds.
    static std::optional<std::string> FormatOereFelt(double beloeb, int width);
    /// Øre digits zero-padded to width; none when negative or too long.
    static std::optional<std::string> FormatOereDigits(double beloeb, int width);

    /// True when the two files' bytes differ; a file that cannot be read counts as empty.
    static bool FilesDiffer(const std::string& path1, const std::string& path2);
    /// The path as shown to the user, followed by the tail: the path of an existing
    /// folder without a trailing '/', any other path as written.
    static std::string GetVisningsSti(const std::string& path, const std::string& tail);

private:
    CLoenDatabase* m_database = nullptr;
    std::unique_ptr<CBase64> m_base64;
};
