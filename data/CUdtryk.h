#pragma once

#include <memory>
#include <string>
#include <vector>

/// One node of a parsed counter formula: a group, a number, an operator or a parenthesis.
struct CUdtrykNode
{
    enum Kind
    {
        kGroup = 0,
        kNumber = 3,
        kOperator = 6,
        kOpen = 7,
        kClose = 8
    };

    explicit CUdtrykNode(int kind = kGroup) : m_kind(kind), m_computedKind(kind) {}
    virtual ~CUdtrykNode() = default;

    int m_kind;
    /// The kind after evaluation: a group or operator that got a value becomes a number.
    int m_computedKind;
    bool m_evaluated = false;
    /// "+", "-", "*" or "/" for an operator.
    std::string m_text;
    double m_value = 0.0;
    std::vector<std::unique_ptr<CUdtrykNode>> m_children;
};

/// Parses and computes a counter formula: numbers, + - * / with the usual precedence,
/// parentheses and blanks. What it cannot read gives 0 or is ignored; a division by zero
/// (or any non-finite result) makes the formula invalid with the value 0.
class CUdtryk
{
public:
    CUdtryk() = default;
    virtual ~CUdtryk() = default;
    CUdtryk(const CUdtryk&) = delete;
    CUdtryk& operator=(const CUdtryk&) = delete;

    /// Stores the formula and parses it; call once per object.
    void SetUdtryk(const std::string& udtryk);
    /// Prepares every node for evaluation.
    void Reset();
    /// Computes the tree bottom-up.
    void Evaluate();

    /// The formula's value after Evaluate; 0 when it is not valid.
    double GetValue() const;
    /// False when the evaluation divided by zero or gave no finite number.
    bool IsValid() const;
    const std::string& GetUdtryk() const { return m_udtryk; }
    const CUdtrykNode& GetRoot() const { return m_root; }

private:
    void SkipBlanks();
    bool NumberStarts(const CUdtrykNode& receiver) const;
    void ParseSequence(CUdtrykNode& node);
    CUdtrykNode& FindReceiver(CUdtrykNode& node, const std::string& op);
    CUdtrykNode* FindParent(CUdtrykNode& within, const CUdtrykNode& child);
    void ResetNode(CUdtrykNode& node);
    void EvaluateNode(CUdtrykNode& node);

    std::string m_udtryk;
    std::size_t m_pos = 0;
    CUdtrykNode m_root;
    bool m_divisionByZero = false;
};
