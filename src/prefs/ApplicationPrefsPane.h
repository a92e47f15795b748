#pragma once

#include "core/widgets/LayoutCanvas.h"
#include "platform/Dictionary.h"
#include "platform/Value.h"

#include <QStringList>

#include <functional>
#include <vector>

class NumberField;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;

// The "Application" tab of the preferences window: the shape of the map's data points, the autocrop end
// threshold (a slider in thousandths of a g with a number field), the file type the open dialogs list first,
// the default Read Data item and the run-out distance. It is the window's content area: the device panes
// take its rectangle on their own tabs. Every edit of a control is reported through changed.
class ApplicationPrefsPane : public LayoutCanvas {
    Q_OBJECT
public:
    // The pop-ups list fileTypeNames and readDataNames (the texts of the Read Data items).
    ApplicationPrefsPane(QWidget* parent, const QStringList& fileTypeNames, const QStringList& readDataNames);

    // Shows the "Application" section; absent keys leave the controls as they are, except the slider
    // (650) and the run-out field ("12.00").
    void InitPanel(const Dictionary& prefs);
    // A new section built from the controls, with the strip channels of prefs carried over.
    DictionaryPtr SavePanel(const Dictionary& prefs) const;

    std::function<void()> changed;

    // The groups of controls the tab shows, top to bottom (the hidden ffmpeg group below them).
    std::vector<QWidget*> ShownGroups() const;

    // The controls, named as in the window's design.
    QGroupBox* DataPointShapeBox() const { return mDataPointShapeBox; }
    QRadioButton* TrapezoidShapeButton() const { return mTrapezoidShapeButton; }
    QRadioButton* RectShapeButton() const { return mRectShapeButton; }
    QGroupBox* AutocropGroupBox() const { return mAutocropGroupBox; }
    QSlider* AutocropSensitivitySlider() const { return mAutocropSensitivitySlider; }
    NumberField* AutocropSensitivityField() const { return mAutocropSensitivityField; }
    LayoutCanvas* OpenFormatLayout() const { return mOpenFormatLayout; }
    QComboBox* DefaultOpenFormatPopup() const { return mDefaultOpenFormatPopup; }
    LayoutCanvas* ReadDataLayout() const { return mReadDataLayout; }
    QComboBox* DefaultReadDataPopup() const { return mDefaultReadDataPopup; }
    LayoutCanvas* RunoutDistLayout() const { return mRunoutDistLayout; }
    NumberField* RunoutDistInInches() const { return mRunoutDistInInches; }
    QGroupBox* FFMPegBox() const { return mFFMPegBox; }

    static constexpr int kSliderMinimum = 150;
    static constexpr int kSliderMaximum = 700;
    static constexpr int kSliderDefault = 650;

private:
    void createShapeBox();
    void createAutocropBox();
    QComboBox* createPopupRow(LayoutCanvas*& row, int top, const QString& label, const QStringList& entries);
    void createRunoutRow();
    void connectHandlers();

    void AutocropSensitivitySlider_ValueChanged();
    bool AutocropSensitivityField_KeyDown(char16_t key);
    void AutocropSensitivityField_LostFocus();
    bool RunoutDistInInches_KeyDown(char16_t key);
    void reportChange() const;
    void showSliderValueInField();

    QGroupBox* mDataPointShapeBox = nullptr;
    QRadioButton* mTrapezoidShapeButton = nullptr;
    QRadioButton* mRectShapeButton = nullptr;
    QGroupBox* mAutocropGroupBox = nullptr;
    QSlider* mAutocropSensitivitySlider = nullptr;
    NumberField* mAutocropSensitivityField = nullptr;
    LayoutCanvas* mOpenFormatLayout = nullptr;
    QComboBox* mDefaultOpenFormatPopup = nullptr;
    LayoutCanvas* mReadDataLayout = nullptr;
    QComboBox* mDefaultReadDataPopup = nullptr;
    LayoutCanvas* mRunoutDistLayout = nullptr;
    NumberField* mRunoutDistInInches = nullptr;
    QGroupBox* mFFMPegBox = nullptr;
    // The ffmpeg location of the last section shown that had one; written back on save.
    Value mFfmpegFolderItem;
};
