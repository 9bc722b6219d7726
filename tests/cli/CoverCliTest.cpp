// wug-cli cover on the bundled school with a generated timetable: the
// lessons of an absent teacher listed, ranked, planned and written on Yes
// only, the tally counted from what was written, refusals with their exit
// status, and check auditing the dated days.
#include "CliFixture.h"

#include "support/SchoolFiles.h"
#include "support/XlsxReader.h"

#include <array>
#include <ctime>
#include <map>
#include <regex>

namespace {

using namespace cli_test;

struct SCell {
    std::string teacher;
    std::string subject;
};
using SWeek = std::array<std::array<SCell, 8>, 6>; // [day][period], from 1

// 2027-03-08 is a Monday.
const char* const kMonday = "2027-03-08";

class CoverCliTest : public CliTest {
protected:
    void SetUp() override
    {
        Use("school");
        const SOutcome generated = Run({"generate", "--seed", "1", "--yes", "--quiet"}, 300);
        ASSERT_EQ(generated.status, 0) << generated.err;
        // The timetable's classes and cells, read back from COURSE.txt.
        std::istringstream text(data.ReadUtf8("database/COURSE.txt"));
        std::pair<int, int> current;
        int day = 0;
        const std::regex head("<(\\d+)#(\\d+)>\\r?");
        std::smatch match;
        for (std::string line; std::getline(text, line);) {
            if (std::regex_match(line, match, head)) {
                current = {std::stoi(match[1]), std::stoi(match[2])};
                day = 0;
                continue;
            }
            if (line.empty() || line[0] != '\t' || ++day > 5)
                continue;
            std::istringstream fields(line.substr(1));
            int period = 0;
            for (std::string field; std::getline(fields, field, '\t') && ++period <= 7;) {
                const auto hash = field.find('#');
                if (hash != std::string::npos)
                    week[current][static_cast<std::size_t>(day)][static_cast<std::size_t>(period)] = {
                        field.substr(0, hash), field.substr(hash + 1)};
            }
        }
        ASSERT_FALSE(week.empty());
    }

    static std::string ClassWords(const std::pair<int, int>& c)
    {
        return school_files::GradeName(c.first) + "(" + std::to_string(c.second) + ")班";
    }

    // The teacher of the first lesson of Monday found, and his Monday lessons.
    std::string MondayTeacher(std::vector<std::pair<std::pair<int, int>, int>>& lessons) const
    {
        std::string teacher;
        for (const auto& [c, w] : week)
            for (int p = 1; p <= 7 && teacher.empty(); ++p)
                teacher = w[1][static_cast<std::size_t>(p)].teacher;
        for (const auto& [c, w] : week)
            for (int p = 1; p <= 7; ++p)
                if (w[1][static_cast<std::size_t>(p)].teacher == teacher)
                    lessons.push_back({c, p});
        return teacher;
    }

    void WriteFile(const std::string& name, const std::string& lines)
    {
        data.Write("database/" + name, lines);
    }

    std::map<std::pair<int, int>, SWeek> week;
};

TEST_F(CoverCliTest, ListsRanksPlansOnYesAndCountsWhatWasWritten)
{
    std::vector<std::pair<std::pair<int, int>, int>> lessons;
    const std::string teacher = MondayTeacher(lessons);
    ASSERT_FALSE(lessons.empty());
    WriteFile("QJDJ.txt", "<qjdj>\n\t" + std::string(kMonday) + "\t" + kMonday + "\t" + teacher + "\t1-7\t病假\t\n</qjdj>\n");

    const SOutcome listed = Run({"cover", "--date", kMonday});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("2027-03-08 星期一\n"), std::string::npos) << listed.out;
    for (const auto& [c, p] : lessons)
        EXPECT_NE(listed.out.find(ClassWords(c)), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find("1. "), std::string::npos);

    const SOutcome suggested = Run({"cover", "--date", kMonday, "--suggest"});
    EXPECT_EQ(suggested.status, 0);
    EXPECT_NE(suggested.out.find("    1. "), std::string::npos) << suggested.out;
    EXPECT_NE(suggested.out.find("本周代课 0 节 本月 0 节"), std::string::npos);

