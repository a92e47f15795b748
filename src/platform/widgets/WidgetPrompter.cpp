/*
 * Shows modal Qt dialogs over the active window for the Prompter interface: plain messages,
 * questions with up to three buttons, and dialogs to open a file, save a file or pick a folder.
 * Questions turn a PromptIcon into a QMessageBox icon, add their buttons by role, and map the
 * clicked button back to a PromptChoice. File requests use Qt's static dialogs unless a prompt or
 * an action caption is set; runLabelledDialog then builds a QFileDialog so those labels can be
 * applied.
 */
#include "platform/widgets/WidgetPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Note, and any value the switch does not list, fall through to Information.
QMessageBox::Icon boxIcon(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Caution:
        return QMessageBox::Warning;
    case PromptIcon::Stop:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Note:
        break;
    }
    return QMessageBox::Information;
}

// An empty suggested name gives the folder itself; otherwise QDir::filePath joins them, e.g.
// "/home/u/docs" and "a.txt" give "/home/u/docs/a.txt".
QString startPath(const PromptFileRequest& request) {
    if (request.suggestedName.isEmpty()) {
        return request.startFolder;
    }
    return QDir(request.startFolder).filePath(request.suggestedName);
}

// The static dialogs take no labels: a request with a prompt or an action caption gets a dialog of its own.
QString runLabelledDialog(const PromptFileRequest& request, QFileDialog::AcceptMode mode) {
    // Filters are joined with ";;", the separator Qt uses between name filters, e.g. {"Text
    // (*.txt)", "All (*)"} becomes "Text (*.txt);;All (*)".
    QFileDialog dialog(QApplication::activeWindow(), request.title, startPath(request),
                       request.filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(mode);
    if (!request.selectedFilter.isEmpty()) {
        dialog.selectNameFilter(request.selectedFilter);
    }
    // Open mode allows only one existing file; save mode keeps the default file mode so a new name
    // can be typed.
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.prompt.isEmpty()) {
        dialog.setLabelText(QFileDialog::FileName, request.prompt);
    }
    if (!request.actionButton.isEmpty()) {
        dialog.setLabelText(QFileDialog::Accept, request.actionButton);
    }
    // A rejected dialog, or one with no selection, gives an empty string; otherwise the first
    // selected path.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

} // namespace

void WidgetPrompter::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

PromptChoice WidgetPrompter::ask(const PromptQuestion& question) {
    QMessageBox box(boxIcon(question.icon), question.title, question.message, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setInformativeText(question.explanation);
    // The action button is made the default, so Enter picks it.
    QPushButton* action = box.addButton(question.actionButton, QMessageBox::AcceptRole);
    box.setDefaultButton(action);
    // A reject button is added only when a cancel caption is given, and Escape then triggers it.
    if (!question.cancelButton.isEmpty()) {
        box.setEscapeButton(box.addButton(question.cancelButton, QMessageBox::RejectRole));
    }
    QPushButton* alternate = nullptr;
    if (!question.alternateButton.isEmpty()) {
        alternate = box.addButton(question.alternateButton, QMessageBox::DestructiveRole);
    }
    // Anything other than the action or alternate button, including no clicked button at all,
    // counts as Cancel.
    box.exec();
    if (box.clickedButton() == action) {
        return PromptChoice::Action;
    }
    if (alternate && box.clickedButton() == alternate) {
        return PromptChoice::Alternate;
    }
    return PromptChoice::Cancel;
}

QString WidgetPrompter::openFile(const PromptFileRequest& request) {
    if (request.prompt.isEmpty() && request.actionButton.isEmpty()) {
        // A copy is needed because getOpenFileName writes the chosen filter back through the
        // pointer, and the request is const.
        QString selected = request.selectedFilter;
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, request.startFolder,
                                            request.filters.join(QStringLiteral(";;")), &selected);
    }
    return runLabelledDialog(request, QFileDialog::AcceptOpen);
}

QString WidgetPrompter::saveFile(const PromptFileRequest& request) {
    // Here startPath is used, so a suggested name pre-fills the file name field.
    if (request.prompt.isEmpty() && request.actionButton.isEmpty()) {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, startPath(request),
                                            request.filters.join(QStringLiteral(";;")));
    }
    return runLabelledDialog(request, QFileDialog::AcceptSave);
}

// Only the title and start folder are used; prompt, captions and filters play no part.
QString WidgetPrompter::chooseFolder(const PromptFileRequest& request) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), request.title,
                                             request.startFolder);
}
