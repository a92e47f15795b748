#pragma once

#include "import/AccelDelimitedImporter.h"
#include "import/DelimitedImportPrompter.h"
#include "import/widgets/DelimitedImporter.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>

#include "import/widgets/ColumnRowSelection.h"

#include <functional>

// Answers the column-mapping dialog without a modal loop: builds the real dialog for the file, lets the
// test's script work its controls (and press OK or Cancel), and answers as the dialog would. Installs itself
// for its lifetime. Without a script the dialog is cancelled.
class ScriptedImportPrompter final : public DelimitedImportPrompter {
public:
    using Script = std::function<void(DelimitedImporter&)>;

    explicit ScriptedImportPrompter(Script script = {})
        : mScript(std::move(script)), mPrevious(DelimitedImportPrompter::install(this)) {}
    ~ScriptedImportPrompter() override { DelimitedImportPrompter::install(mPrevious); }
    ScriptedImportPrompter(const ScriptedImportPrompter&) = delete;
    ScriptedImportPrompter& operator=(const ScriptedImportPrompter&) = delete;

    bool Run(const FolderItem& file, DelimitedImportHandler& handler) override {
        ++mRuns;
        DelimitedImporter dialog(QStringLiteral(","), handler);
        dialog.SetInputFile(file);
        if (mScript) {
            mScript(dialog);
        } else {
            dialog.CancelButton()->click();
        }
        if (dialog.Failure()) {
            std::rethrow_exception(dialog.Failure());
        }
        return dialog.cancelled;
    }

    int runs() const { return mRuns; }

    // Gives a file column a role through the pop-up above it, scrolling the grid to show the column.
    static void Map(DelimitedImporter& dialog, int32_t column, int32_t role) {
        QScrollBar* columns = dialog.Grid()->HScroll();
        if (column < columns->value() ||
            column >= columns->value() + static_cast<int32_t>(dialog.ColumnPopupMenus().size())) {
            columns->setValue(column);
        }
        dialog.ColumnPopupMenus()[static_cast<size_t>(column - columns->value())]->setCurrentIndex(role);
    }

    // Maps time, lateral and longitudinal g (and RPM and MPH when given, >= 0) as an accelerometer file, and
    // presses OK.
    static Script Accelerometer(int32_t firstRow, int32_t time, int32_t lateral, int32_t longitudinal,
                                int32_t rpm = -1, int32_t mph = -1) {
        return [=](DelimitedImporter& dialog) {
            using Role = AccelDelimitedImporter::Role;
            Map(dialog, time, Role::Time);
            Map(dialog, lateral, Role::LatAccel);
            Map(dialog, longitudinal, Role::LongAccel);
            if (rpm >= 0) {
                Map(dialog, rpm, Role::RPM);
            }
            if (mph >= 0) {
                Map(dialog, mph, Role::MPH);
            }
            dialog.SetFirstImportRow(firstRow);
            dialog.OKButton()->click();
        };
    }

private:
    Script mScript;
    DelimitedImportPrompter* mPrevious;
    int mRuns = 0;
};
