/*
 * Turns a formula text into a tree and computes it. The calls must come in order: SetUdtryk
 * parses, Reset clears the results, Evaluate fills them in from the leaves up. The parser reads
 * left to right with one cursor, m_pos, and regroups what is already built when a new operator
 * arrives, so that precedence and left-to-right order hold. A calculation is a node with three
 * children: left, operator and right, or open, inside and close. The result is read off m_root and
 * the division flag.
 */
#include "data/CUdtryk.h"

#include <charconv>
#include <cmath>

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsOperator(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/';
}

int Precedence(const CUdtrykNode& node)
{
    if (node.m_kind != CUdtrykNode::kOperator)
        return 0;
    return node.m_text == "+" || node.m_text == "-" ? 1 : 2;
}

// The returned reference stays good while the tree grows or is regrouped, since only pointers to
// the heap nodes move. ParseSequence relies on this when it adds kClose after parsing the inside.
CUdtrykNode& Append(CUdtrykNode& parent, int kind)
{
    parent.m_children.push_back(std::make_unique<CUdtrykNode>(kind));
    return *parent.m_children.back();
}

} // namespace

void CUdtryk::SetUdtryk(const std::string& udtryk)
{
    m_udtryk = udtryk;
    m_pos = 0;
    m_root.m_children.clear();
    SkipBlanks();
    // A text that starts with neither a parenthesis nor a number, such as "*3", leaves the root
    // empty and so computes to 0.
    if (m_pos < m_udtryk.size() && (m_udtryk[m_pos] == '(' || NumberStarts(m_root)))
        ParseSequence(m_root);
}

void CUdtryk::SkipBlanks()
{
    while (m_pos < m_udtryk.size() && m_udtryk[m_pos] == ' ')
        ++m_pos;
}

// A '-' starts a number only before a digit and where the receiving node is empty or
// has just taken an operator; '+' never does.
bool CUdtryk::NumberStarts(const CUdtrykNode& receiver) const
{
    if (m_pos >= m_udtryk.size())
        return false;
    const char c = m_udtryk[m_pos];
    if (IsDigit(c))
        return true;
    if (c != '-' || m_pos + 1 >= m_udtryk.size() || !IsDigit(m_udtryk[m_pos + 1]))
        return false;
    return receiver.m_children.empty() ||
           receiver.m_children.back()->m_kind == CUdtrykNode::kOperator;
}

// Reads one operand and one operator, then calls itself for the rest with a new right-hand group.
// A character it cannot use ends the parse: "2+3x*4" gives 5.
void CUdtryk::ParseSequence(CUdtrykNode& node)
{
    SkipBlanks();
    if (m_pos < m_udtryk.size() && m_udtryk[m_pos] == '(')
    {
        CUdtrykNode& group = Append(node, CUdtrykNode::kGroup);
        Append(group, CUdtrykNode::kOpen);
        CUdtrykNode& inner = Append(group, CUdtrykNode::kGroup);
        ++m_pos;
        ParseSequence(inner);
        SkipBlanks();
        // Without the closing parenthesis the group keeps two children, which EvaluateNode does
        // not compute, so "(1+2" gives 0.
        if (m_pos < m_udtryk.size() && m_udtryk[m_pos] == ')')
        {
            ++m_pos;
            Append(group, CUdtrykNode::kClose);
        }
    }

    SkipBlanks();
    if (NumberStarts(node))
    {
        const std::size_t start = m_pos;
        if (m_udtryk[m_pos] == '-')
            ++m_pos;
        bool point = false;
        while (m_pos < m_udtryk.size() &&
               (IsDigit(m_udtryk[m_pos]) || (m_udtryk[m_pos] == '.' && !point)))
        {
            point = point || m_udtryk[m_pos] == '.';
            ++m_pos;
        }
        CUdtrykNode& number = Append(node, CUdtrykNode::kNumber);
        // from_chars reads '.' as the decimal point whatever the locale.
        std::from_chars(m_udtryk.data() + start, m_udtryk.data() + m_pos, number.m_value);
    }

    SkipBlanks();
    if (m_pos < m_udtryk.size() && IsOperator(m_udtryk[m_pos]))
    {
        const std::string op(1, m_udtryk[m_pos++]);
        CUdtrykNode& receiver = FindReceiver(node, op);
        Append(receiver, CUdtrykNode::kOperator).m_text = op;
        ParseSequence(Append(receiver, CUdtrykNode::kGroup));
    }
}

