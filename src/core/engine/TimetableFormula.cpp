/*
 * Writes the timetable problem as clauses for a solver. BuildGroups must run first: it tallies the
 * lessons of frozen classes and gives each group of alike lessons a variable for every period it
 * may start in, with 0 for a period it may not. Write then lists the groups by class, teacher and
 * class subject and lets each Encode step turn one kind of rule into clauses over those variables.
 * With switches, a rule can be let go through a literal of its own, and class requirements hold
 * under the selector of their class. The encoder and the switch literals are usable only while
 * Write runs, because m_out points to a local of it.
 */
#include "engine/TimetableFormula.h"

#include "rules/AgeRule.h"
#include "rules/AtOnceRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/DoubleRule.h"
#include "rules/ExclusiveTeachersRule.h"
#include "rules/FixedLessonRule.h"
#include "rules/OnceRule.h"
#include "rules/SexRule.h"
#include "rules/SpreadRule.h"
#include "rules/SubjectPeriodRule.h"
#include "solver/CardinalityEncoder.h"
#include "solver/FormulaSink.h"
#include "timetable/PlacementRules.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// A teacher's week is said to fill up only when at most this many of his
// periods stay free; with more it costs clauses and decides nothing.
constexpr int kTeacherSlackUpTo = 2;

} // namespace

// While it lives, the requirements written are those of its classes.
class CTimetableFormula::CRequiredOf {
public:
    // Collects the negated selectors of the classes, so a requirement binds only while all of them
    // are true. With selectors 12 and 15 the guard is -12, -15: turning either off frees the
    // requirement. A class without a selector (0) adds nothing.
    CRequiredOf(CTimetableFormula& formula, const std::vector<int>& classes)
        : m_out(*formula.m_out)
    {
        std::vector<int> guard;
        for (const int cls : classes)
            if (const int selector = formula.m_classSelectors[static_cast<std::size_t>(cls)])
                guard.push_back(-selector);
        m_out.Guard(std::move(guard));
    }
    // Clears the guard altogether instead of restoring an earlier one, so two of these must not be
    // nested: the inner one's end would leave the rest of the outer block unguarded.
    ~CRequiredOf() { m_out.Guard({}); }
    // A copy would clear the guard at its own end, while the first object still needs it.
    CRequiredOf(const CRequiredOf&) = delete;
    CRequiredOf& operator=(const CRequiredOf&) = delete;

private:
    CCardinalityEncoder& m_out;
};

// The switches read m_scope and not the parameter, which has been moved from by then.
CTimetableFormula::CTimetableFormula(const CSchoolModel& model, EEncoding encoding, SSearchScope scope)
    : m_model(model)
    , m_encoding(encoding)
    , m_scope(std::move(scope))
    , m_switches(encoding == EEncoding::WithSwitches, m_scope.everyRule, m_scope.rules)
{
}

CTimetableFormula::~CTimetableFormula() = default;

bool CTimetableFormula::InScope(int cls) const
{
    // An empty list means that every class is in scope.
    return m_scope.classes.empty() || m_scope.classes[static_cast<std::size_t>(cls)];
}

int CTimetableFormula::Switch(SRuleSwitch::EKind kind, int index)
{
    // Needs m_out, so it may be called only from within Write.
    return m_switches.Switch(*m_out, kind, index);
}

int CTimetableFormula::LessonCountSwitch(int classSubject)
{
    // 0 stands for a count that cannot be let go. The return also has to come before the lookup,
    // since m_lessonCountOf is filled only with switches and at() would throw.
    if (m_encoding != EEncoding::WithSwitches)
        return 0;
    // The switch belongs to the class subject that stands for the whole grade, so letting it go
    // loosens the count for all classes that share it.
    return Switch(SRuleSwitch::EKind::WeeklyLessons, m_lessonCountOf.at(static_cast<std::size_t>(classSubject)));
}

bool CTimetableFormula::MayHaveFewerDoubles(int classSubject) const
{
    // Makes no switch itself, so BuildGroups can ask before there is an encoder. Subjects whose
    // teachers are still open are left out, which is why EncodeChoice gives its double lessons no
    // way to fall short.
    const auto& cs = m_model.ClassSubjects()[static_cast<std::size_t>(classSubject)];
    return m_encoding == EEncoding::WithSwitches && m_model.Double().Exact() && cs.doubles > 0 && cs.teachersFixed
        && (m_scope.everyRule || std::any_of(m_scope.rules.begin(), m_scope.rules.end(), [](const auto& rule) {
               // Only the kind is compared, not the index, so split groups may be built for a
               // subject that gets no literal of one fewer; EncodeLessonCounts then forbids their
               // halves.
               return rule.first.kind == CDoubleRule::kFewerSwitch;
           }));
}

int CTimetableFormula::FewerDoublesSwitch(int classSubject)
{
    if (!MayHaveFewerDoubles(classSubject))
        return 0;
    // Numbered like the lesson count, so the classes that share a count share this switch too.
    const SRuleSwitch rule = CDoubleRule::FewerSwitchOf(m_lessonCountOf.at(static_cast<std::size_t>(classSubject)));
    return Switch(rule.kind, rule.index);
}

