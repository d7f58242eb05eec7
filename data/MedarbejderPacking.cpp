/*
 * Converts employee fields that share a database column to and from the column's stored form:
 * eight flags as the bits of one integer, or a fixed-width text with amounts in hundredths and no
 * separators. Position alone tells the fields of a text apart, so packing refuses a value that
 * does not fit its width and puts a Danish message in error. Unpacking refuses nothing: a text too
 * short to hold its fields gives defaults. The member tables drive packing, unpacking and the list
 * in PakkedeFelter, and the order of kSammensatFelter is itself part of the stored format.
 */
#include "data/MedarbejderPacking.h"

#include "data/CBeloebFormat.h"
#include "platform/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace
{

using D = CMedarbejderData;
using platform::text::Format;

// One amount in sammensat_felt1. The width counts characters, a minus sign included, and the label
// names the field both in error messages and in PakkedeFelter.
struct OereFelt
{
    double D::*member;
    int width;
    const char* label;
};

// The value fields of sammensat_felt1 in their order in the text.
const OereFelt kSammensatFelter[] = {
    {&D::feriefridageOpsparPct, 5, "Feriefridage: opsparingsprocent"},
    {&D::feriefridagePrAar, 5, "Feriefridage: dage pr. år"},
    {&D::feriefridageSaldoDage, 5, "Feriefridage: saldo, dage"},
    {&D::feriefridageSaldoBeloeb, 10, "Feriefridage: saldo, beløb"},
    {&D::feriefridageOpskrivDage, 5, "Feriefridage: opskrivning, dage"},
    {&D::feriefridageOpskrivBeloeb, 10, "Feriefridage: opskrivning, beløb"},
    {&D::feriefridageAfholdDage, 5, "Feriefridage: afholdte dage"},
    {&D::feriefridageAfholdSats, 10, "Feriefridage: sats pr. afholdt dag"},
    {&D::feriefridageUdbetalDage, 5, "Feriefridage: udbetalte dage"},
    {&D::feriefridageUdbetalSats, 10, "Feriefridage: sats pr. udbetalt dag"},
};

// The members stored together in one text: ordning as one digit, then pct, saldo and periode in
// ten digits each, 31 characters in all. Through it the same code serves both the fv and the sh
// column.
struct TilPens
{
    int D::*ordning;
    double D::*pct;
    double D::*saldo;
    double D::*periode;
    const char* label;
};

const TilPens kFvTilPens = {&D::fv_til_pens_ordning, &D::fv_til_pens_pct,
    &D::fv_saldo_til_pens_beloeb, &D::fv_til_pens_periode, "Fritvalg til pension"};
const TilPens kShTilPens = {&D::sh_til_pens_ordning, &D::sh_til_pens_pct,
    &D::sh_saldo_til_pens_beloeb, &D::sh_til_pens_periode, "SH til pension"};

constexpr std::size_t kTilPensFieldWidth = 10;

std::string AmountError(const std::string& label, double value, double low, double high)
{
    CBeloebFormat format;
    return Format("Værdien %s i feltet \"%s\" kan ikke gemmes. Den skal ligge mellem %s og %s.",
        format.Format(value).c_str(), label.c_str(), format.Format(low).c_str(),
        format.Format(high).c_str());
}

std::string NumberError(const std::string& label, int value, int low, int high)
{
    return Format("Værdien %d i feltet \"%s\" kan ikke gemmes. Den skal ligge mellem %d og %d.",
        value, label.c_str(), low, high);
}

// The amount as ten digits in hundredths: "%020.2f" without its point, the last ten
// characters. Values below 0 or of 100 000 000 and more would lose their sign or their
// leading digits, so they give none.
std::optional<std::string> PackTilPensBeloeb(double value)
{
    // Infinity and NaN print as words, not digits.
    if (!std::isfinite(value))
        return std::nullopt;
    // For example 1234.5 prints as 00000000000001234.50, and its last ten digits without the point
    // are 0000123450.
    std::string text = Format("%020.2f", value);
    const bool negative = text.find('-') != std::string::npos;
    std::erase_if(text, [](char c) { return c == '.' || c == ',' || c == '-'; });
    const std::size_t cut = text.size() - kTilPensFieldWidth;
    const std::string field = text.substr(cut);
    // A digit other than 0 ahead of the cut would be lost: 100000000 needs eleven digits and is
    // refused. For a text of zeros alone the search gives npos, which is not below cut, so zero
    // passes.
    if (text.find_first_not_of('0') < cut)
        return std::nullopt;
    // A negative value that rounds to zero, such as -0.001, is stored as zeros; -5 is refused, as
    // the sign has already been removed.
    if (negative && field.find_first_not_of('0') != std::string::npos)
        return std::nullopt;
    return field;
}

std::optional<std::string> PackTilPens(const D& data, const TilPens& felt, std::string& error)
{
    const int ordning = data.*felt.ordning;
    // Only one character is set aside for ordning; a second digit or a sign would shift the three
    // amounts after it.
    if (ordning < 0 || ordning > 9)
    {
        error = NumberError(std::string(felt.label) + ": ordning", ordning, 0, 9);
        return std::nullopt;
    }
    std::string text = Format("%d", ordning);
    const std::pair<double D::*, const char*> amounts[] = {{felt.pct, "procent"},
        {felt.saldo, "beløb af saldo"}, {felt.periode, "beløb i perioden"}};
    for (const auto& [member, name] : amounts)
    {
        const std::optional<std::string> field = PackTilPensBeloeb(data.*member);
        if (!field)
        {
            error = AmountError(std::string(felt.label) + ": " + name, data.*member, 0,
                99999999.99);
            return std::nullopt;
        }
        text += *field;
    }
    return text;
}

void UnpackTilPens(const std::string& stored, D& data, const TilPens& felt)
{
    // These defaults stand when the text has any other length than the packed one. In a text of
    // the right length, a first character that is no digit gives ordning 0, not 2.
    data.*felt.ordning = 2;
    data.*felt.pct = data.*felt.saldo = data.*felt.periode = 0;
    if (stored.size() != kTilPensLength)
        return;
    const unsigned char first = static_cast<unsigned char>(stored[0]);
    data.*felt.ordning = std::isdigit(first) ? first - '0' : 0;
    data.*felt.pct = UnpackOereFelt(stored, 1, kTilPensFieldWidth);
    data.*felt.saldo = UnpackOereFelt(stored, 11, kTilPensFieldWidth);
    data.*felt.periode = UnpackOereFelt(stored, 21, kTilPensFieldWidth);
}

std::optional<std::string> PackSammensatFelt1(const D& data, std::string& error)
{
    // The type takes exactly one character, ahead of the amounts.
    if (data.indkomsttype < 0 || data.indkomsttype > 3)
    {
        error = NumberError("Indkomsttype", data.indkomsttype, 0, 3);
        return std::nullopt;
    }
    std::string text = Format("%.1d", data.indkomsttype);
    for (const OereFelt& felt : kSammensatFelter)
    {
        const std::optional<std::string> field = PackOereFelt(data.*felt.member, felt.width);
        if (!field)
        {
            // The limits follow from the width, less one place for the sign below zero: width 5
            // allows -99.99 to 999.99, width 10 allows -9999999.99 to 99999999.99.
            const double high = std::pow(10.0, felt.width) / 100.0 - 0.01;
            const double low = -(std::pow(10.0, felt.width - 1) / 100.0 - 0.01);
            error = AmountError(felt.label, data.*felt.member, low, high);
            return std::nullopt;
        }
        text += *field;
    }
    text += data.feriefridageBeregnFerieShFv ? '1' : '0';
    return text;
}

} // namespace

