#pragma once

#include "constraints/Course_Limit.h"
#include "constraints/DoubleLessons.h"
#include "constraints/TeacherDayCaps.h"
#include "constraints/FixedLessons.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "constraints/Teacher_Time_Limit.h"
#include "foundation/Base.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "timetable/PlacementRule.h"
#include "timetable/PlacementRules.h"
#include "timetable/SchoolTables.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CCourse_Element;
class CExclusiveTeachers;
class CLineReader;
class IClock;
class IDrawSurface;
class IRunViewer;
class IUserDialog;
struct SRect;

// The timetable of the whole school, one week grid per class, with every
// table needed to judge a placement. Each user builds its own instance;
// instances meet only through COURSE.txt.
class CCourse : public CBase {
public:
    static constexpr const char* kFileName = "COURSE.txt";
    static constexpr int kBackupCount = 100;
    static constexpr int kFileLineLimit = 1000;

    // Whether the model reads COURSE.txt as it is built, or starts empty
    // (a generation run, which replaces the whole timetable and so has no
    // use for the old one, nor a word to say when there is none yet).
    enum class EStart { ReadFile, Empty };

    // Reads every table it needs itself (the view's model, which must see
    // what a form stored since).
    CCourse(IUserDialog& dialog, IClock& clock, EStart start = EStart::ReadFile);
    // Judges by the tables a run has read already, which outlive the model;
    // only COURSE.txt is read. Such a model fixes and frees no lesson.
    CCourse(const SSchoolTables& tables, IUserDialog& dialog, IClock& clock,
            EStart start = EStart::ReadFile);
    ~CCourse() override;

    // --- the grid ---
    bool FindTimetable(int grade, int classNo, const CCourse_Element*& element) const;
    bool FindTimetable(int grade, int classNo, CCourse_Element*& element);
    bool SetLesson(int grade, int classNo, int day, int period, const std::string& teacherId,
                   const std::string& subject);
    bool GetLesson(int grade, int classNo, int day, int period, std::string& teacherId,
                   std::string& subject) const;
    bool CountTeacherDay(const std::string& teacherId, int day, int& count) const;
    bool CountPEAt(int day, int period, int& count) const;
    bool CountGradePEAt(int grade, int day, int period, int& count) const;
    bool CountMusicAt(int day, int period, int& count) const;
    bool BackupBest(int depth);
    bool RestoreBest(int depth);
    void ClearBest();
    bool ClearMarks(int grade, int classNo);
    int GetBestDepth() const { return m_nBestDepth; }
    // The class timetable at position index of the array (file and page order).
    const CCourse_Element* GetTimetableAt(int index) const;
    CCourse_Element* GetTimetableAt(int index);
    // The cells that hold a lesson (a teacher or a subject), in every class.
    int CountLessons() const;

