#include "ExchangeCommand.h"

#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <string>
#include <utility>

namespace {

bool SwapCells(CCourse& course, const CExchangeCommand::SCells& c)
{
    CCourse_Element* element = nullptr;
    if (!course.FindTimetable(c.grade, c.classNo, element))
        return false;
    SCourseCell& first = element->Cell(c.day1, c.period1);
    SCourseCell& second = element->Cell(c.day2, c.period2);
    std::swap(first.TeacherId, second.TeacherId);
    std::swap(first.Subject, second.Subject);
    return true;
}

QString Slot(int day, int period)
{
    static const char* const kDays[] = {"", "星期一", "星期二", "星期三", "星期四", "星期五"};
    static const char* const kNumbers[] = {"", "一", "二", "三", "四", "五", "六", "七"};
    if (day < 1 || day > 5 || period < 1 || period > 7)
        return QStringLiteral("%1,%2").arg(day).arg(period);
    return QString::fromUtf8(kDays[day]) + QStringLiteral("第") + QString::fromUtf8(kNumbers[period])
        + QStringLiteral("节");
}

} // namespace

CExchangeCommand::CExchangeCommand(CCourse& course, const SCells& cells, Notice before,
                                   Outcome after, Guard guard)
    : m_course(course)
    , m_Cells(cells)
    , m_Before(std::move(before))
    , m_After(std::move(after))
    , m_Guard(std::move(guard))
{
    setText(Describe(course, cells));
}

QString CExchangeCommand::Describe(const CCourse& course, const SCells& cells)
{
    std::string grade;
    if (!course.ClassCounts().GetGradeName(cells.grade, grade))
        grade = std::to_string(cells.grade);
    return QStringLiteral("交换 %1(%2) %3↔%4")
        .arg(QString::fromStdString(grade))
        .arg(cells.classNo)
        .arg(Slot(cells.day1, cells.period1), Slot(cells.day2, cells.period2));
}

void CExchangeCommand::redo()
{
    Swap(false);
}

void CExchangeCommand::undo()
{
    Swap(true);
}

void CExchangeCommand::Swap(bool undo)
{
    if (m_Before)
        m_Before(m_Cells, undo);
    bool saved = false;
    if (SwapCells(m_course, m_Cells)) {
        saved = CAdjustSave::SaveOrTakeBack(m_course, m_Guard, [this] { SwapCells(m_course, m_Cells); });
        if (!saved)
            setObsolete(true);
    } else {
        setObsolete(true);
    }
    if (m_After)
        m_After(m_Cells, undo, saved);
}