// Tallies what the frozen classes already use up: the periods and day loads of teachers, and the
// 体育 and 音乐 lessons in each period. Starts and the limits read these tables without asking whether
// anything is frozen, so they are sized and zeroed even when nothing is.
void CTimetableFormula::Freeze()
{
    const auto& units = m_model.Units();
    const std::size_t teachers = m_model.Teachers().size();
    m_frozenBusy.assign(teachers, 0);
    m_frozenDay.assign(teachers, std::vector<int>(CSchoolModel::kDays, 0));
    m_frozenPE.assign(CSchoolModel::kSlots, 0);
    // One row more than there are grades, because grades count from 1.
    m_frozenPEOfGrade.assign(static_cast<std::size_t>(m_model.GradeCount() + 1), std::vector<int>(CSchoolModel::kSlots, 0));
    m_frozenMusic.assign(CSchoolModel::kSlots, 0);
    if (m_scope.frozen.empty())
        return;
    for (std::size_t i = 0; i < units.size() && i < m_scope.frozen.size(); ++i) {
        const auto& u = units[i];
        const int first = m_scope.frozen[i];
        // A class in scope is placed afresh, so its entry is ignored; a negative start means the
        // unit has no place.
        if (InScope(u.cls) || first < 0)
            continue;
        const auto t = static_cast<std::size_t>(u.teacher);
        const int grade = m_model.Classes()[static_cast<std::size_t>(u.cls)].grade;
        for (int k = 0; k < u.size; ++k) {
            const int slot = first + k;
            // Tested before the bit is set below, so a period counts once towards the teacher's
            // day even if two frozen lessons of his share it.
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

CSchoolModel::Mask CTimetableFormula::Starts(CSchoolModel::Mask byRules, int subject, int teacher, int size) const
{
    // Not where a frozen class has the teacher.
    const CSchoolModel::Mask busy = m_frozenBusy[static_cast<std::size_t>(teacher)];
    // A double lesson also needs the next period free. If the teacher is busy in slot 5, the shift
    // adds slot 4, so a double lesson may start in neither, while a single one loses only slot 5.
    const CSchoolModel::Mask free = ~(busy | (size == 2 ? busy >> 1 : 0));
    if (m_encoding != EEncoding::WithSwitches)
        return byRules & free;
    const auto& who = m_model.Teachers()[static_cast<std::size_t>(teacher)];
    // A period opens where each rule that forbids it has a switch there.
    auto opens = [&](int slot) {
        // All three rules have to agree, each either by allowing the period or by having a switch
        // for it; one rule without a switch keeps it shut.
        return (!CSubjectPeriodRule::Forbids(m_model.SubjectAllowed(subject), slot)
                || m_switches.Loosens(CSubjectPeriodRule::SwitchOf(subject), slot))
            && (!CSexRule::Forbids(who.sexAllowed, slot) || m_switches.Loosens(CSexRule::SwitchOf(who.sex), slot))
            && (!CBlockedPeriodRule::Forbids(who.blocked, slot)
                || m_switches.Loosens(CBlockedPeriodRule::SwitchOf(teacher), slot));
    };
    // Begins with the starts the rules allow, so switches can add starts but never remove one.
    CSchoolModel::Mask first = byRules;
    for (int s = 0; s < CSchoolModel::kSlots; ++s) {
        // A double lesson starts after a break only where the break is let go.
        const int period = CSchoolModel::PeriodOf(s);
        // The break is the only reason against a double start that a switch can lift.
        if (size == 2 && !m_model.CanStartDouble(period)
            && !(m_model.Double().IsBreak(period) && m_switches.Loosens(CDoubleRule::BreakSwitchOf(period), -1)))
            continue;
        bool may = true;
        // Both periods of a double lesson must open, not just its start.
        for (int k = 0; k < size && may; ++k)
            may = opens(s + k);
        if (may)
            first |= CSchoolModel::Bit(s);
    }
    // The frozen periods are taken out last, so no switch can put a teacher where a frozen class
    // has him.
    return first & free;
}

// Used where it is open which teacher gives which lesson: every teacher who could give a single or
// a double lesson gets a group for it, and EncodeChoice later picks among them.
void CTimetableFormula::AddChoiceGroups(int classSubject,
                                        std::map<std::tuple<int, int, int, int>, std::size_t>& index)
{
    const auto& cs = m_model.ClassSubjects()[static_cast<std::size_t>(classSubject)];
    // What is left after the double lessons: 6 weekly lessons with 2 doubles leave 2 singles.
    const int singles = cs.weekly - 2 * cs.doubles;
    for (const auto& giver : cs.givers)
        for (const int size : {1, 2}) {
            // A giver with one lesson cannot give a double lesson, and a size the subject does not
            // need gets no group.
            const bool gives = size == 2 ? cs.doubles > 0 && giver.lessons >= 2
                                         : singles > 0 && giver.lessons >= 1;
            // The entry is made only when the giver can give this size, and it holds the index of
            // the group pushed at the end of this pass.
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
            // Counted up before use, so 0 is left to mean that no lesson starts here.
            for (int s = 0; s < CSchoolModel::kSlots; ++s)
                if (first & CSchoolModel::Bit(s))
                    group.var[s] = ++m_groupVars;
            m_groups.push_back(group);
        }
}

void CTimetableFormula::BuildGroups()
{
    // Has to come first, since Starts reads the frozen periods of the teachers.
    Freeze();
    std::map<std::tuple<int, int, int, int>, std::size_t> index;
    // The first unit of an open class subject creates the groups of all its givers; later units
    // only join them.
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
            // at() throws if no giver's group matches the unit's teacher and size, so the model
            // has to keep its units and givers in step.
            m_groups[index.at({u.cls, u.subject, u.teacher, u.size})].units.push_back(static_cast<int>(i));
            continue;
        }
        // Alike lessons share one group: four single lessons of a subject by one teacher become
        // four units with one set of variables, of which four must be true. The solver then need
        // not try the same week with the lessons swapped around.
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
            // Only the first unit creates variables; later ones can only strike them out. If the
            // first may start in slots 1, 2 and 3 and the second in 2, 3 and 4, slots 2 and 3
            // remain, and the number given to slot 1 goes unused.
            if (fresh && may)
                group.var[s] = ++m_groupVars;
            else if (!may)
                group.var[s] = 0;
        }
    }
    // Where a double lesson may be let go, its teacher may give its two
    // halves as single lessons instead.
    const std::size_t built = m_groups.size();
    // The end is fixed beforehand, so the split groups added in the loop are not visited
    // themselves.
    for (std::size_t g = 0; g < built; ++g) {
        const SGroup& group = m_groups[g];
        if (group.size != 2 || group.choice || !MayHaveFewerDoubles(group.classSubject))
            continue;
        // It has no units of its own, so it adds nothing to a teacher's lesson total in
        // EncodeWeekFills; `of` leads back to the double group it stands in for.
        SGroup split;
        split.cls = group.cls;
        split.subject = group.subject;
        split.teacher = group.teacher;
        split.classSubject = group.classSubject;
        split.split = true;
        split.of = g;
        const CSchoolModel::Mask first =
            Starts(m_model.FirstSlots(group.subject, group.teacher, 1), group.subject, group.teacher, 1);
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            if (first & CSchoolModel::Bit(s))
                split.var[s] = ++m_groupVars;
        // This must stay the last step: growing m_groups may move its storage, after which `group`
        // no longer refers to anything.
        m_groups.push_back(split);
    }
}

