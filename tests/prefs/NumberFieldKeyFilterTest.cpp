/*
 * Checks the two numeric-field key filters, Autocrop and Runout, against tables of cases. Each
 * case gives the field's text and selection (start, length) before a key, and the expected
 * Outcome. A false consumed leaves the key to the field itself, alert asks for the alert sound,
 * and edit is the text and selection the filter sets. sliderValue is set only by Autocrop here, as
 * the field's value in thousandths: 0.65 gives 650, and 0.6505 gives 650 too.
 */
#include "prefs/NumberFieldKeyFilter.h"

#include "GTestPrinters.h"

#include <gtest/gtest.h>

using namespace NumberFieldKeyFilter;

namespace {

constexpr char16_t kLeftArrow = 0; // keys that type no text reach the filters as a control character

struct Case {
    const char* name;
    FieldState before;
    char16_t key;
    bool consumed;
    bool alert;
    std::optional<FieldState> edit;
    std::optional<int32_t> slider;
};

void check(const Case& c, const Outcome& outcome) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outcome.consumed, c.consumed);
    EXPECT_EQ(outcome.alert, c.alert);
    // ASSERT rather than EXPECT, because the lines below dereference outcome.edit.
    ASSERT_EQ(outcome.edit.has_value(), c.edit.has_value());
    if (c.edit) {
        EXPECT_EQ(outcome.edit->text, c.edit->text);
        EXPECT_EQ(outcome.edit->selStart, c.edit->selStart);
        EXPECT_EQ(outcome.edit->selLength, c.edit->selLength);
    }
    EXPECT_EQ(outcome.sliderValue, c.slider);
}

} // namespace

TEST(NumberFieldKeyFilter, AutocropField) {
    // With a limit of 700 a key is taken only if the text stays within five characters, holds one
    // point and does not pass 0.700; 0.7 followed by 1 alerts. Backspace over the point writes
    // 0.700 and selects from the point on (start 1, length 4). Backspace at the start changes
    // nothing without an alert, and backspace that would empty the field is left to the field.
    const Case cases[] = {
        {"digit over the whole text", {"0.650", 0, 5}, u'0', true, false, FieldState{"0", 1, 0}, 0},
        {"point after 0", {"0", 1, 0}, u'.', true, false, FieldState{"0.", 2, 0}, 0},
        {"0.7 is the maximum", {"0.", 2, 0}, u'7', true, false, FieldState{"0.7", 3, 0}, 700},
        {"0.71 is over the maximum", {"0.7", 3, 0}, u'1', true, true, std::nullopt, std::nullopt},
        {"a sixth character", {"0.650", 5, 0}, u'5', true, true, std::nullopt, std::nullopt},
        {"five characters without the 0", {".650", 4, 0}, u'5', true, false, FieldState{".6505", 5, 0}, 650},
        {"second point", {"0.6", 3, 0}, u'.', true, true, std::nullopt, std::nullopt},
        {"point replacing the selected point",
         {"0.6", 1, 1},
         u'.',
         true,
         false,
         FieldState{"0.6", 2, 0},
         600},
        {"backspace over the point goes to the limit",
         {"0.650", 2, 0},
         kBackspace,
         true,
         true,
         FieldState{"0.700", 1, 4},
         700},
        {"backspace of a digit", {"0.650", 5, 0}, kBackspace, true, false, FieldState{"0.65", 4, 0}, 650},
        {"backspace at the start", {"0.650", 0, 0}, kBackspace, true, false, FieldState{"0.650", 0, 0}, 650},
        {"backspace emptying the field",
         {"0.650", 0, 5},
         kBackspace,
         false,
         false,
         std::nullopt,
         std::nullopt},
        {"letter", {"0.650", 5, 0}, u'a', true, true, std::nullopt, std::nullopt},
        {"minus", {"0.650", 0, 0}, u'-', true, true, std::nullopt, std::nullopt},
        {"comma", {"0.650", 1, 0}, u',', true, true, std::nullopt, std::nullopt},
        {"forward delete", {"0.650", 1, 0}, kForwardDelete, true, true, std::nullopt, std::nullopt},
        {"arrow", {"0.650", 1, 0}, kLeftArrow, false, false, std::nullopt, std::nullopt},
        {"tab", {"0.650", 1, 0}, u'\t', false, false, std::nullopt, std::nullopt},
        {"return", {"0.650", 1, 0}, u'\r', false, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // 700 is the limit in the same thousandths as sliderValue, matching the 0.7 maximum.
        check(c, Autocrop(c.before, c.key, 700));
    }
}

TEST(NumberFieldKeyFilter, RunoutField) {
    // Runout takes no limit argument, and its cases never set a slider. A digit or first point it
    // accepts is left to the field rather than applied. 100 is refused, and backspace over the
    // point writes 99.99 with the point and the digits after it selected (start 2, length 3).
    const Case cases[] = {
        {"accepted digit is left to the field",
         {"99.9", 4, 0},
         u'9',
         false,
         false,
         std::nullopt,
         std::nullopt},
        {"100 is over the limit", {"10", 2, 0}, u'0', true, true, std::nullopt, std::nullopt},
        {"a sixth character", {"12.50", 5, 0}, u'1', true, true, std::nullopt, std::nullopt},
        {"first point is left to the field", {"12", 2, 0}, u'.', false, false, std::nullopt, std::nullopt},
        {"second point", {"12.5", 4, 0}, u'.', true, true, std::nullopt, std::nullopt},
        {"point replacing the selected point",
         {"12.5", 2, 1},
         u'.',
         false,
         false,
         std::nullopt,
         std::nullopt},
        {"backspace over the point goes to the limit",
         {"12.50", 3, 0},
         kBackspace,
         true,
         true,
         FieldState{"99.99", 2, 3},
         std::nullopt},
        {"backspace of a selection",
         {"12.50", 3, 2},
         kBackspace,
         true,
         false,
         FieldState{"12.", 3, 0},
         std::nullopt},
        {"backspace emptying the field", {"1", 1, 0}, kBackspace, false, false, std::nullopt, std::nullopt},
        {"letter", {"12", 2, 0}, u'x', true, true, std::nullopt, std::nullopt},
        {"forward delete", {"12", 0, 0}, kForwardDelete, true, true, std::nullopt, std::nullopt},
        {"arrow", {"12", 0, 0}, kLeftArrow, false, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        check(c, Runout(c.before, c.key));
    }
}
