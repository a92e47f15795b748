#pragma once

#include "import/DelimitedImportPrompter.h"

// The column-mapping dialog as the program shows it: modal, and always on the main thread (a reader search
// that runs elsewhere waits while the main thread shows it).
class WidgetDelimitedImportPrompter final : public DelimitedImportPrompter {
public:
    bool Run(const FolderItem& file, DelimitedImportHandler& handler) override;
};
