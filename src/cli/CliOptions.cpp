#include "CliOptions.h"

#include <charconv>
#include <sstream>

namespace {

// The options each command takes besides --data and --damaged, as Usage()
// names them in its list of options (a command's choices of class, grade or
// file are told on its own lines there).
struct SCommandOptions {
    const char* command;
    std::vector<std::string> options;
};

const std::vector<SCommandOptions>& CommandOptions()
{
    static const std::vector<SCommandOptions> table = {
        {"check", {"--deep", "--time-limit", "--verbose"}},
        {"generate", {"--seed", "--pause-ms", "--time-limit", "--stall-rollbacks", "--yes", "--quiet", "--verbose"}},
        {"optimise", {"--pause-ms", "--yes", "--quiet"}},
        {"show", {}},
        {"export", {}},
        {"import", {"--yes", "--new"}},
        {"cover", {"--date", "--suggest", "--auto", "--yes", "--report", "--from", "--to"}},
    };
    return table;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

bool ToNumber(const std::string& text, long long& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

const char* CCliOptions::Usage()
{
    return "用法: wug-cli <命令> [选项]\n"
           "命令:\n"
           "  check       读入全部数据文件, 列出排课前必须改正的问题, 和已保存的课程表不再符合的地方 [--deep [--time-limit SECONDS] [--verbose]]\n"
           "              --deep: 没有问题时再用完整搜索判定排不排得出完整的课程表, 排不出时说出最小的改动\n"
           "  generate    生成课程表 [--seed N] [--pause-ms N] [--time-limit SECONDS] [--yes | --no] [--quiet] [--verbose]\n"
           "  optimise    优化已保存的课程表 [--yes | --no] [--quiet]\n"
           "  show        显示已保存的课程表 (--class 年级 班 | --grade 年级 | --teacher 编号 | --all)\n"
           "  export      把已保存的课程表写成PDF (每页一张A4横向纸) 或Excel工作簿 (每个班或教师一张工作表)\n"
           "              (--pdf FILE | --xlsx FILE)\n"
           "              (--class 年级 班 | --grade 年级 | --teacher 编号 | --all-classes | --all-teachers)\n"
           "              --xlsx FILE --school-data: 把学校数据 (班级, 课时, 教师, 任课, 各项约束) 写成Excel工作簿\n"
           "  import      从工作簿读入学校数据 --xlsx FILE (.xlsx, .xls 或 .csv) [--yes | --no] [--new]\n"
           "              每一行都检查, 有错误时列出每一处 (工作表, 行, 列), 不写入; 否则列出改变, 问 \"是否写入\"\n"
           "              数据文件夹里还没有学校时先问 \"这里还没有学校, 是否新建?\" (默认为否, --yes 不回答它)\n"
           "  cover       调代课: --date D 这天请假教师待安排的课 (不写 --date 为今天) [--suggest: 每节课可代课的教师, 按顺序]\n"
           "              --date D --auto [--yes | --no]: 自动安排代课, 问 \"是否写入\" 后写入 DKJL.txt\n"
           "              --report --from D1 --to D2 [--xlsx FILE]: 代课统计 (每位教师代课, 被代课, 调课节数, 按月和合计)\n"
           "选项:\n"
           "  --data DIR           数据文件夹 (默认: 当前目录下的 database)\n"
           "  --damaged ANSWER     文件损坏时的回答: abort (默认), retry, ignore\n"
           "  --seed N             用模拟时钟从 N 开始取随机数, 同样的数据和种子排出同样的课程表\n"
           "  --pause-ms N         每一步之间停顿 N 毫秒 (默认 0)\n"
           "  --time-limit SECONDS 排课停滞后补排阶段最多用时 (秒, 默认 120, 0 表示不限); check --deep 的完整搜索最多用时\n"
           "  --deep               check 之后做完整搜索 (固定课程放入, 其余不排): 排得出, 或证明排不出并说出最小的改动\n"
           "  --stall-rollbacks N  连续回滚 N 次仍未排得更深即转入补排 (0 表示从不)\n"
           "  --yes, --no          回答 \"是否存盘\" 或 \"是否写入\" (默认: 在终端上询问, 没有终端时为否);\n"
           "                       排课未完成且新课程表比原来的课少时, --yes 不替你回答: 在终端上询问, 没有终端时为否\n"
           "  --new                import 在还没有学校的数据文件夹里新建学校 (回答 \"这里还没有学校, 是否新建?\")\n"
           "  --date D             cover 的日期 (2027-03-08)\n"
           "  --suggest            cover 列出每节待安排的课可以代课的教师, 最合适的在前, 不可以的说明原因\n"
           "  --auto               cover 自动安排这天待安排的课, 代课尽量分散\n"
           "  --report             cover 的代课统计 (--from D1 --to D2, 两天都算在内)\n"
           "  --from D1, --to D2   代课统计的日期范围\n"
           "  --quiet              不显示排课过程 (只显示出错和拒绝的原因)\n"
           "  --verbose            完整搜索的进度也显示公式的变量和子句个数\n"
           "  --version            显示版本\n"
           "  --help               显示本说明; 放在命令之后显示这个命令的用法\n"
           "退出码: 0 完成, 1 未能排出完整的课程表, 被拒绝, 存盘失败, check 有问题 (数据或已保存的课程表) 或 --deep 证明排不出, 或工作簿有错误而未导入, 2 文件不能读入或命令行有误\n";
}

std::optional<std::string> CCliOptions::CommandUsage(const std::string& command)
{
    const std::string name = command == "optimize" ? "optimise" : command;
    const SCommandOptions* entry = nullptr;
    for (const SCommandOptions& candidate : CommandOptions())
        if (candidate.command == name)
            entry = &candidate;
    if (!entry)
        return std::nullopt;
    std::vector<std::string> options = {"--data", "--damaged"};
    options.insert(options.end(), entry->options.begin(), entry->options.end());

    // Usage() lists a command as "  name  text", continued on lines
    // indented further, and an option as "  --name ARG  text".
    std::string lines = "用法: wug-cli " + name + " [选项]\n";
    std::string optionLines;
    std::string exitLine;
    std::istringstream usage(Usage());
    bool inCommand = false;
    bool inOption = false; // an option of the command, continued on lines indented further
    for (std::string line; std::getline(usage, line);) {
        const bool entryLine = StartsWith(line, "  ") && line.size() > 2 && line[2] != ' ';
        if (entryLine)
            inCommand = StartsWith(line, "  " + name + " ");
        else if (!StartsWith(line, "   "))
            inCommand = false;
        if (inCommand) {
            lines += line + "\n";
            continue;
        }
        if (!entryLine && inOption && StartsWith(line, "   ")) {
            optionLines += line + "\n";
            continue;
        }
        inOption = false;
        for (const std::string& option : options)
            if (StartsWith(line, "  " + option + " ") || StartsWith(line, "  " + option + ",")) {
                optionLines += line + "\n";
                inOption = true;
            }
        if (StartsWith(line, "退出码"))
            exitLine = line + "\n";
    }
    return lines + "选项:\n" + optionLines + exitLine;
}

std::optional<CCliOptions> CCliOptions::Parse(const std::vector<std::string>& args,
                                              std::string& error)
{
    CCliOptions options;
    if (args.empty()) {
        error = "缺少命令";
        return std::nullopt;
    }
    options.command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "选项 " + arg + " 缺少参数";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--data") {
            if (!value(text))
                return std::nullopt;
            options.dataDir = text;
        } else if (arg == "--damaged") {
            if (!value(text))
                return std::nullopt;
            if (text == "abort")
                options.damagedAnswer = EDamageAnswer::Abort;
            else if (text == "retry")
                options.damagedAnswer = EDamageAnswer::Retry;
            else if (text == "ignore")
                options.damagedAnswer = EDamageAnswer::Ignore;
            else {
                error = "--damaged 只接受 abort, retry 或 ignore";
                return std::nullopt;
            }
        } else if (arg == "--yes") {
            options.yesNo = EYesNo::Yes;
        } else if (arg == "--no") {
            options.yesNo = EYesNo::No;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--deep") {
            options.deep = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--seed" || arg == "--pause-ms" || arg == "--time-limit"
                   || arg == "--stall-rollbacks") {
            long long number = 0;
            if (!value(text))
                return std::nullopt;
            if (!ToNumber(text, number) || number < 0
                || (arg == "--pause-ms" && number > 10000)
                || (arg == "--time-limit" && number > 86400)) {
                error = "选项 " + arg + " 需要一个非负整数";
                return std::nullopt;
            }
            if (arg == "--seed")
                options.seed = number;
            else if (arg == "--pause-ms")
                options.pauseMs = static_cast<int>(number);
            else if (arg == "--stall-rollbacks")
                options.stallRollbacks = number;
            else
                options.timeLimitSeconds = static_cast<int>(number);
        } else if (arg == "--class") {
            std::string grade;
            if (!value(grade) || !value(text))
                return std::nullopt;
            long long number = 0;
            if (!ToNumber(text, number) || number < 1 || number > 1000) {
                error = "--class 需要年级和班号";
                return std::nullopt;
            }
            options.classChoice = std::make_pair(grade, static_cast<int>(number));
        } else if (arg == "--grade") {
            if (!value(text))
                return std::nullopt;
            options.gradeChoice = text;
        } else if (arg == "--teacher") {
            if (!value(text))
                return std::nullopt;
            options.teacherChoice = text;
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--pdf") {
            if (!value(text))
                return std::nullopt;
            options.pdfFile = text;
        } else if (arg == "--xlsx") {
            if (!value(text))
                return std::nullopt;
            options.xlsxFile = text;
        } else if (arg == "--school-data") {
            options.schoolData = true;
        } else if (arg == "--all-classes") {
            options.allClasses = true;
        } else if (arg == "--all-teachers") {
            options.allTeachers = true;
        } else if (arg == "--date" || arg == "--from" || arg == "--to") {
            if (!value(text))
                return std::nullopt;
            (arg == "--date" ? options.coverDate : arg == "--from" ? options.coverFrom : options.coverTo) = text;
        } else if (arg == "--suggest") {
            options.coverSuggest = true;
        } else if (arg == "--auto") {
            options.coverAuto = true;
        } else if (arg == "--report") {
            options.coverReport = true;
        } else if (arg == "--new") {
            options.newSchool = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            error = "未知选项: " + arg;
            return std::nullopt;
        }
    }
    return options;
}
