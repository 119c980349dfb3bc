#pragma once

// Natural logarithm and exponential built from basic operations only, so
// that every machine gets the same last bit: the C library's differ between
// versions, and their results decide which events fire.
double PortableLog(double x);
double PortableExp(double x);
