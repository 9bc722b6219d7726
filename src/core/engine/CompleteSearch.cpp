/*
 * Looks for a timetable in widening parts of the school before searching it whole. Run starts from
 * the classes that lack lessons in the hint, searches them alone, then with the other classes
 * frozen as the hint has them, and adds the classes that share teachers when no fit is found.
 * Search does one such attempt and keeps its result in the members.
 */
#include "engine/CompleteSearch.h"

#include "engine/SchoolModel.h"

#include <algorithm>

CCompleteSearch::CCompleteSearch(const CSchoolModel& model)
    : m_model(model)
{
}

std::vector<char> CCompleteSearch::ShortOf(const CSchoolModel& model, const std::vector<int>& hint)
{
    std::vector<char> classes(model.Classes().size(), 0);
    const auto& units = model.Units();
    // A unit beyond the end of the hint counts as unplaced, like one with a negative value: a hint
    // of {4, -1} for three units marks the classes of the second and third.
    for (std::size_t i = 0; i < units.size(); ++i)
        if (i >= hint.size() || hint[i] < 0)
            classes[static_cast<std::size_t>(units[i].cls)] = 1;
    return classes;
}

std::vector<char> CCompleteSearch::WithNeighbours(const CSchoolModel& model, const std::vector<char>& classes)
{
    // Every teacher a class has or may have, by the assignments.
    std::vector<std::vector<int>> classesOf(model.Teachers().size());
    for (const auto& unit : model.Units())
        classesOf[static_cast<std::size_t>(unit.teacher)].push_back(unit.cls);
    for (const auto& cs : model.ClassSubjects())
        for (const auto& giver : cs.givers)
            classesOf[static_cast<std::size_t>(giver.teacher)].push_back(cs.cls);
    // Widens by one step: teachers of a marked class first, then all classes of those teachers.
    // Farther classes join on a later call.
    std::vector<char> teachers(model.Teachers().size(), 0);
    for (std::size_t t = 0; t < classesOf.size(); ++t)
        for (const int cls : classesOf[t])
            if (classes[static_cast<std::size_t>(cls)])
                teachers[t] = 1;
    std::vector<char> wider = classes;
    for (std::size_t t = 0; t < classesOf.size(); ++t)
        if (teachers[t])
            for (const int cls : classesOf[t])
                wider[static_cast<std::size_t>(cls)] = 1;
    return wider;
}

CCompleteSearch::EVerdict CCompleteSearch::Search(SSearchScope scope, const std::vector<int>& hint,
                                                  const KeepGoing& keepGoing, int conflicts)
{
    // A timetable found is the school's unless classes were left out.
    const bool whole = scope.classes.empty() || !scope.frozen.empty();
    CExactSearch search(m_model, CExactSearch::EEncoding::Rules, std::move(scope));
    search.LimitConflicts(conflicts);
    search.Prepare();
    // The size is held only while the search runs and is cleared once it ends.
    m_formula = {search.Variables(), search.Clauses()};
    const EVerdict verdict = search.Run(hint, keepGoing);
    m_formula = {};
    if (verdict == EVerdict::Found && whole) {
        m_placement = search.Placement();
        m_teachers = search.Teachers();
    } else if (verdict == EVerdict::NoTimetable) {
        m_proofClasses = search.ProofClasses();
    }
    return verdict;
}

CCompleteSearch::EVerdict CCompleteSearch::Run(const std::vector<int>& hint, const KeepGoing& keepGoing)
{
    const std::size_t classCount = m_model.Classes().size();
    std::vector<char> part = ShortOf(m_model, hint);
    auto size = [](const std::vector<char>& classes) {
        return static_cast<std::size_t>(std::count(classes.begin(), classes.end(), 1));
    };
    std::vector<char> tried(classCount, 0);
    // Ends when nothing is short, when the part is too large a share of the school, or when
    // widening added no class.
    while (size(part) > 0 && size(part) * 100 <= classCount * kPartPercentAtMost && part != tried) {
        SSearchScope alone;
        alone.classes = part;
        const EVerdict verdict = Search(std::move(alone), hint, keepGoing, -1);
        // A part that has no timetable even by itself proves that the school has none. A failure
        // around frozen classes proves nothing, since it depends on the hint.
        if (verdict == EVerdict::Stopped || verdict == EVerdict::NoTimetable)
            return verdict;
        // The part has a timetable of its own; one that fits around the
        // other classes where the hint has them is one of the school.
        SSearchScope around;
        around.classes = part;
        around.frozen = hint;
        const EVerdict fits = Search(std::move(around), hint, keepGoing, kPartConflicts);
        if (fits == EVerdict::Found || fits == EVerdict::Stopped)
            return fits;
        // Else (none found within the bound) its classes' teachers' other classes join.
        tried = part;
        part = WithNeighbours(m_model, part);
    }
    return Search({}, hint, keepGoing, -1);
}
