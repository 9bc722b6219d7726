#include "engine/ExactSearch.h"

#include "rules/AgeRule.h"
#include "rules/AtOnceRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/ClauseSink.h"
#include "rules/FixedLessonRule.h"
#include "rules/OnceRule.h"
#include "rules/SexRule.h"
#include "rules/SpreadRule.h"
#include "rules/SubjectPeriodRule.h"

#include <cadical.hpp>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// Lists no longer than this get an at-most-one as pairs of clauses.
constexpr std::size_t kPairwiseUpTo = 6;
// A teacher's week is said to fill up only when at most this many of his
// periods stay free; with more it costs clauses and decides nothing.
constexpr int kTeacherSlackUpTo = 2;
// The search around the hint: the conflicts allowed to each try, and the
// tries before the whole school is searched.
constexpr int kNeighbourhoodConflicts = 20000;
constexpr int kNeighbourhoodTries = 12;

} // namespace

class CExactSearch::CStopper : public CaDiCaL::Terminator {
public:
    explicit CStopper(const CExactSearch::KeepGoing& keepGoing)
        : m_keepGoing(keepGoing)
    {
    }
    bool terminate() override
    {
        m_stopped = m_stopped || !m_keepGoing();
        return m_stopped;
    }
    bool Stopped() const { return m_stopped; }

private:
    const CExactSearch::KeepGoing& m_keepGoing;
    bool m_stopped = false;
};

class CExactSearch::CSink : public IClauseSink {
public:
    explicit CSink(CExactSearch& search)
        : m_search(search)
    {
    }
    int NewVar() override { return m_search.NewVar(); }
    void Clause(const std::vector<int>& lits) override { m_search.Clause(lits); }
    void Require(const std::vector<int>& lits) override { m_search.Require(lits); }
    std::vector<int> CountExactly(const std::vector<int>& lits, int limit) override
    {
        return m_search.Count(lits, limit, ECount::Exact);
    }
    int Exactly(const std::vector<int>& lits, int count, int relax) override
    {
        return m_search.Exactly(lits, count, relax);
    }
    std::vector<int> CountAtLeast(const std::vector<int>& lits, int limit) override
    {
        return m_search.Count(lits, limit, ECount::AtLeast);
    }
    std::vector<int> SumAtLeast(std::vector<std::vector<int>> parts, int limit) override
    {
        return m_search.SumAtLeast(std::move(parts), limit);
    }
    void AtMost(const std::vector<int>& lits, int most, int relax) override
    {
        m_search.AtMost(lits, most, relax);
    }
    void LimitCount(const std::vector<int>& atLeast, int most, int relax) override
    {
        m_search.LimitCount(atLeast, most, relax);
    }

private:
    CExactSearch& m_search;
};

// While it lives, the requirements written are those of its classes.
class CExactSearch::CRequiredOf {
public:
    CRequiredOf(CExactSearch& search, const std::vector<int>& classes)
        : m_search(search)
    {
        m_search.m_required.clear();
        for (const int cls : classes)
            if (const int selector = m_search.m_classSelectors[static_cast<std::size_t>(cls)])
                m_search.m_required.push_back(-selector);
    }
    ~CRequiredOf() { m_search.m_required.clear(); }
    CRequiredOf(const CRequiredOf&) = delete;
    CRequiredOf& operator=(const CRequiredOf&) = delete;

private:
    CExactSearch& m_search;
};

CExactSearch::CExactSearch(const CSchoolModel& model, EEncoding encoding, SSearchScope scope)
    : m_model(model)
    , m_encoding(encoding)
    , m_scope(std::move(scope))
    , m_solver(std::make_unique<CaDiCaL::Solver>())
{
    m_solver->set("quiet", 1);
    // Measured on schools a lesson short of full: the solver's stable mode
    // alone decides them several times faster, and clauses kept in place
    // (no arena, which copies them all when it tidies up) spare a third
    // more memory on a long search.
    m_solver->set("stabilizeonly", 1);
    m_solver->set("arena", 0);
}

CExactSearch::~CExactSearch() = default;

bool CExactSearch::InScope(int cls) const
{
    return m_scope.classes.empty() || m_scope.classes[static_cast<std::size_t>(cls)];
}

bool CExactSearch::Loosens(const SRuleSwitch& rule, int slot) const
{
    if (m_encoding != EEncoding::WithSwitches)
        return false;
    if (m_scope.everyRule)
        return true;
    const auto at = m_scope.rules.find(rule);
    return at != m_scope.rules.end() && (slot < 0 || (at->second & CSchoolModel::Bit(slot)));
}

int CExactSearch::Switch(SRuleSwitch::EKind kind, int index)
{
    const SRuleSwitch rule {kind, index};
    if (!Loosens(rule, -1))
        return 0;
    const auto [at, fresh] = m_switchAt.try_emplace(rule, m_switches.size());
    if (fresh) {
        m_switches.push_back(rule);
        m_switchVars.push_back(NewVar());
    }
    return m_switchVars[at->second];
}

int CExactSearch::LessonCountSwitch(int classSubject)
{
    if (m_encoding != EEncoding::WithSwitches)
        return 0;
    return Switch(SRuleSwitch::EKind::WeeklyLessons, m_lessonCountOf.at(static_cast<std::size_t>(classSubject)));
}

