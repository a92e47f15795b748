/*
 * Runs the column-mapping dialog: a data-type pop-up picks one of three importer strategies,
 * pop-ups above the preview grid give columns their roles, and a vertical slider marks the first
 * line to import. The current strategy holds the roles; the dialog passes it itself and the first
 * shown column when loading prefs, on each pop-up choice and after each horizontal scroll.
 * SetInputFile follows construction: it shows the file, restores the remembered first row and
 * type, and scrolls so roles and first line are in sight. OK saves the choices, reads and
 * optionally smooths the series, accepts, and hands it to the handler.
 */
#include "import/widgets/DelimitedImporter.h"

#include "core/IntegerMath.h"
#include "core/PrefsSource.h"
#include "core/widgets/WindowExt.h"
#include "data/AccelDataBase.h"
#include "import/AccelDelimitedImporter.h"
#include "import/DelimitedImportHandler.h"
#include "import/NorthAndEastVelocityDelimitedImporter.h"
#include "import/SpeedAndHeadingDelimitedImporter.h"
#include "import/widgets/ColumnRowSelection.h"
#include "import/widgets/VerticalCaption.h"
#include "platform/FolderItem.h"
#include "platform/RepaintingWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

namespace {

// Keys of the CSV prefs section: the first data row, the data-type index and the smoothing choice.
const QString kSection = QStringLiteral("CSV");
const QString kFirstImportRow = QStringLiteral("FirstImportRow");
const QString kImportType = QStringLiteral("ImportType");
const QString kDoFiltering = QStringLiteral("DoFiltering");

// The grid, and the column pop-ups lined up with its columns.
constexpr int32_t kGridLeft = 63;
constexpr int32_t kGridTop = 117;
constexpr int32_t kGridWidth = 514;
constexpr int32_t kGridHeight = 230;
// The same size as the grid's own scroll bars; subtracted to get the width and height the grid
// leaves for columns and rows.
constexpr int32_t kScrollBarSize = 16;
constexpr int32_t kGridMinRowHeight = 16;
// The narrowest pop-up over a column cut by the grid's edge: its arrow and the start of its role.
constexpr int32_t kMinPopupWidth = 40;

QFont popupFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(10);
    return font;
}

} // namespace

// Slot handlers run through here: an exception escaping a Qt slot would pass through the event
// loop, so it is kept in mFailure instead, a later one never replacing the first, and the dialog
// closes as cancelled.
template <class Handler> void DelimitedImporter::Guarded(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        if (!mFailure) {
            mFailure = std::current_exception();
        }
        cancelled = true;
        done(QDialog::Rejected);
    }
}

