// Seeded generation runs, and the complete search's formula, compared with
// what they gave when the golden file was recorded: the placement rules
// may move between classes, but a seed must keep giving the same timetable
// and the same log, byte for byte.
//
// The schools: both bundled examples (the school without its double lesson
// table, LTYS.txt, its teacher day caps, JSRKL.txt, and its exclusive
// teachers, JSHC.txt; with the double lessons alone as "school-doubles";
// with the doubles and the day caps as "school-day-caps", with the doubles
// and the exclusive teachers as "school-exclusive"; whole as "school-all")
// and three made by
// bench/make_school.py (tests/data/seeded-schools):
//   pe-music-fixed  --classes 2,2,1,1,1,1 --pe 3 --music 3 --fixed 1 --blocked 1 --seed 3
//   edge            --classes 2,2,2,2,2,2 --edge --seed 5
//   sex-age         --classes 1,2,1,2,1,2 --level 2 --sex 3 --age 3 --seed 7
//
// Each case is kept as a 64-bit FNV-1a hash of the bytes and a count of the
// lines. To record the file afresh (only when a change is meant to change
// the timetables), run the test with WUG_RECORD_GOLDEN=1; with
// WUG_GOLDEN_DUMP=DIR every case's COURSE.txt and log are also written
// into DIR, to compare two builds line by line.
#include "RunTestSupport.h"

#include "engine/ExactSearch.h"
#include "engine/GenerateRun.h"
#include "engine/SchoolModel.h"
#include "foundation/SeededClock.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace run_test;

constexpr int kYear = 2026;
const char* const kGoldenFile = WUG_TEST_DATA_DIR "/golden/seeded-runs.txt";

// The seeded clock of wug-cli's --seed, but with a wall clock that stands
// still: the log's times read 0 and no progress line depends on how fast
// the machine is.
class CStillSeededClock : public CSeededClock {
public:
    using CSeededClock::CSeededClock;
    std::int64_t WallMilliseconds() override { return 0; }
};

struct SFingerprint {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    int lines = 0;

    void Add(const std::string& bytes)
    {
        for (const unsigned char c : bytes) {
            hash ^= c;
            hash *= 0x100000001b3ULL;
            lines += c == '\n';
        }
    }
    std::string Text() const
    {
        char text[40];
        std::snprintf(text, sizeof text, "%016llx:%d", static_cast<unsigned long long>(hash), lines);
        return text;
    }
};

std::string Fingerprint(const std::string& bytes)
{
    SFingerprint f;
    f.Add(bytes);
    return f.Text();
}

std::string NumbersText(const std::vector<int>& numbers)
{
    std::string text;
    for (const int n : numbers)
        text += std::to_string(n) + "\n";
    return text;
}

// Case name -> fingerprints, one line each: "name value".
using Golden = std::map<std::string, std::string>;

Golden ReadGolden()
{
    Golden golden;
    std::ifstream in(kGoldenFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto space = line.find(' ');
        if (space != std::string::npos)
            golden[line.substr(0, space)] = line.substr(space + 1);
    }
    return golden;
}

bool Recording()
{
    const char* record = std::getenv("WUG_RECORD_GOLDEN");
    return record && *record && std::string(record) != "0";
}

void Dump(const std::string& name, const std::string& bytes)
{
    const char* dir = std::getenv("WUG_GOLDEN_DUMP");
    if (!dir || !*dir)
        return;
    std::filesystem::create_directories(dir);
    std::ofstream(std::filesystem::path(dir) / name, std::ios::binary) << bytes;
}

