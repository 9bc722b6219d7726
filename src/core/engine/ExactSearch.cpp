#include "engine/ExactSearch.h"

#include "solver/CountingSink.h"
#include "solver/SolverSink.h"

#include <cadical.hpp>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// The search around the hint: the conflicts allowed to each try, and the
// tries before the whole school is searched.
constexpr int kNeighbourhoodConflicts = 20000;
constexpr int kNeighbourhoodTries = 12;

// After each renewal the slices double, up to so many times the first.
constexpr int kLongestSlice = 64;
// The learnt clauses carried over to a fresh solver: of at most so many
// literals, at most so many literals in all.
constexpr int kKeptClauseSize = 3;
constexpr std::size_t kKeptLiteralsAtMost = 1000000;

} // namespace

// Keeps the short clauses the solver learns, to be given to the next one.
class CExactSearch::CLearntClauses : public CaDiCaL::Learner {
public:
    bool learning(int size) override
    {
        return size <= kKeptClauseSize && m_literals.size() + static_cast<std::size_t>(size) + 1 <= kKeptLiteralsAtMost;
    }
    void learn(int lit) override { m_literals.push_back(lit); }
    // Adds them (each ended by 0, as they came) to `solver`.
    void AddTo(CaDiCaL::Solver& solver) const
    {
        for (const int lit : m_literals)
            solver.add(lit);
    }

private:
    std::vector<int> m_literals;
};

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

CExactSearch::CExactSearch(const CSchoolModel& model, EEncoding encoding, SSearchScope scope)
    : m_model(model)
    , m_formula(model, encoding, std::move(scope))
    , m_learnt(std::make_unique<CLearntClauses>())
{
    NewSolver();
}

CExactSearch::~CExactSearch() = default;

void CExactSearch::NewSolver()
{
    m_solver.reset();
    m_solver = std::make_unique<CaDiCaL::Solver>();
    m_solver->set("quiet", 1);
    // Measured on schools a lesson short of full: the solver's stable mode
    // alone decides them several times faster, and clauses kept in place
    // (no arena, which copies them all when it tidies up) spare a third
    // more memory on a long search.
    m_solver->set("stabilizeonly", 1);
    m_solver->set("arena", 0);
    // Every variable false first: a lesson not placed, a rule kept. Only
    // the first phase: the solver then saves the phases it found good.
    m_solver->set("phase", 0);
    m_solver->connect_learner(m_learnt.get());
    // A renewed solver draws other choices than the one before, so that
    // it does not go the same way again.
    m_solver->set("seed", m_renewals);
}

void CExactSearch::Phase(int lit)
{
    m_solver->phase(lit);
    const auto var = static_cast<std::size_t>(lit > 0 ? lit : -lit);
    if (var >= m_phases.size())
        m_phases.resize(var + 1, 0);
    m_phases[var] = lit;
}

void CExactSearch::Unphase(int lit)
{
    m_solver->unphase(lit);
    const auto var = static_cast<std::size_t>(lit > 0 ? lit : -lit);
    if (var < m_phases.size())
        m_phases[var] = 0;
}

void CExactSearch::WriteFormula()
{
    // Written twice: once to learn the number of variables, so that the
    // solver sizes its tables once, then to the solver. Growing them
    // clause by clause, or keeping the clauses until their number is
    // known, costs more memory than the formula takes to write.
    CCountingSink size(m_formula.GroupVariables());
    m_formula.Write(size);
    m_solver->reserve(size.Variables());
    CSolverSink solver(*m_solver, m_formula.GroupVariables());
    m_formula.Write(solver);
    m_vars = solver.Variables();
    m_clauses = solver.Clauses();
}

void CExactSearch::Renew(CStopper& stopper)
{
    // The learnt clauses follow from the formula alone (the assumptions
    // are not among their reasons), so the next solver may start with
    // the short ones.
    ++m_renewals;
    NewSolver();
    WriteFormula();
    m_learnt->AddTo(*m_solver);
    for (const int lit : m_phases)
        if (lit != 0)
            m_solver->phase(lit);
    m_solver->connect_terminator(&stopper);
}