DelimitedImporter::DelimitedImporter(const QString& delimiter, DelimitedImportHandler& handler,
                                     QWidget* parent)
    : QDialog(parent), mDelimitedImportHandler(handler),
      mLabel1(new QLabel(QStringLiteral("Specify the columns to import into which data field with the popups "
                                        "above the columns, and the first line of data with the slider."),
                         this)),
      mLabel2(new QLabel(QStringLiteral("Data type:"), this)), mCSVDataTypePopup(new QComboBox(this)),
      mStartLineLabel(new VerticalCaption(QStringLiteral("First Line to Import"), 12, this)),
      mStartRow(new QSlider(Qt::Vertical, this)), mColRowDisplay(new ColumnRowSelection(this)),
      mFilterCBox(new QCheckBox(QStringLiteral("Smooth data"), this)), mMissingRoles(new QLabel(this)),
      mCancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      mOKButton(new QPushButton(QStringLiteral("OK"), this)) {
    resize(600, 400);
    WindowExt::MakeModalWindow(this, false);
    mLabel1->setWordWrap(true);
    mLabel1->setGeometry(20, 14, 557, 40);
    mLabel2->setGeometry(20, 66, 72, 22);
    mCSVDataTypePopup->setGeometry(100, 65, 329, 22);
    mStartLineLabel->setGeometry(18, kGridTop, 20, 215);
    mColRowDisplay->setGeometry(kGridLeft, kGridTop, kGridWidth, kGridHeight);
    mColRowDisplay->SetDelimiter(delimiter);
    mFilterCBox->setGeometry(18, 360, 140, 22);
    mMissingRoles->setGeometry(162, 357, 235, 26);
    mMissingRoles->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mMissingRoles->setWordWrap(true);
    mCancelButton->setGeometry(405, 357, 80, 26);
    mOKButton->setGeometry(497, 357, 80, 26);
    mOKButton->setDefault(true);
    mOKButton->setAutoDefault(true);
    mCancelButton->setAutoDefault(false);
    mOKButton->setEnabled(false);

    // The slider's values grow downwards; it reports a drag only when the thumb is released.
    mStartRow->setInvertedAppearance(true);
    mStartRow->setInvertedControls(true);
    mStartRow->setTracking(false);
    mStartRow->setSingleStep(1);
    mStartRow->setPageStep(20);
    mStartRow->setRange(0, 0);
    mStartRow->setGeometry(39, kGridTop, 21, kGridHeight - kScrollBarSize);

    // The first pop-up is part of the design; ChangeImporterType makes the others.
    mPopups.push_back(MakeColumnPopup(kGridLeft, 125));

    // Every handler but Cancel's and the filter box's runs through Guarded.
    connect(mColRowDisplay, &ColumnRowSelection::HScrollChanged, this,
            [this] { Guarded([this] { ColRowDisplay_HScrollChanged(); }); });
    connect(mColRowDisplay, &ColumnRowSelection::VScrollChanged, this,
            [this] { Guarded([this] { ColRowDisplay_VScrollChanged(); }); });
    connect(mStartRow, &QSlider::valueChanged, this,
            [this] { Guarded([this] { StartRow_ValueChanged(); }); });
    connect(mFilterCBox, &QCheckBox::toggled, this, [this](bool on) { mFilterValue = on; });
    connect(mOKButton, &QPushButton::clicked, this, [this] { Guarded([this] { OKButton_Action(); }); });
    connect(mCancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });

    mColRowDisplay->SetMinRowHeight(kGridMinRowHeight);
    // Runs before the pop-up's change signal is connected, and calls CSVDataTypePopup_Change
    // itself.
    CSVDataTypePopup_Open();
    connect(mCSVDataTypePopup, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { CSVDataTypePopup_Change(); }); });
    // Forced back to no strategy while no file is shown, so that SetInputFile's selection of the
    // remembered type is a real change and lays out pop-ups for the file's columns.
    ChangeImporterType(nullptr, true);
    // Read after the type changes above, since any toggle of the box they cause writes the box's
    // state into mFilterValue.
    mFilterValue = PrefsSource::instance().GetPrefsFor(kSection)->Lookup(kDoFiltering, false).toBoolean();
}

DelimitedImporter::~DelimitedImporter() = default;

QComboBox* DelimitedImporter::MakeColumnPopup(int32_t left, int32_t width) {
    auto* popup = new QComboBox(this);
    popup->setFont(popupFont());
    popup->setFocusPolicy(Qt::StrongFocus);
    const int32_t height = popup->sizeHint().height();
    // Sits 2 pixels above the grid, at the height its style asks for.
    popup->setGeometry(left, kGridTop - height - 2, width, height);
    // Each pop-up reports its position in mPopups, taken before it is added, so the caller must
    // push it before making the next one.
    const auto index = static_cast<int32_t>(mPopups.size());
    connect(popup, &QComboBox::currentIndexChanged, this,
            [this, index] { Guarded([this, index] { ColDef_Change(index); }); });
    popup->show();
    return popup;
}

