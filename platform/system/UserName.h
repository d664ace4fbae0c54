#pragma once
// The name of the person the program runs for, as the system knows it.
#include <string>

namespace nuv {

// The account's full name from the password database (its first field),
// else its login name; empty when the system knows neither.
std::string AccountFullName();

}  // namespace nuv
