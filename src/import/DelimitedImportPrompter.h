#pragma once

class DelimitedImportHandler;
class FolderItem;

// Where the delimited-text reader shows its column-mapping dialog. The program installs the dialog at
// start-up; tests install a double that answers without a modal loop. Until one is installed, the import
// is not offered: the reader takes no file and the user cancelled nothing.
class DelimitedImportPrompter {
public:
    virtual ~DelimitedImportPrompter() = default;

    // Shows the dialog for the file until the user confirms or cancels it; on OK the dialog has handed its
    // series to handler. Answers whether the user cancelled. Errors reading the file pass to the caller.
    virtual bool Run(const FolderItem& file, DelimitedImportHandler& handler) = 0;

    // Never null.
    static DelimitedImportPrompter& current();
    // Installs prompter (not owned) and returns the one it replaces; nullptr puts the silent one back.
    static DelimitedImportPrompter* install(DelimitedImportPrompter* prompter);
};
