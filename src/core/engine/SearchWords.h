#pragma once

#include "engine/RelaxationSearch.h"
#include "engine/RuleSwitch.h"

#include <cstdint>
#include <string>
#include <vector>

class CSchoolModel;

// The words the complete search says to the clerk: its progress, and why
// no timetable exists in terms of his own settings.
namespace wug::search {

// How often a long search says how far it is, in milliseconds.
constexpr std::int64_t kProgressEveryMs = 1000;

// "把全校体育同时上课的班数上限从8改为9".
std::string Change(const CSchoolModel& model, const SRuleChange& change);
// "全校体育同时上课最多8个班".
std::string Rule(const CSchoolModel& model, const SRuleSwitch& rule);
// The lines after the proof that no timetable exists; `unfinishedWhy`
// ("已停止", "超过时限60秒") for a search that did not finish.
std::vector<std::string> ReasonLines(const CSchoolModel& model, const SRelaxationResult& result,
                                     const std::string& unfinishedWhy);

// The lessons `placement` (first slot by unit, -1 unplaced) still lacks,
// by class and subject: "高三(10)班体育 1节, 高一(1)班语文 2节 等5节";
// empty when nothing is missing.
std::string StillMissing(const CSchoolModel& model, const std::vector<int>& placement);

// The figures a search works with, for the verbose log: ", 1234个变量, 5678个子句".
std::string Figures(int variables, std::int64_t clauses);

// A progress line of the complete search: "完整搜索中: 用时12/60秒, 还在找:
// 高三(10)班体育 1节" (`stage` "完整搜索", `missing` from StillMissing),
// without the limit "用时12秒".
std::string Progress(const std::string& stage, double seconds, int limitSeconds, const std::string& missing);

} // namespace wug::search
