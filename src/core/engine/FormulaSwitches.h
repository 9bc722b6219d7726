#pragma once

#include "engine/RuleSwitch.h"
#include "foundation/Vocabulary.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

class IClauseSink;

// The switches of a formula written for the reason: a variable for each
// rule the clerk can change that the formula lets go of when it is true,
// made when a rule's clauses first ask for it, and for a period rule one
// more by period, which needs the rule's. Without switches, or for a rule
// the scope leaves out, a rule has none (0).
class CFormulaSwitches {
public:
    // A period (slot) of a period rule, by index in Rules().
    using ClosedPeriod = std::pair<std::size_t, int>;

    // With `on`, every rule gets a switch, or only those `rules` lists
    // (unless `everyRule`), a period rule in the periods listed with it.
    CFormulaSwitches(bool on, bool everyRule, std::map<SRuleSwitch, wug::WeekMask> rules);

    bool On() const { return m_on; }
    // Whether the rule has a switch, in that period (-1: in some period).
    bool Loosens(const SRuleSwitch& rule, int slot) const;

    // Forgets the switches made, to write the formula again with the same numbers.
    void Clear();
    // The switch of a rule, its variable made through `out` at first use;
    // 0 when it has none.
    int Switch(IClauseSink& out, SRuleSwitch::EKind kind, int index = -1);
    // The switch of a period rule in one period, which needs the rule's.
    int PeriodSwitch(IClauseSink& out, SRuleSwitch::EKind kind, int index, int slot);

    // The rules that have a switch, in the order they were made, and their variables.
    const std::vector<SRuleSwitch>& Rules() const { return m_rules; }
    const std::vector<int>& Variables() const { return m_vars; }
    const std::map<ClosedPeriod, int>& PeriodVariables() const { return m_periodVars; }

private:
    bool m_on;
    bool m_everyRule;
    std::map<SRuleSwitch, wug::WeekMask> m_scope;
    std::vector<SRuleSwitch> m_rules;
    std::vector<int> m_vars;
    std::map<SRuleSwitch, std::size_t> m_at;
    std::map<ClosedPeriod, int> m_periodVars;
};
