/*
 * Holds the current prompter in one atomic pointer that starts at a silent prompter, whose Run
 * reports no cancel and fills nothing.
 */
#include "import/DelimitedImportPrompter.h"

#include <atomic>

namespace {

class SilentImportPrompter final : public DelimitedImportPrompter {
public:
    bool Run(const FolderItem&, DelimitedImportHandler&) override { return false; }
};

SilentImportPrompter gSilent;
std::atomic<DelimitedImportPrompter*> gCurrent{&gSilent};

} // namespace

DelimitedImportPrompter& DelimitedImportPrompter::current() {
    return *gCurrent.load();
}

DelimitedImportPrompter* DelimitedImportPrompter::install(DelimitedImportPrompter* prompter) {
    DelimitedImportPrompter* previous = gCurrent.exchange(prompter ? prompter : &gSilent);
    // Reporting the silent one as nullptr lets a caller pass the result back to install to restore
    // it.
    return previous == &gSilent ? nullptr : previous;
}
