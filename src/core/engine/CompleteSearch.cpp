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

CCompleteSearch::EVerdict CCompleteSearch::Run(const std::vector<int>& hint, const KeepGoing& keepGoing)
{
    const std::size_t classCount = m_model.Classes().size();
    std::vector<char> part = ShortOf(m_model, hint);
    auto size = [](const std::vector<char>& classes) {
        return static_cast<std::size_t>(std::count(classes.begin(), classes.end(), 1));
    };
    // A part's search that runs out of conflicts decides nothing: told
    // apart from a stop by the caller's answer.
    bool stopped = false;
    const KeepGoing partGoing = [&] {
        stopped = stopped || !keepGoing();
        return !stopped;
    };
    std::vector<char> tried(classCount, 0);
    while (size(part) > 0 && size(part) * 100 <= classCount * kPartPercentAtMost && part != tried) {
        SSearchScope scope;
        scope.classes = part;
        CExactSearch search(m_model, CExactSearch::EEncoding::Rules, std::move(scope));
        m_current = &search;
        const EVerdict verdict = search.Run(hint, partGoing);
        m_current = nullptr;
        if (stopped)
            return EVerdict::Stopped;
        if (verdict == EVerdict::NoTimetable) {
            m_proofClasses = search.ProofClasses();
            return verdict;
        }
        // The part has a timetable of its own (or ran out of conflicts);
        // one that fits around the other classes where the hint has them
        // is one of the school.
        SSearchScope around;
        around.classes = part;
        around.frozen = hint;
        CExactSearch fitted(m_model, CExactSearch::EEncoding::Rules, std::move(around));
        fitted.LimitConflicts(kPartConflicts);
        m_current = &fitted;
        const EVerdict fits = fitted.Run(hint, partGoing);
        m_current = nullptr;
        if (stopped)
            return EVerdict::Stopped;
        if (fits == EVerdict::Found) {
            m_placement = fitted.Placement();
            m_teachers = fitted.Teachers();
            return fits;
        }
        // Else its classes' teachers' other classes join.
        tried = part;
        part = WithNeighbours(m_model, part);
    }

    CExactSearch whole(m_model);
    m_current = &whole;
    const EVerdict verdict = whole.Run(hint, keepGoing);
    m_current = nullptr;
    if (verdict == EVerdict::Found) {
        m_placement = whole.Placement();
        m_teachers = whole.Teachers();
    } else if (verdict == EVerdict::NoTimetable) {
        m_proofClasses = whole.ProofClasses();
    }
    return verdict;
}
