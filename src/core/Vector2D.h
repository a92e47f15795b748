#pragma once

// A two-dimensional vector in polar form: an angle in radians measured clockwise
// from north (+Y) towards east (+X), always in [0, 2*pi), and a magnitude that is
// never negative. The readers turn speed and heading pairs into these and split
// their difference into lateral (X) and longitudinal (Y) change.
class Vector2D {
public:
    Vector2D() = default;
    // A negative magnitude turns the vector round by pi and takes its size.
    Vector2D(double angle, double magnitude);

    double Angle() const { return angle; }
    double Magnitude() const { return magnitude; }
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
    double angle = 0.0;
    double magnitude = 0.0;
};
