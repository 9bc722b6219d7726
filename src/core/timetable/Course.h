#pragma once

#include "constraints/Course_Limit.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "foundation/Base.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"

#include <memory>
#include <string>
#include <vector>

class CCourse_Element;
class CLineReader;
class IClock;
class IRunViewer;
class IUserDialog;

// The timetable of the whole school, one week grid per class, with every
// table needed to judge a placement. Each user builds its own instance;
// instances meet only through COURSE.txt.
class CCourse : public CBase {
public:
    static constexpr const char* kFileName = "COURSE.txt";
    static constexpr int kBackupCount = 100;
    static constexpr int kFileLineLimit = 1000;

    CCourse(IUserDialog& dialog, IClock& clock);
    ~CCourse() override;

    // --- the grid ---
    bool FindTimetable(int grade, int classNo, CCourse_Element*& element) const;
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
    CCourse_Element* GetTimetableAt(int index) const;

    // --- the placement rules ---
    void BlacklistSlot(int day, int period);
    bool IsSlotBlacklisted(int day, int period) const;
    void ClearSlotBlacklist() { m_SlotBlacklist.clear(); }
    void RejectSlot(int day, int period);
    void ClearRejectedSlots() { m_RejectedSlots.clear(); }
    void BuildSlotBlacklist(const std::string& teacherId, int grade, int classNo);
    bool ChooseSlot(const std::string& teacherId, int grade, int classNo, int& day, int& period,
                    bool doubleLesson);
    bool HasDoubleLesson(int grade, int classNo, const std::string& subject) const;
    bool CheckPlacement(int grade, int classNo, int day, int period, const std::string& teacherId,
                        const std::string& subject, int threshold);
    bool Check45Rule(const std::string& teacherId, int grade, int classNo, int day, int period,
                     int threshold) const;
    bool CheckOver5Rule(const std::string& subject, int grade, int classNo, bool liberalArts,
                        int day, int period, int threshold) const;
    bool CheckMove(int grade, int classNo, int day, int period, const std::string& teacherId,
                   const std::string& subject, int threshold);
    int GetRandomCounter() const { return m_nRandomCounter; }
    // The slot lists as texts "%d,%d", in order.
    std::vector<std::string> GetSlotBlacklist() const;
    std::vector<std::string> GetRejectedSlots() const;

    // --- the timetable file ---
    bool Load();
    bool Save(bool backupOldFile);
    bool BackupFile();
    const std::string& GetPath() const { return m_Path; }

    // --- the optimiser ---
    // Exchanges are logged on `viewer` (none: nothing is logged), each
    // followed by a pause of `pauseMs`. Gives the number of exchanges.
    int Optimise(IRunViewer* viewer, int pauseMs);
    bool CanSwap(int grade, int classNo, int d1, int p1, int d2, int p2);
    bool MarkSwapTargets(int grade, int classNo, int day, int period);

    // --- the tables ---
    const CTecher& Teachers() const { return m_Teachers; }
    const CClass_Num& ClassCounts() const { return m_ClassNum; }
    const CCourse_Num& LessonCounts() const { return m_CourseNum; }
    const CCourse_Limit& SubjectLimits() const { return m_CourseLimit; }
    const COther_Limit& OtherLimits() const { return m_OtherLimit; }
    const CSex_Limit& SexLimits() const { return m_SexLimit; }
    const CStudyOneself& SelfStudy() const { return m_StudyOneself; }
    IUserDialog& Dialog() const { return m_dialog; }

private:
    static int SlotKey(int day, int period) { return day * 8 + period; }
    static std::string SlotText(int key);
    // The class's timetable, found whatever the class counts say, or appended.
    CCourse_Element& TimetableFor(int grade, int classNo);
    bool CountSubjectAt(const char* subject, const int* grade, int day, int period,
                        int& count) const;
    int DrawValue(int n);
    bool OptimiseDay(CCourse_Element& element, int day, IRunViewer* viewer, int pauseMs);
    bool ReadFile(CLineReader& reader);

    IUserDialog& m_dialog;
    IClock& m_clock;

    int m_nRandomCounter = 0;
    int m_nBestDepth = 0;
    CTecher m_Teachers;
    CClass_Num m_ClassNum;
    CCourse_Num m_CourseNum;
    CCourse_Limit m_CourseLimit;
    COther_Limit m_OtherLimit;
    CSex_Limit m_SexLimit;
    CStudyOneself m_StudyOneself;
    std::vector<int> m_SlotBlacklist; // day * 8 + period, repeats kept
    std::vector<int> m_RejectedSlots;
    std::string m_Path;
    std::vector<std::unique_ptr<CCourse_Element>> m_BestTimetable;
};
