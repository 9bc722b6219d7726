/*
 * Turns the results of the complete search into Chinese text: rule switches and changes, the
 * reasons no timetable was found, the lessons still missing and the progress. Change and Rule
 * choose the wording by the kind of switch and look up names and present limits in the model;
 * ReasonLines builds its lines from both. The functions only read the model and keep no state
 * between calls. The indices in switches, units and results must come from the same model, since
 * the lookups do not check their range.
 */
#include "engine/SearchWords.h"

#include "engine/CheckWords.h"
#include "engine/SchoolModel.h"
#include "foundation/TextRules.h"
#include "rules/AgeRule.h"
#include "rules/BlockedPeriodRule.h"
#include "rules/DoubleRule.h"
#include "rules/ExclusiveTeachersRule.h"
#include "rules/FixedLessonRule.h"
#include "rules/OnceRule.h"
#include "rules/PairRule.h"
#include "rules/SexRule.h"
#include "rules/SpreadRule.h"
#include "rules/SubjectPeriodRule.h"
#include "rules/TeacherDayRule.h"

#include <map>
#include <utility>

namespace wug::search {

namespace {

using EKind = SRuleSwitch::EKind;
using EOutcome = SRelaxationResult::EOutcome;

// Names given at most in a list (the lessons still missing, the older
// teachers of a sex); more are counted.
constexpr std::size_t kNamedAtMost = 3;

// The reference points into the model, so it holds only while the model lives and its teachers are
// unchanged.
const CSchoolModel::STeacher& TeacherOf(const CSchoolModel& model, int index)
{
    return model.Teachers()[static_cast<std::size_t>(index)];
}

const std::string& SubjectOf(const CSchoolModel& model, int index)
{
    return model.Subjects()[static_cast<std::size_t>(index)];
}

const CSchoolModel::SClassSubject& ClassSubjectOf(const CSchoolModel& model, int index)
{
    return model.ClassSubjects()[static_cast<std::size_t>(index)];
}

std::string ClassName(const CSchoolModel& model, int cls)
{
    // Returned as a copy, so callers may use c_str() on it within the same full expression, as the
    // Format calls below do.
    return model.Classes()[static_cast<std::size_t>(cls)].name;
}

// Whose lesson count it is: the grade of the class ("初一"), or its
// liberal-arts classes ("高二文科班").
std::string LessonCountOwner(const CSchoolModel& model, int cls)
{
    const auto& c = model.Classes()[static_cast<std::size_t>(cls)];
    // Cuts the name at the first bracket: "初三(4)班" gives "初三". A name without one is kept whole,
    // as find then gives npos.
    const std::string grade = c.name.substr(0, c.name.find('('));
    return c.liberal ? grade + "文科班" : grade;
}

// "高三(10)班星期一第一节的体育(张三)".
std::string FixedLessonWords(const CSchoolModel& model, int unit)
{
    const auto& u = model.Units()[static_cast<std::size_t>(unit)];
    // The unit must be a fixed one: a slot of -1 has no day or period. Slot 10, for example, is
    // day 10 / 7 + 1 = 2 and period 10 % 7 + 1 = 4.
    const int slot = u.fixedSlot;
    return CFixedLessonRule::Lesson(ClassName(model, u.cls), CSchoolModel::DayOf(slot), CSchoolModel::PeriodOf(slot),
                                    SubjectOf(model, u.subject), TeacherOf(model, u.teacher).name);
}

// The two teachers of a pair of 教师互斥, each "王芳(017)".
std::pair<std::string, std::string> ExclusivePairWords(const CSchoolModel& model, int pair)
{
    const auto& p = model.ExclusivePairs()[static_cast<std::size_t>(pair)];
    const auto& first = TeacherOf(model, p.first);
    const auto& second = TeacherOf(model, p.second);
    return {CExclusiveTeachersRule::Teacher(first.name, first.id), CExclusiveTeachersRule::Teacher(second.name, second.id)};
}

std::string Join(const std::vector<std::string>& parts, const char* between)
{
    std::string text;
    // The separator goes before each part but the first, so an empty list gives an empty text and
    // a single part stands alone.
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : between) + parts[i];
    return text;
}

// The older teachers of a sex the age rule holds back, and their cap a
// day (the same for all: the rule refuses the lesson that reaches its
// count, so a cap of n is the count n + 1).
struct SOlder {
    int dayCap = 0;
    std::string names; // "魏松59岁、谢建57岁和廖浩59岁", "甲55岁、乙56岁、丙57岁等5位"
};

// Goes through the teachers in model order and takes those whose day cap binds and whose sex
// belongs to the switch `kind`. When none match, the cap stays 0 and the list of names is empty.
SOlder OlderTeachers(const CSchoolModel& model, SRuleSwitch::EKind kind)
{
    SOlder older;
    std::vector<std::string> names;
    int count = 0;
    for (const auto& t : model.Teachers()) {
        if (!CAgeRule::Binds(t.dayCap) || CAgeRule::SwitchOf(t.sex).kind != kind)
            continue;
        // Overwritten by each match, which is harmless only because the cap is the same for all
        // teachers of one sex.
        older.dayCap = t.dayCap;
        // Counts past the names kept, since the total is needed below: with five matches three
        // names are stored and `count` ends at 5.
        if (++count <= static_cast<int>(kNamedAtMost))
            names.push_back(CAgeRule::OlderTeacher(t.name, t.age));
    }
    // More than three are joined with "、" throughout and closed by the total, as in "…等5位"; up to
    // three go through JoinNames, which words a complete list. The total includes the teachers
    // already named.
    older.names = count > static_cast<int>(kNamedAtMost) ? Join(names, "、") + Format("等%d位", count)
                                                         : check::JoinNames(names);
    return older;
}

// The cap of a teacher's day a switch lets go.
int TeacherCap(const CSchoolModel& model, const SRuleSwitch& rule)
{
    // `rule.index` is a teacher here. Any kind but the day switch yields the cap in a row, so call
    // this only for the two teacher caps.
    const CTeacherDayRule::SCaps& caps = TeacherOf(model, rule.index).dayCaps;
    return rule.kind == CTeacherDayRule::kDaySwitch ? caps.day : caps.row;
}

} // namespace

