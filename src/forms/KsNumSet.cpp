#include "KsNumSet.h"

#include "EnableEditListCtrl.h"
#include "FormText.h"

#include "foundation/DataFolder.h"
#include "foundation/TextFileWriter.h"
#include "foundation/Vocabulary.h"
#include "schooldata/Course_Num.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

using form_text::Q;

namespace {

constexpr int kLessonColumns = 8;
constexpr int kWidths[kLessonColumns] = {50, 50, 50, 50, 60, 60, 70, 70};

} // namespace

CKsNumSet::CKsNumSet(IUserDialog& dialog, QWidget* parent)
    : CMaintenanceForm(dialog, parent)
    , m_Path(CDataFolder::PathOf(CCourse_Num::kFileName))
{
    setWindowTitle(QStringLiteral("课时数维护"));

    m_pGrid = new CEnableEditListCtrl(dialog, this);
    m_pGrid->setObjectName(QString::number(kGridId));
    m_pGrid->SetEditingEnabled(true);
    m_pGrid->SetCursorId(kCursorId);
    m_pGrid->AddColumn(QString(), 50);
    const auto& labels = wug::LessonColumnLabels();
    for (int column = 0; column < kLessonColumns; ++column)
        m_pGrid->AddColumn(Q(labels[static_cast<std::size_t>(column)]), kWidths[column]);
    for (const auto& subject : m_PublicOperation.GetSubjects())
        m_pGrid->AppendRow(subject);

    const SCommandColumn buttons = AddStoreDiscardExit([this] { Store(); }, [this] { Discard(); });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pGrid, 1);
    layout->addLayout(buttons.layout);
    resize(620, 420);

    if (!Load())
        CloseForm();
    m_pGrid->FitWidthToColumns();
    m_pGrid->FitHeightToRows();
    MarkSaved();
}

bool CKsNumSet::Load()
{
    int row = 0;
    const auto outcome = CCourse_Num::kFile.Read(
        Dialog(), m_Path, kFormLineLimit,
        [&] {
            row = 0;
            m_pGrid->SetDayCells(std::string());
        },
        [&](const CFieldLineFile::SLine& line) {
            // A field the line lacks leaves its cell as it is.
            if (row < m_pGrid->GetRowCount())
                for (std::size_t j = 0; j < line.fields.size(); ++j)
                    m_pGrid->SetCellText(row, static_cast<int>(j) + 1, line.fields[j]);
            ++row;
            return CFieldLineFile::EStep::Continue;
        });
    return CTaggedFileReader::IsValidOutcome(outcome);
}

bool CKsNumSet::Store()
{
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < m_pGrid->GetRowCount(); ++row) {
        rows.emplace_back();
        for (int column = 1; column <= kLessonColumns; ++column)
            rows.back().push_back(m_pGrid->GetCellText(row, column));
    }
    if (!WriteLocked(
            [&] { return CTextFileWriter::Write(Dialog(), m_Path, CCourse_Num::kFile.Format(rows)); }))
        return false;
    MarkSaved();
    return true;
}

void CKsNumSet::Discard()
{
    if (!Load()) {
        CloseForm();
        return;
    }
    MarkSaved();
}

QString CKsNumSet::ContentSnapshot() const
{
    return m_pGrid->Snapshot();
}