    // --- the placement rules ---
    void BlacklistSlot(int day, int period);
    bool IsSlotBlacklisted(int day, int period) const;
    void ClearSlotBlacklist() { m_SlotBlacklist.clear(); }
    void RejectSlot(int day, int period);
    void ClearRejectedSlots() { m_RejectedSlots.clear(); }
    void BuildSlotBlacklist(const std::string& teacherId, int grade, int classNo);
    // Gives up, false, once `running` (the run's stop flag) is cleared.
    bool ChooseSlot(const std::string& teacherId, int grade, int classNo, int& day, int& period,
                    bool doubleLesson, const std::atomic<int>& running);
    bool HasDoubleLesson(int grade, int classNo, const std::string& subject) const;
    // Whether the class's next lesson of `subject` is a double lesson: it
    // has fewer double lessons of it than it is asked for (without a table,
    // the built-in 语文 double: !HasDoubleLesson).
    bool NeedsDouble(int grade, int classNo, const std::string& subject) const;
    // The double lessons the class is asked for of `subject`.
    int DoublesWanted(int grade, int classNo, const std::string& subject) const;
    bool CheckPlacement(int grade, int classNo, int day, int period, const std::string& teacherId,
                        const std::string& subject, int threshold);
    // The second period of a double lesson whose first period already holds
    // it: every rule of CheckPlacement but the even spread of the over-5
    // rule (the double lesson is one lesson of the day for the spread);
    // with a double lesson table also no other double lesson of the
    // subject that day, and no lesson of it after it to make a third.
    bool CheckDoubleSecond(int grade, int classNo, int day, int period,
                           const std::string& teacherId, const std::string& subject,
                           int threshold);
    bool Check45Rule(const std::string& teacherId, int grade, int classNo, int day, int period,
                     int threshold) const;
    bool CheckOver5Rule(const std::string& subject, int grade, int classNo, bool liberalArts,
                        int day, int period, int threshold) const;
    bool CheckMove(int grade, int classNo, int day, int period, const std::string& teacherId,
                   const std::string& subject, int threshold);
    // The first rule of CheckPlacement (with `spreadRule` false, of
    // CheckDoubleSecond) that refuses the lesson, None when none does.
    EPlacementRule FirstRefusal(int grade, int classNo, int day, int period,
                                const std::string& teacherId, const std::string& subject,
                                int threshold, bool spreadRule = true);
    // The same for CheckMove: first whether the teacher is free then.
    EPlacementRule MoveRefusal(int grade, int classNo, int day, int period,
                               const std::string& teacherId, const std::string& subject,
                               int threshold);
    int GetRandomCounter() const { return m_nRandomCounter; }
    // The slot lists as texts "%d,%d", in order.
    std::vector<std::string> GetSlotBlacklist() const;
    std::vector<std::string> GetRejectedSlots() const;

    // --- the timetable file ---
    bool Load();
    // True when the last Load found a file it could not read all of (not a
    // regular file, damaged, not GBK, a line too long, a read error): what
    // is in memory is only part of the timetable on disk and must not be
    // saved over it. Save refuses while it holds.
    bool IsReadDamaged() const { return m_bReadDamaged; }
    // With backupOldFile the old file is first copied to the lowest free
    // numbered name; a save that then fails removes that copy again.
    // Failures are reported ("保存旧文件失败: <reason>", the writer's).
    bool Save(bool backupOldFile);
    bool BackupFile();
    // The same, telling the copy made (empty when there was no file to
    // keep) or why none could be: all numbered names taken, the file not a
    // regular one (never opened then), the copy failed.
    bool BackupFile(std::string& made, std::string& reason);
    // Reads the timetable file at `path` (a numbered backup) as Load reads
    // COURSE.txt, its messages naming `path`; the model's own file stays
    // COURSE.txt.
    bool LoadFrom(const std::string& path);
    // The numbered backup `number` (1 to kBackupCount) of the timetable
    // file at `coursePath`: COURSE_<number>.txt beside it.
    static std::string BackupPath(const std::string& coursePath, int number);
    // Why no timetable could be saved at `coursePath`: something other than
    // a regular file stands there (a pipe, a device, a folder). Empty when
    // a save may go ahead (a regular file, or nothing yet).
    static std::string SaveBlocker(const std::string& coursePath);
    const std::string& GetPath() const { return m_Path; }

    // --- the optimiser ---
    // Exchanges are logged on `viewer` (none: nothing is logged), each
    // followed by a pause of `pauseMs`; it ends early once `running` is 0.
    // Gives the number of exchanges.
    int Optimise(IRunViewer* viewer, int pauseMs, const std::atomic<int>& running);
    bool CanSwap(int grade, int classNo, int d1, int p1, int d2, int p2);
    bool MarkSwapTargets(int grade, int classNo, int day, int period);

    // --- the printed pages ---
    // Pages are laid out in 0.1 mm, x to the right and y downward from the
    // top-left of page 1, page n right below page n - 1, each
    // `pageWidth` x `pageHeight` (the view uses A4 landscape). Every
    // drawing gives the surface back with the font and pen it had.
    static constexpr int kPageWidth = 2970;
    static constexpr int kPageHeight = 2100;