void CTimetableFormula::CellLiterals(const SGroup& group, int slot, std::vector<int>& out) const
{
    // A period is taken by a lesson that starts in it or by a double lesson that starts one period
    // earlier. For period 4 that means the starts in 4 and, for a double, in 3.
    if (group.var[slot] != 0)
        out.push_back(group.var[slot]);
    // The first period of a day is left out, since the slot before it belongs to the previous day.
    if (group.size == 2 && CSchoolModel::PeriodOf(slot) > 1 && group.var[slot - 1] != 0)
        out.push_back(group.var[slot - 1]);
}

// The literals of the lessons that would hold this slot, from those groups that `keep` accepts. An
// empty result means that none of them can ever be there, which callers use to skip the period.
template <class Keep>
std::vector<int> CTimetableFormula::CellsOf(const std::vector<int>& groups, int slot, Keep keep) const
{
    std::vector<int> cells;
    for (int g : groups)
        if (keep(m_groups[static_cast<std::size_t>(g)]))
            CellLiterals(m_groups[static_cast<std::size_t>(g)], slot, cells);
    return cells;
}

std::vector<int> CTimetableFormula::CellsOf(const std::vector<int>& groups, int slot) const
{
    return CellsOf(groups, slot, [](const SGroup&) { return true; });
}

void CTimetableFormula::Write(IFormulaSink& sink)
{
    CCardinalityEncoder out(sink);
    // Set for the length of this call; the steps and the switches reach the encoder through it.
    m_out = &out;
    // Written again, the switches are made again, with the same numbers.
    m_switches.Clear();
    m_lessonCountOf.clear();
    // Emptied on each call, so writing a second time does not list the groups twice.
    m_byClass.assign(m_model.Classes().size(), {});
    m_byTeacher.assign(m_model.Teachers().size(), {});
    m_byClassSubject.assign(m_model.ClassSubjects().size(), {});
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        m_byClass[static_cast<std::size_t>(m_groups[g].cls)].push_back(static_cast<int>(g));
        m_byTeacher[static_cast<std::size_t>(m_groups[g].teacher)].push_back(static_cast<int>(g));
        m_byClassSubject[static_cast<std::size_t>(m_groups[g].classSubject)].push_back(static_cast<int>(g));
    }

    // Comes before all other steps: the guards need the class selectors and the lesson count
    // switches need m_lessonCountOf.
    EncodeSelectors();
    if (m_encoding == EEncoding::WithSwitches)
        EncodePeriodSwitches();
    EncodeFixedLessons();
    EncodeLessonCounts();
    EncodeChoices();
    EncodeOneAtATime();
    EncodeExclusiveTeachers();
    EncodeWeekFills();
    EncodeDayLimits();
    EncodePairs();
    EncodeDoubles();
    EncodeAtOnce();
    EncodeSpreads();
    // The encoder ends with this call, so the pointer must not outlive it.
    m_out = nullptr;
}