    const SOutcome shown = Run({"cover", "--date", kMonday, "--auto", "--no"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("未写入"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "DKJL.txt"));

    const SOutcome written = Run({"cover", "--date", kMonday, "--auto", "--yes"});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_NE(written.out.find("已写入: DKJL.txt"), std::string::npos) << written.out;
    const std::string records = data.ReadUtf8("database/DKJL.txt");
    EXPECT_EQ(static_cast<std::size_t>(std::count(records.begin(), records.end(), '\n')), lessons.size() + 2)
        << records;

    const SOutcome after = Run({"cover", "--date", kMonday});
    EXPECT_NE(after.out.find("待安排: 无"), std::string::npos) << after.out;
    const SOutcome checked = Run({"check"});
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_NE(checked.out.find("调代课: 每一天的调代课都符合规则"), std::string::npos) << checked.out;

    const auto book = scratch.Path() / "代课统计.xlsx";
    const SOutcome report
        = Run({"cover", "--report", "--from", "2027-03-01", "--to", "2027-03-31", "--xlsx", book.string()});
    EXPECT_EQ(report.status, 0) << report.err;
    const std::string total = "\t合计\t" + std::to_string(lessons.size()) + "\t" + std::to_string(lessons.size()) + "\t0\n";
    EXPECT_NE(report.out.find(total), std::string::npos) << report.out;
    CXlsxReader reader;
    ASSERT_TRUE(reader.Open(book.string())) << reader.Error();
    EXPECT_EQ(reader.SheetNames(), (std::vector<std::string> {"合计", "2027年3月"}));
    EXPECT_EQ(reader.Cell("合计", "A1"), "代课统计 2027-03-01 至 2027-03-31");
    EXPECT_EQ(reader.Cell("合计", "C3"), "代课节数");
}

TEST_F(CoverCliTest, RefusesDaysWithoutSchoolMalformedDatesAndUnknownTeachers)
{
    const SOutcome saturday = Run({"cover", "--date", "2027-03-13"});
    EXPECT_EQ(saturday.status, 1);
    EXPECT_EQ(saturday.out, "2027-03-13 星期六: 这天不上课\n");

    const SOutcome malformed = Run({"cover", "--date", "2027-02-30"});
    EXPECT_EQ(malformed.status, 2);
    EXPECT_NE(malformed.err.find("--date"), std::string::npos);
    const SOutcome backwards = Run({"cover", "--report", "--from", "2027-03-31", "--to", "2027-03-01"});
    EXPECT_EQ(backwards.status, 2);

    WriteFile("QJDJ.txt", "<qjdj>\n\t2027-03-08\t2027-03-08\t无此人\t1-7\t病假\t\n</qjdj>\n");
    const SOutcome unknown = Run({"cover", "--date", kMonday, "--auto", "--yes"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("QJDJ.txt"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("第2行"), std::string::npos) << unknown.err;
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "database" / "DKJL.txt"));
}

TEST_F(CoverCliTest, WithoutADateTheDayIsToday)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%d", &local);
    const SOutcome outcome = Run({"cover"});
    EXPECT_LE(outcome.status, 1) << outcome.err;
    EXPECT_EQ(outcome.out.rfind(today, 0), 0u) << outcome.out;
}

TEST_F(CoverCliTest, CheckFindsOneTeacherPutInTwoClassesOfAPeriod)
{
    // A period of Monday in which two classes have lessons, and a teacher
    // free then; the teachers' day caps left out, so that the clash is the
    // one thing the changes break.
    std::filesystem::remove(data.Path() / "database" / "JSRKL.txt");
    for (int p = 1; p <= 7; ++p) {
        std::vector<std::pair<std::pair<int, int>, SCell>> busy;
        std::set<std::string> teaching;
        for (const auto& [c, w] : week)
            if (!w[1][static_cast<std::size_t>(p)].teacher.empty()) {
                busy.push_back({c, w[1][static_cast<std::size_t>(p)]});
                teaching.insert(w[1][static_cast<std::size_t>(p)].teacher);
            }
        std::string free;
        for (const auto& [c, w] : week)
            for (int d = 1; d <= 5 && free.empty(); ++d)
                for (int q = 1; q <= 7 && free.empty(); ++q)
                    if (!teaching.count(w[static_cast<std::size_t>(d)][static_cast<std::size_t>(q)].teacher))
                        free = w[static_cast<std::size_t>(d)][static_cast<std::size_t>(q)].teacher;
        if (busy.size() < 2 || free.empty())
            continue;
        auto line = [&](const std::pair<std::pair<int, int>, SCell>& b) {
            return "\t" + std::string(kMonday) + "\t" + std::to_string(p) + "\t" + school_files::GradeName(b.first.first)
                + "\t" + std::to_string(b.first.second) + "\t" + b.second.subject + "\t" + b.second.teacher + "\t"
                + free + "\t代课\t\t\n";
        };
        WriteFile("DKJL.txt", "<dkjl>\n" + line(busy[0]) + line(busy[1]) + "</dkjl>\n");
        const SOutcome checked = Run({"check"});
        EXPECT_EQ(checked.status, 1) << checked.out;
        EXPECT_NE(checked.out.find("调代课: 1个问题, 0个提醒"), std::string::npos) << checked.out;
        EXPECT_NE(checked.out.find("问题: DKJL.txt第"), std::string::npos) << checked.out;
        EXPECT_NE(checked.out.find("同时在" + ClassWords(busy[0].first) + "和" + ClassWords(busy[1].first) + "上课"),
                  std::string::npos)
            << checked.out;
        return;
    }
    FAIL() << "no period with two lessons";
}

} // namespace
