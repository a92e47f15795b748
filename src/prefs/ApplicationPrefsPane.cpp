/*
 * Builds the Application preferences tab from controls placed at fixed pixel positions and moves
 * its values between those controls and a preferences dictionary. The constructor creates each
 * group in turn and then connects every control's change signal to reportChange, which calls the
 * changed callback when one is set. InitPanel fills the controls from a section, and SavePanel
 * builds a new section from them. The autocrop slider holds the threshold that is saved, and the
 * field beside it is rewritten to show the slider's value in thousandths. Keys typed in the two
 * number fields go through NumberFieldKeyFilter, and applyOutcome applies the filter's answer to
 * the field.
 */
#include "prefs/ApplicationPrefsPane.h"

#include "core/IntegerMath.h"
#include "core/NumberFormat.h"
#include "platform/QtBoundary.h"
#include "prefs/NumberField.h"
#include "prefs/NumberFieldKeyFilter.h"
#include "prefs/SystemAlert.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

namespace {

// The layout is designed in pixels relative to the content area; a control that the style draws taller
// than its designed height keeps the designed vertical centre, so nothing is clipped.
void place(QWidget* control, int left, int top, int width, int height) {
    // For example, a designed height of 16 with a size hint of 22 gives shown = 22, and the top
    // moves up by (22 - 16) / 2 = 3, so a control designed at top 27 sits at 24. A size hint below
    // the designed height keeps the designed height.
    const int shown = std::max(height, control->sizeHint().height());
    control->setGeometry(left, top - (shown - height) / 2, width, shown);
}

// These are the strip-channel keys that SavePanel copies unchanged from the incoming section,
// since the pane has no control for them.
const QStringList& stripKeys() {
    static const QStringList keys{"TopStrip",       "MidStrip",       "BotStrip",
                                  "EditorTopStrip", "EditorMidStrip", "EditorBotStrip"};
    return keys;
}

// Selects the entry with the text, the last one when several have it; no entry: unchanged.
void selectText(QComboBox* popup, const QString& text) {
    // Scanning from the last row down lets the last matching entry win.
    for (int row = popup->count() - 1; row >= 0; --row) {
        if (popup->itemText(row) == text) {
            popup->setCurrentIndex(row);
            return;
        }
    }
}

// Applies a key filter's outcome to its field; true when the key is consumed.
bool applyOutcome(NumberField* field, QSlider* slider, const NumberFieldKeyFilter::Outcome& outcome) {
    if (outcome.alert) {
        SystemAlert::Sound();
    }
    // The runout field passes a null slider, so a slider value in its outcome is ignored. The
    // slider is moved before the edit is applied, so the edit's text replaces what the slider's
    // change handler has just written into the field.
    if (outcome.sliderValue && slider) {
        slider->setValue(*outcome.sliderValue);
    }
    if (outcome.edit) {
        field->setText(outcome.edit->text);
        field->setSelection(outcome.edit->selStart, outcome.edit->selLength);
        // An empty selection also places the caret at selStart.
        if (outcome.edit->selLength == 0) {
            field->setCursorPosition(outcome.edit->selStart);
        }
    }
    return outcome.consumed;
}

// Gives the filter the text plus the selection as a start and a length; with nothing selected, the
// caret stands as a zero-length selection. For example, "0.650" with "650" selected gives start 2
// and length 3.
NumberFieldKeyFilter::FieldState stateOf(const NumberField* field) {
    if (field->hasSelectedText()) {
        return {field->text(), int(field->selectionStart()), int(field->selectedText().size())};
    }
    return {field->text(), field->cursorPosition(), 0};
}

} // namespace

