/*
 * Drives the application pane of PrefsWindow through its widgets and checks what a save writes to
 * the Application section of the fixture's store. The pane reads the section when the window opens
 * and again after each save. Tests therefore seed the store before open() and read it back after
 * clickSave. Covered are the defaults of an empty section, which keys survive a save, the link
 * between the autocrop slider and its number field, and the run-out field's key filtering.
 */
#include "PrefsWindowFixture.h"

#include "prefs/ApplicationPrefsPane.h"
#include "prefs/NumberField.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

namespace {

class ApplicationPrefsPaneTest : public PrefsWindowFixture {
protected:
    // Valid only after open() has created the window.
    ApplicationPrefsPane& pane() { return *window->ContentArea(); }
    DictionaryPtr application() { return store.GetPrefsFor("Application", true); }
    // Building the window loads the store, so any seeding must happen before this call.
    void open() { window = std::make_unique<PrefsWindow>(services()); }

    std::unique_ptr<PrefsWindow> window;
};

} // namespace

TEST_F(ApplicationPrefsPaneTest, ShowsTheDefaultsOfAnEmptySectionAndSavesExactlyItsOwnKeys) {
    open();
    EXPECT_TRUE(pane().TrapezoidShapeButton()->isChecked());
    EXPECT_EQ(pane().AutocropSensitivitySlider()->value(), 650);
    EXPECT_EQ(pane().AutocropSensitivityField()->text(), "0.650");
    EXPECT_EQ(pane().DefaultOpenFormatPopup()->currentText(), "GTechPro RR Datafile");
    EXPECT_EQ(pane().DefaultReadDataPopup()->currentText(), "GTech Pro");
    EXPECT_EQ(pane().RunoutDistInInches()->text(), "12.00");

    // The save writes exactly these five keys in this order, and it keeps the run-out value as
    // text.
    pane().RectShapeButton()->click();
    clickSave(*window);
    const DictionaryPtr saved = application();
    EXPECT_EQ(saved->Keys(), (QStringList{"DefaultShape", "DefaultFileType", "DefaultReadDataType",
                                          "AutocropThreshold", "RunoutDistanceInInches"}));
    EXPECT_EQ(saved->Value("DefaultShape").toString(), "Rectangle");
    EXPECT_EQ(saved->Value("DefaultFileType").toString(), "GTechPro RR Datafile");
    EXPECT_EQ(saved->Value("DefaultReadDataType").toString(), "GTech Pro");
    EXPECT_EQ(saved->Value("AutocropThreshold").toDouble(), 0.65);
    EXPECT_EQ(saved->Value("RunoutDistanceInInches").toString(), "12.00");
}

// The strip channels survive a save, the ffmpeg location too (it is not shown); other keys are dropped.
TEST_F(ApplicationPrefsPaneTest, LoadsAStoredSectionAndCarriesOnlyTheStripKeysOver) {
    const FolderItem ffmpeg("/usr/bin/ffmpeg");
    const DictionaryPtr stored = application();
    stored->SetValue("DefaultShape", "Rectangle");
    stored->SetValue("DefaultFileType", "NMEA Datafile");
    stored->SetValue("DefaultReadDataType", "GPS");
    // 0.6999 separates the two widgets: the slider takes 699 thousandths, and the field rounds to
    // 0.700. A save then stores 0.699, matching the slider.
    stored->SetValue("AutocropThreshold", 0.6999);
    stored->SetValue("RunoutDistanceInInches", "12.5");
    stored->SetValue("ffmpeg_path", ffmpeg);
    stored->SetValue("TopStrip", "Speed");
    stored->SetValue("EditorBotStrip", "RPM");
    stored->SetValue("DrawSecondMarks", true);
    stored->SetValue("Unknown", 3);
    open();
    EXPECT_TRUE(pane().RectShapeButton()->isChecked());
    EXPECT_EQ(pane().DefaultOpenFormatPopup()->currentText(), "NMEA Datafile");
    EXPECT_EQ(pane().DefaultReadDataPopup()->currentText(), "GPS");
    // The slider truncates, the field rounds.
    EXPECT_EQ(pane().AutocropSensitivitySlider()->value(), 699);
    EXPECT_EQ(pane().AutocropSensitivityField()->text(), "0.700");
    EXPECT_EQ(pane().RunoutDistInInches()->text(), "12.50");

    // Two rounds show the carried keys survive a save followed by the reload it triggers, not only
    // the first save.
    for (int round = 0; round < 2; ++round) {
        pane().RunoutDistInInches()->setText("12.5");
        clickSave(*window);
        const DictionaryPtr saved = application();
        EXPECT_EQ(saved->Value("TopStrip").toString(), "Speed");
        EXPECT_EQ(saved->Value("EditorBotStrip").toString(), "RPM");
        EXPECT_EQ(saved->Value("ffmpeg_path").toFolderItem(), ffmpeg);
        EXPECT_FALSE(saved->HasKey("DrawSecondMarks"));
        EXPECT_FALSE(saved->HasKey("Unknown"));
        EXPECT_EQ(saved->Value("RunoutDistanceInInches").toString(), "12.5");
        EXPECT_EQ(saved->Value("AutocropThreshold").toDouble(), 0.699);
    }
    // The reload after the save shows the stored text as a number.
    EXPECT_EQ(pane().RunoutDistInInches()->text(), "12.50");
    // An empty run-out field is saved as empty text, while the reload shows it as 0.00.
    pane().RunoutDistInInches()->clear();
    clickSave(*window);
    EXPECT_EQ(application()->Value("RunoutDistanceInInches").toString(), "");
    EXPECT_EQ(pane().RunoutDistInInches()->text(), "0.00");
}

