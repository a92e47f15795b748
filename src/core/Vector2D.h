#pragma once

// A two-dimensional vector in polar form: an angle in radians measured clockwise
// from north (+Y) towards east (+X), always in [0, 2*pi), and a magnitude that is
// never negative. The readers turn speed and heading pairs into these and split
// their difference into lateral (X) and longitudinal (Y) change.
//
// A vector keeps the form it was made in and works out the other one only when asked:
// one made from an angle and a magnitude (or by SetXY, or rotated) holds those, and a
// difference holds its east and north components. So the readers' step per sample
// (make, rotate two, subtract, read X and Y) costs one sine and cosine pair instead of
// six trigonometric calls and an arc tangent. Every answer is the one the polar rules
// give: a difference's angle and magnitude are worked out from its components exactly
// as the difference always did, and where those rules decide the result (a north
// component below 1e-9) the difference is held in polar form.
class Vector2D {
public:
    Vector2D() = default;
    // A negative magnitude turns the vector round by pi and takes its size.
    Vector2D(double angle, double magnitude);

    double Angle() const;
    double Magnitude() const;
    // East component, magnitude * sin(angle).
    double X() const;
    // North component, magnitude * cos(angle).
    double Y() const;

    Vector2D operator-(const Vector2D& other) const;
    // The same magnitude, turned clockwise by a radians.
    Vector2D RotatedBy(double a) const;
    // Replaces both fields from east and north components. A north component
    // below 1e-9 in size is ignored: the vector then points due east or west.
    void SetXY(double x, double y);

    // x brought into [0, 2*pi) by whole turns. Angles within a few turns are
    // stepped a turn at a time, exactly as the stored headings were computed;
    // larger ones are reduced by a remainder first, and a NaN or infinite angle
    // gives 0, so no input can hang the caller.
    static double NormalizeAngle(double x);

private:
    struct Components {
        double x;
        double y;
    };
    static Vector2D FromComponents(Components c);
    Components EastNorth() const;

    // Polar: `first` is the angle and `second` the magnitude. Otherwise `first` is
    // the east and `second` the north component (never below 1e-9 in size).
    bool mPolar = true;
    double mFirst = 0.0;
    double mSecond = 0.0;
};