int CExactSearch::SolveInSlices(CStopper& stopper, const std::function<void()>& assume)
{
    std::int64_t left = m_conflictLimit;
    int sliceConflicts = m_sliceConflicts;
    for (;;) {
        assume();
        int slice = sliceConflicts;
        if (left >= 0)
            slice = static_cast<int>(std::min<std::int64_t>(slice, left));
        m_solver->limit("conflicts", slice);
        const int result = m_solver->solve();
        if (result != 0 || stopper.Stopped())
            return result;
        if (left >= 0) {
            left -= slice;
            if (left <= 0)
                return 0;
        }
        if (m_solver->redundant() > m_learntAtMost) {
            Renew(stopper);
            // The fresh solver gets longer before the next renewal, so
            // that a search that needs more conflicts than one slice
            // cannot start again for ever.
            if (sliceConflicts <= m_sliceConflicts * (kLongestSlice / 2))
                sliceConflicts *= 2;
        }
    }
}

void CExactSearch::AssumeClasses()
{
    for (const int selector : m_formula.ClassSelectors())
        if (selector != 0)
            m_solver->assume(selector);
}

int CExactSearch::SolveAroundHint(const std::vector<std::pair<int, int>>& hinted, CStopper& stopper,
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
    for (const SGroup& group : m_formula.Groups())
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
            for (const SGroup& group : m_formula.Groups())
                if (loose[static_cast<std::size_t>(group.cls)])
                    for (const int cls : classesOf[static_cast<std::size_t>(group.teacher)])
                        wider[static_cast<std::size_t>(cls)] = 1;
            if (wider == loose)
                break;
            loose = std::move(wider);
        }
    }
    // The whole school, from the phases the solver saved itself: the
    // hint's lessons are where it starts (above), not where it must keep
    // coming back to.
    for (const auto& [cls, var] : hinted)
        Unphase(var);
    return SolveInSlices(stopper, [&] {
        AssumeClasses();
        assumeRules();
    });
}

void CExactSearch::Prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    m_formula.BuildGroups();
    WriteFormula();
}

CExactSearch::EVerdict CExactSearch::SearchFrom(const std::vector<std::pair<int, int>>& hinted,
                                                const KeepGoing& keepGoing,
                                                const std::function<void()>& assumeRules)
{
    // Every period starts off free (the solver's first phase), but those
    // of the hint.
    for (const auto& [cls, var] : hinted)
        Phase(var);
    CStopper stopper(keepGoing);
    m_solver->connect_terminator(&stopper);
    const int result = SolveAroundHint(hinted, stopper, assumeRules);
    m_solver->disconnect_terminator();
    if (result == 20) {
        m_proofClasses.clear();
        for (std::size_t c = 0; c < m_formula.ClassSelectors().size(); ++c)
            if (m_formula.ClassSelectors()[c] != 0 && m_solver->failed(m_formula.ClassSelectors()[c]))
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
    for (const int var : m_formula.Switches().Variables())
        Phase(-var);
    for (const auto& [period, var] : m_formula.Switches().PeriodVariables())
        Phase(-var);
    // Around the hint first, as Run: a proof of the whole school comes
    // last, and names only the rules.
    return SearchFrom(m_hinted, keepGoing, [&] {
        const std::vector<int>& switches = m_formula.Switches().Variables();
        for (std::size_t i = 0; i < switches.size() && i < held.size(); ++i)
            if (held[i])
                m_solver->assume(-switches[i]);
        for (const ClosedPeriod& period : closed) {
            const auto& periods = m_formula.Switches().PeriodVariables();
            const auto at = periods.find(period);
            if (at != periods.end())
                m_solver->assume(-at->second);
        }
    });
}

bool CExactSearch::Failed(std::size_t switchIndex) const
{
    const std::vector<int>& switches = m_formula.Switches().Variables();
    return switchIndex < switches.size() && m_solver->failed(-switches[switchIndex]);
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
    for (const SGroup& group : m_formula.Groups())
        if (!group.split)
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
        const std::vector<int>& frozen = m_formula.Scope().frozen;
        if (!m_formula.InScope(units[i].cls) && i < frozen.size())
            m_placement[i] = frozen[i];
    }
    // Where the teachers were a choice, the class's units take the periods
    // chosen, each with the teacher of its group.
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> chosen; // (class subject, size): (slot, teacher)
    for (const SGroup& group : m_formula.Groups())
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
    for (const SGroup& group : m_formula.Groups()) {
        if (group.choice)
            continue;
        std::size_t next = 0;
        for (int s = 0; s < CSchoolModel::kSlots && next < group.units.size(); ++s)
            if (group.var[s] != 0 && m_solver->val(group.var[s]) > 0)
                m_placement[static_cast<std::size_t>(group.units[next++])] = s;
    }
}
