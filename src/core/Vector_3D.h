#pragma once

// A three-dimensional vector of Doubles with a cached length. Only the
// constructors and SetLength set the cache: assigning a component directly leaves
// Length() reporting the old length, and copying a vector copies its cache as it is.
class Vector_3D {
public:
    Vector_3D(double x, double y, double z);

    Vector_3D Cross(const Vector_3D& other) const;
    double Dot(const Vector_3D& other) const;
    Vector_3D Inverse() const;
    double Length() const { return mLength; }
    // Rescales the components to length L and recomputes the cache from them. A
    // cached length of 1e-7 or less has no direction to keep: the vector becomes
    // zero, whatever L is.
    void SetLength(double L);

    Vector_3D operator+(const Vector_3D& other) const;
    Vector_3D operator-(const Vector_3D& other) const;

private:
    double mLength;

public:
    double X;
    double Y;
    double Z;
};