    // The title, grid, heads and caption of one page; nothing when page < 1.
    static bool DrawPageFrame(IDrawSurface& surface, const std::string& caption, int pageWidth,
                              int pageHeight, int page);
    // One line centred in the cell of (day, period) in the current font;
    // "自习" for an empty text.
    static bool DrawCellText(IDrawSurface& surface, int day, int period, const std::string& text,
                             int pageWidth, int pageHeight, int page, int charWidth);
    // Line 1 or 2 of a cell with two lines, in the current font.
    static bool DrawCellLine(IDrawSurface& surface, int day, int period, const std::string& text,
                             int pageWidth, int pageHeight, int page, int charHeight, int line);
    // The timetable of one class on `page`; false, drawing nothing and
    // leaving pageCount, when the class has no timetable.
    bool DrawClassPage(IDrawSurface& surface, int grade, int classNo, int pageWidth,
                       int pageHeight, int& pageCount, int page) const;
    // Every class (of the school, of a grade), one page each in array order.
    bool DrawAllClassPages(IDrawSurface& surface, int pageWidth, int pageHeight,
                           int& pageCount) const;
    bool DrawGradeClassPages(IDrawSurface& surface, int grade, int pageWidth, int pageHeight,
                             int& pageCount) const;
    // Every teacher with a lesson (in the school, in a grade), one page each
    // in the order the teachers are first met. The grade variant stops, false,
    // at a class outside the class counts; the pages before it are counted.
    // On a teacher's page each period blocked for him (JSSJYS.txt, when its
    // level binds) in which he has no lesson reads "不排" in grey, drawn
    // after everything else of the drawing.
    // With ETeacherOrder::ByNumber the same pages come in the order of
    // the teachers' numbers (编号), as numbers when both are digits.
    enum class ETeacherOrder { FirstMet, ByNumber };
    bool DrawAllTeacherPages(IDrawSurface& surface, int pageWidth, int pageHeight,
                             int& pageCount,
                             ETeacherOrder order = ETeacherOrder::FirstMet) const;
    bool DrawGradeTeacherPages(IDrawSurface& surface, int grade, int pageWidth, int pageHeight,
                               int& pageCount,
                               ETeacherOrder order = ETeacherOrder::FirstMet) const;
    // One teacher's timetable on page 1; nothing when he has no lesson.
    bool DrawTeacherPage(IDrawSurface& surface, const std::string& teacherId, int pageWidth,
                         int pageHeight, int& pageCount) const;
    // The adjustment page of one class: exchange candidates in blue
    // italics, a padlock in the top right corner of each fixed lesson, and `selection` highlighted by exclusive-or (a rectangle
    // without area, as SRect::NoSelection(), draws no highlight).
    bool DrawAdjustPage(IDrawSurface& surface, int grade, int classNo, const SRect& selection,
                        int pageWidth, int pageHeight, int& pageCount, int page) const;
    // One cell as the adjustment page shows it.
    bool DrawAdjustCell(IDrawSurface& surface, int grade, int classNo, int day, int period,
                        int pageWidth, int pageHeight, int& pageCount, int page) const;
    // The cell of (day, period) of `page` (day 0: the period heads; period
    // 0: the day heads).
    static SRect CellRect(int day, int period, int pageWidth, int pageHeight, int page);
    // "一" to "十" for 1 to 10; "一" for any other number.
    static std::string ChineseNumeral(int number);
    // The lesson cell of page 1 (view page size) under (x, y): false outside
    // the lesson area and in the midday band, leaving the results alone.
    static bool HitTestCell(int x, int y, int& day, int& period, SRect& cell);