void CExactSearch::Freeze()
{
    const auto& units = m_model.Units();
    const std::size_t teachers = m_model.Teachers().size();
    m_frozenBusy.assign(teachers, 0);
    m_frozenDay.assign(teachers, std::vector<int>(CSchoolModel::kDays, 0));
    m_frozenPE.assign(CSchoolModel::kSlots, 0);
    m_frozenPEOfGrade.assign(static_cast<std::size_t>(m_model.GradeCount() + 1), std::vector<int>(CSchoolModel::kSlots, 0));
    m_frozenMusic.assign(CSchoolModel::kSlots, 0);
    if (m_scope.frozen.empty())
        return;
    for (std::size_t i = 0; i < units.size() && i < m_scope.frozen.size(); ++i) {
        const auto& u = units[i];
        const int first = m_scope.frozen[i];
        if (InScope(u.cls) || first < 0)
            continue;
        const auto t = static_cast<std::size_t>(u.teacher);
        const int grade = m_model.Classes()[static_cast<std::size_t>(u.cls)].grade;
        for (int k = 0; k < u.size; ++k) {
            const int slot = first + k;
            if (!(m_frozenBusy[t] & CSchoolModel::Bit(slot)))
                ++m_frozenDay[t][static_cast<std::size_t>(CSchoolModel::DayOf(slot) - 1)];
            m_frozenBusy[t] |= CSchoolModel::Bit(slot);
            if (m_model.IsPE(u.subject)) {
                ++m_frozenPE[static_cast<std::size_t>(slot)];
                ++m_frozenPEOfGrade[static_cast<std::size_t>(grade)][static_cast<std::size_t>(slot)];
            }
            if (m_model.IsMusic(u.subject))
                ++m_frozenMusic[static_cast<std::size_t>(slot)];
        }
    }
}

CSchoolModel::Mask CExactSearch::Starts(CSchoolModel::Mask byRules, int subject, int teacher, int size) const
{
    // Not where a frozen class has the teacher.
    const CSchoolModel::Mask busy = m_frozenBusy[static_cast<std::size_t>(teacher)];
    const CSchoolModel::Mask free = ~(busy | (size == 2 ? busy >> 1 : 0));
    if (m_encoding != EEncoding::WithSwitches)
        return byRules & free;
    const auto& who = m_model.Teachers()[static_cast<std::size_t>(teacher)];
    // A period opens where each rule that forbids it has a switch there.
    auto opens = [&](int slot) {
        return (!CSubjectPeriodRule::Forbids(m_model.SubjectAllowed(subject), slot)
                || Loosens(CSubjectPeriodRule::SwitchOf(subject), slot))
            && (!CSexRule::Forbids(who.sexAllowed, slot) || Loosens(CSexRule::SwitchOf(who.sex), slot))
            && (!CBlockedPeriodRule::Forbids(who.blocked, slot) || Loosens(CBlockedPeriodRule::SwitchOf(teacher), slot));
    };
    CSchoolModel::Mask first = byRules;
    for (int s = 0; s < CSchoolModel::kSlots; ++s) {
        if (size == 2 && !CPlacementRules::CanStartDouble(CSchoolModel::PeriodOf(s)))
            continue;
        bool may = true;
        for (int k = 0; k < size && may; ++k)
            may = opens(s + k);
        if (may)
            first |= CSchoolModel::Bit(s);
    }
    return first & free;
}

int CExactSearch::PeriodSwitch(SRuleSwitch::EKind kind, int index, int slot)
{
    const int rule = Switch(kind, index);
    const ClosedPeriod key {m_switchAt.at({kind, index}), slot};
    const auto [at, fresh] = m_periodSwitches.try_emplace(key, 0);
    if (fresh) {
        at->second = NewVar();
        Clause({-at->second, rule});
    }
    return at->second;
}

void CExactSearch::EncodePeriodSwitches()
{
    CSink sink(*this);
    for (const SGroup& group : m_groups) {
        const CSchoolModel::Mask byRules = m_model.FirstSlots(group.subject, group.teacher, group.size);
        const auto& teacher = m_model.Teachers()[static_cast<std::size_t>(group.teacher)];
        for (int s = 0; s < CSchoolModel::kSlots; ++s) {
            const int var = group.var[s];
            if (var == 0 || (byRules & CSchoolModel::Bit(s)))
                continue;
            // Each rule that forbids a cell asks for its switch there.
            for (int k = 0; k < group.size; ++k) {
                const int slot = s + k;
                auto opening = [&](const SRuleSwitch& rule) {
                    return [&, rule] { return PeriodSwitch(rule.kind, rule.index, slot); };
                };
                CSubjectPeriodRule::EncodeCell(sink, var, slot, m_model.SubjectAllowed(group.subject),
                                               opening(CSubjectPeriodRule::SwitchOf(group.subject)));
                CSexRule::EncodeCell(sink, var, slot, teacher.sexAllowed, opening(CSexRule::SwitchOf(teacher.sex)));
                CBlockedPeriodRule::EncodeCell(sink, var, slot, teacher.blocked,
                                               opening(CBlockedPeriodRule::SwitchOf(group.teacher)));
            }
        }
    }
}

void CExactSearch::Clause(std::initializer_list<int> lits)
{
    ++m_clauses;
    if (m_sizing)
        return;
    for (int lit : lits)
        m_solver->add(lit);
    m_solver->add(0);
}

void CExactSearch::Clause(const std::vector<int>& lits)
{
    ++m_clauses;
    if (m_sizing)
        return;
    for (int lit : lits)
        m_solver->add(lit);
    m_solver->add(0);
}

void CExactSearch::Require(std::vector<int> lits)
{
    lits.insert(lits.end(), m_required.begin(), m_required.end());
    Clause(lits);
}

void CExactSearch::AssumeClasses()
{
    for (const int selector : m_classSelectors)
        if (selector != 0)
            m_solver->assume(selector);
}

