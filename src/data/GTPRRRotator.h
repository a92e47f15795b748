#pragma once

#include "core/Point3D.h"
#include "core/Vector_3D.h"

#include <cstdint>

// Turns accelerometer readings taken in the axes of the measuring device into the
// vehicle's axes. The mounting is given as the vehicle's forward, right and down
// directions measured in device axes; they become the normalised columns of a matrix,
// which InitQuat converts once into a quaternion that every reading is rotated with.
//
// Order of use: the three column setters (integer or vector form, any order), InitQuat,
// then any number of transforms. A transform before InitQuat uses the zero quaternion
// and gives (0, 0, 0).
class GTPRRRotator {
public:
    GTPRRRotator() = default;

    void InitQuat();
    // The reading rotated the opposite way, rounded; nothing is negated.
    Point3D ReverseTransform(const Point3D& p) const;
    void SetDown(int16_t x, int16_t y, int16_t z);
    void SetDownVector(const Vector_3D& v);
    void SetForward(int16_t x, int16_t y, int16_t z);
    void SetForwardVector(const Vector_3D& v);
    void SetRight(int16_t x, int16_t y, int16_t z);
    void SetRightVector(const Vector_3D& v);
    // For a proper rotation: (forward . p, -(right . p), down . p), rounded to whole
    // counts (Y is rounded, then negated).
    Point3D Transform(const Point3D& p) const;
    // The same without rounding.
    Vector_3D Transform(const Vector_3D& v) const;

private:
    struct Rotated {
        double x;
        double y;
        double z;
    };

    void SetColumn(int column, int32_t x, int32_t y, int32_t z);
    void SetColumn(int column, const Vector_3D& v);
    void StoreDirection(int column, double x, double y, double z, double length);
    Rotated Rotate(double px, double py, double pz, double w) const;

    // transformMatrix[row][column]: column 0 forward, 1 right, 2 down; row 0 x, 1 y, 2 z.
    double transformMatrix[3][3] = {};
    double W = 0.0;
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};
