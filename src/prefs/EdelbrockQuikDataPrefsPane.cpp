/*
 * Shows the four QuikData channels as rows of a three-column table (check box, name and column
 * number) and converts them to and from the section's keys. Columns are held from 0 in a Columns
 * array and shown from 1; a row that is off holds kOff. The mFilling flag separates the pane's own
 * writes to the table from user edits: ColumnFormatListBox_ItemChanged ignores the former and
 * turns the latter into row updates plus a Changed call on the preferences window. IsValid and
 * ValidationFailureMsg both rely on firstRowOutOfRange, and SavePanel writes one key per channel
 * from columnsShown.
 */
#include "prefs/EdelbrockQuikDataPrefsPane.h"

#include "core/IntegerMath.h"
#include "core/widgets/ControlLocks.h"
#include "platform/QtBoundary.h"
#include "prefs/PrefsWindow.h"
#include "readers/edelbrock/EdelbrockQuikDataColumns.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace {

constexpr int kCheckColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kNumberColumn = 2;
// Where a number cell keeps its number while its row is off.
constexpr int kTagRole = Qt::UserRole;
// The data lines of an export have this many fields.
constexpr int32_t kFieldCount = 12;

// Holds one row's display name, its two section keys and the reader's default column.
struct Channel {
    const char* name;
    const char* columnKey;
    const char* disableKey;
    int32_t (*defaultColumn)();
};

// The order fixes both the table rows and the indices of Columns.
const std::array<Channel, EdelbrockQuikDataPrefsPane::kRowCount>& channels() {
    static const std::array<Channel, EdelbrockQuikDataPrefsPane::kRowCount> rows{{
        {"RPM", "RPMColumn", "DisableRPM", &EdelbrockQuikDataColumns::DefaultRPMColumn},
        {"Wheel Speed (MPH)", "SpeedColumn", "DisableSpeed", &EdelbrockQuikDataColumns::DefaultSpeedColumn},
        {"Longitudinal Acceleration", "LongAccelColumn", "DisableLongAccel",
         &EdelbrockQuikDataColumns::DefaultLongAccelColumn},
        {"Lateral Acceleration", "LateralAccelColumn", "DisableLatAccel",
         &EdelbrockQuikDataColumns::DefaultLatAccelColumn},
    }};
    return rows;
}

} // namespace

EdelbrockQuikDataPrefsPane::EdelbrockQuikDataPrefsPane(QWidget* parent) : QWidget(parent) {
    resize(302, 142);
    mPromptText = new QLabel(QStringLiteral("QuikData Export Columns"), this);
    mPromptText->setGeometry(0, 0, 302, 20);
    // This creates one row per channel and one column each for the check box, the name and the
    // number.
    mColumnFormatListBox = new QTableWidget(kRowCount, 3, this);
    mColumnFormatListBox->setGeometry(0, 28, 302, 114);
    mColumnFormatListBox->setHorizontalHeaderLabels(
        {QStringLiteral(" "), QStringLiteral("Data"), QStringLiteral("Column")});
    mColumnFormatListBox->verticalHeader()->hide();
    mColumnFormatListBox->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    mColumnFormatListBox->verticalHeader()->setDefaultSectionSize(24);
    QHeaderView* header = mColumnFormatListBox->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    header->resizeSection(kCheckColumn, 24);
    header->resizeSection(kNumberColumn, 80);
    header->setSectionsClickable(false);
    mColumnFormatListBox->setShowGrid(true);
    mColumnFormatListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    mColumnFormatListBox->setSelectionBehavior(QAbstractItemView::SelectRows);
    mColumnFormatListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mColumnFormatListBox->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Tall enough for the heading and the four rows in this style, so no scroll bar is needed.
    const int listHeight =
        header->sizeHint().height() + kRowCount * 24 + 2 * mColumnFormatListBox->frameWidth();
    mColumnFormatListBox->resize(mColumnFormatListBox->width(), std::max(listHeight, 114));
    resize(width(), mColumnFormatListBox->geometry().bottom() + 1);
    ControlLocks::Set(mColumnFormatListBox, ControlLocks::Left | ControlLocks::Top | ControlLocks::Right);
    // Besides this flag, itemChanged is only connected after the loop, so filling the table is
    // never taken as an edit.
    mFilling = true;
    for (int row = 0; row < kRowCount; ++row) {
        auto* check = new QTableWidgetItem;
        // The check cell is checkable but has no editable text.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        mColumnFormatListBox->setItem(row, kCheckColumn, check);
        auto* name = new QTableWidgetItem(QString::fromLatin1(channels()[size_t(row)].name));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        mColumnFormatListBox->setItem(row, kNameColumn, name);
        // The number cell starts empty; InternalInitPanel sets its text, tag and flags.
        mColumnFormatListBox->setItem(row, kNumberColumn, new QTableWidgetItem);
    }
    mFilling = false;
    connect(mColumnFormatListBox, &QTableWidget::itemChanged, this,
            QtBoundary::Slot([this](QTableWidgetItem* item) { ColumnFormatListBox_ItemChanged(item); }));
    // The table shows the reader's defaults until InitPanel loads a section.
    InternalInitPanel({EdelbrockQuikDataColumns::DefaultRPMColumn(),
                       EdelbrockQuikDataColumns::DefaultSpeedColumn(),
                       EdelbrockQuikDataColumns::DefaultLongAccelColumn(),
                       EdelbrockQuikDataColumns::DefaultLatAccelColumn()});
}