void CTimetableFormula::EncodeSelectors()
{
    // A selector for every class, which its requirements hold under.
    m_classSelectors.assign(m_model.Classes().size(), 0);
    // A class out of scope keeps 0, which the guard skips.
    for (std::size_t c = 0; c < m_classSelectors.size(); ++c)
        if (InScope(static_cast<int>(c)))
            m_classSelectors[c] = m_out->NewVar();
    if (m_encoding == EEncoding::WithSwitches) {
        // One lesson count for the classes of a grade (its liberal-arts
        // classes apart) and subject: the first class subject stands for it.
        std::map<std::tuple<int, bool, int>, int> first;
        // Runs over all class subjects, in scope or not, so that positions in m_lessonCountOf
        // match class subject numbers. If class subjects 4 and 9 share grade, stream and subject,
        // both entries hold 4 and one switch serves both.
        for (std::size_t cs = 0; cs < m_model.ClassSubjects().size(); ++cs) {
            const auto& info = m_model.ClassSubjects()[cs];
            const auto& cls = m_model.Classes()[static_cast<std::size_t>(info.cls)];
            m_lessonCountOf.push_back(
                first.try_emplace({cls.grade, cls.liberal, info.subject}, static_cast<int>(cs)).first->second);
        }
    }
}

// Starts gave variables to periods that are open only if a rule is let go. Here each such variable
// is tied to the switches it depends on; without that the solver could use the period for nothing.
void CTimetableFormula::EncodePeriodSwitches()
{
    for (const SGroup& group : m_groups) {
        const CSchoolModel::Mask byRules = m_model.FirstSlots(group.subject, group.teacher, group.size);
        const auto& teacher = m_model.Teachers()[static_cast<std::size_t>(group.teacher)];
        for (int s = 0; s < CSchoolModel::kSlots; ++s) {
            const int var = group.var[s];
            // Starts the rules allow anyway need no switch.
            if (var == 0 || (byRules & CSchoolModel::Bit(s)))
                continue;
            if (group.size == 2 && m_model.Double().IsBreak(CSchoolModel::PeriodOf(s))) {
                const SRuleSwitch rule = CDoubleRule::BreakSwitchOf(CSchoolModel::PeriodOf(s));
                // Choosing this start forces the switch of the break on.
                m_out->Clause({-var, Switch(rule.kind, rule.index)});
            }
            // Each rule that forbids a cell asks for its switch there.
            for (int k = 0; k < group.size; ++k) {
                // Each period of a double lesson is tied on its own, since a rule may forbid one
                // and not the other.
                const int slot = s + k;
                auto opening = [&](const SRuleSwitch& rule) {
                    // Handed over as a callable, so the switch is made when the rule asks for it.
                    // The rule is copied in, so the callable does not depend on the argument
                    // outliving the call.
                    return [&, rule] { return m_switches.PeriodSwitch(*m_out, rule.kind, rule.index, slot); };
                };
                CSubjectPeriodRule::EncodeCell(*m_out, var, slot, m_model.SubjectAllowed(group.subject),
                                               opening(CSubjectPeriodRule::SwitchOf(group.subject)));
                CSexRule::EncodeCell(*m_out, var, slot, teacher.sexAllowed, opening(CSexRule::SwitchOf(teacher.sex)));
                CBlockedPeriodRule::EncodeCell(*m_out, var, slot, teacher.blocked,
                                               opening(CBlockedPeriodRule::SwitchOf(group.teacher)));
            }
        }
    }
}

void CTimetableFormula::EncodeFixedLessons()
{
    // A fixed lesson stands where it is: its group starts a lesson there.
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        for (int unit : m_groups[g].units) {
            // For a double lesson this is the slot of its first period. Units out of scope are in
            // no group and so are not reached.
            const int slot = m_model.Units()[static_cast<std::size_t>(unit)].fixedSlot;
            if (slot < 0)
                continue;
            // Numbered by unit, so each fixed lesson can be let go alone.
            const SRuleSwitch rule = CFixedLessonRule::SwitchOf(unit);
            const int relax = Switch(rule.kind, rule.index);
            const CRequiredOf requiredOf(*this, {m_groups[g].cls});
            CFixedLessonRule::EncodeLesson(*m_out, m_groups[g].var[slot], relax);
        }
}

