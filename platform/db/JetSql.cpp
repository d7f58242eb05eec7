/*
 * Rewrites Jet statements for SQLite and recognises those that read plain rows of one table.
 * TranslateJetSql makes a single pass from left to right, copying what both dialects share and
 * replacing the rest; small helpers read delimited constants, turn dates into day numbers and
 * quote texts and names again. Two flags carry what the previous word means for the next token.
 * FindSingleTableSelect expects the translated form, where double quotes enclose names, and works
 * on a token list with parenthesis depths.
 */
#include "platform/db/JetSql.h"

#include "platform/DateTime.h"
#include "platform/db/CDaoException.h"
#include "platform/Text.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform::db
{
namespace
{

// Bytes from 0x80 up count as part of a word, so names with æ, ø or å in UTF-8 stay whole. The
// parameter is unsigned because isalnum must not be given a negative value.
bool IsWordChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c >= 0x80;
}

bool WordIs(std::string_view word, const char* keyword)
{
    return text::EqualsNoCase(word, keyword);
}

[[noreturn]] void Syntax(std::string_view what, std::string_view sql)
{
    throw CDaoException(jet::kSyntaxError,
                        std::string(what) + " in statement: " + std::string(sql));
}

// Reads a delimited constant starting at sql[i] (the opening delimiter). A doubled
// closing delimiter stands for one. Returns the content; i ends after the closer.
std::string ReadDelimited(std::string_view sql, std::size_t& i, char close)
{
    std::string content;
    // i is changed only on success; an unterminated constant throws before it moves.
    std::size_t j = i + 1;
    for (;;)
    {
        if (j >= sql.size())
            Syntax("Unterminated constant", sql);
        if (sql[j] == close)
        {
            // 'it''s' is read as it's. A square bracket is not doubled this way: a name ends at
            // the first ].
            if (close != ']' && j + 1 < sql.size() && sql[j + 1] == close)
            {
                content += close;
                j += 2;
                continue;
            }
            break;
        }
        content += sql[j++];
    }
    i = j + 1;
    return content;
}

// The reverse of ReadDelimited. A text can change its delimiter on the way, so "it's" must come
// out as 'it''s'.
std::string Quote(const std::string& content, char quote)
{
    std::string out(1, quote);
    for (char c : content)
    {
        out += c;
        if (c == quote)
            out += c;
    }
    out += quote;
    return out;
}

// Jet's date constant: m-d-y or m/d/y (or y-m-d), optionally followed by a time.
std::string DateConstant(const std::string& content, std::string_view sql)
{
    std::vector<int> numbers;
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < content.size() && content[i] == ' ')
            ++i;
    };
    // Reports the digit count beside the value, so that a missing number can be told from a zero
    // and a four-digit year from a month.
    auto readNumber = [&](int& digits) {
        int value = 0;
        digits = 0;
        while (i < content.size() && std::isdigit(static_cast<unsigned char>(content[i])))
        {
            value = value * 10 + (content[i++] - '0');
            ++digits;
        }
        return value;
    };
    skipSpace();
    int firstDigits = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int a = readNumber(firstDigits);
    int d2 = 0;
    int d3 = 0;
    if (firstDigits == 0 || i >= content.size() || (content[i] != '-' && content[i] != '/'))
        Syntax("Invalid date", sql);
    ++i;
    int b = readNumber(d2);
    if (d2 == 0 || i >= content.size() || (content[i] != '-' && content[i] != '/'))
        Syntax("Invalid date", sql);
    ++i;
    int c = readNumber(d3);
    if (d3 == 0)
        Syntax("Invalid date", sql);
    // Four digits in front mean year first; otherwise the month comes first, so 3/4/99 is 4 March.
    if (firstDigits == 4)
    {
        year = a;
        month = b;
        day = c;
    }
    else
    {
        month = a;
        day = b;
        year = c;
        // One or two digits are placed in the years 1930 to 2029: 29 becomes 2029 and 30 becomes
        // 1930. Longer years are taken as written.
        if (d3 <= 2)
            year += year < 30 ? 2000 : 1900;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    skipSpace();
    if (i < content.size())
    {
        int dh = 0;
        int dm = 0;
        int ds = 0;
        hour = readNumber(dh);
        if (dh == 0 || i >= content.size() || content[i] != ':')
            Syntax("Invalid date", sql);
        ++i;
        minute = readNumber(dm);
        if (dm == 0)
            Syntax("Invalid date", sql);
        if (i < content.size() && content[i] == ':')
        {
            ++i;
            second = readNumber(ds);
            if (ds == 0)
                Syntax("Invalid date", sql);
        }
        // 12 AM is hour 0 and 12 PM stays 12; an hour already above 12 is left alone before PM.
        // Other text after the time is an error.
        skipSpace();
        std::string rest = text::ToUpper(content.substr(i));
        if (rest == "PM" && hour < 12)
            hour += 12;
        else if (rest == "AM" && hour == 12)
            hour = 0;
        else if (!rest.empty() && rest != "AM" && rest != "PM")
            Syntax("Invalid date", sql);
    }
    CDateTime date;
    if (!date.SetDateTime(year, month, day, hour, minute, second))
        Syntax("Invalid date", sql);
    // 17 significant digits carry the double over without loss. A whole day gets ".0" (36526
    // becomes 36526.0), so SQLite sees a real number and does not fall into integer division.
    std::string number = text::Format("%.17g", date.GetOleDate());
    if (number.find_first_of(".e") == std::string::npos)
        number += ".0";
    return number;
}