// The slider writes the field; typed keys and leaving the field move the slider.
TEST_F(ApplicationPrefsPaneTest, SliderAndAutocropFieldFollowEachOther) {
    AlertCounter alerts;
    open();
    QSlider* slider = pane().AutocropSensitivitySlider();
    NumberField* field = pane().AutocropSensitivityField();
    // The field shows the slider value divided by 1000 with three decimals, so 150 gives 0.150.
    for (const auto& [value, text] : {std::pair{150, "0.150"}, std::pair{700, "0.700"}}) {
        slider->setValue(value);
        EXPECT_EQ(field->text(), text);
    }
    EXPECT_TRUE(window->SaveButton()->isEnabled());

    field->selectAll();
    // Each accepted key moves the slider to the typed value times 1000; the x is refused with one
    // alert.
    QTest::keyClicks(field, "0.6");
    EXPECT_EQ(field->text(), "0.6"); // the typed text stays, not the slider's "0.600"
    EXPECT_EQ(slider->value(), 600);
    QTest::keyClicks(field, "5x");
    EXPECT_EQ(field->text(), "0.65");
    EXPECT_EQ(slider->value(), 650);
    EXPECT_EQ(alerts.count(), 1);
    // Position 2 is right after the dot, so Backspace removes the dot. The refused result replaces
    // the text with 0.700 and selects everything after the leading 0.
    field->setCursorPosition(2);
    QTest::keyClick(field, Qt::Key_Backspace); // "065" is over the limit
    EXPECT_EQ(field->text(), "0.700");
    EXPECT_EQ(field->selectedText(), ".700");
    EXPECT_EQ(alerts.count(), 2);

    field->setText("0.3");
    // Text set without key events reaches the slider only when the field loses focus.
    QFocusEvent lost(QEvent::FocusOut);
    QCoreApplication::sendEvent(field, &lost);
    EXPECT_EQ(slider->value(), 300);
}

// A value typed below the slider's range ends at the range's start in the field, the slider and the save.
TEST_F(ApplicationPrefsPaneTest, AutocropFieldBelowTheRangeAgreesWithTheSliderWhenLeft) {
    open();
    NumberField* field = pane().AutocropSensitivityField();
    field->selectAll();
    // On leaving, 0.1 becomes 150 on the slider and 0.150 in the field, and the save stores 0.15.
    QTest::keyClicks(field, "0.1");
    QFocusEvent lost(QEvent::FocusOut);
    QCoreApplication::sendEvent(field, &lost);
    EXPECT_EQ(pane().AutocropSensitivitySlider()->value(), 150);
    EXPECT_EQ(field->text(), "0.150");
    clickSave(*window);
    EXPECT_EQ(application()->Value("AutocropThreshold").toDouble(), 0.15);
    EXPECT_EQ(field->text(), "0.150");
}

// The run-out field inserts accepted keys itself and refuses the rest with the alert.
TEST_F(ApplicationPrefsPaneTest, RunoutFieldTakesNumbersBelowAHundred) {
    AlertCounter alerts;
    open();
    NumberField* field = pane().RunoutDistInInches();
    field->selectAll();
    QTest::keyClicks(field, "99.99");
    EXPECT_EQ(field->text(), "99.99");
    field->selectAll();
    QTest::keyClicks(field, "100");
    // The final 0 is refused because 100 would reach a hundred. The 0, a, minus, comma and Delete
    // make the five alerts.
    EXPECT_EQ(field->text(), "10");
    QTest::keyClicks(field, "a-,");
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), "10");
    EXPECT_EQ(alerts.count(), 5);
    // Left moves before the last 0, so the dot lands between the two digits.
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClicks(field, ".");
    EXPECT_EQ(field->text(), "1.0");
}