void CTimetableFormula::EncodeLessonCounts()
{
    // The single lessons of a subject spread over the days, when one
    // teacher gives them all, are counted by the spread alone: its day
    // counts add up to the week's (with switches, where the count may be
    // let go, only while a lesson fewer is still spread).
    std::vector<int> singleGroups(m_model.ClassSubjects().size(), 0);
    // Finds the subjects whose single lessons are spread over several groups, which the spread
    // cannot count group by group.
    for (const SGroup& group : m_groups)
        if (group.size == 1)
            ++singleGroups[static_cast<std::size_t>(group.classSubject)];
    auto countedBySpread = [&](const SGroup& group) {
        const auto& cs = m_model.ClassSubjects()[static_cast<std::size_t>(group.classSubject)];
        // The spread covers the count only while it still applies with one lesson fewer. Taking
        // five lessons as its lower bound, a loosened count of 6 may drop to 5 and remains
        // covered, while one of 5 may drop to 4 and must be counted here.
        return (LessonCountSwitch(group.classSubject) == 0 || CPlacementRules::IsSpread(cs.weekly - 1)) && cs.spread
            && cs.teachersFixed && !group.choice && group.size == 1
            && singleGroups[static_cast<std::size_t>(group.classSubject)] == 1;
    };
    // With switches a class's subject may fall one lesson short, in one
    // of its groups at most.
    std::map<int, std::vector<int>> shortOf;
    std::map<std::size_t, int> fewerDoublesOf; // double group: its literal of one fewer
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const SGroup& group = m_groups[g];
        // Choice groups are counted by EncodeChoice and split groups further down.
        if (group.choice || group.split || countedBySpread(group))
            continue;
        std::vector<int> starts;
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            if (group.var[s] != 0)
                starts.push_back(group.var[s]);
        // Single lessons give way with the lesson count, double lessons with their own switch, so
        // the two can be let go apart.
        const int relax =
            group.size == 1 ? LessonCountSwitch(group.classSubject) : FewerDoublesSwitch(group.classSubject);
        const CRequiredOf requiredOf(*this, {group.cls});
        // A group of 4 units needs 4 starts. Where its switch lets one go, the literal returned
        // stands for having 3.
        if (const int fewer = m_out->Exactly(starts, static_cast<int>(group.units.size()), relax)) {
            shortOf[group.classSubject].push_back(fewer);
            if (group.size == 2)
                fewerDoublesOf[g] = fewer;
        }
    }
    // All groups of a class subject share this limit: if two teachers divide a subject, only one
    // of them can come out a lesson short.
    for (const auto& [classSubject, fewer] : shortOf)
        m_out->AtMost(fewer, 1);
    // The halves of a double lesson let go: two single lessons exactly when
    // its group has one fewer, none otherwise.
    for (const SGroup& group : m_groups) {
        if (!group.split)
            continue;
        std::vector<int> halves;
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            if (group.var[s] != 0)
                halves.push_back(group.var[s]);
        const auto found = fewerDoublesOf.find(group.of);
        const int fewer = found == fewerDoublesOf.end() ? 0 : found->second;
        // The double group cannot fall short, so a half must never be placed.
        if (fewer == 0) {
            for (const int half : halves)
                m_out->Clause({-half});
            continue;
        }
        // The outputs read as at least one, at least two and at least three halves; there are
        // fewer of them when there are fewer possible starts.
        const std::vector<int> count = m_out->CountExactly(halves, 3);
        if (count.size() > 2)
            m_out->Clause({-count[2]});
        // One double fewer asks for at least two halves, and with the ban on three that makes
        // exactly two. Where two halves cannot be placed at all, the double may not be let go.
        m_out->Clause(count.size() > 1 ? std::vector<int> {-fewer, count[1]} : std::vector<int> {-fewer});
        // The other direction: while the double lesson stands, not even one half may be placed.
        if (!count.empty())
            m_out->Clause({fewer, -count[0]});
    }
}

void CTimetableFormula::EncodeChoices()
{
    // Class subjects out of scope have no groups and are passed over.
    for (std::size_t cs = 0; cs < m_byClassSubject.size(); ++cs)
        if (!m_model.ClassSubjects()[cs].teachersFixed && !m_byClassSubject[cs].empty()) {
            const CRequiredOf requiredOf(*this, {m_model.ClassSubjects()[cs].cls});
            EncodeChoice(static_cast<int>(cs), m_byClassSubject[cs]);
        }
}

// Fixes the number of single and double lessons over all givers together and then limits each
// giver. With 5 weekly lessons and 1 double there are 3 singles and 1 double, whoever gives them.
void CTimetableFormula::EncodeChoice(int classSubject, const std::vector<int>& groups)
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
            // Entered twice for a double lesson, so it weighs two against the giver's limit: a
            // giver of 2 lessons can take one double or two singles.
            for (int k = 0; k < group.size; ++k)
                cellsOf[group.teacher].push_back(group.var[s]);
        }
    }
    const int single = cs.weekly - 2 * cs.doubles;
    // With no single lessons to give, the count is exactly 0 and has no switch, since nothing
    // could be dropped.
    m_out->Exactly(singles, single, single > 0 ? LessonCountSwitch(classSubject) : 0);
    if (cs.doubles > 0)
        m_out->Exactly(doubles, cs.doubles);
    // An upper limit is enough here, because the totals above already demand all the lessons.
    for (const auto& giver : cs.givers)
        m_out->AtMost(cellsOf[giver.teacher], std::max(0, giver.lessons));
}

void CTimetableFormula::EncodeOneAtATime()
{
    // One lesson at a time in a class, and for a teacher.
    for (const auto& groups : m_byClass)
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            COnceRule::EncodePeriod(*m_out, CellsOf(groups, s));
    // Lessons of frozen classes need no literal here: Starts already took their periods away from
    // the teacher.
    for (const auto& groups : m_byTeacher)
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            COnceRule::EncodePeriod(*m_out, CellsOf(groups, s));
}

