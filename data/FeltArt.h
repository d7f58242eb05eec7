#pragma once

#include "platform/DateTime.h"

#include <optional>
#include <string>

/// The largest amount a typed amount field takes: the bank and Nets records hold 12 digits
/// of øre and the income report 10 of kroner, so a sum of several still fits.
inline constexpr double kMaxBeloeb = 999999999.99;

/// What a typed text field holds: its kind, its range and its Danish messages. Every text
/// field of a dialog or page is made with one, and every typed value is read through it;
/// the lenient readers (CBeloebFormat::Parse and the like) are for stored values and files.
class CFeltArt
{
public:
    enum class Slags
    {
        /// Text without control characters (a file's record or a printed line would break);
        /// optionally required (not blank).
        Tekst,
        /// Danish amount text: "1.234,50", a '.' only before three digits, two decimals.
        Beloeb,
        /// A percentage: amount text, with the decimals allowed and within the range.
        Procent,
        /// A whole number within the range.
        Heltal,
        /// A number with decimals within the range (hours, days): amount text.
        Antal,
        /// A date dd-mm-yyyy (or ddmmyy, ddmmyyyy); blank is no date.
        Dato,
        /// Ten digits, with or without the dash after the sixth.
        Cpr,
        /// Eight digits, shown in groups ("12 34 56 78").
        SeCvr,
        /// A production unit number: the ten digits of the income report's record.
        PNummer,
        /// Digits only, at most the given number (reg. and account numbers, codes).
        Cifre,
    };

    /// Free text; a required field refuses blank text with the message paakraevet.
    static CFeltArt Tekst(std::string paakraevet = {});
    /// Text of several lines: line breaks are taken, other control characters not.
    static CFeltArt Linjer();
    static CFeltArt Beloeb(double min = -kMaxBeloeb, double max = kMaxBeloeb);
    /// An amount of whole kroner: "4.300" taken, "4.300,50" refused rather than cut.
    static CFeltArt Kroner(double min, double max);
    /// hele: whole percentages only ("38,5" refused, not cut to 38); else two decimals.
    static CFeltArt Procent(double min = 0, double max = 100, bool hele = false);
    static CFeltArt Heltal(long min, long max);
    /// decimaler: how many decimals the number may have (hours and days: two).
    static CFeltArt Antal(double min, double max, int decimaler = 2);
    static CFeltArt Dato();
    static CFeltArt Cpr();
    /// nummer: "SE" or "CVR", the number's name in the messages.
    static CFeltArt SeCvr(std::string nummer = "SE");
    static CFeltArt PNummer();
    static CFeltArt Cifre(int hoejst);

    /// The message for an SE or CVR number (its blanks removed) that is not eight digits;
    /// nothing when it is.
    static std::optional<std::string> SeCvrFejl(const std::string& nummer,
                                                const std::string& cifre);

    Slags GetSlags() const { return m_slags; }
    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    /// The most decimals a number of the kind has (amounts two, whole numbers none).
    int GetDecimaler() const { return m_decimaler; }
    /// Whether a text kind takes line breaks.
    bool TagerLinjeskift() const { return m_linjer; }
    /// The message for a text that holds a control character the field does not take.
    static std::string StyretegnTekst(const std::string& navn);
    /// Whether blank text is refused.
    bool ErPaakraevet() const { return m_slags == Slags::Tekst && !m_paakraevet.empty(); }

    /// Nothing when the text fits the kind; otherwise the message, naming the field.
    std::optional<std::string> Kontroller(const std::string& navn, const std::string& text) const;
    /// The date of a typed text that a date field takes; nothing when the text is blank or
    /// no date. The one reader of typed dates: what the check accepts is what is stored.
    static std::optional<platform::CDateTime> LaesDato(const std::string& text);
    /// The number of a text that fits (amount, percentage, count; blank is 0);
    /// nothing when it does not fit or the kind holds no number.
    std::optional<double> Tal(const std::string& text) const;
    /// Why a number read from a file, not typed, does not fit the kind, in Danish ("feltet
    /// tager kun hele tal"); nothing when it fits. stoej: how far the value may lie from
    /// the kind's decimals and still be that number (a file's float holds 2,2 as
    /// 2,2000000477).
    std::optional<std::string> TalAfvisning(double value, double stoej = 0) const;
    /// The value at the kind's decimals: the number that a value TalAfvisning takes is.
    double Afrundet(double value) const;
    /// A number in Danish form with the decimals it has ("38,5", "1.234,567", "-0,004"), as
    /// a message shows a value that was not typed.
    static std::string TalTekst(double value);

private:
    explicit CFeltArt(Slags slags) : m_slags(slags) {}
    /// A number kind within [min, max] with at most decimaler decimals.
    CFeltArt(Slags slags, double min, double max, int decimaler)
        : m_slags(slags), m_min(min), m_max(max), m_decimaler(decimaler)
    {
    }

    /// The decimals the text may have: a whole-number kind reads any and refuses a
    /// fraction after ("38,0" is 38).
    int DecimalGraense() const { return m_decimaler == 0 ? -1 : m_decimaler; }

    Slags m_slags;
    double m_min = 0;
    double m_max = 0;
    /// The most decimals a number of the kind has; 0: whole numbers only.
    int m_decimaler = 0;
    bool m_linjer = false;
    /// The required field's message; the SE/CVR number's name.
    std::string m_paakraevet;
};

/// A typed field of a screen: its label (a '&' marks the key letter) and its kind. Every
/// screen that reads the same value takes the field from one place, so that each reads it
/// alike and names it alike.
struct SkaermFelt
{
    const char* label;
    CFeltArt art;

    /// The field's name in messages: the label without the key mark and a leading "* "
    /// (the mark of a note); empty for a field without a label.
    std::string Navn() const;
    /// Nothing when the text fits; otherwise the message, naming the field.
    std::optional<std::string> Kontroller(const std::string& text) const
    {
        return art.Kontroller(Navn(), text);
    }
};