// Words one step of relaxation as an instruction with the old and new value. What `rule.index`
// refers to depends on the kind: a teacher, a subject, a unit, a class's subject or an exclusive
// pair; the school-wide limits do not use it.
std::string Change(const CSchoolModel& model, const SRuleChange& change)
{
    const SRuleSwitch& rule = change.rule;
    // Used only by the kinds that open periods: those of men or women, of a blocked teacher and of
    // a subject.
    const std::string periods = check::PeriodList(change.periods);
    switch (rule.kind) {
    case EKind::PESchoolCap:
        // The new value is the model's present cap plus one, so `model` must be the one from
        // before the change: a cap of 8 reads "从8改为9". A model already relaxed would shift both
        // numbers.
        return Format("把全校体育同时上课的班数上限从%d改为%d", model.PESchoolCap(), model.PESchoolCap() + 1);
    case EKind::PEGradeCap:
        return Format("把一个年级体育同时上课的班数上限从%d改为%d", model.PEGradeCap(), model.PEGradeCap() + 1);
    case EKind::MusicCap:
        return Format("把全校音乐同时上课的班数上限从%d改为%d", model.MusicCap(), model.MusicCap() + 1);
    case EKind::AgeRuleMen:
    case EKind::AgeRuleWomen: {
        const SOlder older = OlderTeachers(model, rule.kind);
        // The age rule is the one kind here that passes on `change.steps`, so its cap may rise by
        // more than one lesson.
        return CAgeRule::Change(rule.kind, older.dayCap, older.names, change.steps);
    }
    case EKind::MenPeriods:
    case EKind::WomenPeriods:
        return CSexRule::Change(rule.kind, periods);
    case EKind::BlockedPeriods:
        return CBlockedPeriodRule::Change(TeacherOf(model, rule.index).name, periods);
    case EKind::SubjectPeriods:
        return CSubjectPeriodRule::Change(SubjectOf(model, rule.index), periods);
    case EKind::FixedLesson:
        // The index is that of a unit, from which the class, slot, subject and teacher are all
        // read.
        return CFixedLessonRule::Change(FixedLessonWords(model, rule.index));
    case EKind::WeeklyLessons: {
        // The index is that of one class's subject, but the words name its whole grade or the
        // grade's liberal-arts classes. The count falls by one: 3 lessons a week read as
        // "从3节减为2节".
        const auto& cs = ClassSubjectOf(model, rule.index);
        return Format("在课时维护中把%s%s每周的课时从%d节减为%d节", LessonCountOwner(model, cs.cls).c_str(),
                      SubjectOf(model, cs.subject).c_str(), cs.weekly, cs.weekly - 1);
    }
    case EKind::DoubleBreak:
        return CDoubleRule::BreakChange(rule.index);
    case EKind::FewerDoubles: {
        const auto& cs = ClassSubjectOf(model, rule.index);
        return Format("在连堂约束中把%s%s每周的连堂从%d次减为%d次", LessonCountOwner(model, cs.cls).c_str(),
                      SubjectOf(model, cs.subject).c_str(), cs.doubles, cs.doubles - 1);
    }
    case EKind::TeacherDayCap:
    case EKind::TeacherRowCap:
        return CTeacherDayRule::Change(rule.kind, TeacherOf(model, rule.index).id, TeacherCap(model, rule));
    case EKind::ExclusivePair: {
        const auto [first, second] = ExclusivePairWords(model, rule.index);
        return CExclusiveTeachersRule::Change(first, second);
    }
    }
    // Reached only by a kind without a case above, which gets an empty text. A new kind needs a
    // case both here and in Rule.
    return {};
}

