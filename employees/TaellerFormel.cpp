/*
 * Checks whether an arithmetic formula is well formed, without computing it. A recursive-descent
 * reader goes from left to right: a sum is made of products, a product of factors, and a factor is
 * a number, a bracketed name, a parenthesis or a signed factor. The methods share one position
 * that only moves forward.
 */
#include "employees/TaellerFormel.h"

#include <cctype>

namespace taellerformel
{

namespace
{

class Laeser
{
public:
    explicit Laeser(const std::string& s) : m_s(s) {}

    bool Hele()
    {
        if (!Udtryk())
            return false;
        // Trailing blanks are allowed, but anything else left over, as in "2 3", makes the formula
        // invalid.
        Blanke();
        return m_pos == m_s.size();
    }

private:
    void Blanke()
    {
        while (m_pos < m_s.size() && (m_s[m_pos] == ' ' || m_s[m_pos] == '\t'))
            ++m_pos;
    }

    bool Tegn(char c)
    {
        Blanke();
        if (m_pos < m_s.size() && m_s[m_pos] == c)
        {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool Udtryk()
    {
        if (!Led())
            return false;
        while (Tegn('+') || Tegn('-'))
            if (!Led())
                return false;
        return true;
    }

    bool Led()
    {
        if (!Faktor())
            return false;
        while (Tegn('*') || Tegn('/'))
            if (!Faktor())
                return false;
        return true;
    }

    bool Faktor()
    {
        if (Tegn('+') || Tegn('-'))
            return Faktor();
        if (Tegn('('))
            return Udtryk() && Tegn(')');
        if (Tegn('['))
        {
            // The name must be closed, not empty and without a further "[": "[A]" passes, "[]" and
            // "[A[B]" fail. Whether the name exists is not checked.
            const std::size_t slut = m_s.find(']', m_pos);
            if (slut == std::string::npos || slut == m_pos ||
                m_s.find('[', m_pos) < slut)
                return false;
            m_pos = slut + 1;
            return true;
        }
        Blanke();
        const std::size_t start = m_pos;
        while (m_pos < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_pos])))
            ++m_pos;
        if (m_pos < m_s.size() && (m_s[m_pos] == ',' || m_s[m_pos] == '.'))
        {
            ++m_pos;
            while (m_pos < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_pos])))
                ++m_pos;
        }
        // Digits may be missing on one side of the separator but not on both: ",5" and "5," pass,
        // "," alone fails.
        return m_pos > start && !(m_pos == start + 1 && !std::isdigit(
                                                          static_cast<unsigned char>(m_s[start])));
    }

    const std::string& m_s;
    std::size_t m_pos = 0;
};

} // namespace

bool ErGyldig(const std::string& formel)
{
    return Laeser(formel).Hele();
}

} // namespace taellerformel