void DelimitedImporter::SetInputFile(const FolderItem& file) {
    setWindowTitle(file.Name());
    mColRowDisplay->SetInputFile(file);
    const int32_t rowHeight = mColRowDisplay->RowHeight();
    // Rows the grid shows whole: 230 high less the 16 of its scroll bar, at rows of 18, gives 214
    // / 18 = 11.
    PlaceStartRowSlider(rowHeight > 0 ? (mColRowDisplay->height() - kScrollBarSize) / rowHeight : 0);

    const DictionaryPtr section = PrefsSource::instance().GetPrefsFor(kSection);
    if (section->HasKey(kFirstImportRow)) {
        // Moving the slider here passes through StartRow_ValueChanged, which keeps the row; a
        // negative stored row is ignored.
        SetFirstImportRow(section->Value(kFirstImportRow).toInt32());
    }
    const int32_t type = section->Lookup(kImportType, 0).toInt32();
    {
        // Handled as a change even when the entry is already selected, so that its kind becomes current.
        const QSignalBlocker quiet(mCSVDataTypePopup);
        // A stored index that is negative or beyond the entries falls back to the first type.
        mCSVDataTypePopup->setCurrentIndex(type >= 0 && type < mCSVDataTypePopup->count() ? type : 0);
    }
    CSVDataTypePopup_Change();
    if (mDelimitedImporterObj) {
        // Needed when the selected type was already current, since ChangeImporterType then returns
        // before loading the remembered roles.
        mDelimitedImporterObj->LoadPrefs(section, *this, FirstShownColumn());
    }
    ScrollToRolesAndFirstLine();
}

void DelimitedImporter::ScrollToRolesAndFirstLine() {
    // Remembered roles may lie right of the columns that have pop-ups: the grid scrolls so that the rightmost
    // role, and as many before it as there are pop-ups, show theirs; OK is never enabled by a hidden role.
    if (mDelimitedImporterObj) {
        // The rightmost column whose role is not 0; -1 when none has one, which never scrolls.
        int32_t lastRole = mDelimitedImporterObj->NumColumns() - 1;
        while (lastRole >= 0 && mDelimitedImporterObj->ColumnRole(lastRole) == 0) {
            --lastRole;
        }
        const int32_t shown = static_cast<int32_t>(mPopups.size());
        if (lastRole >= FirstShownColumn() + shown) {
            // Puts that role under the last pop-up: with 4 pop-ups and a role in column 9, the
            // grid scrolls to column 6, so the pop-ups cover 6 to 9.
            mColRowDisplay->HScroll()->setValue(lastRole - shown + 1);
        }
    }
    // The first line to import is marked where the user sees it.
    const int32_t marker = mFirstImportRow - FirstShownRow();
    // Slider values 0 to maximum - 1 are the shown rows; otherwise the grid scrolls the row to the
    // top, and ColRowDisplay_VScrollChanged then moves the slider to 0.
    if (marker < 0 || marker >= mStartRow->maximum()) {
        mColRowDisplay->VScroll()->setValue(mFirstImportRow);
    }
}

void DelimitedImporter::PlaceStartRowSlider(int32_t rows) {
    // One row above the grid to one row below its last whole row: the two end values are not rows, and
    // sending the thumb there puts it back.
    const int32_t rowHeight = mColRowDisplay->RowHeight();
    // With rows of 18 and 11 whole rows, the slider spans 13 row heights from one row above the
    // grid, one per value from -1 to 11.
    mStartRow->setGeometry(39, kGridTop - rowHeight, 21, (rows + 2) * rowHeight);
    // Blocked so that resetting to 0 is not taken as the user choosing the top shown row.
    const QSignalBlocker quiet(mStartRow);
    mStartRow->setRange(-1, rows);
    mStartRow->setValue(0);
}

int32_t DelimitedImporter::FirstShownColumn() const {
    return mColRowDisplay->HScroll()->value();
}

int32_t DelimitedImporter::FirstShownRow() const {
    return mColRowDisplay->VScroll()->value();
}

void DelimitedImporter::SetFirstImportRow(int32_t row) {
    if (row < 0) {
        return;
    }
    mFirstImportRow = row;
    // A row outside the shown rows is clamped by the slider, and StartRow_ValueChanged then moves
    // it back without changing mFirstImportRow.
    mStartRow->setValue(row - FirstShownRow());
}

void DelimitedImporter::MoveSliderTo(int32_t value) {
    // Tells StartRow_ValueChanged that the move only follows mFirstImportRow and is not a new
    // choice.
    mVScrolling = true;
    mStartRow->setValue(value);
    mVScrolling = false;
}

void DelimitedImporter::SetSelected(int32_t popup, int32_t entry) {
    // popup must index an existing pop-up; there is no bounds check.
    mPopups[static_cast<size_t>(popup)]->setCurrentIndex(entry);
}

void DelimitedImporter::SetVisible(int32_t popup, bool visible) {
    mPopups[static_cast<size_t>(popup)]->setVisible(visible);
}