void CExactSearch::EncodeSized()
{
    // Written twice: once to learn the number of variables, so that the
    // solver sizes its tables once, then to the solver. Growing them
    // clause by clause, or keeping the clauses until their number is
    // known, costs more memory than the formula takes to write.
    const int groupVars = m_vars;
    m_sizing = true;
    Encode();
    m_sizing = false;
    m_solver->reserve(m_vars);
    m_vars = groupVars;
    m_clauses = 0;
    // The switches are made again, with the same numbers.
    m_switches.clear();
    m_switchVars.clear();
    m_switchAt.clear();
    m_periodSwitches.clear();
    m_lessonCountOf.clear();
    Encode();
}

// A totalizer, cut at `limit` outputs.
std::vector<int> CExactSearch::Count(const std::vector<int>& lits, int limit, ECount kind)
{
    if (lits.size() <= 1 || limit <= 0)
        return lits.empty() || limit <= 0 ? std::vector<int> {} : lits;
    const auto half = static_cast<std::ptrdiff_t>(lits.size() / 2);
    const std::vector<int> a = Count(std::vector<int>(lits.begin(), lits.begin() + half), limit, kind);
    const std::vector<int> b = Count(std::vector<int>(lits.begin() + half, lits.end()), limit, kind);
    const int na = static_cast<int>(a.size());
    const int nb = static_cast<int>(b.size());
    const int nr = std::min(na + nb, limit);
    std::vector<int> r(static_cast<std::size_t>(nr));
    for (int& v : r)
        v = NewVar();
    auto at = [](const std::vector<int>& v, int k) { return v[static_cast<std::size_t>(k - 1)]; };
    std::vector<int> clause;
    for (int i = 0; i <= na; ++i)
        for (int j = 0; j <= nb; ++j) {
            // At least i in a and j in b: at least i + j in all.
            if (i + j >= 1) {
                clause.clear();
                if (i > 0)
                    clause.push_back(-at(a, i));
                if (j > 0)
                    clause.push_back(-at(b, j));
                clause.push_back(at(r, std::min(i + j, nr)));
                Clause(clause);
            }
            // At most i in a and j in b: at most i + j in all.
            if (kind == ECount::Exact && i + j + 1 <= nr) {
                clause.clear();
                if (i < na)
                    clause.push_back(at(a, i + 1));
                if (j < nb)
                    clause.push_back(at(b, j + 1));
                clause.push_back(-at(r, i + j + 1));
                Clause(clause);
            }
        }
    return r;
}

std::vector<int> CExactSearch::SumAtLeast(std::vector<std::vector<int>> parts, int limit)
{
    // Merged pairwise, only in the direction that carries "at least".
    while (parts.size() > 1) {
        std::vector<std::vector<int>> merged;
        for (std::size_t p = 0; p + 1 < parts.size(); p += 2) {
            const auto& a = parts[p];
            const auto& b = parts[p + 1];
            const int na = static_cast<int>(a.size());
            const int nb = static_cast<int>(b.size());
            std::vector<int> r(static_cast<std::size_t>(std::min(na + nb, limit)));
            for (int& v : r)
                v = NewVar();
            for (int i = 0; i <= na; ++i)
                for (int j = 0; j <= nb; ++j) {
                    if (i + j == 0)
                        continue;
                    std::vector<int> clause;
                    if (i > 0)
                        clause.push_back(-a[static_cast<std::size_t>(i - 1)]);
                    if (j > 0)
                        clause.push_back(-b[static_cast<std::size_t>(j - 1)]);
                    clause.push_back(r[static_cast<std::size_t>(std::min(i + j, limit) - 1)]);
                    Clause(clause);
                }
            merged.push_back(std::move(r));
        }
        if (parts.size() % 2 == 1)
            merged.push_back(std::move(parts.back()));
        parts = std::move(merged);
    }
    if (parts.empty())
        return {};
    if (static_cast<int>(parts[0].size()) > limit)
        parts[0].resize(static_cast<std::size_t>(limit)); // a lone part, longer than asked
    return parts[0];
}

void CExactSearch::AtMost(const std::vector<int>& lits, int most, int relax)
{
    if (static_cast<int>(lits.size()) <= most)
        return;
    if (relax != 0) {
        const std::vector<int> out = Count(lits, most + 2, ECount::AtLeast);
        Clause({-out[static_cast<std::size_t>(most)], relax});
        if (static_cast<int>(out.size()) > most + 1)
            Clause({-out[static_cast<std::size_t>(most + 1)]});
        return;
    }
    if (most == 0) {
        for (int lit : lits)
            Clause({-lit});
        return;
    }
    if (most == 1 && lits.size() <= kPairwiseUpTo) {
        for (std::size_t i = 0; i < lits.size(); ++i)
            for (std::size_t j = i + 1; j < lits.size(); ++j)
                Clause({-lits[i], -lits[j]});
        return;
    }
    if (most == 1) {
        // A ladder: seen[i] is true once one of the first i + 1 is.
        int seen = lits[0];
        for (std::size_t i = 1; i < lits.size(); ++i) {
            Clause({-seen, -lits[i]});
            if (i + 1 == lits.size())
                break;
            const int next = NewVar();
            Clause({-seen, next});
            Clause({-lits[i], next});
            seen = next;
        }
        return;
    }
    const std::vector<int> out = Count(lits, most + 1, ECount::AtLeast);
    Clause({-out[static_cast<std::size_t>(most)]});
}

void CExactSearch::LimitCount(const std::vector<int>& atLeast, int most, int relax)
{
    if (static_cast<int>(atLeast.size()) > most)
        Clause(relax != 0 ? std::vector<int> {-atLeast[static_cast<std::size_t>(most)], relax}
                          : std::vector<int> {-atLeast[static_cast<std::size_t>(most)]});
    if (relax != 0 && static_cast<int>(atLeast.size()) > most + 1)
        Clause({-atLeast[static_cast<std::size_t>(most + 1)]});
}

