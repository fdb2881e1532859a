#pragma once

#include <stdexcept>
#include <string>

// A field of a data file that cannot be used. It is thrown where the field is
// read; on its way out of the loaders it gains the component, then the entry
// and the file it sits in, so that the message points at the line to mend.
class DataFieldError : public std::runtime_error {
public:
    explicit DataFieldError(const std::string& message) : std::runtime_error(message) {}

    // Called inside a catch block: throws the error being handled again with
    // `where` in front, if it is an error of a field (this class or the JSON
    // library's type and range errors, which keep their class); any other
    // error (a missing sibling, an unknown key) goes on as it is.
    [[noreturn]] static void rethrowWithin(const std::string& where);
};