std::optional<std::string> PackOereFelt(double value, int width)
{
    if (!std::isfinite(value) || width < 1)
        return std::nullopt;
    // One extra character is printed for the point, which is then removed: 12.5 at width 5 becomes
    // 012.50, then 01250. A minus sign uses up a place, so -99.99 gives -9999.
    std::string text = Format("%0*.2f", width + 1, value);
    text.erase(text.size() - 3, 1);
    // Zero padding makes a fitting value exactly width long; a longer text would shift
    // every later field of the packed column.
    if (text.size() != static_cast<std::size_t>(width))
        return std::nullopt;
    return text;
}

double UnpackOereFelt(const std::string& text, std::size_t pos, std::size_t length)
{
    // A field that runs past the end of the text reads as 0, not as the part that is there.
    if (text.size() < pos + length)
        return 0;
    return CBeloebFormat().SafeAtof(text.substr(pos, length)) * 0.01;
}

int PackFlags(const D& data, const std::array<bool D::*, 8>& flags)
{
    // The bits are inverted: a set bit means the flag is false. All true gives 0; flags 0 and 2
    // false give 1 + 4 = 5. UnpackFlags reads them the same way, so a stored 0 turns every flag
    // on.
    int stored = 0;
    for (std::size_t bit = 0; bit < flags.size(); ++bit)
        if (!(data.*flags[bit]))
            stored += 1 << bit;
    return stored;
}