int CExactSearch::Exactly(const std::vector<int>& lits, int count, int relax)
{
    if (relax != 0 && count >= 1) {
        const std::vector<int> out = Count(lits, count + 1);
        const int n = static_cast<int>(out.size());
        auto at = [&](int k) { return out[static_cast<std::size_t>(k - 1)]; }; // at least k
        if (count - 1 > n) {
            Require({}); // no room even for one fewer
            return 0;
        }
        if (count >= 2)
            Require({at(count - 1)});
        if (n > count)
            Clause({-at(count + 1)});
        if (count > n) {
            Require({relax});
            return 0;
        }
        Require({at(count), relax});
        return -at(count);
    }
    if (count > static_cast<int>(lits.size())) {
        Require({}); // no room: there is no timetable
        return 0;
    }
    if (count == 0) {
        AtMost(lits, 0);
        return 0;
    }
    if (count == 1) {
        Require(lits);
        AtMost(lits, 1);
        return 0;
    }
    const std::vector<int> out = Count(lits, count + 1);
    Require({out[static_cast<std::size_t>(count - 1)]});
    if (static_cast<int>(out.size()) > count)
        Clause({-out[static_cast<std::size_t>(count)]});
    return 0;
}

void CExactSearch::EncodeFill(const std::vector<std::vector<int>>& cellsBySlot, int lessons, int slackUpTo,
                              const std::vector<int>& countSwitches)
{
    int open = 0;
    for (const auto& cells : cellsBySlot)
        if (!cells.empty())
            ++open;
    const int freeAtMost = open - lessons;
    // Where a lesson count may be let go, the fill holds only while every
    // such count is kept: `unless` is true only when one is let go.
    int unless = 0;
    if (!countSwitches.empty()) {
        unless = NewVar();
        std::vector<int> clause {-unless};
        clause.insert(clause.end(), countSwitches.begin(), countSwitches.end());
        Clause(clause);
    }
    auto limit = [&](std::vector<int> clause) {
        if (unless != 0)
            clause.push_back(unless);
        Require(clause);
    };
    if (freeAtMost < 0) {
        // More lessons than periods: said at once, where the limits alone
        // would leave the solver to try every way of packing them.
        limit({});
        return;
    }
    if (lessons <= 0 || freeAtMost >= open || freeAtMost > slackUpTo)
        return;
    std::vector<int> free;
    for (const auto& cells : cellsBySlot) {
        if (cells.empty())
            continue;
        if (freeAtMost == 0) {
            limit(cells);
            continue;
        }
        // Free when none of its cells holds a lesson (it may be called
        // free otherwise too, which only counts against the limit).
        const int isFree = NewVar();
        std::vector<int> clause = cells;
        clause.push_back(isFree);
        Clause(clause);
        free.push_back(isFree);
    }
    if (free.empty())
        return;
    if (unless == 0 && m_required.empty()) {
        AtMost(free, freeAtMost);
        return;
    }
    const std::vector<int> out = Count(free, freeAtMost + 1, ECount::AtLeast);
    if (static_cast<int>(out.size()) > freeAtMost)
        limit({-out[static_cast<std::size_t>(freeAtMost)]});
}

void CExactSearch::CellLiterals(const SGroup& group, int slot, std::vector<int>& out) const
{
    if (group.var[slot] != 0)
        out.push_back(group.var[slot]);
    if (group.size == 2 && CSchoolModel::PeriodOf(slot) > 1 && group.var[slot - 1] != 0)
        out.push_back(group.var[slot - 1]);
}

void CExactSearch::AddChoiceGroups(int classSubject,
                                   std::map<std::tuple<int, int, int, int>, std::size_t>& index)
{
    const auto& cs = m_model.ClassSubjects()[static_cast<std::size_t>(classSubject)];
    const int singles = cs.weekly - (cs.hasDouble ? 2 : 0);
    for (const auto& giver : cs.givers)
        for (const int size : {1, 2}) {
            const bool gives = size == 2 ? cs.hasDouble && giver.lessons >= 2
                                         : singles > 0 && giver.lessons >= 1;
            if (!gives || !index.try_emplace({cs.cls, cs.subject, giver.teacher, size}, m_groups.size()).second)
                continue;
            SGroup group;
            group.cls = cs.cls;
            group.subject = cs.subject;
            group.teacher = giver.teacher;
            group.classSubject = classSubject;
            group.size = size;
            group.choice = true;
            const CSchoolModel::Mask first =
                Starts(m_model.FirstSlots(cs.subject, giver.teacher, size), cs.subject, giver.teacher, size);
            for (int s = 0; s < CSchoolModel::kSlots; ++s)
                if (first & CSchoolModel::Bit(s))
                    group.var[s] = NewVar();
            m_groups.push_back(group);
        }
}