void CTimetableFormula::EncodeExclusiveTeachers()
{
    // No lessons of both teachers of a pair in one period; a frozen class's
    // lesson of one keeps the other out.
    const auto& pairs = m_model.ExclusivePairs();
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto a = static_cast<std::size_t>(pairs[k].first);
        const auto b = static_cast<std::size_t>(pairs[k].second);
        for (int s = 0; s < CSchoolModel::kSlots; ++s) {
            const std::vector<int> first = CellsOf(m_byTeacher[a], s);
            const std::vector<int> second = CellsOf(m_byTeacher[b], s);
            const bool firstBusy = (m_frozenBusy[a] & CSchoolModel::Bit(s)) != 0;
            const bool secondBusy = (m_frozenBusy[b] & CSchoolModel::Bit(s)) != 0;
            // If one of the two can have no lesson in this period, they cannot meet, and no switch
            // is made for it.
            if ((first.empty() && !firstBusy) || (second.empty() && !secondBusy))
                continue;
            // Numbered by the pair's place in ExclusivePairs, so one switch lets the pair go in
            // all periods.
            const SRuleSwitch rule = CExclusiveTeachersRule::SwitchOf(static_cast<int>(k));
            CExclusiveTeachersRule::EncodePeriod(*m_out, first, second, firstBusy, secondBusy,
                                                 Switch(rule.kind, rule.index));
        }
    }
}

void CTimetableFormula::EncodeWeekFills()
{
    // Implied: a class holds all its lessons, so no more of its periods stay
    // free than its lessons leave; likewise a teacher's. Said outright, this
    // lets the solver see a near-full week fill up, which it is slow to
    // find from the one-lesson-at-a-time limits alone.
    const auto& classes = m_model.Classes();
    std::vector<int> classCells(classes.size(), 0);
    for (const auto& cs : m_model.ClassSubjects())
        classCells[static_cast<std::size_t>(cs.cls)] += cs.weekly;
    // With switches, the lesson counts that may leave a class or a teacher
    // a lesson fewer to hold.
    std::vector<std::vector<int>> classCounts(classes.size());
    std::vector<std::vector<int>> teacherCounts(m_model.Teachers().size());
    // Classes of a grade share a count, so a teacher of several would list the same switch more
    // than once; 0 means there is no switch.
    auto addOnce = [](std::vector<int>& list, int lit) {
        if (lit != 0 && std::find(list.begin(), list.end(), lit) == list.end())
            list.push_back(lit);
    };
    for (const SGroup& group : m_groups) {
        // Only lesson counts matter here. A double lesson given as two halves still fills two
        // periods, so its switch changes no total.
        const int count = LessonCountSwitch(group.classSubject);
        addOnce(classCounts[static_cast<std::size_t>(group.cls)], count);
        addOnce(teacherCounts[static_cast<std::size_t>(group.teacher)], count);
    }
    for (std::size_t c = 0; c < classes.size(); ++c) {
        if (!InScope(static_cast<int>(c)))
            continue;
        std::vector<std::vector<int>> cells(CSchoolModel::kSlots);
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            cells[static_cast<std::size_t>(s)] = CellsOf(m_byClass[c], s);
        const CRequiredOf requiredOf(*this, {static_cast<int>(c)});
        // The slack allowed is the whole week, so a class is never skipped for having too many
        // free periods.
        EncodeFill(cells, classCells[c], CSchoolModel::kSlots, classCounts[c]);
    }
    std::vector<int> teacherCells(m_model.Teachers().size(), 0);
    // It is still open who gives the lessons of choice groups, so they are left out. The total may
    // then be too low, which makes the limit looser but never false.
    for (const SGroup& group : m_groups)
        if (!group.choice)
            teacherCells[static_cast<std::size_t>(group.teacher)] +=
                group.size * static_cast<int>(group.units.size());
    for (std::size_t t = 0; t < teacherCells.size(); ++t) {
        std::vector<std::vector<int>> cells(CSchoolModel::kSlots);
        for (int s = 0; s < CSchoolModel::kSlots; ++s)
            cells[static_cast<std::size_t>(s)] = CellsOf(m_byTeacher[t], s);
        // A teacher's week fills up only while all his classes hold their lessons.
        std::vector<int> his;
        // Every class that may have him is listed once; turning off any one of them frees him from
        // the fill.
        for (const int g : m_byTeacher[t])
            if (std::find(his.begin(), his.end(), m_groups[static_cast<std::size_t>(g)].cls) == his.end())
                his.push_back(m_groups[static_cast<std::size_t>(g)].cls);
        const CRequiredOf requiredOf(*this, his);
        EncodeFill(cells, teacherCells[t], kTeacherSlackUpTo, teacherCounts[t]);
    }
}