// The counterpart of Change: names the rule as it stands, with its present value and no new one.
// The index is read by kind in the same way, so the two switches must be kept in step.
std::string Rule(const CSchoolModel& model, const SRuleSwitch& rule)
{
    switch (rule.kind) {
    case EKind::PESchoolCap:
        return Format("全校体育同时上课最多%d个班", model.PESchoolCap());
    case EKind::PEGradeCap:
        return Format("一个年级体育同时上课最多%d个班", model.PEGradeCap());
    case EKind::MusicCap:
        return Format("全校音乐同时上课最多%d个班", model.MusicCap());
    case EKind::AgeRuleMen:
    case EKind::AgeRuleWomen:
        return CAgeRule::Name(rule.kind, OlderTeachers(model, rule.kind).dayCap);
    case EKind::MenPeriods:
    case EKind::WomenPeriods:
        return CSexRule::Name(rule.kind);
    case EKind::BlockedPeriods:
        return CBlockedPeriodRule::Name(TeacherOf(model, rule.index).name);
    case EKind::SubjectPeriods:
        return CSubjectPeriodRule::Name(SubjectOf(model, rule.index));
    case EKind::FixedLesson:
        return CFixedLessonRule::Name(FixedLessonWords(model, rule.index));
    case EKind::WeeklyLessons: {
        const auto& cs = ClassSubjectOf(model, rule.index);
        return Format("%s%s每周%d节", LessonCountOwner(model, cs.cls).c_str(), SubjectOf(model, cs.subject).c_str(),
                      cs.weekly);
    }
    case EKind::DoubleBreak:
        return CDoubleRule::BreakRule(rule.index);
    case EKind::FewerDoubles: {
        const auto& cs = ClassSubjectOf(model, rule.index);
        return Format("%s%s每周%d次连堂", LessonCountOwner(model, cs.cls).c_str(), SubjectOf(model, cs.subject).c_str(),
                      cs.doubles);
    }
    case EKind::TeacherDayCap:
    case EKind::TeacherRowCap:
        return CTeacherDayRule::Name(rule.kind, TeacherOf(model, rule.index).id, TeacherCap(model, rule));
    case EKind::ExclusivePair: {
        const auto [first, second] = ExclusivePairWords(model, rule.index);
        return CExclusiveTeachersRule::Rule(first, second);
    }
    }
    return {};
}