void CExactSearch::BuildGroups()
{
    std::map<std::tuple<int, int, int, int>, std::size_t> index;
    std::vector<char> choiceAdded(m_model.ClassSubjects().size(), 0);
    const auto& units = m_model.Units();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto& u = units[i];
        if (!InScope(u.cls))
            continue;
        const auto cs = static_cast<std::size_t>(u.classSubject);
        if (!m_model.ClassSubjects()[cs].teachersFixed) {
            if (!choiceAdded[cs]) {
                choiceAdded[cs] = 1;
                AddChoiceGroups(u.classSubject, index);
            }
            m_groups[index.at({u.cls, u.subject, u.teacher, u.size})].units.push_back(static_cast<int>(i));
            continue;
        }
        auto [at, fresh] = index.try_emplace({u.cls, u.subject, u.teacher, u.size}, m_groups.size());
        if (fresh) {
            SGroup group;
            group.cls = u.cls;
            group.subject = u.subject;
            group.teacher = u.teacher;
            group.classSubject = u.classSubject;
            group.size = u.size;
            m_groups.push_back(group);
        }
        SGroup& group = m_groups[at->second];
        group.units.push_back(static_cast<int>(i));
        // The units of a group share their rules; a unit that differs
        // narrows the group's periods to those every unit may take.
        const CSchoolModel::Mask first = Starts(u.firstSlots, u.subject, u.teacher, u.size);
        for (int s = 0; s < CSchoolModel::kSlots; ++s) {
            const bool may = (first & CSchoolModel::Bit(s)) != 0;
            if (fresh && may)
                group.var[s] = NewVar();
            else if (!may)
                group.var[s] = 0;
        }
    }
}

void CExactSearch::EncodeSpread(int classSubject, const std::vector<int>& groups)
{
    const auto& cs = m_model.ClassSubjects()[static_cast<std::size_t>(classSubject)];
    CSpreadRule::SWeek week;
    week.weekly = cs.weekly;
    week.hasDouble = cs.hasDouble;
    for (int day = 0; day < CSchoolModel::kDays; ++day)
        for (int g : groups) {
            const SGroup& group = m_groups[static_cast<std::size_t>(g)];
            for (int p = 0; p < CSchoolModel::kPeriods; ++p) {
                const int var = group.var[day * CSchoolModel::kPeriods + p];
                if (var != 0)
                    (group.size == 2 ? week.doubleStarts[day] : week.singles[day]).push_back(var);
            }
        }
    week.relax = [&] { return LessonCountSwitch(classSubject); };
    CSink sink(*this);
    CSpreadRule::Encode(sink, week);
}

void CExactSearch::EncodeChoice(int classSubject, const std::vector<int>& groups)
{
    const auto& cs = m_model.ClassSubjects()[static_cast<std::size_t>(classSubject)];
    std::vector<int> singles;
    std::vector<int> doubles;
    std::map<int, std::vector<int>> cellsOf; // teacher: his lessons, a double lesson twice
    for (int g : groups) {
        const SGroup& group = m_groups[static_cast<std::size_t>(g)];
        for (int s = 0; s < CSchoolModel::kSlots; ++s) {
            if (group.var[s] == 0)
                continue;
            (group.size == 2 ? doubles : singles).push_back(group.var[s]);
            for (int k = 0; k < group.size; ++k)
                cellsOf[group.teacher].push_back(group.var[s]);
        }
    }
    const int single = cs.weekly - (cs.hasDouble ? 2 : 0);
    Exactly(singles, single, single > 0 ? LessonCountSwitch(classSubject) : 0);
    if (cs.hasDouble)
        Exactly(doubles, 1);
    for (const auto& giver : cs.givers)
        AtMost(cellsOf[giver.teacher], std::max(0, giver.lessons));
}

