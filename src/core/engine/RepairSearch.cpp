#include "engine/RepairSearch.h"

#include "rules/AgeRule.h"
#include "rules/ExclusiveTeachersRule.h"
#include "rules/FixedLessonRule.h"
#include "rules/OnceRule.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace {

// Steps between two calls of keepGoing.
constexpr std::int64_t kCheckEvery = 256;
// Per thousand steps, the unit goes to a random slot instead of the best.
constexpr int kNoisePerMille = 15;
constexpr int kTabuPenalty = 100000;
// A displaced cell weighs this much against one displacement more of a lesson.
constexpr int kCellWeight = 16;
// A displaced lesson may not go back to its slot for this many steps and
// up to as many again.
constexpr int kTabuSteps = 10;
// Unplaced units drawn to pick the hardest of.
constexpr int kDraws = 3;

std::size_t Index(int a, int size, int b)
{
    return static_cast<std::size_t>(a * size + b);
}

} // namespace

CRepairSearch::CRepairSearch(const CSchoolModel& model, std::uint64_t seed)
    : m_model(model)
    , m_units(model.Units())
    , m_rng(seed ^ 0x9E3779B97F4A7C15ULL)
{
}

// SplitMix64: small, fast and the same everywhere.
std::uint64_t CRepairSearch::Next()
{
    std::uint64_t z = (m_rng += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

void CRepairSearch::AddConflict(std::vector<int>& out, int unit) const
{
    if (std::find(out.begin(), out.end(), unit) == out.end())
        out.push_back(unit);
}

// The placed units that must make way for `unit` to start at `first`;
// false when no amount of making way lets it stand there.
bool CRepairSearch::Conflicts(int unit, int first, std::vector<int>& out, bool spreadRule)
{
    out.clear();
    const CSchoolModel::SUnit& u = m_units[static_cast<std::size_t>(unit)];
    if (!(u.firstSlots & CSchoolModel::Bit(first)) || !CFixedLessonRule::MayStart(u.fixedSlot, first))
        return false;
    const int day = first / CSchoolModel::kPeriods;
    const int cls = u.cls;
    const int t = u.teacher;

    // A fixed lesson makes way for nothing.
    auto fixed = [&](int v) { return CFixedLessonRule::IsFixed(m_units[static_cast<std::size_t>(v)].fixedSlot); };
    for (int k = 0; k < u.size; ++k) {
        const int y = first + k;
        // The class's lesson and the teacher's in the period make way.
        COnceRule::MakeWay(ClassCell(cls, y), m_teacherCell[Index(t, CSchoolModel::kSlots, y)],
                           [&](int v) { AddConflict(out, v); });
        // 教师互斥: his partners' lessons in the period make way.
        if (const std::vector<int>& partners = m_model.PartnersOf(t); !partners.empty()) {
            std::vector<int> partnerUnits;
            for (const int partner : partners)
                partnerUnits.push_back(m_teacherCell[Index(partner, CSchoolModel::kSlots, y)]);
            CExclusiveTeachersRule::MakeWay(partnerUnits, [&](int v) { AddConflict(out, v); });
        }
        // The 4/5 pair: his lesson in the class at the other period makes way.
        if (const int partner = m_model.Pair().PartnerSlot(y); partner >= 0) {
            const int v = ClassCell(cls, partner);
            if (v >= 0 && CPairRule::Clash(t, m_units[static_cast<std::size_t>(v)].teacher))
                AddConflict(out, v);
        }
    }
    // The double lesson: his lesson of the subject next to this one, which
    // would make a double lesson it is not, makes way; so does another
    // double lesson of the subject that day.
    const CDoubleRule& doubles = m_model.Double();
    auto sameLesson = [&](int v) {
        const auto& w = m_units[static_cast<std::size_t>(v)];
        return w.classSubject == u.classSubject && w.teacher == t;
    };
    for (const bool later : {false, true}) {
        const int next = doubles.NeighbourSlot(later ? first + u.size - 1 : first, later,
                                               m_model.ClassSubjects()[static_cast<std::size_t>(u.classSubject)].doubles);
        if (next < 0)
            continue;
        const int v = ClassCell(cls, next);
        if (v >= 0 && sameLesson(v))
            AddConflict(out, v);
    }
    if (u.size == 2 && (m_csDoubleDays[static_cast<std::size_t>(u.classSubject)] & (1u << day)))
        for (int slot = day * CSchoolModel::kPeriods; slot < (day + 1) * CSchoolModel::kPeriods; ++slot) {
            const int v = ClassCell(cls, slot);
            if (v >= 0 && v != unit && m_units[static_cast<std::size_t>(v)].size == 2
                && m_units[static_cast<std::size_t>(v)].classSubject == u.classSubject)
                AddConflict(out, v);
        }

    auto inOut = [&](int v) { return std::find(out.begin(), out.end(), v) != out.end(); };
    auto sizeOf = [&](int v) { return m_units[static_cast<std::size_t>(v)].size; };
    auto covers = [&](int v, int slot) {
        const int at = m_pos[static_cast<std::size_t>(v)];
        return at >= 0 && slot >= at && slot < at + sizeOf(v);
    };
    // The least displaced placed unit among those `fits` accepts, not yet out.
    auto leastMoved = [&](auto fits, int from, int to, auto cellOf) {
        int pick = -1;
        for (int i = from; i < to; ++i) {
            const int v = cellOf(i);
            if (v < 0 || inOut(v) || fixed(v) || !fits(v))
                continue;
            if (pick < 0 || m_moved[static_cast<std::size_t>(v)] < m_moved[static_cast<std::size_t>(pick)])
                pick = v;
        }
        return pick;
    };

    // The day load of older teachers.
    const CSchoolModel::STeacher& teacher = m_model.Teachers()[static_cast<std::size_t>(t)];
    if (CAgeRule::Binds(teacher.dayCap)) {
        int count = m_teacherDay[Index(t, CSchoolModel::kDays, day)] + u.size;
        for (int v : out)
            if (m_units[static_cast<std::size_t>(v)].teacher == t
                && m_pos[static_cast<std::size_t>(v)] / CSchoolModel::kPeriods == day)
                count -= sizeOf(v);
        while (CAgeRule::Exceeds(count, teacher.dayCap)) {
            const int v = leastMoved([](int) { return true; }, day * CSchoolModel::kPeriods,
                                     day * CSchoolModel::kPeriods + CSchoolModel::kPeriods,
                                     [&](int slot) { return m_teacherCell[Index(t, CSchoolModel::kSlots, slot)]; });
            if (v < 0)
                return false;
            out.push_back(v);
            count -= sizeOf(v);
        }
    }

    // The teacher day caps: of his other lessons that day, one makes way
    // while the day is too full, or one of the row that is too long.
    if (const CTeacherDayRule::SCaps& caps = teacher.dayCaps; caps.Bind()) {
        const int dayStart = day * CSchoolModel::kPeriods;
        CTeacherDayRule::DayPeriods own = 0;
        for (int k = 0; k < u.size; ++k)
            own |= CTeacherDayRule::Bit(first - dayStart + k + 1);
        auto periodOf = [&](int slot) { return CTeacherDayRule::Bit(slot - dayStart + 1); };
        auto dayPeriods = [&] {
            CTeacherDayRule::DayPeriods periods = own;
            for (int slot = dayStart; slot < dayStart + CSchoolModel::kPeriods; ++slot) {
                const int v = m_teacherCell[Index(t, CSchoolModel::kSlots, slot)];
                if (v >= 0 && !inOut(v))
                    periods |= periodOf(slot);
            }
            return periods;
        };
        for (auto periods = dayPeriods(); !CTeacherDayRule::Keeps(periods, caps); periods = dayPeriods()) {
            const auto from = (std::popcount(periods) > caps.day ? periods
                                                                 : CTeacherDayRule::RowTooLong(periods, caps.row))
                & ~own;
            const int v = leastMoved([](int) { return true; }, dayStart, dayStart + CSchoolModel::kPeriods,
                                     [&](int slot) {
                                         return (from & periodOf(slot)) ? m_teacherCell[Index(t, CSchoolModel::kSlots, slot)]
                                                                        : -1;
                                     });
            if (v < 0)
                return false;
            out.push_back(v);
        }
    }

    // Classes at 体育 or 音乐 in the same period.
    const bool pe = m_model.IsPE(u.subject);
    const bool music = m_model.IsMusic(u.subject);
    if (pe || music) {
        const CAtOnceRule::SLimits limits = m_model.AtOnce().LimitsOf(pe, music);
        const int grade = m_model.Classes()[static_cast<std::size_t>(cls)].grade;
        const int classCount = static_cast<int>(m_model.Classes().size());
        for (int k = 0; k < u.size; ++k) {
            const int y = first + k;
            auto sameSubjectAt = [&](int v, bool sameGrade) {
                const auto& w = m_units[static_cast<std::size_t>(v)];
                return w.subject == u.subject && covers(v, y)
                    && (!sameGrade || m_model.Classes()[static_cast<std::size_t>(w.cls)].grade == grade);
            };
            auto unitAt = [&](int c) { return ClassCell(c, y); };
            auto limit = [&](int have, int cap, bool sameGrade) {
                for (int v : out)
                    if (sameSubjectAt(v, sameGrade))
                        --have;
                while (!CAtOnceRule::RoomForOneMore(have, cap)) {
                    const int v = leastMoved([&](int w) { return sameSubjectAt(w, sameGrade); }, 0,
                                             classCount, unitAt);
                    if (v < 0)
                        return false;
                    out.push_back(v);
                    --have;
                }
                return true;
            };
            for (const CAtOnceRule::SLimit& at : limits) {
                const int have = at.which == CAtOnceRule::ELimit::PEGrade
                    ? m_gradePeAt[Index(grade, CSchoolModel::kSlots, y)]
                    : (at.which == CAtOnceRule::ELimit::PESchool ? m_peAt[static_cast<std::size_t>(y)]
                                                                 : m_musicAt[static_cast<std::size_t>(y)]);
                if (!limit(have, at.cap, at.ByGrade()))
                    return false;
            }
        }
    }

    // The even spread of subjects with five or more lessons.
    const CSchoolModel::SClassSubject& cs =
        m_model.ClassSubjects()[static_cast<std::size_t>(u.classSubject)];
    if (cs.spread && spreadRule) {
        for (;;) {
            int counts[CSchoolModel::kDays];
            for (int d = 0; d < CSchoolModel::kDays; ++d)
                counts[d] = m_csDay[Index(u.classSubject, CSchoolModel::kDays, d)];
            unsigned doubleDays = m_csDoubleDays[static_cast<std::size_t>(u.classSubject)];
            for (int v : out) {
                const auto& w = m_units[static_cast<std::size_t>(v)];
                if (w.classSubject != u.classSubject)
                    continue;
                const int wDay = m_pos[static_cast<std::size_t>(v)] / CSchoolModel::kPeriods;
                counts[wDay] -= w.size;
                if (w.size == 2)
                    doubleDays &= ~(1u << wDay);
            }
            counts[day] += u.size;
            if (u.size == 2)
                doubleDays |= 1u << day;
            if (m_spread.Completable(cs.weekly, cs.doubles, counts, doubleDays))
                break;
            // Take out a lesson of the subject, from the same day if there is one.
            auto sameSubject = [&](int v) {
                return m_units[static_cast<std::size_t>(v)].classSubject == u.classSubject;
            };
            auto unitAt = [&](int slot) { return ClassCell(cls, slot); };
            int v = leastMoved(sameSubject, day * CSchoolModel::kPeriods, day * CSchoolModel::kPeriods + CSchoolModel::kPeriods, unitAt);
            if (v < 0)
                v = leastMoved(sameSubject, 0, CSchoolModel::kSlots, unitAt);
            if (v < 0)
                return false;
            out.push_back(v);
        }
    }
    return std::none_of(out.begin(), out.end(), fixed);
}

bool CRepairSearch::Fits(int unit, int first, bool spreadRule)
{
    std::vector<int> out;
    return m_pos[static_cast<std::size_t>(unit)] < 0 && Conflicts(unit, first, out, spreadRule)
        && out.empty();
}

void CRepairSearch::Place(int unit, int first)
{
    const auto& u = m_units[static_cast<std::size_t>(unit)];
    const int day = first / CSchoolModel::kPeriods;
    const int grade = m_model.Classes()[static_cast<std::size_t>(u.cls)].grade;
    m_pos[static_cast<std::size_t>(unit)] = first;
    for (int k = 0; k < u.size; ++k) {
        const int y = first + k;
        m_classCell[Index(u.cls, CSchoolModel::kSlots, y)] = unit;
        m_teacherCell[Index(u.teacher, CSchoolModel::kSlots, y)] = unit;
        if (m_model.IsPE(u.subject)) {
            ++m_peAt[static_cast<std::size_t>(y)];
            ++m_gradePeAt[Index(grade, CSchoolModel::kSlots, y)];
        }
        if (m_model.IsMusic(u.subject))
            ++m_musicAt[static_cast<std::size_t>(y)];
    }
    m_teacherDay[Index(u.teacher, CSchoolModel::kDays, day)] += u.size;
    m_csDay[Index(u.classSubject, CSchoolModel::kDays, day)] += u.size;
    if (u.size == 2)
        m_csDoubleDays[static_cast<std::size_t>(u.classSubject)] |= 1u << day;
    m_cells += u.size;
    // Out of the unplaced list: the last entry takes its place.
    const int at = m_unplacedAt[static_cast<std::size_t>(unit)];
    if (at >= 0) {
        const int last = m_unplaced.back();
        m_unplaced[static_cast<std::size_t>(at)] = last;
        m_unplacedAt[static_cast<std::size_t>(last)] = at;
        m_unplaced.pop_back();
        m_unplacedAt[static_cast<std::size_t>(unit)] = -1;
    }
}

void CRepairSearch::Remove(int unit)
{
    const auto& u = m_units[static_cast<std::size_t>(unit)];
    const int first = m_pos[static_cast<std::size_t>(unit)];
    const int day = first / CSchoolModel::kPeriods;
    const int grade = m_model.Classes()[static_cast<std::size_t>(u.cls)].grade;
    for (int k = 0; k < u.size; ++k) {
        const int y = first + k;
        m_classCell[Index(u.cls, CSchoolModel::kSlots, y)] = -1;
        m_teacherCell[Index(u.teacher, CSchoolModel::kSlots, y)] = -1;
        if (m_model.IsPE(u.subject)) {
            --m_peAt[static_cast<std::size_t>(y)];
            --m_gradePeAt[Index(grade, CSchoolModel::kSlots, y)];
        }
        if (m_model.IsMusic(u.subject))
            --m_musicAt[static_cast<std::size_t>(y)];
    }
    m_teacherDay[Index(u.teacher, CSchoolModel::kDays, day)] -= u.size;
    m_csDay[Index(u.classSubject, CSchoolModel::kDays, day)] -= u.size;
    if (u.size == 2)
        m_csDoubleDays[static_cast<std::size_t>(u.classSubject)] &= ~(1u << day);
    m_cells -= u.size;
    m_pos[static_cast<std::size_t>(unit)] = -1;
    m_unplacedAt[static_cast<std::size_t>(unit)] = static_cast<int>(m_unplaced.size());
    m_unplaced.push_back(unit);
}

// The hardest of a few unplaced units drawn at random: often displaced,
// few slots to choose from, a double lesson.
int CRepairSearch::PickUnplaced()
{
    int pick = -1;
    int pickScore = INT_MIN;
    const int n = static_cast<int>(m_unplaced.size());
    for (int draw = 0; draw < kDraws; ++draw) {
        const int unit = m_unplaced[static_cast<std::size_t>(Below(n))];
        const auto& u = m_units[static_cast<std::size_t>(unit)];
        const int score = m_moved[static_cast<std::size_t>(unit)] * 2
            + (CSchoolModel::kSlots - std::popcount(u.firstSlots)) + u.size * 8;
        if (score > pickScore) {
            pick = unit;
            pickScore = score;
        }
    }
    return pick;
}

bool CRepairSearch::Run(const std::vector<int>& start, const KeepGoing& keepGoing)
{
    const std::size_t units = m_units.size();
    const std::size_t classes = m_model.Classes().size();
    const std::size_t teachers = m_model.Teachers().size();
    const std::size_t classSubjects = m_model.ClassSubjects().size();
    m_pos.assign(units, -1);
    m_classCell.assign(classes * CSchoolModel::kSlots, -1);
    m_teacherCell.assign(teachers * CSchoolModel::kSlots, -1);
    m_teacherDay.assign(teachers * CSchoolModel::kDays, 0);
    m_csDay.assign(classSubjects * CSchoolModel::kDays, 0);
    m_csDoubleDays.assign(classSubjects, 0);
    m_peAt.assign(CSchoolModel::kSlots, 0);
    m_gradePeAt.assign(static_cast<std::size_t>(m_model.GradeCount() + 1) * CSchoolModel::kSlots, 0);
    m_musicAt.assign(CSchoolModel::kSlots, 0);
    m_moved.assign(units, 0);
    m_tabu.assign(units * CSchoolModel::kSlots, 0);
    m_unplaced.clear();
    m_unplacedAt.assign(units, -1);
    m_unplaceable.clear();
    m_cells = 0;
    m_steps = 0;
    m_seenCells = -1;
    m_seenAt = 0;

    for (std::size_t i = 0; i < units; ++i) {
        if (m_units[i].firstSlots == 0) {
            m_unplaceable.push_back(static_cast<int>(i));
            continue;
        }
        m_unplacedAt[i] = static_cast<int>(m_unplaced.size());
        m_unplaced.push_back(static_cast<int>(i));
    }
    std::vector<int> buffer;
    std::vector<int> chosen;
    // The fixed lessons first, then the rest of the start.
    for (const bool fixedPass : {true, false})
        for (std::size_t i = 0; i < units && i < start.size(); ++i) {
            const int unit = static_cast<int>(i);
            if (CFixedLessonRule::IsFixed(m_units[i].fixedSlot) != fixedPass)
                continue;
            if (start[i] >= 0 && m_unplacedAt[i] >= 0 && Conflicts(unit, start[i], buffer)
                && buffer.empty())
                Place(unit, start[i]);
        }
    m_best = m_pos;
    m_bestCells = m_cells;

    while (!m_unplaced.empty()) {
        if (m_steps % kCheckEvery == 0) {
            // Growth is seen at these checks only, so that a stall is
            // counted the same way whoever asks.
            if (m_bestCells > m_seenCells) {
                m_seenCells = m_bestCells;
                m_seenAt = m_steps;
            }
            if (!keepGoing(m_cells))
                break;
        }
        ++m_steps;
        const int unit = PickUnplaced();
        const bool noise = Below(1000) < kNoisePerMille;
        int bestSlot = -1;
        int bestScore = INT_MAX;
        int ties = 0;
        for (CSchoolModel::Mask slots = m_units[static_cast<std::size_t>(unit)].firstSlots;
             slots != 0; slots &= slots - 1) {
            const int slot = std::countr_zero(slots);
            if (!Conflicts(unit, slot, buffer))
                continue;
            int score = 0;
            if (noise) {
                score = Below(1000);
            } else {
                for (int v : buffer)
                    score += m_units[static_cast<std::size_t>(v)].size * kCellWeight
                        + m_moved[static_cast<std::size_t>(v)];
                if (!buffer.empty() && m_tabu[Index(unit, CSchoolModel::kSlots, slot)] > m_steps)
                    score += kTabuPenalty;
            }
            if (score < bestScore) {
                bestScore = score;
                bestSlot = slot;
                chosen = buffer;
                ties = 1;
            } else if (score == bestScore && Below(++ties) == 0) {
                bestSlot = slot;
                chosen = buffer;
            }
        }
        if (bestSlot < 0) {
            // No slot, however the others are moved: it stays out.
            const int at = m_unplacedAt[static_cast<std::size_t>(unit)];
            const int last = m_unplaced.back();
            m_unplaced[static_cast<std::size_t>(at)] = last;
            m_unplacedAt[static_cast<std::size_t>(last)] = at;
            m_unplaced.pop_back();
            m_unplacedAt[static_cast<std::size_t>(unit)] = -1;
            m_unplaceable.push_back(unit);
            continue;
        }
        for (int v : chosen) {
            m_tabu[Index(v, CSchoolModel::kSlots, m_pos[static_cast<std::size_t>(v)])] = m_steps + kTabuSteps + Below(kTabuSteps + 1);
            ++m_moved[static_cast<std::size_t>(v)];
            Remove(v);
        }
        Place(unit, bestSlot);
        if (m_cells > m_bestCells) {
            m_best = m_pos;
            m_bestCells = m_cells;
        }
    }
    return m_unplaced.empty() && m_unplaceable.empty();
}
