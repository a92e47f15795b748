#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The key filters of the two number fields of the application preferences: the autocrop threshold (a
// decimal of at most five characters up to the slider's maximum in thousandths of a g) and the run-out
// distance (below 100 inches). Both accept digits and one decimal point and leave control keys (arrows, tab,
// return, shortcuts) to the field. A pure function of the field's state and the typed character, so the
// rules can be checked without widgets.
namespace NumberFieldKeyFilter {

inline constexpr char16_t kBackspace = 8;
inline constexpr char16_t kForwardDelete = 127;

// The field before the key: its text and its selection (start and length; the caret when the length is 0).
struct FieldState {
    QString text;
    int selStart = 0;
    int selLength = 0;
};

// What the key does. Not consumed: the field handles the key itself. Consumed with a text: the filter has
// edited the field (text and selection as given). Consumed without a text: the key is dropped.
struct Outcome {
    bool consumed = false;
    bool alert = false; // the system alert sounds
    std::optional<FieldState> edit;
    std::optional<int32_t> sliderValue; // the autocrop slider follows the field
};

// The autocrop field; sliderMaximum is the slider's maximum in thousandths.
Outcome Autocrop(const FieldState& field, char16_t key, int32_t sliderMaximum);
// The run-out field.
Outcome Runout(const FieldState& field, char16_t key);

// The field's text read as a decimal with "." as the decimal point; an empty text or a lone "." is 0.
double FieldValue(const QString& text);

} // namespace NumberFieldKeyFilter