// Finds the node that takes a new operator as its middle child. An operator of higher
// precedence than the one before binds its left neighbour; otherwise the walk goes up to
// the enclosing parenthesis (or the root) and regroups what was parsed there.
CUdtrykNode& CUdtryk::FindReceiver(CUdtrykNode& node, const std::string& opText)
{
    CUdtrykNode op(CUdtrykNode::kOperator);
    op.m_text = opText;
    const int precedence = Precedence(op);

    // In "2+3*4" the * outranks the +, so the group holding 3 takes it. In "8-3-2" the second -
    // does not outrank the first, the walk ends at the root and 8-3 becomes the left operand,
    // giving 3 instead of 7.
    CUdtrykNode* current = &node;
    CUdtrykNode* point = nullptr;
    CUdtrykNode* r = nullptr;
    for (;;)
    {
        CUdtrykNode* y = FindParent(m_root, *current);
        if (!y)
            return node;
        auto& kids = y->m_children;
        // Tested before precedence, so that an operator never reaches past the parenthesis it
        // stands in. The closing child is not there yet, hence the count of two.
        if (kids.size() >= 2 && kids[0]->m_kind == CUdtrykNode::kOpen)
        {
            point = y;
            r = kids[1].get();
            break;
        }
        if (kids.size() >= 3 && kids[1]->m_kind == CUdtrykNode::kOperator &&
            precedence > Precedence(*kids[1]))
        {
            point = y;
            r = kids[2].get();
            break;
        }
        if (y == &m_root)
        {
            point = y;
            break;
        }
        current = y;
    }

    if (r == &node)
        return node;
    if (!r)
    {
        // The walk reached the root: everything parsed so far becomes the left operand.
        auto group = std::make_unique<CUdtrykNode>(CUdtrykNode::kGroup);
        group->m_children = std::move(m_root.m_children);
        // A moved-from vector has no promised content.
        m_root.m_children.clear();
        m_root.m_children.push_back(std::move(group));
        return m_root;
    }
    for (auto& child : point->m_children)
    {
        if (child.get() != r)
            continue;
        auto group = std::make_unique<CUdtrykNode>(CUdtrykNode::kGroup);
        // The new group takes over the slot of r, so its siblings keep their index. "2+3*4*5"
        // wraps 3*4 this way before the 5 is added.
        group->m_children.push_back(std::move(child));
        child = std::move(group);
        return *child;
    }
    return node;
}

// Nodes hold no pointer to their parent, so it is searched for by address. Asking for m_root
// itself gives null.
CUdtrykNode* CUdtryk::FindParent(CUdtrykNode& within, const CUdtrykNode& child)
{
    for (auto& kid : within.m_children)
    {
        if (kid.get() == &child)
            return &within;
        if (CUdtrykNode* found = FindParent(*kid, child))
            return found;
    }
    return nullptr;
}

void CUdtryk::Reset()
{
    m_divisionByZero = false;
    ResetNode(m_root);
}

void CUdtryk::ResetNode(CUdtrykNode& node)
{
    node.m_computedKind = node.m_kind;
    node.m_evaluated = false;
    // Numbers keep the value the parse gave them. Groups must start at 0, because EvaluateNode
    // leaves the value alone where it cannot compute one.
    if (node.m_kind != CUdtrykNode::kNumber)
        node.m_value = 0.0;
    for (auto& child : node.m_children)
        ResetNode(*child);
}

void CUdtryk::Evaluate()
{
    EvaluateNode(m_root);
}

void CUdtryk::EvaluateNode(CUdtrykNode& node)
{
    for (auto& child : node.m_children)
        if (!child->m_children.empty() && !child->m_evaluated)
            EvaluateNode(*child);

    auto& kids = node.m_children;
    if (kids.size() == 1)
    {
        // Taking over the kind as well lets the parent see a wrapped number as a number.
        node.m_computedKind = kids[0]->m_computedKind;
        node.m_text = kids[0]->m_text;
        node.m_value = kids[0]->m_value;
        kids[0]->m_evaluated = true;
        return;
    }
    if (kids.size() == 3)
    {
        const CUdtrykNode& left = *kids[0];
        const CUdtrykNode& middle = *kids[1];
        const CUdtrykNode& right = *kids[2];
        if (left.m_computedKind == CUdtrykNode::kOpen &&
            right.m_computedKind == CUdtrykNode::kClose)
        {
            node.m_computedKind = middle.m_computedKind;
            node.m_text = middle.m_text;
            node.m_value = middle.m_value;
        }
        else if (middle.m_computedKind == CUdtrykNode::kOperator)
        {
            // Set even when no value is computed: "()+3" becomes the number 0, while "2+" gives 2.
            node.m_computedKind = CUdtrykNode::kNumber;
            // An empty right operand counts 0; a left operand without a value gives 0.
            if (left.m_computedKind == CUdtrykNode::kNumber)
            {
                const double a = left.m_value;
                const double b = right.m_value;
                if (middle.m_text == "+")
                    node.m_value = a + b;
                else if (middle.m_text == "-")
                    node.m_value = a - b;
                else if (middle.m_text == "*")
                    node.m_value = a * b;
                else if (b == 0.0)
                    m_divisionByZero = true;
                else
                    node.m_value = a / b;
            }
        }
    }
    for (auto& child : kids)
        child->m_evaluated = true;
    node.m_evaluated = true;
}

bool CUdtryk::IsValid() const
{
    // The flag counts for the whole formula: "1+2/0" leaves 1 in the root and is still invalid.
    return !m_divisionByZero && std::isfinite(m_root.m_value);
}

double CUdtryk::GetValue() const
{
    return IsValid() ? m_root.m_value : 0.0;
}