// Counts the periods that can hold a lesson and demands that enough of them do. With 10 such
// periods and 9 lessons, at most 1 may stay free.
void CTimetableFormula::EncodeFill(const std::vector<std::vector<int>>& cellsBySlot, int lessons, int slackUpTo,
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
        // The clause lets this variable be true only if one of the listed switches is on, so with
        // all counts kept the limit stands in full.
        unless = m_out->NewVar();
        std::vector<int> clause {-unless};
        clause.insert(clause.end(), countSwitches.begin(), countSwitches.end());
        m_out->Clause(clause);
    }
    auto limit = [&](std::vector<int> clause) {
        if (unless != 0)
            clause.push_back(unless);
        m_out->Require(clause);
    };
    if (freeAtMost < 0) {
        // More lessons than periods: said at once, where the limits alone
        // would leave the solver to try every way of packing them.
        limit({});
        return;
    }
    // Nothing to hold, or too much slack for the limit to be worth its clauses.
    if (lessons <= 0 || freeAtMost >= open || freeAtMost > slackUpTo)
        return;
    std::vector<int> free;
    for (const auto& cells : cellsBySlot) {
        if (cells.empty())
            continue;
        if (freeAtMost == 0) {
            // No period may stay free, so each usable one must have a lesson, and no helper
            // variables are needed.
            limit(cells);
            continue;
        }
        // Free when none of its cells holds a lesson (it may be called
        // free otherwise too, which only counts against the limit).
        const int isFree = m_out->NewVar();
        std::vector<int> clause = cells;
        clause.push_back(isFree);
        m_out->Clause(clause);
        free.push_back(isFree);
    }
    if (free.empty())
        return;
    // A plain limit serves only when it holds without condition. With a guard or `unless` the
    // count has to be spelt out, so that its last step can carry the condition.
    if (unless == 0 && !m_out->Guarded()) {
        m_out->AtMost(free, freeAtMost);
        return;
    }
    // Output k says that at least k + 1 periods are free. With 1 free period allowed, output 1, at
    // least two free, is the one refused.
    const std::vector<int> out = m_out->CountAtLeast(free, freeAtMost + 1);
    if (static_cast<int>(out.size()) > freeAtMost)
        limit({-out[static_cast<std::size_t>(freeAtMost)]});
}
void CTimetableFormula::EncodeDayLimits()
{
    // The day limit of older teachers.
    const auto& teachers = m_model.Teachers();
    for (std::size_t t = 0; t < teachers.size(); ++t) {
        // A cap that does not bind would only add clauses.
        if (!CAgeRule::Binds(teachers[t].dayCap))
            continue;
        // What the frozen classes leave of his cap each day.
        for (int day = 0; day < CSchoolModel::kDays; ++day)
            CAgeRule::EncodeDay(
                *m_out,
                [&](int period) { return CellsOf(m_byTeacher[t], day * CSchoolModel::kPeriods + period - 1); },
                Left(teachers[t].dayCap, m_frozenDay[t][static_cast<std::size_t>(day)]), [&] {
                    // Chosen by sex, so one switch lets the age cap go for all teachers of that
                    // sex.
                    const SRuleSwitch rule = CAgeRule::SwitchOf(teachers[t].sex);
                    return Switch(rule.kind, rule.index);
                });
    }
    // The teacher day caps, a switch for each cap of each teacher; the
    // periods the frozen classes hold are taught.
    for (std::size_t t = 0; t < teachers.size(); ++t) {
        if (!teachers[t].dayCaps.Bind())
            continue;
        // Unlike the age cap, these caps are let go for one teacher at a time.
        const int index = static_cast<int>(t);
        // The frozen periods are passed as the bits of one day: the week is shifted down by the
        // days before, and the mask cuts off those after. The lowest bit is then the day's first
        // period.
        for (int day = 0; day < CSchoolModel::kDays; ++day)
            CTeacherDayRule::EncodeDay(
                *m_out,
                [&](int period) { return CellsOf(m_byTeacher[t], day * CSchoolModel::kPeriods + period - 1); },
                static_cast<CTeacherDayRule::DayPeriods>((m_frozenBusy[t] >> (day * CSchoolModel::kPeriods))
                                                         & ((CSchoolModel::Mask {1} << CSchoolModel::kPeriods) - 1)),
                teachers[t].dayCaps, [&] { return Switch(CTeacherDayRule::kDaySwitch, index); },
                [&] { return Switch(CTeacherDayRule::kRowSwitch, index); });
    }
}

void CTimetableFormula::EncodePairs()
{
    // A teacher does not give a class both periods of the 4/5 pair of a day.
    for (const auto& groups : m_byClass) {
        // Grouped by teacher over all subjects, because one lesson of each of two subjects in the
        // pair counts against him as well.
        std::map<int, std::vector<int>> ofTeacher;
        for (int g : groups)
            ofTeacher[m_groups[static_cast<std::size_t>(g)].teacher].push_back(g);
        for (const auto& entry : ofTeacher) {
            const std::vector<int>& mine = entry.second;
            // Slot takes days from 1, while the loops that work out day * kPeriods themselves
            // count days from 0.
            for (int day = 1; day <= CSchoolModel::kDays; ++day)
                m_model.Pair().EncodeDay(*m_out, [&](int period) {
                    return CellsOf(mine, CSchoolModel::Slot(day, period));
                });
        }
    }
}

