#pragma once

#include <string>
#include <vector>

class ICellGrid;
class IUserDialog;

// The grid file operations of the period-grid forms: reading one grid
// section of a constraint file (KMKCYS.txt, XBYS.txt, ZCKYS.txt) into a
// cell grid, replacing one section of the file while keeping every other,
// reading the level, and filling every day cell with one word.
//
// Missing files, damaged files (the awaited line not among the first 9999
// lines) and files that cannot be created are reported through the dialog
// with the messages every reader and writer shares.
class CInfomation {
public:
    // One section to put into a file: its tags and the lines between them.
    struct SSection {
        std::string start;
        std::string end;
        std::vector<std::string> lines;
    };

    // The line bound of the forms' readers.
    static constexpr int kLineLimit = 9999;
    // As the level of WriteSection: write the grid rows instead of a level.
    static constexpr int kGridRows = -100;

    CInfomation(IUserDialog& dialog, ICellGrid& grid);

    // Fills the grid from the section between `startTag` and `endTag`: the
    // start tag removes every row, each line of the section appends a row
    // (cell 0 the label, cells 1, 2, ... the columns 1, 2, ...). False when
    // the file is missing (grid unchanged) or the damaged-file question was
    // answered Abort; Retry empties the grid and reads again, Ignore keeps
    // the rows read so far and answers true.
    bool ReadSection(const std::string& path, const std::string& startTag,
                     const std::string& endTag);

    // Rewrites the file with the section between `sectionStart` and
    // `sectionEnd` right after `outerStart`, followed by the lines that stood
    // between the outer tags, minus every copy of that section. The content
    // is the grid's rows for level kGridRows, else the level. A file that
    // cannot be read counts as empty; a damaged one raises the question
    // (Abort: false, file untouched). False when it cannot be written.
    bool WriteSection(const std::string& path, const std::string& outerStart,
                      const std::string& outerEnd, const std::string& sectionStart,
                      const std::string& sectionEnd, int level);

    // What the period-grid forms store: the grid as the section between
    // `sectionStart` and `sectionEnd` (left out when `sectionStart` is
    // empty), then the level, in one write. The file ends up as the two
    // WriteSection calls for the grid and then the level would leave it, but
    // a failure leaves the old file whole: never the new grid with the old
    // level. False (the file as it was) when it cannot be read or written.
    bool WriteGridAndLevel(const std::string& path, const std::string& outerStart,
                           const std::string& outerEnd, const std::string& sectionStart,
                           const std::string& sectionEnd, int level);

    // The first line inside the level section, read as a decimal number.
    // True with `level` untouched when the section is empty or the question
    // was answered Ignore; false (level untouched) when the file is missing
    // or the answer was Abort.
    bool ReadLevel(const std::string& path, const std::string& startTag,
                   const std::string& endTag, int& level);

    // Writes `text` into every cell of columns 1 and up; the labels stay.
    void SetDayCells(const std::string& text);

    // The grid as row lines: a tab, then every cell from column 0 trimmed
    // and followed by a tab; each line ends in a line feed.
    std::string GridRowLines() const;

    // The row lines of a grid as a section holds them (no line feeds).
    static std::vector<std::string> GridRowsOf(const ICellGrid& grid);

    // The text of a file that holds nothing but `sections`, as storing them
    // one after another into a file without them leaves it: each stored
    // section goes right after the outer start tag, so the last one stored
    // stands first. Every line ends in a line feed.
    static std::string StoredText(const std::string& outerStart, const std::string& outerEnd,
                                  const std::vector<SSection>& sections);

private:
    // Puts the sections one after another into the file, each right after
    // the outer start tag, with every older copy of it taken out; one write.
    bool WriteSections(const std::string& path, const std::string& outerStart,
                       const std::string& outerEnd, const std::vector<SSection>& sections);
    std::vector<std::string> GridRows() const;

    IUserDialog& m_dialog;
    ICellGrid& m_grid;
};