void CExactSearch::Encode()
{
    using EKind = SRuleSwitch::EKind;
    CSink sink(*this);
    // A selector for every class, which its requirements hold under.
    m_classSelectors.assign(m_model.Classes().size(), 0);
    for (std::size_t c = 0; c < m_classSelectors.size(); ++c)
        if (InScope(static_cast<int>(c)))
            m_classSelectors[c] = NewVar();
    if (m_encoding == EEncoding::WithSwitches) {
        // One lesson count for the classes of a grade (its liberal-arts
        // classes apart) and subject: the first class subject stands for it.
        std::map<std::tuple<int, bool, int>, int> first;
        for (std::size_t cs = 0; cs < m_model.ClassSubjects().size(); ++cs) {
            const auto& info = m_model.ClassSubjects()[cs];
            const auto& cls = m_model.Classes()[static_cast<std::size_t>(info.cls)];
            m_lessonCountOf.push_back(
                first.try_emplace({cls.grade, cls.liberal, info.subject}, static_cast<int>(cs)).first->second);
        }
        EncodePeriodSwitches();
    }
    // A fixed lesson stands where it is: its group starts a lesson there.
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        for (int unit : m_groups[g].units) {
            const int slot = m_model.Units()[static_cast<std::size_t>(unit)].fixedSlot;
            if (slot < 0)
                continue;
            const SRuleSwitch rule = CFixedLessonRule::SwitchOf(unit);
            const int relax = Switch(rule.kind, rule.index);
            const CRequiredOf requiredOf(*this, {m_groups[g].cls});
            CFixedLessonRule::EncodeLesson(sink, m_groups[g].var[slot], relax);
        }

    // The single lessons of a subject spread over the days, when one
    // teacher gives them all, are counted by the spread alone: its day
    // counts add up to the week's (with switches, where the count may be
    // let go, only while a lesson fewer is still spread).
    std::vector<int> singleGroups(m_model.ClassSubjects().size(), 0);
    for (const SGroup& group : m_groups)
        if (group.size == 1)
            ++singleGroups[static_cast<std::size_t>(group.classSubject)];
    auto countedBySpread = [&](const SGroup& group) {
        const auto& cs = m_model.ClassSubjects()[static_cast<std::size_t>(group.classSubject)];
        return (LessonCountSwitch(group.classSubject) == 0 || CPlacementRules::IsSpread(cs.weekly - 1)) && cs.spread
            && cs.teachersFixed && !group.choice && group.size == 1
            && singleGroups[static_cast<std::size_t>(group.classSubject)] == 1;
    };
    // With switches a class's subject may fall one lesson short, in one
    // of its groups at most.
    std::map<int, std::vector<int>> shortOf;
    for (const SGroup& group : m_groups) {
        if (group.choice || countedBySpread(group))
            continue;
        std::vector<int> starts;
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            if (group.var[s] != 0)
                starts.push_back(group.var[s]);
        const int relax = group.size == 1 ? LessonCountSwitch(group.classSubject) : 0;
        const CRequiredOf requiredOf(*this, {group.cls});
        if (const int fewer = Exactly(starts, static_cast<int>(group.units.size()), relax))
            shortOf[group.classSubject].push_back(fewer);
    }
    for (const auto& [classSubject, fewer] : shortOf)
        AtMost(fewer, 1);

    const auto& classes = m_model.Classes();
    std::vector<std::vector<int>> byClass(classes.size());
    std::vector<std::vector<int>> byTeacher(m_model.Teachers().size());
    std::vector<std::vector<int>> byClassSubject(m_model.ClassSubjects().size());
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        byClass[static_cast<std::size_t>(m_groups[g].cls)].push_back(static_cast<int>(g));
        byTeacher[static_cast<std::size_t>(m_groups[g].teacher)].push_back(static_cast<int>(g));
        byClassSubject[static_cast<std::size_t>(m_groups[g].classSubject)].push_back(static_cast<int>(g));
    }
    auto cellsOf = [&](const std::vector<int>& groups, int slot, auto keep) {
        std::vector<int> cells;
        for (int g : groups)
            if (keep(m_groups[static_cast<std::size_t>(g)]))
                CellLiterals(m_groups[static_cast<std::size_t>(g)], slot, cells);
        return cells;
    };
    auto all = [](const SGroup&) { return true; };

    for (std::size_t cs = 0; cs < byClassSubject.size(); ++cs)
        if (!m_model.ClassSubjects()[cs].teachersFixed && !byClassSubject[cs].empty()) {
            const CRequiredOf requiredOf(*this, {m_model.ClassSubjects()[cs].cls});
            EncodeChoice(static_cast<int>(cs), byClassSubject[cs]);
        }

    // One lesson at a time in a class, and for a teacher.
    for (const auto& groups : byClass)
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            COnceRule::EncodePeriod(sink, cellsOf(groups, s, all));
    for (const auto& groups : byTeacher)
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            COnceRule::EncodePeriod(sink, cellsOf(groups, s, all));

    // Implied: a class holds all its lessons, so no more of its periods stay
    // free than its lessons leave; likewise a teacher's. Said outright, this
    // lets the solver see a near-full week fill up, which it is slow to
    // find from the one-lesson-at-a-time limits alone.
    std::vector<int> classCells(classes.size(), 0);
    for (const auto& cs : m_model.ClassSubjects())
        classCells[static_cast<std::size_t>(cs.cls)] += cs.weekly;
    // With switches, the lesson counts that may leave a class or a teacher
    // a lesson fewer to hold.
    std::vector<std::vector<int>> classCounts(classes.size());
    std::vector<std::vector<int>> teacherCounts(m_model.Teachers().size());
    auto addOnce = [](std::vector<int>& list, int lit) {
        if (lit != 0 && std::find(list.begin(), list.end(), lit) == list.end())
            list.push_back(lit);
    };
    for (const SGroup& group : m_groups) {
        const int count = LessonCountSwitch(group.classSubject);
        addOnce(classCounts[static_cast<std::size_t>(group.cls)], count);
        addOnce(teacherCounts[static_cast<std::size_t>(group.teacher)], count);
    }
    for (std::size_t c = 0; c < classes.size(); ++c) {
        if (!InScope(static_cast<int>(c)))
            continue;
        std::vector<std::vector<int>> cells(CSchoolModel::kSlots);
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            cells[static_cast<std::size_t>(s)] = cellsOf(byClass[c], s, all);
        const CRequiredOf requiredOf(*this, {static_cast<int>(c)});
        EncodeFill(cells, classCells[c], CSchoolModel::kSlots, classCounts[c]);
    }
    std::vector<int> teacherCells(m_model.Teachers().size(), 0);
    for (const SGroup& group : m_groups)
        if (!group.choice)
            teacherCells[static_cast<std::size_t>(group.teacher)] +=
                group.size * static_cast<int>(group.units.size());
    for (std::size_t t = 0; t < teacherCells.size(); ++t) {
        std::vector<std::vector<int>> cells(CSchoolModel::kSlots);
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            cells[static_cast<std::size_t>(s)] = cellsOf(byTeacher[t], s, all);
        // A teacher's week fills up only while all his classes hold their lessons.
        std::vector<int> his;
        for (const int g : byTeacher[t])
            if (std::find(his.begin(), his.end(), m_groups[static_cast<std::size_t>(g)].cls) == his.end())
                his.push_back(m_groups[static_cast<std::size_t>(g)].cls);
        const CRequiredOf requiredOf(*this, his);
        EncodeFill(cells, teacherCells[t], kTeacherSlackUpTo, teacherCounts[t]);
    }

    // The day limit of older teachers.
    const auto& teachers = m_model.Teachers();
    for (std::size_t t = 0; t < teachers.size(); ++t) {
        if (!CAgeRule::Binds(teachers[t].dayCap))
            continue;
        // What the frozen classes leave of his cap each day.
        for (int day = 0; day < CSchoolModel::kDays; ++day)
            CAgeRule::EncodeDay(
                sink,
                [&](int period) { return cellsOf(byTeacher[t], day * CSchoolModel::kPeriods + period - 1, all); },
                Left(teachers[t].dayCap, m_frozenDay[t][static_cast<std::size_t>(day)]), [&] {
                    const SRuleSwitch rule = CAgeRule::SwitchOf(teachers[t].sex);
                    return Switch(rule.kind, rule.index);
                });
    }

    // A teacher does not give a class both periods of the 4/5 pair of a day.
    for (const auto& groups : byClass) {
        std::map<int, std::vector<int>> ofTeacher;
        for (int g : groups)
            ofTeacher[m_groups[static_cast<std::size_t>(g)].teacher].push_back(g);
        for (const auto& entry : ofTeacher) {
            const std::vector<int>& mine = entry.second;
            for (int day = 1; day <= CSchoolModel::kDays; ++day)
                m_model.Pair().EncodeDay(sink, [&](int period) {
                    return cellsOf(mine, CSchoolModel::Slot(day, period), all);
                });
        }
    }

    // Classes at 体育 or 音乐 at the same time.
    std::vector<int> everyGroup(m_groups.size());
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        everyGroup[g] = static_cast<int>(g);
    auto isPE = [&](const SGroup& g) { return m_model.IsPE(g.subject); };
    auto isMusic = [&](const SGroup& g) { return m_model.IsMusic(g.subject); };
    for (int s = 0; s < CSchoolModel::kSlots; ++s) {
        const auto slot = static_cast<std::size_t>(s);
        // What the frozen classes leave of the limits in this period.
        CAtOnceRule::SPeriod period;
        period.grades = m_model.GradeCount();
        period.schoolLeft = Left(m_model.PESchoolCap(), m_frozenPE[slot]);
        period.gradeLeft.assign(static_cast<std::size_t>(m_model.GradeCount() + 1), m_model.PEGradeCap());
        for (int grade = 1; grade <= m_model.GradeCount(); ++grade)
            period.gradeLeft[static_cast<std::size_t>(grade)] =
                Left(m_model.PEGradeCap(), m_frozenPEOfGrade[static_cast<std::size_t>(grade)][slot]);
        period.musicLeft = Left(m_model.MusicCap(), m_frozenMusic[slot]);
        period.peCells = [&](int grade) {
            if (grade == 0)
                return cellsOf(everyGroup, s, isPE);
            return cellsOf(everyGroup, s, [&](const SGroup& g) {
                return isPE(g) && classes[static_cast<std::size_t>(g.cls)].grade == grade;
            });
        };
        period.musicCells = [&] { return cellsOf(everyGroup, s, isMusic); };
        period.relax = [&](CAtOnceRule::ELimit which) {
            switch (which) {
            case CAtOnceRule::ELimit::PESchool:
                return Switch(EKind::PESchoolCap);
            case CAtOnceRule::ELimit::PEGrade:
                return Switch(EKind::PEGradeCap);
            case CAtOnceRule::ELimit::Music:
                break;
            }
            return Switch(EKind::MusicCap);
        };
        m_model.AtOnce().EncodePeriod(sink, period);
    }

    // The even spread of subjects with five or more lessons.
    for (std::size_t cs = 0; cs < byClassSubject.size(); ++cs)
        if (m_model.ClassSubjects()[cs].spread && !byClassSubject[cs].empty()) {
            const CRequiredOf requiredOf(*this, {m_model.ClassSubjects()[cs].cls});
            EncodeSpread(static_cast<int>(cs), byClassSubject[cs]);
        }
}