class SeededRunGoldenTest : public RunTest {
protected:
    // The school's files alone: what an earlier case left is taken away.
    void CopySchool(const std::string& school)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            std::filesystem::remove_all(entry.path());
        if (school == "school" || school == "small") {
            // The bundled school as it was before it had a double lesson
            // table: without the table nothing may change.
            folder.CopyExample(school);
            std::filesystem::remove(folder.Path() / "LTYS.txt");
            std::filesystem::remove(folder.Path() / "JSRKL.txt");
            std::filesystem::remove(folder.Path() / "JSHC.txt");
        } else if (school == "school-doubles") {
            folder.CopyExample("school");
            std::filesystem::remove(folder.Path() / "JSRKL.txt");
            std::filesystem::remove(folder.Path() / "JSHC.txt");
        } else if (school == "school-day-caps") {
            folder.CopyExample("school");
            std::filesystem::remove(folder.Path() / "JSHC.txt");
        } else if (school == "school-exclusive") {
            folder.CopyExample("school");
            std::filesystem::remove(folder.Path() / "JSRKL.txt");
        } else if (school == "school-all") {
            folder.CopyExample("school");
        } else {
            const auto from = std::filesystem::path(WUG_TEST_DATA_DIR) / "seeded-schools" / school;
            for (const auto& entry : std::filesystem::directory_iterator(from))
                std::filesystem::copy_file(entry.path(), folder.Path() / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        folder.WriteBytes("COURSE.txt", "<course>\r\n</course>\r\n");
    }

    // The timetable saved and the whole log of a seeded run.
    void Generate(const std::string& school, std::int64_t seed)
    {
        CopySchool(school);
        CStillSeededClock seeded(seed, kYear);
        settings.clock = &seeded;
        viewer = CRecordingViewer();
        dialog.Clear();
        dialog.QueueYesNo(true);
        const SRunResult result = GenerateRun(settings, settings.Context());
        EXPECT_TRUE(result.saved) << school << " " << seed;
        std::string log;
        for (const std::string& line : viewer.lines)
            log += line + "\n";
        const std::string name = school + "-" + std::to_string(seed);
        const std::string course = folder.ReadBytes("COURSE.txt");
        Dump(name + ".course.txt", course);
        Dump(name + ".log.txt", log);
        Check(name + ".course", Fingerprint(course));
        Check(name + ".log", Fingerprint(log));
    }

    // The complete search's formula for the school, with and without the
    // reason's switches, and the timetable it finds from scratch.
    void Search(const std::string& school)
    {
        CopySchool(school);
        CStillSeededClock seeded(0, kYear);
        CScriptedDialog quiet;
        CCourse course(quiet, seeded);
        CTecher_Course assignments(quiet, seeded);
        CSchoolModel model;
        std::string problem;
        ASSERT_TRUE(model.Build(course, assignments, kYear, problem)) << problem;
        for (const auto encoding : {CExactSearch::EEncoding::Rules, CExactSearch::EEncoding::WithSwitches}) {
            CExactSearch exact(model, encoding);
            exact.Prepare();
            const bool rules = encoding == CExactSearch::EEncoding::Rules;
            Check(school + (rules ? ".formula" : ".switches"),
                  std::to_string(exact.Variables()) + ":" + std::to_string(exact.Clauses()));
            if (rules) {
                ASSERT_EQ(exact.Run({}, [] { return true; }), CExactSearch::EVerdict::Found) << school;
                Check(school + ".found",
                      Fingerprint(NumbersText(exact.Placement()) + NumbersText(exact.Teachers())));
            }
        }
    }

    void Check(const std::string& name, const std::string& value)
    {
        if (Recording()) {
            m_recorded[name] = value;
            return;
        }
        const auto at = m_golden.find(name);
        ASSERT_NE(at, m_golden.end()) << name << " is not in " << kGoldenFile << " (" << value << ")";
        EXPECT_EQ(at->second, value) << name << ": the seeded result changed";
    }

    static void WriteRecorded()
    {
        std::ofstream out(kGoldenFile, std::ios::binary);
        out << "# Seeded runs and complete-search formulas: FNV-1a 64 of the bytes and the line count\n"
               "# (formulas: variables and clauses). Written by SeededRunGoldenTest with WUG_RECORD_GOLDEN=1.\n";
        for (const auto& [name, value] : m_recorded)
            out << name << " " << value << "\n";
    }

    static const char* const kSchools[];
    static Golden m_golden;
    static Golden m_recorded;

public:
    static void SetUpTestSuite() { m_golden = ReadGolden(); }
    static void TearDownTestSuite()
    {
        if (Recording())
            WriteRecorded();
    }
};

const char* const SeededRunGoldenTest::kSchools[] = {"school", "small", "pe-music-fixed", "edge", "sex-age",
                                                     "school-doubles", "school-day-caps", "school-exclusive",
                                                     "school-all"};
Golden SeededRunGoldenTest::m_golden;
Golden SeededRunGoldenTest::m_recorded;

TEST_F(SeededRunGoldenTest, SeededRunsGiveTheRecordedTimetableAndLog)
{
    ASSERT_TRUE(Recording() || !m_golden.empty()) << kGoldenFile;
    for (const char* school : kSchools)
        for (const std::int64_t seed : {1, 2})
            Generate(school, seed);
}

TEST_F(SeededRunGoldenTest, TheCompleteSearchWritesTheRecordedFormula)
{
    ASSERT_TRUE(Recording() || !m_golden.empty()) << kGoldenFile;
    for (const char* school : kSchools)
        Search(school);
}

} // namespace
