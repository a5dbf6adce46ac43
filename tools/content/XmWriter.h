#pragma once
#include <string>

namespace qfcontent {

// A FastTracker 2 module: one channel, one pattern that plays a short note of one instrument whose
// one sample is a square wave. Small, but every structure the module reader walks is there.
std::string encodeSmallXm();

} // namespace qfcontent