    // --- the tables ---
    const CTecher& Teachers() const { return m_Teachers; }
    const CClass_Num& ClassCounts() const { return m_ClassNum; }
    const CCourse_Num& LessonCounts() const { return m_CourseNum; }
    const CCourse_Limit& SubjectLimits() const { return m_CourseLimit; }
    const COther_Limit& OtherLimits() const { return m_OtherLimit; }
    const CSex_Limit& SexLimits() const { return m_SexLimit; }
    const CStudyOneself& SelfStudy() const { return m_StudyOneself; }
    const CTeacher_Time_Limit& TeacherTimes() const { return m_TeacherTimeLimit; }
    // The fixed lessons as read when the model was built, grades resolved.
    const CFixedLessons& FixedLessons() const { return m_FixedLessons; }
    const CDoubleLessons& DoubleLessons() const { return m_DoubleLessons; }
    const CTeacherDayCaps& TeacherDayCaps() const { return m_TeacherDayCaps; }
    // Every table the model judges by.
    SSchoolTables Tables() const;
    // Fixes the lesson that stands in the class's cell, or frees the cell:
    // GDKC.txt is read afresh, changed and written at once, and the
    // placement rules are compiled again. False, with nothing changed,
    // when the cell holds no lesson (fixing) or none is fixed there
    // (freeing), when the model was handed its tables, or when GDKC.txt
    // cannot be read whole or written (reported).
    bool FixLesson(int grade, int classNo, int day, int period);
    bool FreeLesson(int grade, int classNo, int day, int period);
    bool IsLessonFixed(int grade, int classNo, int day, int period) const
    {
        return m_Rules.IsFixed(grade, classNo, day, period);
    }
    // The placement rules compiled from the tables as the model was built.
    const CPlacementRules& Rules() const { return m_Rules; }
    IUserDialog& Dialog() const { return m_dialog; }

private:
    // The tables the model read itself.
    struct SOwnTables;
    CCourse(std::unique_ptr<SOwnTables>&& own, IUserDialog& dialog, IClock& clock, EStart start);
    CCourse(const SSchoolTables& tables, std::unique_ptr<SOwnTables>&& own, IUserDialog& dialog,
            IClock& clock, EStart start);

    // The position of the timetable of a class within its class counts, or -1.
    int TimetableIndex(int grade, int classNo) const;
    static int SlotKey(int day, int period) { return day * 8 + period; }
    static std::string SlotText(int key);
    // The class's timetable, found whatever the class counts say, or appended.
    CCourse_Element& TimetableFor(int grade, int classNo);
    bool CountSubjectAt(const char* subject, const int* grade, int day, int period,
                        int& count) const;
    int DrawValue(int n);
    bool OptimiseDay(CCourse_Element& element, int day, IRunViewer* viewer, int pauseMs);
    bool ReadFile(CLineReader& reader);
    // GDKC.txt changed by `change` and stored; the rules follow what it holds.
    template <class Change>
    bool ChangeFixedLessons(const Change& change);
    void CompileRules();

    IUserDialog& m_dialog;
    IClock& m_clock;

    int m_nRandomCounter = 0;
    int m_nBestDepth = 0;
    std::unique_ptr<SOwnTables> m_pOwnTables; // null when the model was handed its tables
    const CTecher& m_Teachers;
    const CClass_Num& m_ClassNum;
    const CCourse_Num& m_CourseNum;
    const CCourse_Limit& m_CourseLimit;
    const COther_Limit& m_OtherLimit;
    const CSex_Limit& m_SexLimit;
    const CStudyOneself& m_StudyOneself;
    const CTeacher_Time_Limit& m_TeacherTimeLimit;
    const CFixedLessons& m_FixedLessons;
    const CDoubleLessons& m_DoubleLessons;
    const CTeacherDayCaps& m_TeacherDayCaps;
    const CExclusiveTeachers& m_ExclusiveTeachers;
    CPlacementRules m_Rules; // after every table it is compiled from
    std::vector<int> m_SlotBlacklist; // day * 8 + period, repeats kept
    std::vector<int> m_RejectedSlots;
    std::string m_Path;
    bool m_bReadDamaged = false;
    std::vector<std::unique_ptr<CCourse_Element>> m_BestTimetable;
};
