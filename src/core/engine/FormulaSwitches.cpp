/*
 * Hands out solver variables for rules on demand, one per rule in scope. m_rules and m_vars grow
 * in step, and m_at holds a rule's index in both.
 */
#include "engine/FormulaSwitches.h"

#include "rules/ClauseSink.h"

CFormulaSwitches::CFormulaSwitches(bool on, bool everyRule, std::map<SRuleSwitch, wug::WeekMask> rules)
    : m_on(on)
    , m_everyRule(everyRule)
    , m_scope(std::move(rules))
{
}

bool CFormulaSwitches::Loosens(const SRuleSwitch& rule, int slot) const
{
    if (!m_on)
        return false;
    if (m_everyRule)
        return true;
    const auto at = m_scope.find(rule);
    // A negative slot asks only whether the rule is in scope; otherwise its bit in the mask
    // decides.
    return at != m_scope.end() && (slot < 0 || (at->second & (wug::WeekMask {1} << slot)));
}

void CFormulaSwitches::Clear()
{
    m_rules.clear();
    m_vars.clear();
    m_at.clear();
    m_periodVars.clear();
}

int CFormulaSwitches::Switch(IClauseSink& out, SRuleSwitch::EKind kind, int index)
{
    const SRuleSwitch rule {kind, index};
    if (!Loosens(rule, -1))
        return 0;
    const auto [at, fresh] = m_at.try_emplace(rule, m_rules.size());
    if (fresh) {
        m_rules.push_back(rule);
        m_vars.push_back(out.NewVar());
    }
    return m_vars[at->second];
}

int CFormulaSwitches::PeriodSwitch(IClauseSink& out, SRuleSwitch::EKind kind, int index, int slot)
{
    const int rule = Switch(out, kind, index);
    // Switch has to come first, as it fills m_at; for a rule without a switch, at() throws.
    const ClosedPeriod key {m_at.at({kind, index}), slot};
    const auto [at, fresh] = m_periodVars.try_emplace(key, 0);
    if (fresh) {
        at->second = out.NewVar();
        // The period's switch implies the rule's, so no period is loosened while the rule holds.
        out.Clause({-at->second, rule});
    }
    return at->second;
}