void UnpackFlags(int stored, D& data, const std::array<bool D::*, 8>& flags)
{
    for (std::size_t bit = 0; bit < flags.size(); ++bit)
        data.*flags[bit] = (stored & (1 << bit)) == 0;
}

// Returns all the columns or none: the first text that cannot be packed ends the call with its
// message in error, which is left untouched on success. PakketKolonne also calls this on a trial
// record, to see which column a member changes.
std::optional<PackedColumns> PackColumns(const D& data, std::string& error)
{
    PackedColumns packed;
    packed.fritlf_sundhed_beregn = PackFlags(data, kFritlfSundhedFlags);
    packed.kostlogi_fribil_beregn = PackFlags(data, kKostlogiFribilFlags);
    std::optional<std::string> fv = PackTilPens(data, kFvTilPens, error);
    if (!fv)
        return std::nullopt;
    std::optional<std::string> sh = PackTilPens(data, kShTilPens, error);
    if (!sh)
        return std::nullopt;
    std::optional<std::string> sammensat = PackSammensatFelt1(data, error);
    if (!sammensat)
        return std::nullopt;
    packed.fv_til_pens = std::move(*fv);
    packed.sh_til_pens = std::move(*sh);
    packed.sammensat_felt1 = std::move(*sammensat);
    return packed;
}

void UnpackFvTilPens(const std::string& stored, D& data)
{
    UnpackTilPens(stored, data, kFvTilPens);
}

void UnpackShTilPens(const std::string& stored, D& data)
{
    UnpackTilPens(stored, data, kShTilPens);
}

// Gives 0 for a text that is too short and for a first character outside 0 to 3, so a stored 7
// reads as 0.
int UnpackIndkomsttype(const std::string& stored)
{
    if (stored.size() < kSammensatFelt1Length)
        return 0;
    const int type = stored[0] - '0';
    return type >= 0 && type <= 3 ? type : 0;
}

void UnpackSammensatFelt1(const std::string& stored, D& data)
{
    data.indkomsttype = UnpackIndkomsttype(stored);
    // Every member is set before the length check, so a short text leaves no values from an
    // earlier record in data.
    for (const OereFelt& felt : kSammensatFelter)
        data.*felt.member = 0;
    data.feriefridageBeregnFerieShFv = true;
    if (stored.size() < kSammensatFelt1Length)
        return;
    // Position 0 holds the type. Each amount starts where the one before it ended: 1, 6, 11, 16,
    // then 26 after the first field of width 10.
    std::size_t pos = 1;
    for (const OereFelt& felt : kSammensatFelter)
    {
        data.*felt.member = UnpackOereFelt(stored, pos, static_cast<std::size_t>(felt.width));
        pos += static_cast<std::size_t>(felt.width);
    }
    data.feriefridageBeregnFerieShFv = stored[kSammensatFelt1Length - 1] == '1';
}

std::span<const PakketFelt> PakkedeFelter()
{
    // Built on the first call and kept for the life of the program, so the returned span stays
    // valid.
    static const std::vector<PakketFelt> felter = [] {
        std::vector<PakketFelt> ud;
        for (bool D::*flag : kFritlfSundhedFlags)
            ud.push_back({flag, "Beregning af fri telefon og sundhedsforsikring"});
        for (bool D::*flag : kKostlogiFribilFlags)
            ud.push_back({flag, "Beregning af kost og logi og fri bil"});
        // The members of one text share its label, so a message names the group and not the single
        // amount.
        for (const TilPens& felt : {kFvTilPens, kShTilPens})
        {
            ud.push_back({felt.ordning, felt.label});
            for (double D::*beloeb : {felt.pct, felt.saldo, felt.periode})
                ud.push_back({beloeb, felt.label});
        }
        ud.push_back({&D::indkomsttype, "Indkomsttype"});
        for (const OereFelt& felt : kSammensatFelter)
            ud.push_back({felt.member, felt.label});
        ud.push_back({&D::feriefridageBeregnFerieShFv, "Feriefridage"});
        return ud;
    }();
    return felter;
}
