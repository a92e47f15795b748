#pragma once

#include "import/ColumnPopups.h"

#include <QDialog>

#include <exception>
#include <memory>
#include <vector>

class ColumnRowSelection;
class DelimitedImportHandler;
class DelimitedImporterIntf;
class FolderItem;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The modal column-mapping dialog of the delimited text import: the file in a grid, the kind of data it
// holds, a role pop-up above each shown column, a slider beside the rows for the first line of data, and
// smoothing for the velocity kinds. OK stores the choices in the "CSV" preferences section, has the chosen
// kind read the rows, smooths them when asked and hands them to the handler; Cancel stores nothing.
//
// Tests drive it without a modal loop: SetInputFile, then the controls, then OKButton()->click().
class DelimitedImporter final : public QDialog, private ColumnPopups {
    Q_OBJECT
public:
    DelimitedImporter(const QString& delimiter, DelimitedImportHandler& handler, QWidget* parent = nullptr);
    ~DelimitedImporter() override;

    // Loads the file into the grid and restores the saved choices. Raises IOException or DataException when
    // the file cannot be read.
    void SetInputFile(const FolderItem& file);

    // Whether the user cancelled.
    bool cancelled = false;

    int32_t FirstImportRow() const { return mFirstImportRow; }
    // Ignores a negative row.
    void SetFirstImportRow(int32_t row);

    // An error raised inside one of the dialog's handlers, which closed the dialog; null when none.
    std::exception_ptr Failure() const { return mFailure; }

    ColumnRowSelection* Grid() const { return mColRowDisplay; }
    QComboBox* DataTypePopup() const { return mCSVDataTypePopup; }
    // The role pop-ups, left to right.
    const std::vector<QComboBox*>& ColumnPopupMenus() const { return mPopups; }
    QSlider* StartRowSlider() const { return mStartRow; }
    QCheckBox* SmoothCheckBox() const { return mFilterCBox; }
    QPushButton* OKButton() const { return mOKButton; }
    QPushButton* CancelButton() const { return mCancelButton; }
    // Beside OK while it is greyed: the roles the data type still needs.
    QLabel* MissingRolesLabel() const { return mMissingRoles; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // ColumnPopups, for the current kind of data.
    int32_t Count() const override { return static_cast<int32_t>(mPopups.size()); }
    void SetSelected(int32_t popup, int32_t entry) override;
    void SetVisible(int32_t popup, bool visible) override;

    void ChangeImporterType(DelimitedImporterIntf* strategy, bool force);
    QComboBox* MakeColumnPopup(int32_t left, int32_t width);
    void PlaceStartRowSlider(int32_t rows);
    int32_t FirstShownColumn() const;
    int32_t FirstShownRow() const;
    void MoveSliderTo(int32_t value);
    void UpdateOKButton();
    void ScrollToRolesAndFirstLine();

    void ColRowDisplay_HScrollChanged();
    void ColRowDisplay_VScrollChanged();
    void CSVDataTypePopup_Open();
    void CSVDataTypePopup_Change();
    void ColDef_Change(int32_t index);
    void StartRow_ValueChanged();
    void OKButton_Action();
    void CancelButton_Action();

    // Runs a handler; an exception closes the dialog and is kept for the caller, never crossing Qt's frames.
    template <class Handler> void Guarded(Handler&& handler);

    DelimitedImportHandler& mDelimitedImportHandler;
    std::vector<std::unique_ptr<DelimitedImporterIntf>> mStrategies;
    DelimitedImporterIntf* mDelimitedImporterObj = nullptr;
    bool mFilterValue = false;
    int32_t mFirstImportRow = 0;
    bool mHScrolling = false;
    bool mVScrolling = false;
    std::exception_ptr mFailure;

    QLabel* mLabel1;
    QLabel* mLabel2;
    QComboBox* mCSVDataTypePopup;
    std::vector<QComboBox*> mPopups;
    QWidget* mStartLineLabel;
    QSlider* mStartRow;
    ColumnRowSelection* mColRowDisplay;
    QCheckBox* mFilterCBox;
    QLabel* mMissingRoles;
    QPushButton* mCancelButton;
    QPushButton* mOKButton;
};