ApplicationPrefsPane::ApplicationPrefsPane(QWidget* parent, const QStringList& fileTypeNames,
                                           const QStringList& readDataNames)
    : LayoutCanvas(parent) {
    setObjectName(QStringLiteral("ContentArea"));
    // The height 366 is the bottom of the hidden ffmpeg group (202 + 164).
    resize(484, 366);
    createShapeBox();
    createAutocropBox();
    mDefaultOpenFormatPopup =
        createPopupRow(mOpenFormatLayout, 112, QStringLiteral("Default Open Format:"), fileTypeNames);
    mDefaultReadDataPopup =
        createPopupRow(mReadDataLayout, 141, QStringLiteral("Default Read Data:"), readDataNames);
    // The open format's first row is chosen by InitPanel; the Read Data pop-up starts on its first row.
    mDefaultOpenFormatPopup->setCurrentIndex(-1);
    createRunoutRow();
    // The ffmpeg location is kept in the section but not offered: the group stays hidden and the window
    // collapses its height.
    mFFMPegBox = new QGroupBox(QStringLiteral("ffmpeg"), this);
    mFFMPegBox->setGeometry(0, 202, 484, 164);
    mFFMPegBox->hide();
    // Connecting last keeps the constructor's own setChecked, setValue and setText calls from
    // reporting changes.
    connectHandlers();
}

std::vector<QWidget*> ApplicationPrefsPane::ShownGroups() const {
    // The hidden ffmpeg group is left out of this list.
    return {mDataPointShapeBox, mAutocropGroupBox, mOpenFormatLayout, mReadDataLayout, mRunoutDistLayout};
}

void ApplicationPrefsPane::createShapeBox() {
    mDataPointShapeBox = new QGroupBox(QStringLiteral("Data Point Shape"), this);
    mDataPointShapeBox->setGeometry(1, 4, 481, 57);
    mTrapezoidShapeButton = new QRadioButton(QStringLiteral("Trapezoid"), mDataPointShapeBox);
    mRectShapeButton = new QRadioButton(QStringLiteral("Rectangle"), mDataPointShapeBox);
    place(mTrapezoidShapeButton, 23, 27, 94, 16);
    place(mRectShapeButton, 129, 27, 94, 16);
    // InitPanel leaves this choice as it is when the saved shape is absent or is neither name.
    mTrapezoidShapeButton->setChecked(true);
}

void ApplicationPrefsPane::createAutocropBox() {
    mAutocropGroupBox = new QGroupBox(QStringLiteral("Autocrop End Threshold"), this);
    mAutocropGroupBox->setGeometry(0, 61, 482, 51);
    mAutocropSensitivitySlider = new QSlider(Qt::Horizontal, mAutocropGroupBox);
    // The slider counts thousandths, so 150 to 700 covers thresholds from 0.150 to 0.700; a page
    // step of 100 is 0.1.
    mAutocropSensitivitySlider->setRange(kSliderMinimum, kSliderMaximum);
    mAutocropSensitivitySlider->setValue(kSliderDefault);
    mAutocropSensitivitySlider->setSingleStep(1);
    mAutocropSensitivitySlider->setPageStep(100);
    mAutocropSensitivitySlider->setTracking(true);
    mAutocropSensitivitySlider->setTickPosition(QSlider::NoTicks);
    place(mAutocropSensitivitySlider, 11, 27, 400, 16);
    mAutocropSensitivityField = new NumberField(mAutocropGroupBox);
    // This text matches kSliderDefault (650) until the slider or InitPanel rewrites it.
    mAutocropSensitivityField->setText(QStringLiteral("0.650"));
    place(mAutocropSensitivityField, 423, 24, 49, 22);
}

// The caller's member pointer is passed by reference and set to the new row widget. The items are
// added before connectHandlers runs, so filling the pop-up reports nothing.
QComboBox* ApplicationPrefsPane::createPopupRow(LayoutCanvas*& row, int top, const QString& label,
                                                const QStringList& entries) {
    row = new LayoutCanvas(this);
    row->setGeometry(0, top, 484, 29);
    auto* caption = new QLabel(label, row);
    place(caption, 6, 4, 149, 21);
    auto* popup = new QComboBox(row);
    popup->addItems(entries);
    place(popup, 159, 4, 323, 21);
    return popup;
}

