#pragma once

/// Gives a variable (plain or atomic) a value for one scope and then puts the previous one back, also when an
/// exception passes. Made for re-entry flags: `const ScopedValue inIdle(m_bInIdle, true);`
template <class Variable, class Value>
class [[nodiscard]] ScopedValue {
public:
    ScopedValue(Variable& variable, Value value) : m_variable(variable), m_previous(variable) {
        m_variable = value;
    }
    ~ScopedValue() { m_variable = m_previous; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    Variable& m_variable;
    Value m_previous;
};
