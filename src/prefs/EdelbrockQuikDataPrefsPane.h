#pragma once

#include "data/SubprefsPrefsPanel.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

class PrefsWindow;
class QLabel;
class QTableWidget;
class QTableWidgetItem;

// The "Edelbrock QuikData" tab of the preferences window: for each of the four channels of an Edelbrock
// QuikData export (RPM, wheel speed, longitudinal and lateral acceleration) whether it is read, and from
// which column (shown from 1) of the data lines. It edits the "EdelbrockQuikData" section that the reader
// reads; the defaults are the reader's.
class EdelbrockQuikDataPrefsPane : public QWidget, public SubprefsPrefsPanel {
    Q_OBJECT
public:
    explicit EdelbrockQuikDataPrefsPane(QWidget* parent = nullptr);

    QString GetHelpFileName() override { return QStringLiteral("quikdata_prefs"); }
    QString GetPanelTitle() override { return QStringLiteral("Edelbrock QuikData"); }
    QString GetPrefsKey() override;
    bool HasHelp() override { return true; }
    void InitPanel(const DictionaryPtr& prefs, PrefsWindow& window) override;
    // A channel that is on needs a column the data lines have (1 to 12).
    bool IsValid() override;
    // The new section holds exactly one key per channel: its column, or its disable key.
    DictionaryPtr SavePanel(const DictionaryPtr& prefs) override;
    QString ValidationFailureMsg() override;

    static constexpr int kRowCount = 4;
    // The columns in row order, from 0; -1 for a channel that is off.
    using Columns = std::array<int32_t, kRowCount>;
    // Shows the columns.
    void InternalInitPanel(const Columns& columns);

    QLabel* PromptText() const { return mPromptText; }
    QTableWidget* ColumnFormatListBox() const { return mColumnFormatListBox; }

private:
    void ColumnFormatListBox_ItemChanged(QTableWidgetItem* item);
    void setRowOn(int row, bool on, const QString& number);
    Columns columnsShown() const;
    // The first channel that is on with a column beyond the data lines; -1 when there is none.
    int firstRowOutOfRange() const;

    QPointer<PrefsWindow> mPrefsWindow;
    QLabel* mPromptText = nullptr;
    QTableWidget* mColumnFormatListBox = nullptr;
    bool mFilling = false; // the pane's own changes to the list are not edits
};