QString EdelbrockQuikDataPrefsPane::GetPrefsKey() {
    return QString::fromLatin1(EdelbrockQuikDataColumns::kPrefsKey);
}

// A row that is on shows its number and lets it be edited; a row that is off shows nothing and keeps the
// number in the cell's tag, so turning the row on again brings it back.
void EdelbrockQuikDataPrefsPane::setRowOn(int row, bool on, const QString& number) {
    // Restoring the earlier value, rather than clearing it, keeps an outer fill in force, while
    // this call's own writes are not treated as edits.
    const bool wasFilling = std::exchange(mFilling, true);
    mColumnFormatListBox->item(row, kCheckColumn)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    QTableWidgetItem* cell = mColumnFormatListBox->item(row, kNumberColumn);
    cell->setData(kTagRole, number);
    cell->setText(on ? number : QString());
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    cell->setFlags(on ? flags | Qt::ItemIsEditable : flags);
    mFilling = wasFilling;
}

void EdelbrockQuikDataPrefsPane::InternalInitPanel(const Columns& columns) {
    for (int row = 0; row < kRowCount; ++row) {
        const int32_t column = columns[size_t(row)];
        // A stored column of 2 shows as "3"; a negative column turns the row off with an empty
        // tag.
        setRowOn(row, column >= 0, column >= 0 ? QString::number(column + 1) : QString());
    }
}

void EdelbrockQuikDataPrefsPane::InitPanel(const DictionaryPtr& prefs, PrefsWindow& window) {
    mPrefsWindow = &window;
    Columns columns{};
    for (size_t row = 0; row < channels().size(); ++row) {
        const Channel& channel = channels()[row];
        columns[row] = channel.defaultColumn();
        // The disable key wins over a column key, and its presence alone counts, whatever value it
        // holds.
        if (prefs->HasKey(QLatin1String(channel.disableKey))) {
            columns[row] = EdelbrockQuikDataColumns::kOff;
        } else if (prefs->HasKey(QLatin1String(channel.columnKey))) {
            columns[row] = prefs->Value(QLatin1String(channel.columnKey)).toInt32();
        }
    }
    InternalInitPanel(columns);
}

// The user toggled a row's box or finished editing a number.
void EdelbrockQuikDataPrefsPane::ColumnFormatListBox_ItemChanged(QTableWidgetItem* item) {
    if (mFilling) {
        return;
    }
    const int row = item->row();
    if (item->column() == kCheckColumn) {
        QTableWidgetItem* cell = mColumnFormatListBox->item(row, kNumberColumn);
        const bool on = item->checkState() == Qt::Checked;
        // Turning a row on brings back the tagged number. Turning it off passes the visible text,
        // so an edited number is kept: a row showing 5, unchecked and checked again, shows 5.
        setRowOn(row, on, on ? cell->data(kTagRole).toString() : cell->text());
    } else if (item->column() != kNumberColumn) {
        return;
    }
    // The guarded pointer is null before InitPanel and after the window is destroyed.
    if (mPrefsWindow) {
        mPrefsWindow->Changed(this);
    }
}

EdelbrockQuikDataPrefsPane::Columns EdelbrockQuikDataPrefsPane::columnsShown() const {
    Columns columns{};
    for (int row = 0; row < kRowCount; ++row) {
        const bool on = mColumnFormatListBox->item(row, kCheckColumn)->checkState() == Qt::Checked;
        columns[size_t(row)] =
            on ? IntegerMath::CInt(mColumnFormatListBox->item(row, kNumberColumn)->text()) - 1
               : EdelbrockQuikDataColumns::kOff;
    }
    return columns;
}

int EdelbrockQuikDataPrefsPane::firstRowOutOfRange() const {
    const Columns columns = columnsShown();
    for (int row = 0; row < kRowCount; ++row) {
        // Only the upper bound is checked: with 12 fields, a shown "13" (index 12) fails, while
        // values below 1 count as off.
        if (columns[size_t(row)] >= kFieldCount) {
            return row;
        }
    }
    return -1;
}

bool EdelbrockQuikDataPrefsPane::IsValid() {
    return firstRowOutOfRange() < 0;
}

QString EdelbrockQuikDataPrefsPane::ValidationFailureMsg() {
    const int row = firstRowOutOfRange();
    if (row < 0) {
        return {};
    }
    // Here %2 appears twice and both places take kFieldCount.
    return QStringLiteral(
               "The column of %1 must be a number from 1 to %2: the data lines of a QuikData export have %2 "
               "columns. Enter 0 or turn the row off to leave %1 out.")
        .arg(QString::fromLatin1(channels()[size_t(row)].name))
        .arg(kFieldCount);
}

// Nothing from the incoming section is carried over. A negative column, from a row that is off or
// from a typed 0, writes the disable key set to true.
DictionaryPtr EdelbrockQuikDataPrefsPane::SavePanel(const DictionaryPtr&) {
    DictionaryPtr section = Dictionary::Create();
    const Columns columns = columnsShown();
    for (size_t row = 0; row < channels().size(); ++row) {
        const Channel& channel = channels()[row];
        if (columns[row] < 0) {
            section->SetValue(QLatin1String(channel.disableKey), true);
        } else {
            section->SetValue(QLatin1String(channel.columnKey), columns[row]);
        }
    }
    return section;
}