void CTimetableFormula::EncodeDoubles()
{
    // The double lessons of a class's subject on different days; with an
    // exact count no two of its lessons of one teacher make a double lesson
    // they are not.
    const CDoubleRule& doubleRule = m_model.Double();
    for (std::size_t cs = 0; cs < m_byClassSubject.size(); ++cs) {
        const std::vector<int>& groups = m_byClassSubject[cs];
        if (groups.empty())
            continue;
        // A single double lesson cannot share a day with another, so the limit starts at two.
        if (m_model.ClassSubjects()[cs].doubles >= 2)
            for (int day = 0; day < CSchoolModel::kDays; ++day) {
                std::vector<int> starts;
                for (const int g : groups) {
                    const SGroup& group = m_groups[static_cast<std::size_t>(g)];
                    // Only starts of double lessons are gathered; single lessons on the same day
                    // do not count against this limit.
                    if (group.size == 2)
                        for (int p = 0; p < CSchoolModel::kPeriods; ++p)
                            if (const int var = group.var[day * CSchoolModel::kPeriods + p])
                                starts.push_back(var);
                }
                CDoubleRule::EncodeOneADay(*m_out, starts);
            }
        // A subject with no double lessons is free to have two single ones in a row, just as the
        // audit reads them.
        if (!doubleRule.Exact() || m_model.ClassSubjects()[cs].doubles <= 0)
            continue;
        // Neighbouring lessons of different teachers do not make a double lesson, so each
        // teacher's cells are looked at apart.
        std::map<int, std::vector<int>> ofTeacher;
        for (const int g : groups)
            ofTeacher[m_groups[static_cast<std::size_t>(g)].teacher].push_back(g);
        for (const auto& entry : ofTeacher)
            for (int day = 1; day <= CSchoolModel::kDays; ++day)
                doubleRule.EncodeDay(
                    *m_out, [&](int period) { return CellsOf(entry.second, CSchoolModel::Slot(day, period)); },
                    [&](int period) {
                        const SRuleSwitch rule = CDoubleRule::BreakSwitchOf(period);
                        return Switch(rule.kind, rule.index);
                    });
    }
}

void CTimetableFormula::EncodeAtOnce()
{
    using EKind = SRuleSwitch::EKind;
    // Classes at 体育 or 音乐 at the same time.
    const auto& classes = m_model.Classes();
    // Every group by number, so that CellsOf can pick by subject or grade across the whole school.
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
        // Filled with the full cap first; the entries from 1 on are then lowered by what is
        // frozen, and entry 0 belongs to no grade.
        period.gradeLeft.assign(static_cast<std::size_t>(m_model.GradeCount() + 1), m_model.PEGradeCap());
        for (int grade = 1; grade <= m_model.GradeCount(); ++grade)
            period.gradeLeft[static_cast<std::size_t>(grade)] =
                Left(m_model.PEGradeCap(), m_frozenPEOfGrade[static_cast<std::size_t>(grade)][slot]);
        period.musicLeft = Left(m_model.MusicCap(), m_frozenMusic[slot]);
        period.peCells = [&](int grade) {
            // Grade 0 asks for the whole school.
            if (grade == 0)
                return CellsOf(everyGroup, s, isPE);
            return CellsOf(everyGroup, s, [&](const SGroup& g) {
                return isPE(g) && classes[static_cast<std::size_t>(g.cls)].grade == grade;
            });
        };
        period.musicCells = [&] { return CellsOf(everyGroup, s, isMusic); };
        // Makes the switch of a limit when it is asked for. 音乐 leaves the switch statement and
        // takes the last return, so every path gives a literal.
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
        // The callables refer to this pass's slot and lists, so the period must be used up before
        // the loop moves on.
        m_model.AtOnce().EncodePeriod(*m_out, period);
    }
}

void CTimetableFormula::EncodeSpreads()
{
    // The even spread of subjects with five or more lessons.
    for (std::size_t cs = 0; cs < m_byClassSubject.size(); ++cs)
        if (m_model.ClassSubjects()[cs].spread && !m_byClassSubject[cs].empty()) {
            const CRequiredOf requiredOf(*this, {m_model.ClassSubjects()[cs].cls});
            EncodeSpread(static_cast<int>(cs), m_byClassSubject[cs]);
        }
}

// Sorts the start variables by day, single and double apart, and leaves the clauses to the spread
// rule. A double lesson is entered once, by its start; the rule gets it in a list of its own and
// so can tell it from a single.
void CTimetableFormula::EncodeSpread(int classSubject, const std::vector<int>& groups)
{
    const auto& cs = m_model.ClassSubjects()[static_cast<std::size_t>(classSubject)];
    CSpreadRule::SWeek week;
    week.weekly = cs.weekly;
    week.doubles = cs.doubles;
    for (int day = 0; day < CSchoolModel::kDays; ++day)
        for (int g : groups) {
            const SGroup& group = m_groups[static_cast<std::size_t>(g)];
            for (int p = 0; p < CSchoolModel::kPeriods; ++p) {
                const int var = group.var[day * CSchoolModel::kPeriods + p];
                if (var != 0)
                    (group.size == 2 ? week.doubleStarts[day] : week.singles[day]).push_back(var);
            }
        }
    // Both switches are passed as callables, so the rule can ask for either when it needs it; each
    // may answer 0, meaning it cannot be let go.
    week.relax = [&] { return LessonCountSwitch(classSubject); };
    week.fewerDoubles = [&] { return FewerDoublesSwitch(classSubject); };
    CSpreadRule::Encode(*m_out, week);
}
