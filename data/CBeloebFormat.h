#pragma once

#include <optional>
#include <string>

/// Rounds an amount to øre: half up to thousandths, then half up to hundredths.
double RoundBeloeb(double x);

/// Danish amount text ("1.234,50") and its parsing, plus the program's one rounding.
class CBeloebFormat
{
public:
    CBeloebFormat() = default;
    virtual ~CBeloebFormat() = default;

    /// Two decimals after ',' and a '.' before every group of three whole-kroner digits
    /// ("1.234.567,50"); "-0,00" is shown as "0,00".
    std::string Format(double x);
    /// Format without a trailing ",00".
    std::string FormatNoZeroDecimals(double x);
    /// FormatNoZeroDecimals, and one trailing '0' after the comma cut off.
    std::string FormatTrimDecimals(double x);
    /// Format less the comma and the decimals, without further rounding.
    std::string FormatNoDecimals(double x);
    /// Format without thousands separators.
    std::string FormatPlain(double x);

    /// Reads Danish amount text: every '.' is a thousands separator, ',' the decimal point.
    double Parse(const std::string& text) const;
    /// Reads typed amount text strictly: an optional '-', digits where a '.' or a blank
    /// stands only after one to three digits and before groups of exactly three (one kind
    /// of separator, and none after a leading 0), then ',' and at most decimaler decimals
    /// (any when negative). Blank text is 0. Nothing when the text is not an amount
    /// ("1a5000", "15000.50", "4300.000", "0.500", "1.234 567").
    std::optional<double> TryParse(const std::string& text, int decimaler = -1) const;
    /// The whole-kroner part of Danish amount text.
    double ParseWhole(const std::string& text) const;
    /// Number conversion with '.' as decimal point, independent of the locale.
    double SafeAtof(const std::string& text) const;

    /// The work text, which Reformat reads.
    void SetText(const std::string& text) { m_text = text; }
    const std::string& GetText() const { return m_text; }
    /// Normalises an edited amount field: Format(Parse(work text)).
    std::string Reformat();
    /// The message for a typed text that is not an amount.
    static std::string IkkeBeloebTekst(const std::string& text);
    /// The most decimals a typed number of the program has (amounts, hours, percentages).
    static constexpr int kTastedeDecimaler = 2;
    /// Reads a typed amount (at most two decimals) into target; a text that is not such an
    /// amount leaves it unchanged. True when the text was an amount.
    bool ParseInto(const std::string& text, double& target) const;

    /// A number written with six (two) implied decimals, as amount text.
    std::string FormatImplied6(const std::string& digits);
    std::string FormatImplied2(const std::string& digits);

    void Round(double& x) const { x = RoundBeloeb(x); }
    double Rounded(double x) const { return RoundBeloeb(x); }
    /// True when the amounts differ by at most 0.0099.
    bool IsEqual(double a, double b) const;

    /// Øre digits zero-padded to width and "+"; none when the amount is negative or needs
    /// more digits than the field holds.
    static std::optional<std::string> FormatOereFelt(double beloeb, int width);
    /// Øre digits zero-padded to width; none when negative or too long.
    static std::optional<std::string> FormatOereDigits(double beloeb, int width);

private:
    std::string FormatImplied(const std::string& digits, std::size_t decimals);

    std::string m_text;
};
