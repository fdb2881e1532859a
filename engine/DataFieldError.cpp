/*
 * Puts a location in front of field errors while each error keeps its class and code.
 */
#include "DataFieldError.h"

#include <cstring>

#include <nlohmann/json.hpp>

namespace {

// The library's text after its "[json.exception.<kind>.<id>] " prefix.
std::string message(const nlohmann::json::exception& e) {
    const char* text = e.what();
    // Only the first "] " is cut; a message without one is kept whole.
    const char* end = std::strstr(text, "] ");
    return end ? std::string(end + 2) : std::string(text);
}

}  // namespace

void DataFieldError::rethrowWithin(const std::string& where) {
    try {
        throw;
    } catch (const DataFieldError& e) {
        throw DataFieldError(where + e.what());
    } catch (const nlohmann::json::type_error& e) {
        // The library's id is passed on, so the error number survives beside the new text.
        throw nlohmann::json::type_error::create(e.id, where + message(e), nullptr);
    } catch (const nlohmann::json::out_of_range& e) {
        throw nlohmann::json::out_of_range::create(e.id, where + message(e), nullptr);
    }
}