void ApplicationPrefsPane::createRunoutRow() {
    mRunoutDistLayout = new LayoutCanvas(this);
    mRunoutDistLayout->setGeometry(0, 170, 484, 30);
    auto* caption = new QLabel(QStringLiteral("Runout distance in inches:"), mRunoutDistLayout);
    place(caption, 6, 4, 171, 22);
    mRunoutDistInInches = new NumberField(mRunoutDistLayout);
    mRunoutDistInInches->setText(QStringLiteral("12.0"));
    place(mRunoutDistInInches, 189, 4, 52, 22);
}

void ApplicationPrefsPane::connectHandlers() {
    // Each plain control shares one wrapped slot that only reports. The slider gets its own
    // handler so the field is updated before the report.
    const auto report = QtBoundary::Slot([this] { reportChange(); });
    connect(mTrapezoidShapeButton, &QRadioButton::clicked, this, report);
    connect(mRectShapeButton, &QRadioButton::clicked, this, report);
    // Qt also emits currentIndexChanged, valueChanged and textChanged for changes made in code, so
    // InitPanel's updates are reported too; setChecked does not emit clicked, so radio-button
    // changes made in code are not reported.
    connect(mDefaultOpenFormatPopup, &QComboBox::currentIndexChanged, this, report);
    connect(mDefaultReadDataPopup, &QComboBox::currentIndexChanged, this, report);
    connect(mAutocropSensitivitySlider, &QSlider::valueChanged, this,
            QtBoundary::Slot([this] { AutocropSensitivitySlider_ValueChanged(); }));
    connect(mAutocropSensitivityField, &QLineEdit::textChanged, this, report);
    connect(mRunoutDistInInches, &QLineEdit::textChanged, this, report);
    mAutocropSensitivityField->keyDown = [this](char16_t key) {
        return AutocropSensitivityField_KeyDown(key);
    };
    mAutocropSensitivityField->lostFocus = [this] { AutocropSensitivityField_LostFocus(); };
    mRunoutDistInInches->keyDown = [this](char16_t key) { return RunoutDistInInches_KeyDown(key); };
}

void ApplicationPrefsPane::reportChange() const {
    if (changed) {
        changed();
    }
}

void ApplicationPrefsPane::AutocropSensitivitySlider_ValueChanged() {
    showSliderValueInField();
    reportChange();
}

bool ApplicationPrefsPane::AutocropSensitivityField_KeyDown(char16_t key) {
    // The slider's maximum (700) is passed to the autocrop filter along with the field's text,
    // selection and the key.
    return applyOutcome(mAutocropSensitivityField, mAutocropSensitivitySlider,
                        NumberFieldKeyFilter::Autocrop(stateOf(mAutocropSensitivityField), key,
                                                       mAutocropSensitivitySlider->maximum()));
}

void ApplicationPrefsPane::AutocropSensitivityField_LostFocus() {
    // The typed value is scaled to thousandths and truncated. For example, "0.75" gives 750, which
    // QSlider clamps to 700, and the field then shows 0.700.
    mAutocropSensitivitySlider->setValue(
        IntegerMath::ITrunc(NumberFieldKeyFilter::FieldValue(mAutocropSensitivityField->text()) * 1000.0));
    // A typed value below the slider's range leaves the slider at its end without a change signal: the field
    // shows what the slider holds, which is what is saved.
    showSliderValueInField();
}

void ApplicationPrefsPane::showSliderValueInField() {
    // The slider's range keeps its value at three digits, so 650 shows as 0.650.
    mAutocropSensitivityField->setText(QStringLiteral("0.") +
                                       FormatNumber(mAutocropSensitivitySlider->value(), u"000"));
}

bool ApplicationPrefsPane::RunoutDistInInches_KeyDown(char16_t key) {
    // The runout field has no slider to move.
    return applyOutcome(mRunoutDistInInches, nullptr,
                        NumberFieldKeyFilter::Runout(stateOf(mRunoutDistInInches), key));
}