std::vector<std::string> ReasonLines(const CSchoolModel& model, const SRelaxationResult& result,
                                     const std::string& unfinishedWhy)
{
    // Worded before the switch because two outcomes use it: NoSingleStep and Unfinished.
    std::vector<std::string> related;
    for (const SRuleSwitch& rule : result.related)
        related.push_back(Rule(model, rule));
    const std::string relatedText = Join(related, "; ");
    std::vector<std::string> lines;
    switch (result.outcome) {
    case EOutcome::TimetableExists:
        lines.push_back("按现有的排课规则和任课安排排得出完整的课程表");
        break;
    case EOutcome::Changes: {
        std::vector<std::string> ways;
        // Each way is a set of changes to be made together, joined by "并且"; the ways are
        // alternatives, joined by "或". Ways {A, B} and {C} read "A并且B, 或C".
        for (const auto& way : result.changes) {
            std::vector<std::string> parts;
            for (const SRuleChange& change : way)
                parts.push_back(Change(model, change));
            ways.push_back(Join(parts, "并且"));
        }
        lines.push_back("最小的改动: " + Join(ways, ", 或"));
        break;
    }
    case EOutcome::NoSingleStep:
        lines.push_back("可改的规则各放宽一步也排不出; 与这些规则有关: " + relatedText);
        break;
    case EOutcome::Unchangeable:
        lines.push_back("约束文件里可改的规则都放宽一步也排不出: 原因在于" + COnceRule::Name() + "、"
                        + CPairRule::Name() + "和" + CSpreadRule::Name() + "这些不能改的规则");
        break;
    case EOutcome::Unfinished: {
        std::string line = Format("未能找出最小的改动(%s)", unfinishedWhy.c_str());
        // Related rules tell more than classes, so the classes are named only when no rule is
        // known. With neither, the line ends after the reason in brackets.
        if (!related.empty()) {
            line += "; 与这些规则有关: " + relatedText;
        } else if (!result.classes.empty()) {
            // Not even the rules yet: the classes that cannot be timetabled
            // together, the first few named.
            std::vector<std::string> names;
            for (std::size_t k = 0; k < result.classes.size() && k < kNamedAtMost; ++k)
                names.push_back(ClassName(model, result.classes[k]));
            line += "; 只排这些班也排不出: " + Join(names, "、");
            // The number is of all the classes, not of those left out: five classes give three
            // names and then "等5个班".
            if (result.classes.size() > kNamedAtMost)
                line += Format("等%zu个班", result.classes.size());
        }
        lines.push_back(line);
        break;
    }
    }
    return lines;
}

std::string StillMissing(const CSchoolModel& model, const std::vector<int>& placement)
{
    // The map sorts by index, so this list keeps the order in which the units first show a gap,
    // and with it which three are named.
    std::vector<std::pair<int, int>> order; // (class, subject) as first missing
    std::map<std::pair<int, int>, int> cells;
    int total = 0;
    const auto& units = model.Units();
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A unit beyond the end of `placement` counts as missing, so an empty placement reports
        // every lesson.
        if (i < placement.size() && placement[i] >= 0)
            continue;
        const std::pair<int, int> key {units[i].cls, units[i].subject};
        // The lookup creates the entry at 0, which marks the pair as new. This relies on sizes of
        // at least 1: a size of 0 would list the pair twice.
        if (cells[key] == 0)
            order.push_back(key);
        // Counts cells rather than units, so a missing double lesson adds 2.
        cells[key] += units[i].size;
        total += units[i].size;
    }
    std::vector<std::string> named;
    for (std::size_t k = 0; k < order.size() && k < kNamedAtMost; ++k)
        named.push_back(Format("%s%s %d节", ClassName(model, order[k].first).c_str(),
                               SubjectOf(model, order[k].second).c_str(), cells[order[k]]));
    std::string text = Join(named, ", ");
    // The total covers the named lessons too: four entries lacking 1, 2, 1 and 1 give three names
    // and then "等5节".
    if (order.size() > kNamedAtMost)
        text += Format(" 等%d节", total);
    return text;
}

std::string Figures(int variables, std::int64_t clauses)
{
    // The cast matches %lld, as std::int64_t need not be long long on every platform.
    return Format(", %d个变量, %lld个子句", variables, static_cast<long long>(clauses));
}

std::string Progress(const std::string& stage, double seconds, int limitSeconds, const std::string& missing)
{
    // Whole seconds, cut off rather than rounded: 12.9 shows as 12. A limit of 0 or less means
    // none and leaves out the "/60" part.
    const int used = static_cast<int>(seconds);
    std::string text = stage + "中: "
        + (limitSeconds > 0 ? Format("用时%d/%d秒", used, limitSeconds) : Format("用时%d秒", used));
    if (!missing.empty())
        text += ", 还在找: " + missing;
    return text;
}

} // namespace wug::search