int CExactSearch::SolveAroundHint(const std::vector<std::pair<int, int>>& hinted, const CStopper& stopper,
                                  const std::function<void()>& assumeRules)
{
    // The classes the hint leaves short.
    std::vector<int> lessons(m_model.Classes().size(), 0);
    for (const auto& u : m_model.Units())
        ++lessons[static_cast<std::size_t>(u.cls)];
    for (const auto& [cls, var] : hinted)
        --lessons[static_cast<std::size_t>(cls)];
    std::vector<char> loose(m_model.Classes().size(), 0);
    for (std::size_t c = 0; c < loose.size(); ++c)
        loose[c] = lessons[c] > 0 ? 1 : 0;

    // First around the hint: the classes it leaves short are searched, the
    // others keep the hint's lessons. Where that fails, the classes whose
    // lessons stood in the way are let go too, and the search tries again;
    // where a try runs out of conflicts, the classes that share a teacher
    // with those searched. The last try, over the whole school, proves
    // when there is no timetable.
    std::vector<std::vector<int>> classesOf(m_model.Teachers().size());
    for (const SGroup& group : m_groups)
        classesOf[static_cast<std::size_t>(group.teacher)].push_back(group.cls);
    for (int tries = 0; tries < kNeighbourhoodTries; ++tries) {
        AssumeClasses();
        bool assumed = false;
        for (const auto& [cls, var] : hinted)
            if (!loose[static_cast<std::size_t>(cls)]) {
                m_solver->assume(var);
                assumed = true;
            }
        if (!assumed)
            break;
        assumeRules();
        m_solver->limit("conflicts", kNeighbourhoodConflicts);
        const int result = m_solver->solve();
        if (result == 10 || stopper.Stopped())
            return result;
        bool widened = false;
        if (result == 20) {
            for (const auto& [cls, var] : hinted)
                if (!loose[static_cast<std::size_t>(cls)] && m_solver->failed(var)) {
                    loose[static_cast<std::size_t>(cls)] = 1;
                    widened = true;
                }
            if (!widened)
                return result; // no timetable, whatever the hint
        } else {
            std::vector<char> wider = loose;
            for (const SGroup& group : m_groups)
                if (loose[static_cast<std::size_t>(group.cls)])
                    for (const int cls : classesOf[static_cast<std::size_t>(group.teacher)])
                        wider[static_cast<std::size_t>(cls)] = 1;
            if (wider == loose)
                break;
            loose = std::move(wider);
        }
    }
    AssumeClasses();
    assumeRules();
    if (m_conflictLimit >= 0)
        m_solver->limit("conflicts", m_conflictLimit);
    return m_solver->solve();
}