void ApplicationPrefsPane::InitPanel(const Dictionary& prefs) {
    if (prefs.HasKey(QStringLiteral("DefaultShape"))) {
        const QString shape = prefs.Value(QStringLiteral("DefaultShape")).toString();
        if (shape == QLatin1String("Trapezoid")) {
            mTrapezoidShapeButton->setChecked(true);
        } else if (shape == QLatin1String("Rectangle")) {
            mRectShapeButton->setChecked(true);
        }
    }
    if (prefs.HasKey(QStringLiteral("DefaultFileType"))) {
        selectText(mDefaultOpenFormatPopup, prefs.Value(QStringLiteral("DefaultFileType")).toString());
    }
    if (prefs.HasKey(QStringLiteral("DefaultReadDataType"))) {
        selectText(mDefaultReadDataPopup, prefs.Value(QStringLiteral("DefaultReadDataType")).toString());
    }
    // Falls back to the first file type when the section had none or named no listed entry.
    if (mDefaultOpenFormatPopup->currentIndex() < 0) {
        mDefaultOpenFormatPopup->setCurrentIndex(0);
    }
    if (prefs.HasKey(QStringLiteral("AutocropThreshold"))) {
        const double threshold = prefs.Value(QStringLiteral("AutocropThreshold")).toDouble();
        // The slider is clamped to its range, while the field shows the stored threshold itself; a
        // stored 0.8 puts the slider at 700 and the field at 0.800. Setting the text after
        // setValue overwrites what the slider handler wrote into the field.
        mAutocropSensitivitySlider->setValue(IntegerMath::ITrunc(threshold * 1000.0));
        mAutocropSensitivityField->setText(FormatNumber(threshold, u"0.000"));
    } else {
        // Moving the slider back to 650 also rewrites the field through valueChanged, but only if
        // the value actually changes.
        mAutocropSensitivitySlider->setValue(kSliderDefault);
    }
    // An absent key falls back to "12", which is shown with the pattern "#0.00".
    const Value runout = prefs.Lookup(QStringLiteral("RunoutDistanceInInches"), QStringLiteral("12"));
    mRunoutDistInInches->setText(FormatNumber(runout.toDouble(), u"#0.00"));
    const Value ffmpeg = prefs.Lookup(QStringLiteral("ffmpeg_path"));
    // Only a folder-item value replaces the kept location; any other kind leaves the earlier one
    // in place.
    if (ffmpeg.kind() == Value::Kind::FolderItem) {
        mFfmpegFolderItem = ffmpeg;
    }
}

DictionaryPtr ApplicationPrefsPane::SavePanel(const Dictionary& prefs) const {
    DictionaryPtr section = Dictionary::Create();
    // With neither button checked, no DefaultShape key is written.
    if (mTrapezoidShapeButton->isChecked()) {
        section->SetValue(QStringLiteral("DefaultShape"), QStringLiteral("Trapezoid"));
    } else if (mRectShapeButton->isChecked()) {
        section->SetValue(QStringLiteral("DefaultShape"), QStringLiteral("Rectangle"));
    }
    // With no row selected, currentText is empty and an empty string is saved.
    section->SetValue(QStringLiteral("DefaultFileType"), mDefaultOpenFormatPopup->currentText());
    section->SetValue(QStringLiteral("DefaultReadDataType"), mDefaultReadDataPopup->currentText());
    for (const QString& key : stripKeys()) {
        if (prefs.HasKey(key)) {
            section->SetValue(key, prefs.Value(key));
        }
    }
    // The slider's thousandths become the threshold, so 650 is saved as 0.65.
    section->SetValue(QStringLiteral("AutocropThreshold"), mAutocropSensitivitySlider->value() / 1000.0);
    // The runout is saved as the field's text, unparsed.
    section->SetValue(QStringLiteral("RunoutDistanceInInches"), mRunoutDistInInches->text());
    // No ffmpeg_path key is written until some section has supplied a folder item.
    if (!mFfmpegFolderItem.isNil()) {
        section->SetValue(QStringLiteral("ffmpeg_path"), mFfmpegFolderItem);
    }
    return section;
}
