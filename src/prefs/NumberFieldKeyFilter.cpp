/*
 * Works out what one typed character does to a number field from the field's text and selection
 * alone: the field handles the key, the key is dropped with an alert, or the filter supplies a new
 * text and selection. Each digit or point is checked on the text it would produce. Autocrop
 * applies accepted keys itself and reports the slider value in thousandths, while run-out leaves
 * accepted keys to the field.
 */
#include "prefs/NumberFieldKeyFilter.h"

#include "core/IntegerMath.h"
#include "core/NumberFormat.h"
#include "platform/NumberText.h"

namespace NumberFieldKeyFilter {

namespace {

constexpr int kMaxAutocropLength = 5;
constexpr int kMaxRunoutLength = 5;
constexpr double kRunoutLimit = 100.0;

// The text that a backspace leaves: the selection deleted, or the character before the caret. start is
// where the caret goes (below 0 when the caret was at the start with nothing selected).
struct Deletion {
    QString text;
    int start = 0;
};

// Without a selection the character before the caret goes: for "12.5" with the caret at 2, start
// becomes 1 and the text "1.5". With the caret at the very start, start is -1 and the text is
// unchanged.
Deletion deleteBackward(const FieldState& field) {
    int start = field.selStart;
    int length = field.selLength;
    if (length == 0) {
        start -= 1;
        length = 1;
    }
    const QString head = start > 0 ? field.text.left(start) : QString();
    return {head + field.text.mid(std::max(start + length, 0)), start};
}

QString withSelectionReplaced(const FieldState& field, QChar key) {
    return field.text.left(field.selStart) + key + field.text.mid(field.selStart + field.selLength);
}

// True when a point remains once the selection is removed, so typing another would make two.
bool pointOutsideSelection(const FieldState& field) {
    return (field.text.left(field.selStart) + field.text.mid(field.selStart + field.selLength))
        .contains(QLatin1Char('.'));
}

bool isDigit(char16_t key) {
    return key >= u'0' && key <= u'9';
}

Outcome dropped(bool alert) {
    return {true, alert, std::nullopt, std::nullopt};
}

Outcome leftToField() {
    return {};
}

// The backspace result of either field: over its limit, the text becomes the limit, selected from the
// deletion point to its end.
Outcome backspace(const FieldState& field, bool overLimit, const QString& limitText) {
    const Deletion deletion = deleteBackward(field);
    // Nothing is left, so the field does the deletion itself.
    if (deletion.text.isEmpty()) {
        return leftToField();
    }
    const int caret = std::max(deletion.start, 0);
    Outcome outcome{true, false, FieldState{deletion.text, caret, 0}, std::nullopt};
    // For run-out, "10.5" with the caret after the point leaves "105", which is at least 100: the
    // text becomes "99.99" with the caret at 2 and ".99" selected, so the next digit replaces it.
    if (overLimit) {
        outcome.alert = true;
        outcome.edit = FieldState{limitText, caret, int(limitText.size()) - caret};
    }
    return outcome;
}

// The slider counts thousandths, so "1.25" gives ITrunc of 1250.0.
int32_t sliderFor(const QString& text) {
    return IntegerMath::ITrunc(FieldValue(text) * 1000.0);
}

Outcome typedIntoAutocrop(const FieldState& field, const QString& candidate) {
    return {true, false, FieldState{candidate, field.selStart + 1, 0}, sliderFor(candidate)};
}

} // namespace

double FieldValue(const QString& text) {
    return leadingDouble(text);
}

Outcome Autocrop(const FieldState& field, char16_t key, int32_t sliderMaximum) {
    // Tested before the control-key check, since backspace (8) is below a space and would
    // otherwise be left to the field.
    if (key == kBackspace) {
        const QString remaining = deleteBackward(field).text;
        const QString limit = FormatNumber(sliderMaximum / 1000.0, u"0.000");
        Outcome outcome = backspace(field, FieldValue(remaining) * 1000.0 > sliderMaximum, limit);
        // Only an edit made here moves the slider; a deletion left to the field reports no slider
        // value.
        if (outcome.edit) {
            outcome.sliderValue = sliderFor(outcome.edit->text);
        }
        return outcome;
    }
    if (key < u' ') {
        return leftToField();
    }
    if (isDigit(key)) {
        const QString candidate = withSelectionReplaced(field, QChar(key));
        // The length counts the point too: "1.234" has five characters and fits, and a sixth is
        // dropped.
        if (FieldValue(candidate) * 1000.0 > sliderMaximum || candidate.size() > kMaxAutocropLength) {
            return dropped(true);
        }
        return typedIntoAutocrop(field, candidate);
    }
    if (key == u'.') {
        if (pointOutsideSelection(field)) {
            return dropped(true);
        }
        return typedIntoAutocrop(field, withSelectionReplaced(field, QChar(key)));
    }
    return dropped(true);
}

Outcome Runout(const FieldState& field, char16_t key) {
    if (key == kBackspace) {
        const QString remaining = deleteBackward(field).text;
        return backspace(field, FieldValue(remaining) >= kRunoutLimit, QStringLiteral("99.99"));
    }
    if (key < u' ') {
        return leftToField();
    }
    if (isDigit(key)) {
        const QString candidate = withSelectionReplaced(field, QChar(key));
        // Accepted digits go to the field to insert: "99.9" plus a final "9" is "99.99", below 100
        // and five characters; "99" plus "9" is 999 and is dropped.
        if (FieldValue(candidate) < kRunoutLimit && candidate.size() <= kMaxRunoutLength) {
            return leftToField();
        }
        return dropped(true);
    }
    if (key == u'.') {
        return pointOutsideSelection(field) ? dropped(true) : leftToField();
    }
    return dropped(true);
}

} // namespace NumberFieldKeyFilter