void CExactSearch::Prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    Freeze();
    BuildGroups();
    EncodeSized();
}

CExactSearch::EVerdict CExactSearch::SearchFrom(const std::vector<std::pair<int, int>>& hinted,
                                                const KeepGoing& keepGoing,
                                                const std::function<void()>& assumeRules)
{
    // Every period starts off free, but those of the hint.
    for (const SGroup& group : m_groups)
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            if (group.var[s] != 0)
                m_solver->phase(-group.var[s]);
    for (const auto& [cls, var] : hinted)
        m_solver->phase(var);
    CStopper stopper(keepGoing);
    m_solver->connect_terminator(&stopper);
    const int result = SolveAroundHint(hinted, stopper, assumeRules);
    m_solver->disconnect_terminator();
    if (result == 20) {
        m_proofClasses.clear();
        for (std::size_t c = 0; c < m_classSelectors.size(); ++c)
            if (m_classSelectors[c] != 0 && m_solver->failed(m_classSelectors[c]))
                m_proofClasses.push_back(static_cast<int>(c));
        return EVerdict::NoTimetable;
    }
    if (result != 10)
        return stopper.Stopped() ? EVerdict::Stopped : EVerdict::OutOfConflicts;
    TakePlacement();
    return EVerdict::Found;
}

CExactSearch::EVerdict CExactSearch::Solve(const std::vector<char>& held, const KeepGoing& keepGoing,
                                           const std::vector<ClosedPeriod>& closed)
{
    Prepare();
    // Every rule starts off kept, so that a rule let go is used only
    // where it must be.
    for (const int var : m_switchVars)
        m_solver->phase(-var);
    for (const auto& [period, var] : m_periodSwitches)
        m_solver->phase(-var);
    // Around the hint first, as Run: a proof of the whole school comes
    // last, and names only the rules.
    return SearchFrom(m_hinted, keepGoing, [&] {
        for (std::size_t i = 0; i < m_switchVars.size() && i < held.size(); ++i)
            if (held[i])
                m_solver->assume(-m_switchVars[i]);
        for (const ClosedPeriod& period : closed) {
            const auto at = m_periodSwitches.find(period);
            if (at != m_periodSwitches.end())
                m_solver->assume(-at->second);
        }
    });
}

bool CExactSearch::Failed(std::size_t switchIndex) const
{
    return switchIndex < m_switchVars.size() && m_solver->failed(-m_switchVars[switchIndex]);
}

CExactSearch::EVerdict CExactSearch::Run(const std::vector<int>& hint, const KeepGoing& keepGoing)
{
    Prepare();
    return SearchFrom(HintedVariables(hint), keepGoing, [] {});
}

std::vector<std::pair<int, int>> CExactSearch::HintedVariables(const std::vector<int>& hint) const
{
    const auto& units = m_model.Units();
    std::map<std::tuple<int, int, int, int>, const SGroup*> groupOf;
    for (const SGroup& group : m_groups)
        groupOf[{group.cls, group.subject, group.teacher, group.size}] = &group;
    std::vector<std::pair<int, int>> hinted;
    for (std::size_t i = 0; i < units.size() && i < hint.size(); ++i) {
        const auto& u = units[i];
        const auto at = groupOf.find({u.cls, u.subject, u.teacher, u.size});
        if (hint[i] >= 0 && at != groupOf.end() && at->second->var[hint[i]] != 0)
            hinted.emplace_back(u.cls, at->second->var[hint[i]]);
    }
    return hinted;
}

void CExactSearch::Hint(const std::vector<int>& hint)
{
    Prepare();
    m_hinted = HintedVariables(hint);
}

void CExactSearch::TakePlacement()
{
    const auto& units = m_model.Units();
    m_placement.assign(units.size(), -1);
    m_teachers.assign(units.size(), -1);
    for (std::size_t i = 0; i < units.size(); ++i) {
        m_teachers[i] = units[i].teacher;
        if (!InScope(units[i].cls) && i < m_scope.frozen.size())
            m_placement[i] = m_scope.frozen[i];
    }
    // Where the teachers were a choice, the class's units take the periods
    // chosen, each with the teacher of its group.
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> chosen; // (class subject, size): (slot, teacher)
    for (const SGroup& group : m_groups)
        if (group.choice)
            for (int s = 0; s < CSchoolModel::kSlots; ++s)
                if (group.var[s] != 0 && m_solver->val(group.var[s]) > 0)
                    chosen[{group.classSubject, group.size}].emplace_back(s, group.teacher);
    std::map<std::pair<int, int>, std::size_t> taken;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto& u = units[i];
        if (m_model.ClassSubjects()[static_cast<std::size_t>(u.classSubject)].teachersFixed)
            continue;
        const auto& list = chosen[{u.classSubject, u.size}];
        std::size_t& next = taken[{u.classSubject, u.size}];
        if (next < list.size()) {
            m_placement[i] = list[next].first;
            m_teachers[i] = list[next].second;
            ++next;
        }
    }
    for (const SGroup& group : m_groups) {
        if (group.choice)
            continue;
        std::size_t next = 0;
        for (int s = 0; s < CSchoolModel::kSlots && next < group.units.size(); ++s)
            if (group.var[s] != 0 && m_solver->val(group.var[s]) > 0)
                m_placement[static_cast<std::size_t>(group.units[next++])] = s;
    }
}
