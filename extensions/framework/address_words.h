// Addresses that expressions hand to the application as 32-bit integers, and
// integers that actions take back as addresses (a material record, a matrix
// of 16 floats). On the release target the integer is the address itself.
// Where addresses are wider than an expression's result, the plug-ins of a
// process share one table of the addresses they handed out and give their
// positions instead, so that a value from one plug-in's expression still
// names the same memory in another plug-in's action.
#pragma once

#include <cstdint>

namespace qvx::extension {

// 0 for null.
std::int32_t AddressToInteger(const void* address);
// The address an integer names: one handed out by AddressToInteger, or else
// the integer's own value taken as an address.
void* IntegerToAddress(std::int32_t value);

}  // namespace qvx::extension
