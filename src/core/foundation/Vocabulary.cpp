#include "foundation/Vocabulary.h"

#include <array>

namespace wug {

namespace {

// Removes every non-overlapping occurrence of `what`, scanning left to right.
void RemoveAll(std::string& text, const std::string& what)
{
    if (what.empty())
        return;
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(what, from);
        if (at == std::string::npos)
            break;
        out.append(text, from, at - from);
        from = at + what.size();
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
}

} // namespace

std::vector<std::string> SplitList(std::string_view text)
{
    std::vector<std::string> entries;
    std::string rest(text);
    rest += ',';
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string entry = rest.substr(0, comma);
        entries.push_back(entry);
        const std::size_t before = rest.size();
        RemoveAll(rest, entry + ",");
        if (rest.size() == before) // a tail without a comma: nothing more to split
            break;
    }
    return entries;
}

std::string DayName(int day)
{
    static const std::array<const char*, 5> names = {
        "星期一", "星期二", "星期三", "星期四", "星期五"};
    if (day < 1 || day > kDayCount)
        return {};
    return names[static_cast<std::size_t>(day - 1)];
}

std::string PeriodName(int period)
{
    static const std::array<const char*, 7> names = {
        "第一节", "第二节", "第三节", "第四节", "第五节", "第六节", "第七节"};
    if (period < 1 || period > kPeriodCount)
        return {};
    return names[static_cast<std::size_t>(period - 1)];
}

std::string PeriodPairName(int first, int second)
{
    // "第" + the first's numeral + "、" + the second's numeral + "节".
    const std::string head = "第";
    const std::string tail = "节";
    const std::string a = PeriodName(first);
    const std::string b = PeriodName(second);
    if (a.empty() || b.empty())
        return a + b;
    return a.substr(0, a.size() - tail.size()) + "、" + b.substr(head.size());
}

const std::vector<std::string>& LessonColumnLabels()
{
    static const std::vector<std::string> labels = {
        "初一", "初二", "初三", "高一", "高二(理)", "高二(文)", "高三(理)", "高三(文)"};
    return labels;
}

} // namespace wug