void DelimitedImporter::UpdateOKButton() {
    const bool enabled = mDelimitedImporterObj && mDelimitedImporterObj->IsOKEnabled();
    if (mOKButton->isEnabled() != enabled) {
        mOKButton->setEnabled(enabled);
    }
    // A greyed OK says why: which roles no column holds yet.
    const QStringList missing = mDelimitedImporterObj ? mDelimitedImporterObj->MissingRoles() : QStringList();
    mMissingRoles->setText(missing.isEmpty() ? QString()
                                             : QStringLiteral("Needs a column for ") +
                                                   missing.join(QStringLiteral(", ")) + QLatin1Char('.'));
}

void DelimitedImporter::ChangeImporterType(DelimitedImporterIntf* strategy, bool force) {
    if (!force && strategy == mDelimitedImporterObj) {
        return;
    }
    mDelimitedImporterObj = strategy;
    // All but the first pop-up are rebuilt for the new type and the grid's current columns.
    while (mPopups.size() > 1) {
        delete mPopups.back();
        mPopups.pop_back();
    }
    QComboBox* first = mPopups.front();
    const QStringList entries = strategy ? strategy->PopupEntries() : QStringList{QString()};
    {
        const QSignalBlocker quiet(first);
        first->clear();
        first->addItems(entries);
    }
    const QFontMetricsF metrics(first->font());
    double widest = 50;
    for (const QString& entry : entries) {
        widest = IntegerMath::IMax(widest, metrics.horizontalAdvance(entry));
    }
    // The widest entry, at least 50, plus 32 pixels; the grid's columns are kept 2 pixels wider so
    // each pop-up fits over its column.
    const int32_t popupWidth = static_cast<int32_t>(widest) + 32;
    first->resize(popupWidth, first->height());
    mColRowDisplay->SetMinColWidth(popupWidth + 2);
    if (strategy) {
        strategy->SetNumColumns(mColRowDisplay->MaxColumns());
    }

    // One pop-up per further column the grid shows, and no more than the columns: a column cut by the grid's
    // right edge gets a pop-up cut the same way, so a role it holds is never out of sight.
    const int32_t columnWidth = mColRowDisplay->ColumnWidth();
    const int32_t shownWidth = kGridWidth - kScrollBarSize;
    if (columnWidth > 0) {
        int32_t x = columnWidth;
        // With 498 shown pixels, columns of 200 and pop-ups of 150, pop-ups start at 200 (150
        // wide) and 400 (98 wide, cut like its column); at 600 none fits.
        for (int32_t i = 0; i < mColRowDisplay->MaxColumns() - 1 && x + kMinPopupWidth <= shownWidth; ++i) {
            QComboBox* popup = MakeColumnPopup(first->x() + x, std::min(popupWidth, shownWidth - x));
            // Blocked so that filling it and selecting its first entry does not run ColDef_Change.
            const QSignalBlocker quiet(popup);
            popup->addItems(entries);
            popup->setCurrentIndex(0);
            mPopups.push_back(popup);
            x += columnWidth;
        }
    }
    if (strategy) {
        // Remembered roles are applied once all pop-ups exist, for the columns from the first
        // shown one.
        strategy->LoadPrefs(PrefsSource::instance().GetPrefsFor(kSection), *this, FirstShownColumn());
    }
    UpdateOKButton();
    if (strategy && strategy->SupportsFiltering()) {
        mFilterCBox->setEnabled(true);
    } else {
        // A type without smoothing shows the box unchecked and disabled, so OK neither smooths nor
        // saves the choice.
        mFilterCBox->setChecked(false);
        mFilterCBox->setEnabled(false);
    }
}

void DelimitedImporter::CSVDataTypePopup_Open() {
    const QSignalBlocker quiet(mCSVDataTypePopup);
    mCSVDataTypePopup->clear();
    mStrategies.clear();
    // This order is the pop-up order and so the index saved as ImportType.
    mStrategies.push_back(std::make_unique<AccelDelimitedImporter>());
    mStrategies.push_back(std::make_unique<SpeedAndHeadingDelimitedImporter>());
    mStrategies.push_back(std::make_unique<NorthAndEastVelocityDelimitedImporter>());
    for (const auto& strategy : mStrategies) {
        mCSVDataTypePopup->addItem(strategy->Name());
    }
    mCSVDataTypePopup->setCurrentIndex(0);
    CSVDataTypePopup_Change();
}