// Applied to the content before it is quoted again: Jen* becomes Jen%.
std::string LikePattern(const std::string& content)
{
    std::string out;
    for (char c : content)
    {
        if (c == '*')
            out += '%';
        else if (c == '?')
            out += '_';
        else
            out += c;
    }
    return out;
}

} // namespace

std::string TranslateJetSql(std::string_view sql)
{
    std::string out;
    out.reserve(sql.size() + 16);
    bool afterLike = false;
    bool expectTop = false;     // right after SELECT or SELECT DISTINCT
    std::string limit;
    std::size_t i = 0;
    while (i < sql.size())
    {
        const char c = sql[i];
        // The flag is taken and cleared for each token, so it reaches a constant only across the
        // white space after LIKE. Elsewhere a * in a text stays as it is.
        const bool likeHere = afterLike;
        afterLike = false;
        if (c == '"' || c == '\'')
        {
            std::string content = ReadDelimited(sql, i, c);
            out += Quote(likeHere ? LikePattern(content) : content, '\'');
            expectTop = false;
        }
        else if (c == '[')
        {
            // The double quotes mark a name in SQLite, which lets it hold spaces or match a
            // keyword.
            out += Quote(ReadDelimited(sql, i, ']'), '"');
            expectTop = false;
        }
        else if (c == '#')
        {
            out += DateConstant(ReadDelimited(sql, i, '#'), sql);
            expectTop = false;
        }
        else if (c == '&')
        {
            out += "||";
            ++i;
        }
        else if ((c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') ||
                 (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*'))
        {
            // Jet has no comments: "--" is two minus signs.
            out += c;
            // The space keeps SQLite from seeing a comment and dropping the rest: 5--3 becomes 5-
            // -3. The second character is handled in the next round.
            out += ' ';
            ++i;
        }
        else if (IsWordChar(static_cast<unsigned char>(c)) && !std::isdigit(
                     static_cast<unsigned char>(c)))
        {
            std::size_t j = i;
            while (j < sql.size() && IsWordChar(static_cast<unsigned char>(sql[j])))
                ++j;
            std::string_view word = sql.substr(i, j - i);
            std::size_t k = j;
            while (k < sql.size() && std::isspace(static_cast<unsigned char>(sql[k])))
                ++k;
            // A parenthesis after the word, with or without space between, tells the function
            // Left(...) from the keyword in LEFT JOIN.
            const bool call = k < sql.size() && sql[k] == '(';
            // After a dot the word is a column name and is copied untouched, even when it reads
            // True or Left.
            const bool qualified = !out.empty() && out.back() == '.';
            if (qualified)
                out += word;
            else if (WordIs(word, "TRUE"))
                out += "-1";
            else if (WordIs(word, "FALSE"))
                out += "0";
            else if (call && WordIs(word, "LEFT"))
                out += "jet_left";
            else if (call && WordIs(word, "RIGHT"))
                out += "jet_right";
            else if (expectTop && WordIs(word, "TOP"))
            {
                // The number is set aside and both it and TOP are left out of the output, since
                // SQLite wants the limit at the end.
                std::size_t n = k;
                while (n < sql.size() && std::isdigit(static_cast<unsigned char>(sql[n])))
                    ++n;
                if (n == k)
                    Syntax("TOP without a number", sql);
                limit = std::string(sql.substr(k, n - k));
                j = n;
            }
            else
                out += word;
            // TOP is special only here; in other places it may be the name of a column.
            expectTop = WordIs(word, "SELECT") ||
                        (expectTop && (WordIs(word, "DISTINCT") || WordIs(word, "ALL")));
            afterLike = WordIs(word, "LIKE");
            i = j;
        }
        else
        {
            // White space leaves both flags standing; another character ends them.
            if (!std::isspace(static_cast<unsigned char>(c)))
                expectTop = false;
            else
                afterLike = likeHere;
            out += c;
            ++i;
        }
    }
    if (!limit.empty())
    {
        // A closing semicolon must go before the limit is added: SELECT TOP 5 * FROM T; ends as
        // FROM T LIMIT 5.
        while (!out.empty() && (std::isspace(static_cast<unsigned char>(out.back())) ||
                                out.back() == ';'))
            out.pop_back();
        out += " LIMIT " + limit;
    }
    return out;
}

// Splits the statement into tokens, then refuses it at the first sign that a result row may not be
// one row of one table. In doubt it says no, and table and insertAt are set only on success.
bool FindSingleTableSelect(std::string_view sql, std::string& table, std::size_t& insertAt)
{
    struct Token
    {
        std::string text;   // upper case for words; the name for quoted names
        char kind;          // 'w' word, 'n' quoted name, 's' string, 'p' punctuation
        // Parenthesis depth; an opening and its closing parenthesis both carry the inner depth, so
        // tokens at 0 lie outside them all.
        int depth;
        // Offset in sql just after the token, used to cut out the original spelling and to set
        // insertAt.
        std::size_t end;
    };
    std::vector<Token> tokens;
    int depth = 0;
    for (std::size_t i = 0; i < sql.size();)
    {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            ++i;
            continue;
        }
        if (c == '\'' || c == '"')
        {
            std::size_t j = i;
            std::string content;
            try
            {
                content = ReadDelimited(sql, j, c);
            }
            catch (const CDaoException&)
            {
                return false;
            }
            tokens.push_back({content, c == '"' ? 'n' : 's', depth, j});
            i = j;
            continue;
        }
        if (IsWordChar(static_cast<unsigned char>(c)))
        {
            std::size_t j = i;
            while (j < sql.size() && IsWordChar(static_cast<unsigned char>(sql[j])))
                ++j;
            tokens.push_back({text::ToUpper(sql.substr(i, j - i)), 'w', depth, j});
            i = j;
            continue;
        }
        if (c == '(')
            ++depth;
        tokens.push_back({std::string(1, c), 'p', depth, i + 1});
        if (c == ')')
            --depth;
        ++i;
    }
    // The shortest statement that qualifies has four tokens: SELECT, a column, FROM and a table.
    if (tokens.size() < 4 || tokens[0].kind != 'w' || tokens[0].text != "SELECT")
        return false;
    if (tokens[1].kind == 'w' && tokens[1].text == "DISTINCT")
        return false;
    std::size_t k = 1;
    for (; k < tokens.size(); ++k)
    {
        const Token& t = tokens[k];
        // A FROM inside a subquery lies deeper and is passed over.
        if (t.kind == 'w' && t.depth == 0 && t.text == "FROM")
            break;
        // The parenthesis separates a call from a column that happens to be named Count. Calls
        // count at any depth, so an aggregate in a subquery of the column list refuses the
        // statement too.
        const bool call = k + 1 < tokens.size() && tokens[k + 1].text == "(";
        if (t.kind == 'w' && call &&
            (t.text == "COUNT" || t.text == "SUM" || t.text == "MIN" || t.text == "MAX" ||
             t.text == "AVG" || t.text == "TOTAL" || t.text == "GROUP_CONCAT"))
            return false;
    }
    // Also covers a statement without FROM, where k has run to the end, and a subquery in place of
    // the table.
    if (k + 1 >= tokens.size() || (tokens[k + 1].kind != 'w' && tokens[k + 1].kind != 'n'))
        return false;
    // Words were stored in upper case, so the name is cut from sql again, counting back from end.
    // This relies on ToUpper keeping the byte length.
    const std::string name(tokens[k + 1].kind == 'n'
                               ? tokens[k + 1].text
                               : std::string(sql.substr(tokens[k + 1].end -
                                                            tokens[k + 1].text.size(),
                                                        tokens[k + 1].text.size())));
    bool inFromList = true;
    for (std::size_t m = k + 2; m < tokens.size(); ++m)
    {
        const Token& t = tokens[m];
        if (t.depth != 0)
            continue;
        if (t.kind == 'w' && (t.text == "WHERE" || t.text == "ORDER" || t.text == "LIMIT"))
            inFromList = false;
        if (t.kind == 'w' && (t.text == "JOIN" || t.text == "GROUP" || t.text == "HAVING" ||
                              t.text == "UNION" || t.text == "EXCEPT" || t.text == "INTERSECT"))
            return false;
        // A comma here means a second table; after WHERE, ORDER or LIMIT it is harmless, as in
        // ORDER BY a, b.
        if (inFromList && t.text == ",")
            return false;
    }
    table = name;
    insertAt = tokens[0].end;
    return true;
}

} // namespace platform::db
