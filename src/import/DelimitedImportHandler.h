#pragma once

#include "import/ImportSeries.h"

// Receives the series of an import once the user confirmed the column-mapping dialog.
class DelimitedImportHandler {
public:
    virtual ~DelimitedImportHandler() = default;
    virtual void ImportData(ImportSeries series) = 0;
};