void DelimitedImporter::CSVDataTypePopup_Change() {
    const int32_t index = mCSVDataTypePopup->currentIndex();
    // An index of -1, from an empty pop-up, leaves no strategy.
    ChangeImporterType(index >= 0 ? mStrategies[static_cast<size_t>(index)].get() : nullptr, false);
    if (mFilterCBox->isEnabled()) {
        mFilterCBox->setChecked(mFilterValue);
    }
}

void DelimitedImporter::ColDef_Change(int32_t index) {
    // Ignored while a scroll updates the pop-ups, since the entries that changes are the scrolled
    // columns' roles, not the user's choice.
    if (mHScrolling || !mDelimitedImporterObj) {
        return;
    }
    mDelimitedImporterObj->PopupSelected(index, *this, FirstShownColumn(),
                                         mPopups[static_cast<size_t>(index)]->currentIndex());
    UpdateOKButton();
}

void DelimitedImporter::ColRowDisplay_HScrollChanged() {
    if (mHScrolling) {
        return;
    }
    // Set while the strategy updates the pop-ups, so ColDef_Change ignores the selections this
    // makes.
    mHScrolling = true;
    if (mDelimitedImporterObj) {
        mDelimitedImporterObj->UpdatePopupsAfterScroll(*this, FirstShownColumn());
    }
    mHScrolling = false;
}

void DelimitedImporter::ColRowDisplay_VScrollChanged() {
    if (!mVScrolling) {
        // Keeps the slider on the same file row: first row 5 with the grid scrolled to 3 gives
        // value 2; scrolled to 10 it is clamped to -1, above the grid.
        MoveSliderTo(mFirstImportRow - FirstShownRow());
    }
}

void DelimitedImporter::StartRow_ValueChanged() {
    if (mVScrolling) {
        return;
    }
    const int32_t value = mStartRow->value();
    // Only values strictly between the ends are rows; at an end the thumb returns to the current
    // first row.
    if (value > mStartRow->minimum() && value < mStartRow->maximum()) {
        mFirstImportRow = value + FirstShownRow();
    } else {
        MoveSliderTo(mFirstImportRow - FirstShownRow());
    }
}

void DelimitedImporter::OKButton_Action() {
    if (!mDelimitedImporterObj) {
        return;
    }
    const DictionaryPtr section = PrefsSource::instance().GetPrefsFor(kSection);
    // Saved before reading, so the choices stay saved even when ReadData throws and Guarded
    // rejects the dialog.
    section->SetValue(kFirstImportRow, mFirstImportRow);
    section->SetValue(kImportType, mCSVDataTypePopup->currentIndex());
    if (mFilterCBox->isEnabled()) {
        section->SetValue(kDoFiltering, mFilterCBox->isChecked());
    }
    mDelimitedImporterObj->SavePrefs(section);

    ImportSeries series;
    const bool smooth = mFilterCBox->isChecked();
    // Millions of rows take seconds to read: the windows repaint meanwhile.
    runWhileRepainting([&] {
        mDelimitedImporterObj->ReadData(mColRowDisplay->Text(), mFirstImportRow, series);
        // Smoothing needs increasing times; a series that cannot be imported is refused as it stands.
        if (smooth && IsImportable(series)) {
            series.lateral = AccelDataBase::SmoothData(series.times, series.lateral);
            series.longitudinal = AccelDataBase::SmoothData(series.times, series.longitudinal);
        }
    });
    cancelled = false;
    accept();
    mDelimitedImportHandler.ImportData(std::move(series));
}

void DelimitedImporter::CancelButton_Action() {
    // Rejected with cancelled set, as after an exception in Guarded but with no stored failure.
    cancelled = true;
    done(QDialog::Rejected);
}

void DelimitedImporter::reject() {
    // Escape, and any way the window manager offers to close it, is Cancel.
    CancelButton_Action();
}

void DelimitedImporter::closeEvent(QCloseEvent* event) {
    // A close marks the dialog cancelled before Qt's own close handling.
    cancelled = true;
    QDialog::closeEvent(event);
}
